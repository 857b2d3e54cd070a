// The program as it runs on the demo cockpit (the item model's routines, the
// library's own demo cockpit, the pages it opens), on real widgets
// offscreen: every page the README shows is open and draws. With
// AXO_SCREENSHOT_DIR set, each is saved there as the README's picture (the
// command is in testgui/shell/README.md).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/main/QtEvents.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

// The tab of the first page made for one of the dialog ids (none: the
// protocol console's), -1 none.
int tabOf(CMainAXODlg& dialog, const std::vector<int>& dialogIds) {
    const int tabs = dialog.window()->tabCount(IDC_TABS);
    for (int tab = 0; tab < tabs; ++tab) {
        const CAXODialog* page = dialog.dialogMgr().pageAt(tab);
        if (!page) continue;
        if (dialogIds.empty() ? page == dialog.dialogMgr().consolePage()
                              : std::find(dialogIds.begin(), dialogIds.end(), page->getDialogId()) != dialogIds.end())
            return tab;
    }
    return -1;
}

TEST(ReadmePictures, EveryPictureIsOfTheRunningProgram) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    const char* folder = std::getenv("AXO_SCREENSHOT_DIR");
    struct Picture {
        const char* file;
        std::vector<int> dialogIds;
    };
    const Picture pictures[] = {
        {"Tolvane-main.png", {}},
        {"Tolvane-main-device-page.png", {133, 136, 158, 159, 181}},
        {"Tolvane-breakers.png", {155, 184, 185, 186}},
        {"Tolvane-avionics-stack.png", {134}},
        {"Tolvane-audio-panel.png", {161}},
    };
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        window.widget()->resize(1200, 760);
        CTestConsoleDlg* console = dialog.dialogMgr().consolePage();
        ASSERT_NE(console, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return console->window()->listCount(IDC_CONSOLE_DATA) > 10; }));
        for (const Picture& picture : pictures) {
            SCOPED_TRACE(picture.file);
            const int tab = tabOf(dialog, picture.dialogIds);
            ASSERT_GE(tab, 0) << "the demo cockpit opens the page";
            window.setCurrentTab(IDC_TABS, tab);
            dialog.dialogMgr().onTabChange();
            dialog.OnPaint();
            QCoreApplication::processEvents();
            const QImage image = window.widget()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (folder) {
                const std::filesystem::path file = std::filesystem::path(folder) / picture.file;
                EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
            }
        }
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
