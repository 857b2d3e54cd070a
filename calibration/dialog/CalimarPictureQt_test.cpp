// Calimar on the demo cockpit, as `AXO_HID=emulated Calimar` runs it, on real
// widgets offscreen: a user picks the flap and throttle console and its
// throttle and takes the first point, while the console moves its levers,
// in the window as it opens on a 1366 x 768 screen, framed
// (scripts/grab-pictures gives it a window manager's frame: FramedDisplay.h).
// With AXO_SCREENSHOT_DIR set, the window then is saved there as the README's
// picture, Calimar-calibrating.png (scripts/grab-pictures runs it).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialog.h"
#include "calibration/dialog/CalimarDialogSpec.h"
#include "democockpit/DemoCockpit.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/hid/HidBackend.h"
#include "platform/version/OwnFile.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

namespace axo::calimar {
namespace {

bool pumpPictureUntil(const std::function<bool()>& condition) {
    return testing::eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

// The row of the list whose line holds the text, -1 none.
int rowHolding(gui::QtWindow& window, int listId, const std::string& text) {
    for (int row = 0; row < window.listCount(listId); ++row) {
        if (window.listItemText(listId, row).find(text) != std::string::npos) return row;
    }
    return -1;
}

void clickRow(gui::QtWindow& window, int listId, int row) {
    auto* list = dynamic_cast<QListWidget*>(window.controlWidget(listId));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST(CalimarPictureQt, CalibratingTheThrottleOnTheDemoCockpit) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testing::EmulatedPanels emulated;
    auto cockpit = std::make_unique<demo::DemoCockpit>(
        std::dynamic_pointer_cast<hid::EmulatedBackend>(hid::sharedBackend()));
    {
        HidIOMgr io;
        CalimarDialog dialog(toolkit, io, "", version::ownExecutable());
        dialog.initDialog();
        auto& window = dynamic_cast<gui::QtWindow&>(dialog.window());
        QScreen* laptop = gui::offscreenScreen(QSize(1366, 768));
        ASSERT_NE(laptop, nullptr);
        window.widget()->move(laptop->geometry().topLeft());
        window.show();
        ASSERT_TRUE(gui::openedFramed(*window.widget()));
        const std::string console = "Cessna Flap and Throttle Console";
        ASSERT_TRUE(pumpPictureUntil([&] { return rowHolding(window, IDC_DEVICE_LIST, console) >= 0; }));
        clickRow(window, IDC_DEVICE_LIST, rowHolding(window, IDC_DEVICE_LIST, console));
        ASSERT_TRUE(pumpPictureUntil([&] { return rowHolding(window, IDC_ITEM_LIST, "LEFT throttle") >= 0; }));
        clickRow(window, IDC_ITEM_LIST, rowHolding(window, IDC_ITEM_LIST, "LEFT throttle"));
        ASSERT_TRUE(pumpPictureUntil([&] {
            return window.text(IDC_PROMPT).starts_with("Please set the LEFT throttle to the minimum position") &&
                   window.isEnabled(IDC_CALIBRATE);
        }));
        QTest::mouseClick(window.controlWidget(IDC_CALIBRATE), Qt::LeftButton);
        // The console's lever moves while it is in calibration mode: the value shows it.
        ASSERT_TRUE(pumpPictureUntil([&] {
            const std::string value = window.text(IDC_CURRENT_VALUE);
            return window.text(IDC_PROMPT).starts_with("Please set the LEFT throttle to the maximum position") &&
                   !value.empty() && value != "0";
        }));
        QCoreApplication::processEvents();
        if (const char* folder = std::getenv("AXO_SCREENSHOT_DIR")) {
            const std::filesystem::path file = std::filesystem::path(folder) / "Calimar-calibrating.png";
            EXPECT_TRUE(window.widget()->grab().save(QString::fromStdString(file.string()), "PNG"));
        }
        QTest::mouseClick(window.controlWidget(IDC_QUIT), Qt::LeftButton);
    }
    cockpit.reset();
    CalimarLog::instance().close();
}

}  // namespace
}  // namespace axo::calimar
