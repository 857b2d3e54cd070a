// Every input a panel of the demo cockpit reports stands on one of the
// panel's pages and follows the panel, in every AXO_DEMO group: where a
// page's resource lacks its control, the page adds a box for it, captioned
// with the item's name (one the poll paints from the item's getter where no
// poll row or bound item paints the input).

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
#include "testgui/model/poll/ReportedInputs.h"
#include "testgui/shell/devicepages/b737/C737PanelPages.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"
#include "testgui/shell/devicepages/helicopter/CBell206AnnunciatorDlg.h"
#include "testgui/shell/devicepages/helicopter/CBell407GXMainDialog.h"
#include "testgui/shell/manager/PageInputs.h"
#include "testgui/shell/manager/DevicePages.h"
#include "testgui/shell/testsupport/CockpitVormel.h"
#include "testgui/shell/testsupport/WalkVormel.h"
#include "testing/Eventually.h"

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
        bool follows = false;
        for (int step = 0; step < 3 && !follows; ++step) follows = paintsOnAStep(index, input, step, controls);
        // The items are the program's: the input goes back off, so that a
        // later test does not find a key of its page held.
        paintsOnAStep(index, input, -1, controls);
        return follows;
    }
    bool paintsOnAStep(int index, const PolledInput& input, int step, const std::vector<PolledControl>& controls) {
        move(input, std::max(step, 0));
        model.pollInputs();
        bool painted = false;
        for (const CAXODialog* page : devicePagesOf(manager(), index)) {
            const gui::RecordingWindow* window = windowOf(*page);
            if (!window) continue;
            for (const std::string& call : window->calls()) {
                painted |= std::any_of(controls.begin(), controls.end(),
                                       [&](const PolledControl& control) { return paints(call, control.controlId); });
            }
        }
        noteStrayChanges(index, input);
        return painted;
    }
    // A recorded operation reads "name id rest".
    static int controlOf(const std::string& call) {
        const std::size_t space = call.find(' ');
        return space == std::string::npos ? 0 : std::atoi(call.c_str() + space + 1);
    }
    static bool paints(const std::string& call, int controlId) { return controlOf(call) == controlId; }

    // How every control of every page looks, as last seen.
    void seeEveryPage() {
        seen_.clear();
        strays_.clear();
        for (const auto& held : manager().pages()) {
            gui::RecordingWindow* window = windowOf(*held);
            if (!window) continue;
            window->clearRecords();
            std::map<int, Look>& looks = seen_[held.get()];
            for (const gui::ControlSpec& control : held->resource().controls) {
                if (control.id > 0) looks[control.id] = lookOf(*window, control.id);
            }
            for (const auto& added : window->addedControls()) {
                if (added.id > 0) looks[added.id] = lookOf(*window, added.id);
            }
        }
    }
    static Look lookOf(const gui::RecordingWindow& window, int id) {
        const gui::ControlState* state = window.control(id);
        return state ? Look(state->text, state->colour, state->position) : Look();
    }
    // A control that changed on a page none of whose devices is the panel
    // that moved: one panel's input mirrored on another's page.
    void noteStrayChanges(int index, const PolledInput& input) {
        for (const auto& held : manager().pages()) {
            gui::RecordingWindow* window = windowOf(*held);
            if (!window) continue;
            std::map<int, Look>& looks = seen_[held.get()];
            for (const std::string& call : window->calls()) {
                const int id = controlOf(call);
                if (id <= 0) continue;
                const Look now = lookOf(*window, id);
                Look& was = looks[id];
                if (now == was) continue;
                was = now;
                if (!held->hasDevice(index) && !held->deviceIndices().empty())
                    strays_ += named(index, input) + " changed control " + std::to_string(id) + " of page " +
                               std::to_string(held->getDialogId()) + ";";
            }
            window->clearRecords();
        }
    }
    static std::string named(int index, const PolledInput& input) {
        return " device " + std::to_string(index) + " " + inputCaption(input) + " (selector " +
               std::to_string(input.selector) + ")";
    }
    std::map<const CAXODialog*, std::map<int, Look>> seen_;
    std::string strays_;

    struct Walk {
        std::size_t inputs = 0;
        std::string missing, still, strays;
    };
    Walk walkGroup(int group) {
        openGroup(group);
        return walkOpened();
    }
    // The setting with the panel plugged in `late`-th held back until the
    // start's pages stand: it comes as an arrival, and its pages after the others'.
    void openWithALatePanel(int group, std::size_t late) {
        stop();
        cockpit = std::make_unique<CockpitVormel>();
        std::vector<CockpitVormel::Panel> panels = ownPanels();
        for (auto& panel : allPagesPanels(group)) panels.push_back(std::move(panel));
        ASSERT_LT(late, panels.size());
        for (std::size_t at = 0; at < panels.size(); ++at) {
            if (at != late) cockpit->plugPanel(panels[at]);
        }
        dialog = std::make_unique<CMainAXODlg>(toolkit, *cockpit, model, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        const std::size_t paged = pagedDevices();
        cockpit->queuePanelArrival(panels[late]);
        ASSERT_TRUE(testing::eventually([&] {
            dialog->OnTimer(0);
            return pagedDevices() > paged && !dialog->hotPlugUnderWay() && !manager().pageWorkQueued();
        }));
    }
    std::size_t pagedDevices() {
        std::set<int> paged;
        for (const auto& page : manager().pages()) paged.insert(page->deviceIndices().begin(), page->deviceIndices().end());
        return paged.size();
    }
    Walk walkOpened() {
        model.pollInputs();
        seeEveryPage();
        Walk walk;
        for (int index = 0; index < 50; ++index) {
            if (devicePagesOf(manager(), index).empty()) continue;
            for (const auto& [input, controls] : inputsOfPanel(index)) {
                ++walk.inputs;
                if (looksOf(index, controls).empty()) {
                    walk.missing += named(index, input);
                } else if (!followsThePanel(index, input, controls)) {
                    walk.still += named(index, input);
                }
            }
        }
        walk.strays = strays_;
        return walk;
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
            if (control.id <= 0 || page.paintsItself(control.id)) continue;  // a control of its own shows no view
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
    // The inputs the panel at the index reports (each at the first selector
    // it carries it on), with the controls that may show them: those the
    // poll or a bound item paints, else the box of its own the poll paints.
    std::vector<std::pair<PolledInput, std::vector<PolledControl>>> inputsOfPanel(int index) {
        std::vector<std::pair<PolledInput, std::vector<PolledControl>>> inputs;
        const CockpitVormel::Panel* panel = cockpit->panelOf(index);
        if (!panel) return inputs;
        for (const auto& [item, selector] : panel->selectors) {
            const auto itemClass = static_cast<std::uint8_t>(item.first);
            if (!isInputClass(itemClass)) continue;
            const PolledInput input{itemClass, static_cast<std::uint16_t>(item.second), static_cast<std::uint8_t>(selector)};
            auto painted = polledInputControls().find(input);
            std::vector<PolledControl> shown;
            if (painted != polledInputControls().end()) shown = painted->second;
            if (shown.empty()) shown.push_back(reportedInputBox(input));
            // A page may show the item on a control of its own (a breaker box or grid lamp).
            for (const CAXODialog* page : devicePagesOf(manager(), index)) {
                for (int id : page->controlsShowing({input.itemClass, input.item})) shown.push_back({id, gui::ControlKind::Lamp});
            }
            inputs.emplace_back(input, shown);
        }
        return inputs;
    }
};

// The walk of every setting: each panel's inputs operated one at a time
// and every page compared before and after each step. Each input shows on a
// page of its own panel and follows it.
TEST_F(PageInputsCheck, EveryInputAPanelCarriesStandsOnItsPagesAndFollowsThePanel) {
    std::size_t walked = 0;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        const Walk walk = walkGroup(group);
        walked += walk.inputs;
        EXPECT_EQ(walk.missing, "") << "inputs on none of their panel's pages";
        EXPECT_EQ(walk.still, "") << "inputs whose boxes do not follow the panel";
    }
    EXPECT_GT(walked, 100u);
}

