// Engine masks of the six levers and the order-dependent overlap rules.

#include "simplugin/levers/LeverAssignment.h"

#include <gtest/gtest.h>

#include <array>

namespace axo {
namespace {

using Masks = std::array<std::uint32_t, kLeverPositions>;

// The engine count is set first because setFunction computes each mask from it. Setting the
// positions one at a time resolves the overlaps after each step, against positions still
// unassigned, so the final masks are the outcome of all those runs.
Masks masksOf(const std::array<int, kLeverPositions>& functions, int engines) {
    LeverAssignment levers;
    levers.updateLeverMasks(engines);
    for (int p = 1; p <= kLeverPositions; ++p) levers.setFunction(p, functions[static_cast<std::size_t>(p - 1)]);
    Masks masks{};
    for (int p = 1; p <= kLeverPositions; ++p) masks[static_cast<std::size_t>(p - 1)] = levers.mask(p);
    return masks;
}

TEST(LeverAssignmentTest, StartsAsAPistonWithNothingAssigned) {
    LeverAssignment levers;
    EXPECT_EQ(levers.aircraftType(), 40);
    EXPECT_EQ(levers.engineCount(), 8);
    for (int p = 1; p <= kLeverPositions; ++p) {
        EXPECT_EQ(levers.function(p), 1);
        EXPECT_EQ(levers.mask(p), 0u);
    }
}

// In the first case pair (1,2) takes 0x02 from the all-lever, then pair (1,3) meets an unassigned
// position and gives it all engines again. An all-lever at position 6 is never first in a pair and
// keeps its loss: all engines without 0x55555555 leaves 0xAAAAAAAA.
TEST(LeverAssignmentTest, OverlapsResolvePairByPairInOrder) {
    constexpr int U = 1;
    constexpr std::uint32_t All = 0xFFFFFFFF;
    // Where 0xFFFFFFFC is expected, position 2 has lost engine 1 to a single lever in an earlier
    // run and holds 0x02. The all-lever then loses 0x02 to it and 0x01 to the singles.
    struct Case { const char* what; std::array<int, 6> functions; int engines; Masks masks; } cases[] = {
        {"all then single: the unassigned position 3 resets the all-lever", {42, 3, U, U, U, U}, 8,
         {All, 0x02, 0, 0, 0, 0}},
        {"single then all: pair (2,3) resets the all-lever", {3, 42, U, U, U, U}, 8, {0x02, All, 0, 0, 0, 0}},
        {"odd before a last all-lever keeps the even engines", {U, 43, U, U, U, 42}, 8,
         {0, 0x55555555, 0, 0, 0, 0xAAAAAAAA}},
        {"pair (4,5) resets the all-lever at 4", {U, 43, U, 42, U, U}, 8, {0, 0x55555555, 0, All, 0, 0}},
        {"three-engine jet: all reversers at 6 meets nothing", {37, 2, 3, 4, U, 38}, 3, {0, 0x01, 0x02, 0x04, 0, All}},
        {"a single before a group: the group loses its engine", {2, 51, 52, U, U, U}, 4, {0x01, 0x02, 0x0C, 0, 0, 0}},
        {"a group before a single: the group loses its engine", {51, 2, U, U, U, U}, 4, {0x02, 0x01, 0, 0, 0, 0}},
        {"left and right of one kind do not touch", {51, 52, 53, 54, 55, 56}, 2, {0x01, 0x02, 0x01, 0x02, 0x01, 0x02}},
        {"all then left and singles: the all-lever keeps the rest", {45, 53, 10, 10, 10, 10}, 4,
         {0xFFFFFFFC, 0x02, 0x01, 0x01, 0x01, 0x01}},
        {"all then an empty right group: all engines again", {45, 10, 10, 10, 10, 54}, 1, {All, 0x01, 0x01, 0x01, 0x01, 0}},
        {"two kinds never meet", {45, 2, 10, 10, 10, 10}, 8, {0xFFFFFFFE, 0x01, 0x01, 0x01, 0x01, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(masksOf(c.functions, c.engines), c.masks);
    }
}

// With an odd count the middle engine goes to the left group, so three engines give 0x03 and 0x04.
// With one engine the right group is empty and its mask is 0.
TEST(LeverAssignmentTest, EngineCountChangesRecomputeEveryMask) {
    LeverAssignment levers;
    levers.setFunction(0, 41);
    levers.setFunction(1, 51);
    levers.setFunction(2, 52);
    EXPECT_EQ(levers.mask(1), 0x0Fu);  // 8 engines until the simulator says otherwise
    EXPECT_EQ(levers.mask(2), 0xF0u);
    levers.updateLeverMasks(3);
    EXPECT_EQ(levers.engineCount(), 3);
    EXPECT_EQ(levers.mask(1), 0x03u);
    EXPECT_EQ(levers.mask(2), 0x04u);
    levers.updateLeverMasks(1);
    EXPECT_EQ(levers.mask(2), 0x00u);
    EXPECT_EQ(levers.aircraftType(), 41);
    // Positions outside 0 to 6 return before anything is stored, so position 1 keeps its 51.
    levers.setFunction(7, 2);  // no such position
    levers.setFunction(-1, 2);
    EXPECT_EQ(levers.function(1), 51);
}

}  // namespace
}  // namespace axo
