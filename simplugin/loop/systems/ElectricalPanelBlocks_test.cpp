// Batteries, alternators and the cross-tie, the inverter, fuel tanks and
// valves, and the fire bottles.

#include "simplugin/loop/systems/ElectricalPanelBlocks.h"

#include "simplugin/testsupport/FlightPassScenario.h"

#include <gmock/gmock.h>

namespace axo {
namespace {

using testing::breakerItem;
using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::switchItem;
using ::testing::ElementsAre;

// A board without a console role: no role pinning silences its shared switches.
constexpr std::uint16_t kPanel = 0xC201;

// Runs an emulated panel through the flight loop and checks which datarefs, commands and lamp
// messages come out. A fixture test opens the panel with its switches at known positions, injects
// a change, runs passes and reads the simulator back. Running three passes after one change tells
// an action taken once from one repeated on every pass. The tank selector table needs neither
// panel nor loop and calls the two conversion functions directly.
class ElectricalPanelTest : public FlightPassScenario {
protected:
    EmulatedPanel& startWith(std::vector<testing::PanelItem> items, const std::vector<testing::OutputItem>& outputs = {}) {
        return startWithPanel(kPanel, std::move(items), outputs);
    }
    // Copies elements 0 and 1, the left and the right side, so that one matcher checks both. The
    // dataref must hold at least two elements.
    std::vector<int> firstTwo(const char* name) const {
        const auto values = sim.datarefs.getIntArray(name);
        return {values[0], values[1]};
    }
    // Counts writes by exact dataref name over the whole recorded list, so a test that wants only
    // its own passes forgets the earlier writes first.
    int writesOf(const std::string& name) const {
        const auto& writes = sim.datarefs.pluginWrites();
        return static_cast<int>(std::count(writes.begin(), writes.end(), name));
    }
};

// Position 2 on one side alone closes the tie and turns that side's generator off, while the other
// side at 1 stays on: 0 and 1. With both sides at 2 the tie drops back to 0.
TEST_F(ElectricalPanelTest, OneAlternatorInCrossTiePositionSwitchesTheCrossTieOnAndBothOff) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_ALTERNATOR, 0, 0), switchItem(SWITCH_ALTERNATOR, 0, 1)});
    inject(panel, switchItem(SWITCH_ALTERNATOR, 2, 0));
    inject(panel, switchItem(SWITCH_ALTERNATOR, 1, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/electrical/cross_tie"), 1);
    EXPECT_THAT(firstTwo("sim/cockpit/electrical/generator_on"), ElementsAre(0, 1));
    inject(panel, switchItem(SWITCH_ALTERNATOR, 2, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/electrical/cross_tie"), 0);
    std::uint8_t on = 1;
    // The handler may change the value it is handed: the 1 passed in comes back as 0 while both
    // alternators stand at 2.
    electrical->switchChanged(EITEM_CROSSFEED_BUS_1, on);
    EXPECT_EQ(on, 0);
}

TEST_F(ElectricalPanelTest, APulledRightAlternatorBreakerWritesTheRightGeneratorsOffEveryPass) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_ALTERNATOR, 1, 0), switchItem(SWITCH_ALTERNATOR, 1, 1),
                                      breakerItem(CB_ALT_2, 0)});
    inject(panel, breakerItem(CB_ALT_2, 1));
    // Clears what the start and the injection recorded, so the count below covers just the three
    // passes.
    sim.datarefs.forgetPluginWrites();
    runPasses(3);
    // Three passes without a further input give three writes: the pulled breaker is enforced on
    // each pass, not once on its change.
    EXPECT_EQ(writesOf("sim/cockpit/electrical/generator_on"), 3);
    EXPECT_THAT(firstTwo("sim/cockpit/electrical/generator_on"), ElementsAre(1, 0));
}

TEST_F(ElectricalPanelTest, TheInverterLightsTheOppositeSidesOffAnnunciator) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_INVERTER, 0)});
    inject(panel, switchItem(SWITCH_INVERTER, 1));
    runPasses(1);
    EXPECT_THAT(firstTwo("sim/cockpit2/electrical/inverter_on"), ElementsAre(1, 0));
    // The annunciator is the inverse of the switch: inverter on 1, 0 gives off lamps 0, 1.
    EXPECT_THAT(firstTwo("AXO/cockpit/annunciators/inverter_off"), ElementsAre(0, 1));
}

