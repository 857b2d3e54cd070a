#include "democockpit/AllPagesPanels.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidRecords.h"
#include "platform/hid/EmulatedBackend.h"

namespace axo::demo {
namespace {

TEST(AllPagesPanels, TheSettingNamesAGroup) {
    const struct {
        const char* setting;
        int group;
    } cases[] = {{"all", 1}, {"all:1", 1}, {"all:2", 2}, {"", 0}, {"ALL", 0}, {"all:", 0},
                 {"all:0", 0}, {"all:-1", 0}, {"all:2x", 0}, {"some", 0}, {"all:99999999999", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(allPagesGroup(c.setting), c.group);
    }
}

TEST(AllPagesPanels, TheGroupsTakeEveryRowOnceAndFitTheRoom) {
    const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - demoPanelRows().size();
    std::size_t taken = 0;
    for (int group = 1; !allPagesRowsOfGroup(group, room).empty(); ++group) {
        const auto rows = allPagesRowsOfGroup(group, room);
        EXPECT_LE(rows.size(), room);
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
            EXPECT_NE(std::find(spec.items.begin(), spec.items.end(),
                                PanelItem{decides.itemClass, decides.selector, decides.item, 0}),
                      spec.items.end());
        }
        const bool reportsLayout =
            std::any_of(spec.firmwareRecords.begin(), spec.firmwareRecords.end(), [&](const InputRecord& record) {
                return record.bytes == metadataRecord(METADATA_LAYOUT_SELECTION, row.layout.value_or(0)).bytes;
            });
        EXPECT_EQ(reportsLayout, row.layout.has_value());
    }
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
    EXPECT_EQ(cockpit.panelCount(), DemoCockpit::kTestGuiDeviceSlots);
    const std::vector<hid::DeviceInfo> present = backend->enumerate();
    ASSERT_EQ(present.size(), cockpit.panelCount());
    for (std::size_t at = 0; at < group.size(); ++at) EXPECT_EQ(present[own + at].productId, group[at].productId);
}

// A host that measures one group after another swaps them in one process.
TEST(AllPagesPanels, AnotherGroupReplacesThePluggedOne) {
    auto backend = std::make_shared<hid::EmulatedBackend>();
    const std::size_t own = demoPanelRows().size();
    const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - own;
    DemoCockpit cockpit(backend, 1);
    for (int group : {2, 0, 1}) {
        SCOPED_TRACE(group);
        const auto rows = allPagesRowsOfGroup(group, room);
        EXPECT_EQ(cockpit.plugAllPagesGroup(group), rows.size());
        const std::vector<hid::DeviceInfo> present = backend->enumerate();
        ASSERT_EQ(present.size(), own + rows.size());
        for (std::size_t at = 0; at < rows.size(); ++at) EXPECT_EQ(present[own + at].productId, rows[at].productId);
    }
}

}  // namespace
}  // namespace axo::demo
