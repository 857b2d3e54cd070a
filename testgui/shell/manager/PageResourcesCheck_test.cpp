// The dialog resources, the binding table and the pages' command tables
// checked against each other: every control a command row names stands on a
// resource its table serves, every control a binding row names stands on a
// window that can be open, but for the gaps listed below as known, each
// with the pages' own reason (the check fails on any other and on a listed
// one that is no longer so); and a paint for one page's item, a bound
// view's or the input poll's, never lands on a control of another page's item.
//
// Open together: Tolvane opens the pages of every device plugged in, and any
// set of devices may be plugged in at once, so every page the
// device-to-pages table can give may be open beside every other one and
// beside the main dialog, the protocol console and the joystick page. A
// dialog id the table never gives is never open and is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/poll/PollProbe.h"
#include "testgui/model/poll/PolledInputs.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"
#include "testgui/shell/devicepages/joystick/JoystickResources.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/manager/DevicePages.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/CockpitVormel.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

// Command tables that serve several resources, each resource holding part
// of the controls their rows name (a row whose control the page lacks stays
// idle), with the dialogs they serve.
struct KnownSharedTable {
    std::set<int> dialogs;
    const char* reason;
};

const std::vector<KnownSharedTable> kKnownSharedTables = {
    {{155, 186, 188, 192, 196, 244, 245, 247, 248}, "breaker pages: fixed breakers on 155, a grid of lamps on the others"},
    {{168, 169}, "737 display unit: 168 holds selector 0's controls, 169 selector 1's"},
    {{220, 222, 223, 224}, "GCU keypads share one map; each resource carries only part of the keys"},
    {{239, 240}, "King Air fuel control: the no-transfer buttons stand on 239 only"},
};

// Command rows whose control no resource of their table holds on a page the
// device-to-pages table can give.
struct KnownCommandGap {
    int dialogId;  // the first dialog of the table
    std::set<int> controlIds;
    const char* reason;
};

const std::vector<KnownCommandGap> kKnownCommandGaps = {
    {155, {2525, 2584}, "the lamps of grid page 206, which no product gets"},
};

// Bound control ids on no window that can be open.
struct KnownUnplacedViews {
    std::set<int> controlIds;
    const char* reason;
};

const std::vector<KnownUnplacedViews> kKnownUnplacedViews = {
    {{2390, 2391, 2392, 2393, 2394, 2395, 2732}, "no page carries them: bound, never visible, their items work"},
    {{1021, 1022, 1023, 1024, 1025, 1026, 1046, 1050, 1051, 1057, 1058, 1059, 1062, 1064, 1093, 1097, 1106, 1107,
      1108, 1284, 1285, 1286, 1287, 1293, 1295, 1297, 1326, 1327, 1328, 1330, 1331, 1344, 1358, 1366, 1367, 1369,
      1526, 1584, 1680, 1681, 1914, 2014, 2015, 2016, 2106, 2107, 2108, 2109, 2110, 2194, 2734, 2758, 2759, 2760,
      2761, 2762, 2844, 2924, 2941, 2945, 2946, 3291, 3319, 3320, 3321},
     "bound by the binding table; no page's resource names them"},
};

// Every dialog id the device-to-pages table can give.
std::set<int> dialogsTheTableGives() {
    std::set<int> dialogs;
    for (const DevicePageRow& row : devicePageRows()) {
        if (row.dialogId != 0) dialogs.insert(row.dialogId);
    }
    for (const DevicePageRow& row : avionicsGroupRows()) dialogs.insert(row.dialogId);
    return dialogs;
}

// The dialogs one command table serves, with that table.
struct ServedTable {
    std::span<const PageCommand> commands;
    std::set<int> dialogs;
};

