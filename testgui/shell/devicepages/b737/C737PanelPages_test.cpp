// The 737 panel pages: the display-unit keys by the page's selector, the
// auto-brake lamps and the stick shaker, with and without a device that
// carries the item.

#include "testgui/shell/devicepages/b737/C737PanelPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kDuProduct = 0xD016;         // 168 or 169 by the device's selector
constexpr int kAutoBrakeProduct = 0xD017;  // 171
constexpr int kGroundProximityProduct = 0xD018;  // 170

// Writes a library call the way the fake library records it, for example "TurnOnIndicator(0, 16)",
// so expected and recorded calls compare as plain text.
std::string call(const char* name, int selector, int item) { return formatText("%s(%d, %d)", name, selector, item); }

// Adds display-unit pages made directly through the page factory, so a test can pair any dialog
// with any selector, even dialog 168 with selector 1.
class B737PageTest : public DevicePageTest {
protected:
    // A display-unit page with that selector.
    CAXODialog& duPage(int dialogId, int selector) {
        made_ = makeDevicePage(dialogId, dialog->pageServices());
        made_->create(toolkit);
        made_->setSelector(selector);
        // The page belongs to the fixture and lives until the next call replaces it, so a
        // reference from an earlier call must not be used after that.
        return *made_;
    }
    std::vector<std::string> fired(CAXODialog& target, int controlId,
                                   gui::ControlEvent event = gui::ControlEvent::Clicked) {
        // Returns only the library calls recorded while the event runs. The cast is to a
        // reference, so a window of another type throws instead of giving an empty list.
        return callsOf([&] { dynamic_cast<gui::RecordingWindow&>(*target.window()).fire(controlId, event); });
    }
    std::unique_ptr<CAXODialog> made_;
};

TEST_F(B737PageTest, DisplayUnitKeysActOnThePageSelector) {
    startWith({kAutoBrakeProduct});
    // Has to follow startWith, since it reaches through the running dialog's services and
    // dereferences the output context.
    OutputState& state = dialog->pageServices().routines.outputContext()->state;
    const struct {
        int dialogId, selector, controlId;
        bool supported;
        std::vector<std::string> calls;
        int flagControl;  // annunciator flag that flips, 0 none
    } cases[] = {
        {168, 0, 1943, false, {}, 0},  // first: nothing is supported yet, so no flag flips
        {169, 1, 1945, true, {call("TurnOnIndicator", 1, INDICATOR_SPEEDBRAKE_EXTENDED)}, 0},
        {168, 0, 1945, true, {}, 0},
        {168, 0, 1941, true, {call("TurnOnIndicator", 0, INDICATOR_SPEEDBRAKE_ARMED)}, 0},
        {169, 1, 1941, true, {}, 0},
        {168, 0, 1937, true, {call("TurnOnAnnunciator", 0, ANN_BELOW_GS_P_INHIBIT)}, 1937},
        {169, 1, 1951, true, {call("TurnOnAnnunciator", 1, ANN_BELOW_GS_P_INHIBIT)}, 1951},
        {168, 1, 1937, true, {call("TurnOnAnnunciator", 1, ANN_BELOW_GS_P_INHIBIT)}, 1951},
        {168, 0, 1940, true, {call("TurnOnAnnunciator", 0, ANN_STAB_OUT_OF_TRIM)}, 1940},
        {169, 1, 1940, true, {}, 0},
    };
    for (const auto& key : cases) {
        SCOPED_TRACE(::testing::Message() << key.dialogId << " selector " << key.selector << " control " << key.controlId);
        // Both sets of flags start at zero in each case, so a key that acts always turns its lamp
        // on. Without this, the case of 1937 on selector 1 would find flag 1951 still lit from the
        // case before it and send a turn-off.
        dialog->pageServices().state.panels = PanelFlags{};
        state.ann737Flags.clear();
        // Every key's item is made supported on the selector, not just the clicked one's. An empty
        // call list in a supported case therefore means that the key does not act on that
        // selector, as with 1945 on selector 0. Support is only ever added in this loop, which is
        // why the unsupported case has to stay first.
        for (const DuLampKey& lamp : duLampKeys()) {
            if (!key.supported) break;
            vormel.setSupported(lamp.annunciator ? 6 : 7, static_cast<std::uint8_t>(key.selector), lamp.item);
        }
        CAXODialog& du = duPage(key.dialogId, key.selector);
        EXPECT_EQ(fired(du, key.controlId), key.calls);
        if (key.flagControl) {
            EXPECT_TRUE(state.ann737Flags.isLit(key.flagControl));
        }
        if (!key.supported) {
            // The control id serves as the flag here because key 1943 on selector 0 toggles the
            // flag of the same number.
            EXPECT_FALSE(state.ann737Flags.isLit(key.controlId));
        }
        // A key that sent shows its lamp lit at once, on its page.
        auto& window = dynamic_cast<gui::RecordingWindow&>(*du.window());
        if (!key.calls.empty()) {
            EXPECT_NE(shownColour(window, key.controlId), offGrey);
        }
    }
}

TEST_F(B737PageTest, DoubleClickTogglesBackAndUnsupportedItemsStillFlip) {
    // Only the disarm item is supported; the anti-skid item is left out on purpose for the last
    // two checks.
    vormel.setSupported(7, 0, INDICATOR_AUTO_BRAKE_DISARM);
    startWith({kAutoBrakeProduct});
    EXPECT_THAT(clicked(171, IDC_AUTO_BRAKE_DISARM), ElementsAre(call("TurnOnIndicator", 0, 16)));
    EXPECT_THAT(clicked(171, IDC_AUTO_BRAKE_DISARM, gui::ControlEvent::DoubleClicked),
                ElementsAre(call("TurnOffIndicator", 0, 16)));
    EXPECT_THAT(clicked(171, IDC_ANTI_SKID_INOP), IsEmpty());
    // Nothing was sent, yet the flag went from 0 to 1: the auto-brake page has no support check of
    // its own before the toggle.
    EXPECT_EQ(dialog->pageServices().state.panels.b737Indicators[4], 1);
}

TEST_F(B737PageTest, StickShaker) {
    const struct {
        bool supported;
        std::vector<std::string> first, second;
        const char* caption;
    } cases[] = {
        {false, {}, {}, "Stick Shaker"},
        {true, {"SetActuator(0, 15, 1)"}, {"SetActuator(0, 15, 0)"}, "Stick Shaker OFF"},
    };
    for (const auto& shaker : cases) {
        SCOPED_TRACE(shaker.supported);
        // The dialog of the previous case goes first, then the slots are emptied, so that each
        // case starts afresh with its own support setting.
        dialog.reset();
        vormel.slots.fill(-1);
        if (shaker.supported) vormel.setSupported(9, 0, ACTUATOR_STICK_SHAKER);
        startWith({kGroundProximityProduct});
        EXPECT_EQ(clicked(170, IDC_STICK_SHAKER), shaker.first);
        if (shaker.supported) {
            EXPECT_EQ(shownText(page(170), IDC_STICK_SHAKER), "Stick Shaker ON");
            EXPECT_EQ(shownColour(page(170), IDC_STICK_SHAKER), yellow);
        }
        EXPECT_EQ(clicked(170, IDC_STICK_SHAKER, gui::ControlEvent::DoubleClicked), shaker.second);
        // With the actuator the second click leaves the OFF caption. Without it both clicks return
        // early and the caption from the dialog's spec is still there.
        EXPECT_EQ(shownText(page(170), IDC_STICK_SHAKER), shaker.caption);
    }
}

}  // namespace
}  // namespace axo::testgui
