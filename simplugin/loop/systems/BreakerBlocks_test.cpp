// Circuit breakers and their failures, breaker pairs and breaker-gated switches.

#include "simplugin/loop/systems/BreakerBlocks.h"

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/HotPlugPasses.h"
#include "simplugin/testsupport/SharedBreakerSteps.h"
#include "simplugin/catalogue/BoundBindings.h"

#include <gmock/gmock.h>

namespace axo {
namespace {

using testing::breakerItem;
using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::switchItem;

constexpr std::uint16_t kBreakerPanel = 0xD001;

// Runs the breaker blocks against an emulated panel and simulated datarefs. A test injects a panel
// item, runs a pass, and then looks at the datarefs or at the commands the panel received.
class BreakerBlocksTest : public FlightPassScenario {
protected:
    EmulatedPanel& startWith(std::vector<testing::PanelItem> items) { return startWithPanel(kBreakerPanel, std::move(items)); }
    // The same failure dataref serves whichever node a test picks, so the link between breaker and
    // failure is made here and does not depend on what the pass attaches by itself.
    SimDataInt& attach(std::uint16_t node) {
        SimDataInt& failure = boundInt<"sim/operation/failures/rel_nav1">(*bindings);
        electrical->addInfo(node, &failure);
        return failure;
    }
    // Compares the complete command bytes, so trips and clears sent to the same breaker are
    // counted apart.
    int breakerCommands(EmulatedPanel& panel, std::uint16_t item, BreakerAction action) {
        const auto commands = receivedFor(panel, CLASS_CIRCUIT_BREAKER, item);
        const HidCommand expected = circuitBreakerCommand(0, item, action);
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                              [&](const HidCommand& c) { return c.bytes == expected.bytes; }));
    }
    int value(const char* name) const { return sim.datarefs.getInt(name); }
    // The device model is fetched through a lambda at the time of use instead of being bound when
    // the fixture is built.
    testing::HotPlugPasses hotPlug{log, [this]() -> VormelDevices& { return *devices; }, [this] { runPasses(1); }};
};

TEST_F(BreakerBlocksTest, PullingABreakerFailsItsSystemsInThatPassAndPushingRestoresThem) {
    EmulatedPanel& panel = startWith({breakerItem(CB_ADF, 0)});
    attach(CB_ADF);
    inject(panel, breakerItem(CB_ADF, 1));
    // A single pass must be enough: the switch goes off and the failures are written within the
    // same handleCircuitBreaker call.
    runPasses(1);
    EXPECT_EQ(value("sim/operation/failures/rel_nav1"), kFailed);
    inject(panel, breakerItem(CB_ADF, 0));
    runPasses(1);
    EXPECT_EQ(value("sim/operation/failures/rel_nav1"), kWorking);
}

// A breaker that two panels carry is out while either reports it out: a
// panel that comes back with it pulled fails its systems again.
TEST_F(BreakerBlocksTest, ABreakerTwoPanelsCarryIsOutWhileEitherReportsItOut) {
    EmulatedPanel& first = startWith({breakerItem(CB_ADF, 0)});
    attach(CB_ADF);
    runPasses(1);
    // The shared steps know nothing of this fixture; they get one function to move a breaker, one
    // to run a pass and one to ask whether the system has failed.
    const testing::BreakerStepHands hands{[this](EmulatedPanel& panel, const testing::PanelItem& item) { inject(panel, item); },
                                          [this] { runPasses(1); },
                                          [this] { return value("sim/operation/failures/rel_nav1") == kFailed; }};
    testing::playSharedBreakerSteps(hands, hotPlug, first, breakerItem(CB_ADF, 0),
                                    [this](testing::PanelItem pulled) -> EmulatedPanel& {
                                        return addPanel(kBreakerPanel, {pulled});
                                    });
}

