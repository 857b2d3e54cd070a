// Plovane's entry points in process against the test simulator and the
// emulated panels: the start table, the stop's outputs and the messages.

#include "aircraftprofile/plugin/PlovanePlugin.h"

#include "aircraftprofile/testsupport/BaronTestSupport.h"
#include "democockpit/PanelRecords.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/plugin/PluginLifecycle.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/sound/SoundFiles.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/OutputsLeftOn.h"
#include "testing/ProcessThreads.h"
#include "testing/TempAxoDir.h"
#include "testing/WorkingFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace axo::testing {
namespace {

using plovane::PlovanePlugin;
using axo::PluginLifecycle;

// The board that most tests here plug in: one audio button, the breakers and four outputs. The
// items must be in the spec before announceItems is called on it.
PanelSpec mainBoard() {
    PanelSpec spec;
    spec.productId = 0xC200;
    spec.items.push_back({CLASS_DIGITAL_CONTROL, 0, BUTTON_AUD_NAV1, 0});
    // Runs to 110, past the 105 where the stop ends, so a clear sent to 106 or higher would meet a
    // breaker the board has and show up as an extra command.
    for (std::uint16_t breaker = 0; breaker <= 110; ++breaker)
        spec.items.push_back({CLASS_CIRCUIT_BREAKER, 0, breaker, 0});
    demo::announceItems(spec);
    // The stop test lists the off commands of exactly these four outputs, so a change here has to
    // be carried over to its expected list.
    demo::announce(spec, {demo::supportedItem(CLASS_ACTUATOR, 0, ACTUATOR_PFD),
                          demo::supportedItem(CLASS_ACTUATOR, 0, ACTUATOR_MFD),
                          demo::supportedItem(CLASS_ACTUATOR, 0, ACTUATOR_HOBBS),
                          demo::supportedItem(CLASS_ILLUMINATOR, 0, ILLUMINATOR_BACKLIGHT)});
    return spec;
}

// Runs the plug-in under its lifecycle in the test process. The simulator is one object shared by
// all tests, which is why it is reset both before and after each of them.
class PlovanePluginTest : public ::testing::Test {
protected:
    PlovanePluginTest() { sim.reset(); }
    ~PlovanePluginTest() override {
        // Reached with a live lifecycle when a test did not call stop() or left early on a failed
        // assertion. Tests that call lifecycle->stop() themselves get a second stop here, so
        // stopping twice has to be harmless.
        if (lifecycle) lifecycle->stop();
        // The lifecycle holds a reference to the plug-in and therefore goes first.
        lifecycle.reset();
        plugin.reset();
        sim.reset();
        closePluginLogForTest();
    }