// The same walk: no page of another panel changes while one panel's input
// moves (a breaker two panels carried, a key whose view is bound with
// another panel's lamp).
// The walk again with each panel of a page that several panels share held
// back past the start, so that it joins the page later as an arrival: every
// input still shows on its panel's pages and follows it, whatever order the
// page's panels came in.
TEST_F(PageInputsCheck, EveryInputFollowsItsPanelWhenAPanelOfASharedPageComesLate) {
    std::size_t runs = 0;
    for (int group : {0, 1}) {
        openGroup(group);
        std::set<int> sharing;  // the slots of the start are the panels' places in the plug order
        for (const auto& page : manager().pages()) {
            if (page->deviceIndices().size() > 1) sharing.insert(page->deviceIndices().begin(), page->deviceIndices().end());
        }
        runs += sharing.size();
        for (int late : sharing) {
            SCOPED_TRACE(::testing::Message() << "group " << group << ", the panel plugged " << late << "th comes late");
            openWithALatePanel(group, static_cast<std::size_t>(late));
            if (HasFatalFailure()) return;
            const Walk walk = walkOpened();
            EXPECT_EQ(walk.missing, "") << "inputs on none of their panel's pages";
            EXPECT_EQ(walk.still, "") << "inputs whose boxes do not follow the panel";
        }
    }
    EXPECT_GT(runs, 0u);
}

