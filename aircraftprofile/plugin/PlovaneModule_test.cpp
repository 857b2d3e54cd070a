// Plovane.xpl as the simulator loads it: in the simhost program, on the
// demo cockpit (AXO_HID=emulated), with and without the simulator objects it
// binds, and with the universal plug-in's file whose version it shows.

#include "testing/ModuleExports.h"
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

class PlovaneModuleTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("AXO_HID", "emulated", 1); }

    // The simulator's folder: where the description's version file is looked for.
    std::string simulatorFolder(bool withSkelvin) {
        const std::filesystem::path folder = axo.path() / "simulator";
        std::filesystem::create_directories(folder / "resources" / "plugins");
        if (withSkelvin)
            std::filesystem::copy_file(SKELVIN_MODULE, folder / "resources" / "plugins" / "Skelvin.xpl",
                                       std::filesystem::copy_options::overwrite_existing);
        return folder.string();
    }
    ProgramRun session(bool withObjects, bool withSkelvin) {
        std::vector<std::string> args{SIMHOST_PROGRAM};
        if (withObjects) args.insert(args.end(), {"--objects", PLOVANE_SIMULATOR_OBJECTS});
        args.insert(args.end(), {PLOVANE_MODULE, "message:103", "frames:3:0.1", "menus"});
        return runProgram(args, simulatorFolder(withSkelvin));
    }

    TempAxoDir axo;
};

TEST_F(PlovaneModuleTest, StartsOnTheDemoCockpitAndShowsTheUniversalPluginsVersion) {
    const ProgramRun run = session(true, true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Baron\" "
                                      "description \"AXO Plovane Version 1.0.0.0 ("));
    EXPECT_THAT(run.output, HasSubstr("flight loop: "));
    EXPECT_THAT(run.output, HasSubstr("AXO Standard Throttle Quadrants..."));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr("Successful return from SkelvinStart()"));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr("vesk_main_device_index: "));
}

TEST_F(PlovaneModuleTest, AFailedStartStaysLoadedWithMenusAndNoFlightLoop) {
    const ProgramRun run = session(false, false);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"AXO\" signature \"AXO.Baron\" "
                                      "description \"AXO Plovane ("));
    EXPECT_THAT(run.output, Not(HasSubstr("flight loop: ")));
    EXPECT_THAT(run.output, HasSubstr("AXO Standard Throttle Quadrants..."));
    EXPECT_THAT(axo.read("BaronDebug.txt"), HasSubstr(" not found!!"));
}

}  // namespace
}  // namespace axo::testing
