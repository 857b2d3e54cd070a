#pragma once
// The server's view of every request code: what to run for a request taken
// from the ring. Each family of exports adds its descriptors here.

#include "hidlib/requests/RequestDescriptor.h"

namespace axo {

// The entry of a request code; null for a code that no request has (0, a
// code above 110, or one not served).
const ServerEntry* serverEntryFor(int code);

}  // namespace axo