class PageResourcesCheck : public DevicePageTest {
protected:
    void SetUp() override {
        startWith({});
        addWindow(kMainDialogId, kMainDialog);
        addWindow(AXODialogMgr::kConsoleDialog, kTestConsoleDialog);
        addWindow(AXODialogMgr::kJoystickDialog, kJoystickInfoDialog);
        std::map<const PageCommand*, ServedTable> byTable;
        for (int dialogId : dialogsTheTableGives()) {
            std::unique_ptr<CAXODialog> page = makeDevicePage(dialogId, dialog->pageServices());
            if (!page) continue;  // the error boxes' products (the walk of the table checks them)
            addWindow(dialogId, page->resource());
            if (const auto* devicePage = dynamic_cast<const DevicePage*>(page.get())) {
                ServedTable& served = byTable[devicePage->commands().data()];
                served.commands = devicePage->commands();
                served.dialogs.insert(dialogId);
            }
            pages.push_back(std::move(page));
        }
        for (auto& [table, served] : byTable) {
            if (!served.commands.empty()) tables.push_back(std::move(served));
        }
    }

    void addWindow(int dialogId, const gui::DialogSpec& resource) {
        for (const gui::ControlSpec& control : resource.controls) {
            if (control.id > 0) drawn[control.id].insert(dialogId);
        }
    }
    bool holds(int dialogId, int controlId) const {
        auto found = drawn.find(controlId);
        return found != drawn.end() && found->second.contains(dialogId);
    }
    // The ids a table's rows name that none of its resources holds, and
    // whether some resource lacks one that another holds.
    struct TableGaps {
        std::set<int> onNone;
        bool partly = false;
    };
    TableGaps gapsOf(const ServedTable& table) const {
        TableGaps gaps;
        for (const PageCommand& command : table.commands) {
            for (int id : {command.firstId, command.lastId}) {
                int holding = 0;
                for (int dialogId : table.dialogs) holding += holds(dialogId, id) ? 1 : 0;
                if (holding == 0) gaps.onNone.insert(id);
                if (holding > 0 && holding < static_cast<int>(table.dialogs.size())) gaps.partly = true;
            }
        }
        return gaps;
    }

    std::vector<std::unique_ptr<CAXODialog>> pages;
    std::vector<ServedTable> tables;
    // control id -> the dialogs that draw it
    std::map<int, std::set<int>> drawn;
};

