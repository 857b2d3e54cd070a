#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "democockpit/AllPagesPanels.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <set>

#include "hidcore/device/HidDevice.h"
#include "hidcore/names/ItemIds.h"
#include "platform/hid/EmulatedBackend.h"

// This test program is a host that takes the cockpit's hand.
namespace {
const AXODemoCockpitControl* attached = nullptr;
int attachCalls = 0;
}  // namespace
extern "C" void AXODemoCockpitAttached(const AXODemoCockpitControl* control) {
    attached = control;
    ++attachCalls;
}

namespace axo::demo {
namespace {

TEST(DemoCockpitTest, EveryRowIsAPanelAndTheSweepingOnesSendJoystickReports) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    DemoCockpit cockpit(backend);
    const std::span<const DemoPanelRow> rows = demoPanelRows();
    ASSERT_EQ(cockpit.panelCount(), rows.size());
    const std::vector<hid::DeviceInfo> present = backend->enumerate();
    ASSERT_EQ(present.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(present[i].productId, rows[i].productId);
        EXPECT_EQ(cockpit.panel(i).items().size(), rows[i].items.size());
        if (!rows[i].sweepsJoystick) continue;
        hid::OpenResult open = backend->open(present[i].path);
        ASSERT_TRUE(open.handle) << open.error;
        std::array<std::uint8_t, 64> report{};
        const hid::ReadResult read = open.handle->read(report, std::chrono::seconds(20));
        ASSERT_EQ(read.status, hid::IoStatus::ok);
        EXPECT_EQ(report[0], kJoystickReportId);
        EXPECT_EQ(read.bytes, 1 + kJoystickRecordSize);
    }
}

TEST(DemoCockpitTest, RowsHaveDistinctProductIdsAndItems) {
    std::set<std::uint16_t> ids;
    for (const DemoPanelRow& row : demoPanelRows()) {
        EXPECT_TRUE(ids.insert(row.productId).second) << row.productId;
        EXPECT_FALSE(row.items.empty());
        const PanelSpec spec = panelSpecOf(row);
        // Every item and output announced, plus the firmware date and version.
        EXPECT_EQ(spec.firmwareRecords.size(), row.items.size() + row.outputs.size() + 2);
    }
}

// A gauge announced with equal ends would be sent that one value whatever
// it is told to show.
TEST(DemoCockpitTest, EveryAnnouncedGaugeSpansARange) {
    for (const DemoPanelRow& row : demoPanelRows()) {
        for (const InputRecord& record : panelSpecOf(row).firmwareRecords) {
            if (record.itemClass() != CLASS_METADATA || record.subCode() != METADATA_SUPPORTED_REPORT) continue;
            const SupportedReport report = unpackSupportedReport(record);
            if (report.announcedClass != CLASS_ANALOG_DISPLAY) continue;
            EXPECT_NE(report.rawMin, report.rawMax)
                << std::hex << "panel 0x" << row.productId << ", gauge " << std::dec << report.itemId;
        }
    }
}

TEST(DemoCockpitTest, AHostMovesItsItemsAndWatchesItsCommandsUntilItIsUnplugged) {
    const int callsBefore = attachCalls;
    {
        auto backend = std::make_shared<hid::EmulatedBackend>();
        DemoCockpit cockpit(backend);
        ASSERT_NE(attached, nullptr);
        // A record is taken only while the system holds the panel open.
        const hid::OpenResult open = backend->open(cockpit.panel(1).path());
        ASSERT_TRUE(open.handle) << open.error;
        const PanelItem nav{CLASS_DIGITAL_CONTROL, 0, SWITCH_NAV, 0};
        EXPECT_EQ(attached->operate(attached->cockpit, 0xD001, nav.itemClass, 0, nav.item, nav.value), 1);
        const auto items = cockpit.panel(1).items();
        EXPECT_NE(std::find(items.begin(), items.end(), nav), items.end());
        EXPECT_EQ(attached->operate(attached->cockpit, 0x1234, nav.itemClass, 0, nav.item, 0), 0) << "no such panel";
        // Nothing was sent to it; a negative wait is no wait.
        EXPECT_EQ(attached->awaitCommand(attached->cockpit, 0xD001, CLASS_ANNUNCIATOR, ANN_MAST_WARN, 1, -5), 0);
        EXPECT_EQ(attached->awaitCommand(attached->cockpit, 0x1234, CLASS_ANNUNCIATOR, ANN_MAST_WARN, 1, 0), 0);
    }
    EXPECT_EQ(attached, nullptr);
    EXPECT_EQ(attachCalls, callsBefore + 2);
}

// The yoke acknowledges its trim settings as a yoke does: hand turns and
// limits with the elevator's limits report, a takeoff range with its own.
TEST(DemoCockpitTest, TheYokeAcknowledgesItsTrimSettings) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    DemoCockpit cockpit(backend);
    std::size_t yoke = cockpit.panelCount();
    for (std::size_t i = 0; i < cockpit.panelCount(); ++i)
        if (cockpit.panel(i).productId() == 0xD014) yoke = i;
    ASSERT_LT(yoke, cockpit.panelCount());
    const hid::OpenResult open = backend->open(cockpit.panel(yoke).path());
    ASSERT_TRUE(open.handle) << open.error;
    struct Case {
        HidCommand command;
        int answerSubCode;
        // A takeoff range's answer: the range the yoke holds, never a 0
        // bound, which would ask the host to send the range again.
        std::optional<TakeoffRange> heldRange;
    };
    const Case cases[] = {{pack(TrimSensitivity{250, 0}), METADATA_TRIM_CONTROL_LIMITS, {}},
                          {pack(TakeoffRange{455, 545}), METADATA_ELEVATOR_TAKEOFF_RANGE, TakeoffRange{455, 545}},
                          {pack(TakeoffRange{0, 46}), METADATA_ELEVATOR_TAKEOFF_RANGE, TakeoffRange{455, 46}},
                          {trimLimitsCommand(100, 900), METADATA_TRIM_CONTROL_LIMITS, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command.subCode()));
        std::array<std::uint8_t, kOutputReportSize> output{kCommandReportId};
        std::copy(c.command.bytes.begin(), c.command.bytes.end(), output.begin() + 1);
        ASSERT_EQ(open.handle->write(output), hid::IoStatus::ok);
        // The yoke's joystick reports come in between; the answer is the next item record.
        std::array<std::uint8_t, 64> report{};
        do {
            const hid::ReadResult read = open.handle->read(report, std::chrono::seconds(20));
            ASSERT_EQ(read.status, hid::IoStatus::ok);
        } while (report[0] != kItemReportId);
        EXPECT_EQ(report[1], CLASS_METADATA);
        EXPECT_EQ(report[2], c.answerSubCode);
        if (!c.heldRange) continue;
        EXPECT_EQ(report[3] | (report[4] << 8), c.heldRange->min);
        EXPECT_EQ(report[5] | (report[6] << 8), c.heldRange->max);
    }
}

