#include "democockpit/DemoCockpit.h"

#include <gtest/gtest.h>
#include <set>

#include "hidcore/device/HidDevice.h"
#include "platform/hid/EmulatedBackend.h"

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
