/*
 * Builds and decodes the record in place: the constructor stamps the magic and data type, each
 * setter overwrites one field at its offset, and the getters read the same offsets back. No setter
 * clears another field, so one record can be reused for many sends.
 */
#include "simplugin/remote/RemoteSimRecord.h"

#include "hidcore/base/LittleEndian.h"

#include <algorithm>

namespace axo {

namespace {
constexpr std::array<uint8_t, 4> kMagic = {'K', 'O', 'L', 'T'};
}

RemoteSimRecord::RemoteSimRecord(uint32_t dataType) {
    std::copy(kMagic.begin(), kMagic.end(), bytes_.begin() + kMagicAt);
    le::putU32(bytes_, kDataTypeAt, dataType);
}

void RemoteSimRecord::setSequence(uint32_t sequence) { le::putU32(bytes_, kSequenceAt, sequence); }
void RemoteSimRecord::setOp(uint32_t op) { le::putU32(bytes_, kOpAt, op); }
// Writes one byte only; the three bytes up to the object id stay zero.
void RemoteSimRecord::setWritable(bool writable) { bytes_[kWritableAt] = writable ? 1 : 0; }
void RemoteSimRecord::setObjectId(int32_t id) { le::putI32(bytes_, kObjectIdAt, id); }
void RemoteSimRecord::setElementCount(uint32_t count) { le::putU32(bytes_, kElementCountAt, count); }

void RemoteSimRecord::writePayload(std::span<const uint8_t> bytes) {
    // Longer input is cut at 200 bytes without any report.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kPayloadSize), bytes_.begin() + kPayloadAt);
}

void RemoteSimRecord::writePayloadU32(size_t at, uint32_t value) {
    // The last offset accepted is 196; from 197 on the value would cross the record's end and is
    // ignored.
    if (at + 4 <= kPayloadSize) le::putU32(bytes_, kPayloadAt + at, value);
}

uint32_t RemoteSimRecord::sequence() const { return le::getU32(bytes_, kSequenceAt); }
uint32_t RemoteSimRecord::op() const { return le::getU32(bytes_, kOpAt); }
uint32_t RemoteSimRecord::dataType() const { return le::getU32(bytes_, kDataTypeAt); }
int32_t RemoteSimRecord::objectId() const { return le::getI32(bytes_, kObjectIdAt); }
uint32_t RemoteSimRecord::elementCount() const { return le::getU32(bytes_, kElementCountAt); }

}  // namespace axo
