// Plovane.xpl as the simulator loads it: in the simhost program, on the
// demo cockpit (AXO_HID=emulated), with and without the simulator objects it
// binds, and with the universal plug-in's file whose version it shows.

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testing/FailureOnABreaker.h"
#include "testing/ModuleExports.h"
#include "testing/PanelsComingBack.h"
#include "testing/ProgramRun.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace axo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlovaneModule, ExportsExactlyTheFiveEntryPoints) {
    EXPECT_EQ(definedExports(PLOVANE_MODULE),
              (std::set<std::string>{"XPluginStart", "XPluginStop", "XPluginEnable", "XPluginDisable",
                                     "XPluginReceiveMessage"}));
}

// Where the README installs the universal plug-in (`cmake --install` with
// the simulator's "Resources" folder as the prefix), and where the Windows
// layout keeps it, under the simulator's folder.
const std::string kInstalledSkelvin = "Resources/plugins/Skelvin/lin_x64/Skelvin.xpl";
const std::string kWindowsLayoutSkelvin = "Resources/plugins/Skelvin.xpl";

class PlovaneModuleTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("AXO_HID", "emulated", 1); }

    // The simulator's folder: where the description's version file is looked
    // for; `skelvinAt` is where Skelvin.xpl lies under it (empty: nowhere).
    std::string simulatorFolder(const std::string& skelvinAt) {
        const std::filesystem::path folder = axo.path() / "simulator";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Resources" / "plugins");
        if (!skelvinAt.empty()) {
            std::filesystem::create_directories((folder / skelvinAt).parent_path());
            std::filesystem::copy_file(SKELVIN_MODULE, folder / skelvinAt, std::filesystem::copy_options::overwrite_existing);
        }
        return folder.string();
    }
    ProgramRun session(bool withObjects, const std::string& skelvinAt) {
        std::vector<std::string> args{SIMHOST_PROGRAM};
        if (withObjects) args.insert(args.end(), {"--objects", PLOVANE_SIMULATOR_OBJECTS});
        args.insert(args.end(), {PLOVANE_MODULE, "message:103", "frames:3:0.1", "menus"});
        return runProgram(args, simulatorFolder(skelvinAt));
    }

    TempAxoDir axo;
};

TEST_F(PlovaneModuleTest, StartsOnTheDemoCockpitAndShowsTheUniversalPluginsVersion) {
    const ProgramRun run = session(true, kInstalledSkelvin);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Baron\" "
                                      "description \"AXO Plovane Version 1.0.0.0 ("));
    EXPECT_THAT(run.output, HasSubstr("flight loop: "));
    EXPECT_THAT(run.output, HasSubstr("AXO Standard Throttle Quadrants..."));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr("Successful return from SkelvinStart()"));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr("vesk_main_device_index: "));
}

// Started again after a stop in one load, and after an unload and a load
// in one process: each start opens the demo cockpit under Plovane's own
// signature, and the log goes on in one file.
TEST_F(PlovaneModuleTest, EveryStartInOneProcessOpensTheCockpitAndKeepsTheLog) {
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, "--objects", PLOVANE_SIMULATOR_OBJECTS, PLOVANE_MODULE,
                                       "message:103", "frames:3:0.1", "restart", "message:103", "frames:3:0.1",
                                       "reload", "message:103", "frames:3:0.1"},
                                      simulatorFolder(""));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(occurrences(run.output, "XPluginStart -> 1: name \"AXO\" signature \"AXO.Baron\" "), 3u) << run.output;
    const std::string log = axo.read("BaronDebug.txt");
    EXPECT_EQ(occurrences(log, "Successful return from SkelvinStart()"), 3u) << log;
    EXPECT_FALSE(axo.exists("BaronDebug.txt.previous"));
}

TEST_F(PlovaneModuleTest, TheDescriptionFindsTheUniversalPluginsVersionInEitherLayout) {
    for (const std::string& at : {kInstalledSkelvin, kWindowsLayoutSkelvin}) {
        SCOPED_TRACE(at);
        const ProgramRun run = session(false, at);
        EXPECT_THAT(run.output, HasSubstr("description \"AXO Plovane Version 1.0.0.0 ("));
    }
}

// Installed as the README says: in its own folder, with the universal
// plug-in removed, Plovane shows its own version.
TEST_F(PlovaneModuleTest, WithoutTheUniversalPluginTheDescriptionShowsPlovanesOwnVersion) {
    const std::string folder = simulatorFolder("");
    const std::filesystem::path installed = std::filesystem::path(folder) / "Resources/plugins/Plovane/lin_x64/Plovane.xpl";
    std::filesystem::create_directories(installed.parent_path());
    std::filesystem::copy_file(PLOVANE_MODULE, installed);
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, installed.string(), "frames:1:0.1"}, folder);
    EXPECT_THAT(run.output, HasSubstr("description \"AXO Plovane Version 1.0.0.0 ("));
}

