// Command bindings against the test simulator, in process.

#include "simplugin/binding/SimCommand.h"

#include "simhost/Simulator.h"
#include "hidcore/base/AXODebug.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/remote/RemoteSim.h"
#include "testing/RecordingLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simplugin/testsupport/RemoteRecordFields.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace axo {
namespace {

using ::testing::ElementsAre;
using Processed = simhost::CommandStore::Processed;


// Each test binds SimCommand objects to commands of the in-process simulator, invokes them through
// the binding or as the user would through sim.commands, and then compares two records. One is the
// simulator's processed() list, which shows the phases no handler stopped; the other is the begin
// and end counts kept by a binding that created its command. A found command therefore shows up in
// the first record and a created one in the second. The simulator object is shared by the tests,
// so the fixture resets it around each one, and a command must be added before Create can find it.
class SimCommandTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    // Runs after a derived fixture's bindings are gone.
    ~SimCommandTest() override {
        // Checked here and not in TearDown, because a derived fixture's members are still alive
        // during TearDown and a created command among them would still hold its slot.
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
    }
    // The outputs start at -1 so that a call which leaves them untouched cannot pass for a count
    // of zero. Reading also clears, so a second call reports only what came in between.
    std::pair<int32_t, int32_t> counts(SimCommand& command) {
        int32_t begins = -1, ends = -1;
        EXPECT_EQ(command.getAndClearCounts(begins, ends), 0);
        return {begins, ends};
    }
    simhost::Simulator& sim = simhost::simulator();
};

TEST_F(SimCommandTest, OnePressOfACreatedCommandCountsOneBeginAndOneEnd) {
    SimCommand created;
    ASSERT_EQ(created.Make("AXO/test/button", kBindLocal), 1);
    ASSERT_TRUE(sim.commands.begin("AXO/test/button"));  // the user holds it down
    // The command stays held over these frames, and the time it is held must add to neither count.
    sim.runFrames(3, 0.05f);
    ASSERT_TRUE(sim.commands.end("AXO/test/button"));
    EXPECT_EQ(counts(created), std::make_pair(1, 1));
    EXPECT_EQ(counts(created), std::make_pair(0, 0));
    EXPECT_TRUE(sim.commands.processed().empty());  // the handler ends the processing

    created.oneTimeCommand();  // this plug-in's own invocations count too
    created.beginCommand();
    // The one-time call gives a begin and an end, and beginCommand adds a begin without an end: 2
    // and 1.
    EXPECT_EQ(counts(created), std::make_pair(2, 1));
}

TEST_F(SimCommandTest, FoundCommandsReachTheSimulatorAndCountNothing) {
    sim.commands.add("sim/radios/com1_standy_flip");
    SimCommand found;
    ASSERT_EQ(found.Create("sim/radios/com1_standy_flip", kBindLocal), 1);
    EXPECT_EQ(found.beginCommand(), 1);
    EXPECT_EQ(found.endCommand(), 1);
    EXPECT_EQ(found.oneTimeCommand(), 1);
    const std::string name = "sim/radios/com1_standy_flip";
    // Phase 0 is the begin and 2 the end. The first pair comes from beginCommand and endCommand,
    // the second from the single oneTimeCommand.
    EXPECT_THAT(sim.commands.processed(),
                ElementsAre(Processed{name, 0}, Processed{name, 2}, Processed{name, 0}, Processed{name, 2}));
    EXPECT_EQ(counts(found), std::make_pair(0, 0));

    SimCommand made;  // Make of a known command binds to it without a handler
    EXPECT_EQ(made.Make("sim/radios/com1_standy_flip", kBindLocal), 1);
    made.oneTimeCommand();
    EXPECT_EQ(sim.commands.processed().size(), 6u);
    EXPECT_EQ(counts(made), std::make_pair(0, 0));
    // Neither binding created its command, so neither may hold a registry slot, even while both
    // objects are alive.
    EXPECT_EQ(SimRegistry().capacity(), 0);
}

