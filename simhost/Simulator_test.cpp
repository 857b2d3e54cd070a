// The host's own rules, in process: datarefs, command phases, the
// flight-loop schedule and the cleanup after a plug-in.

#include "simhost/Simulator.h"
#include "xplm/Commands.h"
#include "xplm/DataRefs.h"
#include "xplm/FlightLoop.h"
#include "xplm/Menus.h"
#include "xplm/Plugins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace simhost {
namespace {

using ::testing::ElementsAre;

// The XPLM functions reach the same object as sim, because simulator() returns one instance per
// process. State would carry over between tests without the two resets.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    void TearDown() override { sim.reset(); }
    Simulator& sim = simulator();
};

TEST_F(SimulatorTest, ReadOnlyDatarefsRefuseApiWritesButTheSimulatorChangesThem) {
    sim.datarefs.addInt("sim/ro", 5, false);
    XPLMDataRef ro = XPLMFindDataRef("sim/ro");
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(XPLMCanWriteDataRef(ro), 0);
    // The dataref was added as not writable, so the value stays 5.
    XPLMSetDatai(ro, 9);
    EXPECT_EQ(XPLMGetDatai(ro), 5);
    // Setting by name is the simulator's own access, which the read-only flag does not bind; the
    // API calls go by handle.
    sim.datarefs.setInt("sim/ro", 9);
    EXPECT_EQ(XPLMGetDatai(ro), 9);
    EXPECT_EQ(XPLMGetDataf(ro), 0.0f);  // a type it does not serve
    EXPECT_EQ(XPLMFindDataRef("sim/none"), nullptr);
}

TEST_F(SimulatorTest, PluginWritesAreRecordedInOrderByName) {
    sim.datarefs.addInt("sim/ro", 5, false);
    sim.datarefs.addFloatArray("sim/fa", {0, 0});
    sim.datarefs.addDouble("sim/d", 0);
    XPLMSetDatai(XPLMFindDataRef("sim/ro"), 9);  // refused, still a write the plug-in made
    const float values[] = {1, 2};
    XPLMSetDatavf(XPLMFindDataRef("sim/fa"), values, 0, 2);
    XPLMSetDatad(XPLMFindDataRef("sim/d"), 1.5);
    // A null handle belongs to no dataref and leaves no record, so four API writes give three
    // names.
    XPLMSetDatai(nullptr, 1);
    sim.datarefs.setInt("sim/ro", 7);  // the simulator's own change
    EXPECT_THAT(sim.datarefs.pluginWrites(), ElementsAre("sim/ro", "sim/fa", "sim/d"));
    sim.datarefs.forgetPluginWrites();
    EXPECT_TRUE(sim.datarefs.pluginWrites().empty());
    // Puts a new entry in the list, so that the last check shows reset clearing it and not a list
    // that was empty already.
    XPLMSetDatai(XPLMFindDataRef("sim/ro"), 9);
    sim.reset();
    EXPECT_TRUE(sim.datarefs.pluginWrites().empty());
}

TEST_F(SimulatorTest, LookupsRecordEveryNameAskedForInOrder) {
    sim.datarefs.addInt("sim/known", 1);
    sim.commands.add("sim/preloaded");  // the control API is not a lookup
    XPLMFindDataRef("sim/known");
    XPLMFindDataRef("sim/unknown");
    // A null name is passed over, so five API calls leave four lookups.
    XPLMFindDataRef(nullptr);
    XPLMFindCommand("sim/cmd");
    XPLMCreateCommand("AXO/made", "");
    EXPECT_THAT(sim.lookups, ElementsAre("sim/known", "sim/unknown", "sim/cmd", "AXO/made"));
}

TEST_F(SimulatorTest, ArrayReadsAndWritesStayInsideTheArray) {
    sim.datarefs.addIntArray("sim/ia", {1, 2, 3, 4});
    XPLMDataRef ia = XPLMFindDataRef("sim/ia");
    int values[8] = {};
    // With a null buffer the call answers the size of the array and copies nothing.
    EXPECT_EQ(XPLMGetDatavi(ia, nullptr, 0, 0), 4);
    // Offset 2 in an array of 4 leaves two elements, although 8 were asked for.
    EXPECT_EQ(XPLMGetDatavi(ia, values, 2, 8), 2);
    EXPECT_THAT(std::vector<int>(values, values + 2), ElementsAre(3, 4));
    // An offset equal to the size leaves nothing to copy.
    EXPECT_EQ(XPLMGetDatavi(ia, values, 4, 8), 0);
    const int written[] = {7, 8, 9};
    // 7 and 8 land in elements 2 and 3; the 9 would fall past the end and is dropped.
    XPLMSetDatavi(ia, written, 2, 3);
    // A negative offset refuses the whole write, so elements 0 and 1 keep 1 and 2.
    XPLMSetDatavi(ia, written, -1, 3);
    EXPECT_THAT(sim.datarefs.getIntArray("sim/ia"), ElementsAre(1, 2, 7, 8));
}