TEST_F(PageInputsCheck, NoInputChangesAPageOfAnotherPanel) {
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(walkGroup(group).strays, "") << "inputs that change a page of another panel";
    }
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
            return control.kind == gui::ControlKind::Label && control.caption == text;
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

// The boxes a page adds: one group of each kind, however many of its
// devices bring boxes ("G1000 Audio" repeated its captions per panel), and a
// product's boxes on one of its pages only (the B200 set's breakers and
// lamps stood on all eight of its tabs), but for a box on the page made for
// its item's selector (the GPS monitor's push squelch).
TEST_F(PageInputsCheck, APageHasOneGroupOfEachKindAndADeviceBoxesOnOneOfItsPages) {
    const std::set<std::string> groups{"Switches", "Knobs and encoders", "Levers and axes", "Breakers", "Lamps"};
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        std::map<int, std::set<int>> boxedOn;  // device index -> the pages holding boxes of its inputs
        for (const auto& held : manager().pages()) {
            const gui::RecordingWindow* window = windowOf(*held);
            if (!window) continue;
            std::map<std::string, int> captions;
            for (const auto& control : window->addedControls()) {
                if (control.id == 0 && groups.contains(control.caption)) ++captions[control.caption];
                const std::vector<ShownItem>* items = control.id > 0 ? held->itemsShownAt(control.id) : nullptr;
                if (!items) continue;
                for (int index : held->deviceIndices()) {
                    const CockpitVormel::Panel* panel = cockpit->panelOf(index);
                    for (ShownItem item : *items) {
                        if (dialogMadeForItem(held->getDialogId(), item.itemClass, item.item)) continue;
                        if (panel && isInputClass(item.itemClass) && panel->items.contains(item))
                            boxedOn[index].insert(held->getDialogId());
                    }
                }
            }
            for (const auto& [caption, count] : captions)
                EXPECT_EQ(count, 1) << "page " << held->getDialogId() << ": " << caption;
        }
        for (const auto& [index, pages] : boxedOn)
            EXPECT_EQ(pages.size(), 1u) << "device " << index << " has boxes on " << pages.size() << " pages";
    }
}

// Lamps that show their state as soon as their page is made, before any
// general refresh or click: the 737 display-unit lamps, the Bell 206 and
// Bell 407 main lamps, the Hobbs page's caption.
TEST_F(PageInputsCheck, LampsShowTheirStateWhenThePageIsMade) {
    const auto painted = [&](int dialogId, int controlId) {
        const gui::RecordingWindow* window = toolkit.windowOf(dialogId);
        const gui::ControlState* state = window ? window->control(controlId) : nullptr;
        return state && state->painted;
    };
    openGroup(1);
    for (int dialogId : {168, 169}) {
        ASSERT_NE(toolkit.windowOf(dialogId), nullptr) << dialogId;
        std::size_t checked = 0;
        for (const DuLampKey& key : duLampKeys()) {
            if (!(dialogId == 168 ? key.onSelector0 : key.onSelector1)) continue;
            if (!toolkit.windowOf(dialogId)->control(key.controlId)) continue;
            ++checked;
            EXPECT_TRUE(painted(dialogId, key.controlId)) << "page " << dialogId << " lamp " << key.controlId;
        }
        EXPECT_GT(checked, 0u) << dialogId;
    }
    openGroup(2);
    ASSERT_NE(toolkit.windowOf(191), nullptr);
    for (const Bell206Lamp& lamp : bell206PageLamps()) EXPECT_TRUE(painted(191, lamp.controlId)) << lamp.caption;
    for (int id : {IDC_BELL407_AUTO, IDC_BELL407_MAN, IDC_BELL407_FILTER, IDC_BELL407_BYPASS, IDC_BELL407_RPM,
                   IDC_BELL407_CAUT, IDC_BELL407_WARN})
        EXPECT_TRUE(painted(215, id)) << "Bell 407 lamp " << id;
    const gui::RecordingWindow* hobbs = toolkit.windowOf(235);
    ASSERT_NE(hobbs, nullptr);
    EXPECT_EQ(hobbs->control(kHobbsCaption)->text, "OFF");
    EXPECT_TRUE(painted(235, kHobbsCaption));
}

}  // namespace
}  // namespace axo::testgui
