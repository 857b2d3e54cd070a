/*
 * Tests that breaker items start out unset and separate, that the breaker cell table has the
 * expected landmark rows and colour and caption arrays, and that a few palette constants have the
 * expected values. A scripted library stands in for the hardware and counts reads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {
namespace {

TEST(Instances, TheCellBreakersAreEmptyUntilBoundAndEachTheirOwnObject) {
    ScriptedVormel library;
    std::set<std::string> names;
    std::set<const GuiCircuitBreakerItem*> objects;
// Expanded once for each breaker object. An item without setup has no selectors, so poll finds
// nothing to loop over and the read count checked below stays at 0.
#define AXO_CHECK_BREAKER_ITEM(object, id)        \
    EXPECT_EQ(object.getState(), 255) << #object; \
    EXPECT_EQ(object.cbCurrent(), 255);           \
    EXPECT_EQ(object.viewCount(), 0);             \
    object.poll(library);                         \
    names.insert(object.name());                  \
    objects.insert(&object);
    AXO_CELL_BREAKER_ITEMS(AXO_CHECK_BREAKER_ITEM)
#undef AXO_CHECK_BREAKER_ITEM
    EXPECT_EQ(names.size(), objects.size());
    EXPECT_EQ(library.reads(), 0);  // no selectors until bound
}

TEST(Instances, TheBreakerCellTableEndsWithItsTerminatingRow) {
    // The index equals the row count, so the array must hold one row past the counted ones.
    const CbInfo& last = cb_info[cbInfoRowCount];
    EXPECT_EQ(last.label, nullptr);
    EXPECT_EQ(last.item, nullptr);
    EXPECT_STREQ(cb_info[58].label, "  ");
    EXPECT_EQ(cb_info[58].inputCount, 0);
    EXPECT_EQ(cb_info[15].item, &cbOilP);
    EXPECT_EQ(cb_info[16].item, &cbOilP2);
    EXPECT_EQ(cb_info[65].item, cb_info[115].item);
    EXPECT_EQ(cb_info[106].item, cb_info[133].item);
    EXPECT_STREQ(cb_info[34].label, "    Flaps      Pos  Ind  ");
    EXPECT_STREQ(cb_info[172].label, "AFCS SERVO");
    for (int row = 0; row < cbInfoRowCount; ++row) {
        // Row 58 is the blank spacer with no inputs, so it is exempt from the shared arrays.
        if (row == 58) continue;
        EXPECT_EQ(cb_info[row].inputColours, offGreenRed.data()) << row;
        EXPECT_EQ(cb_info[row].outputTexts, breakerCommandTexts.data()) << row;
    }
}

TEST(Instances, ThePaletteHoldsTheNineColours) {
    EXPECT_EQ(orange, 0x00A5FFu);  // red in the low byte
    EXPECT_EQ(offGrey, gui::rgb(235, 235, 210));
    EXPECT_EQ(offGreenRedRed[3], red);
    EXPECT_EQ(offGreenCyanYellow.size(), 4u);
}

}  // namespace
}  // namespace axo::testgui
