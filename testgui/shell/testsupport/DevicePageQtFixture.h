#pragma once
// For the device pages' tests on real Qt widgets (offscreen): the main
// dialog with the program's page classes and the model's routines on a
// library, one page's tab selected and the page handed to the test. With
// AXO_SCREENSHOT set, the main window is saved there as a PNG afterwards
// (the README's pictures).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSize>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

inline void clickWidget(gui::QtWindow& window, int controlId) {
    QWidget* widget = window.controlWidget(controlId);
    ASSERT_NE(widget, nullptr) << controlId;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The demo cockpit lives as long as the program, so a breaker an earlier
// test tripped is pushed back in on the panel, as a user would push it
// (once the library has the panel open): false when the panel did not take it.
inline bool pushInDemoBreaker(std::uint16_t productId, std::uint16_t item) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    return cockpit && cockpit->operate(cockpit->cockpit, productId, CLASS_CIRCUIT_BREAKER, 0, item, 0) == 1;
}

inline void runOnShownPage(VormelApi& library, int dialogId, QSize size,
                           const std::function<void(CMainAXODlg&, gui::QtWindow&)>& test) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    OutputState outputs;
    ItemModelRoutines routines{outputs};
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        auto& main = dynamic_cast<gui::QtWindow&>(*dialog.window());
        main.show();
        main.widget()->resize(size);
        CAXODialog* page = nullptr;
        for (const auto& held : dialog.dialogMgr().pages()) {
            if (held->getDialogId() == dialogId) page = held.get();
        }
        ASSERT_NE(page, nullptr) << "no page " << dialogId;
        main.setCurrentTab(IDC_TABS, page->getTabIndex());
        dialog.dialogMgr().onTabChange();
        auto& shown = dynamic_cast<gui::QtWindow&>(*page->window());
        EXPECT_TRUE(shown.widget()->isVisible());
        test(dialog, shown);
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            EXPECT_TRUE(main.widget()->grab().save(file, "PNG"));
        }
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    CTestConsoleDlg::resetFirstPoll();
    theLogger().close();
}

}  // namespace axo::testgui
