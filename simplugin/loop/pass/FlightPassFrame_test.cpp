// The pass frame: early exits, the first-pass work, hot-plug with the
// presence check and the device roles, power and the refresh countdown.

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/systems/EngineBlocks.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <vector>

namespace axo {
namespace {

using testing::analogItem;
using testing::eventually;
using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::switchItem;

using testing::kMainAvionics;
using testing::kSecondBoard;
using testing::kTurboMaster;
// Neither id stands in kDeviceRoleTable, so these panels take no device role and matter here
// through their controls alone.
constexpr std::uint16_t kYoke = 0xD014, kPedals = 0xD02A;

// Runs until nextInfo gives nothing. One test counts the same node twice and expects the same
// number, so the walk has to begin again once it has run out.
int attachedFailures(AXOElecSysMgr& electrical, int node) {
    int count = 0;
    while (electrical.nextInfo(node)) ++count;
    return count;
}

// Counts exact names. A lookup that succeeds need not leave a log line, so repeated work shows
// here and not in the log.
int lookupsOf(const simhost::Simulator& sim, const std::string& name) {
    return static_cast<int>(std::count(sim.lookups.begin(), sim.lookups.end(), name));
}

using FlightPassFrameTest = FlightPassScenario;

// The runner lets a null `devices` through, so passEnded still counts three passes, while
// passCounter at 0 shows that the pass stopped before the "pass count" block.
TEST_F(FlightPassFrameTest, WithoutTheDeviceObjectThePassEndsAfterReadingTheAutopilotOwner) {
    addPanel(kTurboMaster);
    start();
    pass->context.devices = nullptr;
    // Drops what was written up to here, so the empty list below speaks for the three passes
    // alone.
    sim.datarefs.forgetPluginWrites();
    runPasses(3);
    EXPECT_EQ(passesRun, 3);
    EXPECT_TRUE(sim.datarefs.pluginWrites().empty());
    EXPECT_EQ(pass->state.frame.firstPass, 1);
    EXPECT_EQ(pass->state.frame.passCounter, 0);
}

TEST_F(FlightPassFrameTest, TheFirstPassInitialisesOnceAndThenClearsFirstPass) {
    addPanel(kTurboMaster);
    start();
    // With a half added, 4949.6 is 4950.1, truncates to 4950 and rounds to 5000; 4949.4 would
    // truncate to 4949 and give 4900.
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 4949.6f);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/vvi_dial_fpm", -750.0f);
    runPasses(1);
    EXPECT_EQ(pass->state.frame.firstPass, 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/nav2_power"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/adf1_power"), 2);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/audio_selection_com1"), 1);  // 0x402
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/audio_selection_com2"), 0);
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/autopilot/altitude_dial_ft"), 5000.0f);
    EXPECT_EQ(pass->state.frame.lastVsShown, -700);  // -749.5 truncates to -749
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/autopilot/vvi_dial_fpm"), -750.0f);  // not written back
    EXPECT_EQ(log.count("NAV1 audio initially OFF."), 1);
    EXPECT_EQ(log.count("flygx1000/brightness/mode not found!!"), 1);
    EXPECT_EQ(log.count("Data refflygx1000/brightness/disp_pfd1 not found!!"), 1);
    // Plays a pilot switching the radio off: first-pass work run again would write 1 over this 0
    // in one of the five passes that follow.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_power", 0);
    runPasses(5);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(log.count("NAV1 audio initially OFF."), 1);
    EXPECT_EQ(pass->state.frame.passCounter, 6);
}

TEST(FlightPassRounding, RoundsToTheNearestHundredFeet) {
    struct Case {
        float value;
        std::int32_t rounded;
    };
    // The rows fit adding 0.5, truncating, then rounding to hundreds, which is not symmetric: 1250
    // gives 1300, but -1250 becomes -1249.5, truncates to -1249 and gives -1200, while -1251 gives
    // -1300. The last two rows have no int32 value to convert to, which C++ leaves undefined, so
    // they must be caught before the conversion: 1e12 is capped and NaN gives 0.
    const Case cases[] = {{0, 0}, {49.4f, 0}, {49.6f, 100}, {1250, 1300}, {1249.4f, 1200}, {-1250, -1200}, {-1251, -1300},
                          {-49, 0}, {-151, -200}, {1e12f, 2000000000}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundToHundreds(c.value), c.rounded);
    }
}

