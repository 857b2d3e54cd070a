#pragma once
// The 232-byte record that a remote-station mirror sends per event. Fields
// are written one by one as little-endian bytes into a byte array, never
// through a struct overlay; a field keeps its bytes until it is written
// again, and bytes nothing has written are zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace axo {

class RemoteSimRecord {
public:
    static constexpr size_t kSize = 232;
    static constexpr size_t kMagicAt = 0;
    static constexpr size_t kSequenceAt = 4;
    static constexpr size_t kOpAt = 8;
    static constexpr size_t kDataTypeAt = 12;
    static constexpr size_t kWritableAt = 16;
    static constexpr size_t kObjectIdAt = 20;
    static constexpr size_t kElementCountAt = 28;
    static constexpr size_t kPayloadAt = 32;
    static constexpr size_t kPayloadSize = 200;
    static constexpr size_t kElementSize = 4;
    static constexpr size_t kMaxElements = kPayloadSize / kElementSize;  // 50
    static_assert(kPayloadAt + kPayloadSize == kSize);

    // Magic "KOLT" and the mirror's data type; everything else zero.
    explicit RemoteSimRecord(uint32_t dataType);

    void setSequence(uint32_t sequence);
    void setOp(uint32_t op);
    void setWritable(bool writable);
    void setObjectId(int32_t id);
    void setElementCount(uint32_t count);
    // Copies `bytes` into the payload from its first byte; at most the
    // payload's size, the rest of the payload keeps its bytes.
    void writePayload(std::span<const uint8_t> bytes);
    void writePayloadU32(size_t at, uint32_t value);

    uint32_t sequence() const;
    uint32_t op() const;
    uint32_t dataType() const;
    int32_t objectId() const;
    uint32_t elementCount() const;

    std::span<const uint8_t, kSize> bytes() const { return bytes_; }
    std::span<const uint8_t> payload() const { return std::span<const uint8_t>(bytes_).subspan(kPayloadAt); }

private:
    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace axo
