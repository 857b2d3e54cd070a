/*
 * Checks slot numbering, growth, name lookup and release against the real process-wide table. The
 * fixture records each slot taken through its helper and releases them all afterwards, which must
 * bring the capacity back to 0. Slot numbers in the tests are literal because an empty table
 * starts counting at 0.
 */
#include "simplugin/binding/SimRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace axo {
namespace {

// The table is one per process; every test starts and ends with it empty.
class SimRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(registry.capacity(), 0) << "a slot leaked from an earlier test"; }
    void TearDown() override {
        // Slots a test released itself come up again here, which is harmless while the table
        // exists because a second release is not counted.
        for (int32_t slot : slots) registry.release(slot);
        EXPECT_EQ(registry.capacity(), 0);
    }
    int32_t take(const char* name = nullptr) {
        const int32_t slot = registry.allocate();
        slots.push_back(slot);
        if (name) registry.setName(slot, name);
        return slot;
    }
    SimRegistry registry;
    std::vector<int32_t> slots;
};

TEST_F(SimRegistryTest, GrowsByFourAndKeepsTheEntries) {
    // Distinct addresses let the test prove that each pointer survives the move to the larger
    // array.
    int objects[1024];
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(take(), i);
        registry.setObject(i, &objects[i]);
    }
    registry.setName(1023, "last");
    EXPECT_EQ(registry.capacity(), 1024);
    // Slot 1023 filled the table, so this one forces the growth from 1024 to 4096.
    EXPECT_EQ(take(), 1024);
    EXPECT_EQ(registry.capacity(), 4096);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(registry.objectAt(i), &objects[i]);
    EXPECT_EQ(registry.findByName("last"), 1023);
}

TEST_F(SimRegistryTest, FindsNamesExactlyAndRefusesInvalidSlots) {
    EXPECT_EQ(registry.findByName(nullptr), SimRegistry::kNullName);
    EXPECT_EQ(registry.findByName("AXO/a"), SimRegistry::kNotFound);
    EXPECT_EQ(registry.objectAt(0), nullptr);
    EXPECT_EQ(registry.setObject(0, this), SimRegistry::kInvalidSlot);
    // Takes slot 0, which puts the two named slots at 1 and 2.
    take();  // a slot without name is skipped
    take("AXO/a");
    take("AXO/b");
    EXPECT_EQ(registry.findByName("AXO/b"), 2);
    EXPECT_EQ(registry.findByName("axo/b"), SimRegistry::kNotFound);
    // The values on either side of the valid range 0 to 2.
    for (int32_t slot : {-1, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(registry.objectAt(slot), nullptr);
        EXPECT_EQ(registry.setObject(slot, this), SimRegistry::kInvalidSlot);
        EXPECT_EQ(registry.setName(slot, "x"), SimRegistry::kInvalidSlot);
        EXPECT_EQ(registry.release(slot), SimRegistry::kInvalidSlot);
    }
    EXPECT_EQ(registry.setName(1, "AXO/c"), 0);  // replaces the old copy
    EXPECT_EQ(registry.findByName("AXO/a"), SimRegistry::kNotFound);
    EXPECT_EQ(registry.findByName("AXO/c"), 1);
}

TEST_F(SimRegistryTest, ReleasedSlotsStayEmptyUntilTheTableGoes) {
    for (int i = 0; i < 5; ++i) take(("AXO/" + std::to_string(i)).c_str());
    registry.setObject(3, this);
    EXPECT_EQ(registry.release(3), 0);
    EXPECT_EQ(registry.objectAt(3), nullptr);
    EXPECT_EQ(registry.findByName("AXO/3"), SimRegistry::kNotFound);
    EXPECT_EQ(registry.release(3), 0);  // a second release counts nothing
    // Slot 3 is free but not reused: numbering goes on after 4.
    EXPECT_EQ(take(), 5);
    for (int32_t slot : {0, 1, 2, 4}) EXPECT_EQ(registry.release(slot), 0);
    EXPECT_EQ(registry.capacity(), 1024);  // slot 5 is still in use
    EXPECT_EQ(registry.release(5), 0);
    EXPECT_EQ(registry.capacity(), 0);
    // The table is gone, so the recorded numbers are stale. Without this, TearDown would release
    // slot 0 twice.
    slots.clear();
    EXPECT_EQ(take(), 0);
}

}  // namespace
}  // namespace axo
