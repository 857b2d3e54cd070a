// The two GPS bezels on emulated panels: keys and page knobs of both units
// with the cursor key by simulator version, what a claiming plug-in takes
// over, the frequency knobs on COM or NAV at both channel spacings, the
// hardware mirror and the receiver-failure commands.

#include "simplugin/loop/avionics/GpsBezels.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/testsupport/CockpitScenario.h"

#include <limits>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::encoderTurn;
using testing::PanelItem;
using testing::switchItem;

// Pairs a key with the end of its command name, so one table serves both units.
struct KeyCase {
    std::uint16_t key;
    const char* command;  // after "sim/GPS/g430n1_" or "sim/GPS/g430n2_"
};
// The last row holds the three radio keys, which follow the radio claim; the twelve before them
// belong to the bezel. Tests that involve claims depend on this difference.
constexpr KeyCase kKeys[] = {
    {BUTTON_430_530_RANGE_DN, "zoom_in"}, {BUTTON_430_530_RANGE_UP, "zoom_out"}, {BUTTON_430_530_CDI, "cdi"},
    {BUTTON_430_530_OBS, "obs"},          {BUTTON_430_530_MESSAGE, "msg"},       {BUTTON_430_530_FLIGHT_PLAN, "fpl"},
    {BUTTON_430_530_PROCEDURES, "proc"},  {BUTTON_430_530_DIRECT_TO, "direct"},  {BUTTON_430_530_MENU, "menu"},
    {BUTTON_430_530_CLEAR, "clr"},        {BUTTON_430_530_ENTER, "ent"},         {BUTTON_430_530_PUSH_CURSOR, "cursor"},
    {BUTTON_430_530_PUSH_CV, "nav_com_tog"}, {BUTTON_430_530_COM_FLIP, "com_ff"}, {BUTTON_430_530_NAV_FLIP, "nav_ff"},
};

// Puts the unit's prefix in front of the short name: unit 1 with "cdi" gives sim/GPS/g430n2_cdi.
std::string unitCommand(std::uint8_t unit, const char* name) {
    return std::string(unit == 0 ? "sim/GPS/g430n1_" : "sim/GPS/g430n2_") + name;
}

// Shares a panel with both complete bezels between the tests and offers a way to press all of it
// at once. A test that needs just a few controls starts its own smaller panel.
class GpsBezelsTest : public testing::CockpitScenario {
protected:
    // Every key and knob on both selectors.
    EmulatedPanel& startBezels(int version = 12000) {
        std::vector<PanelItem> items;
        for (const std::uint8_t unit : {0, 1}) {
            for (const KeyCase& key : kKeys) items.push_back(switchItem(key.key, 0, unit));
            // Knobs join the panel at zero detents, so the turns seen later are those a test
            // injects.
            for (const std::uint16_t knob : {ENCODER_430_530_COARSE_SELECT, ENCODER_430_530_FINE_SELECT,
                                             ENCODER_430_530_COARSE_FREQUENCY, ENCODER_430_530_FINE_FREQUENCY})
                items.push_back(encoderTurn(knob, 0, unit));
        }
        return startCockpit(std::move(items), version);
    }
    // The presses of both units are injected before the single pass, so the keys are handled
    // together and none may hide another.
    void pressEveryKey(EmulatedPanel& panel) {
        for (const std::uint8_t unit : {0, 1})
            for (const KeyCase& key : kKeys) press(panel, key.key, unit);
        runPasses(1);
    }
};

// Runs the key test once for each simulator version listed below; the version has to be known
// before the cockpit starts, so it is passed to startBezels.
class GpsBezelVersionTest : public GpsBezelsTest, public ::testing::WithParamInterface<int> {};

