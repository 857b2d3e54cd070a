#pragma once
// The client side of a forwarded call: post the request into the mailbox and
// wait for the reply that carries its request id.
//
// The call never waits for ever: it looks for its reply for a few
// microseconds (pausing, then yielding the processor between looks; none
// where yields lose the processor), then sleeps on words of the block (the ring's count while the ring is full, the reply
// word while its reply is missing), gives up when
// the time is up, at once when the owner closes, and when a sleep runs out
// and finds the owner's process gone. A call that gives up while its request
// still waits in the ring withdraws it, so that the server never runs it.

#include <chrono>
#include <cstdint>

#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/mailbox/MailboxRecords.h"

namespace axo {

// How long a forwarded call waits for the owner, beyond any device wait that
// the call itself makes.
inline constexpr std::chrono::milliseconds kForwardTimeout{5000};

// 0 with the reply taken; -700 when the request could not be posted (no
// block, or the ring stayed full until the time-out or the owner's end);
// -800 when the reply could not be taken because the owner went away;
// -1400 when the time ran out while the owner lives.
// A `session` other than 0 is the owner's session the caller joined: the
// request is served by that owner only (-500 when another owner's session
// has begun before the post, -800 when it begins during the wait).
int forwardRequest(SharedMailbox& mailbox, MailboxRequest& request, MailboxReply& reply,
                   std::chrono::milliseconds timeout = kForwardTimeout, std::uint16_t session = 0);

}  // namespace axo
