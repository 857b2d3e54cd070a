// The twin-turboprop panel pages on the recording layer with the model's
// routines on a scripted library: the factory's classes by dialog id, the
// annunciator lamps and buttons (the reduced layout's inert lamps, TEST ALL
// and BLANK ALL), the fuel and lights toggles, the lights test on the
// test's clock, the breaker pages and the main panel.

#include "testgui/shell/devicepages/turboprop/TurbopropPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeindex>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/turboprop/TurbopropResources.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/TimedPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using gui::ControlEvent;
using Calls = std::vector<std::string>;

// The scripted library is told what it supports by class, selector and item; these constants are
// the class argument.
constexpr int kClassAnnunciator = 6;
constexpr int kTurbopropIndicatorClass = 7;
constexpr int kClassActuator = 9;
constexpr int kAnnunciatorPage = 153;

// These two build the text the recording library logs for an annunciator call, selector first and
// item second, so the expectations below compare whole calls.
std::string turnOn(int selector, int item) { return formatText("TurnOnAnnunciator(%d, %d)", selector, item); }
std::string turnOff(int selector, int item) { return formatText("TurnOffAnnunciator(%d, %d)", selector, item); }

class TurbopropPageTest : public TimedPageTest {};

// Eleven dialog ids map to eight classes, because 153, 172, 173 and 174 all open the annunciator
// page class. No device is needed for this, hence the empty start list.
TEST_F(TurbopropPageTest, FactoryMakesEachClassForItsDialogIds) {
    startWith({});
    const struct {
        int dialogId;
        // A type_index can be stored in a table and compared, which a type_info object itself
        // cannot be copied for.
        std::type_index page;
    } cases[] = {
        {147, typeid(CB200IgnitionDialog)}, {148, typeid(CB200LightsDialog)},    {149, typeid(CB200EnvDialog)},
        {150, typeid(CB200FuelDialog)},     {151, typeid(CB200PilotCBDialog)},   {152, typeid(CB200CopilotCBDialog)},
        {153, typeid(CB200AnnunDialog)},    {172, typeid(CB200AnnunDialog)},     {173, typeid(CB200AnnunDialog)},
        {174, typeid(CB200AnnunDialog)},    {154, typeid(CB200MainDialog)},
    };
    for (const auto& c : cases) expectPageClass(c.dialogId, c.page);
}