TEST_F(PlovaneModuleTest, AFailedStartStaysLoadedWithMenusAndNoFlightLoop) {
    const ProgramRun run = session(false, "");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Baron\" "
                                      "description \"AXO Plovane "));
    EXPECT_THAT(run.output, Not(HasSubstr("flight loop: ")));
    EXPECT_THAT(run.output, HasSubstr("AXO Standard Throttle Quadrants..."));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr(" not found!!"));
}

// A few hundred passes on the demo cockpit with the simulator moving under
// them, so that every block family of the pass has work: refresh passes
// (every switch and knob applied), a marker passage, an engaged autopilot
// with NAV armed, a preselected altitude near the aircraft's, the DME on
// its own receiver and the GPS controls published.
// A mistyped AXO_HID leaves the plug-in loaded without devices, and its
// log names the value and the two that are taken.
TEST_F(PlovaneModuleTest, AMistypedBackendIsNamedInTheLog) {
    setenv("AXO_HID", "emulatd", 1);
    const ProgramRun run = session(true, "");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(axo.read("BaronDebug.txt"),
                HasSubstr("Plovane's hardware link is off and the plug-in runs without it: no AXO device could be "
                          "opened: AXO_HID is \"emulatd\", "
                          "which names no HID backend: use \"hidraw\" (real devices, the default) or \"emulated\" "
                          "(the demo cockpit); no devices are used\n"));
}

TEST_F(PlovaneModuleTest, RunsEveryBlockFamilyForAFewHundredPasses) {
    struct Step {
        const char* step;
        const char* expected;  // printed by the step; null for none
    };
    const Step steps[] = {
        {"message:103", nullptr},
        {"frames:100:0.1", nullptr},
        {"seti:sim/cockpit2/radios/indicators/over_outer_marker:1", nullptr},
        {"seti:sim/cockpit/autopilot/autopilot_mode:2", nullptr},
        {"seti:sim/cockpit/autopilot/autopilot_state:256", nullptr},
        {"setf:sim/cockpit2/autopilot/altitude_dial_ft:8049", nullptr},
        {"setf:sim/cockpit2/gauges/indicators/altitude_ft_pilot:7500", nullptr},
        {"seti:sim/cockpit2/radios/actuators/DME_mode:2", nullptr},
        {"seti:AXO/avionics/axo_430/admin/update_hid_control_datarefs:1", nullptr},
        {"frames:100:0.1", nullptr},
        {"seti:sim/cockpit2/radios/indicators/over_outer_marker:0", nullptr},
        {"seti:sim/cockpit2/radios/indicators/over_middle_marker:1", nullptr},
        {"message:103", nullptr},
        {"frames:100:0.1", nullptr},
        {"getf:sim/cockpit2/autopilot/altitude_dial_ft", "sim/cockpit2/autopilot/altitude_dial_ft = 8000"},
        {"geti:sim/cockpit2/radios/actuators/gps_power", "sim/cockpit2/radios/actuators/gps_power = 1"},
        {"geti:sim/cockpit2/radios/actuators/adf2_power", "sim/cockpit2/radios/actuators/adf2_power = 2"},
    };
    std::vector<std::string> args{SIMHOST_PROGRAM, "--objects", PLOVANE_SIMULATOR_OBJECTS, PLOVANE_MODULE};
    for (const Step& step : steps) args.push_back(step.step);
    const ProgramRun run = runProgram(args, simulatorFolder(""));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const Step& step : steps) {
        if (step.expected) {
            EXPECT_THAT(run.output, HasSubstr(step.expected)) << step.step;
        }
    }
    std::size_t passes = 0;
    for (std::size_t at = 0; (at = run.output.find("flight loop: ", at)) != std::string::npos; ++at) ++passes;
    EXPECT_GE(passes, 290u);
    EXPECT_THAT(run.output, HasSubstr("unloaded"));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr("Successful return from SkelvinStart()"));
}

// A panel plugged in or plugged back in powered flight gets what the
// cockpit shows within a few passes, as the panel that stayed has it.
TEST_F(PlovaneModuleTest, APanelThatComesBackInFlightHoldsWhatThePanelThatStayedHolds) {
    const PanelsComingBack flight({"setfa:sim/cockpit2/electrical/bus_volts:28,28,28,28", "message:102", "frames:10:0.1:5",
                                   "operate:0xD001:" + std::to_string(CLASS_DIGITAL_CONTROL) + ":0:" +
                                       std::to_string(SWITCH_AVIONICS_MASTER) + ":1"});
    expectPanelsHoldWhatStayed({SIMHOST_PROGRAM, "--objects", PLOVANE_SIMULATOR_OBJECTS, PLOVANE_MODULE}, flight);
}

// A failure the simulator sets on a breaker's system holds while the
// popped breaker stays out, and ends when the pilot pushes it in.
TEST_F(PlovaneModuleTest, AFailureOnABreakersSystemHoldsUntilTheBreakerIsPushedIn) {
    expectAFailedBreakerStaysOutUntilPushedIn({SIMHOST_PROGRAM, "--objects", PLOVANE_SIMULATOR_OBJECTS, PLOVANE_MODULE});
}

}  // namespace
}  // namespace axo::testing