std::string listed(const std::set<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

TEST_F(PageResourcesCheck, EveryCommandRowNamesAControlOfItsResources) {
    ASSERT_FALSE(tables.empty());
    std::map<int, std::set<int>> found;  // first dialog of the table -> ids
    for (const ServedTable& table : tables) {
        const std::set<int> onNone = gapsOf(table).onNone;
        if (!onNone.empty()) found[*table.dialogs.begin()] = onNone;
    }
    std::map<int, std::set<int>> known;
    for (const KnownCommandGap& gap : kKnownCommandGaps) known[gap.dialogId] = gap.controlIds;
    for (const auto& [dialogId, ids] : found) {
        EXPECT_EQ(listed(ids), listed(known[dialogId])) << "the table of dialog " << dialogId
                                                        << " names controls none of its resources holds";
    }
    for (const auto& [dialogId, ids] : known) {
        EXPECT_TRUE(found.contains(dialogId)) << "dialog " << dialogId << ": " << listed(ids) << " are held now";
    }
}

TEST_F(PageResourcesCheck, APageOfItsOwnTableHoldsEveryControlItNames) {
    std::set<std::set<int>> partly;
    for (const ServedTable& table : tables) {
        if (gapsOf(table).partly) partly.insert(table.dialogs);
    }
    std::set<std::set<int>> known;
    for (const KnownSharedTable& shared : kKnownSharedTables) known.insert(shared.dialogs);
    for (const std::set<int>& dialogs : partly) {
        EXPECT_TRUE(known.contains(dialogs)) << "a table of dialogs " << listed(dialogs)
                                             << " names controls some of its resources lack";
    }
    for (const KnownSharedTable& shared : kKnownSharedTables) {
        EXPECT_TRUE(partly.contains(shared.dialogs)) << listed(shared.dialogs) << " (" << shared.reason
                                                     << ") no longer miss a control";
    }
}

TEST_F(PageResourcesCheck, EveryBoundViewStandsOnAWindowThatCanBeOpen) {
    std::set<int> unplaced;
    for (const BindingRow& row : bindingTable()) {
        for (std::uint8_t at = 0; at < row.viewCount; ++at) {
            if (!drawn.contains(row.views[at].controlId)) unplaced.insert(row.views[at].controlId);
        }
    }
    std::set<int> known;
    for (const KnownUnplacedViews& views : kKnownUnplacedViews) known.insert(views.controlIds.begin(), views.controlIds.end());
    std::set<int> unknown;
    std::set_difference(unplaced.begin(), unplaced.end(), known.begin(), known.end(), std::inserter(unknown, unknown.end()));
    std::set<int> placedNow;
    std::set_difference(known.begin(), known.end(), unplaced.begin(), unplaced.end(), std::inserter(placedNow, placedNow.end()));
    EXPECT_EQ(listed(unknown), "") << "bound controls on no window that can be open";
    EXPECT_EQ(listed(placedNow), "") << "listed as on no window, but drawn";
}

// ---- what a paint reaches

// Open together: any set of devices may be plugged in, and what a view's
// paint reaches on a page depends on that page alone (the items its devices
// carry and those it names at the control). So every page the demo cockpit
// opens, in each AXO_DEMO group, is checked against every bound view, of
// inputs and outputs alike: a view that reaches one of its controls shows
// an item that the control stands for there (an item the page names at it,
// or else the item of a view at it that the page's panels carry); a control
// that stands for none takes no view. Then no paint for one page's item
// lands on a control of another's.
class PagePaintsCheck : public DemoCockpitTest {
protected:
    // The items the page's panels carry, by the cockpit's own data.
    std::set<ShownItem> panelItemsOf(const CAXODialog& page) const {
        std::set<ShownItem> items;
        for (int index : page.deviceIndices()) {
            if (const CockpitVormel::Panel* panel = cockpit->panelOf(index)) items.insert(panel->items.begin(), panel->items.end());
        }
        return items;
    }
    // What the control stands for on the page: the items the page names at
    // it, with the keys the page's panels carry in a view with a named lamp
    // (one view for a key and its lamp), or else the items of the views and
    // poll inputs at it that the page's panels carry.
    std::set<ShownItem> meaningOf(const CAXODialog& page, int controlId, const std::set<ShownItem>& carried) const {
        if (const std::vector<ShownItem>* named = page.itemsShownAt(controlId)) {
            std::set<ShownItem> meaning(named->begin(), named->end());
            for (const GuiControlView& view : boundViews()) {
                const std::vector<ShownItem>& items = view.shownItems();
                const auto isNamed = [&](ShownItem item) {
                    return std::find(named->begin(), named->end(), item) != named->end();
                };
                if (view.controlId() != controlId || std::none_of(items.begin(), items.end(), isNamed)) continue;
                for (ShownItem item : items) {
                    if (isInputClass(item.itemClass) && carried.contains(item)) meaning.insert(item);
                }
            }
            return meaning;
        }
        std::set<ShownItem> meaning;
        for (const GuiControlView& view : boundViews()) {
            if (view.controlId() != controlId) continue;
            for (ShownItem item : view.shownItems()) {
                if (carried.contains(item)) meaning.insert(item);
            }
        }
        if (auto polled = polledItemsAt().find(controlId); polled != polledItemsAt().end()) {
            for (ShownItem item : polled->second) {
                if (carried.contains(item)) meaning.insert(item);
            }
        }
        return meaning;
    }
    // control id -> the input items the poll or a bound item paints it for
    static const std::map<int, std::set<ShownItem>>& polledItemsAt() {
        static const std::map<int, std::set<ShownItem>> items = [] {
            std::map<int, std::set<ShownItem>> made;
            for (const auto& [input, controls] : polledInputControls()) {
                for (const PolledControl& control : controls) made[control.controlId].insert({input.itemClass, input.item});
            }
            return made;
        }();
        return items;
    }
    // The ids of the controls a window's recorded operations name ("paint 2076 ...").
    static std::set<int> touchedControls(const gui::RecordingWindow& window) {
        std::set<int> ids;
        for (const std::string& call : window.calls()) {
            const std::size_t space = call.find(' ');
            if (space != std::string::npos) ids.insert(std::atoi(call.c_str() + space + 1));
        }
        return ids;
    }
    static gui::RecordingWindow* recordingOf(const CAXODialog& page) {
        return dynamic_cast<gui::RecordingWindow*>(page.window());
    }
};

std::string itemsText(const std::vector<ShownItem>& items) {
    std::string text;
    for (ShownItem item : items) text += " " + std::to_string(item.itemClass) + ":" + std::to_string(item.item);
    return text;
}

TEST_F(PagePaintsCheck, APaintForOnePagesItemNeverLandsOnAControlOfAnothersItem) {
    std::set<int> checked;
    for (int group = 1; !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        openGroup(group);
        for (const auto& held : manager().pages()) {
            const CAXODialog& page = *held;
            if (page.deviceIndices().empty()) continue;
            checked.insert(page.getDialogId());
            const std::set<ShownItem> carried = panelItemsOf(page);
            for (const GuiControlView& view : boundViews()) {
                const int id = view.controlId();
                if (!page.hasControl(id) || (view.inputCount() == 0 && view.outputCount() == 0)) continue;
                const std::set<ShownItem> meaning = meaningOf(page, id, carried);
                // Each item of the view in turn is the one whose change the view paints.
                for (ShownItem changed : view.shownItems()) {
                    if (!manager().paintLandsOn(page, view, changed)) continue;
                    EXPECT_TRUE(meaning.contains(changed))
                        << "page " << page.getDialogId() << " control " << id << " stands for"
                        << (meaning.empty() ? " nothing" : itemsText({meaning.begin(), meaning.end()}))
                        << " but a change of" << itemsText({changed}) << " in a view of" << itemsText(view.shownItems())
                        << " paints it";
                }
            }
        }
    }
    EXPECT_GT(checked.size(), 80u);  // nearly every page the table gives
}

// The input poll's paints, one input at a time: a probe library reports
// only that input present, in each position a row tells apart, and the poll
// paints through the page manager, which places each paint by the panels of
// the cockpit. A control a paint reaches stands for the input's item there,
// unless it stands for none.
TEST_F(PagePaintsCheck, APollPaintForOneInputNeverLandsOnAControlOfAnotherItem) {
    std::size_t landed = 0;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        std::vector<std::pair<const CAXODialog*, std::set<ShownItem>>> pages;
        for (const auto& held : manager().pages()) {
            if (!held->deviceIndices().empty() && recordingOf(*held)) pages.emplace_back(held.get(), panelItemsOf(*held));
        }
        std::string wrong;
        for (const auto& [input, controls] : polledInputControls()) {
            for (const auto& [page, carried] : pages) recordingOf(*page)->clearRecords();
            ProbeVormel probe([&shown = input](const PolledInput& asked) { return asked == shown; });
            runProbePasses(probe, manager());
            const ShownItem item{input.itemClass, input.item};
            for (const auto& [page, carried] : pages) {
                for (int id : touchedControls(*recordingOf(*page))) {
                    const std::set<ShownItem> meaning = meaningOf(*page, id, carried);
                    ++landed;
                    if (meaning.empty() || meaning.contains(item)) continue;
                    wrong += " page " + std::to_string(page->getDialogId()) + " control " + std::to_string(id) +
                             " stands for" + itemsText({meaning.begin(), meaning.end()}) + " but" +
                             itemsText({item}) + " paints it;";
                }
            }
        }
        EXPECT_EQ(wrong, "");
    }
    EXPECT_GT(landed, 150u);
}

