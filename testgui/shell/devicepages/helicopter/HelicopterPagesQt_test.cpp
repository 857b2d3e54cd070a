// The Bell 407 forward breaker page on real Qt widgets (offscreen) on the
// demo cockpit: the lamps show the panel's breakers in, "RESET ALL" leaves
// them showing that, "TRIP ALL" shows its command on every lamp. The README's picture
// (AXO_HID=emulated, AXO_SCREENSHOT=$PWD/docs/Tolvane-helicopter.png,
// --gtest_filter='HelicopterPageQt.*').

#include "testgui/shell/testsupport/DevicePageQtFixture.h"

#include "platform/gui/qt/LampWidget.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/helicopter/CBell407CbDialogs.h"

namespace axo::testgui {
namespace {

TEST(HelicopterPageQt, TripAllAndResetAllOnTheDemoPanel) {
    LinkedVormel library;
    runOnShownPage(library, CBell407FwdCbDialog::kDialogId, {1100, 620}, [](CMainAXODlg&, gui::QtWindow& page) {
        ASSERT_TRUE(pumpUntil([&] { return page.text(2886) == "Reset"; }));  // "HYD SYS", in
        clickWidget(page, IDC_BELL407_FWD_RESET_ALL);
        auto* lamp = dynamic_cast<gui::LampWidget*>(page.controlWidget(2913));
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->colour(), green);  // already in: the reported "Reset" stays
        clickWidget(page, IDC_BELL407_FWD_TRIP_ALL);
        for (const BreakerBox& box : bell407FwdBreakers()) EXPECT_EQ(page.text(box.controlId), "Trip") << box.controlId;
        EXPECT_EQ(lamp->colour(), orange);
    });
}

}  // namespace
}  // namespace axo::testgui