// Every lamp of the annunciator pages: its selector and annunciator, on at
// the first click, off at the second.
TEST_F(TurbopropPageTest, AnnunciatorLampsToggleTheirAnnunciator) {
    // The device is present from the start, and no support is scripted: these lamps toggle without
    // a support query, unlike those of the fuel page.
    startWith({0xB200});
    const struct {
        int controlId;
        int selector;
        int item;
    } lamps[] = {
        {1611, 0, ANN_MAST_CAUT},         {1614, 0, ANN_MAST_WARN},          {1679, 0, ANN_ENGINE_FIRE_LEFT},
        {1619, 0, ANN_ENGINE_FIRE_RIGHT}, {1616, 0, ANN_INVERTER_OFF},       {1617, 0, ANN_CABIN_DOOR_OPEN},
        {1618, 0, ANN_CABIN_ALT_12500},   {1970, 0, ANN_CABIN_ALT_12500},    {1621, 0, ANN_FUEL_PRESS_LO},
        {1625, 1, ANN_FUEL_PRESS_LO},     {1626, 0, ANN_OIL_PRESS_LOW},      {1630, 1, ANN_OIL_PRESS_LOW},
        {1628, 0, ANN_AP_TRIM_FAIL},      {1631, 0, ANN_CHIP_DETECT},        {1635, 1, ANN_CHIP_DETECT},
        {1632, 0, ANN_BLEEDAIR_FAIL},     {1634, 1, ANN_BLEEDAIR_FAIL},      {1633, 0, ANN_AP_DISCONNECT},
        {1641, 0, ANN_GENERATOR_OFF},     {1648, 1, ANN_GENERATOR_OFF},      {1652, 0, ANN_DUCT_OVERTEMP},
        {1655, 0, ANN_ICE_VANE_FAIL},     {1660, 1, ANN_ICE_VANE_FAIL},      {1667, 0, ANN_ICE_VANE_EXT},
        {1672, 1, ANN_ICE_VANE_EXT},      {1657, 0, ANN_BATTERY_CHARGE_HIGH}, {1658, 0, ANN_EXT_POWER_ON},
        {1661, 0, ANN_AUTO_FEATHER_ARM},  {1666, 1, ANN_AUTO_FEATHER_ARM},   {1663, 0, ANN_ELEC_TRIM_OFF},
        {1664, 0, ANN_N1_LOW},            {1668, 0, ANN_BRAKE_DEICE_ON},     {1669, 0, ANN_LAND_TAXI_LIGHT},
        {1670, 0, ANN_PASSENGER_OXYGEN_ON}, {1673, 0, ANN_AUTO_IGNITION_ON}, {1678, 1, ANN_AUTO_IGNITION_ON},
        {1674, 0, ANN_BLEEDAIR_OFF},      {1677, 1, ANN_BLEEDAIR_OFF},       {1676, 0, ANN_CROSSFEED_ON},
        {1646, 0, ANN_RVS_NOT_READY},     {1981, 0, ANN_FUEL_NO_TRANSFER},   {1973, 1, ANN_FUEL_NO_TRANSFER},
        {1980, 0, ANN_ENGINE_DEICE_FAIL}, {1979, 1, ANN_ENGINE_DEICE_FAIL},  {1982, 0, ANN_ENGINE_DEICE},
        {1983, 1, ANN_ENGINE_DEICE},      {1978, 0, ANN_PITOT_HEAT},         {1974, 1, ANN_PITOT_HEAT},
        {1977, 0, ANN_GENERATOR_TIE_OPEN}, {1975, 1, ANN_GENERATOR_TIE_OPEN}, {1976, 0, ANN_BATTERY_TIE_OPEN},
        {1969, 0, ANN_AP_FAIL},           {1971, 0, ANN_BAGGAGE_DOOR},       {1985, 0, ANN_MAN_TIES_CLOSED},
        {1988, 0, ANN_HYDRAULIC_PRESSURE},
    };
    // Each pass leaves its lamp dark again, so the next entry starts from off even where two ids
    // drive the same annunciator, as 1618 and 1970 do.
    for (const auto& lamp : lamps) {
        SCOPED_TRACE(lamp.controlId);
        EXPECT_THAT(clicked(kAnnunciatorPage, lamp.controlId), ElementsAre(turnOn(lamp.selector, lamp.item)));
        // The lit colour differs from lamp to lamp, so only "not grey" is checked here; the exact
        // colours are compared in the TEST ALL case.
        EXPECT_NE(shownColour(page(kAnnunciatorPage), lamp.controlId), offGrey);
        // The second press normally arrives as a double-click, which the range row accepts. The
        // row for 1988 takes Click only, so that lamp is turned off with another single click.
        const ControlEvent second = lamp.controlId == 1988 ? ControlEvent::Clicked : ControlEvent::DoubleClicked;
        EXPECT_THAT(clicked(kAnnunciatorPage, lamp.controlId, second), ElementsAre(turnOff(lamp.selector, lamp.item)));
        EXPECT_EQ(shownColour(page(kAnnunciatorPage), lamp.controlId), offGrey);
    }
    // "Hyd Fluid Low" takes no double-click.
    EXPECT_THAT(clicked(kAnnunciatorPage, 1988, ControlEvent::DoubleClicked), IsEmpty());
}

