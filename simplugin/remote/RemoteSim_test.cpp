// The mirrors' records through a link that records them.

#include "simplugin/remote/RemoteSim.h"

#include "testing/RecordingLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simplugin/testsupport/RemoteRecordFields.h"

#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

// The payload starts at byte 32 of the record; count may be at most 200.
Bytes payload(const Bytes& record, size_t count) { return {record.begin() + 32, record.begin() + 32 + count}; }
Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Each test gets a new fixture and so an empty list of datagrams, but the sequence and id counters
// run on through the whole process. Tests therefore compare counters with an earlier record
// instead of with fixed numbers.
class RemoteSimTest : public ::testing::Test {
protected:
    // Needs at least one datagram, and names the newest one at each call. Values to compare across
    // a send are therefore copied out first.
    const Bytes& last() { return link.datagrams.back(); }
    testing::RecordingLink link;
};

TEST_F(RemoteSimTest, RegistrationsTakeTheSharedSequenceAndIds) {
    // Three kinds of mirror, to show that the counters belong to the module and not to a mirror or
    // a kind.
    RemoteSimDataInt integer;
    RemoteSimDataFloat real;
    RemoteSimCommand command;
    ASSERT_EQ(integer.Create("sim/a"), REMOTE_SIM_DATA_SUCCESS);
    ASSERT_EQ(real.Make("AXO/b", 1), REMOTE_SIM_DATA_SUCCESS);
    ASSERT_EQ(command.Make("AXO/c", 0), REMOTE_SIM_DATA_SUCCESS);
    ASSERT_EQ(link.datagrams.size(), 3u);
    const Bytes& first = link.datagrams[0];
    EXPECT_EQ(first.size(), 232u);
    EXPECT_THAT(Bytes(first.begin(), first.begin() + 4), ElementsAre('K', 'O', 'L', 'T'));
    EXPECT_EQ(testing::opOf(first), RemoteSim::kRegister);
    // Byte 12 holds the data type: 1 for the integer, and further down 2 for the float and 5 for
    // the command.
    EXPECT_EQ(testing::wordAt(first, 12), 1u);
    EXPECT_EQ(first[16], 0);
    // The explicit length of 6 keeps the NUL in the string; built from the literal alone it would
    // end after 5 characters.
    EXPECT_EQ(payload(first, 6), bytesOf(std::string("sim/a\0", 6)));
    for (size_t i = 1; i < 3; ++i) {
        // The first record gives the base, and the next two must lie exactly 1 and 2 above it.
        EXPECT_EQ(testing::sequenceOf(link.datagrams[i]), testing::sequenceOf(first) + i);
        EXPECT_EQ(testing::objectIdOf(link.datagrams[i]), testing::objectIdOf(first) + static_cast<int32_t>(i));
        EXPECT_EQ(testing::opOf(link.datagrams[i]), RemoteSim::kPublish);
    }
    EXPECT_EQ(testing::wordAt(link.datagrams[1], 12), 2u);
    EXPECT_EQ(link.datagrams[1][16], 1);  // writable
    EXPECT_EQ(testing::wordAt(link.datagrams[2], 12), 5u);
    EXPECT_EQ(link.datagrams[2][16], 0);
}