    // Replaces the whole file, so a test gives all its settings in one call, and makes it before
    // start().
    void config(const std::string& children) {
        axo.write("AXOConfiguration.xml",
                  "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n" + children + "</AXOConfigData>\n");
    }
    // Returns what the simulator would get from XPluginStart, which is 1 even when the hardware
    // stays off; tests ask hardwareRunning() for that. A previous run must have gone through
    // stop(), because the first assignment destroys the old plug-in while its lifecycle would
    // still refer to it.
    int start() {
        plugin = std::make_unique<PlovanePlugin>();
        lifecycle = std::make_unique<PluginLifecycle>(*plugin);
        return lifecycle->start(name.data(), signature.data(), description.data());
    }
    // Destroys both objects after the stop. A test that looks at the plug-in's state afterwards
    // calls lifecycle->stop() instead.
    void stop() {
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
    }
    // The simulator knows a flight loop by its callback together with its reference pointer, so a
    // loop of another lifecycle would not count.
    bool loopRegistered() const {
        return sim.flightLoops.isRegistered(PluginLifecycle::flightLoopCallback, lifecycle.get());
    }
    // Differs from being registered: a registered loop whose interval is 0 is not called.
    bool loopScheduled() const {
        return sim.flightLoops.isScheduled(PluginLifecycle::flightLoopCallback, lifecycle.get());
    }
    std::string text(const std::array<char, 256>& buffer) const { return buffer.data(); }
    // The lines of the plug-in's own log that hold `line`.
    int logged(const std::string& line) const {
        const std::string log = axo.read("BaronDebug.txt");
        int count = 0;
        // Counts occurrences, so a text found twice in one line counts as two. The search goes on
        // one character after each hit.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }

    TempAxoDir axo;
    // A reference to the process-wide simulator, not a copy: what a test sets here is what the
    // plug-in reads.
    simhost::Simulator& sim = simhost::simulator();
    EmulatedPanels panels;
    // Declared before the lifecycle, so that members destroyed in reverse order also take the
    // lifecycle down first.
    std::unique_ptr<PlovanePlugin> plugin;
    std::unique_ptr<PluginLifecycle> lifecycle;
    // The simulator hands XPluginStart buffers of 256 characters, and these have the same size.
    std::array<char, 256> name{}, signature{}, description{};
};

// Runs one start and stop for each way a start can end. The start returns 1 in every row; what
// differs is the hardware, the menus, the flight loop and the log.
TEST_F(PlovanePluginTest, StartTable) {
    struct Case {
        const char* what;
        bool sibling;
        bool devices;
        const char* missing;  // a name the simulator lacks
        bool started;
        const char* signature;
        bool menus;
        const char* logLine;
        const char* refusal;  // the line that ends a refused start
    };
    // Both refusal texts stop short of the details that the log adds after them, so they are
    // searched for as parts of a line.
    constexpr const char* kNoDevice =
        "Plovane's hardware link is off and the plug-in runs without it: no AXO device could be opened";
    constexpr const char* kMissing =
        "Plovane's hardware link is off and the plug-in runs without it: the simulator lacks datarefs or commands";
    // Each refused row has just one thing wrong: the sibling row has its devices and bindings, the
    // row without devices has every binding, and the last row has its devices but lacks one
    // dataref.
    const Case cases[] = {
        {"a sibling", true, true, nullptr, false, "AXO.Baron (MULTIPLE)", false,
         "WARNING: Multiple AXO plug ins present! AXO.Skelvin (plug-in 1) is loaded: this one stands aside and leaves "
         "the hardware to it.\n",
         nullptr},
        {"devices and every binding", false, true, nullptr, true, "AXO.Baron", true,
         "Successful return from SkelvinStart()", nullptr},
        {"no devices", false, false, nullptr, false, "AXO.Baron", true, "FAILED to find ANY AXO devices.\n",
         kNoDevice},
        {"a binding missing", false, true, "sim/cockpit2/controls/flap_ratio", false, "AXO.Baron", true,
         "Dataref sim/cockpit2/controls/flap_ratio not found!!\n", kMissing},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        sim.reset();
        // The counts below are meant for one row. If the rows shared a log, the last one would
        // find the hardware line twice, once from the row without devices and once from its own.
        closePluginLogForTest();
        if (test.sibling) sim.addPlugin("AXO.Skelvin");
        // Stays empty in the row without devices, so that the end of the loop removes a panel only
        // if one was plugged in.
        std::optional<std::reference_wrapper<EmulatedPanel>> board;
        if (test.devices) board = panels.add(mainBoard());
        // Leaves the one named object out of an otherwise full simulator.
        preloadBaronSimulator(sim, test.missing ? std::set<std::string>{test.missing} : std::set<std::string>{});
        EXPECT_EQ(start(), 1);
        EXPECT_EQ(text(signature), test.signature);
        EXPECT_EQ(text(name), "AXO");
        EXPECT_THAT(text(description), ::testing::StartsWith("AXO Plovane"));
        EXPECT_EQ(lifecycle->hardwareRunning(), test.started);
        // A failed start keeps the plug-in loaded with its menus, without a flight loop.
        EXPECT_EQ(loopRegistered(), test.started || test.sibling);
        // The sibling row is the one without menus: a plug-in that stands aside builds none.
        EXPECT_EQ(plugin->menus() != nullptr, test.menus);
        EXPECT_EQ(plugin->state().devices != nullptr, test.started);
        if (test.logLine) {
            EXPECT_EQ(logged(test.logLine), 1);
        }
        // This text is common to both refusals. The sibling row expects 0, since its warning line
        // takes that place.
        EXPECT_EQ(logged("Plovane's hardware link is off"), test.refusal ? 1 : 0);
        EXPECT_EQ(logged("SkelvinStart refused the start"), 0) << "Plovane goes on, in its own name";
        if (test.refusal) {
            EXPECT_EQ(logged(test.refusal), 1);
        }
        // A refused start must not leave an index behind that points to a device no longer open;
        // -1 stands for no device.
        if (!test.started) {
            EXPECT_EQ(plugin->state().roles.mainBoard, -1);
        }
        stop();
        if (board) panels.remove(*board);
        // Checked after stop() has destroyed the plug-in, because its bindings hold their slots
        // for as long as it lives.
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
    }
}

// Three panels fill three roles and the turbo role stays at -1. The second board is plugged in
// before the main one, so the roles cannot rest on the order of the panels, and the indexes are
// checked only for being found.
TEST_F(PlovanePluginTest, AStartedPlugInSetsItsRolesNetworkAndAudioPanel) {
    panels.add(0xC201);
    panels.add(mainBoard());
    panels.add(0xD011);
    preloadBaronSimulator(sim);
    config("");  // no saved audio status
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(lifecycle->hardwareRunning());
    const plovane::RoleDevices& roles = plugin->state().roles;
    EXPECT_GE(roles.mainBoard, 0);
    EXPECT_GE(roles.secondBoard, 0);
    EXPECT_GE(roles.piston, 0);
    EXPECT_EQ(roles.turbo, -1);
    // The test sends no plane-loaded message, so these nodes come from the start itself.
    EXPECT_EQ(plugin->objects().network.nodeCount(), 168);
    EXPECT_TRUE(plugin->state().audioPanelPresent);
    // With no saved status the start falls back on 0x402, which is 0x400 and 0x002 together, while
    // the memory gets 0x400 alone. The published dataref has to agree with the status.
    EXPECT_EQ(plugin->state().audioStatus, 0x402u);  // no saved status
    EXPECT_EQ(plugin->state().audioMemory, 0x400u);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/audio_panel/audio_panel_status"), 0x402);
    EXPECT_EQ(logged("Audio panel present, but there is no saved configuration."), 1);
    EXPECT_TRUE(std::filesystem::exists(axo.file("BaronDebug.txt")));
}

// Behind the aircraft's folder the players search the simulator's own
// "Resources" folder, which the start names ".\resources\".
TEST_F(PlovanePluginTest, ThePlayersFindTheirSoundsInTheSimulatorsResourcesFolder) {
    // The search path is relative, so the process must stand in the simulator's folder for the
    // whole test; the named object keeps it there until the end of the scope.
    const WorkingFolder inSimulator(simulatorWithSound(axo.path(), "sounds/alert/AXO_altitude_alert.wav"));
    panels.add(mainBoard());
    preloadBaronSimulator(sim);
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(lifecycle->hardwareRunning());
    for (SoundPlayer& player : plugin->objects().players) {
        ASSERT_EQ(player.findFile(sounds::kAltitudeAlert), SoundPlayer::kSuccess);
        // The start's name has backslashes and a small r. The file is found all the same, and the
        // path shows the folder's real spelling.
        EXPECT_EQ(paths::nativePath(player.resolvedPath()), "./Resources/sounds/alert/AXO_altitude_alert.wav");
    }
}

// Compares the stop's commands one by one, in order, with a list built here.
TEST_F(PlovanePluginTest, StopPutsTheCockpitToRestAndClearsBreakersUpTo105) {
    EmulatedPanel& board = panels.add(mainBoard());
    preloadBaronSimulator(sim);
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(lifecycle->hardwareRunning());
    const HidCommand lastOfStart = illuminatorCommand(0, ILLUMINATOR_BACKLIGHT, 255);
    // Commands reach the board some time after they are sent. Without waiting for the start's last
    // one, late commands of the start could arrive after the clearing and be taken for the stop's.
    ASSERT_TRUE(board.waitForCommands([&](const HidCommand& c) { return c.bytes == lastOfStart.bytes; }));
    board.clearCommands();
    lifecycle->stop();
    const HidCommand lastOfStop = circuitBreakerCommand(0, 105, kBreakerClear);
    // Breaker 105 is the last thing the stop sends, so once it is here the list is complete. The
    // long limit leaves time for more than a hundred commands.
    ASSERT_TRUE(board.waitForCommands([&](const HidCommand& c) { return c.bytes == lastOfStop.bytes; }, 1,
                                      std::chrono::seconds(30)))
        << board.commandCount() << " commands";
    std::vector<HidCommand> sent = board.commands();
    std::vector<HidCommand> expected;
    // The stop switches the four outputs off twice. That makes 8 commands, and with the clears of
    // breakers 0 to 105, which are 106, the list has 114 entries.
    for (int round = 0; round < 2; ++round) {
        expected.push_back(illuminatorCommand(0, ILLUMINATOR_BACKLIGHT, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_HOBBS, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_MFD, 0));
        expected.push_back(actuatorCommand(0, ACTUATOR_PFD, 0));
    }
    for (std::uint16_t breaker = 0; breaker <= 105; ++breaker)
        expected.push_back(circuitBreakerCommand(0, breaker, kBreakerClear));
    // Only the commands of the panel's items, in the order they went out.
    std::vector<HidCommand> ofItems;
    for (const HidCommand& command : sent)
        if (command.itemClass() != CLASS_METADATA) ofItems.push_back(command);
    // Has to be an assertion that ends the test, because the loop below uses the expected size to
    // index the other list.
    ASSERT_EQ(ofItems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ofItems[i].bytes, expected[i].bytes) << i;
    // Can still be asked because only the lifecycle was stopped; the plug-in object is there until
    // the fixture goes.
    EXPECT_EQ(plugin->state().devices, nullptr);
}

// The stop ends every thread the start began (the log's writer too) and
// closes the log; a second start in the same process begins them again and
// goes on with the same log.
TEST_F(PlovanePluginTest, TheStopEndsEveryThreadItsStartBeganAndASecondStartBeginsThemAgain) {
    panels.add(mainBoard());
    preloadBaronSimulator(sim);
    // Counted after the panel is plugged in and before the start, so threads the panel may need
    // are part of the base and the plug-in's are not.
    const std::size_t before = processThreads();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(start(), 1);
        sim.runFrames(3, 0.1f);
        EXPECT_GT(processThreads(), before);
        ASSERT_TRUE(pluginLogOpen());
        stop();
        EXPECT_FALSE(pluginLogOpen());
        // Polled, since the count of the process can lag a moment behind the end of a thread.
        EXPECT_TRUE(eventually([&] { return processThreads() == before; })) << processThreads();
    }
    // The log is not reset between the two runs, so a count of 2 shows that the second run went on
    // in the same file.
    EXPECT_EQ(logged("Successful return from SkelvinStart()"), 2);
    EXPECT_EQ(logged("Exit XPluginStop()"), 2);
}

// After the stop no lamp the plug-in lit is on, no actuator it powered runs
// and no display shows digits: the final state of every output, whatever
// the passes lit (the audio panel's lamps, the power lamps, the clock, the
// radios), on a board that announces no group blanking and on a stack
// that blanks every group itself.
TEST_F(PlovanePluginTest, TheStopLeavesEveryLampActuatorAndDisplayItLitDark) {
    PanelSpec spec = mainBoard();
    // A second name for the spec's own list: what is added here lands in the spec, which is handed
    // to the panel further down.
    std::vector<InputRecord>& lamps = spec.firmwareRecords;
    // Announces the lamps under both selectors, so that whatever the passes light has an item on
    // this board and leaves a command to be judged.
    for (std::uint8_t selector : {0, 1}) {
        for (std::uint16_t item = 1; item < itemCapacity(CLASS_ANNUNCIATOR); ++item)
            lamps.push_back(demo::supportedItem(CLASS_ANNUNCIATOR, selector, item));
        for (std::uint16_t item = 1; item < itemCapacity(CLASS_INDICATOR); ++item)
            lamps.push_back(demo::supportedItem(CLASS_INDICATOR, selector, item));
        for (std::uint16_t lamp : {ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER, ILLUMINATOR_SIMULATOR_POWER,
                                   MODE_ALT_PRESELECT_ALT_VS, MODE_ENABLE_PITCH_TRIM_MOTOR})
            lamps.push_back(demo::supportedItem(CLASS_ILLUMINATOR, selector, lamp));
        lamps.push_back(demo::supportedItem(CLASS_ACTUATOR, selector, ACTUATOR_CLOCK));
    }
    // The flag is false for this board and true for the stack, so the two panels cover both ways
    // of darkening a display.
    for (const InputRecord& display : avionicsDisplayRecords(false)) lamps.push_back(display);
    EmulatedPanel& board = panels.add(spec);
    PanelSpec stackSpec;
    stackSpec.productId = 0xD02F;
    stackSpec.firmwareRecords = avionicsDisplayRecords(true);
    EmulatedPanel& stack = panels.add(stackSpec);
    preloadBaronSimulator(sim);
    // Puts voltage on the buses and a frequency on COM1, 121.50 MHz as 12150, so that the passes
    // have lamps to light and digits to show.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_frequency_hz", 12150);
    ASSERT_EQ(start(), 1);
    lifecycle->receiveMessage(0, 102, nullptr);
    sim.runFrames(20, 0.1f);
    // Makes sure something was lit first. Without this check and the one on the displays, a run
    // that never lit anything would pass the test.
    ASSERT_TRUE(eventually([&] { return !outputsLeftOn(board.commands()).empty(); })) << "the passes lit lamps";
    for (EmulatedPanel* panel : {&board, &stack})
        ASSERT_TRUE(eventually([&] { return !displaysShowing(panel->commands()).empty(); })) << "the passes showed digits";
    lifecycle->stop();
    const HidCommand lastOfStop = circuitBreakerCommand(0, 105, kBreakerClear);
    ASSERT_TRUE(board.waitForCommands([&](const HidCommand& c) { return c.bytes == lastOfStop.bytes; }, 1,
                                      std::chrono::seconds(30)));
    EXPECT_THAT(outputsLeftOn(board.commands()), ::testing::IsEmpty());
    // The wait above was for a command to the main board and says nothing about how far the stack
    // has come, so the stack is polled on its own.
    EXPECT_TRUE(eventually([&] { return outputsLeftOn(stack.commands()).empty(); })) << "the stack";
}

// The start blanks the avionics groups COM1, NAV1, COM2, NAV2, ADF, DME,
// transponder, autopilot and altitude selector, and only while the second
// board is there.
TEST_F(PlovanePluginTest, TheStartBlanksTheAvionicsGroupsOnlyWithTheSecondBoard) {
    struct Case {
        const char* what;
        bool secondBoard;
        std::vector<std::uint8_t> blanked;
    };
    // The groups are in sending order, not in numeric order: COM1 is 0, NAV1 is 2, COM2 is 1, NAV2
    // is 3, then ADF 5, DME 4, transponder 7, autopilot 6 and altitude selector 8.
    const Case cases[] = {{"with the second board", true, {0, 2, 1, 3, 5, 4, 7, 6, 8}}, {"without it", false, {}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PanelSpec spec = mainBoard();
        // The main board announces all nine groups in both cases, so an empty list can only come
        // from the missing second board.
        for (std::uint8_t group = 0; group <= 8; ++group)
            demo::announce(spec, {demo::supportedAction(0, METADATA_BLANK_DEVICE, group)});
        EmulatedPanel& board = panels.add(std::move(spec));
        EmulatedPanel* second = test.secondBoard ? &panels.add(0xC201) : nullptr;
        sim.reset();
        closePluginLogForTest();
        preloadBaronSimulator(sim);
        ASSERT_EQ(start(), 1);
        const HidCommand lastOfStart = illuminatorCommand(0, ILLUMINATOR_BACKLIGHT, 255);
        // The backlight is the start's last command, so after it no blanking can still be on its
        // way. The case that expects none depends on this.
        ASSERT_TRUE(board.waitForCommands([&](const HidCommand& c) { return c.bytes == lastOfStart.bytes; }));
        std::vector<std::uint8_t> blanked;
        for (const HidCommand& command : board.commands())
            if (isMetadata(METADATA_BLANK_DEVICE)(command)) blanked.push_back(command.bytes[2]);
        EXPECT_EQ(blanked, test.blanked);
        stop();
        // Each case plugs in its own panels, and they go only after the stop, once the plug-in has
        // let go of them.
        panels.remove(board);
        if (second) panels.remove(*second);
    }
}

// Plovane reads the item model's getters only: its model queues no changes,
// so the queue cannot grow for the whole flight with nobody taking from it.
TEST_F(PlovanePluginTest, TheItemModelQueuesNoChanges) {
    EmulatedPanel& board = panels.add(mainBoard());
    preloadBaronSimulator(sim);
    // The queue belongs to the process, so changes left by an earlier test would otherwise be
    // counted below.
    ChangeQueue::process().clear();
    ASSERT_EQ(start(), 1);
    VormelDevices& devices = *plugin->state().devices;
    std::uint8_t position = 0;
    // Waits for the button's first report. Before that the getter returns kAbsent, and the first
    // state could be mistaken for the change made next.
    ASSERT_TRUE(eventually([&] { return devices.getDigitalControlAsASwitch(0, BUTTON_AUD_NAV1, position) != kAbsent; }));
    ASSERT_TRUE(board.operate({CLASS_DIGITAL_CONTROL, 0, BUTTON_AUD_NAV1, 1}));
    // The polling ends at the first kChanged, so position keeps the value read by that call.
    ASSERT_TRUE(eventually([&] { return devices.getDigitalControlAsASwitch(0, BUTTON_AUD_NAV1, position) == kChanged; }));
    EXPECT_EQ(position, 1);
    // Means something only here, after the model has demonstrably taken in a change that could
    // have been queued.
    EXPECT_EQ(ChangeQueue::process().count(), 0);
}

// A remote station that cannot be used must not cost the pilot the panels: in every row the
// hardware runs and just the link stays off.
TEST_F(PlovanePluginTest, AStationThatIsRefusedOrSilentLeavesTheLinkOff) {
    struct Case {
        const char* address;
        const char* portToStation;
        const char* portFromStation;
        const char* logLine;
    };
    // A port outside 1-65535 is refused, not cut to 16 bits (70000 would
    // become 4464).
    const Case cases[] = {
        {"127.0.0.1.127.0.0.1.127.0.0.1", "49501", "49502", "IOS_IP_ADDRESS refused"},  // 29 characters
        {"station.example", "49501", "49502", "IOS_IP_ADDRESS refused"},
        {"127.0.0.1", "49501", "49502", "IOS_IP_ADDRESS value: 127.0.0.1"},  // nobody answers there
        {"127.0.0.1", "70000", "49502", "UDP port 70000 is outside 1-65535: no remote station."},
        {"127.0.0.1", "49501", "0", "UDP port 0 is outside 1-65535: no remote station."},
        {"127.0.0.1", "49501", "-1", "UDP port -1 is outside 1-65535: no remote station."},
    };
    EmulatedPanel& board = panels.add(mainBoard());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.logLine);
        sim.reset();
        closePluginLogForTest();
        preloadBaronSimulator(sim);
        // The configuration is rewritten for every row before the start, which is when the address
        // and the ports are taken.
        config(std::string("<RemoteConnections IOSIpAddress=\"") + test.address + "\" MasterToIOSPortNumber=\"" +
               test.portToStation + "\" IOSToMasterPortNumber=\"" + test.portFromStation + "\" />\n");
        ASSERT_EQ(start(), 1);
        EXPECT_TRUE(lifecycle->hardwareRunning());
        EXPECT_FALSE(plugin->state().remoteConnected);
        EXPECT_EQ(plugin->state().bindingFlags, 1u);
        EXPECT_EQ(logged(test.logLine), 1);
        EXPECT_EQ(logged("REMOTE_SIM_DATA_SUCCESS"), 0);
        stop();
    }
    (void)board;
}

