/*
 * Checks the all-pages panels from the setting down to the devices a backend lists. The first
 * tests read settings as group numbers, both directly and through the process environment, and
 * check what is said about a refused one. The next ones hold the row table, its split into groups
 * and the panel built from each row against each other, without plugging anything in. The last two
 * build a whole cockpit on an emulated backend of their own and compare the product ids it lists,
 * in order, with the rows of the group.
 */
#include "democockpit/AllPagesPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/hid/EmulatedBackend.h"

namespace axo::demo {
namespace {

// The rows make three groups beside the cockpit's own panels; a value that
// names none of them is refused.
TEST(AllPagesPanels, TheSettingNamesAGroupOrIsRefused) {
    // The cases below and the list of accepted values in the next test rest on this count: a
    // fourth group would make "all:4" valid and lengthen that list.
    ASSERT_EQ(allPagesGroupCount(), 3);
    const struct {
        const char* setting;
        // An empty optional means refused, which differs from 0: the empty setting is valid and
        // asks for no group.
        std::optional<int> group;
    } cases[] = {{"all", 1},          {"all:1", 1},          {"all:2", 2},        {"all:3", 3},
                 {"", 0},             {"nonsense", {}},      {"all:0", {}},       {"all:x", {}},
                 {"all:99", {}},      {"all:4", {}},         {"ALL", {}},         {"all:", {}},
                 {"all:-1", {}},      {"all:2x", {}},        {"all:99999999999", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(allPagesGroup(c.setting), c.group);
    }
}

TEST(AllPagesPanels, ARefusedSettingIsNamedWithTheAcceptedValues) {
    for (const char* setting : {"nonsense", "all:0", "all:x", "all:99"}) {
        SCOPED_TRACE(setting);
        ASSERT_EQ(setenv("AXO_DEMO", setting, 1), 0);
        ::testing::internal::CaptureStderr();
        // A refused setting gives the same 0 as no setting at all, so only the line on stderr
        // tells the two apart.
        EXPECT_EQ(allPagesGroupOfEnvironment(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("AXO_DEMO=") + setting), std::string::npos) << said;
        EXPECT_NE(said.find("all, all:1, all:2, all:3."), std::string::npos) << said;
    }
    ASSERT_EQ(setenv("AXO_DEMO", "all:3", 1), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(allPagesGroupOfEnvironment(), 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The environment belongs to the whole process, so the setting is removed before other tests
    // run.
    unsetenv("AXO_DEMO");
}

TEST(AllPagesPanels, TheGroupsTakeEveryRowOnceAndFitTheRoom) {
    // The cockpit's own 14 panels take their slots first; of the 50 devices the test GUI drives,
    // that leaves 36 for a group.
    const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - demoPanelRows().size();
    std::size_t taken = 0;
    // The first empty group ends the loop, so a group past the last must come back empty.
    for (int group = 1; !allPagesRowsOfGroup(group, room).empty(); ++group) {
        const auto rows = allPagesRowsOfGroup(group, room);
        EXPECT_LE(rows.size(), room);
        // Compares addresses, not contents: each group must be a view into the one table that
        // starts where the group before it ended, which rules out gaps, overlaps and reordering.
        EXPECT_EQ(rows.data(), allPagesPanelRows().data() + taken);
        taken += rows.size();
    }
    EXPECT_EQ(taken, allPagesPanelRows().size());
    EXPECT_TRUE(allPagesRowsOfGroup(0, room).empty());
}

// A panel reports what its branch of pages needs: its selector, the items
// the conditions look for, its layout and its slave units.
TEST(AllPagesPanels, APanelReportsWhatItsPagesNeed) {
    for (const AllPagesPanelRow& row : allPagesPanelRows()) {
        SCOPED_TRACE(row.productId);
        const PanelSpec spec = allPagesPanelSpec(row);
        EXPECT_EQ(spec.productId, row.productId);
        EXPECT_EQ(spec.selector, row.deviceSelector);
        for (const SelectorItem& decides : row.selectorItems) {
            // PanelItem takes the selector before the item, SelectorItem the other way round, so
            // the fields are passed by name; the final 0 is the reported value.
            EXPECT_NE(std::find(spec.items.begin(), spec.items.end(),
                                PanelItem{decides.itemClass, decides.selector, decides.item, 0}),
                      spec.items.end());
        }
        const bool reportsLayout =
            std::any_of(spec.firmwareRecords.begin(), spec.firmwareRecords.end(), [&](const InputRecord& record) {
                // For a row without a layout this looks for a report of layout 0, which must then
                // be absent.
                return record.bytes == metadataRecord(METADATA_LAYOUT_SELECTION, row.layout.value_or(0)).bytes;
            });
        EXPECT_EQ(reportsLayout, row.layout.has_value());
        // A grid page's breakers, in, at cells of its grid.
        const std::vector<PanelItem> breakers = allPagesGridBreakers(row);
        // Holds both ways: a row with a grid must keep at least one breaker of its own even after
        // those that other panels carry are left out.
        EXPECT_EQ(breakers.empty(), row.breakerGrid.rows == 0);
        for (const PanelItem& breaker : breakers) {
            EXPECT_EQ(breaker.itemClass, CLASS_CIRCUIT_BREAKER);
            EXPECT_EQ(breaker.value, 0);
            // Cells count from 1, so a 3 x 9 grid takes rows 1 to 3 and columns 1 to 9, and a
            // breaker left at 0 fails.
            EXPECT_TRUE(breaker.row >= 1 && breaker.row <= row.breakerGrid.rows) << breaker.item;
            EXPECT_TRUE(breaker.column >= 1 && breaker.column <= row.breakerGrid.columns) << breaker.item;
            EXPECT_NE(std::find(spec.items.begin(), spec.items.end(), breaker), spec.items.end()) << breaker.item;
        }
    }
}

// Every gauge a panel's pages drive is announced with a scale (minimum below
// maximum), so its slider and "Set Value" send values; the King Air gauge
// pages, the prop ammeter and the GMA 350's volume among them.
TEST(AllPagesPanels, EveryGaugeIsAnnouncedWithAScale) {
    std::set<std::uint16_t> gauges;
    // Goes by index because a bound item names its row by its place in this table; product ids may
    // repeat, one row per branch.
    for (std::size_t index = 0; index < allPagesPanelRows().size(); ++index) {
        const PanelSpec spec = allPagesPanelSpec(allPagesPanelRows()[index]);
        for (const BoundPanelItem& bound : allPagesBoundItems()) {
            if (bound.row != index || bound.itemClass != CLASS_ANALOG_DISPLAY) continue;
            SCOPED_TRACE(testing::Message() << "row " << index << " gauge " << bound.item);
            gauges.insert(bound.item);
            const InputRecord header = metadataRecord(METADATA_SUPPORTED_REPORT, CLASS_ANALOG_DISPLAY);
            const auto announced =
                std::find_if(spec.firmwareRecords.begin(), spec.firmwareRecords.end(), [&](const InputRecord& record) {
                    const SupportedReport report = unpackSupportedReport(record);
                    // Every record gets unpacked, whatever its kind; the match on the first three
                    // bytes decides whether the unpacked fields mean a supported analog display.
                    return std::equal(header.bytes.begin(), header.bytes.begin() + 3, record.bytes.begin()) &&
                           report.selector == bound.selector && report.itemId == bound.item;
                });
            // Must stop here on failure, as the iterator is dereferenced next.
            ASSERT_NE(announced, spec.firmwareRecords.end());
            const SupportedReport report = unpackSupportedReport(*announced);
            EXPECT_LT(report.rawMin, report.rawMax);
        }
    }
    // Without this the loops above would also pass if the binding table held no gauges at all.
    for (std::uint16_t driven :
         {ANALOG_DISPLAY_GEN_LOAD_GAUGE, ANALOG_DISPLAY_PROP_AMPS_GAUGE, ANALOG_DISPLAY_AUD_VOL_GAUGE})
        EXPECT_TRUE(gauges.contains(driven)) << driven;
}

}  // namespace
}  // namespace axo::demo

namespace axo::demo {
namespace {

TEST(AllPagesPanels, AGroupIsPluggedInAfterTheCockpitsOwnPanels) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    const std::size_t own = demoPanelRows().size();
    const auto group = allPagesRowsOfGroup(1, DemoCockpit::kTestGuiDeviceSlots - own);
    DemoCockpit cockpit(backend, 1);
    ASSERT_EQ(cockpit.panelCount(), own + group.size());
    // The first group fills the room exactly, so no slot is left over.
    EXPECT_EQ(cockpit.panelCount(), DemoCockpit::kTestGuiDeviceSlots);
    const std::vector<hid::DeviceInfo> present = backend->enumerate();
    ASSERT_EQ(present.size(), cockpit.panelCount());
    // Relies on the backend listing devices in the order they were plugged in, with the group
    // starting right after the cockpit's own panels.
    for (std::size_t at = 0; at < group.size(); ++at) EXPECT_EQ(present[own + at].productId, group[at].productId);
}

// A host that measures one group after another swaps them in one process.
TEST(AllPagesPanels, AnotherGroupReplacesThePluggedOne) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    const std::size_t own = demoPanelRows().size();
    const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - own;
    DemoCockpit cockpit(backend, 1);
    // Starting from group 1, this covers a swap for another group, removal down to the own panels,
    // and plugging in again from none.
    for (int group : {2, 0, 1}) {
        SCOPED_TRACE(group);
        const auto rows = allPagesRowsOfGroup(group, room);
        EXPECT_EQ(cockpit.plugAllPagesGroup(group), rows.size());
        const std::vector<hid::DeviceInfo> present = backend->enumerate();
        // Counts the own panels too, so it fails if panels of the previous group stay behind in
        // the backend.
        ASSERT_EQ(present.size(), own + rows.size());
        for (std::size_t at = 0; at < rows.size(); ++at) EXPECT_EQ(present[own + at].productId, rows[at].productId);
    }
}

}  // namespace
}  // namespace axo::demo