// ---- the cases seen on the demo cockpit, each on its AXO_DEMO group

class DemoCockpitPaints : public PagePaintsCheck {
protected:
    gui::RecordingWindow& window(int dialogId) {
        gui::RecordingWindow* found = toolkit.windowOf(dialogId);
        EXPECT_NE(found, nullptr) << "no page " << dialogId;
        return found ? *found : mainWindow();
    }
    static std::string text(gui::RecordingWindow& page, int id) {
        const gui::ControlState* control = page.control(id);
        return control ? control->text : "<absent>";
    }
    static gui::ColourRef colour(gui::RecordingWindow& page, int id) {
        const gui::ControlState* control = page.control(id);
        return control ? control->colour : gui::ColourRef{};
    }
    // The main dialog's general refresh, then a forced pass of the input poll.
    void refreshAll() {
        model.refreshAllControlViews();
        model.forceRefresh();
        model.pollInputs();
    }
    void click(int dialogId, int id) { window(dialogId).fire(id, gui::ControlEvent::Clicked); }
    // The input moved by the cockpit's panel to one of two settings.
    void move(const PolledInput& input, int setting) {
        if (input.itemClass == CLASS_ANALOG_CONTROL) {
            cockpit->setAnalog(input.selector, input.item, static_cast<std::uint16_t>(100 + 600 * setting), 0, 1000);
        } else {
            cockpit->setSwitch(input.selector, input.item, static_cast<std::uint8_t>(setting));
        }
    }
};

