// Skelvin run in process through its lifecycle, on emulated panels and the
// test simulator: start, stop and the simulator's messages.

#include "simplugin/plugin/SkelvinPlugin.h"

#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simhost/SimulatorObjects.h"
#include "simplugin/plugin/PluginLifecycle.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/plugin/SkelvinStop.h"
#include "simplugin/remote/RemoteSim.h"
#include "simplugin/remote/UDPBiDir.h"
#include "simplugin/sound/SoundFiles.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/FakeStation.h"
#include "testing/OutputsLeftOn.h"
#include "testing/PanelItemModelAnswers.h"
#include "testing/ProcessThreads.h"
#include "testing/TempAxoDir.h"
#include "testing/WorkingFolder.h"
#include "xplm/Commands.h"
#include "xplm/Plugins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::PanelSpec;

// Clearing every breaker is a few hundred commands through the writer: on a
// loaded machine under the sanitizers that can take longer than the panel's
// usual wait, and only a hang should fail.
constexpr std::chrono::milliseconds kAllBreakersCleared = testing::kHangBound;

// A panel that carries every output the stop sequence and the airport
// message drive on selector 0.
PanelSpec outputPanel(uint16_t productId) {
    PanelSpec spec;
    spec.productId = productId;
    for (uint16_t lamp : {ILLUMINATOR_BACKLIGHT, ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER, ILLUMINATOR_SIMULATOR_POWER})
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ILLUMINATOR, 0, lamp));
    for (uint16_t actuator : {ACTUATOR_HOBBS, ACTUATOR_PFD, ACTUATOR_MFD})
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ACTUATOR, 0, actuator));
    spec.firmwareRecords.push_back(testing::supportedItem(CLASS_INDICATOR, 0, INDICATOR_FLAPS_STATUS));
    for (uint16_t breaker = 0; breaker < kClearedBreakers; ++breaker)
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_CIRCUIT_BREAKER, 0, breaker));
    return spec;
}

bool isBreakerClear(const HidCommand& c) { return c.itemClass() == CLASS_CIRCUIT_BREAKER; }

// What a test queues to see that the writer has sent everything before it.
const HidCommand kMarker = illuminatorCommand(0, ILLUMINATOR_BACKLIGHT, 77);
bool isMarker(const HidCommand& c) { return c.bytes == kMarker.bytes; }

// The panel's output commands and group blanks, without other metadata and markers.
std::vector<HidCommand> outputJournal(const EmulatedPanel& panel) {
    std::vector<HidCommand> journal;
    for (const HidCommand& c : panel.commands()) {
        const bool blank = c.itemClass() == CLASS_METADATA && c.subCode() == METADATA_BLANK_DEVICE;
        if ((blank || c.itemClass() != CLASS_METADATA) && !isMarker(c)) journal.push_back(c);
    }
    return journal;
}

// Adds the avionics displays; with `groupBlanking` the panel blanks their groups itself.
void addAvionicsDisplays(PanelSpec& spec, bool groupBlanking) {
    const std::vector<InputRecord> records = testing::avionicsDisplayRecords(groupBlanking);
    spec.firmwareRecords.insert(spec.firmwareRecords.end(), records.begin(), records.end());
}

class SkelvinRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.reset();
        // The log is open already, so the captured log keeps the lines.
        openPluginLog();
        log = std::make_unique<testing::CapturedDebugLog>();
    }

    void TearDown() override {
        if (lifecycle) lifecycle->stop();
        lifecycle.reset();
        plugin.reset();  // unregisters its bindings while the simulator knows them
        log.reset();
        closePluginLogForTest();
        sim.reset();
    }

    // The simulator's objects Skelvin finds, but for `missing`.
    void preloadSimulator(const std::string& missing = "") {
        std::ifstream file(SKELVIN_SIMULATOR_OBJECTS);
        std::stringstream kept;
        for (std::string line; std::getline(file, line);) {
            if (missing.empty() || line.find(" " + missing) == std::string::npos) kept << line << "\n";
        }
        std::string error;
        ASSERT_GT(simhost::loadSimulatorObjects(sim, kept, error), 400) << error;
    }

    void configureStation(const std::string& address, int toStation, int fromStation) {
        ConfigurationFile config(kPluginConfiguration);
        ASSERT_EQ(config.load(), 0);
        ASSERT_TRUE(config.setStringById(9001, 1, address));
        ASSERT_TRUE(config.setIntById(9002, 1, toStation));
        ASSERT_TRUE(config.setIntById(9003, 1, fromStation));
        ASSERT_TRUE(config.save());
    }

    int start() {
        plugin = std::make_unique<SkelvinPlugin>();
        lifecycle = std::make_unique<PluginLifecycle>(*plugin);
        char name[256] = {}, description[256] = {};
        const int result = lifecycle->start(name, signature, description);
        EXPECT_STREQ(name, "AXO");
        EXPECT_NE(std::string(description).find("AXO Skelvin"), std::string::npos) << description;
        return result;
    }

    // What the start table checks beside the result.
    bool loopRegistered() const {
        return sim.flightLoops.isRegistered(PluginLifecycle::flightLoopCallback, lifecycle.get());
    }
    bool menusBuilt() const { return sim.menus.item({"AXO Trim Hand Turns...", "5 Hand Turns"}) != nullptr; }
    SkelvinGlobals& globals() { return plugin->globals; }

    // Waits until the device's writer has sent everything the start queued:
    // a marker queued after it has arrived (sent again while the queue was
    // full), then forgets the commands.
    void settle(EmulatedPanel& panel) {
        flush(panel);
        panel.clearCommands();
    }
    // Waits until the device's writer has sent everything queued so far.
    void flush(EmulatedPanel& panel) {
        const std::vector<HidCommand> before = panel.commands();
        const auto markers = static_cast<std::size_t>(std::count_if(before.begin(), before.end(), isMarker));
        ASSERT_TRUE(testing::eventually([&] {
            if (globals().devices()->setIlluminator(0, 0, ILLUMINATOR_BACKLIGHT, 77) != 0) return false;
            return panel.waitForCommands(isMarker, markers + 1, std::chrono::milliseconds(500));
        }));
    }

    // A started plug-in on a panel with the left fire lamp, the aircraft
    // loaded with its left engine burning; no pass has run yet.
    EmulatedPanel& startWithAFire() {
        preloadSimulator();
        PanelSpec spec = outputPanel(0xD001);
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ANNUNCIATOR, 0, ANN_ENGINE_FIRE_LEFT));
        EmulatedPanel& panel = panels.add(spec);
        EXPECT_EQ(start(), 1);
        settle(panel);
        sim.datarefs.setInt("sim/cockpit2/annunciators/engine_fire", 1);
        lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
        return panel;
    }

    simhost::Simulator& sim = simhost::simulator();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    std::unique_ptr<testing::CapturedDebugLog> log;
    std::unique_ptr<SkelvinPlugin> plugin;
    std::unique_ptr<PluginLifecycle> lifecycle;
    char signature[256] = {};
};

