// What the page manager asks the library while panels leave: the library
// empties a panel's slot as soon as the panel is gone, and the tick takes
// the removals one at a time later. Every question about an emptied slot
// costs a failure line per selector in the library's log, so nothing may
// ask what such a slot carries, however the pages are painted meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/version/OwnFile.h"
#include "testgui/shell/testsupport/CockpitVormel.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// The demo cockpit whose emptied slots count the questions about them.
class EmptyingCockpit : public CockpitVormel {
public:
    void empty(int slot) {
        slots[static_cast<std::size_t>(slot)] = -1;
        queueRemoval(slot);
    }
    int GetSelectorForItem(int index, std::uint8_t itemClass, std::uint16_t item) override {
        if (GetPid(index) == -1) ++asksOfEmptied;
        return CockpitVormel::GetSelectorForItem(index, itemClass, item);
    }
    int GetSelectorForOutput(int index, std::uint8_t itemClass, std::uint16_t item) override {
        if (GetPid(index) == -1) ++asksOfEmptied;
        return CockpitVormel::GetSelectorForOutput(index, itemClass, item);
    }
    int asksOfEmptied = 0;
};

class HotPlugQueries : public ShellTest {
protected:
    ~HotPlugQueries() override {
        if (dialog) dialog->OnCancel();
    }
    void open(int group) {
        for (auto& panel : ownPanels()) cockpit.plugPanel(std::move(panel));
        for (auto& panel : allPagesPanels(group)) cockpit.plugPanel(std::move(panel));
        dialog = std::make_unique<CMainAXODlg>(toolkit, cockpit, model, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
    }
    // A tick, then every view and every input painted again.
    void tickAndPaint() {
        dialog->OnTimer(0);
        model.refreshAllControlViews();
        model.forceRefresh();
        model.pollInputs();
    }
    std::set<int> slotsOnPages() const {
        std::set<int> slots;
        for (const auto& page : dialog->dialogMgr().pages()) slots.insert(page->deviceIndices().begin(), page->deviceIndices().end());
        return slots;
    }

    EmptyingCockpit cockpit;
    OutputState outputs;
    ItemModelRoutines model{outputs};
    std::unique_ptr<CMainAXODlg> dialog;
};

TEST_F(HotPlugQueries, NothingAsksWhatAnEmptiedSlotCarries) {
    open(1);
    tickAndPaint();
    const std::set<int> onPages = slotsOnPages();
    ASSERT_GE(onPages.size(), 20u);
    std::vector<int> leaving(onPages.begin(), std::next(onPages.begin(), 12));
    for (int slot : leaving) cockpit.empty(slot);
    for (std::size_t tick = 0; tick <= leaving.size() + 2; ++tick) tickAndPaint();
    for (int slot : leaving) EXPECT_FALSE(slotsOnPages().contains(slot)) << "slot " << slot << " is forgotten";
    EXPECT_EQ(cockpit.asksOfEmptied, 0);
}

}  // namespace
}  // namespace axo::testgui
