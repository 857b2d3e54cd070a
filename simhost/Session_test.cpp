// Loads the test plug-in into the simhost program and checks what the
// program observed of its entry points, menu and flight loop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

using axo::testing::ProgramRun;
using axo::testing::runProgram;

// A file of simulator objects in a folder of its own, removed at the end.
class ObjectsFile {
public:
    // mkdtemp overwrites the trailing X's of its argument in place, so it needs the string's own
    // writable buffer, and pattern holds the real folder name afterwards. folder_ is set only when
    // the call succeeds.
    explicit ObjectsFile(const std::string& contents) {
        std::string pattern = (std::filesystem::temp_directory_path() / "simhost_objects_XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test hands path() to the program.
        std::ofstream(path()) << contents;
    }
    // Takes the error_code overload so that a failed removal cannot throw out of a destructor. The
    // object has to live until the program has run, which is why the tests keep it in a named
    // local.
    ~ObjectsFile() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    std::string path() const { return (folder_ / "objects.txt").string(); }

private:
    // Empty when no folder could be created; the destructor then removes nothing.
    std::filesystem::path folder_;
};

// Runs the program with the test plug-in and the given steps: session({"menus"}) passes the
// program, the plug-in and "menus". The steps come by value, so the insertion changes only this
// copy. Options such as --objects go before the plug-in, so tests that need them call runProgram
// themselves.
ProgramRun session(std::vector<std::string> steps) {
    steps.insert(steps.begin(), {SIMHOST_PROGRAM, SIMHOST_TEST_PLUGIN});
    return runProgram(steps);
}

TEST(SimhostSession, CallsTheEntryPointsInOrderAndUnloadsWhileThePluginStillCallsIn) {
    const ProgramRun run = session({});
    EXPECT_EQ(run.status, 0) << run.output;
    // One unbroken substring pins the order as well as the text. Spoken lines can trail the call
    // they belong to: "disabled" is expected only after the XPluginStop line, and the last one
    // after the unload itself.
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

// --help prints the usage and every step the session takes.
TEST(SimhostSession, HelpListsEveryStep) {
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, "--help"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("usage: simhost [--objects FILE] PLUGIN.xpl [STEP...]"));
    // The list is kept by hand, so a new step has to be added here to be checked. The two leading
    // spaces tie each match to an indented entry of the step list.
    for (const char* step : {"message:N", "frames:N:SECONDS", "choose:MENU|ITEM", "menus", "geti:NAME", "getf:NAME",
                             "seti:NAME:VALUE", "setf:NAME:VALUE", "setfa:NAME:V,V", "awaiti:NAME:VALUE:N",
                             "awaitf:NAME:VALUE:N", "operate:PID:CLASS:SELECTOR:ITEM:VALUE",
                             "lamp:PID:CLASS:ITEM:VALUE", "aircraft:FILE|PATH"}) {
        EXPECT_THAT(run.output, HasSubstr(std::string("  ") + step)) << step;
    }
}

// The two menus steps surround the choice, so the output shows the tick moving from Alpha to Beta.
// Choosing an item that does not exist is reported but leaves the exit status at 0, unlike a
// malformed step.
TEST(SimhostSession, ShowsTheMenuAndPassesAChoiceToItsHandler) {
    const ProgramRun run = session({"menus", "choose:Test Menu|Beta", "menus", "choose:Test Menu|Gamma"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("> menus\nTest Menu\n  [x] Alpha\n  ----\n  [ ] Beta\n"));
    EXPECT_THAT(run.output, HasSubstr("> choose:Test Menu|Beta\nchosen\nspoken: \"menu 7 item 2\"\n"
                                      "> menus\nTest Menu\n  [ ] Alpha\n  ----\n  [x] Beta\n"));
    EXPECT_THAT(run.output, HasSubstr("> choose:Test Menu|Gamma\nno such item\n"));
}

// Three frames of 0.05 s reach t=0.150 with no call, shown by the message step's line directly
// following the frames line. After the message the next frame is the fourth, at t=0.200; adding
// 0.1 s each time gives frames 6 and 8. The run ends at frame 8, hence three calls.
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

// The message step must precede the first await, because the flight loop is not scheduled until
// then and its counter would not reach 2. The last await finds 2.5 already set and so takes 0
// frames, within its bound of 1.
TEST(SimhostSession, SetsReadsAndAwaitsDataRefsWithinTheirBound) {
    // Each line gives a type and a name, and an array also its size, here 2 to match the two
    // values of the setfa step.
    const ObjectsFile objects("int simhost/own/int\nfloat simhost/own/float\nfloatarray simhost/own/floats 2\n");
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, "--objects", objects.path(),
                                       SIMHOST_TEST_PLUGIN, "seti:simhost/own/int:7", "geti:simhost/own/int", "setf:simhost/own/float:2.5",
                                       "getf:simhost/own/float", "setfa:simhost/own/floats:1,2", "message:103",
                                       "awaiti:simhost/test/flight_loop_calls:2:100",
                                       "awaitf:simhost/own/float:2.5:1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("simhost/own/int = 7\n"));
    EXPECT_THAT(run.output, HasSubstr("simhost/own/float = 2.5\n"));
    EXPECT_THAT(run.output, HasSubstr("simhost/test/flight_loop_calls = 2 after "));
    EXPECT_THAT(run.output, HasSubstr("simhost/own/float = 2.5 after 0 frames\n"));
}

// An await that runs out says so and fails the session (exit status 3), so
// that a script can tell; the steps after it still run.
TEST(SimhostSession, AnAwaitThatRunsOutFailsTheSession) {
    const ObjectsFile objects("int simhost/own/int\n");
    // The value stays 7, so waiting for 8 uses up all 3 frames, while waiting for 7 succeeds at
    // once. That later success does not clear the failure: the status is still 3.
    const ProgramRun run = runProgram({SIMHOST_PROGRAM, "--objects", objects.path(), SIMHOST_TEST_PLUGIN,
                                       "seti:simhost/own/int:7", "awaiti:simhost/own/int:8:3",
                                       "awaiti:simhost/own/int:7:3", "geti:simhost/own/int"});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_THAT(run.output, HasSubstr("simhost/own/int = 7, not 8, after 3 frames\n"
                                      "> awaiti:simhost/own/int:7:3\nsimhost/own/int = 7 after 0 frames\n"
                                      "> geti:simhost/own/int\nsimhost/own/int = 7\n"));
    // The plug-in is still unloaded after a failed wait.
    EXPECT_THAT(run.output, HasSubstr("unloaded\n"));
}

// A plug-in without the demo cockpit leaves nothing to move or look at.
TEST(SimhostSession, WithoutADemoCockpitTheItemStepsSaySo) {
    // Without a cockpit the lamp step does not count as a wait that ran out, so the status is 0
    // and not 3.
    const ProgramRun run = session({"operate:0xD001:2:0:5:1", "lamp:0xD001:8:2:1"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("> operate:0xD001:2:0:5:1\nno demo cockpit\n> lamp:0xD001:8:2:1\nno demo cockpit\n"));
}

// Each step runs in a session of its own, so one refusal cannot hide another. The cases cover
// await counts of 0 and 10001, missing fields, a class of 256, a pid that is not a number, an
// empty array element, a fraction for an integer, and frame counts or durations that are zero,
// negative or not finite.
TEST(SimhostSession, RefusesStepsOutsideTheirBounds) {
    for (const char* step : {"awaiti:simhost/own/int:1:0", "awaiti:simhost/own/int:1:10001", "awaitf:x:1",
                             "operate:0xD001:2:0:5", "operate:0xD001:256:0:5:1", "lamp:pid:8:2:1", "seti:x:one",
                             "setfa:x:1,,2", "frames:3:nan", "frames:3:-1", "frames:3:0", "frames:3:inf",
                             "frames:-10:0.1", "frames:0:0.1", "awaiti:simhost/own/int:0.5:10"}) {
        const ProgramRun bad = session({step});
        EXPECT_EQ(bad.status, 2) << step;
        EXPECT_THAT(bad.output, HasSubstr(std::string("bad step: ") + step + "\n"));
    }
}

// A mistyped step is refused before the plug-in is loaded, wherever it
// stands among the steps.
TEST(SimhostSession, RefusesABadStepBeforeLoadingAndAMissingPlugin) {
    // The bad step has to be last in each list, since steps.back() is what the output is compared
    // with. In the second list it follows two valid steps.
    for (const std::vector<std::string>& steps :
         {std::vector<std::string>{"fly:now"}, std::vector<std::string>{"message:103", "frames:1:0.1", "frams:10"}}) {
        const ProgramRun bad = session(steps);
        EXPECT_EQ(bad.status, 2) << steps.back();
        // Compares the whole output, not a substring: any line from loading the plug-in or running
        // the earlier steps would fail the test.
        EXPECT_EQ(bad.output, "bad step: " + steps.back() + "\n");
    }

    // A well-formed command line whose plug-in cannot be loaded gives status 1, distinct from the
    // 2 of a bad step.
    const ProgramRun missing = runProgram({SIMHOST_PROGRAM, "/nonexistent/plugin.xpl"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, HasSubstr("cannot load /nonexistent/plugin.xpl"));
}

}  // namespace
