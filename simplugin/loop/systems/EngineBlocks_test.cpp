// Engine start on emulated consoles: magneto keys per side over 1, 2 and 8
// engines, start buttons latched until N2, generators off before a
// turboprop's starter, and the FADEC console's glow plugs.

#include "simplugin/loop/systems/EngineBlocks.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::switchItem;

using testing::kTurboMaster;
// A board without a console role: no role pinning silences its shared switches.
constexpr std::uint16_t kRolelessBoard = 0xC201;

class EngineBlocksTest : public FlightPassScenario {
protected:
    // The engine type goes into all eight array slots, whatever the engine count, and both
    // datarefs are set before start(). The two closing passes let the blocks take in the panel's
    // initial positions, so that a later inject() is the only change a test makes. The returned
    // reference is the console to inject into.
    EmulatedPanel& startEngines(std::uint16_t productId, std::vector<testing::PanelItem> items, int engines, int type) {
        EmulatedPanel& console = addPanel(productId, std::move(items));
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", engines);
        std::vector<int> types(8, type);
        sim.datarefs.setIntArray("sim/aircraft/prop/acf_en_type", types);
        start();
        pass->state.frame.refreshCounter = 1;
        runPasses(2);
        return console;
    }
    std::vector<int> intArray(const char* name, int count) {
        const auto values = sim.datarefs.getIntArray(name);
        return std::vector<int>(values.begin(), values.begin() + count);
    }
    int begun(const std::string& name) { return processed(name, XPLM_COMMAND_BEGIN); }
    int ended(const std::string& name) { return processed(name, XPLM_COMMAND_END); }
};

TEST_F(EngineBlocksTest, MagnetoKeysSetTheirSideAndStartOnlyThere) {
    struct Case {
        int engines;
        std::vector<int> magnetos;  // after the left key goes to START
        std::vector<std::string> starting;
    };
    // With one engine the second magneto entry still holds the right key's 2, so the array has two
    // entries there as well. With eight engines the left key covers the first four: those become 3
    // and the other four stay at 2.
    const Case cases[] = {
        {1, {3, 2}, {"sim/starters/engage_starter_1"}},
        {2, {3, 2}, {"sim/starters/engage_starter_1"}},
        {8, {3, 3, 3, 3, 2, 2, 2, 2},
         {"sim/starters/engage_starter_1", "sim/starters/engage_starter_2", "sim/starters/engage_starter_3",
          "sim/starters/engage_starter_4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engines);
        // The framework has already run SetUp() once, so each case closes that scenario and opens
        // a new one; otherwise commands counted in an earlier case would upset the exact counts of
        // 1 and 0 below.
        TearDown();
        SetUp();
        EmulatedPanel& console = startEngines(
            kRolelessBoard, {switchItem(SWITCH_MAGNETO, 3, 0), switchItem(SWITCH_MAGNETO, 2, 1)}, c.engines, 0);
        inject(console, switchItem(SWITCH_MAGNETO, 4, 0));
        runPasses(1);
        EXPECT_EQ(intArray("sim/cockpit/engine/ignition_on", static_cast<int>(c.magnetos.size())), c.magnetos);
        for (const std::string& name : c.starting) EXPECT_EQ(begun(name), 1) << name;
        // The first starter beyond the left side must stay idle: number 2 with one or two engines,
        // number 5 with eight.
        EXPECT_EQ(begun("sim/starters/engage_starter_" + std::to_string(c.starting.size() + 1)), 0);
        inject(console, switchItem(SWITCH_MAGNETO, 3, 0));
        runPasses(1);
        for (const std::string& name : c.starting) EXPECT_EQ(ended(name), 1) << name;
    }
}

TEST_F(EngineBlocksTest, AStartButtonLatchesUntilN2PassesThirtyOnePercent) {
    EmulatedPanel& console = startEngines(
        kRolelessBoard, {switchItem(BUTTON_ENGINE_START, 0, 0), switchItem(BUTTON_ENGINE_START, 0, 1)}, 2, 2);
    // Set after the start-up passes, so the zeros expected below come from the pass that handles
    // the button.
    sim.datarefs.setIntArray("sim/cockpit/electrical/generator_on", {1, 1});
    inject(console, switchItem(BUTTON_ENGINE_START, 1, 0));
    runPasses(1);
    EXPECT_EQ(begun("sim/starters/engage_starter_1"), 1);
    EXPECT_EQ(intArray("sim/cockpit/electrical/generator_on", 2), (std::vector<int>{0, 0}));  // before the starter
    // The button is let go while N2 is at 25, below the limit of 31, so it is the latch that must
    // keep the starter and igniter on for three passes.
    inject(console, switchItem(BUTTON_ENGINE_START, 0, 0));
    sim.datarefs.setFloatArray("sim/cockpit2/engine/indicators/N2_percent", {25, 0});
    runPasses(3);
    EXPECT_EQ(pass->state.engines.sides[0].starting, 1);
    EXPECT_EQ(pass->state.handover.ignitionLamps & 0x5, 0x5u);  // left starting and igniting
    EXPECT_EQ(ended("sim/starters/engage_starter_1"), 0);
    EXPECT_EQ(intArray("sim/cockpit2/engine/actuators/igniter_on", 2), (std::vector<int>{1, 0}));
    // 31.5 is just over the limit, so a single pass must drop the latch, end the starter and turn
    // the igniter off.
    sim.datarefs.setFloatArray("sim/cockpit2/engine/indicators/N2_percent", {31.5f, 0});
    runPasses(1);
    EXPECT_EQ(pass->state.engines.sides[0].starting, 0);
    EXPECT_EQ(ended("sim/starters/engage_starter_1"), 1);
    EXPECT_EQ(intArray("sim/cockpit2/engine/actuators/igniter_on", 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(pass->state.handover.ignitionLamps, 0u);  // starting and continuous lamps out on both sides
}

TEST_F(EngineBlocksTest, AFadecStartBeforeTheGlowPlugsAreDoneLeavesIgnitionOff) {
    EmulatedPanel& console = startEngines(
        kFadecConsoleProductId, {switchItem(SWITCH_ENGINE_MASTER, 0), switchItem(BUTTON_ENGINE_START, 0)}, 1, 0);
    // Stops the test at once if the console was not recognised, as the FADEC steps below depend on
    // this flag.
    ASSERT_EQ(pass->state.engines.fadecConsole, 1);
    inject(console, switchItem(SWITCH_ENGINE_MASTER, 1));
    runPasses(1);
    EXPECT_EQ(pass->state.engines.fadec.glowActive, 1);
    inject(console, switchItem(BUTTON_ENGINE_START, 1));
    runPasses(1);
    EXPECT_EQ(begun("sim/starters/engage_starter_1"), 1);
    EXPECT_EQ(sim.datarefs.getIntArray("sim/cockpit/engine/ignition_on")[0], 0);
    inject(console, switchItem(BUTTON_ENGINE_START, 0));
    // The glow count is 1 after the master's own pass and 2 after the start press. It finishes at
    // 101, so the 99th of these passes completes it and 105 leaves a margin.
    runPasses(105);
    EXPECT_EQ(pass->state.engines.fadec.glowDone, 1);
    inject(console, switchItem(BUTTON_ENGINE_START, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getIntArray("sim/cockpit/engine/ignition_on")[0], 3);
}

}  // namespace
}  // namespace axo
