/*
 * Turns key presses and knob turns on two panel GPS units into simulator commands and standby
 * frequencies, and leaves alone what another plug-in has claimed. Constant tables pair each
 * control with a binding row for either unit; the small accessors turn a row into the live object
 * through the pass's bindings. On each pass gpsBezels reads the claims once, then handles the
 * bezels of both units, their radio parts, the hardware mirror and the receiver failures, in that
 * order. The mirror works the other way round from the rest: it serves the groups that are
 * claimed.
 */
#include "simplugin/loop/avionics/GpsBezels.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/RadioBlocks.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace axo {

namespace {

using UnitPair = std::array<std::size_t, 2>;

// The row must belong to a command in the catalogue, and for data() to a dataref, because the
// pointer is used as it comes. The tables here meet this by taking their rows from bindingRow with
// a fixed name.
SimCommand& command(FlightPass& pass, std::size_t row) { return *pass.bindings().command(row); }
SimData& data(FlightPass& pass, std::size_t row) { return *pass.bindings().data(row); }

// Checks the class of the binding while compiling. Reaching the throw makes the call no constant
// expression, so a table entry naming a dataref of another type stops the build.
consteval std::size_t intArrayRow(std::string_view name) {
    const std::size_t row = bindingRow(name);
    if (kBindingCatalogue[row].bindingClass != BindingClass::kIntArray) throw "not an int array";
    return row;
}
// The slot is an index into the int arrays alone, so the row has to be one that intArrayRow has
// let through.
SimDataIntArray& intArray(FlightPass& pass, std::size_t row) { return pass.bindings().intArrays[catalogueSlot(row)]; }

// Another plug-in drawing a unit claims its bezel with bit 0 and its radio
// part with bit 1 of the unit's owner element.
constexpr std::int32_t kClaimsBezel = 1, kClaimsRadio = 2;

// A key and the command it runs on each unit.
struct UnitKey {
    std::uint16_t key;
    // Indexed by the zero-based unit: entry 0 holds the g430n1 command and entry 1 the g430n2
    // command.
    UnitPair commands;
};
// Tested in this order; the range-down key zooms in.
constexpr UnitKey kBezelKeys[] = {
    {BUTTON_430_530_RANGE_DN, {bindingRow("sim/GPS/g430n1_zoom_in"), bindingRow("sim/GPS/g430n2_zoom_in")}},
    {BUTTON_430_530_RANGE_UP, {bindingRow("sim/GPS/g430n1_zoom_out"), bindingRow("sim/GPS/g430n2_zoom_out")}},
    {BUTTON_430_530_CDI, {bindingRow("sim/GPS/g430n1_cdi"), bindingRow("sim/GPS/g430n2_cdi")}},
    {BUTTON_430_530_OBS, {bindingRow("sim/GPS/g430n1_obs"), bindingRow("sim/GPS/g430n2_obs")}},
    {BUTTON_430_530_MESSAGE, {bindingRow("sim/GPS/g430n1_msg"), bindingRow("sim/GPS/g430n2_msg")}},
    {BUTTON_430_530_FLIGHT_PLAN, {bindingRow("sim/GPS/g430n1_fpl"), bindingRow("sim/GPS/g430n2_fpl")}},
    {BUTTON_430_530_PROCEDURES, {bindingRow("sim/GPS/g430n1_proc"), bindingRow("sim/GPS/g430n2_proc")}},
    {BUTTON_430_530_DIRECT_TO, {bindingRow("sim/GPS/g430n1_direct"), bindingRow("sim/GPS/g430n2_direct")}},
    {BUTTON_430_530_MENU, {bindingRow("sim/GPS/g430n1_menu"), bindingRow("sim/GPS/g430n2_menu")}},
    {BUTTON_430_530_CLEAR, {bindingRow("sim/GPS/g430n1_clr"), bindingRow("sim/GPS/g430n2_clr")}},
    {BUTTON_430_530_ENTER, {bindingRow("sim/GPS/g430n1_ent"), bindingRow("sim/GPS/g430n2_ent")}},
    {BUTTON_430_530_PUSH_CURSOR, {bindingRow("sim/GPS/g430n1_cursor"), bindingRow("sim/GPS/g430n2_cursor")}},
};

struct PageKnob {
    std::uint16_t encoder;
    // A positive step runs the unit's up command, a negative one its down command.
    UnitPair up, down;
};
constexpr PageKnob kPageKnobs[] = {
    {ENCODER_430_530_COARSE_SELECT,
     {bindingRow("sim/GPS/g430n1_chapter_up"), bindingRow("sim/GPS/g430n2_chapter_up")},
     {bindingRow("sim/GPS/g430n1_chapter_dn"), bindingRow("sim/GPS/g430n2_chapter_dn")}},
    {ENCODER_430_530_FINE_SELECT,
     {bindingRow("sim/GPS/g430n1_page_up"), bindingRow("sim/GPS/g430n2_page_up")},
     {bindingRow("sim/GPS/g430n1_page_dn"), bindingRow("sim/GPS/g430n2_page_dn")}},
};

// These keys are kept apart from the bezel keys because they fall under the other claim bit: a
// plug-in may draw the bezel and still leave them to this code.
constexpr UnitKey kRadioKeys[] = {
    {BUTTON_430_530_PUSH_CV, {bindingRow("sim/GPS/g430n1_nav_com_tog"), bindingRow("sim/GPS/g430n2_nav_com_tog")}},
    {BUTTON_430_530_COM_FLIP, {bindingRow("sim/GPS/g430n1_com_ff"), bindingRow("sim/GPS/g430n2_com_ff")}},
    {BUTTON_430_530_NAV_FLIP, {bindingRow("sim/GPS/g430n1_nav_ff"), bindingRow("sim/GPS/g430n2_nav_ff")}},
};
constexpr UnitPair kComStandby = {bindingRow("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"),
                                  bindingRow("sim/cockpit2/radios/actuators/com2_standby_frequency_hz")};
constexpr UnitPair kNavStandby = {bindingRow("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"),
                                  bindingRow("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz")};
// The values of the unit's COM/NAV selection that this code tunes for. Any other value leaves both
// standbys as they are.
constexpr std::int32_t kTunesCom = 0, kTunesNav = 1;

// The group decides when a row is mirrored: bezel and radio rows need the matching claim bit, the
// rest need just the mirror switched on.
enum class MirrorGroup : std::uint8_t { kBezel, kAlways, kRadio };
struct MirrorRow {
    MirrorGroup group;
    std::uint16_t item;
    bool encoder;
    std::size_t array;
};
constexpr int kMirrorEncoderSelectors = 50;
// In mirror order.
constexpr MirrorRow kMirrorRows[] = {
    {MirrorGroup::kBezel, BUTTON_430_530_PUSH_CURSOR, false, intArrayRow("AXO/avionics/axo_430/buttons/cursor")},
    {MirrorGroup::kBezel, BUTTON_430_530_RANGE_UP, false, intArrayRow("AXO/avionics/axo_430/buttons/range_up")},
    {MirrorGroup::kBezel, BUTTON_430_530_RANGE_DN, false, intArrayRow("AXO/avionics/axo_430/buttons/range_dn")},
    {MirrorGroup::kBezel, BUTTON_430_530_DIRECT_TO, false, intArrayRow("AXO/avionics/axo_430/buttons/direct_to")},
    {MirrorGroup::kBezel, BUTTON_430_530_MENU, false, intArrayRow("AXO/avionics/axo_430/buttons/menu")},
    {MirrorGroup::kBezel, BUTTON_430_530_CLEAR, false, intArrayRow("AXO/avionics/axo_430/buttons/clear")},
    {MirrorGroup::kBezel, BUTTON_430_530_ENTER, false, intArrayRow("AXO/avionics/axo_430/buttons/enter")},
    {MirrorGroup::kBezel, BUTTON_430_530_CDI, false, intArrayRow("AXO/avionics/axo_430/buttons/cdi")},
    {MirrorGroup::kBezel, BUTTON_430_530_OBS, false, intArrayRow("AXO/avionics/axo_430/buttons/obs")},
    {MirrorGroup::kBezel, BUTTON_430_530_MESSAGE, false, intArrayRow("AXO/avionics/axo_430/buttons/message")},
    {MirrorGroup::kBezel, BUTTON_430_530_FLIGHT_PLAN, false, intArrayRow("AXO/avionics/axo_430/buttons/flight_plan")},
    {MirrorGroup::kBezel, BUTTON_430_530_PROCEDURES, false, intArrayRow("AXO/avionics/axo_430/buttons/procedures")},
    {MirrorGroup::kBezel, BUTTON_530_VERTICAL_NAV, false, intArrayRow("AXO/avionics/axo_430/buttons/vertical_nav")},
    {MirrorGroup::kBezel, ENCODER_430_530_COARSE_SELECT, true, intArrayRow("AXO/avionics/axo_430/encoders/coarse_select")},
    {MirrorGroup::kBezel, ENCODER_430_530_FINE_SELECT, true, intArrayRow("AXO/avionics/axo_430/encoders/fine_select")},
    {MirrorGroup::kAlways, BUTTON_430_530_PUSH_SQUELCH, false, intArrayRow("AXO/avionics/axo_430/buttons/push_squelch")},
    {MirrorGroup::kAlways, BUTTON_430_530_PUSH_IDENT, false, intArrayRow("AXO/avionics/axo_430/buttons/push_ident")},
    {MirrorGroup::kAlways, ENCODER_430_530_COM_VOLUME, true, intArrayRow("AXO/avionics/axo_430/encoders/com_volume")},
    {MirrorGroup::kAlways, ENCODER_430_530_VLOC_VOLUME, true, intArrayRow("AXO/avionics/axo_430/encoders/vloc_volume")},
    {MirrorGroup::kRadio, BUTTON_430_530_PUSH_CV, false, intArrayRow("AXO/avionics/axo_430/buttons/push_cv")},
    {MirrorGroup::kRadio, BUTTON_430_530_COM_FLIP, false, intArrayRow("AXO/avionics/axo_430/buttons/com_flip")},
    {MirrorGroup::kRadio, BUTTON_430_530_NAV_FLIP, false, intArrayRow("AXO/avionics/axo_430/buttons/nav_flip")},
    {MirrorGroup::kRadio, ENCODER_430_530_COARSE_FREQUENCY, true, intArrayRow("AXO/avionics/axo_430/encoders/coarse_freq")},
    {MirrorGroup::kRadio, ENCODER_430_530_FINE_FREQUENCY, true, intArrayRow("AXO/avionics/axo_430/encoders/fine_freq")},
};

// One command sets one level. The five rows of a receiver share its integrity dataref, so their
// order in the table decides between them.
struct ReceiverFailure {
    std::size_t command;
    std::int32_t level;
    std::size_t integrity;
};
constexpr std::size_t kIntegrity1 = bindingRow("RXP/operation/override/rel_integrity1");
constexpr std::size_t kIntegrity2 = bindingRow("RXP/operation/override/rel_integrity2");
// In this order: the last one released wins for its receiver.
constexpr ReceiverFailure kReceiverFailures[] = {
    {bindingRow("AXO/OPERATION/GPS/RCVR1_FAIL_NONE"), 0, kIntegrity1},
    {bindingRow("AXO/OPERATION/GPS/RCVR1_FAIL_LVL1"), 1, kIntegrity1},
    {bindingRow("AXO/OPERATION/GPS/RCVR1_FAIL_LVL2"), 2, kIntegrity1},
    {bindingRow("AXO/OPERATION/GPS/RCVR1_FAIL_LVL3"), 3, kIntegrity1},
    {bindingRow("AXO/OPERATION/GPS/RCVR1_FAIL_LVL4"), 4, kIntegrity1},
    {bindingRow("AXO/OPERATION/GPS/RCVR2_FAIL_NONE"), 0, kIntegrity2},
    {bindingRow("AXO/OPERATION/GPS/RCVR2_FAIL_LVL1"), 1, kIntegrity2},
    {bindingRow("AXO/OPERATION/GPS/RCVR2_FAIL_LVL2"), 2, kIntegrity2},
    {bindingRow("AXO/OPERATION/GPS/RCVR2_FAIL_LVL3"), 3, kIntegrity2},
    {bindingRow("AXO/OPERATION/GPS/RCVR2_FAIL_LVL4"), 4, kIntegrity2},
};

// The step's command, as often as the step says (bounded).
void runSteps(FlightPass& pass, const PageKnob& knob, std::uint8_t unit, std::int32_t step) {
    // A step of 0 picks the down command here, which does no harm because the count below is then
    // 0.
    SimCommand& stepCommand = command(pass, step > 0 ? knob.up[unit] : knob.down[unit]);
    // The step is widened to 64 bits before its sign is changed, since the lowest 32-bit value has
    // no positive counterpart. A step of -3 runs the down command 3 times, and one of 500 runs the
    // up command 25 times.
    const std::int64_t times = std::min<std::int64_t>(step > 0 ? std::int64_t{step} : -std::int64_t{step},
                                                      kMaxGpsPageCommands);
    for (std::int64_t i = 0; i < times; ++i) stepCommand.oneTimeCommand();
}

// Unit 1 also keeps the GPS powered (written when it reads otherwise, so an
// unchanged pass writes nothing); unit 2's cursor key waits for the
// simulator version that has its command.
void bezel(FlightPass& pass, std::uint8_t unit) {
    SimDataInt& power = boundInt<"sim/cockpit2/radios/actuators/gps_power">(pass.bindings());
    if (unit == 0 && power.getInt() != 1) power.setInt(1);
    // The version matters for the second unit's cursor key alone. Its press is skipped below and
    // the unit's other keys go on working.
    const bool cursorWorks = unit == 0 || pass.context.simulatorVersion >= kGpsCursorFromVersion;
    for (const UnitKey& key : kBezelKeys) {
        // The keys are independent of one another: with several pressed in one pass, each runs its
        // command once, in table order.
        if (!pressed(pass, unit, key.key)) continue;
        if (key.key == BUTTON_430_530_PUSH_CURSOR && !cursorWorks) continue;
        command(pass, key.commands[unit]).oneTimeCommand();
    }
    for (const PageKnob& knob : kPageKnobs) {
        const Knob turn = readKnob(pass, knob.encoder, unit);
        // The pass decides here whether the reading acts, whereas the frequency knobs in radioPart
        // look at the change alone.
        if (pass.acts(turn.result)) runSteps(pass, knob, unit, turn.step);
    }
}

// No refresh re-applies the frequency knobs, and the radios' power is not
// asked: the unit tunes what its COM/NAV selection shows.
void radioPart(FlightPass& pass, std::uint8_t unit) {
    for (const UnitKey& key : kRadioKeys)
        if (pressed(pass, unit, key.key)) command(pass, key.commands[unit]).oneTimeCommand();
    const Knob coarse = readKnob(pass, ENCODER_430_530_COARSE_FREQUENCY, unit);
    const Knob fine = readKnob(pass, ENCODER_430_530_FINE_FREQUENCY, unit);
    // With neither knob turned the function leaves before it touches a standby, so a quiet pass
    // does not write a frequency.
    if (!coarse.changed() && !fine.changed()) return;
    // A knob that did not change counts as 0. Otherwise a turn of one knob could also apply
    // whatever step the other one still reports.
    const std::int32_t coarseStep = coarse.changed() ? coarse.step : 0, fineStep = fine.changed() ? fine.step : 0;
    const std::int32_t* selection = boundIntArray<"sim/cockpit/g430/g430_nav_com_sel">(pass.bindings()).getIntArray();
    // Without a selection array the value becomes -1, which matches neither COM nor NAV, so the
    // turn is dropped instead of tuning a guessed radio.
    const std::int32_t radio = selection ? selection[unit] : -1;
    const RadioSpacing& spacing = pass.state.radios.spacing;
    if (radio == kTunesCom) {
        SimData& standby = data(pass, kComStandby[unit]);
        // Coarse and fine go into one calculation and one write, so turning both in a pass gives a
        // single new standby. From 11800 one fine detent gives 11802, or 11805 when the spacing is
        // set to 50 kHz.
        standby.setInt(stepComFrequency(standby.getInt(), coarseStep, fineStep, spacing));
    } else if (radio == kTunesNav) {
        SimData& standby = data(pass, kNavStandby[unit]);
        standby.setInt(stepNavFrequency(standby.getInt(), coarseStep, fineStep, spacing));
    }
}

// Takes the claims of both units joined together. A bezel claimed on either unit therefore mirrors
// the bezel rows for both, and the claimer picks its unit by the array index.
void mirrorControls(FlightPass& pass, std::int32_t claims) {
    // The drawing plug-in asks for the mirror through this dataref. While it reads 0 no array is
    // touched, whatever is claimed.
    if (boundInt<"AXO/avionics/axo_430/admin/update_hid_control_datarefs">(pass.bindings()).getInt() == 0) return;
    for (const MirrorRow& row : kMirrorRows) {
        if (row.group == MirrorGroup::kBezel && !(claims & kClaimsBezel)) continue;
        if (row.group == MirrorGroup::kRadio && !(claims & kClaimsRadio)) continue;
        SimDataIntArray& array = intArray(pass, row.array);
        // Encoder entries add up turns, so -5 followed by three detents becomes -2. Switch entries
        // take the switch's reading instead, 1 for a key held down.
        if (row.encoder)
            applyEncoderBankToArray(pass, row.item, array, kMirrorEncoderSelectors, 0, 0);
        else
            readSwitchBankToArray(pass, row.item, array);
    }
}

void receiverFailures(FlightPass& pass) {
    // With the group off the function returns before the counts are fetched, so it neither clears
    // them nor writes an integrity value.
    if (!pass.state.handover.gpsFailureGroupOn) return;
    for (const ReceiverFailure& failure : kReceiverFailures) {
        std::int32_t begins = 0, ends = 0;
        // Fetching also clears the counts, so a release acts on one pass and is not applied again
        // on the next.
        command(pass, failure.command).getAndClearCounts(begins, ends);
        // Only the release counts, and several releases in a pass still write the level once. If
        // LVL1 and LVL4 of a receiver are both released, 1 is written first and 4 after it, so 4
        // stays.
        if (ends != 0) data(pass, failure.integrity).setInt(failure.level);
    }
}

}  // namespace

PassFlow gpsBezels(FlightPass& pass) {
    // A missing owner array is read as no claims, which leaves both units with this code.
    const std::int32_t* owners = boundIntArray<"AXO/avionics/axo_430/admin/axo_430_owner">(pass.bindings()).getIntArray();
    const std::array<std::int32_t, 2> claims = {owners ? owners[0] : 0, owners ? owners[1] : 0};
    // An owner value of 1 takes the bezel and leaves the radio part here, 2 does the reverse, and
    // 3 takes both. The units are judged separately, so a claim on one does not silence the other.
    for (const std::uint8_t unit : {0, 1})
        if (!(claims[unit] & kClaimsBezel)) bezel(pass, unit);
    for (const std::uint8_t unit : {0, 1})
        if (!(claims[unit] & kClaimsRadio)) radioPart(pass, unit);
    // Runs after the direct handling and is given the union of the claims: owners 1 and 2 together
    // make 3, which mirrors both claimed groups.
    mirrorControls(pass, claims[0] | claims[1]);
    receiverFailures(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
