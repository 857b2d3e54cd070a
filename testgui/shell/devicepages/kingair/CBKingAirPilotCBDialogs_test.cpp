// The King Air pilot breaker pages on the scripted device table with the
// model's routines: a click logs (the B200's torque breakers), toggles,
// repaints its own view and then the page's list; "TRIP ALL" and "RESET
// ALL" go down the list; the C90's idle buttons; the C90 constructor's repaint.

#include "testgui/shell/devicepages/kingair/CBKingAirPilotCBDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/BreakerPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using gui::ControlEvent;

// Both products are plugged in by SetUp, so a test can reach either page by its dialog id.
constexpr int kB200 = 249;  // product 0xD05D
constexpr int kC90 = 253;   // product 0xD061

// The view lists, each view with its breaker.
constexpr ExpectedBreaker kB200List[] = {
    {1712, CB_BUS_3_L, 1712},           {1399, CB_BUS_3_R, 1399},
    {1398, CB_BUS_4_L, 1398},           {1400, CB_BUS_4_R, 1400},
    {3348, CB_ELEC_FLAP_MOTOR, 3348},   {1404, CB_ELEC_FLAP_CONTROL, 1404},
    {1382, CB_FUEL_CROSSFEED, 1382},    {1386, CB_FIREWALL_FUEL_CUTOFF_L, 1386},
    {1388, CB_FIREWALL_FUEL_CUTOFF_R, 1388}, {1720, CB_FUEL_PUMP_L, 1720},
    {1721, CB_FUEL_PUMP_R, 1721},       {1391, CB_AUX_FUEL_PUMP_L, 1391},
    {1392, CB_AUX_FUEL_PUMP_R, 1392},   {1401, CB_PROP_DEICE, 1401},
    {3346, CB_ENG_IGNITER_L, 3346},     {3347, CB_ENG_IGNITER_R, 3347},
    {1409, CB_STARTER_RELAY_L, 1409},   {1410, CB_STARTER_RELAY_R, 1410},
    {1413, CB_INST_ENG_TORQUE, 1413},   {1414, CB_INST_ENG_TORQUE_R, 1414},
    {3285, CB_GARMIN_ENGINE_AIRFRAME_L, 3285}, {3284, CB_GARMIN_ENGINE_AIRFRAME_R, 3284},
};

// The order counts as much as the contents: commands and painted ids are compared in sequence.
// Nine of these breakers are also in the B200's list, which the last test relies on.
constexpr ExpectedBreaker kC90List[] = {
    {1421, CB_OIL_PRESSURE_LEFT, 1421}, {1422, CB_OIL_PRESSURE_RIGHT, 1422},
    {1417, CB_N1, 1417},                {1418, CB_N1_R, 1418},
    {1415, CB_PROP_TACH_L, 1415},       {1416, CB_PROP_TACH_R, 1416},
    {1413, CB_INST_ENG_TORQUE, 1413},   {1414, CB_INST_ENG_TORQUE_R, 1414},
    {1386, CB_FIREWALL_FUEL_CUTOFF_L, 1386}, {1388, CB_FIREWALL_FUEL_CUTOFF_R, 1388},
    {1720, CB_FUEL_PUMP_L, 1720},       {1721, CB_FUEL_PUMP_R, 1721},
    {1391, CB_AUX_FUEL_PUMP_L, 1391},   {1392, CB_AUX_FUEL_PUMP_R, 1392},
    {1382, CB_FUEL_CROSSFEED, 1382},    {3288, CB_INST_FUELFLOW_L, 3288},
    {3289, CB_INST_FUELFLOW_R, 3289},   {1411, CB_INST_ITT_L, 1411},
    {1412, CB_INST_ITT_R, 1412},
};

// A box of a page: its breaker and the log line its click writes first.
struct Box {
    // The control id doubles as the view id in these tables, so a click on 1413 is expected to
    // repaint view 1413.
    int controlId;
    std::uint16_t item;
    // Null means the log must not have grown by the time the breaker command goes out.
    const char* logLine;
};

// Holds 21 boxes against the 22 entries of kB200List. The one left out is CB_PROP_DEICE (1401),
// which the resource does not show; it is covered by the "TRIP ALL" test instead.
constexpr Box kB200Boxes[] = {
    {1386, CB_FIREWALL_FUEL_CUTOFF_L, nullptr}, {1720, CB_FUEL_PUMP_L, nullptr},
    {1391, CB_AUX_FUEL_PUMP_L, nullptr},        {1382, CB_FUEL_CROSSFEED, nullptr},
    {1392, CB_AUX_FUEL_PUMP_R, nullptr},        {1721, CB_FUEL_PUMP_R, nullptr},
    {1388, CB_FIREWALL_FUEL_CUTOFF_R, nullptr}, {3348, CB_ELEC_FLAP_MOTOR, nullptr},
    {1404, CB_ELEC_FLAP_CONTROL, nullptr},      {3346, CB_ENG_IGNITER_L, nullptr},
    {1409, CB_STARTER_RELAY_L, nullptr},        {1413, CB_INST_ENG_TORQUE, "Torque 1 clicked"},
    {1414, CB_INST_ENG_TORQUE_R, "Torque 2 clicked"}, {3347, CB_ENG_IGNITER_R, nullptr},
    {1410, CB_STARTER_RELAY_R, nullptr},        {1712, CB_BUS_3_L, nullptr},
    {1398, CB_BUS_4_L, nullptr},                {1399, CB_BUS_3_R, nullptr},
    {1400, CB_BUS_4_R, nullptr},                {3285, CB_GARMIN_ENGINE_AIRFRAME_L, nullptr},
    {3284, CB_GARMIN_ENGINE_AIRFRAME_R, nullptr},
};

