// The Kodiak lower breaker page on real Qt widgets (offscreen) on the demo
// cockpit: the lamps show the panel's breakers in, a click commands a trip
// and the lamp shows the command. The README's picture (AXO_HID=emulated,
// AXO_SCREENSHOT=$PWD/docs/Tolvane-kodiak.png, --gtest_filter='KodiakPageQt.*').

#include "testgui/shell/testsupport/DevicePageQtFixture.h"

#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/LampWidget.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"

namespace axo::testgui {
namespace {

constexpr std::uint16_t kKodiakLowerPanel = 0xD041;

TEST(KodiakPageQt, AClickTripsTheBreakerOnTheDemoPanel) {
    LinkedVormel library;
    runOnShownPage(library, CKodiakLowerCbDialog::kDialogId, {1100, 560}, [](CMainAXODlg&, gui::QtWindow& page) {
        ASSERT_TRUE(pushInDemoBreaker(kKodiakLowerPanel, CB_COM_2));  // an earlier test may have tripped it
        ASSERT_TRUE(pumpUntil([&] { return page.text(1489) == "Reset"; }));  // "COMM 2", in
        clickWidget(page, 1489);
        EXPECT_EQ(page.text(1489), "Trip");
        auto* lamp = dynamic_cast<gui::LampWidget*>(page.controlWidget(1489));
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->colour(), orange);
    });
}

// "AVN BUS" is the 3 x 9 panel's breaker, not this panel's: its box and the
// caption above it are drawn disabled, and the box says why.
TEST(KodiakPageQt, ABreakerThePanelLacksIsGreyedWithItsCaption) {
    constexpr int kAvionicsBusBox = 1438;
    LinkedVormel library;
    runOnShownPage(library, CKodiakLowerCbDialog::kDialogId, {1100, 560}, [](CMainAXODlg&, gui::QtWindow& page) {
        EXPECT_FALSE(page.isEnabled(kAvionicsBusBox));
        EXPECT_EQ(page.toolTip(kAvionicsBusBox), CAXODialog::kNotCarriedTip);
        QWidget* caption = page.controlWidget(CAXODialog::captionIdOf(kAvionicsBusBox));
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->isEnabled());
        EXPECT_TRUE(page.isEnabled(1489));  // "COMM 2", the panel's own
    });
}

}  // namespace
}  // namespace axo::testgui