TEST(TankSelectors, CodesAndTheSingleSelectorValue) {
    struct Case {
        std::uint8_t left, right;
        bool fuelLeft, fuelRight;
        std::int32_t codeLeft, codeRight, single;
    };
    // Code 1 needs fuel in the left tank and code 3 fuel in the right one, whichever switch asks.
    // Right position 2 asks for code 1, so the last row, with the left tank empty, gives 0 on both
    // sides. Two different non-zero codes merge into 4; otherwise the non-zero one is the single
    // value.
    const Case cases[] = {
        {1, 1, true, true, 1, 3, 4},   {1, 1, true, false, 1, 0, 1}, {3, 2, true, true, 3, 1, 4},
        {3, 0, true, true, 3, 0, 3},   {0, 1, true, true, 0, 3, 3},  {0, 2, true, true, 0, 1, 1},
        {0, 0, true, true, 0, 0, 0},   {1, 2, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The casts print the positions as numbers; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(::testing::Message() << int(c.left) << "/" << int(c.right));
        const TankCodes codes = tankCodes(c.left, c.right, c.fuelLeft, c.fuelRight);
        EXPECT_EQ(codes.left, c.codeLeft);
        EXPECT_EQ(codes.right, c.codeRight);
        EXPECT_EQ(singleTankSelector(codes), c.single);
    }
}

TEST_F(ElectricalPanelTest, TurningATwinsLeftTankOffClosesItsValveOnceAndBackOpensItOnce) {
    // Both tanks hold fuel, because an empty one would turn its selector code into 0 whatever the
    // switch says.
    sim.datarefs.setFloatArray("sim/cockpit2/fuel/fuel_quantity", {50, 50});
    EmulatedPanel& panel = startWith({switchItem(SWITCH_TANK_SELECT, 1, 0), switchItem(SWITCH_TANK_SELECT, 1, 1)});
    inject(panel, switchItem(SWITCH_TANK_SELECT, 0, 0));
    runPasses(3);
    // The closed command is sent on the change alone, although the switch stays at 0 for all three
    // passes.
    EXPECT_EQ(processed("sim/fuel/fuel_firewall_valve_lft_closed", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/fuel/fuel_tank_selector_left"), 0);
    inject(panel, switchItem(SWITCH_TANK_SELECT, 1, 0));
    runPasses(3);
    EXPECT_EQ(processed("sim/fuel/fuel_firewall_valve_lft_open", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(processed("sim/fuel/fuel_firewall_valve_rgt_closed", XPLM_COMMAND_BEGIN), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/fuel/fuel_tank_selector_right"), 3);
}

TEST_F(ElectricalPanelTest, AFireButtonArmsAndDischargesItsBottleAndTheArmedButtonDisarmsIt) {
    EmulatedPanel& panel = startWith({switchItem(BUTTON_ENG_FIRE_LEFT, 0), switchItem(BUTTON_BOTTLE_ARMED_LEFT, 0)},
                                     {{CLASS_ANNUNCIATOR, ANN_BOTTLE_ARMED_LEFT}});
    inject(panel, switchItem(BUTTON_ENG_FIRE_LEFT, 1));
    runPasses(1);
    EXPECT_THAT(firstTwo("sim/cockpit2/engine/actuators/fire_extinguisher_on"), ElementsAre(1, 0));
    EXPECT_EQ(receivedFor(panel, CLASS_ANNUNCIATOR, ANN_BOTTLE_ARMED_LEFT).size(), 1u);
    // Set after arming, so that the 0 read below can only come from the pass that handles the
    // armed button.
    sim.datarefs.setInt("sim/operation/failures/rel_engfir0", 6);
    inject(panel, switchItem(BUTTON_BOTTLE_ARMED_LEFT, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_engfir0"), 0);
    // The lamp messages add up over the test: the second one belongs to disarming.
    EXPECT_EQ(receivedFor(panel, CLASS_ANNUNCIATOR, ANN_BOTTLE_ARMED_LEFT).size(), 2u);
}

}  // namespace
}  // namespace axo