TEST_F(SkelvinRunTest, StartsWithDevicesAndStandsAsideForASibling) {
    struct Case {
        const char* what;
        bool sibling;
        bool devices;
        const char* missing;
        int result;
        const char* signature;
        bool loop;
        bool menus;
        const char* line;
        const char* refusal;  // the last line of a refused start
    };
    constexpr const char* kNoDevice = "SkelvinStart refused the start: no AXO device could be opened";
    constexpr const char* kMissing = "SkelvinStart refused the start: the simulator lacks datarefs or commands";
    const Case cases[] = {
        {"devices present", false, true, "", 1, "AXO.Skelvin", true, true, "Successful return from SkelvinStart()",
         nullptr},
        {"sibling present", true, true, "", 1, "AXO.Skelvin (MULTIPLE)", true, false,
         "AXO.b200 (plug-in 1) is loaded: this one stands aside and leaves the hardware to it.", nullptr},
        {"no device", false, false, "", 0, "AXO.Skelvin", false, false, "FAILED to find ANY AXO devices.\n",
         kNoDevice},
        {"a mandatory name missing", false, true, "sim/time/paused", 0, "AXO.Skelvin", false, false,
         "Dataref sim/time/paused not found!!\n", kMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preloadSimulator(c.missing);
        if (c.sibling) sim.addPlugin("AXO.b200");
        EmulatedPanel* panel = c.devices ? &panels.add(0xD001) : nullptr;
        EXPECT_EQ(start(), c.result);
        EXPECT_STREQ(signature, c.signature);
        EXPECT_EQ(loopRegistered(), c.loop);
        EXPECT_EQ(menusBuilt(), c.menus);
        EXPECT_EQ(log->count(c.line), 1);
        EXPECT_EQ(log->count("SkelvinStart refused the start"), c.refusal ? 1 : 0);
        if (c.refusal) {
            ASSERT_FALSE(log->lines().empty());
            EXPECT_EQ(log->lines().back().find(c.refusal), 0u) << log->lines().back();
        }
        EXPECT_EQ(lifecycle->hardwareRunning(), c.result == 1 && !c.sibling);
        // Only a running link keeps its devices open; a failed start frees the configuration.
        if (panel) {
            EXPECT_EQ(panel->isOpen(), lifecycle->hardwareRunning());
        }
        EXPECT_EQ(lifecycle->configuration() != nullptr, c.result == 1 && !c.sibling);
        const int expectedRole = c.result == 1 && !c.sibling ? 0 : -1;
        EXPECT_EQ(globals().roles.turbo_device_index, expectedRole);
        if (c.result == 1) lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
        if (panel) panels.remove(*panel);
        log->clear();
        sim.reset();
    }
}

// Behind the aircraft's folder the players search the simulator's own
// "Resources" folder, which the start names ".\resources\".
TEST_F(SkelvinRunTest, ThePlayersFindTheirSoundsInTheSimulatorsResourcesFolder) {
    const testing::WorkingFolder inSimulator(testing::simulatorWithSound(axo.path(), "sounds/alert/AXO_altitude_alert.wav"));
    preloadSimulator();
    panels.add(0xD001);
    ASSERT_EQ(start(), 1);
    for (SoundPlayer& player : globals().soundPlayers) {
        ASSERT_EQ(player.findFile(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
        EXPECT_EQ(paths::nativePath(player.resolvedPath()), "./Resources/sounds/alert/AXO_altitude_alert.wav");
    }
}

// Another copy of the plug-in loaded first is a sibling: the start stands
// aside, the log's last line says why, and its flight loop only speaks the
// warning, on its first and every 101st call. The signature this module
// itself registered at an earlier start is no sibling.
TEST_F(SkelvinRunTest, AStartStandsAsideForAnotherCopyOnlyAndSaysWhy) {
    preloadSimulator();
    panels.add(0xD001);
    const int copy = sim.addPlugin("AXO.Skelvin");
    EXPECT_EQ(start(), 1);
    EXPECT_STREQ(signature, "AXO.Skelvin (MULTIPLE)");
    ASSERT_FALSE(log->lines().empty());
    EXPECT_EQ(log->lines().back(), "WARNING: Multiple AXO plug ins present! AXO.Skelvin (plug-in " + std::to_string(copy) +
                                       ") is loaded: this one stands aside and leaves the hardware to it.");
    EXPECT_TRUE(loopRegistered());
    EXPECT_FALSE(menusBuilt());
    EXPECT_FALSE(lifecycle->hardwareRunning());
    lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_SCENERY_LOADED, nullptr);  // schedules the loop
    sim.runFrames(2 + 1, 0.1f);
    EXPECT_EQ(sim.spoken, std::vector<std::string>{"WARNING: Multiple AXO plug ins present!"});
    sim.runFrames(100, 0.1f);
    EXPECT_EQ(sim.spoken.size(), 2u);
    lifecycle->stop();

    const simhost::PluginContext::Scope asTheCopy(sim.context, copy);
    EXPECT_EQ(start(), 1);
    EXPECT_STREQ(signature, "AXO.Skelvin");
    EXPECT_TRUE(lifecycle->hardwareRunning());
    lifecycle->stop();
}

TEST_F(SkelvinRunTest, ASilentStationLeavesTheLinkDownAndTheStartGoesOn) {
    preloadSimulator();
    panels.add(0xD001);
    testing::FakeStation station;  // never answers
    configureStation("127.0.0.1", station.port(), testing::FakeStation::freePort());
    EXPECT_EQ(start(), 1);
    EXPECT_FALSE(globals().remote.remoteConnected);
    EXPECT_EQ(globals().remote.remoteBindingFlags, 1u);
    EXPECT_FALSE(RemoteSim::sharedLink().isConnected());
    EXPECT_EQ(log->count("IOS_IP_ADDRESS value: 127.0.0.1"), 1);
}

TEST_F(SkelvinRunTest, AFailureAfterConnectTakesTheLinkDownAndFreesTheConfiguration) {
    preloadSimulator("sim/time/paused");
    panels.add(0xD001);
    testing::FakeStation station;
    const uint16_t linkPort = testing::FakeStation::freePort();
    station.answerTo(linkPort);
    configureStation("127.0.0.1", station.port(), linkPort);
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(log->count("RemoteSim::Connect returns REMOTE_SIM_DATA_SUCCESS"), 1);
    EXPECT_FALSE(RemoteSim::sharedLink().isConnected());
    EXPECT_FALSE(globals().remote.remoteConnected);
    EXPECT_EQ(lifecycle->configuration(), nullptr);
    EXPECT_EQ(globals().configuration, nullptr);
}

TEST_F(SkelvinRunTest, AnOverLongStationAddressIsRefusedAndTheStartRunsWithoutStation) {
    preloadSimulator();
    panels.add(0xD001);
    testing::FakeStation station;
    configureStation(std::string(28, '1'), station.port(), testing::FakeStation::freePort());
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(log->count("IOS_IP_ADDRESS is longer than 27 characters: no remote station."), 1);
    EXPECT_FALSE(globals().remote.remoteConnected);
    EXPECT_FALSE(station.nextHello(std::chrono::milliseconds(50)).has_value());
}

// A port outside 1-65535 is refused, not cut to 16 bits (70000 would
// become 4464); the start runs without the station.
TEST_F(SkelvinRunTest, AStationPortOutsideSixteenBitsIsRefusedAndTheStartRunsWithoutStation) {
    preloadSimulator();
    panels.add(0xD001);
    testing::FakeStation station;
    const int linkPort = testing::FakeStation::freePort();
    struct Case {
        int toStation, fromStation, refused;
    };
    const Case cases[] = {{station.port() + 65536, linkPort, station.port() + 65536},
                          {station.port(), 70000, 70000},
                          {0, linkPort, 0},
                          {station.port(), -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        configureStation("127.0.0.1", c.toStation, c.fromStation);
        ASSERT_EQ(start(), 1);
        EXPECT_EQ(log->count("UDP port " + std::to_string(c.refused) + " is outside 1-65535: no remote station."), 1);
        EXPECT_FALSE(globals().remote.remoteConnected);
        EXPECT_FALSE(station.nextHello(std::chrono::milliseconds(50)).has_value());
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
    }
}

TEST_F(SkelvinRunTest, StopRunsTheShutdownSequenceTwiceThenClearsEveryBreaker) {
    preloadSimulator();
    EmulatedPanel& panel = panels.add(outputPanel(0xD001));
    ASSERT_EQ(start(), 1);
    settle(panel);
    lifecycle->stop();
    lifecycle.reset();
    ASSERT_TRUE(panel.waitForCommands(isBreakerClear, kClearedBreakers, kAllBreakersCleared));

    std::vector<HidCommand> expected;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint16_t lamp : {ILLUMINATOR_BACKLIGHT, ILLUMINATOR_SIMULATOR_POWER, ILLUMINATOR_POWER,
                              ILLUMINATOR_AVI_MASTER})
            expected.push_back(illuminatorCommand(0, lamp, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_HOBBS, 0));
        expected.push_back(indicatorCommand(0, INDICATOR_FLAPS_STATUS, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_MFD, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_PFD, 0));
    }
    // Then every lamp the panel carries, whatever lit it.
    expected.push_back(indicatorCommand(0, INDICATOR_FLAPS_STATUS, 0));
    for (uint16_t lamp : {ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER, ILLUMINATOR_SIMULATOR_POWER})
        expected.push_back(illuminatorCommand(0, lamp, 0));
    for (uint16_t breaker = 0; breaker < kClearedBreakers; ++breaker)
        expected.push_back(circuitBreakerCommand(0, breaker, kBreakerClear));
    const std::vector<HidCommand> journal = outputJournal(panel);
    ASSERT_EQ(journal.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(journal[i].bytes, expected[i].bytes) << "command " << i;
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(log->count("Exit SkelvinStop()"), 1);
}

// The stop ends every thread the start began (the log's writer too) and
// closes the log; a second start in the same process begins them again and
// goes on with the same log.
TEST_F(SkelvinRunTest, TheStopEndsEveryThreadItsStartBeganAndASecondStartBeginsThemAgain) {
    preloadSimulator();
    EmulatedPanel& panel = panels.add(outputPanel(0xD001));
    closePluginLogForTest();  // the start opens the log itself, as in the simulator
    const std::size_t before = testing::processThreads();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(start(), 1);
        settle(panel);
        sim.runFrames(3, 0.1f);
        EXPECT_GT(testing::processThreads(), before);
        ASSERT_TRUE(pluginLogOpen());
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
        EXPECT_FALSE(pluginLogOpen());
        EXPECT_TRUE(testing::eventually([&] { return testing::processThreads() == before; })) << testing::processThreads();
    }
    const std::string written = axo.read("SkelvinDebug.txt");
    const auto count = [&](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = written.find(line); at != std::string::npos; at = written.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Successful return from SkelvinStart()"), 2u);
    EXPECT_EQ(count("Exit XPluginStop()"), 2u);
}

TEST_F(SkelvinRunTest, StopLeavesTheSettingsItDidNotChangeAsTheFileHadThem) {
    struct Setting {
        int id, occurrence;
        const char* text;
    };
    // The scale factor as the template has it and as a user may write it;
    // the plug-in holds each as a whole number.
    const std::vector<std::vector<Setting>> cases = {
        {{6000, 1, "87.3"}, {5000, 1, "20000"}, {5000, 2, "30000"}},
        {{6000, 1, "42.5"}, {5000, 1, "12500.5"}, {5000, 2, "40000"}},
    };
    preloadSimulator();
    panels.add(outputPanel(0xD001));
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings[0].text);
        {
            ConfigurationFile config(kPluginConfiguration);
            ASSERT_EQ(config.load(), 0);
            for (const Setting& s : settings) ASSERT_TRUE(config.setStringById(s.id, s.occurrence, s.text));
            ASSERT_TRUE(config.save());
        }
        ASSERT_EQ(start(), 1);
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
        ConfigurationFile saved(kPluginConfiguration);
        ASSERT_EQ(saved.load(), 0);
        for (const Setting& s : settings) {
            std::string text;
            EXPECT_TRUE(saved.getStringById(s.id, s.occurrence, text));
            EXPECT_EQ(text, s.text) << s.id << "/" << s.occurrence;
        }
        EXPECT_EQ(log->count("BACKLIGHT_SCALE_FACTOR value set to"), 0);
    }
}