// Inert means three things here: no library call, no paint and an unchanged text. The listed ids
// are lamps marked as blanked, and layout 1 is the value the click handler compares with.
TEST_F(TurbopropPageTest, ReducedLayoutLeavesItsBlankedLampsInert) {
    startWith({0xB200});
    outputs.annunciatorLayoutId = 1;
    for (int blanked : {1616, 1628, 1657, 1663, 1969, 1971, 1974, 1978}) {
        SCOPED_TRACE(blanked);
        const std::string before = shownText(page(kAnnunciatorPage), blanked);
        // Drops what was recorded while the page was set up, so a paint found afterwards can only
        // come from the click.
        page(kAnnunciatorPage).clearRecords();
        EXPECT_THAT(clicked(kAnnunciatorPage, blanked), IsEmpty());
        EXPECT_THAT(page(kAnnunciatorPage).paints(), IsEmpty());
        EXPECT_EQ(shownText(page(kAnnunciatorPage), blanked), before);
    }
    // A lamp that is not blanked still works in the same layout, which shows that the handler
    // stops only for the blanked ids and not for the layout as a whole.
    EXPECT_THAT(clicked(kAnnunciatorPage, 1617), ElementsAre(turnOn(0, ANN_CABIN_DOOR_OPEN)));
    EXPECT_EQ(shownText(page(kAnnunciatorPage), 1616), "-------");
}

// Runs on dialog 172, another id of the annunciator page class. One device-wide call is expected
// in each direction: the 59 flags and the colours change without a call per annunciator.
TEST_F(TurbopropPageTest, TestAllLightsEveryLampAndBlankAllDarkensThem) {
    startWith({0xD015});
    EXPECT_THAT(clicked(172, 2872), ElementsAre("TestDevice(14)"));
    // Fatal, so a wrong count ends the test before the loops go through the flags one by one.
    ASSERT_EQ(outputs.b200AnnFlags.count(), 59);
    for (const PanelLamp& lamp : b200Lamps) {
        SCOPED_TRACE(lamp.controlId);
        EXPECT_EQ(*outputs.b200AnnFlags.flagFor(lamp.controlId), 1);
        // The panel has lamps that this dialog may not carry. Their flags are still checked, and
        // only the colour check needs a control.
        if (page(172).control(lamp.controlId)) {
            EXPECT_EQ(shownColour(page(172), lamp.controlId), lamp.lit);
        }
    }
    // Starts from the fully lit state left by the first half, so each 0 below is a real change and
    // not just the initial value.
    EXPECT_THAT(clicked(172, 1034), ElementsAre("BlankDevice(14)"));
    for (const PanelLamp& lamp : b200Lamps) {
        SCOPED_TRACE(lamp.controlId);
        EXPECT_EQ(*outputs.b200AnnFlags.flagFor(lamp.controlId), 0);
        if (page(172).control(lamp.controlId)) {
            EXPECT_EQ(shownColour(page(172), lamp.controlId), offGrey);
        }
    }
}

// The calls are compared as complete ordered lists, so 1990 has to send board 12 before board 13
// and the one-board buttons must send nothing more.
TEST_F(TurbopropPageTest, AnnunciatorButtonsTestAndBlankTheirBoards) {
    startWith({0xB200, 0xD01B, 0xD01C});
    const struct {
        int dialogId;
        int controlId;
        Calls calls;
    } cases[] = {
        {153, 1990, {"TestDevice(12)", "TestDevice(13)"}},
        {153, 1991, {"BlankDevice(12)", "BlankDevice(13)"}},
        {173, 2001, {"TestDevice(12)"}},
        {173, 2002, {"BlankDevice(12)"}},
        {174, 1999, {"TestDevice(13)"}},
        {174, 2000, {"BlankDevice(13)"}},
        {173, 2953, {"SetMetadata(32, 1)"}},
        {173, 2953, {"SetMetadata(32, 0)"}},
    };
    // The rows run in order on pages that keep their state. The two rows for 2953 depend on that:
    // the first press sends 1 and the second sends 0, which is why the caption ends as OFF.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dialogId << " " << c.controlId);
        EXPECT_EQ(clicked(c.dialogId, c.controlId), c.calls);
    }
    EXPECT_EQ(shownText(page(173), 2953), "LAMP TEST OFF");
}

