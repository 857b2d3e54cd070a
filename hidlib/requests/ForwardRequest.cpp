#include "hidlib/requests/ForwardRequest.h"

#include <algorithm>

#include "hidlib/Vormel.h"

namespace axo {

namespace {

using Clock = std::chrono::steady_clock;

// An owner that dies wakes nobody, so a waiter looks at its liveness this often.
constexpr std::chrono::milliseconds kLivenessCheck{100};

bool ownerIsGone(SharedMailbox& mailbox) {
    return mailbox.getOwnerId() < 0 || mailbox.isOwnerAlive() != 1;
}

// Runs `attempt` until it gives something other than `retry`, sleeping on the
// event's word in between; `failure` once the time is up or the owner is gone.
template <typename Attempt>
int retryUntil(SharedMailbox& mailbox, MailboxEvent event, Clock::time_point deadline, int retry,
               int failure, Attempt attempt) {
    for (;;) {
        std::uint32_t seen = mailbox.snapshot(event);
        int result = attempt();
        if (result == MAILBOX_OK) return VORMEL_OK;
        if (result != retry || ownerIsGone(mailbox)) return failure;
        Clock::time_point now = Clock::now();
        if (now >= deadline) return failure;
        auto slice = std::min<Clock::duration>(deadline - now, kLivenessCheck);
        mailbox.waitFor(event, seen, slice);
    }
}

}  // namespace

int forwardRequest(SharedMailbox& mailbox, MailboxRequest& request, MailboxReply& reply,
                   std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    int posted = retryUntil(mailbox, MailboxEvent::RingSpace, deadline, MAILBOX_RING_FULL,
                            VORMEL_NOT_POSTED, [&] { return mailbox.postRequest(request); });
    if (posted != VORMEL_OK) return posted;
    const int id = request.id();
    return retryUntil(mailbox, MailboxEvent::ReplyPosted, deadline, MAILBOX_NO_REPLY,
                      VORMEL_NO_REPLY, [&] { return mailbox.takeReply(id, reply); });
}

}  // namespace axo