// A pass that ends early while firstPass is 1 (the annunciator test held
// from the start) used to repeat the first-pass work on every pass.
TEST_F(FlightPassFrameTest, APassEndingEarlyOnTheFirstPassDoesNotRepeatTheFirstPassWork) {
    addPanel(kTurboMaster);
    start();
    // Present here, unlike in the test above where it is logged as not found, so the single lookup
    // expected below is one that succeeded.
    sim.datarefs.addInt("flygx1000/brightness/mode", 0);
    std::vector<PassBlock> held(flightPassBlocks().begin(), flightPassBlocks().end());
    const auto commit = std::find_if(held.begin(), held.end(),
                                     [](const PassBlock& b) { return std::string(b.name) == "electrical commit"; });
    // Inserting at end() would put the block after the commit and the countdown; the passes would
    // then be complete and the test would prove nothing.
    ASSERT_NE(commit, held.end());
    // Placed before the commit, the block lets the first-pass work run but keeps firstPass at 1,
    // so every one of the 300 passes is still a first pass to the blocks ahead of it.
    held.insert(commit, PassBlock{"test all held", [](FlightPass&) { return PassFlow::kEndPass; }});
    pass->state.frame.refreshCounter = 1;
    for (int i = 0; i < 300; ++i) runFlightPass(*pass, i, held);
    EXPECT_EQ(passesRun, 300);
    EXPECT_EQ(pass->state.frame.firstPass, 1);
    EXPECT_EQ(pass->state.frame.refreshCounter, 1) << "an incomplete pass does not count down";
    EXPECT_EQ(pass->state.breakers.failureBindingsUsed, 1);
    EXPECT_EQ(attachedFailures(*electrical, CB_XPNDR), 1);
    EXPECT_EQ(log.count("Circuit Breaker: ElecSys Addinfo"), 1);
    EXPECT_EQ(lookupsOf(sim, "flygx1000/brightness/mode"), 1);
    EXPECT_EQ(log.count("NAV1 audio initially OFF."), 1);
    // A pass without the inserted block reaches the end of the table: firstPass clears, the
    // counter goes from 1 to 0, and the failure attached earlier is not attached again.
    runPasses(1);
    EXPECT_EQ(pass->state.frame.firstPass, 0);
    EXPECT_EQ(pass->state.frame.refreshCounter, 0);
    EXPECT_EQ(attachedFailures(*electrical, CB_XPNDR), 1);
}

TEST_F(FlightPassFrameTest, TheFailureArrayIndexStaysWithinTheArray) {
    addPanel(kTurboMaster);
    start();
    // The index names the next free entry and entries run from 0 to the count less one, so an
    // index equal to the count means a full array.
    std::int32_t used = static_cast<std::int32_t>(PluginBindings::kFailureDatarefCount);
    pass->context.failureBindingsUsed = &used;
    runPasses(2);
    // An index that moved on would point past the array for whoever binds next. Two passes with
    // one log line also show that the refusal is not repeated on each pass.
    EXPECT_EQ(used, static_cast<std::int32_t>(PluginBindings::kFailureDatarefCount));
    EXPECT_EQ(attachedFailures(*electrical, CB_XPNDR), 0);
    EXPECT_EQ(log.count("Circuit Breaker: no free failure binding for sim/operation/failures/rel_xpndr"), 1);
}

