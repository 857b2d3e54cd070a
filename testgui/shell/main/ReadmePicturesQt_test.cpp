// The program as it runs on the demo cockpit (the item model's routines, the
// library's own demo cockpit with each group of its all-pages panels in
// turn, the pages it opens), on real widgets offscreen: every page the
// README shows is open and draws, in the window shown at the start as the
// program shows it, at the size it takes once its pages stand on a
// 1366 x 768 screen, framed (scripts/grab-pictures gives it a window
// manager's frame: FramedDisplay.h). With AXO_SCREENSHOT_DIR set, each is
// saved there as the README's picture (scripts/grab-pictures runs it).

#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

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

// A README picture: the first page of the dialog id whose devices include
// the product (product 0: the protocol console), after the clicks a user
// makes to show what the README says of it.
struct Picture {
    const char* file;
    int productId;
    int dialogId;
    std::vector<int> clicks;
};

const Picture kPictures[] = {
    {"Tolvane-main.png", 0, 0, {}},
    {"Tolvane-master-turbo.png", 0xD001, 0, {}},
    {"Tolvane-main-device-page.png", 0xC200, 0, {}},
    {"Tolvane-breakers.png", 0xD00C, 0, {}},
    {"Tolvane-avionics-stack.png", 0xD02F, 0, {}},
    {"Tolvane-audio-panel.png", 0xD00F, 0, {}},
    {"Tolvane-flaps.png", 0xD004, 0, {1089}},
    {"Tolvane-cessna.png", 0xD02A, 0, {}},
    {"Tolvane-yoke.png", 0xD014, 0, {}},
    {"Tolvane-turboprop-annunciators.png", 0xB200, 153, {1611, 1617, 1661}},
    {"Tolvane-kingair-gauges.png", 0xD057, 0, {}},
    {"Tolvane-kingair-pilot-right.png", 0xD052, 0, {2880}},
    {"Tolvane-kingair-pilot-cb.png", 0xD05D, 0, {}},
    {"Tolvane-kodiak.png", 0xD041, 0, {1489}},
    {"Tolvane-helicopter.png", 0xD04B, 0, {}},
    {"Tolvane-gmc710.png", 0xD046, 0, {2854, 2851, 2857}},
    {"Tolvane-737.png", 0xD017, 0, {}},
};

// The group of all-pages panels that brings the product (0: the cockpit's own).
int groupOf(int productId) {
    for (const demo::DemoPanelRow& own : demo::demoPanelRows()) {
        if (own.productId == productId) return 0;
    }
    const std::size_t room = demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size();
    for (int group = 1; group <= demo::allPagesGroupCount(); ++group) {
        for (const demo::AllPagesPanelRow& row : demo::allPagesRowsOfGroup(group, room)) {
            if (row.productId == productId) return group;
        }
    }
    return -1;
}

bool shows(CMainAXODlg& dialog, VormelApi& library, const CAXODialog& page, const Picture& picture) {
    if (picture.productId == 0) return &page == dialog.dialogMgr().consolePage();
    if (picture.dialogId != 0 && page.getDialogId() != picture.dialogId) return false;
    const std::vector<int>& devices = page.deviceIndices();
    return std::any_of(devices.begin(), devices.end(),
                       [&](int index) { return library.GetPid(index) == picture.productId; });
}

int tabOf(CMainAXODlg& dialog, VormelApi& library, const Picture& picture) {
    for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
        if (shows(dialog, library, *page, picture)) return tab;
    }
    return -1;
}

std::string openPages(CMainAXODlg& dialog, VormelApi& library) {
    std::ostringstream text;
    for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
        text << " " << page->getDialogId() << std::hex;
        for (int index : page->deviceIndices()) text << ":" << library.GetPid(index);
        text << std::dec;
    }
    return text.str();
}

void clickOn(CAXODialog& page, int controlId) {
    auto* window = dynamic_cast<gui::QtWindow*>(page.window());
    ASSERT_NE(window, nullptr);
    QWidget* widget = window->controlWidget(controlId);
    ASSERT_NE(widget, nullptr) << controlId;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void grab(CMainAXODlg& dialog, VormelApi& library, const Picture& picture) {
    auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
    int tab = -1;
    // The panels of a group arrive one after another, and the window takes
    // the size their pages want once they stand (its pages laid out again
    // while the ticks rest).
    ASSERT_TRUE(pumpUntil([&] {
        return (tab = tabOf(dialog, library, picture)) >= 0 && !dialog.hotPlugUnderWay() && dialog.pacer().resting();
    }))
        << "the demo cockpit opens no such page; open:" << openPages(dialog, library);
    // Every group's pages want more than a laptop's screen has: the window takes its room.
    const QWidget& widget = *window.widget();
    EXPECT_EQ(widget.frameGeometry().size(), widget.screen()->availableGeometry().size());
    window.setCurrentTab(IDC_TABS, tab);
    dialog.dialogMgr().onTabChange();
    CAXODialog* page = dialog.dialogMgr().pageAt(tab);
    page->refreshFromDevices();
    for (int controlId : picture.clicks) clickOn(*page, controlId);
    dialog.OnPaint();
    QCoreApplication::processEvents();
    const QImage image = window.widget()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const char* folder = std::getenv("AXO_SCREENSHOT_DIR")) {
        const std::filesystem::path file = std::filesystem::path(folder) / picture.file;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
    }
}

TEST(ReadmePictures, EveryPictureIsOfTheRunningProgram) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    std::set<const Picture*> taken;
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE(group);
        cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        LinkedVormel library;
        ItemModelRoutines routines;
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        // Shown before the start's pages stand, on a laptop's 1366 x 768 screen.
        QScreen* laptop = gui::offscreenScreen(QSize(1366, 768));
        ASSERT_NE(laptop, nullptr);
        window.widget()->move(laptop->geometry().topLeft());
        window.show();
        ASSERT_TRUE(gui::openedFramed(*window.widget()));
        // The console's page comes with the start's pages.
        ASSERT_TRUE(pumpUntil([&] {
            const CTestConsoleDlg* console = dialog.dialogMgr().consolePage();
            return console && console->window()->listCount(IDC_CONSOLE_DATA) > 10;
        }));
        for (const Picture& picture : kPictures) {
            if (groupOf(picture.productId) != group && picture.productId != 0) continue;
            if (taken.contains(&picture)) continue;
            SCOPED_TRACE(picture.file);
            grab(dialog, library, picture);
            taken.insert(&picture);
        }
        dialog.OnCancel();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    EXPECT_EQ(taken.size(), std::size(kPictures)) << "a picture's product is on no panel of the demo cockpit";
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
