#pragma once
// For the device pages' tests on real widgets (offscreen): the main dialog
// on a library (the linked one serves the demo cockpit), its page of a
// class brought to the front, clicks on a page's controls, and the window
// saved as a PNG where AXO_SCREENSHOT names a file (the README's pictures).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

class DevicePageQt {
public:
    explicit DevicePageQt(VormelApi& library, int width = 1100, int height = 720)
        : dialog_(std::make_unique<CMainAXODlg>(gui::offscreenToolkit(), library, routines_,
                                                ProgramFiles{version::ownExecutable(), {}})) {
        started_ = dialog_->start() && awaitStartPages(*dialog_);
        if (!started_) return;
        window().show();
        window().widget()->resize(width, height);
    }
    ~DevicePageQt() {
        if (started_) dialog_->OnCancel();
        dialog_.reset();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
        theLogger().close();
    }
    DevicePageQt(const DevicePageQt&) = delete;
    DevicePageQt& operator=(const DevicePageQt&) = delete;

    bool started() const { return started_; }
    CMainAXODlg& dialog() { return *dialog_; }
    gui::QtWindow& window() { return dynamic_cast<gui::QtWindow&>(*dialog_->window()); }

    // The first page of that class, its tab selected; null when there is none.
    template <class Page>
    Page* show() {
        AXODialogMgr& manager = dialog_->dialogMgr();
        for (int tab = 0; tab < window().tabCount(IDC_TABS); ++tab) {
            if (auto* page = dynamic_cast<Page*>(manager.pageAt(tab))) {
                window().setCurrentTab(IDC_TABS, tab);
                manager.onTabChange();
                return page;
            }
        }
        return nullptr;
    }
    static gui::QtWindow& windowOf(CAXODialog& page) { return dynamic_cast<gui::QtWindow&>(*page.window()); }

    static void click(CAXODialog& page, int id) {
        QWidget* widget = windowOf(page).controlWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    void saveScreenshot() {
        QCoreApplication::processEvents();
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            EXPECT_TRUE(window().widget()->grab().save(file, "PNG"));
        }
    }

private:
    testing::TempAxoDir axo_;
    ItemModelRoutines routines_;
    std::unique_ptr<CMainAXODlg> dialog_;
    bool started_ = false;
};

}  // namespace axo::testgui