// Both cursor commands exist from 10300 on; before it neither cursor key acts.
TEST_P(GpsBezelVersionTest, EveryKeyOfBothUnitsRunsItsCommandAndTheCursorWaitsForItsVersion) {
    const int version = GetParam();
    EmulatedPanel& panel = startBezels(version);
    pressEveryKey(panel);
    // Two more passes without new input: a key that kept firing would push its count above one.
    runPasses(2);
    for (const std::uint8_t unit : {0, 1}) {
        for (const KeyCase& key : kKeys) {
            // Below 10300 neither cursor command may begin. The second unit's key is held back by
            // the version check, while the first unit's key has no such check and relies on the
            // command being absent there.
            const bool exists = std::string(key.command) != "cursor" || version >= kGpsCursorFromVersion;
            EXPECT_EQ(begun(unitCommand(unit, key.command)), exists ? 1 : 0) << unitCommand(unit, key.command);
        }
    }
}
// One version before the limit, the limit itself and one after it, so a comparison that is off by
// one at 10300 is caught.
INSTANTIATE_TEST_SUITE_P(SimulatorVersions, GpsBezelVersionTest, ::testing::Values(10200, 10300, 11000));

TEST_F(GpsBezelsTest, PageKnobsRunTheirCommandsOncePerDetentBounded) {
    EmulatedPanel& panel = startBezels();
    inject(panel, encoderTurn(ENCODER_430_530_COARSE_SELECT, 2, 0));
    inject(panel, encoderTurn(ENCODER_430_530_FINE_SELECT, -3, 1));
    // The second pass brings no new detents and must add no commands to the 2 and 3 expected.
    runPasses(2);
    EXPECT_EQ(begun("sim/GPS/g430n1_chapter_up"), 2);
    EXPECT_EQ(begun("sim/GPS/g430n2_page_dn"), 3);
    // The opposite directions must stay silent, which catches a swapped up and down or a swapped
    // unit.
    EXPECT_EQ(begun("sim/GPS/g430n1_chapter_dn") + begun("sim/GPS/g430n2_page_up"), 0);
    // A raw record is used to set the fast flag along with a count of 100, which makes a step of
    // 500. The first unit's page knob has not been turned before, so the count of 25 comes from
    // this spin alone.
    injectRecord(panel, pack(EncoderRecord{.item = ENCODER_430_530_FINE_SELECT, .count = 100, .flags = 1}));
    runPasses(1);
    EXPECT_EQ(begun("sim/GPS/g430n1_page_up"), kMaxGpsPageCommands) << "a fast spin of 500 detents";
}

// A claimed bezel sends nothing and leaves the power alone; a claimed radio
// part leaves its keys and knobs to the claimer.
TEST_F(GpsBezelsTest, WhatAnotherPlugInClaimsIsLeftToIt) {
    EmulatedPanel& panel = startBezels();
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/gps_power"), 1);
    // Power is switched off behind the plug-in's back, and one pass without any key must bring it
    // back.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/gps_power", 0);
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/gps_power"), 1) << "kept powered";
    // Power is off again before the claim, so a bezel that ignored the claim would have a reason
    // to write. Left at 1, the check for no writes would prove nothing.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/gps_power", 0);
    // The claims are crossed: the first unit gives up its bezel and the second its radio part. One
    // press of all keys then tests both kinds of claim and both kinds of leftover.
    sim.datarefs.setIntArray("AXO/avionics/axo_430/admin/axo_430_owner", {1, 2});
    sim.datarefs.forgetPluginWrites();
    pressEveryKey(panel);
    EXPECT_EQ(writesOf("sim/cockpit2/radios/actuators/gps_power"), 0);
    for (const KeyCase& key : kKeys) {
        const bool radioKey = key.key == BUTTON_430_530_PUSH_CV || key.key == BUTTON_430_530_COM_FLIP ||
                              key.key == BUTTON_430_530_NAV_FLIP;
        // The first unit still runs its three radio keys and nothing else; the second unit is the
        // exact reverse.
        EXPECT_EQ(begun(unitCommand(0, key.command)), radioKey ? 1 : 0) << unitCommand(0, key.command);
        EXPECT_EQ(begun(unitCommand(1, key.command)), radioKey ? 0 : 1) << unitCommand(1, key.command);
    }
}