// Only selector 0 is supported at first. Button 1379 drives selector 1, so it must stay silent; if
// it asked about selector 0 instead, the click would get through.
TEST_F(TurbopropPageTest, FuelNoTransferAsksTheSelectorItDrives) {
    vormel.setSupported(kClassAnnunciator, 0, ANN_FUEL_NO_TRANSFER);
    startWith({0xB200});
    EXPECT_THAT(clicked(150, 1379), IsEmpty());
    EXPECT_THAT(clicked(150, 1378), ElementsAre(turnOn(0, ANN_FUEL_NO_TRANSFER)));
    EXPECT_THAT(clicked(150, 1378, ControlEvent::DoubleClicked), ElementsAre(turnOff(0, ANN_FUEL_NO_TRANSFER)));
    // Support added after the start counts at the next click, so the answer is asked for when the
    // button is pressed and not kept from the page's opening.
    vormel.setSupported(kClassAnnunciator, 1, ANN_FUEL_NO_TRANSFER);
    EXPECT_THAT(clicked(150, 1379), ElementsAre(turnOn(1, ANN_FUEL_NO_TRANSFER)));
}

// The legs alternate between off and one lit value (sent as leg 2, leg 3, leg 1).
TEST_F(TurbopropPageTest, LightsPageTogglesItsLampsAndLegs) {
    // Every call carries all three legs, so the rows build on each other and cannot be reordered.
    // With leg 2 left at 4 by the third row, 1067 adds leg 1 and gives (4, 0, 1), and 1084 then
    // gives (4, 16, 1).
    startWith({0xB200});
    const struct {
        int controlId;
        ControlEvent event;
        Calls calls;
    } cases[] = {
        {1083, ControlEvent::Clicked, {"SetLandingGearIndicators(4, 0, 0)"}},
        {1083, ControlEvent::DoubleClicked, {"SetLandingGearIndicators(0, 0, 0)"}},
        {1083, ControlEvent::Clicked, {"SetLandingGearIndicators(4, 0, 0)"}},
        {1067, ControlEvent::Clicked, {"SetLandingGearIndicators(4, 0, 1)"}},
        {1084, ControlEvent::Clicked, {"SetLandingGearIndicators(4, 16, 1)"}},
        {1084, ControlEvent::Clicked, {"SetLandingGearIndicators(4, 0, 1)"}},
        {1374, ControlEvent::Clicked, {}},  // no device has the lollypop lamp
        {1739, ControlEvent::Clicked, {}},  // nor the gear lock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlId);
        EXPECT_EQ(clicked(148, c.controlId, c.event), c.calls);
    }
    // Leg 2 was last switched on in the third row and nothing after it touched that leg, so its
    // lamp is still lit.
    EXPECT_EQ(shownColour(page(148), 1083), green);
    vormel.setSupported(kTurbopropIndicatorClass, 0, INDICATOR_LOLLYPOP);
    vormel.setSupported(kClassActuator, 0, ACTUATOR_GEAR_LOCK);
    EXPECT_THAT(clicked(148, 1374), ElementsAre("TurnOnIndicator(0, 12)"));
    // The click refused earlier must not have flipped the shared flag: the first accepted click
    // sends 1. Had the flag changed without a call, this one would send 0.
    EXPECT_THAT(clicked(148, 1739), ElementsAre("SetActuator(0, 4, 1)"));
    EXPECT_THAT(clicked(148, 1739, ControlEvent::DoubleClicked), ElementsAre("SetActuator(0, 4, 0)"));
}

