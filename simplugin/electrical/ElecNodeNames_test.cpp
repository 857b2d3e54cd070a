/*
 * Checks name lookup in both directions, first on the universal network and then on a network with
 * fewer breakers and a moved EITEM_* block. The boundary cases sit at the edges of the two number
 * ranges and in the gap between them.
 */
#include "simplugin/electrical/ElecNodeNames.h"

#include "hidcore/names/ItemIds.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

TEST(ElecNodeNamesTest, UniversalNamesAndNodes) {
    struct Case {
        const char* name;
        int node;  // -1: refused
    } cases[] = {
        {"CB_NONE", 0},
        {"CB_EBUS1", CB_EBUS1},
        {"CB_CED_AED", 147},
        {"CB_FADEC_B", -1},  // 148: beyond what a systems file may name
        {"CB_AP_FD", -1},
        {"EITEM_MAIN_BUS_1", 184},
        {"EITEM_MAIN_BUS_10", 193},
        {"EITEM_CROSSFEED_BUS_1", 194},
        {"EITEM_EMERGENCY_BUS_4", 201},
        {"EITEM_AVIONICS_BUS_1", 202},
        {"EITEM_BATTERY_1", 208},
        {"EITEM_BATTERY_16", 223},
        {"EITEM_EMERGENCY_BATTERY_1", 224},
        {"EITEM_ALT_GEN_1", 228},
        {"EITEM_ALT_GEN_16", 243},
        {"EITEM_SIM_PROG_POWER", 244},
        {"eitem_sim_prog_power", -1},
        {"EITEM_MAIN_BUS_11", -1},
        {"", -1},
    };
    const ElecNodeNames& names = universalNodeNames();
    EXPECT_EQ(names.breakers.count(), 148);
    EXPECT_EQ(names.elecItems.count(), kElecItemCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 lets the refused cases also show that a failed lookup leaves the output
        // alone.
        int node = -1;
        EXPECT_EQ(names.nodeForName(c.name, node), c.node >= 0);
        EXPECT_EQ(node, c.node);
        if (c.node >= 0) {
            EXPECT_EQ(names.nameOf(c.node), c.name);
        }
    }
    // 150 lies between the last breaker, 147, and the first item, 184, so the number itself comes
    // back as text.
    EXPECT_EQ(names.nameOf(150), "150");
}

// Another plug-in keeps the names and moves the block to its own numbers.
TEST(ElecNodeNamesTest, TheEItemBlockMovesWhole) {
    constexpr auto moved = elecItemNameEntries(107);
    static_assert(moved.front().id == 107 && moved.back().id == 167);
    // Breakers end at 100 and items start at 107. EITEM_ALT_GEN_1 is 228 - 184 = 44 places into
    // the block, hence 107 + 44 = 151.
    const ElecNodeNames names{IdNameTable(breakerNameEntries().first(101), 101), IdNameTable(moved, kElecItemCount)};
    int node = 0;
    EXPECT_TRUE(names.nodeForName("EITEM_ALT_GEN_1", node));
    EXPECT_EQ(node, 151);
    EXPECT_TRUE(names.nodeForName("CB_GEN_RESET", node));
    EXPECT_EQ(node, 100);
    EXPECT_FALSE(names.nodeForName("CB_NIGHTSCANNER_CONT", node));
    EXPECT_EQ(names.nameOf(167), "EITEM_SIM_PROG_POWER");
    EXPECT_EQ(names.nameOf(104), "104");
}

}  // namespace
}  // namespace axo
