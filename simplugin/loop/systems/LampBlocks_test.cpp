// Lamps, warnings and device roles on emulated panels: which console's copy
// of a shared switch the model listens to (also after a removal leaves a
// hole in the device table), the flashing master lamps and their buttons,
// engine fire in the warning word, the Hobbs meter, the ELT loop, the
// backlight and the landing-gear leg codes.

#include "simplugin/loop/pass/DeviceRolePinning.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "simplugin/loop/systems/LampBlocks.h"
#include "simplugin/sound/SoundPlayer.h"
#include "platform/sound/SilentOutput.h"

#include <filesystem>
#include <future>

namespace axo {
namespace {

using testing::analogItem;
using testing::EmulatedPanel;
using testing::eventually;
using testing::FlightPassScenario;
using testing::OutputItem;
using testing::switchItem;

using testing::kMainAvionics;
using testing::kPiston;
using testing::kSecondBoard;
constexpr std::uint16_t kTurbo = 0xD001;

class RolePinningTest : public FlightPassScenario {
protected:
    void SetUp() override {
        FlightPassScenario::SetUp();
        sim.datarefs.setIntArray("sim/aircraft/prop/acf_en_type", {0, 0});
    }
    // Whether the model took the switch's new position from this panel.
    bool moves(EmulatedPanel& panel, std::uint16_t item, std::uint8_t position) {
        std::uint8_t ignored = 0;
        devices->getDigitalControlAsASwitch(0, item, ignored);  // clears an older change
        inject(panel, switchItem(item, position));
        std::uint8_t now = 0;
        return devices->getDigitalControlAsASwitch(0, item, now) == kChanged && now == position;
    }
    void passesUntilLogged(const std::string& line) {
        ASSERT_TRUE(eventually([&] {
            runPasses(1);
            return log.count(line) > 0;
        }));
    }
};

// Two turbo consoles of one product id: the role's switches follow both,
// by the rule of their kind (a latching one the console that moved it
// last), while the main console's copy is silent.
TEST_F(RolePinningTest, APistonAircraftWithSeveralConsolesGivesTheSharedSwitchesToTheTurboConsoles) {
    EmulatedPanel& main = addPanel(kMainAvionics, {switchItem(SWITCH_BATTERY_MASTER, 0), switchItem(SWITCH_MAGNETO, 0)});
    EmulatedPanel& first = addPanel(kTurbo, {switchItem(SWITCH_BATTERY_MASTER, 0), switchItem(SWITCH_MAGNETO, 0)});
    EmulatedPanel& second = addPanel(kTurbo, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    start();
    runPasses(1);
    EXPECT_EQ(pass->state.lamps.activeRole, ActiveRole::kTurbo);
    awaitReports(first);
    awaitReports(second);
    EXPECT_FALSE(moves(main, SWITCH_BATTERY_MASTER, 1));
    EXPECT_TRUE(moves(first, SWITCH_BATTERY_MASTER, 1)) << "the first console";
    EXPECT_TRUE(moves(second, SWITCH_BATTERY_MASTER, 2)) << "the second console moved it last";
    EXPECT_TRUE(moves(first, SWITCH_BATTERY_MASTER, 0)) << "and the first again";
    EXPECT_FALSE(moves(main, SWITCH_MAGNETO, 1)) << "silenced by the turbo role";
    EXPECT_FALSE(moves(first, SWITCH_MAGNETO, 1));
}

// The open-device count after a removal is the slot of the last device; the
// silenced switches must still belong to nobody.
TEST_F(RolePinningTest, SilencedSwitchesStaySilentAfterARemovalLeftAHole) {
    sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 0);
    // Ignition is silenced by the piston and the turbo roles alike, so
    // whichever device leaves, the remaining role silences it.
    const std::uint16_t productIds[] = {kPiston, kSecondBoard, kTurbo};
    std::vector<EmulatedPanel*> byProduct;
    for (std::uint16_t productId : productIds) byProduct.push_back(&addPanel(productId, {switchItem(SWITCH_IGNITION, 0)}));
    start();
    EmulatedPanel* atSlot[3] = {};
    for (int slot = 0; slot < 3; ++slot)
        for (std::size_t i = 0; i < 3; ++i)
            if (devices->getPid(slot) == productIds[i]) atSlot[slot] = byProduct[i];
    ASSERT_TRUE(atSlot[0] && atSlot[1] && atSlot[2]);
    pass->state.frame.refreshCounter = 0;
    atSlot[0]->unplug();
    passesUntilLogged("Device Removal: idx: 0");
    ASSERT_EQ(pass->state.lamps.activeRole, ActiveRole::kNone);
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    EXPECT_NE(pass->state.lamps.activeRole, ActiveRole::kNone);
    EXPECT_FALSE(moves(*atSlot[2], SWITCH_IGNITION, 1)) << "pinned to the live device in the open count's slot";
    EXPECT_FALSE(moves(*atSlot[1], SWITCH_IGNITION, 1));
}

// Two role consoles swap slots across a re-plug: the shared switches follow
// the piston console to its new slot.
TEST_F(RolePinningTest, ASwapOfTwoRoleConsolesKeepsTheMasterSwitchesWorking) {
    EmulatedPanel& piston = addPanel(kPiston, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    EmulatedPanel& main = addPanel(kMainAvionics, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    start();
    runPasses(1);
    ASSERT_EQ(pass->state.lamps.activeRole, ActiveRole::kPiston);
    const int pistonSlot = roles.piston_device_index;
    ASSERT_TRUE(moves(piston, SWITCH_BATTERY_MASTER, 1));
    piston.unplug();
    main.unplug();
    passesUntilLogged("Device Removal: idx: " + std::to_string(pistonSlot));
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return roles.piston_device_index < 0 && roles.vesk_main_device_index < 0;
    }));
    main.plug();
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return roles.vesk_main_device_index >= 0;
    }));
    piston.plug();
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return roles.piston_device_index >= 0;
    }));
    ASSERT_NE(roles.piston_device_index, pistonSlot) << "the consoles swapped slots";
    awaitReports(main);
    awaitReports(piston);
    runPasses(kPresenceCheckDelay + 1);  // the change has settled: the roles are pinned again
    awaitReports(piston);
    EXPECT_EQ(pass->state.lamps.activeRole, ActiveRole::kPiston);
    EXPECT_TRUE(moves(piston, SWITCH_BATTERY_MASTER, 0)) << "the piston console's switch at its new slot";
    EXPECT_FALSE(moves(main, SWITCH_BATTERY_MASTER, 1));
}