// The GMC 710's "<-", "->" and "VS" lamp boxes are the Bell 407 forward
// panel's HYD SYS, IBF and VALVE breakers: neither page shows the other's.
TEST_F(DemoCockpitPaints, GmcLampBoxesAndBellBreakersShowTheirOwnPanels) {
    openGroup(0);
    for (int item : {CB_HYD_SYSTEM, CB_IBF, CB_FUEL_VALVE}) cockpit->setBreaker(0, static_cast<std::uint16_t>(item), 0);
    refreshAll();
    std::vector<std::pair<std::string, gui::ColourRef>> bell;
    for (int id : {2886, 2887, 2889}) {
        EXPECT_NE(text(window(225), id), "Reset") << id;
        EXPECT_NE(text(window(225), id), "Tripped") << id;
        bell.emplace_back(text(window(216), id), colour(window(216), id));
    }
    for (int key : {2840, 2839, 2837}) click(225, key);  // the "<-", "->" and "VS" keys
    std::vector<std::pair<std::string, gui::ColourRef>> after;
    for (int id : {2886, 2887, 2889}) after.emplace_back(text(window(216), id), colour(window(216), id));
    EXPECT_EQ(after, bell);
}

// A lamp of one panel stays off another panel's control of the same id: the
// GMC 710's VNAV and FLC lamp boxes are the Bell 407 forward page's TRIP ALL
// and RESET ALL buttons.
TEST_F(DemoCockpitPaints, ALampOfOnePanelStaysOffAnotherPanelsButtons) {
    openGroup(0);
    const std::pair<int, int> buttons[] = {{216, 2890}, {216, 2891}};
    std::vector<std::pair<std::string, gui::ColourRef>> before;
    for (const auto& [dialogId, id] : buttons) before.emplace_back(text(window(dialogId), id), colour(window(dialogId), id));
    const gui::ColourRef unlit = colour(window(225), 2890);
    click(225, 2841);  // VNAV
    click(225, 2846);  // FLC
    refreshAll();
    EXPECT_NE(colour(window(225), 2890), unlit) << "the GMC 710's own lamp box lights";
    std::vector<std::pair<std::string, gui::ColourRef>> after;
    for (const auto& [dialogId, id] : buttons) after.emplace_back(text(window(dialogId), id), colour(window(dialogId), id));
    EXPECT_EQ(after, before);
}

