// A panel plugged back into a running program shows again what its pages
// show, on real widgets (offscreen) on the library's demo cockpit: every
// page's lamps, buttons and sliders operated, then each panel that holds
// outputs unplugged and plugged back; within a few ticks it holds what it
// held before (the panel's own record of what it was last sent).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/qt/QtWindow.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/testsupport/DemoCockpitDialogQt.h"
#include "testgui/shell/main/MainDialogSpec.h"

namespace axo::testgui {
namespace {

using Clock = std::chrono::steady_clock;

class ReplugOutputsQt : public DemoCockpitDialogQt {
protected:
    static int countOf(const std::string& outputs) {
        return outputs.empty() ? 0 : static_cast<int>(std::count(outputs.begin(), outputs.end(), ' ')) + 1;
    }

    // Each lamp and button clicked once, each slider moved to its end: what
    // a tester sets before re-seating a cable.
    static void operateEveryBox(CAXODialog& page) {
        auto* window = dynamic_cast<gui::QtWindow*>(page.window());
        ASSERT_NE(window, nullptr);
        const std::vector<TimedSequence*> sequences = timedSequencesOf(page);
        leapClocks(sequences);
        using enum gui::ControlKind;
        for (const gui::ControlSpec& spec : page.resource().controls) {
            QWidget* widget = spec.id > 0 ? window->controlWidget(spec.id) : nullptr;
            if (!widget || !widget->isEnabled() || !widget->isVisible()) continue;
            if (spec.kind == Slider || spec.kind == VerticalSlider) QTest::keyClick(widget, Qt::Key_End);
            else if (spec.kind == Lamp || spec.kind == Button || spec.kind == CheckBox || spec.kind == Radio)
                QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            runOut(sequences);
        }
        for (TimedSequence* sequence : sequences) sequence->clear();
    }

    std::vector<const CAXODialog*> pagesOf(int slot) const {
        std::vector<const CAXODialog*> pages;
        for (const auto& page : dialog->dialogMgr().pages())
            if (page->hasDevice(slot)) pages.push_back(page.get());
        return pages;
    }
};

// Whether its pages stood meanwhile (their other panels keep them) or are
// made anew for it, they send it what they show.
TEST_F(ReplugOutputsQt, APanelPluggedBackHoldsWhatItsPagesShowWithinAFewTicks) {
    startDialog();
    if (HasFatalFailure()) return;
    dialog->pageServices().pause = [](std::chrono::milliseconds) {};
    auto& main = dynamic_cast<gui::QtWindow&>(*dialog->window());
    main.show();
    AXODialogMgr& manager = dialog->dialogMgr();
    for (int tab = 0; CAXODialog* page = manager.pageAt(tab); ++tab) {
        if (page->deviceIndices().empty()) continue;  // the joystick list and the console
        main.setCurrentTab(IDC_TABS, tab);
        manager.onTabChange();
        operateEveryBox(*page);
        if (HasFatalFailure()) return;
    }
    // What each panel holds, before any of them is unplugged.
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    std::map<int, std::string> heldBefore;
    for (int slot = 0; slot < kDeviceSlots; ++slot) {
        if (const int productId = library.GetPid(slot); productId >= 0) heldBefore[slot] = held(productId);
    }
    int checked = 0;
    for (const auto& [slot, before] : heldBefore) {
        const int productId = library.GetPid(slot);
        if (before.empty() || productId < 0) continue;
        SCOPED_TRACE(::testing::Message() << "panel 0x" << std::hex << productId);
        ++checked;
        ASSERT_TRUE(pumpUntil([&] { return settled(); }));
        ASSERT_EQ(cockpit->setPlugged(cockpit->cockpit, static_cast<std::uint16_t>(productId), 0, 0), 1);
        ASSERT_TRUE(pumpUntil([&] { return library.GetPid(slot) < 0 && pagesOf(slot).empty() && settled(); }));
        ASSERT_EQ(cockpit->setPlugged(cockpit->cockpit, static_cast<std::uint16_t>(productId), 0, 1), 1);
        std::string after;
        EXPECT_TRUE(pumpUntil([&] { return (after = held(productId)) == before; }))
            << "before: " << before << "\nafter:  " << after;
        std::printf("panel 0x%04X: %d outputs held before its unplug, %d after its return\n", productId,
                    countOf(before), countOf(after));
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace axo::testgui
