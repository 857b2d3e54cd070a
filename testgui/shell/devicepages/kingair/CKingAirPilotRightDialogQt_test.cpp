// The King Air pilot-right page on real widgets (offscreen) on a scripted
// device table: "ALL ON" lights the gear lamps and sends the three words.
// With AXO_SCREENSHOT set, the window is saved there as a PNG.

// The fixture comes before Qt, whose "slots" macro would rewrite its device table.
#include "testgui/shell/testsupport/DevicePageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/kingair/CKingAirPilotRightDialog.h"
#include "testgui/shell/testsupport/DevicePageQt.h"

namespace axo::testgui {
namespace {

TEST(PilotRightQt, AllOnLightsTheGearLamps) {
    PageVormel vormel;
    vormel.setSupported(9, 0, ACTUATOR_GEAR_LOCK);
    vormel.plug(0xD052);
    DevicePageQt shell(vormel, 700, 480);
    ASSERT_TRUE(shell.started());
    auto* pilotRight = shell.show<CKingAirPilotRightDialog>();
    ASSERT_NE(pilotRight, nullptr);
    vormel.clearCalls();
    DevicePageQt::click(*pilotRight, 2880);
    EXPECT_THAT(vormel.calls(), ::testing::Contains("SetLandingGearIndicators(1028, 4112, 257)"));
    shell.saveScreenshot();
}

}  // namespace
}  // namespace axo::testgui