TEST_F(SimCommandTest, BindingResultsFollowTheFlags) {
    sim.commands.add("sim/cmd");
    SimCommand command;
    // The calls run in row order as the array is initialised, all on the same object, so a row
    // depends on those above it. The last one expects INT_MIN because an earlier remote row
    // already made the mirror and the local bit is clear, which leaves nothing to attempt.
    struct Case { const char* what; int32_t result; int32_t expected; } cases[] = {
        {"Create, found", command.Create("sim/cmd", kBindLocal), 1},
        {"Create, missing", command.Create("sim/time/paused", kBindLocal), 0},
        {"Create, remote only, link down", command.Create("sim/cmd", kBindRemote), 0},
        {"Create, both, missing", command.Create("sim/time/paused", 3), 1},
        {"Make, remote only, mirror made before", command.Make("AXO/test/remote", kBindRemote), INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST_F(SimCommandTest, ARemoteBindingMirrorsItsRegistrationAndInvocations) {
    testing::RecordingLink link;
    sim.commands.add("sim/cmd");
    std::vector<std::string> logged;
    // The callback is a lambda without captures, so it can reach the local vector only through a
    // static pointer, set anew on each run.
    static std::vector<std::string>* log = nullptr;
    log = &logged;
    const int level = getDebugLevel();
    setDebugLevel(5);
    setDebugMessageCallback([](const char* message) { log->push_back(message); });

    SimCommand command;
    ASSERT_EQ(command.Create("sim/cmd", 3), 1);
    ASSERT_EQ(link.datagrams.size(), 1u);
    EXPECT_EQ(testing::opOf(link.datagrams[0]), RemoteSim::kRegister);
    EXPECT_EQ(testing::wordAt(link.datagrams[0], 12), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.datagrams[0].data() + 32)), "sim/cmd");
    command.oneTimeCommand();
    command.beginCommand();
    command.endCommand();
    // One registration and three invocations, each sent as a datagram of its own.
    ASSERT_EQ(link.datagrams.size(), 4u);
    EXPECT_EQ(testing::opOf(link.datagrams[1]), RemoteSim::kCommandOnce);
    EXPECT_EQ(testing::opOf(link.datagrams[2]), RemoteSim::kCommandBegin);
    EXPECT_EQ(testing::opOf(link.datagrams[3]), RemoteSim::kCommandEnd);
    EXPECT_EQ(sim.commands.processed().size(), 4u);  // once (begin and end), begin, end
    EXPECT_EQ(command.Create("sim/cmd", 3), 1);     // the mirror exists: nothing sent
    EXPECT_EQ(link.datagrams.size(), 4u);

    SimCommand remoteOnly;
    ASSERT_EQ(remoteOnly.Create("sim/cmd", kBindRemote), 1);
    remoteOnly.oneTimeCommand();
    EXPECT_EQ(sim.commands.processed().size(), 4u);  // the station only
    EXPECT_EQ(testing::opOf(link.datagrams.back()), RemoteSim::kCommandOnce);

    SimCommand made;
    ASSERT_EQ(made.Make("AXO/test/made", kBindRemote), 1);
    EXPECT_EQ(testing::opOf(link.datagrams.back()), RemoteSim::kPublish);
    EXPECT_EQ(link.datagrams.back()[16], 0);

    // Detached before `logged` goes out of scope, since the callback writes to it through the
    // static pointer.
    setDebugMessageCallback(nullptr);
    setDebugLevel(level);
    // The two Create lines belong to `command` and `remoteOnly`; the repeated Create and the Make
    // add none. A begin is logged with the setData text.
    EXPECT_THAT(logged, ElementsAre("SimCommand::Create, Call RemoteSim::Create().",
                                    "Call RemoteSimCommand::oneTimeCommand()", "Call RemoteSimCommand::setData()",
                                    "Call RemoteSimCommand::endCommand()",
                                    "SimCommand::Create, Call RemoteSim::Create().",
                                    "Call RemoteSimCommand::oneTimeCommand()"));
}

TEST_F(SimCommandTest, WithoutTheLocalBitNothingReachesTheSimulator) {
    sim.commands.add("sim/cmd");
    SimCommand command;
    ASSERT_EQ(command.Create("sim/cmd", kBindLocal), 1);
    // The new flags replace the old ones, so the local binding that succeeded just before must no
    // longer be used.
    command.Create("sim/cmd", kBindRemote);
    command.oneTimeCommand();
    EXPECT_TRUE(sim.commands.processed().empty());
}

TEST_F(SimCommandTest, MissingCommandsAreInvokedQuietly) {
    SimCommand missing;
    EXPECT_EQ(missing.Create("sim/time/paused", kBindLocal), 0);
    EXPECT_EQ(missing.beginCommand(), 1);
    EXPECT_EQ(missing.endCommand(), 1);
    EXPECT_TRUE(sim.commands.processed().empty());
}

TEST_F(SimCommandTest, ACommandTheSimulatorRefusesToCreateFailsAndLeavesNoSlot) {
    {
        SimCommand refused;
        EXPECT_EQ(refused.Make("", kBindLocal), 0);
        // Checked while `refused` is still alive, so the failed Make itself must have given the
        // slot back, not the destructor.
        EXPECT_EQ(SimRegistry().capacity(), 0);
        EXPECT_EQ(refused.oneTimeCommand(), 1);
        EXPECT_EQ(counts(refused), std::make_pair(0, 0));
    }
    SimCommand later;  // the registry starts afresh
    ASSERT_EQ(later.Make("AXO/test/later", kBindLocal), 1);
    later.oneTimeCommand();
    EXPECT_EQ(counts(later), std::make_pair(1, 1));
}

TEST_F(SimCommandTest, ASecondBindingOfACreatedCommandInvokesTheFirst) {
    SimCommand first;
    SimCommand second;
    ASSERT_EQ(first.Make("AXO/test/trim_up", kBindLocal), 1);
    ASSERT_EQ(second.Make("AXO/test/trim_up", kBindLocal), 1);
    second.oneTimeCommand();
    // `second` found the existing command and has no handler, so its invocation passes through the
    // simulator to the handler of `first`, which alone counts it.
    EXPECT_EQ(counts(first), std::make_pair(1, 1));
    EXPECT_EQ(counts(second), std::make_pair(0, 0));
}

TEST_F(SimCommandTest, DestroyingACreatedCommandRemovesItsHandler) {
    {
        SimCommand created;
        ASSERT_EQ(created.Make("AXO/test/gone", kBindLocal), 1);
    }
    sim.commands.once("AXO/test/gone");  // no handler left to stop it
    // The command outlives its creator in the simulator. A remaining handler would have ended the
    // processing and left this list empty.
    EXPECT_THAT(sim.commands.processed(), ElementsAre(Processed{"AXO/test/gone", 0}, Processed{"AXO/test/gone", 2}));
}

// parent -> a -> a1, parent -> b -> b1
class LinkedCommandsTest : public SimCommandTest {
protected:
    void SetUp() override {
        // The base goes first: its reset would otherwise discard the commands added below.
        SimCommandTest::SetUp();
        for (const char* name : {"sim/a", "sim/a1", "sim/b", "sim/b1"}) sim.commands.add(name);
        a.Create("sim/a", kBindLocal);
        a1.Create("sim/a1", kBindLocal);
        b.Create("sim/b", kBindLocal);
        b1.Create("sim/b1", kBindLocal);
        EXPECT_EQ(a.addLinkedCommand(&a1), 0);
        EXPECT_EQ(b.addLinkedCommand(&b1), 0);
    }
    // Keeps only the begins, in order, so that a one-time invocation yields each name once.
    std::vector<std::string> begun() const {
        std::vector<std::string> names;
        for (const auto& p : sim.commands.processed()) {
            if (p.phase == XPLM_COMMAND_BEGIN) names.push_back(p.name);
        }
        return names;
    }
    SimCommand parent, a, a1, b, b1;
};

TEST_F(LinkedCommandsTest, ABeginReachesEveryLinkedCommandDepthFirst) {
    sim.commands.add("sim/parent");
    parent.Create("sim/parent", kBindLocal);
    parent.addLinkedCommand(&a);
    parent.addLinkedCommand(&b);
    parent.beginCommand();
    EXPECT_THAT(begun(), ElementsAre("sim/parent", "sim/a", "sim/a1", "sim/b", "sim/b1"));
}

TEST_F(LinkedCommandsTest, ACreatedCommandPassesEachPhaseOnOnce) {
    parent.Make("AXO/test/parent", kBindLocal);
    parent.addLinkedCommand(&a);
    parent.addLinkedCommand(&b);
    parent.oneTimeCommand();  // through the simulator and its handler
    // The parent is absent because its handler ends the processing. If both oneTimeCommand and the
    // handler passed the phases on, each name would appear twice.
    EXPECT_THAT(begun(), ElementsAre("sim/a", "sim/a1", "sim/b", "sim/b1"));
    sim.commands.clearProcessed();
    sim.commands.once("AXO/test/parent");  // pressed by the user
    EXPECT_THAT(begun(), ElementsAre("sim/a", "sim/a1", "sim/b", "sim/b1"));
    // Four linked commands with a begin and an end each.
    EXPECT_EQ(sim.commands.processed().size(), 8u);
}

TEST_F(LinkedCommandsTest, LinksThatWouldCloseACycleAreRefused) {
    EXPECT_EQ(a1.addLinkedCommand(&a), -1);
    EXPECT_EQ(a.addLinkedCommand(&a), -1);
    EXPECT_EQ(a.addLinkedCommand(nullptr), -1);
    // Allowed, since b does not lead back to a1; the chain is now a -> a1 -> b -> b1.
    EXPECT_EQ(a1.addLinkedCommand(&b), 0);
    // This loop would close only after three existing links, so checking the child's direct links
    // would not find it.
    EXPECT_EQ(b1.addLinkedCommand(&a), -1);
    a.beginCommand();
    EXPECT_THAT(begun(), ElementsAre("sim/a", "sim/a1", "sim/b", "sim/b1"));
}

}  // namespace
}  // namespace axo