// A text of the wrong type is logged with its element and the default the
// plug-in uses instead; its valid neighbour keeps the file's value, and the
// stop writes back only what it replaced.
TEST_F(SkelvinRunTest, AValueOfTheWrongTypeIsLoggedWithItsDefaultAndItsNeighbourIsKept) {
    {
        ConfigurationFile config(kPluginConfiguration);
        ASSERT_EQ(config.load(), 0);
        ASSERT_TRUE(config.setString("Backlighting", "ScaleFactor", "bright"));
        ASSERT_TRUE(config.setString("CabinAltitude", "Minimum", "0"));
        ASSERT_TRUE(config.setString("CabinAltitude", "Maximum", "high"));
        ASSERT_TRUE(config.setString("ThrottleQuadrant", "StandardThrottleQuadrant", "AXO_STD_TQ_NOPE"));
        ASSERT_TRUE(config.save());
    }
    preloadSimulator();
    panels.add(outputPanel(0xD001));
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(log->count("ConfigurationFile: Backlighting ScaleFactor=\"bright\" is not a number; 1000 is used in "
                         "its place"), 1);
    EXPECT_EQ(log->count("ConfigurationFile: CabinAltitude Maximum=\"high\" is not a number; 35000 is used in its "
                         "place"), 1);
    EXPECT_EQ(log->count("ConfigurationFile: ThrottleQuadrant StandardThrottleQuadrant=\"AXO_STD_TQ_NOPE\" is not "
                         "one of its names; AXO_STD_TQ_"), 1);
    EXPECT_EQ(log->count("ConfigurationFile: CabinAltitude Minimum"), 0);
    EXPECT_EQ(globals().settings.cabinAltitudeMinimum, 0);
    EXPECT_EQ(globals().settings.cabinAltitudeMaximum, 35000);
    EXPECT_EQ(globals().settings.backlightScaleFactor, 1000);
    lifecycle->stop();
    lifecycle.reset();
    plugin.reset();
    ConfigurationFile saved(kPluginConfiguration);
    ASSERT_EQ(saved.load(), 0);
    std::string text;
    EXPECT_TRUE(saved.getString("CabinAltitude", "Minimum", text));
    EXPECT_EQ(text, "0");
    EXPECT_TRUE(saved.getString("CabinAltitude", "Maximum", text));
    EXPECT_EQ(text, "35000");
    // What the user wrote is kept beside the saved file, and the log says where.
    const std::string copy = "AXOConfiguration.xml.unreadable";
    for (const char* written : {"ScaleFactor=\"bright\"", "Maximum=\"high\"", "StandardThrottleQuadrant=\"AXO_STD_TQ_NOPE\""}) {
        EXPECT_THAT(axo.read(copy), ::testing::HasSubstr(written));
    }
    EXPECT_EQ(log->count("; it is kept as " + axo.file(copy).string()), 1);
}