// The expected log holds ten light calls and nine sleeps: one call to darken the legs, then nine
// toggles with a pause between each pair and none after the last.
TEST_F(TurbopropPageTest, LightsTestTogglesEachLegThreeTimes) {
    startWith({0xB200});
    TimedTest& lights = timedTestOf(148);
    // Lights leg 1 beforehand so that the opening step has something to clear. Without the
    // clearing, the first toggle would turn this leg off instead of on.
    page(148).fire(1067, ControlEvent::Clicked);
    // Removes the call of that preparing click, so the log begins with the test itself.
    vormel.clearCalls();
    page(148).fire(1311, ControlEvent::Clicked);
    // While the sequence runs the button carries the stop caption; its own caption comes back once
    // the run is over, as checked below.
    EXPECT_EQ(page(148).control(1311)->text, TimedTest::kStopCaption);
    runToEnd(lights);
    EXPECT_EQ(page(148).control(1311)->text, "Auto");
    // Each leg ends lit after three toggles and stays so while the next one is worked. The calls
    // of leg 2 therefore keep the 1 of leg 1, and the last call shows all three lit as (4, 16, 1).
    const Calls expected = {
        "SetLandingGearIndicators(0, 0, 0)", "Sleep(1000)",
        "SetLandingGearIndicators(0, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 0)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 16, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 16, 1)",
    };
    EXPECT_EQ(vormel.calls(), expected);
}

// Each breaker lamp toggles its breaker on its selectors and repaints one
// view; the views the binding table links to their breaker then show the
// command (the others show no state of it).
TEST_F(TurbopropPageTest, BreakerPagesToggleTheirBreakersAndRepaintTheirViews) {
    // Lets the table below say linked or !linked in place of a bare true or false.
    constexpr bool linked = true;
    // The selectors are listed in the order of the expected calls. The view is the control that is
    // repainted, which is not always the one clicked: 1389 repaints 1720, and 1466 repaints 1464,
    // whose own click drives another breaker.
    const struct {
        int dialogId;
        int controlId;
        int item;
        std::vector<int> selectors;
        int view;
        bool linkedView;
    } cases[] = {
        {151, 1386, CB_FIREWALL_FUEL_CUTOFF_L, {0, 1}, 1386, linked},
        {151, 1388, CB_FIREWALL_FUEL_CUTOFF_R, {0, 1}, 1388, linked},
        {151, 1389, CB_FUEL_PUMP_L, {0, 1}, 1720, linked},
        {151, 1390, CB_FUEL_PUMP_R, {0, 1}, 1721, linked},
        {151, 1391, CB_AUX_FUEL_PUMP_L, {0, 1}, 1391, linked},
        {151, 1392, CB_AUX_FUEL_PUMP_R, {0, 1}, 1392, linked},
        {151, 3348, CB_ELEC_FLAP_MOTOR, {0, 1}, 3348, linked},
        {151, 1404, CB_ELEC_FLAP_CONTROL, {0, 1}, 1404, linked},
        {151, 1413, CB_INST_ENG_TORQUE, {0}, 1413, linked},
        {151, 1414, CB_INST_ENG_TORQUE_R, {0}, 1414, linked},
        {151, 1417, CB_N1, {0}, 1417, linked},
        {151, 1418, CB_N1_R, {0}, 1418, linked},
        {151, 1712, CB_EBUS3, {0}, 1712, !linked},
        {151, 1399, CB_EBUS3, {1}, 1399, !linked},
        {151, 1398, CB_EBUS4, {0}, 1398, !linked},
        {151, 1400, CB_EBUS4, {1}, 1400, !linked},
        {152, 1464, CB_CLOCK, {0, 1}, 1735, !linked},
        {152, 1466, CB_STALL_WARN, {0, 1}, 1464, !linked},
        {152, 1483, CB_WARNS_LANDING_GEAR_IND, {0, 1}, 1483, !linked},
        {152, 1499, CB_TRIM_ELV, {0, 1}, 1499, !linked},
        {152, 1502, CB_ELEC_GEN_CONTROL, {0}, 1502, !linked},
        {152, 1503, CB_EBUS1, {0}, 1503, !linked},
        {152, 1504, CB_EBUS1, {1}, 1504, !linked},
        {152, 1519, CB_ELEC_GEN_CONTROL_R, {1}, 1519, !linked},
        {152, 1520, CB_EBUS2, {0}, 1520, !linked},
        {152, 1521, CB_EBUS2, {1}, 1521, !linked},
        {148, 2006, CB_LDG_GEAR_RELAY, {0, 1}, 2006, linked},
    };
    // Scripts every breaker in the table as 0 on both selectors before the pages start, so that
    // the first click on each is expected to trip it. Rows that share a breaker, such as 1712 and
    // 1399, use different selectors and do not disturb each other.
    for (const auto& c : cases) {
        for (std::uint8_t selector : {0, 1}) vormel.setBreaker(selector, static_cast<std::uint16_t>(c.item), 0);
    }
    startWith({0xB200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlId);
        Calls trips;
        // One call per selector: 1386 trips its breaker on 0 and then on 1, while 1399 sends a
        // single call for selector 1.
        for (int selector : c.selectors) trips.push_back(formatText("TripCircuitBreaker(%d, %d)", selector, c.item));
        EXPECT_EQ(clicked(c.dialogId, c.controlId), trips);
        if (c.linkedView) {
            EXPECT_EQ(shownText(page(c.dialogId), c.view), "Trip");
        }
    }
}

