#pragma once
// For tests that put an owner and its clients side by side in one process:
// the owner's own mailbox server (started by its shared open) serves them.
// This makes sure it runs; users link hidlib.

#include "hidlib/VormelLibrary.h"

namespace axo::testing {

class RequestServer {
public:
    explicit RequestServer(VormelLibrary& owner) { owner.server().start(); }
};

}  // namespace axo::testing