TEST_F(FlightPassFrameTest, EngineCountIsClampedAndHalfEnginesDerivedFromIt) {
    addPanel(kTurboMaster);
    start();
    struct Case {
        int reported, count, half;
    };
    // Halves round up, as (count + 1) / 2 does: 3 gives 2 and 1 gives 1. Counts are first brought
    // into 0 to 8, so 12 gives 8 and 4, and -3 gives 0 and 0.
    const Case cases[] = {{12, 8, 4}, {1, 1, 1}, {-3, 0, 0}, {3, 3, 2}, {8, 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", c.reported);
        // Set anew for each case, because the complete pass of the case before has counted it down
        // to 0.
        pass->state.frame.refreshCounter = 1;
        runPasses(1);
        EXPECT_EQ(pass->state.frame.engineCount, c.count);
        EXPECT_EQ(pass->state.frame.halfEngines, c.half);
    }
    EXPECT_EQ(log.count("Engine count 12 out of range, taken as 8."), 1);
    // The shorter text would match a line for -3 as well, so this shows that the second count out
    // of range stays unlogged.
    EXPECT_EQ(log.count("Engine count"), 1) << "logged once";
}

TEST_F(FlightPassFrameTest, SimulatorPowerFollowsTheBusVoltsAndHoldsAcrossAReload) {
    // Avionics on without a stack would blank the preselector, which sets the refresh to 1.
    sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 0);
    addPanel(kTurboMaster);
    start();
    runPasses(2);
    std::uint8_t powered = 0;
    electrical->powerChanged(EITEM_SIM_PROG_POWER, powered);
    EXPECT_EQ(powered, 1);
    // 9.9 volts on the first bus is not enough for power, although it is not zero.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {9.9f, 0, 0, 0});
    runPasses(1);
    EXPECT_EQ(pass->state.frame.simPowerAvailable, 0);
    electrical->powerChanged(EITEM_SIM_PROG_POWER, powered);
    EXPECT_EQ(powered, 0);

    // The fourth bus alone is enough, so the test of the volts cannot stop at the first one.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 24});
    runPasses(1);
    EXPECT_EQ(pass->state.frame.simPowerAvailable, 1);
    pass->state.frame.heldBusVolts.hold = 1;  // the message handler across a reload
    // All buses now read 0, but with the hold set the pass goes on with the volts it read before:
    // bus 3 stays at 24 and power stays on.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0});
    runPasses(1);
    EXPECT_EQ(pass->state.frame.simPowerAvailable, 1);
    EXPECT_EQ(pass->state.frame.busVolts[3], 24.0f);
    EXPECT_EQ(log.count("Power change refresh."), 1);
}

TEST(FlightPassPresence, SpeaksTheMissingControlsAsOneSentence) {
    struct Case {
        std::uint8_t missing;
        const char* sentence;
    };
    // The names come in a fixed order whatever the order of the bits. A comma stands before "and"
    // even with two names, and a single name has neither.
    const Case cases[] = {
        {kCheckRudder, "Rudders disconnected. Training not approved."},
        {kCheckElevators | kCheckAilerons, "Elevators, and Ailerons disconnected. Training not approved."},
        {kCheckElevators | kCheckAilerons | kCheckThrottles,
         "Elevators, Ailerons, and Throttles disconnected. Training not approved."},
        {kCheckRudder | kCheckToeBrakes, "Rudders, and Toe Brakes disconnected. Training not approved."},
    };
    for (const Case& c : cases) EXPECT_EQ(missingControlsSentence(c.missing), c.sentence);
}

// Hot-plug events come from another thread, so the pass that first sees one cannot be predicted.
// The tests wait for its log line and count further passes from there.
class FlightPassHotPlugTest : public FlightPassScenario {
protected:
    // Runs passes until the log shows the line (the hot-plug thread queues
    // the event); the count of passes it took.
    int passesUntilLogged(const std::string& line) {
        // Lines are counted from here because the same text may already be in the log from an
        // earlier event and would end the wait at once.
        const int before = log.count(line);
        int passes = 0;
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value. On a timeout the test is marked failed but the caller carries on.
        EXPECT_TRUE(eventually([&] {
            runPasses(1);
            ++passes;
            return log.count(line) > before;
        }));
        return passes;
    }
};