// Control 1997 drives the same selector and annunciator as 1378 on the fuel page, but without a
// support query, so nothing is scripted as supported here. The flag is checked as well as the
// call.
TEST_F(TurbopropPageTest, PilotBreakerPageTogglesTheLeftNoTransferAnnunciator) {
    startWith({0xB200});
    EXPECT_THAT(clicked(151, 1997), ElementsAre(turnOn(0, ANN_FUEL_NO_TRANSFER)));
    EXPECT_EQ(*outputs.b200AnnFlags.flagFor(1997), 1);
    EXPECT_THAT(clicked(151, 1997, ControlEvent::DoubleClicked), ElementsAre(turnOff(0, ANN_FUEL_NO_TRANSFER)));
}

TEST_F(TurbopropPageTest, MainPanelLampsTrimAndPanelButtons) {
    // The first two numbers are the ends of the trim range that the checks below expect to see:
    // 100 for the minimum and 901 for the maximum.
    vormel.limits = TrimLimits::make(100, 901, 450, 550, 1);
    startWith({0xB200});
    const struct {
        int controlId;
        GuiIndicatorItem* item;
    } lamps[] = {
        {1238, &indicatorAutopilotHdg},   {1240, &indicatorAutopilotNav},   {1241, &indicatorAutopilotApr},
        {1242, &indicatorAutopilotBc},    {1237, &indicatorAutopilotAlt},   {1243, &indicatorAutopilotAp},
        {1690, &indicatorAutopilotSby},   {1688, &indicatorAutopilotIas},   {1686, &indicatorAutopilotVs},
        {1682, &indicatorAutopilotAltsel}, {1683, &indicatorAutopilotVorapr},
        {1698, &indicatorAutopilotPitchAscend}, {1699, &indicatorAutopilotPitchDescend},
        {1696, &indicatorAutopilotSoftRide}, {1694, &indicatorAutopilotBankLimit}, {1692, &indicatorAutopilotYd},
    };
    for (const auto& lamp : lamps) {
        SCOPED_TRACE(lamp.controlId);
        vormel.setSupported(kTurbopropIndicatorClass, 0, lamp.item->itemId());
        // The items are globals that outlive a single test, so each gets its first state here
        // before the click that is expected to send state 1.
        lamp.item->setFirstState(vormel);
        // Contains is used because only this call matters; other calls made by the same click do
        // not fail the check.
        EXPECT_THAT(clicked(154, lamp.controlId),
                    ::testing::Contains(formatText("SetIndicator(0, %d, 1)", lamp.item->itemId())));
        EXPECT_NE(shownColour(page(154), lamp.controlId), offGrey);
    }
    // "Set" with an empty edit drives the trim to its minimum and shows it.
    page(154).userType(1318, "");
    // Typing alone must not move the trim; only the "Set" button sends a value.
    EXPECT_THAT(callsStartingWith("SetElevatorTrim("), IsEmpty());
    EXPECT_THAT(clicked(154, 1319), ElementsAre("SetElevatorTrim(100)"));
    EXPECT_EQ(shownText(page(154), 1318), "100");
    // This key sends an actuator command rather than a trim value, yet the edit still has to show
    // the maximum, 901.
    EXPECT_THAT(clicked(154, 1312), ElementsAre("SetActuator(0, 1, 2)"));
    EXPECT_EQ(shownText(page(154), 1318), "901");
    // A blank or test goes to the page's own panel.
    for (const std::uint8_t code : {METADATA_BLANK_DEVICE, METADATA_TEST_DEVICE}) {
        // The blank and test commands appear among the sent packets and not in the call log, so
        // the click itself reports no calls. Clearing the list in each round makes the size check
        // count one packet.
        vormel.sent.clear();
        EXPECT_THAT(clicked(154, code == METADATA_BLANK_DEVICE ? 1034 : 2872), IsEmpty());
        ASSERT_EQ(vormel.sent.size(), 1u);
        // The second byte is the metadata code of the button and the third is the 1 that
        // metadataOn passes along; the rest stay zero.
        EXPECT_EQ(vormel.sent[0].second, (std::vector<std::uint8_t>{0xFF, code, 1, 0, 0, 0, 0, 0, 0, 0}));
    }
    EXPECT_THAT(clicked(154, 2953), ElementsAre("SetMetadata(32, 1)"));
    // The space at the end belongs to the caption, so the comparison fails without it.
    EXPECT_EQ(shownText(page(154), 2953), "LAMP TEST ON ");
    EXPECT_THAT(clicked(154, 2953), ElementsAre("SetMetadata(32, 0)"));
}