// Of two consoles of one role, removing the one that holds the role gives it
// to the other, whose switches go on counting.
TEST_F(RolePinningTest, RemovingTheConsoleThatHoldsARoleGivesItToTheOtherOfItsKind) {
    EmulatedPanel& first = addPanel(kTurbo, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    EmulatedPanel& second = addPanel(kTurbo, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    start();
    runPasses(1);
    ASSERT_EQ(pass->state.lamps.activeRole, ActiveRole::kTurbo);
    const int holder = roles.turbo_device_index;
    awaitReports(first);
    awaitReports(second);
    ASSERT_TRUE(moves(first, SWITCH_BATTERY_MASTER, 1));
    EmulatedPanel& holding = devices->getDigitalControlSlot(0, SWITCH_BATTERY_MASTER) == holder ? first : second;
    EmulatedPanel& other = &holding == &first ? second : first;
    holding.unplug();
    passesUntilLogged("Device Removal: idx: " + std::to_string(holder));
    runPasses(kPresenceCheckDelay + 1);
    awaitReports(other);
    EXPECT_GE(roles.turbo_device_index, 0);
    EXPECT_NE(roles.turbo_device_index, holder);
    EXPECT_EQ(pass->state.lamps.activeRole, ActiveRole::kTurbo);
    EXPECT_TRUE(moves(other, SWITCH_BATTERY_MASTER, 2)) << "a position neither console reported";
}

// A console that never completes its full report holds no pass: the
// arrival and the pinning ask for the report and go on. The core's wait is
// made far longer than the deadline, which only a pass that waits reaches.
TEST_F(RolePinningTest, AConsoleThatDoesNotAnswerItsFullReportHoldsNoPass) {
    EmulatedPanel& piston = addPanel(kPiston, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    EmulatedPanel& turbo = addPanel(kTurbo, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    turbo.unplug();
    start();
    runPasses(1);
    devices->setFullReportWait(60000);
    const auto passReturns = [this](const std::function<void()>& passes) {
        auto done = std::async(std::launch::async, passes);
        return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    };
    piston.answerFullReports(false);
    turbo.answerFullReports(false);
    pass->state.lamps.activeRole = ActiveRole::kTurbo;  // the refresh pass pins the piston console again
    pass->state.frame.refreshCounter = 1;
    EXPECT_TRUE(passReturns([this] { runPasses(1); })) << "the refresh pass that pins a role";
    turbo.plug();
    EXPECT_TRUE(passReturns([this] {
        while (log.count("Device Arrival: New idx") == 0) runPasses(1);
    })) << "the arrival's pass";
}

TEST_F(RolePinningTest, ALonePistonConsoleIsPinnedOnceUntilAnotherRoleWasActive) {
    EmulatedPanel& piston = addPanel(kPiston, {switchItem(SWITCH_BATTERY_MASTER, 0)});
    start();
    runPasses(1);
    EXPECT_EQ(pass->state.lamps.activeRole, ActiveRole::kPiston);
    EXPECT_TRUE(moves(piston, SWITCH_BATTERY_MASTER, 1));
    devices->setItemOwner(CLASS_DIGITAL_CONTROL, 0, SWITCH_BATTERY_MASTER, kNobody);
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    EXPECT_FALSE(moves(piston, SWITCH_BATTERY_MASTER, 0)) << "pinned again while already active";
    pass->state.lamps.activeRole = ActiveRole::kTurbo;
    pass->state.frame.refreshCounter = 1;
    runPasses(1);  // the full report puts the model back at the panel's 0
    awaitReports(piston);
    EXPECT_TRUE(moves(piston, SWITCH_BATTERY_MASTER, 1));
}

// Leaving caravan mode with a caravan and a turbo console open is no
// hot-plug: the caravan role's pinned and silenced switches must come back
// before the turbo role is pinned.
TEST_F(RolePinningTest, LeavingCaravanModeGivesBackTheCaravanRolesSwitches) {
    constexpr std::uint16_t kCaravan = 0xD03C;
    EmulatedPanel& caravan = addPanel(kCaravan, {switchItem(STATUS_CARAVAN_MASTER_AVAIL, 1), switchItem(SWITCH_FUEL_BOOST, 0)});
    EmulatedPanel& turbo = addPanel(kTurbo, {switchItem(SWITCH_FUEL_BOOST, 0), switchItem(SWITCH_PROP_SYNC, 0)});
    start();
    runPasses(1);
    ASSERT_EQ(pass->state.lamps.activeRole, ActiveRole::kCaravan);
    ASSERT_FALSE(moves(turbo, SWITCH_FUEL_BOOST, 1)) << "pinned to the caravan console";
    inject(caravan, switchItem(STATUS_CARAVAN_MASTER_AVAIL, 0));
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    ASSERT_EQ(pass->state.lamps.activeRole, ActiveRole::kTurbo);
    awaitReports(turbo);
    EXPECT_TRUE(moves(turbo, SWITCH_FUEL_BOOST, 2)) << "pinned by the caravan role, not named by the turbo role";
    EXPECT_TRUE(moves(turbo, SWITCH_PROP_SYNC, 1)) << "silenced by the caravan role, not named by the turbo role";
}

class LampTest : public FlightPassScenario {
protected:
    EmulatedPanel& startWith(std::vector<testing::PanelItem> items, const std::vector<OutputItem>& outputs = {}) {
        return startWithPanel(kMainAvionics, std::move(items), outputs, 0);
    }
    using Bytes = std::vector<decltype(HidCommand::bytes)>;
    static Bytes bytesOf(const std::vector<HidCommand>& commands) {
        Bytes bytes;
        for (const HidCommand& c : commands) bytes.push_back(c.bytes);
        return bytes;
    }
    Bytes lampCommands(EmulatedPanel& panel, std::uint16_t lamp) {
        return bytesOf(receivedFor(panel, CLASS_ANNUNCIATOR, lamp));
    }
    static Bytes onOff(std::uint16_t lamp, std::initializer_list<bool> states) {
        std::vector<HidCommand> commands;
        for (bool on : states) commands.push_back(annunciatorCommand(0, lamp, on));
        return bytesOf(commands);
    }
    int warningWord() { return sim.datarefs.getInt("AXO/cockpit/warnings/annunciators/master_warning_state"); }
};


TEST_F(LampTest, TheMasterWarningFlashesFivePassesOnAndOffUntilItsButtonClearsIt) {
    EmulatedPanel& panel = startWith({switchItem(BUTTON_MAST_WARN, 0)}, {{CLASS_ANNUNCIATOR, ANN_MAST_WARN}});
    runPasses(1);  // the refresh pass, on which a present button acknowledges
    sim.datarefs.setInt("AXO/cockpit/warnings/annunciators/master_warning", 1);
    runPasses(1);
    EXPECT_EQ(lampCommands(panel, ANN_MAST_WARN), onOff(ANN_MAST_WARN, {true}));
    runPasses(5);
    EXPECT_EQ(lampCommands(panel, ANN_MAST_WARN), onOff(ANN_MAST_WARN, {true, false}));
    runPasses(5);
    EXPECT_EQ(lampCommands(panel, ANN_MAST_WARN), onOff(ANN_MAST_WARN, {true, false, true}));
    inject(panel, switchItem(BUTTON_MAST_WARN, 1));
    runPasses(2);
    EXPECT_EQ(sim.datarefs.getInt("AXO/cockpit/warnings/annunciators/master_warning"), 0);
    EXPECT_EQ(lampCommands(panel, ANN_MAST_WARN), onOff(ANN_MAST_WARN, {true, false, true, false}));
    EXPECT_EQ(pass->state.lamps.masterWarningLamp.counter, 0);
}

TEST_F(LampTest, EngineFireSetsTheWarningWordUntilAcknowledgedAndClearsWithTheFire) {
    EmulatedPanel& panel = startWith({switchItem(BUTTON_MAST_WARN, 0)}, {{CLASS_ANNUNCIATOR, ANN_ENGINE_FIRE_RIGHT}});
    runPasses(1);
    struct Step {
        int fire;
        bool press;
        std::uint32_t word;
        std::uint32_t acknowledged;
    };
    const Step steps[] = {{2, false, 0x80000200u, 0}, {2, false, 0x80000200u, 0}, {2, true, 0x200u, 0x200u},
                          {3, false, 0x80000300u, 0x200u}, {0, false, 0x80000000u, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "fire " << s.fire << " press " << s.press);
        sim.datarefs.setInt("sim/cockpit2/annunciators/engine_fire", s.fire);
        if (s.press) inject(panel, switchItem(BUTTON_MAST_WARN, 1));
        runPasses(1);
        EXPECT_EQ(static_cast<std::uint32_t>(warningWord()), s.word);
        EXPECT_EQ(pass->state.lamps.masterWarning.acknowledged, s.acknowledged);
    }
    EXPECT_EQ(lampCommands(panel, ANN_ENGINE_FIRE_RIGHT), onOff(ANN_ENGINE_FIRE_RIGHT, {true, false}));
}

TEST_F(LampTest, TheHobbsMeterFollowsPauseOncePerTransition) {
    EmulatedPanel& panel = startWith({}, {{CLASS_ACTUATOR, ACTUATOR_HOBBS}});
    runPasses(2);
    sim.datarefs.setInt("sim/time/paused", 1);
    runPasses(2);
    sim.datarefs.setInt("sim/time/paused", 0);
    runPasses(2);
    const auto commands = bytesOf(receivedFor(panel, CLASS_ACTUATOR, ACTUATOR_HOBBS));
    EXPECT_EQ(commands, bytesOf({actuatorCommand(0, ACTUATOR_HOBBS, 1), actuatorCommand(0, ACTUATOR_HOBBS, 0),
                                                 actuatorCommand(0, ACTUATOR_HOBBS, 1)}));
}

// A refresh pass sends every output as it stands, not only the changed ones.
TEST_F(LampTest, ARefreshPassSendsTheHobbsMeterAgainAsItStands) {
    EmulatedPanel& panel = startWith({}, {{CLASS_ACTUATOR, ACTUATOR_HOBBS}});
    runPasses(2);
    const std::size_t sent = receivedFor(panel, CLASS_ACTUATOR, ACTUATOR_HOBBS).size();
    pass->state.frame.refreshCounter = 1;
    runPasses(2);
    const auto commands = bytesOf(receivedFor(panel, CLASS_ACTUATOR, ACTUATOR_HOBBS));
    ASSERT_EQ(commands.size(), sent + 1);
    EXPECT_EQ(commands.back(), actuatorCommand(0, ACTUATOR_HOBBS, 1).bytes);
}

TEST_F(LampTest, TheBacklightOfSelectorTwoSetsTheInstrumentBrightness) {
    sim.datarefs.setFloatArray("sim/cockpit2/switches/instrument_brightness_ratio", {0.25f, 0.75f, 0});
    EmulatedPanel& panel = startWith({analogItem(CONTROLS_BACKLIGHT, 0, 2)}, {{CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, 2}});
    runPasses(1);
    inject(panel, analogItem(CONTROLS_BACKLIGHT, 128, 2));
    runPasses(1);
    const auto ratios = sim.datarefs.getFloatArray("sim/cockpit2/switches/instrument_brightness_ratio");
    ASSERT_GE(ratios.size(), 3u);
    EXPECT_FLOAT_EQ(ratios[0], 0.25f);
    EXPECT_FLOAT_EQ(ratios[1], 0.75f);
    EXPECT_FLOAT_EQ(ratios[2], 0.5f);
    EXPECT_EQ(pass->state.frame.backlightLevel, 128);
}

TEST_F(LampTest, TheRudderPedalsSpeakAndCertifyAsTheyComeAndGo) {
    EmulatedPanel& panel = startWith({});
    runPasses(2);
    struct Step {
        std::uint8_t status;  // as the device reports the pedals
        const char* spoken;
        int certified;
    };
    const Step steps[] = {{kEquipmentAdded, "Rudder Pedals reconnected.", 1},
                          {kEquipmentRemoved, "Rudder Pedals disconnected. Training not approved.", 0},
                          {kEquipmentAdded, "Rudder Pedals reconnected.", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.spoken);
        InputRecord pedals = metadataRecord(METADATA_EQUIP_ADDED_REMOVED, kEquipmentRudderPedals);
        pedals.bytes[3] = s.status;
        sim.spoken.clear();
        injectRecord(panel, pedals);
        runPasses(2);
        EXPECT_EQ(sim.spoken, std::vector<std::string>{s.spoken}) << "spoken once per change";
        EXPECT_EQ(sim.datarefs.getInt("sim/joystick/has_certified_heading"), s.certified);
        EXPECT_EQ(sim.datarefs.getInt("sim/joystick/has_certified_brakes"), s.certified);
    }
}

TEST_F(LampTest, TheBusLampsFollowTheBusesOnBothSelectors) {
    EmulatedPanel& panel = startWith({}, {{CLASS_ILLUMINATOR, ILLUMINATOR_POWER}, {CLASS_ILLUMINATOR, ILLUMINATOR_AVI_MASTER},
                                          {CLASS_ILLUMINATOR, ILLUMINATOR_POWER, 1}});
    // The general-purpose network's second buses have no feeder; with the
    // simulator's bus power gone their lamps still go out.
    runPasses(2);
    const LampState& lamps = pass->state.lamps;
    struct Step {
        float volts;
        std::uint8_t lit;  // both lamps
    };
    const Step steps[] = {{28, 1}, {0, 0}, {0, 0}, {28, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.volts);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {s.volts, s.volts, s.volts, s.volts});
        runPasses(3);
        EXPECT_EQ(lamps.powerLampLit, s.lit);
        EXPECT_EQ(lamps.avionicsLampLit, s.lit);
    }
    const auto sent = receivedFor(panel, CLASS_ILLUMINATOR, ILLUMINATOR_POWER);
    ASSERT_EQ(sent.size(), 6u) << "on, off, on; each on selectors 0 and 1";
    EXPECT_EQ(sent[0].bytes, illuminatorCommand(0, ILLUMINATOR_POWER, 1).bytes);
    EXPECT_EQ(sent[1].bytes, illuminatorCommand(1, ILLUMINATOR_POWER, 1).bytes);
}

TEST_F(LampTest, TheLandingGearLegsShowTheirCodes) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_LANDING_GEAR, 1), testing::breakerItem(CB_LDG_GR_POS_LTS, 0)});
    struct Case {
        int retractable, warning, failure;
        std::uint8_t handle;
        std::vector<float> ratios;
        std::array<std::int32_t, 3> sent;  // d1, d2, d0
    };
    const Case cases[] = {
        {1, 0, 0, 1, {0.5f, 1, 1}, {4, 16, 514}},  {1, 0, 0, 1, {0, 0, 0}, {8, 32, 2}},
        {1, 0, 0, 0, {1, 1, 1}, {8, 32, 2}},       {1, 0, 0, 0, {0, 0.3f, 0}, {2056, 0, 0}},
        {1, 1, 0, 0, {0, 0, 0}, {8, 32, 2}},       {1, 0, 6, 1, {1, 1, 1}, {0, 0, 0}},
        {0, 0, 0, 1, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "retract " << c.retractable << " warning " << c.warning << " handle "
                                          << int(c.handle) << " d0 " << c.ratios[0]);
        sim.datarefs.setInt("sim/aircraft/gear/acf_gear_retract", c.retractable);
        sim.datarefs.setInt("sim/cockpit2/annunciators/gear_warning", c.warning);
        sim.datarefs.setInt("sim/operation/failures/rel_gear_ind", c.failure);
        sim.datarefs.setFloatArray("sim/flightmodel2/gear/deploy_ratio", c.ratios);
        inject(panel, switchItem(SWITCH_LANDING_GEAR, c.handle));
        runPasses(1);
        EXPECT_EQ(pass->state.lamps.gearCodes, c.sent);
    }
}