// An engine fire lit by the flight loop is turned off by the stop.
TEST_F(SkelvinRunTest, StopTurnsOffALitEngineFireLamp) {
    EmulatedPanel& panel = startWithAFire();
    const auto fireLamp = [](bool on) {
        return [on](const HidCommand& c) { return c.bytes == annunciatorCommand(0, ANN_ENGINE_FIRE_LEFT, on).bytes; };
    };
    ASSERT_TRUE(testing::eventually([&] {
        sim.runFrames(1, 0.1f);
        return panel.waitForCommands(fireLamp(true), 1, std::chrono::milliseconds(10));
    }));
    lifecycle->stop();
    lifecycle.reset();
    EXPECT_TRUE(panel.waitForCommands(fireLamp(false), 1));
}

// A panel with every lamp on selectors 0 and 1 and the actuators the pass
// powers, beside what the stop sequence drives.
PanelSpec everyLampPanel() {
    PanelSpec spec = outputPanel(0xC200);
    for (uint8_t selector : {0, 1}) {
        for (uint16_t item = 1; item < itemCapacity(CLASS_ANNUNCIATOR); ++item)
            spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ANNUNCIATOR, selector, item));
        for (uint16_t item = 1; item < itemCapacity(CLASS_INDICATOR); ++item)
            spec.firmwareRecords.push_back(testing::supportedItem(CLASS_INDICATOR, selector, item));
        for (uint16_t lamp : {ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER, ILLUMINATOR_SIMULATOR_POWER, MODE_ALT_PRESELECT_ALT_VS,
                              MODE_ENABLE_PITCH_TRIM_MOTOR, ILLUMINATOR_G1000_POWER, ILLUMINATOR_HOT_BUS})
            spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ILLUMINATOR, selector, lamp));
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ACTUATOR, selector, ACTUATOR_CLOCK));
    }
    spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ACTUATOR, 0, ACTUATOR_PITCH_TRIM_CONTROL));
    return spec;
}

