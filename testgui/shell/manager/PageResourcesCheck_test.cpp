// The dialog resources, the binding table and the pages' command tables
// checked against each other: every control a command row names stands on a
// resource its table serves, every control a binding row names stands on a
// window that can be open, and one control id is one kind of control on all
// windows that can be open together, but for the pairs and gaps listed below
// as known, each with the pages' own reason. The check fails on any other and
// on a listed one that is no longer so.
//
// Open together: Tolvane opens the pages of every device plugged in, and any
// set of devices may be plugged in at once, so every page the
// device-to-pages table can give may be open beside every other one and
// beside the main dialog, the protocol console and the joystick page; a view
// paints the control of its id on all of them. A dialog id the table never
// gives is never open and is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/devicepages/base/DevicePageFixture.h"
#include "testgui/shell/devicepages/joystick/JoystickResources.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/manager/DevicePages.h"
#include "testgui/shell/manager/PageFactory.h"

namespace axo::testgui {
namespace {

// The kinds of control a paint can tell apart: a filled lamp box and a plain
// text are both static controls, a vertical and a horizontal trackbar both
// sliders, a one-line and a multi-line edit both edits.
enum class Kind { Static, Button, CheckBox, Radio, GroupBox, Edit, List, Combo, Slider, Progress, Spin, Tabs };

Kind kindOf(gui::ControlKind kind) {
    using gui::ControlKind;
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Lamp: return Kind::Static;
        case ControlKind::Button: return Kind::Button;
        case ControlKind::CheckBox: return Kind::CheckBox;
        case ControlKind::Radio: return Kind::Radio;
        case ControlKind::GroupBox: return Kind::GroupBox;
        case ControlKind::Edit:
        case ControlKind::MultiLineEdit: return Kind::Edit;
        case ControlKind::ListBox: return Kind::List;
        case ControlKind::ComboBox: return Kind::Combo;
        case ControlKind::Slider:
        case ControlKind::VerticalSlider: return Kind::Slider;
        case ControlKind::Progress: return Kind::Progress;
        case ControlKind::Spin: return Kind::Spin;
        case ControlKind::TabBar: return Kind::Tabs;
    }
    return Kind::Static;
}

const char* nameOf(Kind kind) {
    static const char* const names[] = {"static", "button", "check box", "radio", "group box", "edit",
                                        "list", "combo box", "slider", "progress", "spin", "tab bar"};
    return names[static_cast<int>(kind)];
}

// Control ids that are different kinds of control on windows that can be
// open together, as the pages are drawn, with every window that holds them.
// Within one device's page set only 1124 (a C201 with a GPS monitor) and 1311
// (beside the main dialog) meet; the others meet when several devices are
// plugged in. The heads' 2837 and 2857 mean different keys but are buttons
// on every head, so they are no pair of kinds.
struct KnownKindPair {
    int controlId;
    std::set<int> dialogs;
    const char* reason;
};

const std::set<int> kGearLightAutoPages = {129, 130, 133, 136, 141, 148, 158, 159, 162, 165, 166, 176,
                                           178, 179, 181, 183, 187, 190, 194, 195, 197, 198, 200, 201,
                                           202, 210, 213, 214, 231, 233, 241, 257, 259};
std::set<int> withMainDialog(std::set<int> dialogs) {
    dialogs.insert(kMainDialogId);
    return dialogs;
}

const std::vector<KnownKindPair>& knownKindPairs() {
    static const std::vector<KnownKindPair> pairs = {
        {1124, {134, 137}, "the avionics stack's ALT/VS lamp and the GPS monitor's \"Mode\" button (one C201 page set)"},
        {1311, withMainDialog(kGearLightAutoPages), "the main dialog's \"Hot Bus\" static and the pages' \"Auto\" buttons"},
        {1378, {150, 239}, "twin-turboprop fuel no-transfer lamp, King Air fuel-control prop-sync button"},
        {1379, {150, 239}, "twin-turboprop fuel no-transfer lamp, King Air fuel-control standby-battery button"},
        {2834, {220, 222, 224}, "GCU 477 COM1 lamp box, GCU 478/476 NAV key"},
        {2839, {220, 225, 227}, "GCU 477 NAV1 lamp box, GMC 710 \"->\" key, GMA 350 COPILOT key"},
        {2840, {220, 225}, "GCU 477 NAV2 lamp box, GMC 710 \"<-\" key"},
        {2841, {220, 222, 225, 261}, "GCU XPDR lamp box, GMC 710 VNAV key, outside-air \"-18C / 0.0F\" preset"},
        {2861, {220, 227}, "GCU 477 COM2 lamp box, GMA 350 PILOT key"},
        {2880, {225, 226}, "GMC 710 APR lamp box, King Air pilot-right \"ALL ON\""},
        {2890, {216, 225, 227}, "Bell 407 forward \"TRIP ALL\", GMC 710 VNAV and GMA 350 PILOT lamp boxes"},
        {2891, {216, 225}, "Bell 407 forward \"RESET ALL\", GMC 710 FLC lamp box"},
        {2892, {218, 227}, "Bell 407 aft \"TRIP ALL\", GMA 350 COPILOT lamp box"},
        {2893, {218, 227}, "Bell 407 aft \"RESET ALL\", GMA 350 PASS lamp box"},
        {2894, {217, 227}, "Bell 407 mid \"TRIP ALL\", GMA 350 SPKR lamp box"},
        {2895, {217, 227}, "Bell 407 mid \"RESET ALL\", GMA 350 MUSIC lamp box"},
        {2977, {239, 240, 250, 251, 252, 258}, "fuel-left edit, overhead gauge 2 slider, copilot-right max label"},
        {2978, {239, 240, 250, 251, 252, 258}, "fuel-left \"Set Value\", overhead gauge 3 slider, copilot-right min label"},
        {2979, {239, 240, 250, 251, 252, 258}, "fuel-left min label, overhead gauge 3 \"Set Value\", copilot-right edit"},
        {2980, {239, 240, 251, 252, 258}, "fuel-left max label, overhead gauge 4 slider, copilot-right \"Set Value\""},
        {2981, {251, 252, 258}, "copilot-right oxygen slider, overhead gauge 4 \"Set Value\""},
        {3248, {244, 245, 247, 248, 249, 253}, "8 x 17 breaker grid lamp, King Air pilot breakers \"TRIP ALL\""},
        {3249, {244, 245, 247, 248, 249, 253}, "8 x 17 breaker grid lamp, King Air pilot breakers \"RESET ALL\""},
        {3257, {244, 245, 247, 248, 250, 252, 258}, "8 x 17 breaker grid lamp, overhead gauge 1 edit"},
        {3271, {250, 252, 258}, "B200 overhead \"Load Meter\" radio, C90/C90B gauge 4 value box"},
        {3272, {250, 252, 258}, "B200 overhead \"Volt Meter\" radio, C90/C90B gauge 4 min label"},
        {3273, {250, 252, 258}, "B200 overhead \"Load Meter\" radio, C90/C90B gauge 4 max label"},
        {3274, {250, 251, 252, 258}, "B200 overhead \"Volt Meter\" radio, C90/C90B gauge 4 edit, copilot-right slider"},
        {3275, {251, 258}, "copilot-right cabin-temperature max label, C90B overhead \"AC Freq\" radio"},
        {3276, {251, 258}, "copilot-right cabin-temperature min label, C90B overhead \"AC Volt\" radio"},
    };
    return pairs;
}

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
            if (control.id > 0) drawn[control.id][dialogId].insert(kindOf(control.kind));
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
    // control id -> dialog id -> the kinds it is drawn as there
    std::map<int, std::map<int, std::set<Kind>>> drawn;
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

TEST_F(PageResourcesCheck, OneControlIdIsOneKindOfControlOnWindowsOpenTogether) {
    std::map<int, std::set<int>> found;
    for (const auto& [id, where] : drawn) {
        std::set<Kind> kinds;
        for (const auto& [dialogId, drawnAs] : where) kinds.insert(drawnAs.begin(), drawnAs.end());
        if (kinds.size() < 2) continue;
        for (const auto& [dialogId, drawnAs] : where) found[id].insert(dialogId);
    }
    std::map<int, std::set<int>> known;
    for (const KnownKindPair& pair : knownKindPairs()) known[pair.controlId] = pair.dialogs;
    for (const auto& [id, dialogs] : found) {
        std::string kinds;
        for (const auto& [dialogId, drawnAs] : drawn.at(id)) {
            for (Kind kind : drawnAs) kinds += " " + std::to_string(dialogId) + ":" + nameOf(kind);
        }
        EXPECT_EQ(listed(dialogs), known.contains(id) ? listed(known.at(id)) : "")
            << "control " << id << " is drawn as" << kinds;
    }
    for (const auto& [id, dialogs] : known) {
        EXPECT_TRUE(found.contains(id)) << "control " << id << " is one kind on " << listed(dialogs) << " now";
    }
}

}  // namespace
}  // namespace axo::testgui
