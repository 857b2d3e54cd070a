// The built Skelvin.xpl: what it exports, a whole session in the simhost
// program on the demo cockpit, and a scripted flight on it (the sanitizer
// build fails the program's exit status on a leak or a report).

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/version/ElfSection.h"
#include "testing/FailureOnABreaker.h"
#include "testing/ModuleExports.h"
#include "testing/PanelsComingBack.h"
#include "testing/ProgramRun.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::HasSubstr;

using testing::definedExports;

TEST(SkelvinModule, ExportsExactlyTheFiveEntryPoints) {
    EXPECT_EQ(definedExports(SKELVIN_MODULE),
              (std::set<std::string>{"XPluginStart", "XPluginStop", "XPluginEnable", "XPluginDisable",
                                     "XPluginReceiveMessage"}));
}

// Sets an environment variable for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) unsetenv(name_);
        else setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

TEST(SkelvinModule, RunsASessionInTheSimhostProgramOnTheDemoCockpit) {
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
    const testing::ProgramRun run = testing::runProgram(
        {SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE, "aircraft:Cessna_172SP.acf|" + aircraft,
         "message:102", "frames:100:0.1", "message:103", "frames:5:0.1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Skelvin\" "
                                      "description \"AXO Skelvin Version "));
    EXPECT_THAT(run.output, HasSubstr("counter=100 returned=0.100"));
    EXPECT_THAT(run.output, HasSubstr("unloaded"));
    const std::string log = axo.read("SkelvinDebug.txt");
    EXPECT_THAT(log, HasSubstr("Successful return from SkelvinStart()"));
    EXPECT_THAT(log, HasSubstr("Cur Aircraft Path: \"" + aircraft + "\""));
    EXPECT_THAT(log, HasSubstr("Potential systems file path: \"" + (axo.path() / "Cessna_172SP_AXOSystems.xml").string()));
    EXPECT_THAT(log, HasSubstr("Exit XPluginStop()"));
}

// The program prints the outcome of the aircraft's systems file, which the
// plug-in's log has: loaded with its nodes, or why it was dropped.
TEST(SkelvinModule, TheProgramPrintsTheSystemsFilesOutcome) {
    struct Case {
        const char* what;
        const char* contents;  // null: no file
        std::vector<std::string> printed;
    } cases[] = {
        {"the example", "", {"plug-in log: Systems file \"@\" loaded with 13 nodes.\n"}},
        {"no file", nullptr,
         {"plug-in log: no systems file beside the aircraft: the built-in network is used (\"@\" is not there).\n"}},
        {"an unknown element",
         "<AXOAircraftSystems><ElectricalSystem><Bogus/></ElectricalSystem></AXOAircraftSystems>\n",
         {"plug-in log: Dropped the electrical system: the unknown element \"Bogus\" inside ElectricalSystem",
          "plug-in log: Systems file \"@\" not used (error -8): the built-in network is used.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempAxoDir axo;
        ScopedEnv hid("AXO_HID", "emulated");
        const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
        const std::string systems = (axo.path() / "Cessna_172SP_AXOSystems.xml").string();
        if (c.contents && !*c.contents) {
            std::filesystem::copy_file(std::string(AXO_SIMPLUGIN_EXAMPLES) + "/Cessna_172SP_AXOSystems.xml", systems);
        } else if (c.contents) {
            axo.write("Cessna_172SP_AXOSystems.xml", c.contents);
        }
        const testing::ProgramRun run =
            testing::runProgram({SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE,
                                 "aircraft:Cessna_172SP.acf|" + aircraft, "message:102", "frames:1:0.1"});
        EXPECT_EQ(run.status, 0) << run.output;
        const std::size_t message = run.output.find("> message:102\n");
        ASSERT_NE(message, std::string::npos) << run.output;
        const std::string answer = run.output.substr(message, run.output.find("> frames") - message);
        for (std::string line : c.printed) {
            if (const std::size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, systems);
            EXPECT_THAT(answer, HasSubstr(line));
        }
    }
}

// A lamp step that does not see its command fails the session, as an
// await that runs out does.
TEST(SkelvinModule, ALampNotSeenFailsTheSession) {
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    const testing::ProgramRun run = testing::runProgram(
        {SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE, "lamp:0xD001:8:2:77"});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_THAT(run.output, HasSubstr("lamp 0xD001:8:2:77 not seen\n"));
}

// A refused start: the program prints the reason the log ends with and the
// log's path in the AXO folder it used; the log's last line says why.
TEST(SkelvinModule, ARefusedStartSaysWhyInTheProgramAndTheLog) {
    struct Case {
        const char* what;
        const char* hid;
        bool realBackend;
        bool objects;
        const char* reason;
    } cases[] = {
        {"no simulator objects", "emulated", false, false,
         "SkelvinStart refused the start: the simulator lacks datarefs or commands"},
        {"no devices", "hidraw", true, true, "SkelvinStart refused the start: no AXO device could be opened"},
        {"a mistyped AXO_HID", "emulatd", false, true,
         "SkelvinStart refused the start: no AXO device could be opened: AXO_HID is \"emulatd\", which names no HID "
         "backend: use \"hidraw\" (real devices, the default) or \"emulated\" (the demo cockpit); no devices are "
         "used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempAxoDir axo;
        ScopedEnv hid("AXO_HID", c.hid);
        // With real devices asked for, the hidraw backend loads libudev, and
        // in the sanitizer build the leak check at exit dies scanning a
        // thread-local block it cannot read ("does not work under ptrace"):
        // a fault of the checker, not of the program, so this child runs
        // with the address checks but without the leak check.
        const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
        ScopedEnv noLeakCheck("ASAN_OPTIONS", c.realBackend ? "detect_leaks=0:abort_on_error=1"
                                                            : (sanitizerOptions ? sanitizerOptions : ""));
        std::vector<std::string> args{SIMHOST_PROGRAM};
        if (c.objects) args.insert(args.end(), {"--objects", SKELVIN_SIMULATOR_OBJECTS});
        args.insert(args.end(), {SKELVIN_MODULE, "frames:1:0.1"});
        const testing::ProgramRun run = testing::runProgram(args);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 0"));
        EXPECT_THAT(run.output, HasSubstr("the plug-in refused to start; its log " + axo.file("SkelvinDebug.txt").string() +
                                          " ends: " + c.reason));
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("$AXO_DIR")));
        const std::string log = axo.read("SkelvinDebug.txt");
        const size_t at = log.rfind(c.reason);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find('\n', at), log.size() - 1) << "not the last line";
    }
}

