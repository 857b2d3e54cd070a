#pragma once
// The records of the shared-memory mailbox: the request that a client posts
// and the reply that the owner's server leaves for it.
//
// Both are plain byte images that cross between processes; their fields are
// read and written little-endian at fixed offsets, four bytes each. A byte
// or 16-bit value sits zero-extended in its 4-byte field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace axo {

template <std::size_t Size>
class MailboxRecord {
public:
    static constexpr std::size_t kSize = Size;

    // The 32-bit field at `offset`; 0 for a field that does not fit the record.
    std::int32_t int32At(std::size_t offset) const {
        if (!fits(offset)) return 0;
        std::uint32_t v = 0;
        for (std::size_t i = 4; i-- > 0;) v = v << 8 | bytes_[offset + i];
        return static_cast<std::int32_t>(v);
    }
    // Writes the 32-bit field at `offset`; a field that does not fit is left out.
    void setInt32At(std::size_t offset, std::int32_t value) {
        if (!fits(offset)) return;
        auto v = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::span<std::uint8_t, Size> bytes() { return bytes_; }
    std::span<const std::uint8_t, Size> bytes() const { return bytes_; }
    void clear() { bytes_.fill(0); }

private:
    static constexpr bool fits(std::size_t offset) { return offset <= Size - 4; }
    std::array<std::uint8_t, Size> bytes_{};
};

// A request, 40 bytes.
class MailboxRequest : public MailboxRecord<40> {
public:
    static constexpr std::size_t kCodeOffset = 0;
    static constexpr std::size_t kIdOffset = 4;
    static constexpr std::size_t kDeviceOffset = 8;
    static constexpr std::size_t kArgumentsOffset = 12;  // 28 bytes: 7 arguments of 4 bytes
    static constexpr std::size_t kArgumentCount = 7;

    // A caller that gives up while its request is still in the ring marks it
    // withdrawn in the top byte of the code field (codes fit the low byte),
    // so that the server skips it.
    static constexpr std::size_t kWithdrawnByte = kCodeOffset + 3;
    static constexpr std::uint8_t kWithdrawnMark = 0x80;

    // The caller's program sits in bits 8-30 of the code field (a process
    // id fits them), so that the owner tells its callers apart: 0 names
    // none, and the owner serves such a request as one of its own.
    static constexpr std::uint32_t kCallerShift = 8;
    static constexpr std::uint32_t kCallerMask = 0x7FFFFF;

    std::int32_t code() const { return int32At(kCodeOffset) & 0xFF; }
    void setCode(std::int32_t code) { setInt32At(kCodeOffset, code); }
    bool isWithdrawn() const { return (bytes()[kWithdrawnByte] & kWithdrawnMark) != 0; }
    std::int32_t caller() const {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(int32At(kCodeOffset)) >> kCallerShift) & kCallerMask);
    }
    // A caller beyond the field's bits is left out (0).
    void setCaller(std::int32_t caller) {
        const auto field = static_cast<std::uint32_t>(int32At(kCodeOffset)) & ~(kCallerMask << kCallerShift);
        const auto tag = static_cast<std::uint32_t>(caller) <= kCallerMask ? static_cast<std::uint32_t>(caller) : 0u;
        setInt32At(kCodeOffset, static_cast<std::int32_t>(field | tag << kCallerShift));
    }
    // Written by postRequest.
    std::int32_t id() const { return int32At(kIdOffset); }
    void setId(std::int32_t id) { setInt32At(kIdOffset, id); }
    // The device index, or -1 for a request that names no device.
    std::int32_t device() const { return int32At(kDeviceOffset); }
    void setDevice(std::int32_t device) { setInt32At(kDeviceOffset, device); }
    // Argument n (0 to 6), at offset 12 + 4n.
    std::int32_t argument(std::size_t n) const { return int32At(argumentOffset(n)); }
    void setArgument(std::size_t n, std::int32_t value) { setInt32At(argumentOffset(n), value); }
    // The argument bytes, for a request that carries a record or text there.
    std::span<std::uint8_t> argumentBytes() { return bytes().subspan(kArgumentsOffset); }
    std::span<const std::uint8_t> argumentBytes() const { return bytes().subspan(kArgumentsOffset); }

private:
    static constexpr std::size_t argumentOffset(std::size_t n) {
        return n < kArgumentCount ? kArgumentsOffset + 4 * n : kSize;
    }
};
static_assert(MailboxRequest::kSize == 40);
static_assert(MailboxRequest::kArgumentsOffset + 4 * MailboxRequest::kArgumentCount == 40);

// A reply, 204 bytes.
class MailboxReply : public MailboxRecord<204> {
public:
    static constexpr std::size_t kResultOffset = 0;
    static constexpr std::size_t kOutputOffset = 4;  // 200 bytes, laid out per request code
    static constexpr std::size_t kOutputSize = 200;

    std::int32_t result() const { return int32At(kResultOffset); }
    void setResult(std::int32_t result) { setInt32At(kResultOffset, result); }
    std::span<std::uint8_t> outputBytes() { return bytes().subspan(kOutputOffset); }
    std::span<const std::uint8_t> outputBytes() const { return bytes().subspan(kOutputOffset); }
};
static_assert(MailboxReply::kSize == 204);
static_assert(MailboxReply::kOutputOffset + MailboxReply::kOutputSize == 204);

}  // namespace axo
