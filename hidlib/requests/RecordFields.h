#pragma once
// Fields of a forwarded call that carry a block of bytes rather than a
// number: a device record or command in the request, a record or a text in
// the reply. They bind to the caller's buffer the way the fields of
// RequestFields.h bind to its integers; the block is copied byte for byte,
// never more than its size.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hidlib/mailbox/MailboxRecords.h"

namespace axo::wire {

// When the client copies an output block to the caller.
enum class Copy {
    Always,     // whatever the result
    OnSuccess,  // only on a result of 0
};

// The caller's Size-byte block (a command) in the request from R+Offset. A
// null pointer sends zeros.
template <std::size_t Offset, std::size_t Size>
struct InBlock {
    static_assert(Offset >= MailboxRequest::kArgumentsOffset && Offset + Size <= MailboxRequest::kSize);
    using Arg = const std::uint8_t*;
    using Local = std::array<std::uint8_t, Size>;
    static void pack(MailboxRequest& request, const std::uint8_t* block) {
        if (block) std::copy_n(block, Size, request.bytes().begin() + Offset);
    }
    static void unpack(const MailboxRequest& request, Local& block) {
        std::copy_n(request.bytes().begin() + Offset, Size, block.begin());
    }
    static const std::uint8_t* argument(const Local& block) { return block.data(); }
    static void reply(MailboxReply&, const Local&, int) {}
    static void receive(const MailboxReply&, const std::uint8_t*, int) {}
};

// A Size-byte output block (a record, or a text with its terminator) in the
// reply from A+Offset, copied into the caller's buffer of Byte as `When`
// says. A null buffer is left alone. A block of char is a text: its last
// byte reaches the caller as a terminator whatever the reply holds there, so
// the caller's text always ends within the block.
template <std::size_t Offset, std::size_t Size, Copy When = Copy::Always, typename Byte = std::uint8_t>
struct OutBlock {
    static_assert(Offset >= MailboxReply::kOutputOffset && Offset + Size <= MailboxReply::kSize);
    static_assert(sizeof(Byte) == 1);
    using Arg = Byte*;
    using Local = std::array<Byte, Size>;
    static void pack(MailboxRequest&, Byte*) {}
    static void unpack(const MailboxRequest&, Local& block) { block.fill(Byte{}); }
    static Byte* argument(Local& block) { return block.data(); }
    static void reply(MailboxReply& reply, const Local& block, int) {
        auto out = reply.bytes().begin() + Offset;
        for (Byte b : block) *out++ = static_cast<std::uint8_t>(b);
    }
    static void receive(const MailboxReply& reply, Byte* out, int result) {
        if (!out || (When == Copy::OnSuccess && result != 0)) return;
        auto in = reply.bytes().begin() + Offset;
        for (std::size_t i = 0; i < Size; ++i) out[i] = static_cast<Byte>(in[i]);
        if constexpr (std::is_same_v<Byte, char>) out[Size - 1] = '\0';
    }
};

}  // namespace axo::wire