// The torque boxes 1413 and 1414 have no log line here, unlike on the B200: the same breakers must
// stay silent in the log on this page.
constexpr Box kC90Boxes[] = {
    {1386, CB_FIREWALL_FUEL_CUTOFF_L, nullptr}, {1388, CB_FIREWALL_FUEL_CUTOFF_R, nullptr},
    {1720, CB_FUEL_PUMP_L, nullptr},            {1721, CB_FUEL_PUMP_R, nullptr},
    {1391, CB_AUX_FUEL_PUMP_L, nullptr},        {1392, CB_AUX_FUEL_PUMP_R, nullptr},
    {1382, CB_FUEL_CROSSFEED, nullptr},         {1411, CB_INST_ITT_L, nullptr},
    {1412, CB_INST_ITT_R, nullptr},             {1413, CB_INST_ENG_TORQUE, nullptr},
    {1414, CB_INST_ENG_TORQUE_R, nullptr},      {1415, CB_PROP_TACH_L, nullptr},
    {1416, CB_PROP_TACH_R, nullptr},            {1417, CB_N1, nullptr},
    {1418, CB_N1_R, nullptr},                   {3288, CB_INST_FUELFLOW_L, nullptr},
    {3289, CB_INST_FUELFLOW_R, nullptr},        {1421, CB_OIL_PRESSURE_LEFT, nullptr},
    {1422, CB_OIL_PRESSURE_RIGHT, nullptr},
};

// The spans own nothing. They point at the constant tables above, which live as long as the
// program.
struct PilotPage {
    int dialogId;
    std::span<const Box> boxes;
    std::span<const ExpectedBreaker> list;
};

// The tests loop over this table, so a further layout needs only its boxes, its list and a row
// here, besides being reported and primed in SetUp.
const PilotPage kPages[] = {
    {kB200, kB200Boxes, kB200List},
    {kC90, kC90Boxes, kC90List},
};