// The King Air pilot-right gear and lock lamps show that page's flags,
// whatever the autopilot lamps of the GMC 710 on their ids do.
TEST_F(DemoCockpitPaints, PilotRightGearLampsKeepTheirOwnState) {
    openGroup(2);
    std::vector<gui::ColourRef> before;
    for (int id : {2886, 2887, 2888, 2889}) before.push_back(colour(window(226), id));
    for (int key : {2853, 2840, 2839, 2857, 2837}) click(225, key);
    refreshAll();
    std::vector<gui::ColourRef> after;
    for (int id : {2886, 2887, 2888, 2889}) after.push_back(colour(window(226), id));
    EXPECT_EQ(after, before);
}

// The B200 pilot breaker page's "Bus Feeder" lamps and the C90's "Oil
// Pressure" lamps show their breakers through a general refresh, which
// repaints views of other breakers on those ids.
TEST_F(DemoCockpitPaints, PulledBusFeederAndOilPressureBreakersStayTrippedThroughARefresh) {
    openGroup(3);
    for (int item : {CB_BUS_3_L, CB_BUS_3_R, CB_BUS_4_L, CB_BUS_4_R}) {
        cockpit->setBreaker(0, static_cast<std::uint16_t>(item), 1);
        cockpit->setBreaker(1, static_cast<std::uint16_t>(item), 1);
    }
    for (int item : {CB_OIL_PRESSURE_LEFT, CB_OIL_PRESSURE_RIGHT}) cockpit->setBreaker(0, static_cast<std::uint16_t>(item), 1);
    refreshAll();
    refreshAll();
    for (int id : {1712, 1399, 1398, 1400}) EXPECT_EQ(text(window(249), id), "Tripped") << id;
    for (int id : {1421, 1422}) EXPECT_EQ(text(window(253), id), "Tripped") << id;
}

// The main avionics board's breaker boxes show its own breakers: the PFD
// breaker box (2007) stays empty on the board that has none, while a panel
// beside it pulls its own PFD breaker.
TEST_F(DemoCockpitPaints, ABreakerBoxOfAPageShowsNoOtherPanelsBreaker) {
    openGroup(1);
    cockpit->setBreaker(0, CB_PFD, 1);
    refreshAll();
    for (const char* shown : {"Tripped", "Reset"}) EXPECT_NE(text(window(158), 2007), shown);
}

// The flaps switch's lamp (1042 on the flaps pages) is the King Air
// copilot-left prop-sync lamp box.
TEST_F(DemoCockpitPaints, TheFlapsSwitchStaysOffThePropSyncLamp) {
    openGroup(2);
    const std::string before = text(window(238), 1042);
    for (std::uint8_t position : {0, 1, 2}) {
        cockpit->setSwitch(0, SWITCH_FLAPS, position);
        refreshAll();
        EXPECT_EQ(text(window(238), 1042), before) << int{position};
    }
}

// A key and its lamp are one view: a press of the key on one panel shows
// on the pages of the panels that carry the key, never on the lamp of a
// panel that carries the lamp alone (the avionics stack's "Mute").
TEST_F(DemoCockpitPaints, AKeyPressedOnOnePanelLightsNoLampOfAnother) {
    openGroup(0);
    constexpr int kMute = 1254;
    constexpr int kAudioPage = 161, kAvionicsStack = 134;
    const gui::ColourRef stackLamp = colour(window(kAvionicsStack), kMute);
    const gui::ColourRef audioLamp = colour(window(kAudioPage), kMute);
    cockpit->setSwitch(0, BUTTON_AUD_MKR_MUTE, 1);  // pressed
    model.pollInputs();
    EXPECT_NE(colour(window(kAudioPage), kMute), audioLamp) << "the audio panel's own page shows the press";
    EXPECT_EQ(colour(window(kAvionicsStack), kMute), stackLamp);
    refreshAll();
    EXPECT_EQ(colour(window(kAvionicsStack), kMute), stackLamp) << "nor through a general refresh";
    cockpit->setSwitch(0, BUTTON_AUD_MKR_MUTE, 0);
    model.pollInputs();
    EXPECT_EQ(colour(window(kAudioPage), kMute), audioLamp) << "the released key shows its lamp again";
}