// The B200 breaker pages: one box per breaker, captioned after the breaker
// whose view it is; a control whose click toggles a breaker shown on
// another box is a button captioned after that breaker.
TEST(TurbopropBreakerBoxes, EachBoxIsCaptionedAfterTheBreakerItShows) {
    using gui::ControlKind;
    // For a lamp the caption is the label standing before it in the resource, and for a button it
    // is the button's own text. Control 1464 is a lamp captioned after the breaker it shows,
    // although its click toggles the clock breaker.
    const struct {
        int dialogId;
        int controlId;
        ControlKind kind;
        const char* caption;
        int shownItem;  // the breaker bound at the box, 0 for a button
    } cases[] = {
        {151, 1389, ControlKind::Button, "Fuel Pump L", 0},       {151, 1720, ControlKind::Lamp, "Fuel Pump L", CB_FUEL_PUMP_L},
        {151, 1390, ControlKind::Button, "Fuel Pump R", 0},       {151, 1721, ControlKind::Lamp, "Fuel Pump R", CB_FUEL_PUMP_R},
        {152, 1464, ControlKind::Lamp, "Stall Warn", CB_STALL_WARN}, {152, 1735, ControlKind::Lamp, "Clock", CB_CLOCK},
        {152, 1466, ControlKind::Button, "Stall Warn", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dialogId << " " << c.controlId);
        const gui::DialogSpec resource = turbopropResource(c.dialogId);
        std::string label;
        const gui::ControlSpec* box = nullptr;
        for (const gui::ControlSpec& control : resource.controls) {
            if (control.id == c.controlId) {
                box = &control;
                // Stopping at the box keeps the label that stands before it; going on would
                // replace it with later ones.
                break;
            }
            if (control.kind == ControlKind::Label) label = control.caption;
        }
        // Fatal, because the checks after it dereference the pointer.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kind, c.kind);
        EXPECT_EQ(c.kind == ControlKind::Button ? std::string(box->caption) : label, c.caption);
        // Buttons show no breaker state, so there is no binding to look for.
        if (c.shownItem == 0) continue;
        // One matching row anywhere in the table is enough. It must list the box among its views
        // and have the breaker as its first item, and the kind is compared too, so an equal id of
        // another kind does not count.
        bool bound = false;
        for (const BindingRow& row : bindingTable()) {
            for (std::uint8_t at = 0; at < row.viewCount; ++at) {
                bound |= row.views[at].controlId == c.controlId && row.items[0].itemId == c.shownItem &&
                         row.items[0].kind == ItemKind::breaker;
            }
        }
        EXPECT_TRUE(bound);
    }
}

}  // namespace
}  // namespace axo::testgui
