#pragma once
// Fields of the item-model calls beyond single values (RequestFields.h for
// the field protocol): truth values, a display text, a record copied as
// bytes, and the two limit arrays of an analog display.
//
// Whatever a request or reply from another process carries, unpacking and
// receiving stay within the record and within the caller's buffers.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hidcore/device/HidRecords.h"
#include "hidlib/mailbox/MailboxRecords.h"
#include "hidlib/requests/RequestFields.h"

namespace axo::wire {

// The item address of most item calls, and the outputs of bytes and words.
using Selector = In<12, std::uint8_t>;
using Item = In<16, std::uint16_t>;
template <std::size_t Offset>
using OutByte = Out<Offset, std::uint8_t>;
template <std::size_t Offset>
using OutWord = Out<Offset, std::uint16_t>;

// A truth value in the field at R+Offset, carried as 0 or 1.
template <std::size_t Offset>
struct InBit {
    static_assert(Offset >= MailboxRequest::kArgumentsOffset && Offset + 4 <= MailboxRequest::kSize);
    using Arg = std::uint8_t;
    using Local = std::uint8_t;
    static void pack(MailboxRequest& request, std::uint8_t value) { request.setInt32At(Offset, value != 0 ? 1 : 0); }
    static void unpack(const MailboxRequest& request, std::uint8_t& value) {
        value = request.int32At(Offset) != 0 ? 1 : 0;
    }
    static std::uint8_t argument(std::uint8_t value) { return value; }
    static void reply(MailboxReply&, std::uint8_t, int) {}
    static void receive(const MailboxReply&, std::uint8_t, int) {}
};

// A digital display's text from R+Offset to the end of the request: the
// display shows at most kDigitPositions characters, and a longer text shows
// its first ones, so the first kDigitPositions characters say it all. They
// travel zero-padded; the server reads them as a terminated text.
template <std::size_t Offset>
struct DisplayText {
    static constexpr std::size_t kRoom = MailboxRequest::kSize - Offset;
    static_assert(Offset >= MailboxRequest::kArgumentsOffset && kRoom > kDigitPositions);
    using Arg = const char*;
    using Local = std::array<char, kDigitPositions + 1>;
    static void pack(MailboxRequest& request, const char* text) {
        if (!text) return;
        std::memcpy(request.bytes().data() + Offset, text, ::strnlen(text, kDigitPositions));
    }
    static void unpack(const MailboxRequest& request, Local& text) {
        text.fill('\0');
        std::memcpy(text.data(), request.bytes().data() + Offset, kDigitPositions);
    }
    static const char* argument(const Local& text) { return text.data(); }
    static void reply(MailboxReply&, const Local&, int) {}
    static void receive(const MailboxReply&, const char*, int) {}
};

// A record of Size bytes at A+Offset, copied to the caller whatever the result.
template <std::size_t Offset, std::size_t Size>
struct OutBytes {
    static_assert(Offset >= MailboxReply::kOutputOffset && Offset + Size <= MailboxReply::kSize);
    using Arg = std::uint8_t*;
    using Local = std::array<std::uint8_t, Size>;
    static void pack(MailboxRequest&, std::uint8_t*) {}
    static void unpack(const MailboxRequest&, Local& bytes) { bytes.fill(0); }
    static std::uint8_t* argument(Local& bytes) { return bytes.data(); }
    static void reply(MailboxReply& reply, const Local& bytes, int) {
        std::copy(bytes.begin(), bytes.end(), reply.bytes().begin() + Offset);
    }
    static void receive(const MailboxReply& reply, std::uint8_t* out, int) {
        if (out) std::copy_n(reply.bytes().begin() + Offset, Size, out);
    }
};

// The caller's arrays of minimum and maximum values and their room, in pairs.
struct LimitArrays {
    std::int32_t* minimums = nullptr;
    std::int32_t* maximums = nullptr;
    int room = 0;
};

// LimitArrays: the room at R+RoomAt, kept to 0..Max; as many pairs as a
// positive result counts come back, the minimums from A+MinsAt and the
// maximums from A+MaxsAt, never more than Max or the caller's room.
template <std::size_t RoomAt, std::size_t MinsAt, std::size_t MaxsAt, std::size_t Max>
struct LimitPairs {
    static_assert(RoomAt >= MailboxRequest::kArgumentsOffset && RoomAt + 4 <= MailboxRequest::kSize);
    static_assert(MinsAt >= MailboxReply::kOutputOffset && MinsAt + 4 * Max <= MaxsAt);
    static_assert(MaxsAt + 4 * Max <= MailboxReply::kSize);
    static constexpr int kMax = static_cast<int>(Max);
    using Arg = LimitArrays;
    struct Local {
        std::array<std::int32_t, Max> minimums{};
        std::array<std::int32_t, Max> maximums{};
        int room = 0;
    };
    static int bounded(int room) { return std::clamp(room, 0, kMax); }
    static std::size_t countOf(int result, int room) {
        return static_cast<std::size_t>(std::clamp(result, 0, bounded(room)));
    }
    static void pack(MailboxRequest& request, const LimitArrays& arrays) {
        request.setInt32At(RoomAt, bounded(arrays.room));
    }
    static void unpack(const MailboxRequest& request, Local& local) { local.room = bounded(request.int32At(RoomAt)); }
    static LimitArrays argument(Local& local) {
        return {local.minimums.data(), local.maximums.data(), local.room};
    }
    static void reply(MailboxReply& reply, const Local& local, int result) {
        for (std::size_t i = 0; i < countOf(result, local.room); ++i) {
            reply.setInt32At(MinsAt + 4 * i, local.minimums[i]);
            reply.setInt32At(MaxsAt + 4 * i, local.maximums[i]);
        }
    }
    static void receive(const MailboxReply& reply, const LimitArrays& arrays, int result) {
        for (std::size_t i = 0; i < countOf(result, arrays.room); ++i) {
            if (arrays.minimums) arrays.minimums[i] = reply.int32At(MinsAt + 4 * i);
            if (arrays.maximums) arrays.maximums[i] = reply.int32At(MaxsAt + 4 * i);
        }
    }
};

}  // namespace axo::wire