TEST_F(BreakerBlocksTest, ASimulatorFailurePopsTheBreakerAndAPulledPopIsReleasedWithoutFailingAgain) {
    EmulatedPanel& panel = startWith({breakerItem(CB_ADF, 0)});
    attach(CB_ADF);
    // The failure comes from the simulator's side while the breaker is in, which is the case the
    // scan looks for.
    sim.datarefs.setInt("sim/operation/failures/rel_nav1", kFailed);
    runPasses(1);
    EXPECT_EQ(breakerCommands(panel, CB_ADF, kBreakerTrip), 1);
    EXPECT_EQ(electrical->isFailed(CB_ADF), 1);

    sim.datarefs.setInt("sim/operation/failures/rel_nav1", 3);  // shows whether the pull writes 6 again
    inject(panel, breakerItem(CB_ADF, 1));
    runPasses(1);
    EXPECT_EQ(breakerCommands(panel, CB_ADF, kBreakerClear), 1);
    // The dataref still holds 3: the pull switched the node off, but the failed mark kept
    // failAttached from running.
    EXPECT_EQ(value("sim/operation/failures/rel_nav1"), 3);

    // Back to 6 first, because the restore touches only entries that read kFailed and would leave
    // the 3 in place.
    sim.datarefs.setInt("sim/operation/failures/rel_nav1", kFailed);
    inject(panel, breakerItem(CB_ADF, 0));
    runPasses(1);
    EXPECT_EQ(electrical->isFailed(CB_ADF), 0);
    EXPECT_EQ(value("sim/operation/failures/rel_nav1"), kWorking);
}

TEST_F(BreakerBlocksTest, AFailedPfdPopsBothOfItsBreakers) {
    EmulatedPanel& panel = startWith({breakerItem(CB_PFD, 0), breakerItem(CB_PFD_ESS, 0)});
    // Nothing is attached to a node here; the breaker pair receives this dataref directly and
    // reads it after scanning.
    sim.datarefs.setInt("sim/operation/failures/rel_efis_1", kFailed);
    runPasses(1);
    EXPECT_GE(breakerCommands(panel, CB_PFD, kBreakerTrip), 1);
    EXPECT_GE(breakerCommands(panel, CB_PFD_ESS, kBreakerTrip), 1);
}

TEST_F(BreakerBlocksTest, GatedSwitchesWriteZeroWhileTheirBreakerIsOut) {
    // The breaker begins pulled and the switch off, so the later switch movement meets a node
    // without power.
    EmulatedPanel& panel = startWith({breakerItem(CB_NAV_LTS, 1), switchItem(SWITCH_NAV, 0)});
    inject(panel, switchItem(SWITCH_NAV, 1));
    runPasses(1);
    EXPECT_EQ(value("sim/cockpit/electrical/nav_lights_on"), 0);
    // Only the breaker moves this time. The switch is still at 1, and the power change alone must
    // bring that position through.
    inject(panel, breakerItem(CB_NAV_LTS, 0));
    runPasses(1);
    EXPECT_EQ(value("sim/cockpit/electrical/nav_lights_on"), 1);
}

TEST_F(BreakerBlocksTest, MovingOnlyTheRightLandingLightWritesBothElements) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_LANDING_LIGHT, 1, 0), switchItem(SWITCH_LANDING_LIGHT, 0, 1)});
    // Forgetting earlier writes makes the last check prove that this pass wrote the array, not the
    // start.
    sim.datarefs.forgetPluginWrites();
    // The left switch stays at 1 from the start, so both elements should read 1 after the right
    // one moves.
    inject(panel, switchItem(SWITCH_LANDING_LIGHT, 1, 1));
    runPasses(1);
    const auto lights = sim.datarefs.getFloatArray("sim/cockpit2/switches/landing_lights_switch");
    EXPECT_EQ(lights[0], 1.0f);
    EXPECT_EQ(lights[1], 1.0f);
    EXPECT_THAT(sim.datarefs.pluginWrites(), ::testing::Contains("sim/cockpit2/switches/landing_lights_switch"));
}

}  // namespace
}  // namespace axo
