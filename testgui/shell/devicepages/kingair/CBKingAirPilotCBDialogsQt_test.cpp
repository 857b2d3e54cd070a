// The King Air B200 pilot breaker page on real Qt widgets (offscreen) on a
// scripted device: a click on "Left Torque" trips its breaker. The README's
// picture (AXO_SCREENSHOT=$PWD/docs/Tolvane-kingair-pilot-cb.png,
// --gtest_filter='KingAirPilotPageQt.*').

// The fixture comes before Qt, whose "slots" macro would rewrite its device table.
#include "testgui/shell/testsupport/DevicePageFixture.h"

#include <gmock/gmock.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/kingair/CBKingAirPilotCBDialogs.h"
#include "testgui/shell/testsupport/DevicePageQtFixture.h"

namespace axo::testgui {
namespace {

constexpr std::uint16_t kB200Breakers[] = {
    CB_FIREWALL_FUEL_CUTOFF_L, CB_FUEL_PUMP_L,       CB_AUX_FUEL_PUMP_L,   CB_FUEL_CROSSFEED,
    CB_AUX_FUEL_PUMP_R,        CB_FUEL_PUMP_R,       CB_FIREWALL_FUEL_CUTOFF_R, CB_ELEC_FLAP_MOTOR,
    CB_ELEC_FLAP_CONTROL,      CB_ENG_IGNITER_L,     CB_STARTER_RELAY_L,   CB_INST_ENG_TORQUE,
    CB_INST_ENG_TORQUE_R,      CB_ENG_IGNITER_R,     CB_STARTER_RELAY_R,   CB_BUS_3_L,
    CB_BUS_4_L,                CB_BUS_3_R,           CB_BUS_4_R,           CB_GARMIN_ENGINE_AIRFRAME_L,
    CB_GARMIN_ENGINE_AIRFRAME_R,
};

TEST(KingAirPilotPageQt, AClickTripsTheBreaker) {
    PageVormel vormel;
    std::uint8_t column = 1;
    for (std::uint16_t breaker : kB200Breakers) vormel.setBreaker(0, breaker, 0, 1, column++);
    vormel.plug(0xD05D);
    runOnShownPage(vormel, CBKingAir200PilotCBDialog::kDialogId, {1100, 620}, [&](CMainAXODlg&, gui::QtWindow& page) {
        vormel.clearCalls();
        clickWidget(page, 1413);
        EXPECT_THAT(vormel.calls(), ::testing::Contains(formatText("TripCircuitBreaker(0, %d)", CB_INST_ENG_TORQUE)));
    });
}

}  // namespace
}  // namespace axo::testgui
