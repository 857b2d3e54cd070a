// The pass frame of Plovane's flight loop in the test simulator with
// emulated panels: device events, the presence check, first-pass work,
// simulator power, the avionics master and the end of the pass.

#include "aircraftprofile/electrical/BaronNodes.h"
#include "aircraftprofile/testsupport/PlovanePassScenario.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/loop/pass/FrameState.h"
#include "simplugin/testsupport/HubChurn.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace axo::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlovaneFrameTest : public PlovanePassScenario {};

TEST_F(PlovaneFrameTest, WithoutDevicesThePassEndsAtOnce) {
    addPanel(0xD001);
    start();
    pass().context.devices = nullptr;
    runPasses(2);
    EXPECT_EQ(passesRun, 2);
    EXPECT_EQ(pass().state.frame.firstPass, 1);
    EXPECT_EQ(pass().state.frame.refreshPasses, 1);
}

TEST_F(PlovaneFrameTest, FirstPassInitialisesRadiosPreselectorAndSimulatorPower) {
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 4449.6f);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/vvi_dial_fpm", -651.0f);
    addPanel(0xD001);
    start();
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/adf2_power"), 2);
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/autopilot/altitude_dial_ft"), 4500.0f);
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/autopilot/vvi_dial_fpm"), -700.0f);
    EXPECT_EQ(pass().state.altitudeSelector.shownAltitude, 4500);
    EXPECT_THAT(pass().state.radios.switchedOn, ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(pass().state.frame.firstPass, 0);
    EXPECT_EQ(pass().state.frame.refreshPasses, 0);
    EXPECT_TRUE(log.count("--------------- REFRESHED!!! ---------------\n") > 0);
}

TEST_F(PlovaneFrameTest, SimulatorPowerAndTheHoldAcrossAReload) {
    addPanel(0xD001);
    start();
    runPasses(2);
    const int node = baronNode(EITEM_SIM_PROG_POWER);
    std::uint8_t powered = 0;
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {9, 9, 9, 9});
    runPasses(1);
    network().powerChanged(node, powered);
    EXPECT_EQ(pass().state.frame.simPowered, 0);
    EXPECT_EQ(powered, 0);

    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
    runPasses(1);
    plugin->receiveMessage(XPLM_MSG_SCENERY_LOADED, nullptr);  // while powered: the hold
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0});
    runPasses(1);  // the message's own refresh
    EXPECT_EQ(log.count("Power change refresh.\n"), 0);
    runPasses(1);  // no refresh pending: the hold asks for one
    network().powerChanged(node, powered);
    EXPECT_EQ(pass().state.frame.simPowered, 1);
    EXPECT_EQ(powered, 1);
    EXPECT_EQ(log.count("Power change refresh.\n"), 1);
    EXPECT_EQ(pass().state.frame.refreshPasses, 0);  // the pass that asked for it ran as a refresh
    EXPECT_EQ(pass().state.frame.powerHoldPending, 1);  // until real voltage returns
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 0, 0, 0});
    runPasses(1);
    EXPECT_EQ(pass().state.frame.powerHoldPending, 0);
}

TEST_F(PlovaneFrameTest, PresenceCheckSpeaksMissingAndReconnectedControls) {
    EmulatedPanel& pedals = addPanel(0xD001, {analogItem(CONTROLS_RUDDER, 500), analogItem(CONTROLS_TOE_BRAKES, 0)});
    addPanel(0xD002);
    start(12000, kCheckRudder | kCheckToeBrakes);
    runPasses(2);
    EXPECT_EQ(sim.datarefs.getInt("sim/joystick/has_certified_heading"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/joystick/has_certified_brakes"), 1);
    EXPECT_THAT(sim.spoken, IsEmpty());

    pedals.unplug();
    // The pass counts the removal; the device core's threads let the pedals'
    // items go, which the passes, back to back here, can outrun.
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return pass().state.frame.deviceChangeCountdown != 0;
    }));
    ASSERT_TRUE(eventually([&] { return !devices().isItemSupported(CLASS_ANALOG_CONTROL, 0, CONTROLS_RUDDER); }));
    // The check runs on the pass that finds the countdown at 12.
    const int passesToCheck = plovane::kDeviceChangeCheckAt + 1 - pass().state.frame.deviceChangeCountdown;
    runPasses(passesToCheck - 1);
    EXPECT_THAT(sim.spoken, IsEmpty());
    runPasses(1);
    EXPECT_THAT(sim.spoken, ElementsAre("Rudders, and Toe Brakes disconnected. Training not approved."));
    EXPECT_EQ(log.count("Device Removal: idx:"), 1);

    pedals.plug();
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return pass().state.frame.deviceChangeCountdown != 0;
    }));
    // The passes run back to back here, not 0.1 s apart: the check comes
    // once the pedals' full report has, as it would in the simulator.
    ASSERT_TRUE(eventually([&] {
        return devices().isItemSupported(CLASS_ANALOG_CONTROL, 0, CONTROLS_RUDDER) &&
               devices().isItemSupported(CLASS_ANALOG_CONTROL, 0, CONTROLS_TOE_BRAKES);
    }));
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return sim.spoken.size() == 2;
    }));
    EXPECT_EQ(sim.spoken.back(), "All checked flight control items reconnected.");
}