// After the stop no lamp the plug-in lit is on, no actuator it powered
// runs and no display shows digits: the final state of every output,
// whatever the passes lit, on a panel that blanks its display groups itself
// and on one that does not.
TEST_F(SkelvinRunTest, TheStopLeavesEveryLampActuatorAndDisplayItLitDark) {
    preloadSimulator();
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
    EmulatedPanel& panel = panels.add(everyLampPanel());
    // The displays on panels of their own, which the lamps' commands do not crowd.
    std::vector<EmulatedPanel*> displayPanels;
    for (const auto& [productId, groupBlanking] : {std::pair{0xD014, false}, std::pair{0xD02F, true}}) {
        PanelSpec spec;
        spec.productId = static_cast<uint16_t>(productId);
        addAvionicsDisplays(spec, groupBlanking);
        displayPanels.push_back(&panels.add(spec));
    }
    ASSERT_EQ(start(), 1);
    lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
    sim.datarefs.setInt("sim/cockpit2/annunciators/engine_fire", 1);
    sim.runFrames(20, 0.1f);
    flush(panel);
    ASSERT_THAT(testing::outputsLeftOn(outputJournal(panel)), ::testing::Not(::testing::IsEmpty())) << "the passes lit lamps";
    // What a powered avionics stack shows, on every display.
    for (uint16_t display = DIGITAL_DISPLAY_COM1_LEFT; display <= DIGITAL_DISPLAY_VS; ++display)
        globals().devices()->encodeDigitalDisplay(0, 0, display, 12345, 5, -1, 0);
    for (EmulatedPanel* shown : displayPanels)
        ASSERT_TRUE(testing::eventually([&] { return !testing::displaysShowing(outputJournal(*shown)).empty(); }))
            << "digits shown";
    lifecycle->stop();
    lifecycle.reset();
    ASSERT_TRUE(panel.waitForCommands(isBreakerClear, kClearedBreakers, kAllBreakersCleared));
    EXPECT_THAT(testing::outputsLeftOn(outputJournal(panel)), ::testing::IsEmpty());
    for (EmulatedPanel* shown : displayPanels)
        EXPECT_TRUE(testing::eventually([&] { return testing::outputsLeftOn(outputJournal(*shown)).empty(); }))
            << std::hex << shown->productId();
}

// Loading another aircraft forgets the fire: the lamp the fire lit goes out
// with it, and stays out through the stop.
TEST_F(SkelvinRunTest, LoadingAnotherAircraftAfterAFireTurnsTheFireLampOff) {
    EmulatedPanel& panel = startWithAFire();
    const auto isFireLamp = [](const HidCommand& c) {
        return c.itemClass() == CLASS_ANNUNCIATOR && c.selector() == 0 && c.itemId() == ANN_ENGINE_FIRE_LEFT;
    };
    // What the panel received last for the lamp (flushed first while the plug-in runs).
    const auto lastFireLamp = [&] {
        if (lifecycle) flush(panel);
        const std::vector<HidCommand> journal = outputJournal(panel);
        const auto last = std::find_if(journal.rbegin(), journal.rend(), isFireLamp);
        return last == journal.rend() ? std::optional<HidCommand>{} : std::optional<HidCommand>{*last};
    };
    ASSERT_TRUE(testing::eventually([&] {
        sim.runFrames(1, 0.1f);
        const std::optional<HidCommand> last = lastFireLamp();
        return last && last->bytes == annunciatorCommand(0, ANN_ENGINE_FIRE_LEFT, true).bytes;
    }));
    sim.datarefs.setInt("sim/cockpit2/annunciators/engine_fire", 0);  // the second aircraft does not burn
    lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
    sim.runFrames(5, 0.1f);
    std::optional<HidCommand> last = lastFireLamp();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->bytes, annunciatorCommand(0, ANN_ENGINE_FIRE_LEFT, false).bytes) << "after the second load";
    lifecycle->stop();
    lifecycle.reset();
    ASSERT_TRUE(panel.waitForCommands(isBreakerClear, kClearedBreakers, kAllBreakersCleared));
    last = lastFireLamp();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->bytes, annunciatorCommand(0, ANN_ENGINE_FIRE_LEFT, false).bytes) << "after the stop";
}

// The start lights the power and avionics-master lamps; on an aircraft
// whose every switch is off and whose buses carry no voltage the first
// passes put them out again.
TEST_F(SkelvinRunTest, TheC172NetworkWithEverySwitchOffLightsNoBusLamp) {
    preloadSimulator();
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0});
    // The lamps and switches only: no breakers, whose clearing on every
    // aircraft load could fill the device's queue.
    PanelSpec spec;
    spec.productId = 0xD000;
    for (uint16_t lamp : {ILLUMINATOR_BACKLIGHT, ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER})
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ILLUMINATOR, 0, lamp));
    for (uint16_t item : {SWITCH_STANDBY_BATTERY, SWITCH_BATTERY_MASTER, SWITCH_ALTERNATOR, SWITCH_AVIONICS_MASTER})
        spec.items.push_back({CLASS_DIGITAL_CONTROL, 0, item, 0});
    EmulatedPanel& panel = panels.add(spec);
    ASSERT_EQ(start(), 1);
    ASSERT_EQ(log->count("C-172 Electrical system."), 1);
    lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
    sim.runFrames(20, 0.1f);
    flush(panel);
    const std::vector<HidCommand> journal = outputJournal(panel);
    for (uint16_t lamp : {ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER}) {
        SCOPED_TRACE(lamp);
        const auto last = std::find_if(journal.rbegin(), journal.rend(), [lamp](const HidCommand& c) {
            return c.itemClass() == CLASS_ILLUMINATOR && c.selector() == 0 && c.itemId() == lamp;
        });
        ASSERT_NE(last, journal.rend()) << "the start lit it";
        EXPECT_EQ(last->bytes, illuminatorCommand(0, lamp, 0).bytes) << "the last command put it out";
    }
}