// The unit's COM/NAV selection picks the standby it tunes, with the
// spacing of the loaded aircraft.
TEST_F(GpsBezelsTest, FrequencyKnobsTuneTheSelectedStandbyAtBothSpacings) {
    // One row sets the unit, its COM/NAV selection, the spacing, the knob and turn, and the
    // standby before and after.
    struct Case {
        std::uint8_t unit;
        std::int32_t selection;
        std::uint8_t is50kHz;
        std::uint16_t knob;
        std::int8_t detents;
        const char* standby;
        std::int32_t before, after;
    };
    // A coarse detent moves 100, as in 11000 to 11100. A fine detent from 11800 gives 11802, or
    // 11805 at 50 kHz. The fine knob wraps without touching the whole megahertz: 11000 turned down
    // by one is 11095, not 10995.
    const Case cases[] = {
        {0, 0, 0, ENCODER_430_530_FINE_FREQUENCY, 1, "sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 11800,
         11802},
        {0, 0, 1, ENCODER_430_530_FINE_FREQUENCY, 1, "sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 11800,
         11805},
        {0, 1, 0, ENCODER_430_530_COARSE_FREQUENCY, 1, "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 11000,
         11100},
        {0, 1, 1, ENCODER_430_530_FINE_FREQUENCY, -1, "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 11000,
         11095},
        {1, 0, 0, ENCODER_430_530_COARSE_FREQUENCY, -1, "sim/cockpit2/radios/actuators/com2_standby_frequency_hz", 12000,
         11900},
        {1, 1, 1, ENCODER_430_530_FINE_FREQUENCY, 2, "sim/cockpit2/radios/actuators/nav2_standby_frequency_hz", 11000,
         11010},
    };
    EmulatedPanel& panel = startBezels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standby);
        // The spacing is written straight into the pass's state, the place the radio part reads it
        // from, so no aircraft has to be loaded for each row.
        pass->state.radios.spacing = {c.is50kHz, c.is50kHz};
        // The last argument is the offset, so the row changes its own unit's selection and leaves
        // the other as it was.
        sim.datarefs.setIntArray("sim/cockpit/g430/g430_nav_com_sel", {c.selection}, c.unit);
        sim.datarefs.setInt(c.standby, c.before);
        inject(panel, encoderTurn(c.knob, c.detents, c.unit));
        runPasses(1);
        EXPECT_EQ(sim.datarefs.getInt(c.standby), c.after);
    }
    // A selection of 2 is neither COM nor NAV. The turn must then write no standby, not even its
    // old value.
    sim.datarefs.setIntArray("sim/cockpit/g430/g430_nav_com_sel", {2});
    sim.datarefs.forgetPluginWrites();
    inject(panel, encoderTurn(ENCODER_430_530_FINE_FREQUENCY, 1));
    runPasses(1);
    EXPECT_EQ(writesOf("sim/cockpit2/radios/actuators/com1_standby_frequency_hz") +
                  writesOf("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"),
              0);
}

// The bezel group is mirrored only while a unit's bezel is claimed, the
// always group whenever the mirror is on.
TEST_F(GpsBezelsTest, TheMirrorCopiesTheClaimedGroupsIntoThePlugInArrays) {
    // The menu key and the frequency knob sit on the second selector, so their values are expected
    // in entry 1 of the arrays and the squelch key's in entry 0.
    EmulatedPanel& panel = startCockpit({switchItem(BUTTON_430_530_MENU, 0, 1), switchItem(BUTTON_430_530_PUSH_SQUELCH, 0),
                                         encoderTurn(ENCODER_430_530_COARSE_FREQUENCY, 0, 1)});
    sim.datarefs.setInt("AXO/avionics/axo_430/admin/update_hid_control_datarefs", 1);
    inject(panel, switchItem(BUTTON_430_530_PUSH_SQUELCH, 1));
    inject(panel, switchItem(BUTTON_430_530_MENU, 1, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/buttons/push_squelch")[0], 1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/buttons/menu")[1], 0) << "no bezel claimed";

    // Here 3 sets both claim bits for the second unit, which opens the bezel and the radio group
    // together.
    sim.datarefs.setIntArray("AXO/avionics/axo_430/admin/axo_430_owner", {0, 3});
    // The menu key was already down while nothing was claimed. It is released and pressed again so
    // that the claimed mirror gets a fresh press.
    inject(panel, switchItem(BUTTON_430_530_MENU, 0, 1));
    inject(panel, switchItem(BUTTON_430_530_MENU, 1, 1));
    inject(panel, encoderTurn(ENCODER_430_530_COARSE_FREQUENCY, -2, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/buttons/menu")[1], 1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/encoders/coarse_freq")[1], -2);
}