// The demo cockpit's panels.
constexpr const char* kAvionicsBoard = "0xC200";
constexpr const char* kSwitchPanel = "0xD001";
constexpr const char* kFlapConsole = "0xD02A";
constexpr const char* kBreakerPanelText = "0xD00C";
constexpr const char* kAudioPanelText = "0xD00F";

std::string operate(const char* panel, int itemClass, int item, int value) {
    return "operate:" + std::string(panel) + ":" + std::to_string(itemClass) + ":0:" + std::to_string(item) + ":" +
           std::to_string(value);
}
std::string lamp(const char* panel, int itemClass, int item, int value) {
    return "lamp:" + std::string(panel) + ":" + std::to_string(itemClass) + ":" + std::to_string(item) + ":" +
           std::to_string(value);
}

// An await runs one frame at a time with a pause for the device threads
// between; at most this many frames, ten seconds and more, which only a
// hang runs out of, however busy the machine.
constexpr int kAwaitFrames = 10000;
std::string awaitI(const std::string& nameAndValue) { return "awaiti:" + nameAndValue + ":" + std::to_string(kAwaitFrames); }
std::string awaitF(const std::string& nameAndValue) { return "awaitf:" + nameAndValue + ":" + std::to_string(kAwaitFrames); }

// One step of the flight: from the pass (at least; a wait runs more), what
// is moved or set, what is looked at and the line that shows it worked.
struct FlightStep {
    int pass;
    std::vector<std::string> actions;
    std::string check;
    std::string shows;
};

