// The dialog resources, the binding table and the pages' command tables
// checked against each other: every control a command row or a binding row
// names stands on a resource where it can act, and one control id means one
// kind of control on every window that can be open at the same time (every
// page and the main dialog receive the same broadcasts), but for the pairs
// the pages share by design.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/devicepages/base/DevicePageFixture.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/manager/PageFactory.h"

namespace axo::testgui {
namespace {

constexpr int kFirstDialogId = 129;
constexpr int kLastDialogId = 261;

struct Placement {
    int dialogId = 0;
    gui::ControlKind kind = gui::ControlKind::Label;
};

// Control ids that mean different controls on pages shown together, as the
// pages were drawn: the control heads' shared ids, and the overhead gauge
// pages' 3271-3274.
const std::set<int> kKnownSharedIds = {2837, 2839, 2857, 3271, 3272, 3273, 3274};

class PageResourcesCheck : public DevicePageTest {
protected:
    void SetUp() override {
        startWith({});
        for (int dialogId = kFirstDialogId; dialogId <= kLastDialogId; ++dialogId) {
            std::unique_ptr<CAXODialog> page = makeDevicePage(dialogId, dialog->pageServices());
            if (!page) continue;
            page->setDialogId(dialogId);
            pages.emplace(dialogId, std::move(page));
        }
        if (auto info = makeJoystickInfoPage(dialog->pageServices())) pages.emplace(AXODialogMgr::kJoystickDialog, std::move(info));
        addPlacements(kMainDialogId, kMainDialog);
        for (const auto& [dialogId, page] : pages) addPlacements(dialogId, page->resource());
    }

    void addPlacements(int dialogId, const gui::DialogSpec& resource) {
        for (const gui::ControlSpec& control : resource.controls) {
            if (control.id > 0) placements[control.id].push_back({dialogId, control.kind});
        }
    }
    static bool onResource(const gui::DialogSpec& resource, int id) {
        for (const gui::ControlSpec& control : resource.controls) {
            if (control.id == id) return true;
        }
        return false;
    }

    std::map<int, std::unique_ptr<CAXODialog>> pages;
    std::map<int, std::vector<Placement>> placements;
};

// A page class serves several dialog ids with one table (the fixed breaker
// pages, the main device page): a row acts on any of their resources.
TEST_F(PageResourcesCheck, EveryCommandRowNamesAControlOfItsPageClass) {
    ASSERT_FALSE(pages.empty());
    std::map<std::type_index, std::vector<const CAXODialog*>> byClass;
    for (const auto& [dialogId, page] : pages) byClass[std::type_index(typeid(*page))].push_back(page.get());
    for (const auto& [pageClass, servedPages] : byClass) {
        const auto* devicePage = dynamic_cast<const DevicePage*>(servedPages.front());
        if (!devicePage) continue;
        for (const PageCommand& command : devicePage->commands()) {
            for (int id : {command.firstId, command.lastId}) {
                const bool placed = std::any_of(servedPages.begin(), servedPages.end(),
                                                [&](const CAXODialog* page) { return onResource(page->resource(), id); });
                EXPECT_TRUE(placed) << pageClass.name() << " (dialog " << servedPages.front()->getDialogId()
                                    << "): control " << id << " is on none of its resources";
            }
        }
    }
}

TEST_F(PageResourcesCheck, EveryBoundViewStandsOnSomeWindow) {
    for (const BindingRow& row : bindingTable()) {
        for (std::uint8_t at = 0; at < row.viewCount; ++at) {
            const int id = row.views[at].controlId;
            EXPECT_TRUE(placements.contains(id)) << "bound control " << id << " is on no window";
        }
    }
}

TEST_F(PageResourcesCheck, OneControlIdIsOneKindOfControlOnEveryWindow) {
    std::set<int> shared;
    for (const auto& [id, where] : placements) {
        for (const Placement& placed : where) {
            if (placed.kind == where.front().kind) continue;
            if (kKnownSharedIds.contains(id)) {
                shared.insert(id);
                continue;
            }
            ADD_FAILURE() << "control " << id << " is kind " << static_cast<int>(where.front().kind) << " on dialog "
                          << where.front().dialogId << " but kind " << static_cast<int>(placed.kind) << " on dialog "
                          << placed.dialogId;
        }
    }
    // The known pairs are still drawn so; one that no longer is leaves the list.
    EXPECT_EQ(shared, kKnownSharedIds);
}

}  // namespace
}  // namespace axo::testgui