TEST_F(PlovaneFrameTest, AnArrivalDoesNotWaitForTheFullReport) {
    addPanel(0xD001);
    start();
    runPasses(2);
    // A wait for the report would never end; the values come when they arrive.
    devices().setFullReportWait(-1);
    EmulatedPanel& arriving = addPanel(0xC200, {switchItem(SWITCH_AVIONICS_MASTER, 0)});
    arriving.answerFullReports(false);
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return log.count("Device Arrival: New idx: 1") > 0;
    }));
    EXPECT_TRUE(arriving.waitForCommands(isMetadata(METADATA_FULL_REPORT)));
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/electrical/avionics_on"), 1);

    arriving.answerFullReports(true);
    devices().requestFullReport(1);
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return sim.datarefs.getInt("sim/cockpit/electrical/avionics_on") == 0;
    }));
}

// The simulator's thread opens no device: the listener's thread opens an
// arrival, and the next pass takes it ready.
TEST_F(PlovaneFrameTest, AnArrivalIsOpenedOffThePassAndTakenReadyOnALaterPass) {
    addPanel(0xD001);
    start();
    runPasses(2);
    EmulatedPanel& arriving = addPanel(0xC200, {switchItem(SWITCH_AVIONICS_MASTER, 0)});
    ASSERT_TRUE(eventually([&] { return devices().getDeviceCount() == 2; }));  // no pass ran
    EXPECT_TRUE(arriving.isOpen());
    EXPECT_EQ(arriving.fullReportsAnswered(), 0) << "nothing asked of it before a pass took it";
    EXPECT_EQ(log.count("Device Arrival"), 0);
    // Queued for the passes just after its slot was filled.
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return log.count("Device Arrival: New idx: 1") == 1;
    }));
    EXPECT_TRUE(eventually([&] { return arriving.fullReportsAnswered() == 1; }));
}

// On a refresh pass the role devices (the main and second avionics boards,
// the piston, turbo and jet master panels) send their positions again: a
// switch moved without a record reaches the simulator; another device is
// not asked.
TEST_F(PlovaneFrameTest, ARefreshPassAsksTheRoleDevicesForTheirPositions) {
    struct Case {
        const char* what;
        std::uint16_t productId;
        bool role;
    };
    const Case cases[] = {
        {"main avionics board", 0xC200, true}, {"main avionics board, later model", 0xC207, true},
        {"second board", 0xC201, true},        {"piston master panel", 0xD000, true},
        {"piston master panel, other model", 0xD011, true}, {"turbo master panel", 0xD001, true},
        {"jet master panel", 0xD00E, true},    {"a panel without a role", 0xD005, false},
    };
    const auto fullReports = [](EmulatedPanel& panel) {
        const auto commands = panel.commands();
        return std::count_if(commands.begin(), commands.end(), isMetadata(METADATA_FULL_REPORT));
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EmulatedPanel& panel = restartWithPanel(test.productId, {switchItem(SWITCH_BATTERY_MASTER, 0)});
        panel.setItem(switchItem(SWITCH_BATTERY_MASTER, 1));  // no record: only a full report tells
        runPasses(2);
        const auto asked = fullReports(panel);
        EXPECT_EQ(sim.datarefs.getIntArray("sim/cockpit2/electrical/battery_on")[0], 0) << "not yet reported";
        plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
        runPasses(2);
        EXPECT_EQ(fullReports(panel) - asked, test.role ? 1 : 0);
        EXPECT_EQ(sim.datarefs.getIntArray("sim/cockpit2/electrical/battery_on")[0], test.role ? 1 : 0);
        runPasses(2);
        EXPECT_EQ(fullReports(panel) - asked, test.role ? 1 : 0) << "only refresh passes ask";
    }
}

