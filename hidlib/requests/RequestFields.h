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

#include "hidlib/mailbox/MailboxRecords.h"

namespace axo::wire {

// The device index at R+8, written again at each of the `Copies` offsets.
template <std::size_t... Copies>
struct DeviceField {
    static constexpr bool kNamesDevice = true;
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
// The device index of a call that does not choose its device by it (an
// output goes to every device that carries its item): it travels, but the
// call is never refused for a slot whose panel changed.
struct UnusedDevice : DeviceField<> {
    static constexpr bool kNamesDevice = false;
};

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

template <typename... Fields>
struct FieldList {};

// A field that carries the device index the request names.
template <typename Field>
concept NamesDevice = Field::kNamesDevice;

}  // namespace axo::wire