// A bank without a modulus adds the turn to the entry; at the ends of the
// integer range it holds there instead of wrapping to the other sign.
TEST_F(GpsBezelsTest, TheMirrorsEncoderBankSaturatesAtTheEndsOfItsRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t before;
        std::int8_t detents;
        std::int32_t after;
    };
    // The first two rows would pass the end of the range by 90 if simply added, and must stop on
    // it. The last row crosses no limit and shows the plain sum, -5 + 3 = -2.
    const Case cases[] = {{kMax - 10, 100, kMax}, {kMin + 10, -100, kMin}, {-5, 3, -2}};
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_430_530_COARSE_FREQUENCY, 0, 1)});
    sim.datarefs.setInt("AXO/avionics/axo_430/admin/update_hid_control_datarefs", 1);
    sim.datarefs.setIntArray("AXO/avionics/axo_430/admin/axo_430_owner", {0, 3});
    const char* bank = "AXO/avionics/axo_430/encoders/coarse_freq";
    // The starting value goes in through the plug-in's own bound array, the same object the mirror
    // adds the turn to.
    SimDataIntArray& published = boundIntArray<"AXO/avionics/axo_430/encoders/coarse_freq">(*bindings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Entry 1 belongs to the second selector, where the knob is; entry 0 is just filler.
        std::int32_t values[2] = {0, c.before};
        published.setIntArray(values, 2);
        inject(panel, encoderTurn(ENCODER_430_530_COARSE_FREQUENCY, c.detents, 1));
        runPasses(1);
        EXPECT_EQ(sim.datarefs.getIntArray(bank)[1], c.after);
    }
}

TEST_F(GpsBezelsTest, ReceiverFailureCommandsSetTheIntegrityLastOneWins) {
    startBezels();
    // The same command twice in a pass must still give level 3, not a sum or a second effect.
    sim.commands.once("AXO/OPERATION/GPS/RCVR1_FAIL_LVL3");
    sim.commands.once("AXO/OPERATION/GPS/RCVR1_FAIL_LVL3");
    // LVL4 is sent before LVL1 on purpose. If the order of sending decided, 1 would remain; the
    // table is walked upwards, so 4 is written last.
    sim.commands.once("AXO/OPERATION/GPS/RCVR2_FAIL_LVL4");
    sim.commands.once("AXO/OPERATION/GPS/RCVR2_FAIL_LVL1");
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("RXP/operation/override/rel_integrity1"), 3);
    EXPECT_EQ(sim.datarefs.getInt("RXP/operation/override/rel_integrity2"), 4) << "the last in table order";
    // The command begins but is still held, so the level must wait; the end a pass later is what
    // sets it to 0.
    sim.commands.begin("AXO/OPERATION/GPS/RCVR1_FAIL_NONE");
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("RXP/operation/override/rel_integrity1"), 3) << "acts on the release";
    sim.commands.end("AXO/OPERATION/GPS/RCVR1_FAIL_NONE");
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("RXP/operation/override/rel_integrity1"), 0);

    // With the group switched off a complete LVL2 command changes nothing, and the 0 from the step
    // before remains.
    pass->state.handover.gpsFailureGroupOn = 0;
    sim.commands.once("AXO/OPERATION/GPS/RCVR1_FAIL_LVL2");
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("RXP/operation/override/rel_integrity1"), 0) << "the group is off";
}

}  // namespace
}  // namespace axo