// The console's levers rest until it is put in calibration mode, and the
// mode switch wakes them: they move as a user works them.
TEST(DemoCockpitTest, TheConsolesLeversMoveOnceItIsInCalibrationMode) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    DemoCockpit cockpit(backend);
    std::size_t console = cockpit.panelCount();
    for (std::size_t i = 0; i < cockpit.panelCount(); ++i)
        if (cockpit.panel(i).productId() == 0xD02A) console = i;
    ASSERT_LT(console, cockpit.panelCount());
    const hid::OpenResult open = backend->open(cockpit.panel(console).path());
    ASSERT_TRUE(open.handle) << open.error;
    // The calibration protocol's mode request {254, 0, 2, on}, the kind in two bytes.
    std::array<std::uint8_t, kOutputReportSize> modeOn{kCommandReportId, CLASS_CALIBRATE, 0, 2, 0, 1};
    ASSERT_EQ(open.handle->write(modeOn), hid::IoStatus::ok);
    std::set<std::vector<std::uint8_t>> throttleRecords;  // the position is all that differs
    while (throttleRecords.size() < 2) {
        std::array<std::uint8_t, 64> report{};
        const hid::ReadResult read = open.handle->read(report, std::chrono::seconds(20));
        ASSERT_EQ(read.status, hid::IoStatus::ok) << "the levers do not move";
        InputRecord record;
        std::copy_n(report.begin() + 1, kInputRecordSize, record.bytes.begin());
        if (report[0] == kItemReportId && record.itemClass() == CLASS_ANALOG_CONTROL &&
            record.itemId() == CONTROLS_THROTTLES)
            throttleRecords.emplace(record.bytes.begin(), record.bytes.end());
    }
}

// To the library an input is one item on its selector, whichever panel
// reports it: two panels that carry it would mirror each other (a breaker
// pulled on one shows on the other's pages). In every setting of AXO_DEMO
// (none, all, all:2, ...) no two panels carry one input on one selector.
TEST(DemoCockpitTest, NoTwoPanelsOfASettingCarryOneInputOnOneSelector) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    DemoCockpit cockpit(backend);
    for (int group = 0; group <= allPagesGroupCount(); ++group) {
        SCOPED_TRACE(group);
        cockpit.plugAllPagesGroup(group);
        std::map<std::tuple<int, int, int>, std::vector<std::uint16_t>> carriers;  // class, selector, item
        for (std::size_t i = 0; i < cockpit.panelCount(); ++i) {
            for (const PanelItem& item : cockpit.panel(i).items())
                carriers[{item.itemClass, item.selector, item.item}].push_back(cockpit.panel(i).productId());
        }
        std::string shared;
        for (const auto& [key, panels] : carriers) {
            if (panels.size() < 2) continue;
            shared += " class " + std::to_string(std::get<0>(key)) + " selector " + std::to_string(std::get<1>(key)) +
                      " item " + std::to_string(std::get<2>(key)) + " on";
            for (std::uint16_t panel : panels) shared += " " + std::to_string(panel);
        }
        EXPECT_EQ(shared, "");
    }
}

// A breaker reports where it sits on its panel; a breaker without a place
// reports none.
TEST(DemoCockpitTest, BreakersReportTheirRowAndColumn) {
    const CircuitBreakerRecord placed = unpackCircuitBreaker(itemRecord({CLASS_CIRCUIT_BREAKER, 0, 7, 2, 3, 9}));
    EXPECT_TRUE(placed.hasRowColumn());
    EXPECT_EQ(placed.state, 2);
    EXPECT_EQ(placed.row, 3);
    EXPECT_EQ(placed.column, 9);
    EXPECT_FALSE(unpackCircuitBreaker(itemRecord({CLASS_CIRCUIT_BREAKER, 0, 7, 2})).hasRowColumn());
}

}  // namespace
}  // namespace axo::demo