// Stopped and started again twice, in one load (the host keeps the
// signature each start registered) and with the module unloaded and loaded
// again in one process: every start opens the panels (none stands aside
// for the module's own signature), the cockpit follows the avionics master
// each time, and the log goes on in one file, the first flight's lines kept.
TEST(SkelvinModule, EveryStartInOneProcessOpensThePanelsAndFollowsASwitch) {
    for (const char* again : {"restart", "reload"}) {
        SCOPED_TRACE(again);
        testing::TempAxoDir axo;
        ScopedEnv hid("AXO_HID", "emulated");
        const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
        std::vector<std::string> command = {SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE,
                                            "aircraft:Cessna_172SP.acf|" + aircraft,
                                            "setfa:sim/cockpit2/electrical/bus_volts:28,28,28,28"};
        constexpr int kStarts = 3;
        const auto avionicsOf = [](int start) { return std::to_string(start % 2 == 0 ? 1 : 0); };
        for (int start = 0; start < kStarts; ++start) {
            if (start > 0) command.push_back(again);
            // Passes at the simulator's pace: the switch is moved once the
            // start's full reports are in, not as a part of their answer.
            command.insert(command.end(),
                           {"message:102", "frames:10:0.1:20",
                            operate(kSwitchPanel, CLASS_DIGITAL_CONTROL, SWITCH_AVIONICS_MASTER, start % 2 == 0 ? 1 : 0),
                            awaitI("sim/cockpit/electrical/avionics_on:" + avionicsOf(start))});
        }
        const testing::ProgramRun run = testing::runProgram(command);
        ASSERT_EQ(run.status, 0) << run.output;
        std::size_t at = 0;
        for (int start = 0; start < kStarts; ++start) {
            SCOPED_TRACE(start);
            at = run.output.find("XPluginStart -> ", at);
            ASSERT_NE(at, std::string::npos) << run.output;
            const std::string started = "XPluginStart -> 1: name \"AXO\" signature \"AXO.Skelvin\" ";
            EXPECT_EQ(run.output.compare(at, started.size(), started), 0) << run.output.substr(at, 80);
            at = run.output.find("avionics_on = " + avionicsOf(start) + " after", at);
            ASSERT_NE(at, std::string::npos) << run.output;
        }
        const std::string log = axo.read("SkelvinDebug.txt");
        EXPECT_EQ(testing::occurrences(log, "Successful return from SkelvinStart()"), static_cast<std::size_t>(kStarts))
            << log;
        EXPECT_THAT(log, ::testing::Not(HasSubstr("stands aside")));
        EXPECT_FALSE(axo.exists("SkelvinDebug.txt.previous"));
    }
}