// A dark cockpit (every master off, no bus voltage) lights no audio-panel
// lamp and powers no clock, on the general-purpose network and with the
// example systems file, where neither the clock, the audio panel nor the
// ADF has a feeder; nor the ADF's lamps.
TEST_F(SkelvinRunTest, ADarkCockpitLightsNoAudioPanelClockOrAdfLamp) {
    struct Case {
        const char* what;
        bool exampleFile;
    };
    const Case cases[] = {{"the general-purpose network", false}, {"the example systems file", true}};
    preloadSimulator();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0});
        PanelSpec spec;
        spec.productId = 0xD001;
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ILLUMINATOR, 0, ILLUMINATOR_BACKLIGHT));
        for (uint16_t lamp : {INDICATOR_AUD_VOLSQ_VOL, INDICATOR_AUD_VOLSQ_SQ, INDICATOR_AUD_COM1, INDICATOR_AUD_COM1_MIC,
                              INDICATOR_ADF_ADF, INDICATOR_ADF_ANT, INDICATOR_ADF_BFO})
            spec.firmwareRecords.push_back(testing::supportedItem(CLASS_INDICATOR, 0, lamp));
        spec.firmwareRecords.push_back(testing::supportedItem(CLASS_ACTUATOR, 0, ACTUATOR_CLOCK));
        for (uint16_t item : {SWITCH_BATTERY_MASTER, SWITCH_ALTERNATOR, SWITCH_AVIONICS_MASTER})
            spec.items.push_back({CLASS_DIGITAL_CONTROL, 0, item, 0});
        EmulatedPanel& panel = panels.add(spec);
        ASSERT_EQ(start(), 1);
        if (test.exampleFile) {
            const std::filesystem::path folder = axo.path() / "Aircraft";
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(std::filesystem::path(AXO_SIMPLUGIN_EXAMPLES) / "Cessna_172SP_AXOSystems.xml",
                                       folder / "Cessna_172SP_AXOSystems.xml",
                                       std::filesystem::copy_options::overwrite_existing);
            sim.aircraftFileName = "Cessna_172SP.acf";
            sim.aircraftPath = (folder / "Cessna_172SP.acf").string();
        }
        lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
        sim.runFrames(20, 0.1f);
        flush(panel);
        EXPECT_THAT(testing::outputsLeftOn(outputJournal(panel)), ::testing::IsEmpty());
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
        panels.remove(panel);
        log->clear();
        sim.aircraftFileName.clear();
        sim.aircraftPath.clear();
    }
}

TEST_F(SkelvinRunTest, AirportLoadedClearsEveryBreakerAndNothingElse) {
    preloadSimulator();
    EmulatedPanel& panel = panels.add(outputPanel(0xD001));
    ASSERT_EQ(start(), 1);
    globals().aircraft.aircraftFolder = "kept/";
    settle(panel);
    lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_AIRPORT_LOADED, nullptr);
    ASSERT_TRUE(panel.waitForCommands(isBreakerClear, kClearedBreakers, kAllBreakersCleared));
    const std::vector<HidCommand> journal = outputJournal(panel);
    ASSERT_EQ(journal.size(), static_cast<size_t>(kClearedBreakers));
    EXPECT_EQ(journal.back().bytes, circuitBreakerCommand(0, kClearedBreakers - 1, kBreakerClear).bytes);
    EXPECT_EQ(globals().aircraft.aircraftFolder, "kept/");
    EXPECT_TRUE(sim.flightLoops.isScheduled(PluginLifecycle::flightLoopCallback, lifecycle.get()));
}

class SkelvinAircraftTest : public SkelvinRunTest {
protected:
    void SetUp() override {
        SkelvinRunTest::SetUp();
        preloadSimulator();
        panels.add(0xD001);
        ASSERT_EQ(start(), 1);
        aircraftDir = axo.path() / "Aircraft";
        std::filesystem::create_directories(aircraftDir);
    }

    void load(const std::string& path) {
        sim.aircraftFileName = std::filesystem::path(path).filename().string();
        sim.aircraftPath = path;
        lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_PLANE_LOADED, nullptr);
    }

    std::string copyExample(const std::string& stem) {
        std::filesystem::copy_file(std::filesystem::path(AXO_SIMPLUGIN_EXAMPLES) / "Cessna_172SP_AXOSystems.xml",
                                   aircraftDir / (stem + "_AXOSystems.xml"));
        return (aircraftDir / (stem + ".acf")).string();
    }

    std::filesystem::path aircraftDir;
};

