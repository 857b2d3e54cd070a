// Plovane's power masters, display power and breaker sweep in the test
// simulator with emulated panels.

#include "aircraftprofile/electrical/BaronNodes.h"
#include "aircraftprofile/testsupport/PlovanePassScenario.h"
#include "simplugin/testsupport/HotPlugPasses.h"
#include "simplugin/testsupport/SharedBreakerSteps.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/loop/pass/PassItems.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace axo::testing {
namespace {


class PlovanePowerTest : public PlovanePassScenario {
protected:
    // Restarts with a single panel, so that each row of a case table starts without state from the
    // row before. The prepare callback lets a test set datarefs as part of that restart.
    EmulatedPanel& startCase(std::vector<PanelItem> items, const std::vector<OutputItem>& outputs = {},
                             const std::function<void()>& prepare = {}) {
        return restartWithPanel(0xC200, std::move(items), outputs, prepare);
    }
    // The devices are fetched through a lambda on each use instead of being bound once, so a
    // restart does not leave an old reference here.
    HotPlugPasses hotPlug{log, [this]() -> VormelDevices& { return devices(); }, [this] { runPasses(1); }};
};

// Needs at least four elements.
std::vector<int> firstFour(const std::vector<int>& values) { return {values.begin(), values.begin() + 4}; }

TEST_F(PlovanePowerTest, BatteryMastersFillTheFourElements) {
    struct Case {
        const char* what;
        // No value means that the panel does not have this switch at all, which differs from a
        // switch at 0.
        std::optional<std::uint16_t> left, right;
        std::vector<int> expected;  // the simulator starts at 1, 0, 0, 0
    };
    const Case cases[] = {
        {"both switches", 1, 0, {1, 0, 1, 0}},
        {"left only: the right elements repeat it", 0, std::nullopt, {0, 0, 0, 0}},
        {"right only: the left elements keep the simulator's values", std::nullopt, 1, {1, 1, 0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<PanelItem> items;
        if (test.left) items.push_back(switchItem(SWITCH_BATTERY_MASTER, *test.left, 0));
        if (test.right) items.push_back(switchItem(SWITCH_BATTERY_MASTER, *test.right, 1));
        // The differing start values show whether an element was written or kept; from all zeros,
        // a kept 0 and a written 0 would look alike.
        startCase(items, {}, [this] { sim.datarefs.setIntArray("sim/cockpit2/electrical/battery_on", {1, 0, 0, 0}); });
        EXPECT_EQ(firstFour(sim.datarefs.getIntArray("sim/cockpit2/electrical/battery_on")), test.expected);
        // The node is checked only where the left switch exists, since nothing else in this case
        // sets it.
        if (test.left) {
            EXPECT_EQ(nodeSwitch(network(), baronNode(EITEM_BATTERY_1)).powered, *test.left == 1 ? 1 : 0);
        }
    }
}

TEST_F(PlovanePowerTest, AlternatorResetOnOneSideClosesTheCrossfeed) {
    struct Case {
        const char* what;
        std::uint16_t left, right;
        // Expected of both the dataref and the crossfeed node.
        int crossTie;
        std::vector<int> generators;
    };
    const Case cases[] = {
        {"left held in reset", 2, 1, 1, {0, 1}},
        {"right held in reset", 1, 2, 1, {1, 0}},
        {"both in reset", 2, 2, 0, {0, 0}},
        {"neither", 1, 0, 0, {1, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        startCase({switchItem(SWITCH_ALTERNATOR, test.left, 0), switchItem(SWITCH_ALTERNATOR, test.right, 1)});
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/electrical/cross_tie"), test.crossTie);
        const auto generators = sim.datarefs.getIntArray("sim/cockpit/electrical/generator_on");
        // Compares only the two elements that the two switches own.
        EXPECT_EQ(std::vector<int>(generators.begin(), generators.begin() + 2), test.generators);
        EXPECT_EQ(nodeSwitch(network(), baronNode(EITEM_CROSSFEED_BUS_1)).powered, test.crossTie);
    }
}

TEST_F(PlovanePowerTest, PulledDisplayBreakerFailsThePfdAndSendsOnlyOnChange) {
    // The panel lists the PFD actuator as an output so that the commands sent to it can be
    // counted.
    EmulatedPanel& board = startCase({breakerItem(CB_PFD, 0)}, {{CLASS_ACTUATOR, ACTUATOR_PFD}});
    const auto pfdCommands = [&] { return receivedFor(board, CLASS_ACTUATOR, ACTUATOR_PFD).size(); };
    // Startup already sends the display's state, so the later counts are relative to this one.
    const std::size_t atStart = pfdCommands();
    runPasses(3);
    EXPECT_EQ(pfdCommands(), atStart) << "unchanged passes send nothing";

    // For a breaker, 1 means pulled and 0 pushed in.
    inject(board, breakerItem(CB_PFD, 1));
    runPasses(3);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_efis_1"), 6);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/axo_1000/pfd_power"), 0);
    // Three passes but one command: the repeats are held back.
    EXPECT_EQ(pfdCommands(), atStart + 1);

    inject(board, breakerItem(CB_PFD, 0));
    runPasses(3);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_efis_1"), 0);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/axo_1000/pfd_power"), 1);
    // Two changes since the start make two commands, one off and one on.
    EXPECT_EQ(pfdCommands(), atStart + 2);
}

// A breaker that two panels carry is out while either reports it out: a
// panel that comes back with it pulled fails its systems again.
TEST_F(PlovanePowerTest, ABreakerTwoPanelsCarryIsOutWhileEitherReportsItOut) {
    EmulatedPanel& first = startCase({breakerItem(CB_PFD, 0)});
    // The shared steps know nothing of the profile; they get a way to move a breaker, a way to run
    // one pass, and a question that tells whether the system has failed.
    const BreakerStepHands hands{[this](EmulatedPanel& panel, const PanelItem& item) { inject(panel, item); },
                                 [this] { runPasses(1); },
                                 [this] { return sim.datarefs.getInt("sim/operation/failures/rel_efis_1") == 6; }};
    // The second panel has a serial of its own and arrives with the breaker as the steps hand it
    // over.
    playSharedBreakerSteps(hands, hotPlug, first, breakerItem(CB_PFD, 0),
                           [this](PanelItem pulled) -> EmulatedPanel& { return addPanel(0xD001, {pulled}); });
}

// Both batteries and alternators off leave the simulator without bus
// power: the emergency bus, which no node feeds, goes dark with the mains.
// The POWER and AVI MASTER lamps follow the buses in every pass, each sent
// once per change, and again, as they stand, by a refresh.
TEST_F(PlovanePowerTest, PowerLampsFollowTheBusesInEveryPass) {
    const std::uint16_t masters[] = {SWITCH_BATTERY_MASTER, SWITCH_ALTERNATOR};
    const std::uint16_t lamps[] = {ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER};
    // Two masters with two selectors each add four switches, all on, to the battery breaker.
    std::vector<PanelItem> items{breakerItem(CB_BATT_1, 0)};
    for (std::uint16_t master : masters)
        for (std::uint8_t selector : {0, 1}) items.push_back(switchItem(master, 1, selector));
    EmulatedPanel& board = startCase(items, {{CLASS_ILLUMINATOR, ILLUMINATOR_POWER}, {CLASS_ILLUMINATOR, ILLUMINATOR_AVI_MASTER}});
    const auto lampCommands = [&](std::uint16_t lamp) { return receivedFor(board, CLASS_ILLUMINATOR, lamp); };
    const auto setMasters = [&](std::uint16_t position) {
        for (std::uint16_t master : masters)
            for (std::uint8_t selector : {0, 1}) inject(board, switchItem(master, position, selector));
    };
    std::size_t sentSoFar[2];
    const auto countSent = [&] {
        for (int i = 0; i < 2; ++i) sentSoFar[i] = lampCommands(lamps[i]).size();
    };
    // Checks both lamps for the number of commands since the last countSent and for the level in
    // the newest one.
    const auto expectSentSince = [&](std::size_t count, std::uint8_t lit, const char* what) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(lamps[i]);
            const std::vector<HidCommand> sent = lampCommands(lamps[i]);
            // An ASSERT, because the line that reads the last command needs a list that is not
            // empty.
            ASSERT_EQ(sent.size(), sentSoFar[i] + count) << what;
            // With no new command the last one may date from an earlier step, so its level is not
            // judged.
            if (count > 0) {
                EXPECT_EQ(sent.back().bytes[4], lit) << what;
            }
        }
    };
    countSent();
    runPasses(2);
    expectSentSince(0, 1, "powered buses keep the lamps lit, unsent");
    // Loading an airport brings on the refresh, which sends the lamps again though nothing
    // changed.
    plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
    runPasses(1);
    expectSentSince(1, 1, "the refresh sends them lit again");

    countSent();
    setMasters(0);
    // Switching the masters off is not enough: the emergency bus hangs on no node, so its voltage
    // has to go as well.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {0, 0, 0, 0});
    runPasses(2);
    expectSentSince(1, 0, "dark without a refresh");
    countSent();
    plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
    // Three passes after one message still give a single command, so the refresh does not repeat
    // itself.
    runPasses(3);
    expectSentSince(1, 0, "and dark it stays: the refresh sends it dark again");

    countSent();
    setMasters(1);
    // Voltage comes back together with the masters, and both lamps are expected to light with one
    // command each.
    sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
    runPasses(2);
    expectSentSince(1, 1, "lit again once the buses carry power");
}

TEST_F(PlovanePowerTest, PanelLightsBreakerCycleBringsTheBacklightBackHeldAtItsTop) {
    // A knob reading above one byte lights the panels fully, before and after the breaker cycle.
    EmulatedPanel& board = startCase({analogItem(CONTROLS_BACKLIGHT, 300), breakerItem(CB_PANEL_LTS, 0)},
                                     {{CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT}});
    const auto lastLevel = [&] {
        const auto commands = receivedFor(board, CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT);
        // -1 stands for no command at all, which keeps it apart from a level of 0.
        return commands.empty() ? -1 : int{commands.back().bytes[4]};
    };
    // The reading of 300 is held at 255 instead of wrapping round to 44.
    EXPECT_EQ(lastLevel(), 255);
    inject(board, breakerItem(CB_PANEL_LTS, 1));
    runPasses(2);
    EXPECT_EQ(lastLevel(), 0);
    inject(board, breakerItem(CB_PANEL_LTS, 0));
    runPasses(2);
    // The knob was not touched in between, so this level comes from the value remembered in the
    // shared state.
    EXPECT_EQ(lastLevel(), 255);
}

}  // namespace
}  // namespace axo::testing