class EltTest : public LampTest {
protected:
    void SetUp() override {
        LampTest::SetUp();
        std::filesystem::create_directories(axo.file("sounds/alert"));
        axo.write("sounds/alert/Artex_ELT_sound.wav", "wav");
        player.addSearchPath((axo.path().string() + "\\").c_str());
    }
    void TearDown() override {
        player.stop();
        LampTest::TearDown();
    }
    std::shared_ptr<sound::SilentOutput> output = std::make_shared<sound::SilentOutput>();
    SoundPlayer player{output};
};

TEST_F(EltTest, TheEltSwitchLoopsItsSoundOnPlayerFourUntilTurnedOff) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_ARTEX_ELT, 0)});
    pass->context.soundPlayers[kEltPlayer - 1] = &player;
    runPasses(1);
    EXPECT_TRUE(player.isIdle());
    inject(panel, switchItem(SWITCH_ARTEX_ELT, 1));
    runPasses(1);
    ASSERT_TRUE(eventually([&] { return output->requests().size() >= 2; })) << "played again and again";
    EXPECT_EQ(output->requests().front().path.filename().string(), "Artex_ELT_sound.wav");
    inject(panel, switchItem(SWITCH_ARTEX_ELT, 0));
    runPasses(1);
    // The pass only asks the player to stop; its thread ends the loop.
    EXPECT_TRUE(eventually([&] { return player.isIdle(); }));
}

}  // namespace
}  // namespace axo