TEST_F(FlightPassHotPlugTest, UnpluggingThePedalsSpeaksOnceElevenPassesLaterAndReconnectingToo) {
    // The yoke stays plugged in throughout, so the ailerons, although checked, must not appear in
    // the spoken sentence.
    addPanel(kYoke, {analogItem(CONTROLS_AILERONS, 500)});
    EmulatedPanel& pedals = addPanel(kPedals, {analogItem(CONTROLS_RUDDER, 500), analogItem(CONTROLS_TOE_BRAKES, 0)});
    start();
    pass->state.frame.checkedControls = kCheckAilerons | kCheckRudder | kCheckToeBrakes;
    // Sets the starting point: the controls are found present and logged, and nothing is spoken
    // about it.
    runPasses(1);
    EXPECT_EQ(log.count("HID Rudder available."), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/joystick/has_certified_heading"), 1);
    EXPECT_TRUE(sim.spoken.empty());

    pedals.unplug();
    passesUntilLogged("Device Removal: idx: ");
    // The removal is queued before the closing device leaves the item lists.
    ASSERT_TRUE(eventually([&] { return !devices->isItemSupported(CLASS_ANALOG_CONTROL, 0, CONTROLS_RUDDER); }));
    // Ten passes after the removal was seen stay silent and the eleventh speaks, with one sentence
    // for both lost controls.
    runPasses(10);
    EXPECT_TRUE(sim.spoken.empty());
    runPasses(1);
    EXPECT_THAT(sim.spoken, ::testing::ElementsAre("Rudders, and Toe Brakes disconnected. Training not approved."));
    EXPECT_EQ(log.count("HID Rudder NOT available."), 1);

    pedals.plug();
    passesUntilLogged("Device Arrival: New idx: ");
    awaitReports(pedals);  // asked for on arrival, not awaited by the pass
    runPasses(11);
    // ElementsAre compares all that was spoken so far, so a repeat of the first sentence would
    // fail here too.
    EXPECT_THAT(sim.spoken, ::testing::ElementsAre("Rudders, and Toe Brakes disconnected. Training not approved.",
                                                   "All checked flight control items reconnected."));
}

TEST_F(FlightPassHotPlugTest, AMissingControlOnTheFirstCheckIsNeitherLoggedNorSpoken) {
    addPanel(kTurboMaster);
    start();
    pass->state.frame.checkedControls = kCheckElevators | kCheckAilerons;
    // Twenty passes go beyond the eleven after which a lost control is spoken, so the silence is
    // not just a check that has yet to come.
    runPasses(20);
    EXPECT_EQ(log.count("NOT available"), 0);
    EXPECT_TRUE(sim.spoken.empty());
    EXPECT_EQ(pass->state.frame.missingControls, 0);
}

// Slots are reused first-free: a role kept across a removal would name the
// device that takes the slot next.
TEST_F(FlightPassHotPlugTest, ARemovedSlotLosesItsRoleAndAnArrivalTakesItsRoleByProductId) {
    EmulatedPanel& board = addPanel(kMainAvionics);
    addPanel(kTurboMaster);
    start();
    // Which panel got which slot is read from the roles and not assumed, so the test does not
    // depend on the order in which they were found.
    const int boardSlot = roles.vesk_main_device_index, turboSlot = roles.turbo_device_index;
    ASSERT_GE(boardSlot, 0);
    ASSERT_GE(turboSlot, 0);
    runPasses(1);
    board.unplug();
    passesUntilLogged("Device Removal: idx: " + std::to_string(boardSlot));
    // No other open panel has a product id of this role, so releaseDeviceRoles finds no
    // replacement and stores -1.
    EXPECT_EQ(roles.vesk_main_device_index, -1);

    addPanel(kSecondBoard);
    // The second board lands in the slot just freed. Had the main role kept its old index, it
    // would now name this board.
    passesUntilLogged("Device Arrival: New idx: " + std::to_string(boardSlot));
    EXPECT_EQ(roles.second_board_device_index, boardSlot);
    EXPECT_EQ(roles.vesk_main_device_index, -1);
    board.plug();
    // The second board and the turbo panel hold slots 0 and 1, so the returning board gets slot 2
    // and its role follows it there.
    passesUntilLogged("Device Arrival: New idx: 2");
    EXPECT_EQ(roles.vesk_main_device_index, 2);
    EXPECT_EQ(roles.turbo_device_index, turboSlot);
}

TEST_F(FlightPassFrameTest, ARefreshCountsDownOncePerCompletePassWithItsLogLine) {
    addPanel(kTurboMaster);
    start();
    // Avionics on without a stack would blank the preselector, which sets the refresh to 1.
    sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 0);
    pass->state.frame.refreshCounter = 2;
    // One pass more than the counter: two count down with a log line each, and the third finds 0
    // and neither logs nor goes below it.
    runPasses(3);
    EXPECT_EQ(pass->state.frame.refreshCounter, 0);
    EXPECT_EQ(log.count("--------------- REFRESHED!!! ---------------"), 2);
}

}  // namespace
}  // namespace axo

