// The mirror's record, byte for byte.

#include "simplugin/remote/RemoteSimRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace axo {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;

// Copies a range out so that matchers can compare it; at + count must not exceed 232.
std::vector<uint8_t> bytesAt(const RemoteSimRecord& record, size_t at, size_t count) {
    const auto bytes = record.bytes();
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count)};
}

TEST(RemoteSimRecordTest, ANewRecordHoldsOnlyMagicAndDataType) {
    const RemoteSimRecord record(6);
    EXPECT_EQ(record.bytes().size(), 232u);
    EXPECT_THAT(bytesAt(record, 0, 4), ElementsAre('K', 'O', 'L', 'T'));
    // Sequence and operation code, which stay zero until a send sets them.
    EXPECT_THAT(bytesAt(record, 4, 8), Each(0));
    EXPECT_THAT(bytesAt(record, 12, 4), ElementsAre(6, 0, 0, 0));
    // Everything from the writable byte to the end: 16 + 216 = 232.
    EXPECT_THAT(bytesAt(record, 16, 216), Each(0));
}

TEST(RemoteSimRecordTest, EachFieldIsWrittenLittleEndianAtItsOffset) {
    RemoteSimRecord record(1);
    // Four different bytes, so any wrong order would be visible.
    record.setSequence(0x04030201);
    record.setOp(8);
    record.setWritable(true);
    record.setObjectId(-2);
    record.setElementCount(50);
    EXPECT_THAT(bytesAt(record, 4, 4), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(bytesAt(record, 8, 4), ElementsAre(8, 0, 0, 0));
    EXPECT_THAT(bytesAt(record, 16, 4), ElementsAre(1, 0, 0, 0));  // writable, then reserved
    // -2 is 0xfffffffe in two's complement, lowest byte first.
    EXPECT_THAT(bytesAt(record, 20, 4), ElementsAre(0xfe, 0xff, 0xff, 0xff));
    // These four bytes between object id and element count belong to no setter.
    EXPECT_THAT(bytesAt(record, 24, 4), Each(0));
    EXPECT_THAT(bytesAt(record, 28, 4), ElementsAre(50, 0, 0, 0));
    EXPECT_EQ(record.sequence(), 0x04030201u);
    EXPECT_EQ(record.objectId(), -2);
}

TEST(RemoteSimRecordTest, APayloadWriteKeepsTheBytesBeyondIt) {
    RemoteSimRecord record(1);
    // Fills the whole payload, so whatever a shorter write leaves alone is still recognisable as
    // 'n'.
    const std::vector<uint8_t> name(200, 'n');
    record.writePayload(name);
    record.writePayload(std::vector<uint8_t>{5, 0, 0, 0});
    EXPECT_THAT(bytesAt(record, 32, 5), ElementsAre(5, 0, 0, 0, 'n'));
    // Byte 231 is the record's last, 32 + 199.
    EXPECT_EQ(record.bytes()[231], 'n');
    // Of the 300 bytes only the first 200 may be taken.
    record.writePayload(std::vector<uint8_t>(300, 'x'));  // never past the record
    EXPECT_THAT(bytesAt(record, 32, 200), Each('x'));
    EXPECT_THAT(bytesAt(record, 0, 4), ElementsAre('K', 'O', 'L', 'T'));
}

}  // namespace
}  // namespace axo
