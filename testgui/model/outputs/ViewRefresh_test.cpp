/*
 * Checks the view list, the painting order and the reset against the global model, with
 * RecordingPainter catching the paints and ScriptedVormel the library calls. The items are globals
 * shared by the tests, so a state set in one test lasts until something resets it.
 */
#include "testgui/model/outputs/ViewRefresh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BoundTestModel.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {
namespace {

TEST(ViewRefresh, EveryListedViewIsABoundViewOfTheTable) {
    boundTestModel();
    const std::vector<GuiControlView*> views = allControlViews();
    // The count and the end points pin the table: adding, removing or moving a row there means
    // changing these numbers and the indexes below.
    EXPECT_EQ(views.size(), 180u);
    const std::set<GuiControlView*> distinct(views.begin(), views.end());
    EXPECT_EQ(distinct.size(), views.size());
    EXPECT_EQ(distinct.count(nullptr), 0u);
    EXPECT_EQ(views.front()->controlId(), 1262);
    EXPECT_EQ(views.back()->controlId(), 2961);
    // Where two views share a control, the listed one is named by its item.
    EXPECT_EQ(views[72], boundViewOf(indicatorGcuCom1, 2834));
    EXPECT_EQ(views[75], boundViewOf(indicatorGcuNav, 2834));

    const auto items = avionicsStackItems();
    EXPECT_EQ(items.size(), 80u);
    EXPECT_EQ(std::set<GuiIndicatorItem*>(items.begin(), items.end()).size(), 80u);
    EXPECT_EQ(items.back(), &indicatorFadec);
}

TEST(ViewRefresh, RefreshPaintsTheSelectedEntriesInListOrder) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    indicatorAudPilot.setState(library, 1);
    indicatorAudPilot2.setState(library, 1);
    // Empties the record so that front() is the first line of the refresh itself.
    painter.lines.clear();
    refreshAllControlViews();
    EXPECT_EQ(painter.lines.front(), RecordingPainter::paint(1262, green, "Pilot"));
    EXPECT_EQ(painter.lastOn(2890), RecordingPainter::paint(2890, red, ""));  // the audio panel's lamp paints last
    // Puts both pilot indicators back to their first state, so that later tests do not meet state
    // 1.
    resetAvionicsStackItems(library, 1);
}

TEST(ViewRefresh, ResetCommandsStateZeroOnlyWhereNeededAndRepaintsAfterEachItem) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    library.setSupported(CLASS_INDICATOR, 1, INDICATOR_AUD_SPKR);
    indicatorAudSpkr.setState(library, 1);
    indicatorFadec.setState(library, 3);
    library.clearCalls();
    resetAvionicsStackItems(library, 1);
    // Fadec also leaves state 3 for 0, yet only the indicator marked as supported shows up as a
    // command.
    EXPECT_EQ(library.calls(), std::vector<std::string>{"SetIndicator(1, 50, 0)"});
    EXPECT_EQ(indicatorFadec.getState(), 0);
    EXPECT_TRUE(painter.lines.empty());

    refreshAllControlViews();
    const std::size_t oneRefresh = painter.lines.size();
    painter.lines.clear();
    resetAvionicsStackItems(library, 0);
    // Every item is already in its first state, so each of the 80 refreshes paints as many lines
    // as the one measured.
    EXPECT_EQ(painter.lines.size(), 80 * oneRefresh);
    // Still the single call from the first reset: items already at 0 send nothing.
    EXPECT_TRUE(library.calls().size() == 1u);
}

}  // namespace
}  // namespace axo::testgui
