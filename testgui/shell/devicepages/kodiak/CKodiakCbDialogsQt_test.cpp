// The Kodiak lower breaker page on real Qt widgets (offscreen) on the demo
// cockpit: the lamps show the panel's breakers in, a click commands a trip
// and the lamp shows the command. The README's picture (AXO_HID=emulated,
// AXO_SCREENSHOT=$PWD/docs/Tolvane-kodiak.png, --gtest_filter='KodiakPageQt.*').

#include "testgui/shell/devicepages/base/DevicePageQtFixture.h"

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/LampWidget.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"
#include "testgui/shell/main/LibraryDemoCockpit.h"

namespace axo::testgui {
namespace {

constexpr std::uint16_t kKodiakLowerPanel = 0xD041;

// The demo cockpit lives as long as the program, so a breaker an earlier
// test tripped (this one, or a click on the README's picture) is pushed in
// first, as a user would push it (once the library has the panel open).
void pushInKodiakComm2() {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    ASSERT_EQ(cockpit->operate(cockpit->cockpit, kKodiakLowerPanel, CLASS_CIRCUIT_BREAKER, 0, CB_COM_2, 0), 1);
}

TEST(KodiakPageQt, AClickTripsTheBreakerOnTheDemoPanel) {
    LinkedVormel library;
    runOnShownPage(library, CKodiakLowerCbDialog::kDialogId, {1100, 560}, [](CMainAXODlg&, gui::QtWindow& page) {
        pushInKodiakComm2();
        ASSERT_TRUE(pumpUntil([&] { return page.text(1489) == "Reset"; }));  // "COMM 2", in
        clickWidget(page, 1489);
        EXPECT_EQ(page.text(1489), "Trip");
        auto* lamp = dynamic_cast<gui::LampWidget*>(page.controlWidget(1489));
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->colour(), orange);
    });
}

}  // namespace
}  // namespace axo::testgui
