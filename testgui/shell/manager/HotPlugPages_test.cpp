// Panels plugged into a running dialog get their pages over several ticks,
// a page a tick at the least budget, and once the run has settled the tabs
// are those the same panels get at start-up; the settle's parts come on
// ticks of their own. A panel that leaves before all its pages are made
// gets no more of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/version/OwnFile.h"
#include "testgui/shell/testsupport/CockpitVormel.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// The demo cockpit whose arrivals plug the panels queued for them.
class ArrivingCockpit : public CockpitVormel {
public:
    void arrive(Panel panel) {
        queueArrival(panel.productId);
        arriving_.push_back(std::move(panel));
    }
    int AddVidDeviceInstance(int, int, int) override {
        Panel panel = std::move(arriving_.front());
        arriving_.pop_front();
        return plugPanel(std::move(panel));
    }

private:
    std::deque<Panel> arriving_;
};

class HotPlugPages : public ShellTest {
protected:
    // The dialog calls the routines and the library up to its end, so it goes first.
    ~HotPlugPages() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }
    void open(CockpitVormel& library, std::vector<CockpitVormel::Panel> panels) {
        for (auto& panel : panels) library.plugPanel(std::move(panel));
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, model, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        dialog->setPageBudget(std::chrono::steady_clock::duration::zero());
    }
    // The tabs of the device pages (the joystick page comes with a device's last page).
    std::vector<std::string> deviceTabs() {
        std::vector<std::string> tabs = tabCaptions();
        std::erase(tabs, "Joystick Info");
        return tabs;
    }
    bool onAPage(int slot) const {
        return std::ranges::any_of(dialog->dialogMgr().pages(), [slot](const auto& page) {
            return std::ranges::find(page->deviceIndices(), slot) != page->deviceIndices().end();
        });
    }
    // Ticks, each watched, until the arrivals are taken and their run has settled.
    void tickUntilSettled(const std::function<void()>& watchedTick) {
        for (int tick = 0, quiet = 0; tick < 5000 && quiet < 2; ++tick) {
            watchedTick();
            quiet = cockpit.arrivals.empty() && !dialog->hotPlugUnderWay() ? quiet + 1 : 0;
        }
        EXPECT_FALSE(manager().pageWorkQueued());
    }

    ArrivingCockpit cockpit;
    OutputState outputs;
    ItemModelRoutines model{outputs};
};

TEST_F(HotPlugPages, ArrivingPanelsGetAPageATickAndEndWithTheTabsOfAStartup) {
    std::vector<std::string> atStartup;
    {
        CockpitVormel startup;
        std::vector<CockpitVormel::Panel> panels = ownPanels();
        for (auto& panel : allPagesPanels(1)) panels.push_back(std::move(panel));
        open(startup, std::move(panels));
        atStartup = tabCaptions();
        dialog->OnCancel();
        dialog.reset();
    }
    open(cockpit, ownPanels());
    for (auto& panel : allPagesPanels(1)) cockpit.arrive(std::move(panel));
    std::size_t mostNewTabs = 0;
    bool settingsWithTheList = false;
    tickUntilSettled([&] {
        const std::size_t tabs = deviceTabs().size();
        const int listLines = mainWindow().listCount(IDC_DEVICE_INFO);
        cockpit.clearCalls();
        dialog->OnTimer(0);
        const std::size_t added = deviceTabs().size() - tabs;
        mostNewTabs = std::max(mostNewTabs, added);
        if (mainWindow().listCount(IDC_DEVICE_INFO) == listLines) return;
        settingsWithTheList |= std::ranges::any_of(
            cockpit.calls(), [](const std::string& call) { return call.starts_with("SetElevatorTrim"); });
    });
    EXPECT_EQ(mostNewTabs, 1u) << "a tick made several pages";
    EXPECT_FALSE(settingsWithTheList) << "the list and the settings in one tick";
    EXPECT_EQ(tabCaptions(), atStartup);
}

TEST_F(HotPlugPages, APanelThatLeavesBeforeItsPagesAreMadeGetsNoMore) {
    open(cockpit, ownPanels());
    const std::vector<std::string> before = tabCaptions();
    std::vector<CockpitVormel::Panel> group = allPagesPanels(1);
    const auto stack = std::ranges::find(group, 0xC201, &CockpitVormel::Panel::productId);
    ASSERT_NE(stack, group.end());
    cockpit.arrive(std::move(*stack));
    const int slot = static_cast<int>(ownPanels().size());
    ASSERT_TRUE(tickUntil([&] { return onAPage(slot); }));
    ASSERT_TRUE(manager().pageWorkQueued()) << "its pages were made at once";
    cockpit.queueRemoval(slot);
    tickUntilSettled([&] { dialog->OnTimer(0); });
    EXPECT_FALSE(onAPage(slot));
    EXPECT_EQ(tabCaptions(), before);
}

}  // namespace
}  // namespace axo::testgui
