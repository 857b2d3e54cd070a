// Every input a panel of the demo cockpit carries and the input poll or a
// bound item shows stands on one of the panel's pages and follows the
// panel, in every AXO_DEMO group: where a page's resource lacks its control,
// the page adds a box for it, captioned with the item's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/shell/manager/CockpitVormel.h"
#include "testgui/shell/manager/PageInputs.h"
#include "testgui/shell/manager/WalkVormel.h"

namespace axo::testgui {
namespace {

using Look = std::tuple<std::string, gui::ColourRef, int>;  // text, colour, bar position

class PageInputsCheck : public DemoCockpitTest {
protected:
    PageInputsCheck() { model.setEncoderPause([](std::chrono::milliseconds) {}); }
    static gui::RecordingWindow* windowOf(const CAXODialog& page) {
        return dynamic_cast<gui::RecordingWindow*>(page.window());
    }
    // The controls of the input on the device's pages, and how they look.
    std::vector<Look> looksOf(int index, const std::vector<PolledControl>& controls) {
        std::vector<Look> looks;
        for (const CAXODialog* page : devicePagesOf(manager(), index)) {
            const gui::RecordingWindow* window = windowOf(*page);
            for (const PolledControl& control : controls) {
                const gui::ControlState* state = window ? window->control(control.controlId) : nullptr;
                if (state) looks.emplace_back(state->text, state->colour, state->position);
            }
        }
        return looks;
    }
    // The panel moves the input through a few states (off and on among them,
    // whatever it started in), the poll running after each: one of its
    // controls on the device's pages is painted (the poll paints what changed).
    bool followsThePanel(int index, const PolledInput& input, const std::vector<PolledControl>& controls) {
        std::vector<gui::RecordingWindow*> windows;
        for (const CAXODialog* page : devicePagesOf(manager(), index)) windows.push_back(windowOf(*page));
        for (int step = 0; step < 3; ++step) {
            for (gui::RecordingWindow* window : windows) window->clearRecords();
            move(input, step);
            model.pollInputs();
            for (gui::RecordingWindow* window : windows) {
                for (const std::string& call : window->calls()) {
                    if (std::any_of(controls.begin(), controls.end(),
                                    [&](const PolledControl& control) { return paints(call, control.controlId); }))
                        return true;
                }
            }
        }
        return false;
    }
    // A recorded operation reads "name id rest".
    static bool paints(const std::string& call, int controlId) {
        const std::size_t space = call.find(' ');
        return space != std::string::npos && std::atoi(call.c_str() + space + 1) == controlId;
    }
    void move(const PolledInput& input, int step) {
        switch (input.itemClass) {
        case CLASS_DIGITAL_CONTROL:
            cockpit->setSwitch(input.selector, input.item, static_cast<std::uint8_t>(step));
            if (step > 0) cockpit->press(input.selector, input.item);
            break;
        case CLASS_ENCODER: cockpit->turn(input.selector, input.item, step + 1, step + 1); break;
        case CLASS_CIRCUIT_BREAKER:
            cockpit->setBreaker(input.selector, input.item, static_cast<std::uint8_t>(step % 2));
            break;
        case CLASS_ANALOG_CONTROL:
            cockpit->setAnalog(input.selector, input.item, static_cast<std::uint16_t>(step * 450), 0, 1000);
            break;
        default: break;
        }
    }
    // The inputs the panel at the index carries, with their controls.
    std::vector<std::pair<PolledInput, std::vector<PolledControl>>> inputsOfPanel(int index) {
        std::vector<std::pair<PolledInput, std::vector<PolledControl>>> inputs;
        const CockpitVormel::Panel* panel = cockpit->panelOf(index);
        if (!panel) return inputs;
        for (const auto& [input, controls] : polledInputControls()) {
            auto found = panel->selectors.find({input.itemClass, input.item});
            if (found == panel->selectors.end() || found->second != input.selector) continue;
            // A page may show the item on a control of its own (a breaker box or grid lamp).
            std::vector<PolledControl> shown = controls;
            for (const CAXODialog* page : devicePagesOf(manager(), index)) {
                for (int id : page->controlsShowing({input.itemClass, input.item})) shown.push_back({id, gui::ControlKind::Lamp});
            }
            inputs.emplace_back(input, shown);
        }
        return inputs;
    }
};

std::string named(int index, const PolledInput& input) {
    return " device " + std::to_string(index) + " " + inputCaption(input) + " (selector " +
           std::to_string(input.selector) + ")";
}

TEST_F(PageInputsCheck, EveryInputAPanelCarriesStandsOnItsPagesAndFollowsThePanel) {
    std::size_t walked = 0;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        std::string missing, still;
        for (int index = 0; index < 50; ++index) {
            if (devicePagesOf(manager(), index).empty()) continue;
            for (const auto& [input, controls] : inputsOfPanel(index)) {
                ++walked;
                if (looksOf(index, controls).empty()) {
                    missing += named(index, input);
                } else if (!followsThePanel(index, input, controls)) {
                    still += named(index, input);
                }
            }
        }
        EXPECT_EQ(missing, "") << "inputs on none of their panel's pages";
        EXPECT_EQ(still, "") << "inputs whose boxes do not follow the panel";
    }
    EXPECT_GT(walked, 100u);
}

// The demo cockpit's first tab, the Turbo Master Panel's page, shows its
// switches, each captioned with the switch's name.
TEST_F(PageInputsCheck, TheMasterTurboPageShowsItsPanelsSwitches) {
    openGroup(0);
    const CAXODialog* page = nullptr;
    for (const auto& held : manager().pages()) {
        if (held->getDialogId() == 132) page = held.get();
    }
    ASSERT_NE(page, nullptr);
    for (std::uint16_t item : {SWITCH_BATTERY_MASTER, SWITCH_ALTERNATOR, SWITCH_AVIONICS_MASTER, SWITCH_STROBE,
                               SWITCH_BEACON, SWITCH_LANDING_LIGHT, SWITCH_TAXI_LIGHT}) {
        bool shown = false;
        for (const auto& [input, controls] : polledInputControls()) {
            if (input.itemClass != CLASS_DIGITAL_CONTROL || input.item != item) continue;
            for (const PolledControl& control : controls) {
                const std::vector<ShownItem>* at = page->itemsShownAt(control.controlId);
                shown |= page->hasControl(control.controlId) && at &&
                         std::find(at->begin(), at->end(), ShownItem{CLASS_DIGITAL_CONTROL, item}) != at->end();
            }
        }
        EXPECT_TRUE(shown) << inputCaption({CLASS_DIGITAL_CONTROL, item, 0});
    }
    EXPECT_EQ(inputCaption({CLASS_DIGITAL_CONTROL, SWITCH_BATTERY_MASTER, 0}), "SWITCH BATTERY MASTER");
    EXPECT_STREQ(inputGroupCaption(CLASS_DIGITAL_CONTROL), "Switches");
}

// The Turbo Master Panel's alternator lights "L ON" on its own page, not on
// the Cessna flap and throttle page, which holds the same id for a lamp of
// its own.
TEST_F(PageInputsCheck, TheAlternatorLightsOnItsOwnPageOnly) {
    openGroup(0);
    gui::RecordingWindow* flaps = toolkit.windowOf(237);
    gui::RecordingWindow* master = toolkit.windowOf(132);
    ASSERT_TRUE(flaps && master);
    const std::string before = flaps->control(1006)->text;
    cockpit->setSwitch(0, SWITCH_BATTERY_MASTER, 0);
    cockpit->setSwitch(0, SWITCH_ALTERNATOR, 1);
    model.forceRefresh();
    model.pollInputs();
    ASSERT_NE(master->control(1006), nullptr);
    EXPECT_EQ(master->control(1006)->text, "L ON");
    EXPECT_EQ(flaps->control(1006)->text, before);
}

}  // namespace
}  // namespace axo::testgui
