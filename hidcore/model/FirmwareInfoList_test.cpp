/*
 * Tests the firmware lists without a device: reports are made from the record types, fed to a
 * list, and read back by position. The cases cover merging a unit's date and version into one
 * entry, removal by slot, and the choice between main and slave list.
 */
#include "hidcore/model/FirmwareInfoList.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

InputRecord dateReport(std::uint16_t unit, std::uint16_t year) {
    return FirmwareDateRecord::make(unit, 1, year, 6, 30).report();
}
InputRecord versionReport(std::uint16_t unit, std::uint8_t major) {
    return FirmwareVersionRecord::make(unit, 1, major, 2, 'b').report();
}

TEST(FirmwareInfoListTest, OneEntryPerUnitInReportingOrder) {
    FirmwareInfoList list;
    EXPECT_EQ(list.setDate(dateReport(0xD001, 2009), 3), 0);
    EXPECT_EQ(list.setVersion(versionReport(0xD001, 4), 3), 0);
    // Unit 7 sends only a version, so its entry is created by setVersion and its date must stay
    // zeroed.
    EXPECT_EQ(list.setVersion(versionReport(7, 1), 3), 0);
    ASSERT_EQ(list.count(), 2);

    FirmwareDateRecord date;
    FirmwareVersionRecord version;
    ASSERT_EQ(list.getAt(1, date, version), 0);
    EXPECT_EQ(date.unitId(), 0xD001);
    EXPECT_EQ(date.year(), 2009);
    EXPECT_EQ(version.major(), 4);
    ASSERT_EQ(list.getAt(2, date, version), 0);
    EXPECT_EQ(date.bytes, FirmwareDateRecord{}.bytes);  // only its version reported
    EXPECT_EQ(version.unitId(), 7);

    list.setDate(dateReport(0xD001, 2011), 3);  // updated in place
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.entryAt(1)->date.year(), 2011);
    // With two entries the valid positions are 1 and 2, so 3 and 0 are the nearest misses on
    // either side.
    EXPECT_EQ(list.getAt(3, date, version), FirmwareInfoList::kNoEntry);
    EXPECT_EQ(list.getAt(0, date, version), FirmwareInfoList::kNoEntry);
}

TEST(FirmwareInfoListTest, RemoveDeviceDropsEveryEntryOfTheSlot) {
    FirmwareInfoList list;
    list.setDate(dateReport(1, 2001), 2);
    list.setDate(dateReport(2, 2002), 5);
    list.setDate(dateReport(3, 2003), 2);
    EXPECT_EQ(list.removeDevice(2), 0);
    ASSERT_EQ(list.count(), 1);
    // Units 1 and 3 came from slot 2, so unit 2 moves up from position 2 to position 1.
    EXPECT_EQ(list.entryAt(1)->unitId, 2);
    list.removeDevice(5);
    EXPECT_EQ(list.count(), 0);
}

TEST(FirmwareListsTest, UnitIdsAboveTheSlaveRangeGoToTheMainList) {
    FirmwareLists lists;
    EXPECT_EQ(lists.listFor(0, 0xD001), nullptr);  // before create
    ASSERT_TRUE(lists.create(4));
    // 0x1001 is the lowest main unit id and 0x1000 the highest slave id, which pins the comparison
    // in listFor.
    EXPECT_EQ(lists.listFor(2, 0x1001), lists.mainUnits(2));
    EXPECT_EQ(lists.listFor(2, 0x1000), lists.slaveUnits(2));
    EXPECT_EQ(lists.listFor(4, 0x1001), nullptr);
    EXPECT_EQ(lists.listFor(-1, 0x1001), nullptr);
}

}  // namespace
}  // namespace axo
