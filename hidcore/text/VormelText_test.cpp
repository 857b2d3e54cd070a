/*
 * Runs the text-mode item model against an emulated panel, from a sent record to the rendered
 * line. The fixture opens the manager and adds one device but leaves polling off, so a test that
 * needs raw records calls startPolling itself. From then on the polling thread copies records into
 * per-slot lists and the test thread takes them out with getInputData, so tests wait on a list's
 * count before they read. Joystick reports take a separate path that needs no text start.
 */
#include "hidcore/text/VormelText.h"

#include <gtest/gtest.h>

#include "testing/RecordBytes.h"

#include "testing/Eventually.h"

#include <chrono>
#include <thread>
#include <vector>

#include "hidcore/base/LittleEndian.h"
#include "hidcore/text/RecordText.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using namespace std::chrono_literals;

using testing::eventually;


// Opens the hooks of the raw-record lists to the tests.
class TestText : public VormelText {
public:
    using VormelText::recordTaken;
    // -1 tells a slot without a list, as before the text start, from an empty list, which gives 0.
    int rawCount(int slot) {
        RawRecordList* list = rawRecordList(slot);
        return list == nullptr ? -1 : list->count();
    }
};

class VormelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        capacity = text.open(4);  // at least the configured maximum
        ASSERT_GE(capacity, 4);
        slot = text.addDevice(kVormelVendorId, panel.productId(), 1);
        ASSERT_GE(slot, 0);
    }

    // Sends the records and waits until the polling thread has copied them all.
    void sendAndWait(std::initializer_list<InputRecord> records) {
        // Read before the first send, since the polling thread may copy a record at once. The wait
        // is for the exact sum, so nothing else may add to or take from this slot's list
        // meanwhile.
        const int before = text.rawCount(slot);
        for (const InputRecord& r : records) ASSERT_TRUE(panel.sendRecord(r));
        const int expected = before + static_cast<int>(records.size());
        ASSERT_TRUE(eventually([&] { return text.rawCount(slot) == expected; }));
    }

    // Members go in reverse order: text is destroyed first and stops its threads while the panels
    // and the folder still exist.
    testing::TempAxoDir axoDir;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel& panel = panels.add(0xD001);
    TestText text;
    int capacity = 0;
    int slot = -1;
    // Marker values: a text that still holds its marker was not written by the call.
    std::string hex = "old hex", line = "old line";
};

TEST_F(VormelTextTest, NothingIsKeptBeforeTheTextStart) {
    ASSERT_TRUE(panel.sendRecord(testing::recordOfBytes({4})));
    EXPECT_EQ(text.getInputData(slot, hex, line), 1);
    EXPECT_EQ(hex, "old hex");
    EXPECT_EQ(text.rawCount(slot), -1);
}

TEST_F(VormelTextTest, RecordsComeOutOldestFirst) {
    ASSERT_EQ(text.startPolling(), 0);
    sendAndWait({testing::recordOfBytes({4, 0, 1}), testing::recordOfBytes({2, 1, 10, 0, 1})});

    // A class without a decoder still counts as rendered, so the result is 0.
    ASSERT_EQ(text.getInputData(slot, hex, line), 0);
    EXPECT_EQ(hex, hexText(testing::recordOfBytes({4, 0, 1}).bytes));
    EXPECT_EQ(line, "*** UNDECODED DEVICE CLASS (4) ***");
    ASSERT_EQ(text.getInputData(slot, hex, line), 0);
    // Bytes 2, 1, 10, 0, 1 read as class 2, selector 1, item 10 (low byte first) and value 1.
    EXPECT_EQ(line, "SWITCH_ENGINE_MASTER: selector: 1, value: 1, flags: 00");

    hex = "old hex";
    EXPECT_EQ(text.getInputData(slot, hex, line), 1);
    for (int device : {-1, capacity}) EXPECT_EQ(text.getInputData(device, hex, line), 1);
    EXPECT_EQ(hex, "old hex");
}