// Runs the same file through a start that fails early and one that succeeds. The first has not
// read the settings yet, so a stop that wrote its own values regardless would put defaults in
// place of the user's.
TEST_F(PlovanePluginTest, StopKeepsTheSettingsItDidNotChangeWhetherOrNotTheStartRan) {
    struct Case {
        const char* what;
        bool devices;
    };
    const Case cases[] = {{"no devices: the start fails before its settings", false}, {"a started plug-in", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        sim.reset();
        closePluginLogForTest();
        // Written anew for each row, because the stop of the row before has saved the file.
        config("<CabinAltitude Minimum=\"20000\" Maximum=\"30000\" />\n<Backlighting ScaleFactor=\"87.3\" />\n");
        std::optional<std::reference_wrapper<EmulatedPanel>> board;
        if (test.devices) board = panels.add(mainBoard());
        preloadBaronSimulator(sim);
        ASSERT_EQ(start(), 1);
        EXPECT_EQ(lifecycle->hardwareRunning(), test.devices);
        stop();
        if (board) panels.remove(*board);
        // Read after stop(), so this is the file as saved and not the text written above.
        const std::string saved = axo.read("AXOConfiguration.xml");
        EXPECT_THAT(saved, ::testing::HasSubstr("Minimum=\"20000\""));
        EXPECT_THAT(saved, ::testing::HasSubstr("Maximum=\"30000\""));
        EXPECT_THAT(saved, ::testing::HasSubstr("ScaleFactor=\"87.3\""));
        EXPECT_EQ(logged("BACKLIGHT_SCALE_FACTOR value set to"), 0);
    }
}

// The texts of the wrong type that the stop replaces are kept first: the
// user's file lies beside the saved one, and the log names it.
TEST_F(PlovanePluginTest, AValueOfTheWrongTypeThatTheStopReplacesIsKeptAside) {
    // Two of the three values are not numbers. The good Minimum stands beside a bad Maximum in one
    // element, to show that one bad attribute does not take its neighbour with it.
    config("<CabinAltitude Minimum=\"20000\" Maximum=\"high\" />\n<Backlighting ScaleFactor=\"bright\" />\n");
    EmulatedPanel& board = panels.add(mainBoard());
    preloadBaronSimulator(sim);
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(lifecycle->hardwareRunning());
    stop();
    panels.remove(board);
    const std::string saved = axo.read("AXOConfiguration.xml");
    EXPECT_THAT(saved, ::testing::HasSubstr("Minimum=\"20000\""));
    EXPECT_THAT(saved, ::testing::Not(::testing::HasSubstr("\"bright\"")));
    const std::string copy = "AXOConfiguration.xml.unreadable";
    // Both original texts must be in the copy, for it is the one place where the user can still
    // find them.
    for (const char* written : {"Maximum=\"high\"", "ScaleFactor=\"bright\""}) {
        EXPECT_THAT(axo.read(copy), ::testing::HasSubstr(written));
    }
    // One line for the whole file, though two values in it were unreadable.
    EXPECT_EQ(logged("; it is kept as " + axo.file(copy).string()), 1);
}

// With no panel plugged in the start fails and registers no loop. Setting the interval of a loop
// that is not registered is an error, which the test simulator would record.
TEST_F(PlovanePluginTest, MessagesTouchTheIntervalOnlyWhileTheLoopIsRegistered) {
    preloadBaronSimulator(sim);
    ASSERT_EQ(start(), 1);  // no devices: the start fails
    ASSERT_FALSE(loopRegistered());
    for (int message : {102, 103, 104}) lifecycle->receiveMessage(0, message, nullptr);
    EXPECT_FALSE(loopRegistered());
    EXPECT_FALSE(loopScheduled());
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sim.flightLoops.errors.empty()) << sim.flightLoops.errors.front();
}

