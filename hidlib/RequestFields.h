#pragma once
// The fields of a forwarded call. Each field binds one argument of an export
// to its place in the request (inputs) or the reply (outputs), so that one
// list of fields serves both sides of the mailbox:
//
//   client: pack(request, argument) before posting, receive(reply, argument,
//           result) after the reply came;
//   server: unpack(request, local) into a local of type Local, argument(local)
//           for the local run, reply(reply, local, result) afterwards.
//
// Every value sits little-endian in a 4-byte field; bytes and 16-bit values
// are zero-extended (MailboxRecords.h).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "hidlib/MailboxRecords.h"

namespace axo::wire {

// The device index at R+8, written again at each of the `Copies` offsets.
template <std::size_t... Copies>
struct DeviceField {
    using Arg = int;
    using Local = int;
    static void pack(MailboxRequest& request, int device) {
        request.setDevice(device);
        (request.setInt32At(Copies, device), ...);
    }
    static void unpack(const MailboxRequest& request, int& device) { device = request.device(); }
    static int argument(int device) { return device; }
    static void reply(MailboxReply&, int, int) {}
    static void receive(const MailboxReply&, int, int) {}
};
using Device = DeviceField<>;

// An argument of type T in the field at R+Offset.
template <std::size_t Offset, typename T = int>
struct In {
    static_assert(Offset >= MailboxRequest::kArgumentsOffset && Offset + 4 <= MailboxRequest::kSize);
    using Arg = T;
    using Local = T;
    static void pack(MailboxRequest& request, T value) {
        request.setInt32At(Offset, static_cast<std::int32_t>(value));
    }
    static void unpack(const MailboxRequest& request, T& value) {
        value = static_cast<T>(request.int32At(Offset));
    }
    static T argument(T value) { return value; }
    static void reply(MailboxReply&, const T&, int) {}
    static void receive(const MailboxReply&, T, int) {}
};

// An argument that does not travel: the server runs the call with Value.
template <auto Value>
struct ServerValue {
    using Arg = decltype(Value);
    using Local = Arg;
    static void pack(MailboxRequest&, Arg) {}
    static void unpack(const MailboxRequest&, Local& value) { value = Value; }
    static Arg argument(Local value) { return value; }
    static void reply(MailboxReply&, const Local&, int) {}
    static void receive(const MailboxReply&, Arg, int) {}
};

// An output of type T in the field at A+Offset; copied to the caller
// whatever the result. A null output pointer is left alone.
template <std::size_t Offset, typename T = int>
struct Out {
    static_assert(Offset >= MailboxReply::kOutputOffset && Offset + 4 <= MailboxReply::kSize);
    using Arg = T*;
    using Local = T;
    static void pack(MailboxRequest&, T*) {}
    static void unpack(const MailboxRequest&, T& value) { value = T{}; }
    static T* argument(T& value) { return &value; }
    static void reply(MailboxReply& reply, const T& value, int) {
        reply.setInt32At(Offset, static_cast<std::int32_t>(value));
    }
    static void receive(const MailboxReply& reply, T* out, int) {
        if (out) *out = static_cast<T>(reply.int32At(Offset));
    }
};

// As many 32-bit outputs from A+Offset as a positive result counts, at most Max.
template <std::size_t Offset, std::size_t Max>
struct OutCounted {
    static_assert(Offset >= MailboxReply::kOutputOffset && Offset + 4 * Max <= MailboxReply::kSize);
    using Arg = int*;
    using Local = std::array<int, Max>;
    static std::size_t countOf(int result) {
        return result > 0 ? std::min(static_cast<std::size_t>(result), Max) : 0;
    }
    static void pack(MailboxRequest&, int*) {}
    static void unpack(const MailboxRequest&, Local& values) { values.fill(0); }
    static int* argument(Local& values) { return values.data(); }
    static void reply(MailboxReply& reply, const Local& values, int result) {
        for (std::size_t i = 0; i < countOf(result); ++i) reply.setInt32At(Offset + 4 * i, values[i]);
    }
    static void receive(const MailboxReply& reply, int* out, int result) {
        if (!out) return;
        for (std::size_t i = 0; i < countOf(result); ++i) out[i] = reply.int32At(Offset + 4 * i);
    }
};

// A count argument in the field at R+Offset that sizes what the run writes
// into a reply of room for Max: the server bounds it to 0..Max before the
// run, whatever a request says.
template <std::size_t Offset, std::size_t Max>
struct InCount : In<Offset> {
    static void unpack(const MailboxRequest& request, int& value) {
        value = std::clamp(request.int32At(Offset), 0, static_cast<int>(Max));
    }
};

// A text argument carried by value in the Size bytes from R+Offset: cut to
// Size characters; the server's copy always ends with a terminator.
template <std::size_t Offset, std::size_t Size>
struct InText {
    static_assert(Offset >= MailboxRequest::kArgumentsOffset && Offset + Size <= MailboxRequest::kSize);
    using Arg = const char*;
    using Local = std::array<char, Size + 1>;
    static void pack(MailboxRequest& request, const char* text) {
        for (std::size_t i = 0; text && i < Size && text[i] != '\0'; ++i)
            request.bytes()[Offset + i] = static_cast<std::uint8_t>(text[i]);
    }
    static void unpack(const MailboxRequest& request, Local& text) {
        for (std::size_t i = 0; i < Size; ++i) text[i] = static_cast<char>(request.bytes()[Offset + i]);
        text[Size] = '\0';
    }
    static const char* argument(const Local& text) { return text.data(); }
    static void reply(MailboxReply&, const Local&, int) {}
    static void receive(const MailboxReply&, const char*, int) {}
};

// A text output in the Size bytes from A+Offset, terminator included. Both
// sides copy at most Size - 1 characters and terminate the copy, so neither a
// run that wrote no terminator nor a reply without one overruns anything.
// The caller's buffer holds Size bytes; a null one is left alone.
template <std::size_t Offset, std::size_t Size>
struct OutText {
    static_assert(Size > 0 && Offset >= MailboxReply::kOutputOffset && Offset + Size <= MailboxReply::kSize);
    using Arg = char*;
    using Local = std::array<char, Size>;
    static void pack(MailboxRequest&, char*) {}
    static void unpack(const MailboxRequest&, Local& text) { text.fill('\0'); }
    static char* argument(Local& text) { return text.data(); }
    static void reply(MailboxReply& reply, const Local& text, int) {
        std::size_t n = boundedLength(text.data());
        for (std::size_t i = 0; i < n; ++i) reply.bytes()[Offset + i] = static_cast<std::uint8_t>(text[i]);
        reply.bytes()[Offset + n] = 0;
    }
    static void receive(const MailboxReply& reply, char* out, int) {
        if (!out) return;
        const char* text = reinterpret_cast<const char*>(reply.bytes().data() + Offset);
        std::size_t n = boundedLength(text);
        for (std::size_t i = 0; i < n; ++i) out[i] = text[i];
        out[n] = '\0';
    }

private:
    static std::size_t boundedLength(const char* text) {
        std::size_t n = 0;
        while (n < Size - 1 && text[n] != '\0') ++n;
        return n;
    }
};

template <typename... Fields>
struct FieldList {};

}  // namespace axo::wire
