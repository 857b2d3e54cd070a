// The avionics stack page on real Qt widgets (offscreen) on the demo
// cockpit: a unit test runs from the GUI layer's timer and lights its lamps,
// and the automatic test starts and stops without holding the GUI. The
// page's clock runs fast, so that the pauses pass at once. With
// AXO_SCREENSHOT set, the window is saved there as a PNG (the README's
// picture).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// Runs the page's sequence on the test clock, a tick at a time, with the
// GUI's events between ticks, until the condition holds; the sequence's own
// timer runs as well. Bounded by the number of ticks, not by time.
bool stepUntil(TimedSequence& sequence, const std::function<bool()>& condition) {
    constexpr int kTicksOnlyAHangNeeds = 1'000'000;
    for (int tick = 0; tick < kTicksOnlyAHangNeeds; ++tick) {
        QCoreApplication::processEvents();
        if (condition()) return true;
        sequence.tick();
    }
    return condition();
}

void click(gui::QtWindow& page, int id) {
    QWidget* widget = page.controlWidget(id);
    ASSERT_NE(widget, nullptr) << id;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

TEST(AvionicsStackQt, UnitAndAutomaticTestsRunOnTheGuiThreadsTimer) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        window.widget()->resize(1100, 760);
        AXODialogMgr& manager = dialog.dialogMgr();
        CAvionicsStackDlg* stack = nullptr;
        int tab = 0;
        for (; tab < window.tabCount(IDC_TABS) && !stack; ++tab)
            stack = dynamic_cast<CAvionicsStackDlg*>(manager.pageAt(tab));
        ASSERT_NE(stack, nullptr) << "the demo cockpit's avionics stack has its page";
        window.setCurrentTab(IDC_TABS, tab - 1);
        manager.onTabChange();
        stack->sequence().setClock([at = std::chrono::steady_clock::now()]() mutable {
            return at += std::chrono::seconds(1);
        });
        auto& page = dynamic_cast<gui::QtWindow&>(*stack->window());
        EXPECT_TRUE(page.widget()->isVisible());

        page.setText(1144, "12345");
        page.setText(1160, "11800");
        click(page, 1167);
        click(page, 1216);
        EXPECT_FALSE(page.isEnabled(1216));
        ASSERT_TRUE(stepUntil(stack->sequence(), [&] { return page.isEnabled(1216); }));
        EXPECT_EQ(page.text(1219), "nm");
        EXPECT_FALSE(stack->sequence().busy());

        click(page, CAvionicsStackDlg::kStartAutoId);
        EXPECT_EQ(page.text(CAvionicsStackDlg::kStartAutoId), "Stop AUTO");
        EXPECT_FALSE(page.isEnabled(1216));
        ASSERT_TRUE(stepUntil(stack->sequence(), [&] { return stack->sequence().busy(); }));
        click(page, CAvionicsStackDlg::kStartAutoId);
        EXPECT_EQ(page.text(CAvionicsStackDlg::kStartAutoId), "Stopping");
        ASSERT_TRUE(stepUntil(stack->sequence(),
                              [&] { return page.text(CAvionicsStackDlg::kStartAutoId) == "Start AUTO"; }));
        EXPECT_TRUE(page.isEnabled(1216));
        EXPECT_FALSE(stack->isAutoTestRunning());
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            EXPECT_TRUE(window.widget()->grab().save(file, "PNG"));
        }
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
