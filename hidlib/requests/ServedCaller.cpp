#include "hidlib/requests/ServedCaller.h"

#include "hidlib/mailbox/MailboxRecords.h"
#include "platform/shm/ProcessId.h"

namespace axo {

namespace {

thread_local int served = 0;

}  // namespace

int servedCaller() { return served; }

int thisProcessCaller() {
    return static_cast<int>(static_cast<unsigned>(shm::currentProcessId()) & MailboxRequest::kCallerMask);
}

ServingCaller::ServingCaller(int requestCaller) : previous_(served) {
    served = requestCaller == thisProcessCaller() ? 0 : requestCaller;
}

ServingCaller::~ServingCaller() { served = previous_; }

}  // namespace axo