TEST_F(RemoteSimTest, TheFirstRecordOfTheModuleCarriesSequenceOneAndIdZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the counters start anew
    EXPECT_EXIT(
        {
            testing::RecordingLink fresh;
            RemoteSimCommand command;
            command.Create("sim/first");
            const Bytes& record = fresh.datagrams.at(0);
            std::exit(testing::sequenceOf(record) == 1 && testing::objectIdOf(record) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A 4-byte value overwrites only the start of a payload that still holds the registered name.
TEST_F(RemoteSimTest, AValueKeepsTheRestOfTheRecord) {
    RemoteSimDataInt integer;
    const std::string name(40, 'q');
    ASSERT_EQ(integer.Create(name.c_str()), REMOTE_SIM_DATA_SUCCESS);
    const int32_t id = testing::objectIdOf(last());
    EXPECT_EQ(integer.setValue(5), 0);
    // 40 characters and the NUL make 41 bytes. After setValue(5) they read 5, 0, 0, 0, then 36
    // times 'q', then the old NUL at index 40.
    Bytes expected(41, 'q');  // the value over the name's first 4 characters
    expected[0] = 5;
    expected[1] = expected[2] = expected[3] = expected[40] = 0;
    EXPECT_EQ(payload(last(), 41), expected);
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kSetValue);
    EXPECT_EQ(testing::objectIdOf(last()), id);
    EXPECT_EQ(last()[232 - 1], 0);  // never written
}

TEST_F(RemoteSimTest, NamesUpTo199CharactersAreSent) {
    RemoteSimDataInt integer;
    // One length on each side of the limit: 199 characters and the NUL fill the 200-byte payload,
    // 200 would leave no room for it.
    const std::string longest(199, 'x'), tooLong(200, 'y');
    ASSERT_EQ(integer.Create(longest.c_str()), REMOTE_SIM_DATA_SUCCESS);
    EXPECT_EQ(last()[231], 0);  // the NUL in the last payload byte
    EXPECT_EQ(last()[230], 'x');
    const uint32_t before = testing::sequenceOf(last());
    const int32_t idBefore = testing::objectIdOf(last());
    EXPECT_EQ(integer.Create(tooLong.c_str()), RemoteSim::kRefused);
    // Asks for writable, so that a refusal that came too late would show as a 1 in byte 16 of the
    // next record.
    EXPECT_EQ(integer.Make(tooLong.c_str(), 1), RemoteSim::kRefused);
    EXPECT_EQ(integer.Create(nullptr), RemoteSim::kRefused);
    // Still only the first registration; the three refused calls sent nothing.
    EXPECT_EQ(link.datagrams.size(), 1u);
    ASSERT_EQ(integer.Create("sim/next"), REMOTE_SIM_DATA_SUCCESS);
    EXPECT_EQ(testing::sequenceOf(last()), before + 1);  // no counter was taken
    EXPECT_EQ(testing::objectIdOf(last()), idBefore + 1);
    EXPECT_EQ(last()[16], 0);  // the refused publication left the writable byte alone
}

// A registration reports the dropped record, a value does not, yet both use up a sequence number.
TEST_F(RemoteSimTest, RecordsWhileTheLinkIsDownAreDroppedButCounted) {
    RemoteSimDataInt integer;
    ASSERT_EQ(integer.Create("sim/a"), REMOTE_SIM_DATA_SUCCESS);
    const uint32_t before = testing::sequenceOf(last());
    link.connected = false;
    EXPECT_EQ(integer.Create("sim/b"), RemoteSim::kRefused);
    EXPECT_EQ(integer.setValue(3), 0);  // values never report the link
    link.connected = true;
    ASSERT_EQ(integer.setValue(4), 0);
    // The first Create and the last setValue; the two calls in between never reached the list.
    EXPECT_EQ(link.datagrams.size(), 2u);
    // One step each for the refused Create, the lost value 3 and the delivered value 4.
    EXPECT_EQ(testing::sequenceOf(last()), before + 3);
}

TEST_F(RemoteSimTest, ScalarValuesAreLittleEndian) {
    RemoteSimDataFloat real;
    RemoteSimDataDouble precise;
    RemoteSimDataInt integer;
    real.setValue(1.5f);
    // 1.5f has the bits 0x3fc00000.
    EXPECT_EQ(payload(last(), 4), (Bytes{0x00, 0x00, 0xc0, 0x3f}));
    EXPECT_EQ(testing::wordAt(last(), 12), 2u);
    precise.setValue(-2.0);
    // -2.0 has the bits 0xc000000000000000, so only the last of the eight bytes is nonzero.
    EXPECT_EQ(payload(last(), 8), (Bytes{0, 0, 0, 0, 0, 0, 0, 0xc0}));
    EXPECT_EQ(testing::wordAt(last(), 12), 6u);
    integer.setValue(-2);
    EXPECT_EQ(payload(last(), 4), (Bytes{0xfe, 0xff, 0xff, 0xff}));
}

TEST_F(RemoteSimTest, ArrayValuesCarryTheirCountAndAtMost50Elements) {
    RemoteSimDataIntArray integers;
    RemoteSimDataFloatArray reals;
    // One more than fits, so the same array serves both the largest accepted count and the first
    // refused one.
    std::vector<int32_t> values(51);
    // Values start at 1, so an element that was not written cannot pass for a zero.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i + 1);
    ASSERT_EQ(integers.setValue(values.data(), 3), 0);
    EXPECT_EQ(testing::wordAt(last(), 28), 3u);
    EXPECT_EQ(payload(last(), 12), (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    ASSERT_EQ(integers.setValue(values.data(), 50), 0);
    EXPECT_EQ(testing::wordAt(last(), 28), 50u);
    // Element 49 sits at 32 + 49 * 4 = 228 and holds 50.
    EXPECT_EQ(testing::wordAt(last(), 228), 50u);  // the last element fills the payload
    const size_t sent = link.datagrams.size();
    EXPECT_EQ(integers.setValue(values.data(), 51), RemoteSim::kRefused);
    EXPECT_EQ(integers.setValue(values.data(), -1), RemoteSim::kRefused);
    EXPECT_EQ(integers.setValue(nullptr, 2), RemoteSim::kRefused);
    // None of the three refusals may send a record, not even one with a shortened array.
    EXPECT_EQ(link.datagrams.size(), sent);

    const float floats[] = {1.0f, -0.5f};
    ASSERT_EQ(reals.setValue(floats, 2), 0);
    EXPECT_EQ(testing::wordAt(last(), 12), 4u);
    EXPECT_EQ(testing::wordAt(last(), 28), 2u);
    EXPECT_EQ(testing::wordAt(last(), 32), std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(testing::wordAt(last(), 36), std::bit_cast<uint32_t>(-0.5f));
    // Null is allowed here because no element is read; the record is sent with a count of 0.
    ASSERT_EQ(reals.setValue(nullptr, 0), 0);
    EXPECT_EQ(testing::wordAt(last(), 28), 0u);
    EXPECT_EQ(testing::wordAt(last(), 32), std::bit_cast<uint32_t>(1.0f));  // the earlier elements stay
}

TEST_F(RemoteSimTest, QueriesAndCommandsSendTheirOpAlone) {
    // One mirror of each kind, since each kind has its own requestValue with its own return type.
    RemoteSimDataInt integer;
    RemoteSimDataFloat real;
    RemoteSimDataDouble precise;
    RemoteSimDataIntArray integers;
    RemoteSimDataFloatArray reals;
    RemoteSimCommand command;
    ASSERT_EQ(integer.Create("sim/a"), REMOTE_SIM_DATA_SUCCESS);
    const int32_t id = testing::objectIdOf(last());
    EXPECT_EQ(integer.requestValue(), 0);
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kRequestValue);
    EXPECT_FALSE(integer.canWrite());
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kCanWrite);
    // The query itself must carry -1, while the value sent next must carry the registered id
    // again.
    EXPECT_EQ(testing::objectIdOf(last()), -1);
    integer.setValue(1);
    EXPECT_EQ(testing::objectIdOf(last()), id);  // the query did not take the registration's id away

    EXPECT_EQ(real.requestValue(), 0.0f);
    EXPECT_EQ(precise.requestValue(), 0.0);
    EXPECT_EQ(integers.requestValue(), nullptr);
    EXPECT_EQ(reals.requestValue(), nullptr);
    // Checks the newest record only, the one from the float array.
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kRequestValue);

    EXPECT_EQ(command.beginCommand(), 0);
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kCommandBegin);
    EXPECT_EQ(command.endCommand(), 0);
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kCommandEnd);
    EXPECT_EQ(command.oneTimeCommand(), 0);
    EXPECT_EQ(testing::opOf(last()), RemoteSim::kCommandOnce);
    // Sending an operation leaves the data type alone: the command's record still says 5.
    EXPECT_EQ(testing::wordAt(last(), 12), 5u);
}

TEST_F(RemoteSimTest, ConnectBoundsTheAddressAndReportsTheLink) {
    RemoteSimDataInt mirror;
    link.connected = false;
    EXPECT_STREQ(mirror.address(), "0.0.0.0");
    // 99 characters are the most that fit beside the NUL, 100 are the first length refused.
    const std::string tooLong(100, '1'), longest(99, '2');
    EXPECT_EQ(mirror.Connect(tooLong.c_str(), 49000, 49001), RemoteSim::kRefused);
    // The refusal comes before the link is called and before the address is stored.
    EXPECT_EQ(link.connectedTo, "");  // nothing else done
    EXPECT_STREQ(mirror.address(), "0.0.0.0");

    // Any nonzero result would do; the mirror must turn it into kConnectFailed.
    link.connectResult = -115;
    EXPECT_EQ(mirror.Connect(longest.c_str(), 49000, 49001), RemoteSim::kConnectFailed);
    // The address is stored before the link is tried, so it stays after a failed connection.
    EXPECT_STREQ(mirror.address(), longest.c_str());
    link.connectResult = 0;
    EXPECT_EQ(mirror.Connect("192.168.0.9", 49000, 49001), REMOTE_SIM_DATA_SUCCESS);
    EXPECT_EQ(link.connectedTo, "192.168.0.9");
    EXPECT_EQ(link.ports, (std::pair<uint16_t, uint16_t>(49000, 49001)));
    // The receive buffer is asked for at the size of one record.
    EXPECT_EQ(link.receiveBufferSize, 232);
    EXPECT_EQ(mirror.Disconnect(), 0);
    // Unlike Connect, Disconnect hands the link's own code through unchanged.
    EXPECT_EQ(mirror.Disconnect(), StationLink::kNotConnected);
}

}  // namespace
}  // namespace axo
