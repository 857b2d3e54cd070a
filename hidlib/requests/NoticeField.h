#pragma once
// A notice about a forwarded call, carried back in its reply, so that the
// program that made the call is told and not the owner: a full report that
// its panel did not answer in time. The owner's run catches the notice its
// own thread notes; the caller notes the text in its own process, where its
// TakeVormelNotice finds it.

#include <algorithm>
#include <cstddef>
#include <string>

#include "hidlib/mailbox/MailboxRecords.h"

namespace axo {

// What the owner's run of a call caught for its caller; empty when nothing.
struct CallNotice {
    std::string text;
};

namespace wire {

// The text from A+Offset to the reply's end, with its terminator (cut to
// fit). The caller's argument is ignored (callers pass null): a local run
// gets none and notes its notice in its own process as ever.
template <std::size_t Offset>
struct UnansweredReportNotice {
    static_assert(Offset >= MailboxReply::kOutputOffset && Offset < MailboxReply::kSize);
    static constexpr std::size_t kRoom = MailboxReply::kSize - Offset;  // the terminator included
    using Arg = CallNotice*;
    using Local = CallNotice;
    static void pack(MailboxRequest&, CallNotice*) {}
    static void unpack(const MailboxRequest&, CallNotice& notice) { notice = {}; }
    static CallNotice* argument(CallNotice& notice) { return &notice; }
    static void reply(MailboxReply& reply, const CallNotice& notice, int) {
        const std::size_t length = std::min(notice.text.size(), kRoom - 1);
        std::copy_n(notice.text.begin(), length, reply.bytes().begin() + Offset);
        reply.bytes()[Offset + length] = 0;
    }
    static void receive(const MailboxReply& reply, CallNotice*, int);
};

// Notes a notice text of a reply in this process.
void noteCallNotice(const std::string& text);

template <std::size_t Offset>
void UnansweredReportNotice<Offset>::receive(const MailboxReply& reply, CallNotice*, int) {
    const auto start = reply.bytes().begin() + Offset;
    const auto end = std::find(start, reply.bytes().end(), std::uint8_t{0});
    if (start != end) noteCallNotice(std::string(start, end));
}

}  // namespace wire
}  // namespace axo