namespace axo {
namespace {

using testing::breakerItem;

// Unchanged passes send nothing to the panels and write nothing; a refresh
// (the airport message) re-applies once.
TEST_F(FlightPassFrameTest, UnchangedPassesSendAndWriteNothingAndARefreshReappliesOnce) {
    EmulatedPanel& panel = addPanel(kTurboMaster,
                                    {switchItem(SWITCH_BATTERY_MASTER, 1), switchItem(SWITCH_ALTERNATOR, 1, 0),
                                     switchItem(SWITCH_ALTERNATOR, 1, 1), switchItem(SWITCH_AVIONICS_MASTER, 1),
                                     switchItem(SWITCH_BEACON, 1), switchItem(SWITCH_NAV, 0), switchItem(SWITCH_FLAPS, 2),
                                     breakerItem(CB_NAV_LTS, 0), breakerItem(CB_PFD, 0), breakerItem(CB_CLOCK, 0),
                                     analogItem(CONTROLS_ELEVATORS, 30000)},
                                    {{CLASS_ACTUATOR, ACTUATOR_PFD}, {CLASS_ACTUATOR, ACTUATOR_CLOCK},
                                     {CLASS_INDICATOR, INDICATOR_FLAPS_STATUS}});
    // A FADEC console whose ECUs are both unpowered, its master off.
    EmulatedPanel& fadec = addPanel(kFadecConsoleProductId,
                                    {switchItem(SWITCH_ENGINE_MASTER, 0), breakerItem(CB_FADEC, 1), breakerItem(CB_FADEC_B, 1)},
                                    {{CLASS_ANNUNCIATOR, ANN_GLOW_PLUG}, {CLASS_ANNUNCIATOR, ANN_FADEC_WARN_A},
                                     {CLASS_ANNUNCIATOR, ANN_FADEC_WARN_B}, {CLASS_ANNUNCIATOR, ANN_ALTERNATOR_WARN}});
    start();
    runPasses(3);
    received(panel);
    received(fadec);
    panel.clearCommands();
    fadec.clearCommands();
    // Clears the last of the three records, so the ten passes that follow start from empty ones.
    // The three passes before have brought panels and simulator to a settled state.
    sim.datarefs.forgetPluginWrites();
    runPasses(10);
    EXPECT_TRUE(received(panel).empty());
    EXPECT_TRUE(received(fadec).empty()) << "the unpowered FADEC console";
    EXPECT_THAT(sim.datarefs.pluginWrites(), ::testing::IsEmpty());

    // No switch has moved, yet the beacon and the battery are written: on a refresh pass acts()
    // accepts kUnchanged too. That pass counts the 1 down to 0, so the five after it are quiet
    // again.
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    EXPECT_THAT(sim.datarefs.pluginWrites(), ::testing::Contains("sim/cockpit2/switches/beacon_on"));
    EXPECT_THAT(sim.datarefs.pluginWrites(), ::testing::Contains("sim/cockpit2/electrical/battery_on"));
    sim.datarefs.forgetPluginWrites();
    panel.clearCommands();
    runPasses(5);
    EXPECT_THAT(sim.datarefs.pluginWrites(), ::testing::IsEmpty());
    EXPECT_TRUE(received(panel).empty());
}

// An output the device refused because its queue was full is not taken as
// sent: once the queue drained, the next pass sends it although nothing
// changed since. Each case changes one output while the queue is full.
TEST_F(FlightPassFrameTest, AnOutputRefusedByAFullQueueIsSentOnTheNextPass) {
    struct Case {
        const char* name;
        std::vector<testing::PanelItem> items;
        std::vector<testing::OutputItem> outputs;
        std::function<void(EmulatedPanel&)> change;
        HidCommand expected;
    };
    // A retractable gear with its three legs at ratio 0, fully up, while the handle item stays at
    // 1, so legs and handle disagree.
    const auto legs = [this](EmulatedPanel&) {
        sim.datarefs.setInt("sim/aircraft/gear/acf_gear_retract", 1);
        sim.datarefs.setFloatArray("sim/flightmodel2/gear/deploy_ratio", {0, 0, 0});
    };
    // Each change happens once and then holds, so a block that noted the refused value as sent
    // would have no reason to try again. The clock case moves a breaker on the panel; the others
    // change simulator data.
    const Case cases[] = {
        {"Hobbs meter stops", {}, {{CLASS_ACTUATOR, ACTUATOR_HOBBS}},
         [this](EmulatedPanel&) { sim.datarefs.setInt("sim/time/paused", 1); }, actuatorCommand(0, ACTUATOR_HOBBS, 0)},
        {"power lamp goes out", {}, {{CLASS_ILLUMINATOR, ILLUMINATOR_POWER}},
         [this](EmulatedPanel&) { sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0}); },
         illuminatorCommand(0, ILLUMINATOR_POWER, 0)},
        // Retracted with the handle down: d1 8, d2 32, d0 2.
        {"gear legs retracted", {switchItem(SWITCH_LANDING_GEAR, 1), testing::breakerItem(CB_LDG_GR_POS_LTS, 0)},
         {{CLASS_INDICATOR, INDICATOR_LANDING_GEAR_STATUS}}, legs, indicatorCommand(0, INDICATOR_LANDING_GEAR_STATUS, 8 | 32 | 2)},
        {"clock loses its breaker", {testing::breakerItem(CB_CLOCK, 0)}, {{CLASS_ACTUATOR, ACTUATOR_CLOCK}},
         [this](EmulatedPanel& panel) { inject(panel, testing::breakerItem(CB_CLOCK, 1)); },
         actuatorCommand(0, ACTUATOR_CLOCK, 0)},
    };
    EmulatedPanel* last = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest sets the fixture up once per test and not per case, so the loop rebuilds it by
        // hand from the second case on. The old panel is removed in between, or it would still be
        // attached beside the new one.
        if (last) {  // each case from scratch
            TearDown();
            panels.remove(*last);
            SetUp();
        }
        EmulatedPanel& panel = addPanel(kMainAvionics, c.items, c.outputs);
        last = &panel;
        start();
        runPasses(2);
        panel.clearCommands();
        const int queued = testing::fillOutputQueue(*devices, panel);
        // With nothing queued the device would not refuse the output, and the case would pass
        // without testing the retry.
        ASSERT_GT(queued, 0);
        c.change(panel);
        runPasses(2);  // both refused: one attempt per pass
        testing::drainOutputQueue(panel, queued);
        // The first pass sends the output that was refused; the second shows that, once accepted,
        // it is not sent again.
        runPasses(2);
        std::vector<std::array<std::uint8_t, kHidCommandSize>> sent;
        // Filtered to the class and id under test, so the commands that filled the queue or served
        // other outputs do not count unless they share both.
        for (const HidCommand& command : receivedFor(panel, c.expected.itemClass(), c.expected.itemId()))
            sent.push_back(command.bytes);
        EXPECT_THAT(sent, ::testing::ElementsAre(c.expected.bytes)) << "sent once, after the queue drained";
    }
}

}  // namespace
}  // namespace axo
