#pragma once
// For the pages' tests on real widgets (offscreen): the main dialog with the
// model's routines on the demo cockpit, one of its device pages shown in its
// tab, clicks as a user makes them, and the window saved as a PNG where
// AXO_SCREENSHOT names a file.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

class DemoPageQtTest : public ::testing::Test {
protected:
    ~DemoPageQtTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
        QCoreApplication::processEvents();
        theLogger().close();
    }

    // Starts on the demo cockpit and shows the page of that dialog id in its tab.
    gui::QtWindow* showPage(int dialogId) {
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines,
                                               ProgramFiles{version::ownExecutable(), {}});
        if (!dialog->start() || !awaitStartPages(*dialog)) return nullptr;
        dialog->pacer().stop();  // no tick repaints between the clicks
        auto& main = dynamic_cast<gui::QtWindow&>(*dialog->window());
        main.show();
        main.widget()->resize(1100, 720);
        AXODialogMgr& manager = dialog->dialogMgr();
        for (int tab = 0; CAXODialog* page = manager.pageAt(tab); ++tab) {
            if (page->getDialogId() != dialogId) continue;
            main.setCurrentTab(IDC_TABS, tab);
            manager.onTabChange();
            return dynamic_cast<gui::QtWindow*>(page->window());
        }
        return nullptr;
    }
    static void click(gui::QtWindow& page, int controlId) {
        QWidget* widget = page.controlWidget(controlId);
        ASSERT_NE(widget, nullptr) << controlId;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void saveScreenshot() {
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            auto& main = dynamic_cast<gui::QtWindow&>(*dialog->window());
            EXPECT_TRUE(main.widget()->grab().save(file, "PNG"));
        }
    }

    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    OutputState outputs;
    ItemModelRoutines routines{outputs};
    std::unique_ptr<CMainAXODlg> dialog;
};

}  // namespace axo::testgui
