/*
 * Runs both GPS units once per pass, unit 0 from selector 0 and unit 1 from selector 1. Two owner
 * bits per unit decide whether its bezel and its frequency controls are sent to the simulator or
 * left alone. Buttons and select knobs go through tables that pair a control with a command row
 * for each unit, while the frequency knobs change a standby frequency directly. Publishing comes
 * last and looks at the owner bits of both units together, so the same bits that silence a control
 * here open its path to the arrays.
 */
#include "aircraftprofile/loop/avionics/GpsBlocks.h"

#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <algorithm>
#include <cstdlib>

namespace axo::plovane {

namespace {

// Bits of one unit's owner value: 1 takes the bezel, 2 the frequency controls, 3 both, and 0
// leaves everything to the simulator.
constexpr std::int32_t kBezelOwned = 0x1, kFrequenciesOwned = 0x2;

struct ButtonCommand {
    std::uint16_t button;
    std::size_t command[2];  // unit 1, unit 2
};
// Adjacent string literals join, so GPS_COMMANDS("direct") becomes the rows of
// sim/GPS/g430n1_direct and sim/GPS/g430n2_direct, in the order that the unit number indexes.
#define GPS_COMMANDS(suffix) {baronRow("sim/GPS/g430n1_" suffix), baronRow("sim/GPS/g430n2_" suffix)}
// Range and zoom run in opposite directions: a smaller range shows a closer view, so the
// range-down button sends zoom_in and range-up sends zoom_out.
constexpr ButtonCommand kBezelButtons[] = {
    {BUTTON_430_530_RANGE_DN, GPS_COMMANDS("zoom_in")},    {BUTTON_430_530_RANGE_UP, GPS_COMMANDS("zoom_out")},
    {BUTTON_430_530_CDI, GPS_COMMANDS("cdi")},             {BUTTON_430_530_OBS, GPS_COMMANDS("obs")},
    {BUTTON_430_530_MESSAGE, GPS_COMMANDS("msg")},         {BUTTON_430_530_FLIGHT_PLAN, GPS_COMMANDS("fpl")},
    {BUTTON_430_530_PROCEDURES, GPS_COMMANDS("proc")},     {BUTTON_430_530_DIRECT_TO, GPS_COMMANDS("direct")},
    {BUTTON_430_530_MENU, GPS_COMMANDS("menu")},           {BUTTON_430_530_CLEAR, GPS_COMMANDS("clr")},
    {BUTTON_430_530_ENTER, GPS_COMMANDS("ent")},
};
// Kept apart from the bezel buttons because these follow the other owner bit: a program may own
// the bezel while these three still command the simulator.
constexpr ButtonCommand kFrequencyButtons[] = {
    {BUTTON_430_530_PUSH_CV, GPS_COMMANDS("nav_com_tog")},
    {BUTTON_430_530_COM_FLIP, GPS_COMMANDS("com_ff")},
    {BUTTON_430_530_NAV_FLIP, GPS_COMMANDS("nav_ff")},
};
struct KnobCommands {
    std::uint16_t knob;
    std::size_t up[2], down[2];
};
constexpr KnobCommands kSelectKnobs[] = {
    {ENCODER_430_530_COARSE_SELECT, GPS_COMMANDS("chapter_up"), GPS_COMMANDS("chapter_dn")},
    {ENCODER_430_530_FINE_SELECT, GPS_COMMANDS("page_up"), GPS_COMMANDS("page_dn")},
};
#undef GPS_COMMANDS

struct UnitRadios {
    std::size_t comStandby, navStandby;
};
constexpr UnitRadios kUnitRadios[2] = {
    {baronRow("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz")},
    {baronRow("sim/cockpit2/radios/actuators/com2_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz")},
};

// The published arrays and the control each mirrors, by owner bit.
struct PublishedControl {
    std::uint16_t item;
    std::size_t array;
    bool knob;
    // The bit is tested against both units' owner values joined together, not against one unit's.
    std::int32_t ownerBit;  // 0: always copied
};
// The rows with owner bit 0 are the volume knobs and the squelch and ident pushes. They have no
// simulator command in the tables above, so publishing them cannot make a control act twice.
constexpr PublishedControl kPublished[] = {
    {BUTTON_430_530_PUSH_CURSOR, baronRow("AXO/avionics/axo_430/buttons/cursor"), false, kBezelOwned},
    {BUTTON_430_530_RANGE_UP, baronRow("AXO/avionics/axo_430/buttons/range_up"), false, kBezelOwned},
    {BUTTON_430_530_RANGE_DN, baronRow("AXO/avionics/axo_430/buttons/range_dn"), false, kBezelOwned},
    {BUTTON_430_530_DIRECT_TO, baronRow("AXO/avionics/axo_430/buttons/direct_to"), false, kBezelOwned},
    {BUTTON_430_530_MENU, baronRow("AXO/avionics/axo_430/buttons/menu"), false, kBezelOwned},
    {BUTTON_430_530_CLEAR, baronRow("AXO/avionics/axo_430/buttons/clear"), false, kBezelOwned},
    {BUTTON_430_530_ENTER, baronRow("AXO/avionics/axo_430/buttons/enter"), false, kBezelOwned},
    {BUTTON_430_530_CDI, baronRow("AXO/avionics/axo_430/buttons/cdi"), false, kBezelOwned},
    {BUTTON_430_530_OBS, baronRow("AXO/avionics/axo_430/buttons/obs"), false, kBezelOwned},
    {BUTTON_430_530_MESSAGE, baronRow("AXO/avionics/axo_430/buttons/message"), false, kBezelOwned},
    {BUTTON_430_530_FLIGHT_PLAN, baronRow("AXO/avionics/axo_430/buttons/flight_plan"), false, kBezelOwned},
    {BUTTON_430_530_PROCEDURES, baronRow("AXO/avionics/axo_430/buttons/procedures"), false, kBezelOwned},
    {BUTTON_530_VERTICAL_NAV, baronRow("AXO/avionics/axo_430/buttons/vertical_nav"), false, kBezelOwned},
    {ENCODER_430_530_COARSE_SELECT, baronRow("AXO/avionics/axo_430/encoders/coarse_select"), true, kBezelOwned},
    {ENCODER_430_530_FINE_SELECT, baronRow("AXO/avionics/axo_430/encoders/fine_select"), true, kBezelOwned},
    {BUTTON_430_530_PUSH_SQUELCH, baronRow("AXO/avionics/axo_430/buttons/push_squelch"), false, 0},
    {BUTTON_430_530_PUSH_IDENT, baronRow("AXO/avionics/axo_430/buttons/push_ident"), false, 0},
    {ENCODER_430_530_COM_VOLUME, baronRow("AXO/avionics/axo_430/encoders/com_volume"), true, 0},
    {ENCODER_430_530_VLOC_VOLUME, baronRow("AXO/avionics/axo_430/encoders/vloc_volume"), true, 0},
    {BUTTON_430_530_PUSH_CV, baronRow("AXO/avionics/axo_430/buttons/push_cv"), false, kFrequenciesOwned},
    {BUTTON_430_530_COM_FLIP, baronRow("AXO/avionics/axo_430/buttons/com_flip"), false, kFrequenciesOwned},
    {BUTTON_430_530_NAV_FLIP, baronRow("AXO/avionics/axo_430/buttons/nav_flip"), false, kFrequenciesOwned},
    {ENCODER_430_530_COARSE_FREQUENCY, baronRow("AXO/avionics/axo_430/encoders/coarse_freq"), true, kFrequenciesOwned},
    {ENCODER_430_530_FINE_FREQUENCY, baronRow("AXO/avionics/axo_430/encoders/fine_freq"), true, kFrequenciesOwned},
};
constexpr int kPublishedElements = 50;

// Sends one command per step up to the cap: 20 steps send 16 commands, and the remaining 4 are
// dropped, not carried into the next pass. Zero or a negative count sends nothing.
void repeat(PlovanePass& pass, std::size_t command, std::int32_t times) {
    for (std::int32_t n = std::min(times, kMaxGpsKnobSteps); n > 0; --n) commandAt(pass, command).oneTimeCommand();
}

void bezel(PlovanePass& pass, std::uint8_t unit) {
    // Written on each pass in which unit 0's bezel is not owned, so a power value of 0 set
    // elsewhere is overwritten. Unit 1 has no such write, and an owner of unit 0's bezel takes
    // over the power value as well.
    if (unit == 0) boundInt<"sim/cockpit2/radios/actuators/gps_power">(pass.bindings()).setInt(1);
    for (const ButtonCommand& button : kBezelButtons)
        if (pressed(pass, unit, button.button)) commandAt(pass, button.command[unit]).oneTimeCommand();
    for (const KnobCommands& knob : kSelectKnobs) {
        const Knob turn = knobOn(pass, unit, knob.knob);
        if (!pass.acts(turn.result)) continue;
        // The sign picks the command and the size the number of repeats: -3 sends the down command
        // three times. A reading of 0 steps falls to the down side but repeats it zero times.
        repeat(pass, turn.steps > 0 ? knob.up[unit] : knob.down[unit], std::abs(turn.steps));
    }
}

void frequencyControls(PlovanePass& pass, std::uint8_t unit) {
    for (const ButtonCommand& button : kFrequencyButtons)
        if (pressed(pass, unit, button.button)) commandAt(pass, button.command[unit]).oneTimeCommand();
    const Knob coarse = knobOn(pass, unit, ENCODER_430_530_COARSE_FREQUENCY);
    const Knob fine = knobOn(pass, unit, ENCODER_430_530_FINE_FREQUENCY);
    // A reported change is required here, so a knob that is merely present does not rewrite the
    // standby frequency.
    if (!coarse.changed() && !fine.changed()) return;
    // Each knob is judged by itself, so when one of them moved the other contributes 0 whatever
    // its steps hold.
    const std::int32_t coarseSteps = coarse.changed() ? coarse.steps : 0, fineSteps = fine.changed() ? fine.steps : 0;
    const std::int32_t* selection = boundIntArray<"sim/cockpit/g430/g430_nav_com_sel">(pass.bindings()).getIntArray();
    // An unreadable selection becomes -1, which matches neither branch: the turn is then dropped
    // and no radio is tuned. The same happens for a selection other than 0 (COM) or 1 (NAV).
    const std::int32_t chosen = selection ? selection[unit] : -1;
    if (chosen == 0) {
        SimData& standby = dataAt(pass, kUnitRadios[unit].comStandby);
        standby.setInt(stepComFrequency(standby.getInt(), coarseSteps, fineSteps, radioSpacing(pass)));
    } else if (chosen == 1) {
        SimData& standby = dataAt(pass, kUnitRadios[unit].navStandby);
        standby.setInt(stepNavFrequency(standby.getInt(), coarseSteps, fineSteps, radioSpacing(pass)));
    }
}

// Expects the owner bits of both units joined by OR. With owners 1 and 0 the joined value is 1, so
// bezel rows are copied and frequency rows skipped; with 1 and 2 it is 3 and every row is copied.
void publishControls(PlovanePass& pass, std::int32_t owners) {
    for (const PublishedControl& control : kPublished) {
        if (control.ownerBit != 0 && !(owners & control.ownerBit)) continue;
        // The cast is unchecked, so each array row in kPublished must name an integer array
        // dataref. A row of another type would compile and then be used as the wrong class.
        auto& array = static_cast<SimDataIntArray&>(dataAt(pass, control.array));
        if (control.knob) {
            applyEncoderBankToArray(pass.devices(), control.item, array, kPublishedElements, 0, 0);
        } else {
            readSwitchBankToArray(pass.devices(), control.item, array);
        }
    }
}

}  // namespace

PassFlow gpsUnits(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    const std::int32_t* owner = boundIntArray<"AXO/avionics/axo_430/admin/axo_430_owner">(b).getIntArray();
    // If the owner array cannot be read, both units count as not owned and their controls keep
    // working in the simulator.
    const std::int32_t owners[2] = {owner ? owner[0] : 0, owner ? owner[1] : 0};
    for (std::uint8_t unit = 0; unit < 2; ++unit) {
        if (!(owners[unit] & kBezelOwned)) bezel(pass, unit);
        if (!(owners[unit] & kFrequenciesOwned)) frequencyControls(pass, unit);
    }
    // Publishing depends on this flag alone. With the flag at 0 an owned control goes neither to
    // the simulator nor to the arrays.
    if (boundInt<"AXO/avionics/axo_430/admin/update_hid_control_datarefs">(b).getInt() != 0)
        publishControls(pass, owners[0] | owners[1]);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
