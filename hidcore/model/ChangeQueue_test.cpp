/*
 * Checks the limit and the removal order on queues local to each test, so the process's shared
 * queue is not touched.
 */
#include "hidcore/model/ChangeQueue.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

ChangeEntry entry(std::uint8_t slot, std::uint16_t item) { return {item, 2, slot, 0}; }

TEST(ChangeQueueTest, LimitBoundsTheQueue) {
    struct Case {
        int limit;
        int kept;
    };
    // Ten pushes meet each limit: 3 keeps items 0 to 2 and refuses the later ones.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{-1, 10}}) {
        SCOPED_TRACE(c.limit);
        ChangeQueue queue;
        for (int i = 0; i < 10; ++i) queue.push(entry(1, static_cast<std::uint16_t>(i)), c.limit);
        EXPECT_EQ(queue.count(), c.kept);
        for (int i = 0; i < c.kept; ++i) EXPECT_EQ(queue.pop()->item, i);  // oldest first
        EXPECT_FALSE(queue.pop());
    }
}

TEST(ChangeQueueTest, PopForSlotLeavesTheOthersInOrder) {
    ChangeQueue queue;
    for (auto [slot, item] : {std::pair{1, 10}, {3, 11}, {1, 12}, {3, 13}})
        queue.push(entry(static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(item)), -1);
    // Takes 11 from between 10 and 12; asking for slot 2, which has no entry, must remove nothing.
    EXPECT_EQ(queue.popForSlot(3)->item, 11);
    EXPECT_FALSE(queue.popForSlot(2));
    EXPECT_EQ(queue.pop()->item, 10);
    EXPECT_EQ(queue.pop()->item, 12);
    EXPECT_EQ(queue.pop()->item, 13);
}

}  // namespace
}  // namespace axo