TEST_F(PlovaneFrameTest, AvionicsMasterFollowsTheSwitchOrTheSimulator) {
    struct Case {
        const char* what;
        bool switchPresent;
        int position;
        int simulatorValue;
        int expected;
    };
    const Case cases[] = {
        {"no switch: the simulator's own value stays", false, 0, 1, 1},
        {"switch off", true, 0, 1, 0},
        {"switch on", true, 1, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<PanelItem> items;
        if (test.switchPresent) items.push_back(switchItem(SWITCH_AVIONICS_MASTER, static_cast<std::uint16_t>(test.position)));
        restartWithPanel(0xC200, items, {},
                         [&] { sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", test.simulatorValue); });
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/electrical/avionics_on"), test.expected);
        // The simulator's change is overwritten by the next refresh only.
        sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 1 - test.expected);
        runPasses(2);
        if (test.switchPresent) {
            EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/electrical/avionics_on"), 1 - test.expected);
        }
        plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
        runPasses(1);
        if (test.switchPresent) {
            EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/electrical/avionics_on"), test.expected);
        }
    }
}

// An output the device refused because its queue was full is not taken as
// sent: once the queue drained, the next pass sends it although nothing
// changed since. Each case changes one output while the queue is full.
TEST_F(PlovaneFrameTest, AnOutputRefusedByAFullQueueIsSentOnTheNextPass) {
    struct Case {
        const char* name;
        std::vector<PanelItem> items;
        std::vector<OutputItem> outputs;
        std::function<void(EmulatedPanel&)> change;
        HidCommand expected;
    };
    const Case cases[] = {
        {"Hobbs meter stops", {}, {{CLASS_ACTUATOR, ACTUATOR_HOBBS}},
         [this](EmulatedPanel&) { sim.datarefs.setInt("sim/time/paused", 1); },
         actuatorCommand(0, ACTUATOR_HOBBS, 0)},
        {"clock loses its breaker", {breakerItem(CB_CLOCK, 0)}, {{CLASS_ACTUATOR, ACTUATOR_CLOCK}},
         [this](EmulatedPanel& panel) { inject(panel, breakerItem(CB_CLOCK, 1)); },
         actuatorCommand(0, ACTUATOR_CLOCK, 0)},
        {"continuous ignition lamp lights", {}, {{CLASS_INDICATOR, INDICATOR_IGNITION_CONTINUOUS}},
         [this](EmulatedPanel&) {
             sim.datarefs.setIntArray("sim/cockpit2/engine/actuators/igniter_on", {1, 0});
         },
         indicatorCommand(0, INDICATOR_IGNITION_CONTINUOUS, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedPanel& panel = restartWithPanel(0xD001, c.items, c.outputs);
        panel.clearCommands();
        const int queued = fillOutputQueue(devices(), panel);
        ASSERT_GT(queued, 0);
        c.change(panel);
        runPasses(2);  // both refused: one attempt per pass
        drainOutputQueue(panel, queued);
        runPasses(2);
        std::vector<std::array<std::uint8_t, kHidCommandSize>> sent;
        for (const HidCommand& command : receivedFor(panel, c.expected.itemClass(), c.expected.itemId()))
            sent.push_back(command.bytes);
        EXPECT_THAT(sent, ElementsAre(c.expected.bytes)) << "sent once, after the queue drained";
    }
}

TEST_F(PlovaneFrameTest, PassesBesideAHubReplugged5TimesASecondTakeNoLockADeviceThreadHolds) {
    std::vector<EmulatedPanel*> hub;
    for (int i = 0; i < 4; ++i)
        hub.push_back(&addPanel(0xD041,
                                {breakerItem(CB_TRIM_ELV, 0), switchItem(SWITCH_NAV, 1),
                                 {CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 512}},
                                {{CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP}}));
    start();
    runPasses(2);
    const int arrivalsBefore = log.count("Device Arrival: New idx:");
    {
        const HubChurn churn(hub, std::chrono::milliseconds(200));
        passesBesideChurn(churn, 50, [&] { plovane::SkelvinFlightLoop(pass(), ++seconds); });
    }
    EXPECT_EQ(LockWatch::blockingTakes(), 0u) << "first at " << LockWatch::firstBlockingTake();
    const int arrivalsLogged = log.count("Device Arrival: New idx:") - arrivalsBefore;
    EXPECT_GT(arrivalsLogged, 0) << "the passes took the hub's arrivals";
    EXPECT_LE(arrivalsLogged, static_cast<int>(hub.size()) * ReplugLog::kLoggedComings)
        << "a panel that comes and goes so often is summarised";
}

}  // namespace
}  // namespace axo::testing
