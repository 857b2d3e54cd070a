#include "testgui/shell/main/ItemModelRoutines.h"

#include <gtest/gtest.h>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/testsupport/ShellFixture.h"

namespace axo::testgui {
namespace {

// Every test page carries the audio panel's "Pilot" button lamp (a bound
// view the start-up refresh paints) and the DME selector (a bound switch
// item the poll reads on selectors 0 and 1).
constexpr gui::ControlSpec kBoundControls[] = {{1262, gui::ControlKind::Label, ""},
                                               {2194, gui::ControlKind::Label, ""}};

struct Shown {
    ColourRef colour;
    std::string text;
    bool operator==(const Shown&) const = default;
};

class ItemModelShellTest : public ShellTest {
protected:
    // The lamp's item is the program's: an earlier test may have left it lit.
    ItemModelShellTest() {
        pageControls = kBoundControls;
        indicatorAudPilot.setFirstState(slotVormel);
    }
    // The dialog calls the routines up to its end, so it goes before them.
    ~ItemModelShellTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }

    static Shown shown(gui::RecordingWindow& window, int id) {
        const gui::ControlState* control = window.control(id);
        if (!control || !control->painted) return {};
        return {control->colour, control->text};
    }

    OutputState outputs;
    ItemModelRoutines model{outputs};
};

// Start-up binds the table to the page manager and refreshes the bound
// views; each tick's poll then mirrors a switch on every page with its control.
TEST_F(ItemModelShellTest, BoundViewsPaintAtStartUpAndTheTickPollsTheirSwitches) {
    slotVormel.plug(0xD001);
    start(false, &slotVormel, &model);
    gui::RecordingWindow* page = toolkit.windowOf(132);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown(*page, 1262), (Shown{offGrey, "Pilot"}));
    EXPECT_EQ(shown(*page, 2194), Shown{});

    struct Step {
        std::uint8_t selector;
        std::uint16_t item;
        std::uint8_t position;
        int control;
        Shown expected;
    };
    const Step steps[] = {
        {0, SWITCH_DME_SELECTOR, 2, 2194, {cyan, "NAV2"}},
        {1, SWITCH_DME_SELECTOR, 3, 2194, {yellow, "HOLD"}},
        {0, BUTTON_AUD_PILOT, 1, 1262, {yellow, "Pilot"}},
        {0, BUTTON_AUD_PILOT, 0, 1262, {offGrey, "Pilot"}},
    };
    for (const Step& step : steps) {
        slotVormel.setSwitch(step.selector, step.item, step.position);
        dialog->OnTimer(0);
        EXPECT_EQ(shown(*page, step.control), step.expected) << step.item << " at " << int(step.position);
    }
}

// A resting tick must not keep a refresh waiting: the routines that want
// the next pass say so, and nothing else does.
TEST(ItemModelRoutinesTest, AForcedRefreshAndBlankedDisplaysWantTheNextPass) {
    OutputState outputs;
    ItemModelRoutines model{outputs};
    int wanted = 0;
    model.setPassWanted([&] { ++wanted; });
    model.pollInputs();
    model.showAltVsMode(1);
    EXPECT_EQ(wanted, 0);
    model.forceRefresh();
    EXPECT_EQ(wanted, 1);
    model.blankAllDisplays(0);
    EXPECT_EQ(wanted, 2);
}

}  // namespace
}  // namespace axo::testgui
