// The demo cockpit's joystick on real widgets (offscreen): the report its
// sweeping panel sends reaches the numbers and bars of its model page. The
// sweep moves axis i by (i + 1) steps, so every axis follows from axis 0.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

constexpr int kSweptAxes = 8;  // of 2 bytes each

TEST(JoystickPageQt, DemoJoystickReportOnRealWidgets) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ModelRoutines routines;
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        dialog.pacer().stop();  // the test ticks itself
        CAXODialog* page = dialog.dialogMgr().secondJoystickPage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(dialog.dialogMgr().joystickPage(), nullptr);
        auto& window = dynamic_cast<gui::QtWindow&>(*page->window());
        ASSERT_TRUE(testing::eventually([&] {
            dialog.OnTimer(0);
            QCoreApplication::processEvents();
            return !window.text(axisNumberId(0)).empty();
        }));
        const long first = std::stol(window.text(axisNumberId(0)));
        for (int axis = 0; axis < kSweptAxes; ++axis) {
            EXPECT_EQ(window.text(axisNumberId(axis)), std::to_string((axis + 1) * first & 0xFFFF)) << axis;
            const int bar = window.progressPosition(axisBarId(axis));
            EXPECT_TRUE(bar >= 1 && bar <= 100) << axis;
        }
        EXPECT_EQ(axisNumberId(6), 1905);
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