// The Hobbs caption (joystick, Hobbs, Kodiak oxygen and copilot-right
// pages) and the GMA 350's volume value share 2952: the settings paint at
// start and after an arrival, and each page's clicks, keep to their pages.
TEST_F(DemoCockpitPaints, HobbsCaptionAndAudioVolumeValueKeepToTheirPages) {
    openGroup(2, [](CockpitVormel& library) {
        library.setSupported(CLASS_ANALOG_DISPLAY, 0, ANALOG_DISPLAY_AUD_VOL_GAUGE);
    });
    std::vector<int> hobbsPages;
    for (int dialogId : {180, 235, 204, 251}) {
        if (toolkit.windowOf(dialogId)) hobbsPages.push_back(dialogId);
    }
    ASSERT_GE(hobbsPages.size(), 3u);
    const auto expectNoVolumeOnHobbsPages = [&](const char* when) {
        for (int dialogId : hobbsPages) EXPECT_NE(text(window(dialogId), 2952), "0") << when << ": page " << dialogId;
    };
    EXPECT_EQ(text(window(227), 2952), "0") << "the settings paint shows the volume";
    expectNoVolumeOnHobbsPages("at start");
    click(235, 2872);
    const std::string running = text(window(235), 2952);
    EXPECT_EQ(running, "ON");
    // A panel leaves and another arrives in its slot.
    const std::size_t pagesBefore = manager().pages().size();
    const auto leaving = std::find_if(manager().pages().begin(), manager().pages().end(), [&](const auto& page) {
        const int id = page->getDialogId();
        return !page->deviceIndices().empty() && id != 227 && std::find(hobbsPages.begin(), hobbsPages.end(), id) == hobbsPages.end();
    });
    ASSERT_NE(leaving, manager().pages().end());
    const int slot = (*leaving)->deviceIndices().front();
    const int productId = cockpit->GetPid(slot);
    cockpit->queueRemoval(slot);
    cockpit->queueArrival(productId);
    for (int tick = 0; tick < 5; ++tick) dialog->OnTimer(0);
    ASSERT_EQ(manager().pages().size(), pagesBefore) << "the arrival's pages";
    EXPECT_EQ(text(window(235), 2952), running) << "after an arrival";
    expectNoVolumeOnHobbsPages("after an arrival");
    click(227, IDC_GMA_ALL_ON);
    EXPECT_EQ(text(window(227), 2952), "8");
    for (int dialogId : hobbsPages) EXPECT_NE(text(window(dialogId), 2952), "8") << dialogId;
}

// A gauge page's limits and values stay on it: the other gauge pages and
// the 8 x 17 breaker grids hold the same ids for other things.
TEST_F(DemoCockpitPaints, GaugeLimitsAndValuesStayOnTheirPages) {
    for (int group : {2, 3}) {
        SCOPED_TRACE(group);
        openGroup(group);
        for (std::uint16_t item = 0; item < 64; ++item) cockpit->setDisplayLimits(item, {{10, 110}});
        for (const auto& held : manager().pages()) held->refreshFromDevices();
        for (int grid : {244, 245, 247, 248}) {
            if (!toolkit.windowOf(grid)) continue;
            for (int id = 3000; id < 3400; ++id) {
                const std::string shown = text(window(grid), id);
                EXPECT_TRUE(shown != "110" && shown != "10") << "grid " << grid << " control " << id;
            }
        }
        // 2978 is the fuel-left gauge's "Set Value" on the fuel-control page
        // and a min label on the copilot-right page.
        if (toolkit.windowOf(239)) {
            EXPECT_EQ(text(window(239), 2978), "Set Value");
        }
    }
}