class KingAirPilotPageTest : public FixedBreakerPageTest {
protected:
    // Both devices are started for each test, because the loops visit both pages and the last test
    // needs a B200 page already open when another C90 page is made.
    void SetUp() override {
        reportBreakers(kB200List);
        reportBreakers(kC90List);
        startWith({0xD05D, 0xD061});
        primeViews(kB200List);
        primeViews(kC90List);
    }
    // Reads the whole log afresh at each call, and gives an empty string while the file does not
    // exist. Callers therefore compare two readings rather than look at one.
    std::string logText() const {
        std::ifstream in(axo.path() / "AXO_Test_GUI_LOG.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The cast gives null for a page of another class. The made page is a temporary that lives until
// the end of the statement, so the pointer is tested while it is still valid.
TEST_F(KingAirPilotPageTest, EachPageClassIsMadeForItsDialogId) {
    EXPECT_NE(dynamic_cast<CBKingAir200PilotCBDialog*>(makeDevicePage(kB200, dialog->pageServices()).get()), nullptr);
    EXPECT_NE(dynamic_cast<CBKingAirC90PilotCBDialog*>(makeDevicePage(kC90, dialog->pageServices()).get()), nullptr);
}

// Log line, then the breaker command (nothing painted yet), then the
// clicked box's view, then the page's whole list.
TEST_F(KingAirPilotPageTest, AClickLogsTogglesRepaintsItsViewThenTheList) {
    for (const PilotPage& pilot : kPages) {
        gui::RecordingWindow& window = page(pilot.dialogId);
        const std::vector<int> list = viewsShownOn(pilot.dialogId, pilot.list);
        for (const Box& box : pilot.boxes) {
            // A double click must act just like a single click, down to the log line and the order
            // of repaints.
            for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
                SCOPED_TRACE(::testing::Message() << pilot.dialogId << " " << box.controlId);
                window.clearRecords();
                // 99 can't be mistaken for the expected 0, so the check below also fails if the
                // hook never runs.
                std::size_t paintsBefore = 99;
                std::string logBefore;
                // Called as the breaker command is about to be handled, this freezes the paint
                // count and the log at that moment. Reading them after the click would show that
                // logging and painting happened, but not which side of the command they fell on.
                vormel.beforeBreakerCommand = [&] {
                    paintsBefore = window.paints().size();
                    logBefore = logText();
                };
                // The log keeps growing through the test, so only the text added since this
                // reading may count. Without it, the double click on 1413 would pass on the
                // "Torque 1 clicked" left by the single click before it.
                const std::string logAtStart = logText();
                EXPECT_THAT(clicked(pilot.dialogId, box.controlId, event), ElementsAre(tripCall(0, box.item)));
                EXPECT_EQ(paintsBefore, 0u);
                if (box.logLine) EXPECT_THAT(logBefore.substr(logAtStart.size()), HasSubstr(box.logLine));
                else EXPECT_EQ(logBefore, logAtStart);
                // The clicked view is expected twice, first by itself and again at its place in
                // the list. For 1413 on the C90 that is 1413, 1421, 1422 and so on, with 1413
                // coming round again after 1416.
                std::vector<int> expected{box.controlId};
                expected.insert(expected.end(), list.begin(), list.end());
                EXPECT_THAT(lastPainted(window, expected.size()), ElementsAreArray(expected));
            }
        }
    }
}

TEST_F(KingAirPilotPageTest, TripAllAndResetAllGoDownTheList) {
    for (const PilotPage& pilot : kPages) {
        SCOPED_TRACE(pilot.dialogId);
        gui::RecordingWindow& window = page(pilot.dialogId);
        const std::vector<int> list = viewsShownOn(pilot.dialogId, pilot.list);
        vormel.setBreaker(0, pilot.list[0].item, 1, 1, 1);  // already pulled: tripped again
        // The second press must send the same full run of trips as the first, so the command can't
        // depend on which breakers are already out.
        for (int press = 0; press < 2; ++press) {
            window.clearRecords();
            EXPECT_THAT(clicked(pilot.dialogId, IDC_KINGAIR_PILOT_TRIP_ALL),
                        ElementsAreArray(allBreakerCalls(pilot.list, tripCall)));
            EXPECT_THAT(lastPainted(window, list.size()), ElementsAreArray(list));
        }
        // Cleared again so that the paints left by the last trip can't pass for those of the
        // reset.
        window.clearRecords();
        EXPECT_THAT(clicked(pilot.dialogId, IDC_KINGAIR_PILOT_RESET_ALL),
                    ElementsAreArray(allBreakerCalls(pilot.list, clearCall)));
        EXPECT_THAT(lastPainted(window, list.size()), ElementsAreArray(list));
    }
    // The B200's list holds the propeller deice, which its resource does not
    // show (the page adds a box for it where its device carries it).
    for (const auto& held : manager().pages()) {
        if (held->getDialogId() != kB200) continue;
        const auto& controls = held->resource().controls;
        EXPECT_TRUE(std::none_of(controls.begin(), controls.end(),
                                 [](const gui::ControlSpec& control) { return control.id == 1401; }));
    }
    // Looks for one call among the many. The breaker is tripped although the resource has no box
    // 1401, which shows that the list decides what is sent and not the resource's controls.
    EXPECT_THAT(clicked(kB200, IDC_KINGAIR_PILOT_TRIP_ALL), ::testing::Contains(tripCall(0, CB_PROP_DEICE)));
}

TEST_F(KingAirPilotPageTest, TheC90sOtherInstrumentButtonsDoNothing) {
    // These ids have no entry in kC90List or kC90Boxes.
    for (int button : {1393, 1394, 1395, 1396, 1423, 1424}) {
        for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
            SCOPED_TRACE(button);
            // Without this check, an id missing from the page would also give no calls and no
            // paints, and the test would prove nothing.
            ASSERT_TRUE(page(kC90).hasControl(button));
            page(kC90).clearRecords();
            EXPECT_THAT(clicked(kC90, button, event), IsEmpty());
            EXPECT_THAT(page(kC90).paints(), IsEmpty());
        }
    }
}

// Made before its window, the C90 page repaints its list on the pages
// already open: the B200 page shows the breakers the two share.
TEST_F(KingAirPilotPageTest, TheC90PageRepaintsItsListWhenMade) {
    // Drops the paints left over from opening the page, so that those found below come from making
    // the C90 page.
    page(kB200).clearRecords();
    std::unique_ptr<CAXODialog> made = makeDevicePage(kC90, dialog->pageServices());
    ASSERT_NE(made, nullptr);
    // With no window of its own yet, the new page can't be the one that was painted; the repaint
    // has to reach other pages.
    EXPECT_EQ(made->window(), nullptr);
    // Among the controls of its resource (its device also gets boxes for inputs the resource lacks).
    std::vector<int> painted;
    // Keeps a painted id only if the B200's resource declares it, and leaves the kept ids in the
    // order they were painted.
    for (int id : paintedIds(page(kB200))) {
        for (const auto& held : manager().pages()) {
            const auto& controls = held->resource().controls;
            if (held->getDialogId() == kB200 && std::any_of(controls.begin(), controls.end(),
                                                            [&](const gui::ControlSpec& control) { return control.id == id; }))
                painted.push_back(id);
        }
    }
    // The order is the C90 list's, not the B200's: 1382 comes last here but ahead of 1386 in
    // kB200List. The C90's first six entries, 1421 to 1416, are dropped because the B200 does not
    // show them.
    EXPECT_THAT(painted, ElementsAre(1413, 1414, 1386, 1388, 1720, 1721, 1391, 1392, 1382));
}

}  // namespace
}  // namespace axo::testgui
