/*
 * The fields see the raw result first; under PollingStart even a positive one then becomes
 * VORMEL_FAILED.
 */
#include "hidlib/requests/RequestDescriptor.h"

#include "hidlib/Vormel.h"

namespace axo {

int readReplyResult(ReplyReading reading, int result) {
    if (reading == ReplyReading::AsIs || result == VORMEL_OK) return result;
    return result == -2 || result == VORMEL_NO_MEMORY ? VORMEL_NO_MEMORY : VORMEL_FAILED;
}

}  // namespace axo