// A breaker box two panels' pages hold for different breakers: the Kodiak
// upper panel's PANEL LTS and the Bell 407 aft panel's INSTR LGT (1713).
TEST_F(DemoCockpitPaints, ABreakerBoxOfOnePanelIgnoresTheOthersBreaker) {
    openGroup(2);
    cockpit->setBreaker(0, CB_PANEL_LTS, 0);
    cockpit->setBreaker(0, CB_INST_LTS, 0);
    refreshAll();
    const std::string instrumentLights = text(window(218), 1713);
    click(208, 1713);  // trips PANEL LTS
    EXPECT_EQ(text(window(208), 1713), "Trip");
    EXPECT_EQ(text(window(218), 1713), instrumentLights);
    click(218, 1713);  // trips INSTR LGT
    EXPECT_EQ(text(window(218), 1713), "Trip");
    cockpit->setBreaker(0, CB_INST_LTS, 1);  // the panel pulled it
    refreshAll();
    EXPECT_EQ(text(window(208), 1713), "Trip");
}

// The input poll's rows on ids that pages of other panels hold for items of
// their own (a lamp, a bar of a lever their panel lacks): a move of the
// input paints its control on the pages whose panels carry it, and on no
// page of another panel.
struct PolledRowLanding {
    const char* row;
    int group;
    PolledInput input;
    int control;
    std::vector<int> carrying;  // pages whose panels carry the input
    std::vector<int> others;    // pages of other panels that hold the id
};

TEST_F(DemoCockpitPaints, APollRowsPaintLandsOnlyOnThePagesWhosePanelsCarryItsInput) {
    constexpr auto analog = CLASS_ANALOG_CONTROL;
    constexpr auto digital = CLASS_DIGITAL_CONTROL;
    const PolledRowLanding cases[] = {
        {"Cessna flaps lever", 0, {analog, CONTROLS_FLAPS, 0}, 1042, {237}, {140}},
        {"Cessna flaps lever", 1, {analog, CONTROLS_FLAPS, 0}, 1042, {237}, {140}},
        {"Cessna flaps lever", 2, {analog, CONTROLS_FLAPS, 0}, 1042, {237}, {140, 238}},
        {"Cessna flaps lever", 3, {analog, CONTROLS_FLAPS, 0}, 1042, {237}, {140}},
        {"battery bus tie", 0, {digital, SWITCH_BATTERY_MASTER_BUS_TIE, 0}, 1006, {}, {237}},
        {"prop lever", 0, {analog, CONTROLS_PROP_PITCH, 0}, 1079, {237}, {}},
        {"mixture lever", 0, {analog, CONTROLS_MIX, 0}, 1081, {237}, {}},
        {"rudder bars", 0, {analog, CONTROLS_RUDDER, 0}, 1048, {}, {158}},
        {"backlight 4", 0, {analog, CONTROLS_BACKLIGHT, 4}, 2022, {}, {158}},
        {"main backlight", 1, {analog, CONTROLS_BACKLIGHT, 0}, 1944, {}, {168}},
        {"cowl flaps lever", 2, {analog, CONTROLS_COWL_FLAPS, 0}, 1043, {}, {238}},
        {"cowl flaps switch", 2, {digital, SWITCH_COWL_FLAPS, 0}, 1043, {}, {238}},
    };
    for (const PolledRowLanding& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " in group " + std::to_string(c.group));
        openGroup(c.group);
        move(c.input, 0);
        model.pollInputs();
        for (int page : c.carrying) window(page).clearRecords();
        for (int page : c.others) window(page).clearRecords();
        move(c.input, 1);
        model.pollInputs();
        for (int page : c.carrying) EXPECT_TRUE(touchedControls(window(page)).contains(c.control)) << page;
        for (int page : c.others) EXPECT_FALSE(touchedControls(window(page)).contains(c.control)) << page;
    }
}

}  // namespace
}  // namespace axo::testgui
