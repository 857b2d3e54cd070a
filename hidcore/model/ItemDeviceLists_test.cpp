#include "hidcore/model/ItemDeviceLists.h"

#include <gtest/gtest.h>

#include <array>

namespace axo {
namespace {

// An item read asks whether a list is empty without the table's lock: the
// answer follows every add, removal and clear, for the list touched alone.
TEST(DeviceListTableTest, EmptinessFollowsAddsRemovalsAndClears) {
    DeviceListTable table(4);
    EXPECT_TRUE(table.isEmpty(1));
    EXPECT_TRUE(table.isEmpty(4));  // outside the table
    ASSERT_TRUE(table.addFront(1, 7));
    ASSERT_TRUE(table.addFront(1, 3));
    ASSERT_TRUE(table.addFront(2, 3));
    EXPECT_FALSE(table.isEmpty(1));
    EXPECT_FALSE(table.isEmpty(2));
    EXPECT_TRUE(table.isEmpty(0));
    table.removeSlot(3);
    EXPECT_FALSE(table.isEmpty(1));  // slot 7 is still there
    EXPECT_TRUE(table.isEmpty(2));
    EXPECT_EQ(table.snapshot(1), ItemDeviceList{7});
    table.removeSlot(7);
    EXPECT_TRUE(table.isEmpty(1));
    ASSERT_TRUE(table.addFront(0, 5));
    ASSERT_TRUE(table.addFront(3, 5));
    table.clear();
    for (std::size_t index = 0; index < table.listCount(); ++index) EXPECT_TRUE(table.isEmpty(index)) << index;
}

// A sender's copies give the list newest first, as the snapshot does; a
// room too small gets the length alone, a reused list loses its old slots.
TEST(DeviceListTableTest, CopiesGiveTheSnapshotsSlots) {
    DeviceListTable table(3);
    ASSERT_TRUE(table.addFront(1, 7));
    ASSERT_TRUE(table.addFront(1, 3));
    const ItemDeviceList newestFirst{3, 7};

    std::array<int, 4> room{-1, -1, -1, -1};
    EXPECT_EQ(table.copyInto(1, room), 2u);
    EXPECT_EQ((std::array<int, 4>{3, 7, -1, -1}), room);
    std::array<int, 1> small{-1};
    EXPECT_EQ(table.copyInto(1, small), 2u);
    EXPECT_EQ(small[0], -1);
    EXPECT_EQ(table.copyInto(0, room), 0u);
    EXPECT_EQ(table.copyInto(3, room), 0u);  // outside the table

    ItemDeviceList reused{9, 9, 9};
    table.snapshotInto(1, reused);
    EXPECT_EQ(reused, newestFirst);
    table.snapshotInto(0, reused);
    EXPECT_TRUE(reused.empty());
    reused = {9};
    table.snapshotInto(3, reused);
    EXPECT_TRUE(reused.empty());
}

}  // namespace
}  // namespace axo
