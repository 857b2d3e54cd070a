/*
 * Remembers per thread whose request is being served; each ServingCaller restores the value it
 * found, so nested scopes unwind in order.
 */
#include "hidlib/requests/ServedCaller.h"

#include <atomic>

#include "hidlib/mailbox/MailboxRecords.h"
#include "platform/shm/ProcessId.h"

namespace axo {

namespace {

thread_local int served = 0;
std::atomic<int> callerForTests{0};

}  // namespace

int servedCaller() { return served; }

int thisProcessCaller() {
    // A nonzero fake wins and is returned unmasked; 0 means none is set.
    if (const int faked = callerForTests.load(std::memory_order_relaxed)) return faked;
    return static_cast<int>(static_cast<unsigned>(shm::currentProcessId()) & MailboxRequest::kCallerMask);
}

void setProcessCallerForTests(int caller) { callerForTests.store(caller); }

ServingCaller::ServingCaller(int requestCaller) : previous_(served) {
    served = requestCaller == thisProcessCaller() ? 0 : requestCaller;
}

ServingCaller::~ServingCaller() { served = previous_; }

}  // namespace axo