// Loads two aircraft from one folder. The first has a systems file that is refused, the second has
// none, and the log must tell these apart.
TEST_F(PlovanePluginTest, APlaneLoadReadsItsSystemsFileAndFallsBackOnAnUnreadableOne) {
    panels.add(mainBoard());
    preloadBaronSimulator(sim);
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(lifecycle->hardwareRunning());
    const std::string folder = axo.path().string() + "/Baron/";
    std::filesystem::create_directories(folder);
    // The XML is well formed, but the battery appears again below the breaker it feeds. The
    // plug-in refuses the file with error -6, as checked below.
    axo.write("Baron/Baron_58_AXOSystems.xml",
              "<AXOAircraftSystems><ElectricalSystem><EITEM_BATTERY_1><CB_EBUS1><EITEM_BATTERY_1/></CB_EBUS1>"
              "</EITEM_BATTERY_1></ElectricalSystem></AXOAircraftSystems>");
    // The name of the systems file comes from the aircraft's: Baron_58.acf leads to
    // Baron_58_AXOSystems.xml in the same folder.
    sim.aircraftFileName = "Baron_58.acf";
    sim.aircraftPath = folder + "Baron_58.acf";
    // Drops the commands run so far, so that the list below holds only what the plane load sends.
    sim.commands.clearProcessed();
    lifecycle->receiveMessage(0, 102, nullptr);
    std::vector<std::string> probed;
    for (const auto& phase : sim.commands.processed())
        if (phase.phase == XPLM_COMMAND_BEGIN) probed.push_back(phase.name);
    EXPECT_THAT(probed, ::testing::ElementsAre("sim/radios/stby_com1_fine_up", "sim/radios/stby_com1_fine_down",
                                               "sim/radios/stby_nav1_fine_up", "sim/radios/stby_nav1_fine_down"));
    // The refused file is not remembered as the last one in use.
    EXPECT_TRUE(plugin->state().lastSystemsFile.empty());
    EXPECT_EQ(plugin->objects().network.node(CB_BATT_1)->sources.count(), 2);  // the Baron network again
    EXPECT_EQ(logged("Systems file \"" + folder + "Baron_58_AXOSystems.xml\" not used (error -6): the built-in "
                     "network is used."),
              1);
    // Unlike after a failed start, the loop is registered here, so the message may schedule it.
    EXPECT_TRUE(loopRegistered());
    EXPECT_TRUE(loopScheduled());
    EXPECT_TRUE(sim.flightLoops.errors.empty());
    // An aircraft without a file of its own is told apart from a broken file.
    sim.aircraftFileName = "Baron_58G.acf";
    // The other aircraft's file is still in this folder, but the name must match in full, so it is
    // not used for the Baron_58G.
    sim.aircraftPath = folder + "Baron_58G.acf";
    lifecycle->receiveMessage(0, 102, nullptr);
    EXPECT_EQ(logged("no systems file beside the aircraft: the built-in network is used (\"" + folder +
                     "Baron_58G_AXOSystems.xml\" is not there)."),
              1);
    // Covers both loads: neither the refused file nor the absent one may be reported as a failure
    // to load.
    EXPECT_EQ(logged("Could not load"), 0);
}

}  // namespace
}  // namespace axo::testing
