// The 737 auto-brake page on real widgets (offscreen) on the demo cockpit:
// a click on a lamp key toggles its flag. With AXO_SCREENSHOT set, the
// window is saved there as a PNG.

#include <gtest/gtest.h>

#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/b737/C737PanelPages.h"
#include "testgui/shell/testsupport/DevicePageQt.h"

namespace axo::testgui {
namespace {

TEST(B737PagesQt, DemoAutoBrakeLampKeysToggle) {
    LinkedVormel library;
    DevicePageQt shell(library);
    ASSERT_TRUE(shell.started());
    auto* autoBrake = shell.show<C737AutoBrakeDialog>();
    ASSERT_NE(autoBrake, nullptr) << "the demo cockpit's auto-brake panel has its page";
    const PanelFlags& flags = shell.dialog().pageServices().state.panels;
    DevicePageQt::click(*autoBrake, IDC_AUTO_BRAKE_DISARM);
    DevicePageQt::click(*autoBrake, IDC_ANTI_SKID_INOP);
    EXPECT_EQ(flags.b737Indicators[3], 1);
    EXPECT_EQ(flags.b737Indicators[4], 1);
    shell.saveScreenshot();
}

}  // namespace
}  // namespace axo::testgui