// Backs the two accessors below. It is a global that sim.reset() does not touch, so a value
// outlives the test that wrote it.
int storedValue = 0;
// Adds the reference to the value, so that the result shows which reference the store handed over:
// 7 stored and reference 100 read as 107.
int readStored(void* ref) { return storedValue + static_cast<int>(reinterpret_cast<intptr_t>(ref)); }
void writeStored(void*, int value) { storedValue = value; }

TEST_F(SimulatorTest, PublishedDatarefsAreServedByTheirAccessorsUntilUnregistered) {
    sim.datarefs.addInt("sim/own", 1);
    auto publish = [](const char* name) {
        return XPLMRegisterDataAccessor(name, XPLM_TYPE_INT, 1, readStored, writeStored, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        reinterpret_cast<void*>(intptr_t{100}), nullptr);
    };
    // A name the simulator already has cannot be published, nor can an empty one.
    EXPECT_EQ(publish("sim/own"), nullptr);
    EXPECT_EQ(publish(""), nullptr);
    XPLMDataRef mine = publish("test/mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(publish("test/mine"), nullptr);
    XPLMSetDatai(XPLMFindDataRef("test/mine"), 7);
    EXPECT_EQ(storedValue, 7);
    EXPECT_EQ(sim.datarefs.getInt("test/mine"), 107);  // the read reference reached the accessor

    XPLMUnregisterDataAccessor(mine);
    EXPECT_EQ(XPLMFindDataRef("test/mine"), nullptr);
    // The handle may still be used after the accessor is gone; it then reads as 0.
    EXPECT_EQ(XPLMGetDatai(mine), 0);
    EXPECT_EQ(publish("test/mine"), mine);  // the old handle is served again
    EXPECT_EQ(XPLMGetDatai(mine), 107);
    XPLMUnregisterDataAccessor(mine);
}

// Each entry is the handler's name and the phase number: 0 is begin, 1 continue, 2 end. Handlers
// are plain functions and share this list, so a test clears it before use.
std::vector<std::string> handlerCalls;
int passOn(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    handlerCalls.push_back("pass " + std::to_string(phase));
    return 1;
}
int stopHere(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    handlerCalls.push_back("stop " + std::to_string(phase));
    return 0;
}

TEST_F(SimulatorTest, HandlersRunInOrderAndAHandlerReturningZeroStopsThePhase) {
    handlerCalls.clear();
    sim.commands.add("sim/cmd");
    XPLMCommandRef cmd = XPLMFindCommand("sim/cmd");
    XPLMRegisterCommandHandler(cmd, passOn, 0, nullptr);  // after the simulator
    XPLMRegisterCommandHandler(cmd, passOn, 1, nullptr);
    XPLMCommandOnce(cmd);
    // One invocation is a begin and an end. passOn returns 1, so each phase reaches both handlers,
    // and the simulator's processing between them.
    EXPECT_THAT(handlerCalls, ElementsAre("pass 0", "pass 0", "pass 2", "pass 2"));
    EXPECT_THAT(sim.commands.processed(),
                ElementsAre(CommandStore::Processed{"sim/cmd", 0}, CommandStore::Processed{"sim/cmd", 2}));

    handlerCalls.clear();
    sim.commands.clearProcessed();
    // stopHere runs before the simulator and returns 0, so the passOn registered with 0 is not
    // called and processed() stays empty.
    XPLMRegisterCommandHandler(cmd, stopHere, 1, nullptr);
    XPLMUnregisterCommandHandler(cmd, passOn, 1, nullptr);
    XPLMCommandOnce(cmd);
    EXPECT_THAT(handlerCalls, ElementsAre("stop 0", "stop 2"));
    EXPECT_TRUE(sim.commands.processed().empty());
}

TEST_F(SimulatorTest, AHeldCommandGetsOneContinuePhasePerFrame) {
    handlerCalls.clear();
    XPLMCommandRef cmd = XPLMCreateCommand("test/cmd", "test");
    XPLMRegisterCommandHandler(cmd, stopHere, 1, nullptr);
    EXPECT_TRUE(sim.commands.begin("test/cmd"));
    EXPECT_TRUE(sim.commands.begin("test/cmd"));  // already down: ignored
    // Two frames with the command down give two continue phases; the frame after the end gives
    // none.
    sim.runFrames(2, 0.05f);
    XPLMCommandEnd(cmd);
    XPLMCommandEnd(cmd);  // already up: ignored
    sim.runFrame(0.05f);
    EXPECT_THAT(handlerCalls, ElementsAre("stop 0", "stop 1", "stop 1", "stop 2"));
    EXPECT_FALSE(sim.commands.begin("test/none"));
}

// Holds the frame counter of each call; onceOnly adds 100 to tell the two callbacks apart.
std::vector<int> loopCalls;
float everyTwoFrames(float, float, int counter, void*) {
    loopCalls.push_back(counter);
    // A negative result counts frames, a positive one seconds, and 0 ends the schedule.
    return -2.0f;
}
float onceOnly(float, float, int counter, void*) {
    loopCalls.push_back(100 + counter);
    return 0.0f;
}

TEST_F(SimulatorTest, FlightLoopsRunAtTheIntervalTheyAskFor) {
    loopCalls.clear();
    XPLMRegisterFlightLoopCallback(everyTwoFrames, -1.0f, nullptr);
    XPLMRegisterFlightLoopCallback(onceOnly, 0.1f, nullptr);
    // everyTwoFrames runs on frame 1 and then on 3 and 5. onceOnly is due at 0.1 s, which is frame
    // 2, hence 102; its result 0 keeps it from running again.
    sim.runFrames(6, 0.05f);
    EXPECT_THAT(loopCalls, ElementsAre(1, 102, 3, 5));
    EXPECT_FALSE(sim.flightLoops.isScheduled(onceOnly, nullptr));

    loopCalls.clear();
    // The clock stands at 0.3 s, so 0.1 s after the last call is already past and the callback
    // runs on the next frame, the seventh.
    XPLMSetFlightLoopCallbackInterval(onceOnly, 0.1f, 0, nullptr);  // from its last call at 0.1 s
    // Interval 0 takes the callback off the schedule but leaves it registered, so only 107 appears
    // below.
    XPLMSetFlightLoopCallbackInterval(everyTwoFrames, 0.0f, 1, nullptr);
    sim.runFrames(2, 0.05f);
    EXPECT_THAT(loopCalls, ElementsAre(107));
    XPLMUnregisterFlightLoopCallback(everyTwoFrames, nullptr);
    EXPECT_FALSE(sim.flightLoops.isRegistered(everyTwoFrames, nullptr));
    EXPECT_TRUE(sim.flightLoops.errors.empty());
    // The call is noted as an error and does not bring the callback back.
    XPLMSetFlightLoopCallbackInterval(everyTwoFrames, -1.0f, 1, nullptr);  // no longer registered
    EXPECT_THAT(sim.flightLoops.errors,
                ElementsAre("XPLMSetFlightLoopCallbackInterval: the callback is not registered"));
    EXPECT_FALSE(sim.flightLoops.isScheduled(everyTwoFrames, nullptr));
}

void noMenuAction(void*, void*) {}

TEST_F(SimulatorTest, RemovingAPluginDropsWhatItLeftRegistered) {
    const int plugin = sim.addPlugin("AXO.Other");
    EXPECT_EQ(sim.findPlugin("AXO.Other"), plugin);
    XPLMDataRef published;
    {
        // What is registered while this scope is open belongs to the plug-in's id, and
        // removePlugin goes by that owner.
        PluginContext::Scope scope(sim.context, plugin);
        published = XPLMRegisterDataAccessor("test/left", XPLM_TYPE_INT, 0, readStored, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr);
        XPLMRegisterFlightLoopCallback(onceOnly, 1.0f, nullptr);
        XPLMAppendMenuItem(XPLMCreateMenu("Left", nullptr, 0, noMenuAction, nullptr), "Item", nullptr, 0);
    }
    sim.removePlugin(plugin);
    EXPECT_EQ(sim.findPlugin("AXO.Other"), XPLM_NO_PLUGIN);
    EXPECT_EQ(XPLMFindDataRef("test/left"), nullptr);
    // The handle outlives the removal and reads as 0, as after an ordinary unregistering.
    EXPECT_EQ(XPLMGetDatai(published), 0);
    EXPECT_FALSE(sim.flightLoops.isRegistered(onceOnly, nullptr));
    EXPECT_EQ(sim.menus.render(), "");
}

}  // namespace
}  // namespace simhost