TEST_F(SkelvinAircraftTest, TheSameAircraftTwiceReadsItsSystemsFileOnce) {
    const std::string cessna = copyExample("Cessna_172SP");
    load(cessna);
    EXPECT_EQ(globals().aircraft.lastSystemsFileRead, (aircraftDir / "Cessna_172SP_AXOSystems.xml").string());
    std::filesystem::remove(aircraftDir / "Cessna_172SP_AXOSystems.xml");  // a second read would fail
    load(cessna);
    EXPECT_EQ(log->count("Potential systems file path: "), 2);
    EXPECT_EQ(log->count("Could not load"), 0);
    EXPECT_EQ(globals().aircraft.aircraftFolder, aircraftDir.string() + "/");
    EXPECT_EQ(log->count("SkelvinReceiveMessage: 102"), 2);
}

TEST_F(SkelvinAircraftTest, AnAircraftWithoutReadableSystemsFileGetsTheBuiltInNetworkBack) {
    load(copyExample("Cessna_172SP"));
    const int builtBefore = log->count("General purpose Electrical system.");
    load((aircraftDir / "Other.acf").string());
    EXPECT_EQ(log->count("General purpose Electrical system."), builtBefore + 1);
    EXPECT_TRUE(globals().aircraft.lastSystemsFileRead.empty());
}

TEST_F(SkelvinAircraftTest, ShortNullAndOverLongPathsAreHandledSafely) {
    struct Case {
        const char* what;
        std::string path;
        bool folderTaken;
        bool systemsFile;
    };
    const std::string longFolder = aircraftDir.string() + "/" + std::string(270, 'x') + "/";
    const Case cases[] = {
        {"three characters", "a.b", true, false},
        {"a folder without extension", aircraftDir.string() + "/plane", true, false},
        {"a backslash folder", "C:\\X-Plane\\Aircraft\\c172.acf", true, true},
        {"longer than 260", longFolder + "Long.acf", false, true},
        {"empty", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        globals().aircraft.aircraftFolder = "before/";
        log->clear();
        load(c.path);
        EXPECT_EQ(globals().aircraft.aircraftFolder != "before/", c.folderTaken);
        EXPECT_EQ(log->count("Potential systems file path: "), c.systemsFile ? 1 : 0);
    }
    EXPECT_EQ(globals().aircraft.aircraftFolder, "");

    // Null: no folder and no systems file, but the probes and the HSI check run.
    log->clear();
    globals().aircraft.aircraftFolder = "before/";
    SkelvinReceiveMessage(globals(), XPLM_MSG_PLANE_LOADED, nullptr);
    EXPECT_EQ(globals().aircraft.aircraftFolder, "before/");
    EXPECT_EQ(log->count("Potential systems file path: "), 0);
    EXPECT_EQ(log->count("SkelvinReceiveMessage: 102"), 1);
}

// The simulator's fine-step commands raise the standby frequency by `rise`
// (in the dataref's 10-kHz units) and put it back.
struct StepHandler {
    const char* dataref;
    int rise;
};

int stepFrequency(XPLMCommandRef, XPLMCommandPhase phase, void* reference) {
    const auto* step = static_cast<const StepHandler*>(reference);
    if (phase != XPLM_COMMAND_BEGIN) return 1;
    simhost::Simulator& sim = simhost::simulator();
    sim.datarefs.setInt(step->dataref, sim.datarefs.getInt(step->dataref) + step->rise);
    return 1;
}

TEST_F(SkelvinAircraftTest, TheSpacingProbesTellFiftyFromTwentyFiveAndEightKilohertz) {
    constexpr const char* kCom = "sim/cockpit2/radios/actuators/com1_standby_frequency_hz";
    constexpr const char* kNav = "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz";
    struct Case {
        const char* what;
        int comRise;
        int navRise;
        bool com50;
        bool nav50;
    };
    const Case cases[] = {
        {"COM 25 kHz, NAV 50 kHz", 3, 5, false, true},
        {"COM 8.33 kHz, NAV 50 kHz", 1, 5, false, true},
        {"COM 50 kHz, NAV 50 kHz", 5, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.datarefs.setInt(kCom, 12345);
        sim.datarefs.setInt(kNav, 11030);
        StepHandler handlers[] = {{kCom, c.comRise}, {kCom, -c.comRise}, {kNav, c.navRise}, {kNav, -c.navRise}};
        const char* commands[] = {"sim/radios/stby_com1_fine_up", "sim/radios/stby_com1_fine_down",
                                  "sim/radios/stby_nav1_fine_up", "sim/radios/stby_nav1_fine_down"};
        for (int i = 0; i < 4; ++i) XPLMRegisterCommandHandler(XPLMFindCommand(commands[i]), stepFrequency, 1, &handlers[i]);
        SkelvinReceiveMessage(globals(), XPLM_MSG_PLANE_LOADED, nullptr);
        for (int i = 0; i < 4; ++i)
            XPLMUnregisterCommandHandler(XPLMFindCommand(commands[i]), stepFrequency, 1, &handlers[i]);
        EXPECT_EQ(globals().spacing.comIs50kHz, c.com50);
        EXPECT_EQ(globals().spacing.navIs50kHz, c.nav50);
        EXPECT_EQ(sim.datarefs.getInt(kCom), 12345);  // put back
    }
}

}  // namespace
}  // namespace axo
