#pragma once
// Serves the requests posted to an owner's mailbox the way the owner's server
// thread does: one after another, each through the descriptor of its code,
// yielding the processor when the ring is empty. For tests and benchmarks
// that put an owner and its clients side by side in one process; users link
// hidlib.

#include <thread>

#include "hidlib/ServerTable.h"
#include "hidlib/VormelLibrary.h"
#include "platform/shm/SharedWait.h"

namespace axo::testing {

class RequestServer {
public:
    explicit RequestServer(VormelLibrary& owner)
        : owner_(owner), thread_([this](std::stop_token stop) { run(stop); }) {}

private:
    void run(std::stop_token stop) {
        SharedMailbox& mailbox = owner_.mailbox();
        while (!stop.stop_requested()) {
            MailboxRequest request;
            if (mailbox.takeRequest(request) != MAILBOX_OK) {
                shm::yieldProcessor();
                continue;
            }
            const ServerEntry* entry = serverEntryFor(request.code());
            if (!entry) continue;
            MailboxReply reply;
            entry->serve(owner_, request, reply);
            mailbox.postReply(request.id(), reply);
        }
    }

    VormelLibrary& owner_;
    std::jthread thread_;
};

}  // namespace axo::testing