TEST(SkelvinModule, FliesAScriptedFlightOnTheDemoCockpitWithoutRepeatingItsLog) {
    constexpr int kPasses = 300;
    const FlightStep flight[] = {
        // The refresh after loading applies the switch panel's positions.
        {10, {}, "geti:sim/cockpit/electrical/nav_lights_on", "nav_lights_on = 1"},
        {10, {}, lamp(kSwitchPanel, CLASS_ILLUMINATOR, ILLUMINATOR_POWER, 1), "seen"},
        {20, {operate(kSwitchPanel, CLASS_DIGITAL_CONTROL, SWITCH_NAV, 0)},
         awaitI("sim/cockpit/electrical/nav_lights_on:0"), "nav_lights_on = 0 after"},
        {30, {operate(kSwitchPanel, CLASS_DIGITAL_CONTROL, SWITCH_AVIONICS_MASTER, 1)},
         awaitI("sim/cockpit/electrical/avionics_on:1"), "avionics_on = 1 after"},
        {50, {"seti:sim/cockpit2/radios/actuators/com1_standby_frequency_hz:11800",
              operate(kAvionicsBoard, CLASS_ENCODER, ENCODER_COM1_FINE_FREQUENCY, 1)},
         awaitI("sim/cockpit2/radios/actuators/com1_standby_frequency_hz:11802"), "= 11802 after"},
        {70, {operate(kFlapConsole, CLASS_ANALOG_CONTROL, CONTROLS_FLAPS, 65535)},
         awaitF("sim/cockpit2/controls/flap_ratio:1"), "flap_ratio = 1 after"},
        {90, {"seti:sim/cockpit/autopilot/autopilot_mode:1", "frames:2:0.1",
              operate(kAvionicsBoard, CLASS_DIGITAL_CONTROL, BUTTON_AP_ENGAGE, 1),
              operate(kAvionicsBoard, CLASS_DIGITAL_CONTROL, BUTTON_AP_ENGAGE, 0)},
         awaitI("sim/cockpit/autopilot/autopilot_mode:2"), "autopilot_mode = 2 after"},
        {95, {}, lamp(kAvionicsBoard, CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP, 1), "seen"},
        {100, {"seti:sim/cockpit/autopilot/autopilot_state:2", "frames:2:0.1"},
         lamp(kAvionicsBoard, CLASS_INDICATOR, INDICATOR_AUTOPILOT_HDG, 1), "seen"},
        {120, {"setf:sim/cockpit2/autopilot/altitude_dial_ft:5000", "frames:3:0.1",
               operate(kAvionicsBoard, CLASS_ENCODER, ENCODER_ALT_PRESELECT_SET_ALT, 1)},
         awaitF("sim/cockpit2/autopilot/altitude_dial_ft:5100"), "altitude_dial_ft = 5100 after"},
        {150, {"message:103"}, "geti:sim/cockpit/autopilot/autopilot_mode", "autopilot_mode = 2"},
        // A gauge knob, an audio-panel key and a breaker.
        {170, {"setf:sim/cockpit/autopilot/heading_mag:100", "frames:2:0.1",
               operate(kAvionicsBoard, CLASS_ENCODER, ENCODER_HDG, 1)},
         awaitF("sim/cockpit/autopilot/heading_mag:101"), "heading_mag = 101 after"},
        {190, {operate(kAudioPanelText, CLASS_DIGITAL_CONTROL, BUTTON_AUD_COM2, 1), "frames:2:0.1",
               operate(kAudioPanelText, CLASS_DIGITAL_CONTROL, BUTTON_AUD_COM2, 0)},
         awaitI("sim/cockpit2/radios/actuators/audio_selection_com2:1"), "audio_selection_com2 = 1 after"},
        {210, {operate(kBreakerPanelText, CLASS_CIRCUIT_BREAKER, CB_AVIONICS_MASTER, 1)},
         awaitI("sim/cockpit/electrical/avionics_on:0"), "avionics_on = 0 after"},
        {230, {operate(kBreakerPanelText, CLASS_CIRCUIT_BREAKER, CB_AVIONICS_MASTER, 0)},
         awaitI("sim/cockpit/electrical/avionics_on:1"), "avionics_on = 1 after"},
    };
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
    std::vector<std::string> command = {SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE,
                                        "aircraft:Cessna_172SP.acf|" + aircraft,
                                        "setfa:sim/cockpit2/electrical/bus_volts:28,28,28,28", "message:102"};
    int at = 0;
    for (const FlightStep& step : flight) {
        if (step.pass > at) command.push_back("frames:" + std::to_string(step.pass - at) + ":0.1");
        at = std::max(at, step.pass);
        command.insert(command.end(), step.actions.begin(), step.actions.end());
        command.push_back(step.check);
    }
    command.push_back("frames:" + std::to_string(kPasses - at) + ":0.1");
    const testing::ProgramRun run = testing::runProgram(command);
    ASSERT_EQ(run.status, 0) << run.output;

    std::size_t from = 0;
    for (const FlightStep& step : flight) {
        const std::size_t checked = run.output.find("> " + step.check + "\n", from);
        ASSERT_NE(checked, std::string::npos) << step.check;
        const std::size_t next = run.output.find("\n> ", checked + 1);
        const std::string answer = run.output.substr(checked, next - checked);
        EXPECT_THAT(answer, HasSubstr(step.shows)) << "pass " << step.pass;
        from = checked + 1;
    }

    // No line of the log comes back pass after pass.
    const std::string log = axo.read("SkelvinDebug.txt");
    EXPECT_THAT(log, HasSubstr("--------------- REFRESHED!!! ---------------"));
    std::map<std::string, int> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++lines[line];
    for (const auto& [line, count] : lines) EXPECT_LT(count, kPasses / 2) << line;
}

// A panel plugged in or plugged back in powered flight gets what the
// cockpit shows within a few passes, as the panel that stayed has it.
TEST(SkelvinModule, APanelThatComesBackInFlightHoldsWhatThePanelThatStayedHolds) {
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    const std::string aircraft = (axo.path() / "Cessna_172SP.acf").string();
    const testing::PanelsComingBack flight({"aircraft:Cessna_172SP.acf|" + aircraft,
                                            "setfa:sim/cockpit2/electrical/bus_volts:28,28,28,28", "message:102",
                                            "frames:10:0.1:5", operate(kSwitchPanel, CLASS_DIGITAL_CONTROL, SWITCH_AVIONICS_MASTER, 1)});
    testing::expectPanelsHoldWhatStayed({SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE}, flight);
}

// A failure the simulator sets on a breaker's system holds while the
// popped breaker stays out, and ends when the pilot pushes it in.
TEST(SkelvinModule, AFailureOnABreakersSystemHoldsUntilTheBreakerIsPushedIn) {
    testing::TempAxoDir axo;
    ScopedEnv hid("AXO_HID", "emulated");
    testing::expectAFailedBreakerStaysOutUntilPushedIn({SIMHOST_PROGRAM, "--objects", SKELVIN_SIMULATOR_OBJECTS, SKELVIN_MODULE});
}

}  // namespace
}  // namespace axo
