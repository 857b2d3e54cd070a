// Loads the test plug-in into the simhost program and checks what the
// program observed of its entry points, menu and flight loop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/ProgramRun.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

using axo::testing::ProgramRun;
using axo::testing::runProgram;

ProgramRun session(std::vector<std::string> steps) {
    steps.insert(steps.begin(), {SIMHOST_PROGRAM, SIMHOST_TEST_PLUGIN});
    return runProgram(steps);
}

TEST(SimhostSession, CallsTheEntryPointsInOrderAndUnloadsWhileThePluginStillCallsIn) {
    const ProgramRun run = session({});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("XPluginStart -> 1: name \"Simhost Test\" signature \"AXO.SimhostTest\" "
                                      "description \"test plug-in on simulator 12000\"\n"
                                      "XPluginEnable -> 1\n"
                                      "spoken: \"enabled\"\n"
                                      "XPluginDisable\n"
                                      "XPluginStop\n"
                                      "spoken: \"disabled\"\n"
                                      "spoken: \"stopped\"\n"
                                      "unloaded\n"
                                      "spoken: \"unloaded\"\n"));
}

TEST(SimhostSession, ShowsTheMenuAndPassesAChoiceToItsHandler) {
    const ProgramRun run = session({"menus", "choose:Test Menu|Beta", "menus", "choose:Test Menu|Gamma"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("> menus\nTest Menu\n  [x] Alpha\n  ----\n  [ ] Beta\n"));
    EXPECT_THAT(run.output, HasSubstr("> choose:Test Menu|Beta\nchosen\nspoken: \"menu 7 item 2\"\n"
                                      "> menus\nTest Menu\n  [ ] Alpha\n  ----\n  [x] Beta\n"));
    EXPECT_THAT(run.output, HasSubstr("> choose:Test Menu|Gamma\nno such item\n"));
}

TEST(SimhostSession, RunsTheFlightLoopOnlyOnceScheduledAndAtTheIntervalItReturns) {
    const ProgramRun run = session({"frames:3:0.05", "message:103", "frames:5:0.05",
                             "geti:simhost/test/flight_loop_calls"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Unscheduled at start; the message puts it on the next frame, then it
    // asks for 0.1 s, two frames of 0.05 s.
    EXPECT_THAT(run.output, HasSubstr("> frames:3:0.05\n> message:103\n> frames:5:0.05\n"
                                      "flight loop: t=0.200 since=0.200 counter=4 returned=0.100\n"
                                      "flight loop: t=0.300 since=0.100 counter=6 returned=0.100\n"
                                      "flight loop: t=0.400 since=0.100 counter=8 returned=0.100\n"
                                      "spoken: \"first flight loop\"\n"
                                      "> geti:simhost/test/flight_loop_calls\n"
                                      "simhost/test/flight_loop_calls = 3\n"));
}

TEST(SimhostSession, WritesAndReadsDatarefsAsTheSimulatorDoes) {
    const std::filesystem::path objects =
        std::filesystem::temp_directory_path() / ("simhost_objects_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(objects) << "int sim/test/count\nfloat sim/test/level\n";
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, "--objects", objects.string(), SIMHOST_TEST_PLUGIN,
                                       "seti:sim/test/count=41", "geti:sim/test/count", "setf:sim/test/level=2.5",
                                       "getf:sim/test/level", "seti:sim/test/unknown=3", "geti:sim/test/unknown"});
    std::filesystem::remove(objects);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("sim/test/count = 41\n"));
    EXPECT_THAT(run.output, HasSubstr("sim/test/level = 2.5\n"));
    EXPECT_THAT(run.output, HasSubstr("sim/test/unknown = 0\n"));  // an unknown name takes no write
    EXPECT_EQ(session({"seti:no-value"}).status, 2);
    EXPECT_EQ(session({"setf:sim/test/level=x"}).status, 2);
}

TEST(SimhostSession, RefusesABadStepAndAMissingPlugin) {
    const ProgramRun bad = session({"fly:now"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.output, HasSubstr("bad step: fly:now\n"));
    EXPECT_THAT(bad.output, HasSubstr("XPluginStop\n"));

    const ProgramRun missing = runProgram({SIMHOST_PROGRAM, "/nonexistent/plugin.xpl"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, HasSubstr("cannot load /nonexistent/plugin.xpl"));
}

}  // namespace
