#include "hidcore/model/ItemDeviceLists.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace axo