TEST_F(VormelTextTest, FilteredRecordsAreConsumed) {
    text.withFilters([](TextFilters& filters) { filters.setClassFilter(2); });
    ASSERT_EQ(text.startPolling(), 0);  // the text start shows everything again
    EXPECT_TRUE(text.isClassOK(3));

    text.withFilters([](TextFilters& filters) {
        filters.setClassFilter(2);
        filters.digitalControls.set(11);
    });
    EXPECT_FALSE(text.isClassOK(3));
    // Filters act when a record is rendered, not when it is copied, so all three reach the list
    // and the wait can count them.
    sendAndWait({testing::recordOfBytes({3, 0, 4, 0, 1}), testing::recordOfBytes({2, 0, 10, 0}), testing::recordOfBytes({2, 0, 11, 0})});

    EXPECT_EQ(text.getInputData(slot, hex, line), 1);  // class 3: dropped unseen
    EXPECT_EQ(hex, "old hex");
    EXPECT_EQ(text.getInputData(slot, hex, line), 1);  // item 10: rejected, texts written
    EXPECT_EQ(hex, hexText(testing::recordOfBytes({2, 0, 10, 0}).bytes));
    EXPECT_EQ(line, kUndecodedRecordLine);
    EXPECT_EQ(text.getInputData(slot, hex, line), 0);
    EXPECT_EQ(line, "SWITCH_FLAPS: selector: 0, value: 0, flags: 00");
}

TEST_F(VormelTextTest, RecordsOfARemovedDeviceStayReadable) {
    ASSERT_EQ(text.startPolling(), 0);
    sendAndWait({testing::recordOfBytes({255, 16})});
    // The list belongs to the slot and outlives the device's removal.
    ASSERT_EQ(text.removeDevice(slot), 0);
    ASSERT_EQ(text.getInputData(slot, hex, line), 0);
    EXPECT_EQ(line, "METADATA_PING");
}

TEST_F(VormelTextTest, AFullRawRecordListDropsTheNewest) {
    ASSERT_EQ(text.startPolling(), 0);
    const int idle = slot == 0 ? 1 : 0;  // a slot no device appends to
    InputRecord r = testing::recordOfBytes({CLASS_DIGITAL_CONTROL});
    // One pass more than the limit: records numbered 0 to kItemQueueLimit, the last of which finds
    // the list full. Number 0 leaves the bytes as they were, so the oldest equals the plain record
    // compared below.
    for (int n = 0; n <= kItemQueueLimit; ++n) {
        le::putU16(r.bytes, 2, static_cast<std::uint16_t>(n));
        text.recordTaken(idle, r);
    }
    EXPECT_EQ(text.rawCount(idle), kItemQueueLimit);
    ASSERT_EQ(text.getInputData(idle, hex, line), 0);
    EXPECT_EQ(hex, hexText(testing::recordOfBytes({CLASS_DIGITAL_CONTROL}).bytes));  // the oldest stayed
    EXPECT_EQ(text.rawCount(slot), 0);  // the cap is per device
}

TEST_F(VormelTextTest, JoystickText) {
    EXPECT_EQ(text.getJoystickText(slot, hex, line), 1);  // joystick records are not queued
    ASSERT_EQ(text.queueJoystickInput(slot), 0);
    // The report id comes first, so record byte k is report[k + 1]. Bytes 0x23, 0x01 give axis 1
    // the value 0x0123 = 291.
    std::vector<std::uint8_t> report(1 + kJoystickRecordSize, 0);
    report[0] = kJoystickReportId;
    report[1] = 0x23;
    report[2] = 0x01;
    report[17] = 0x81;  // buttons 1 and 8, after eight 16-bit axes
    ASSERT_TRUE(panel.device().injectInput(report));

    // A failed try leaves both texts alone, and the one that succeeds takes the record and fills
    // them for the checks below.
    ASSERT_TRUE(eventually([&] { return text.getJoystickText(slot, hex, line) == 0; }));
    EXPECT_EQ(hex.size(), 3 * kJoystickRecordSize);
    EXPECT_EQ(line.rfind("   Axis  1: 291   Axis  2: 0     Axis  3: ", 0), 0u) << line;
    EXPECT_NE(line.find("   Axis  5: 0    "), std::string::npos);
    EXPECT_NE(line.find("   B001: 1 B002: 0"), std::string::npos);
    EXPECT_NE(line.find(" B008: 1   B009: 0"), std::string::npos);
    EXPECT_NE(line.find(" B032: 0"), std::string::npos);
    EXPECT_EQ(line.find("B033"), std::string::npos);

    for (int device : {-1, capacity, slot + 1}) EXPECT_EQ(text.getJoystickText(device, hex, line), 1);
}

// Not on the fixture, whose SetUp would open the manager.
TEST(VormelTextUnopened, TheTextStartFailsWithoutADeviceTable) {
    testing::TempAxoDir axoDir;
    VormelText text;
    EXPECT_EQ(text.startPolling(), kNoDeviceTable);
    std::string hex, line;
    EXPECT_EQ(text.getInputData(0, hex, line), 1);
    EXPECT_EQ(text.getJoystickText(0, hex, line), 1);
}

}  // namespace
}  // namespace axo
