// The main window on a laptop's screen, on real widgets offscreen with the
// pages the library's demo cockpit opens (every AXO_DEMO group in turn): its
// minimum leaves room on a 1366 x 768 desktop for a title bar and a panel,
// a page taller or wider than its room scrolls instead of being squeezed,
// a status line that wraps is shown whole, and on a laptop's or a
// desktop's screen the window opens as large as its largest page wants,
// within the screen.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

// A 1366 x 768 desktop less a title bar and a panel.
constexpr QSize kLaptopRoom{1280, 700};

// As long as the notices the status line gets (a panel refused, with the rule that mends it).
const std::string kLongStatus =
    "Tolvane may not open the panel at /dev/hidraw7 (permission denied): a udev rule mends it, "
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"04d8\", MODE=\"0660\", TAG+=\"uaccess\", in "
    "/etc/udev/rules.d/70-axo.rules; then unplug the panel and plug it in again. The damaged "
    "configuration was kept aside as AXOConfig.xml.damaged-20261217-143618.";

// The program's own order: the window is shown at the start, and its
// pages come with the ticks that follow.
bool pagesStand(CMainAXODlg& dialog, LinkedVormel& library, int panels) {
    return library.GetDeviceCount() == panels && !dialog.hotPlugUnderWay() && dialog.pacer().resting();
}

std::string sizeText(QSize size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); }

void settle() {
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}

// Every page shown in turn in the window at the laptop's room: each keeps
// at least its minimum size, and the room scrolls to all of it.
void expectEveryPageScrollsWhole(CMainAXODlg& dialog, gui::QtWindow& window) {
    auto* room = dynamic_cast<QScrollArea*>(window.pageArea(IDC_TABS)->parentWidget()->parentWidget());
    ASSERT_NE(room, nullptr) << "the pages lie in no scrolling room";
    for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
        window.setCurrentTab(IDC_TABS, tab);
        dialog.dialogMgr().onTabChange();
        settle();
        const QWidget* shown = dynamic_cast<gui::QtWindow&>(*page->window()).widget();
        SCOPED_TRACE(page->getDialogId());
        EXPECT_GE(shown->height(), shown->minimumSizeHint().height());
        EXPECT_GE(shown->width(), shown->minimumSizeHint().width());
        EXPECT_GE(room->verticalScrollBar()->maximum() + room->viewport()->height(), shown->height());
        EXPECT_GE(room->horizontalScrollBar()->maximum() + room->viewport()->width(), shown->width());
    }
}

TEST(MainWindowSize, TheWindowFitsALaptopScreenWithEveryGroupsPages) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE(group);
        const int panels = static_cast<int>(demo::demoPanelRows().size()) +
                           cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        LinkedVormel library;
        ItemModelRoutines routines;
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        // The start's pages come on the ticks, and the panels of a group arrive one after another.
        ASSERT_TRUE(pumpUntil([&] { return pagesStand(dialog, library, panels); }));
        settle();
        QWidget* widget = window.widget();
        EXPECT_LE(widget->minimumSizeHint().width(), kLaptopRoom.width());
        EXPECT_LE(widget->minimumSizeHint().height(), kLaptopRoom.height());

        widget->resize(kLaptopRoom);
        expectEveryPageScrollsWhole(dialog, window);

        dialog.dialogMgr().reportError(kLongStatus, "Tolvane");
        settle();
        auto* status = dynamic_cast<QLabel*>(window.controlWidget(AXODialogMgr::kStatusLineId));
        ASSERT_NE(status, nullptr);
        EXPECT_GT(status->heightForWidth(status->width()), 2 * status->fontMetrics().lineSpacing());
        EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "the status line is cut";
        EXPECT_LE(widget->minimumSizeHint().height(), kLaptopRoom.height());
        EXPECT_LE(widget->height(), kLaptopRoom.height());

        dialog.OnCancel();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    theLogger().close();
}

// The size each page wants, the largest of them, under the tab bar.
QSize largestPageWants(CMainAXODlg& dialog) {
    QSize largest(0, 0);
    for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
        const QWidget* widget = dynamic_cast<gui::QtWindow&>(*page->window()).widget();
        largest = largest.expandedTo(widget->sizeHint().expandedTo(widget->minimumSizeHint()));
    }
    return largest;
}

// The window opens with every page whole where the screen has the room, and
// no larger than its largest page wants: on a laptop's screen the whole
// height when a page wants more, on a desktop's its largest page's size.
// It opens before the start's pages stand, as the program shows it, and
// takes that size once they do.
TEST(MainWindowSize, TheWindowOpensAsLargeAsItsLargestPageWithinTheScreen) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        const int panels = static_cast<int>(demo::demoPanelRows().size()) +
                           cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        for (const QSize screenSize : {QSize(1366, 768), QSize(1920, 1080)}) {
            SCOPED_TRACE(::testing::Message() << "group " << group << ", screen " << screenSize.width() << " x "
                                              << screenSize.height());
            QScreen* screen = gui::offscreenScreen(screenSize);
            ASSERT_NE(screen, nullptr);
            LinkedVormel library;
            ItemModelRoutines routines;
            CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
            ASSERT_TRUE(dialog.start());
            auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
            window.widget()->move(screen->geometry().topLeft());
            window.show();
            const QSize opening = window.widget()->frameGeometry().size();
            ASSERT_TRUE(pumpUntil([&] { return pagesStand(dialog, library, panels); }));
            settle();
            const QSize frame = window.widget()->frameGeometry().size();
            const QSize available = screen->availableGeometry().size();
            auto* room = dynamic_cast<QScrollArea*>(window.pageArea(IDC_TABS)->parentWidget()->parentWidget());
            ASSERT_NE(room, nullptr);
            const QSize wants = largestPageWants(dialog) + QSize(8, 8);  // the page area's margins
            const std::string screenName = std::to_string(group) + "_" + std::to_string(screenSize.width());
            ::testing::Test::RecordProperty("opening_" + screenName, sizeText(opening));
            ::testing::Test::RecordProperty("pages_" + screenName, sizeText(frame));
            ::testing::Test::RecordProperty("pages_window_" + screenName, sizeText(window.widget()->size()));
            EXPECT_LE(frame.width(), available.width());
            EXPECT_LE(frame.height(), available.height());
            if (room->viewport()->height() < wants.height()) {
                EXPECT_EQ(frame.height(), available.height()) << "room is left below the window";
            } else {
                EXPECT_LE(room->viewport()->height(), wants.height() + 2) << "taller than its largest page wants";
            }
            if (room->viewport()->width() < wants.width()) {
                EXPECT_EQ(frame.width(), available.width()) << "room is left beside the window";
            }
            dialog.OnCancel();
            QCoreApplication::processEvents();
            CTestConsoleDlg::resetFirstPoll();
        }
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
