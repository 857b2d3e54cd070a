#include "hidlib/requests/ForwardRequest.h"

#include <algorithm>

#include "hidlib/Vormel.h"
#include "hidlib/mailbox/PauseOrYield.h"
#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

using Clock = std::chrono::steady_clock;

// An owner that dies wakes nobody, so a waiter looks at its liveness when a
// sleep of this length runs out (and only then: the look is a system call).
constexpr std::chrono::milliseconds kLivenessCheck{100};
// A reply usually comes within a few microseconds: the caller looks for it
// before it sleeps, which saves both sides a system call (and on a busy
// machine a wake-up that waits for a processor). It pauses first and yields
// between looks after that, so that a server waiting for a processor runs.
// It looks on while the server is seen posting other callers' replies (its
// own turn is near), and sleeps once none came for the quiet time: a caller
// that sleeps in a queue costs the server a wake for its reply (a system
// call of several microseconds on a virtual machine), which slows every
// caller behind it. Where a yield loses the processor for a time slice, the
// caller sleeps instead, to be woken by the reply (PauseOrYield).
constexpr PauseOrYield::Budget kReplyLook{
    .pauses = std::chrono::microseconds(10),
    .quiet = std::chrono::microseconds(50),
    .longest = std::chrono::microseconds(250),
    .lateYield = std::chrono::microseconds(100),
};

bool ownerIsGone(SharedMailbox& mailbox) {
    return mailbox.getOwnerId() < 0 || mailbox.isOwnerAlive() != 1;
}

// Posts the request, sleeping while the ring is full; -700 once the time is
// up or the owner is gone, -500 when the session is over. The ring is rarely
// full, so the first try looks at nothing before; a full ring is looked at
// before each further try, so that space made after the try ends the wait.
int postWithin(SharedMailbox& mailbox, MailboxRequest& request, Clock::time_point deadline, int& position,
               std::uint16_t session) {
    for (bool first = true;; first = false) {
        std::uint32_t seen = first ? 0 : mailbox.snapshot(MailboxEvent::RingSpace);
        int result = mailbox.postRequest(request, &position, session);
        if (result == MAILBOX_OK) return VORMEL_OK;
        if (result == MAILBOX_SESSION_OVER) return VORMEL_NO_MAILBOX;
        if (result != MAILBOX_RING_FULL || ownerIsGone(mailbox)) return VORMEL_NOT_POSTED;
        Clock::time_point now = Clock::now();
        if (now >= deadline) return VORMEL_NOT_POSTED;
        if (!first)
            mailbox.waitFor(MailboxEvent::RingSpace, seen, std::min<Clock::duration>(deadline - now, kLivenessCheck));
    }
}

// Watches only the reply word, which a post changes once after its tags are
// in place: looking at the slots would pull their lines away from a server
// that is writing them (and from the other callers). The tags are looked at
// when the word moves; taking a reply needs no lock, so callers in a queue
// never hold up the server.
bool spinForReply(SharedMailbox& mailbox, int id, std::uint32_t seen, MailboxReply& reply) {
    thread_local PauseOrYield look(kReplyLook);
    Clock::time_point now = Clock::now();
    look.begin(now);
    for (;;) {
        std::uint32_t word = mailbox.snapshot(MailboxEvent::ReplyPosted);
        if (word != seen) {
            seen = word;
            if (mailbox.takeReply(id, reply) == MAILBOX_OK) {
                look.answered(now);
                return true;
            }
            look.progressed(now);
        }
        if (!takeStep(look.next(now))) return false;
        now = Clock::now();
    }
}

// Sleeps until the reply is there: false once the time is up (`late`), the
// owner has closed or another owner's session has begun (a new owner
// empties the ring), or (looked at when a sleep runs out) its process is gone.
bool sleepForReply(SharedMailbox& mailbox, int id, MailboxReply& reply, Clock::time_point deadline,
                   std::uint16_t session, bool& late) {
    for (;;) {
        std::uint32_t seen = mailbox.snapshot(MailboxEvent::ReplyPosted);
        int taken = mailbox.takeReply(id, reply);
        if (taken == MAILBOX_OK) return true;
        if (taken != MAILBOX_NO_REPLY || mailbox.getOwnerId() < 0) return false;
        if (session != 0 && mailbox.currentSession() != session) return false;
        Clock::time_point now = Clock::now();
        if (now >= deadline) {
            late = !ownerIsGone(mailbox);
            return false;
        }
        auto slice = std::min<Clock::duration>(deadline - now, kLivenessCheck);
        if (mailbox.waitForReply(id, seen, slice) == shm::WaitResult::TimedOut && ownerIsGone(mailbox))
            return false;
    }
}

}  // namespace

int forwardRequest(SharedMailbox& mailbox, MailboxRequest& request, MailboxReply& reply,
                   std::chrono::milliseconds timeout, std::uint16_t session) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + timeout;
    int position = -1;
    // Taken before the post, so that the reply's change of the word is seen.
    const std::uint32_t seen = mailbox.snapshot(MailboxEvent::ReplyPosted);
    int posted = postWithin(mailbox, request, deadline, position, session);
    if (posted != VORMEL_OK) return posted;
    const int id = request.id();
    bool late = false;
    if (spinForReply(mailbox, id, seen, reply) || sleepForReply(mailbox, id, reply, deadline, session, late)) {
        mailbox.noteOwnerAnswered(start);
        return VORMEL_OK;
    }
    // Nobody may act on a request whose caller has given up.
    mailbox.withdrawRequest(position, id);
    // An owner that lives but did not answer in time is no owner gone: the
    // caller may call again.
    return late ? VORMEL_OWNER_BUSY : VORMEL_NO_REPLY;
}

}  // namespace axo
