// Every input a panel of the demo cockpit carries and the input poll or a
// bound item shows stands on one of the panel's pages and follows the
// panel, in every AXO_DEMO group: where a page's resource lacks its control,
// the page adds a box for it, captioned with the item's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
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
        const bool follows = paintsOnAStep(index, input, controls);
        // The items are the program's: the input goes back off, so that a
        // later test does not find a key of its page held.
        move(input, 0);
        model.pollInputs();
        return follows;
    }
    bool paintsOnAStep(int index, const PolledInput& input, const std::vector<PolledControl>& controls) {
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
    // The items the page's resource shows: at a control of the resource that
    // names them or that their views paint, or in its breaker grid.
    std::set<ShownItem> shownByResource(CAXODialog& page) {
        std::set<int> ids;
        std::set<ShownItem> shown;
        for (const gui::ControlSpec& control : page.resource().controls) {
            if (control.id <= 0) continue;
            ids.insert(control.id);
            if (const std::vector<ShownItem>* named = page.itemsShownAt(control.id)) shown.insert(named->begin(), named->end());
        }
        for (int index : page.deviceIndices()) {
            std::vector<PageInput> carried = inputsOfDevice(*cockpit, index);
            for (PageInput& lamp : lampsOfDevice(*cockpit, index)) carried.push_back(std::move(lamp));
            for (const PageInput& each : carried) {
                if (std::any_of(each.controls.begin(), each.controls.end(),
                                [&](const PolledControl& control) { return ids.contains(control.controlId); }))
                    shown.insert({each.input.itemClass, each.input.item});
            }
        }
        if (const ResourceCluster* grid = page.grid().get()) {
            for (int index = 0; index < grid->count(); ++index) {
                if (const GuiCircuitBreakerItem* breaker = grid->cell(index))
                    shown.insert({CLASS_CIRCUIT_BREAKER, breaker->itemId()});
            }
        }
        return shown;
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

// The B200 main page's resource has no LOLLYPOP lamp, which its panel
// announces: the page adds a box for it in its "Lamps" group, captioned with
// the lamp's name, and the lamp's view paints it (not the GMC 710's YD lamp,
// bound to the same id, which this page shows in its resource).
TEST_F(PageInputsCheck, ALampThePanelAnnouncesAndTheResourceLacksStandsInTheLampsGroup) {
    openGroup(0);
    gui::RecordingWindow* page = toolkit.windowOf(154);
    ASSERT_NE(page, nullptr);
    const auto& added = page->addedControls();
    auto caption = [&](const std::string& text) {
        return std::find_if(added.begin(), added.end(), [&](const auto& control) {
            return control.id == 0 && control.caption == text;
        });
    };
    const auto group = caption("Lamps");
    const auto name = caption("INDICATOR LOLLYPOP");
    const auto box = std::find_if(added.begin(), added.end(), [](const auto& control) { return control.id == 2885; });
    ASSERT_TRUE(group != added.end() && name != added.end() && box != added.end());
    EXPECT_LT(group, name);
    EXPECT_EQ(box->kind, gui::ControlKind::Lamp);
    EXPECT_EQ(std::make_pair(box->row, box->column), std::make_pair(name->row + 1, name->column));
    EXPECT_TRUE(std::none_of(group + 1, name, [&](const auto& control) {
        return control.id == 0 && control.caption == inputGroupCaption(CLASS_DIGITAL_CONTROL);
    }));
    EXPECT_STREQ(inputGroupCaption(CLASS_ANNUNCIATOR), "Lamps");

    EXPECT_EQ(page->control(2885)->colour, offGrey) << "the box shows the lamp's state from the start";
    indicatorLollypop.setLastState(*cockpit);
    indicatorLollypop.refreshViews();
    EXPECT_EQ(page->control(2885)->colour, red);
    indicatorAutopilotYd2.setFirstState(*cockpit);
    indicatorAutopilotYd2.refreshViews();
    EXPECT_EQ(page->control(2885)->colour, red);
    indicatorLollypop.setFirstState(*cockpit);
    indicatorLollypop.refreshViews();
    EXPECT_EQ(page->control(2885)->colour, offGrey);
}

// One box per item, and none for an item the page's resource shows: on one
// of the item's controls, where it names the item, or in its breaker grid.
// (SWITCH NAV and SWITCH LANDING LIGHT stood twice on the Master Turbo page;
// the breaker-grid pages boxed the breakers of their grids.)
TEST_F(PageInputsCheck, NoItemHasTwoBoxesAndNoBoxRepeatsWhatTheResourceShows) {
    std::size_t boxesSeen = 0;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        for (const auto& held : manager().pages()) {
            CAXODialog& page = *held;
            gui::RecordingWindow* window = windowOf(page);
            if (page.deviceIndices().empty() || !window) continue;
            const std::set<ShownItem> resourceShows = shownByResource(page);
            std::map<ShownItem, int> boxes;
            for (const auto& control : window->addedControls()) {
                if (control.id == 0 || !page.itemsShownAt(control.id)) continue;
                for (ShownItem item : *page.itemsShownAt(control.id)) ++boxes[item];
            }
            for (const auto& [item, count] : boxes) {
                ++boxesSeen;
                const std::string name = inputCaption({item.itemClass, item.item, 0});
                EXPECT_EQ(count, 1) << "page " << page.getDialogId() << ": " << name;
                EXPECT_FALSE(resourceShows.contains(item)) << "page " << page.getDialogId() << ": " << name;
            }
        }
    }
    EXPECT_GT(boxesSeen, 100u);
}

}  // namespace
}  // namespace axo::testgui
