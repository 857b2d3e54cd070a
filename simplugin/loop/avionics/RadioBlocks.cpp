/*
 * Runs the COM and NAV heads of the radio panel once per pass, then the ADF, DME and transponder
 * heads. Both sides go through the same functions, which take their item ids, binding rows and
 * masks from kHeads. Within a side the order matters: the button and the supply nodes settle the
 * power items first, and audio, tuning and displays then read those items back. What the panel
 * shows is kept in pass.state.radios, so digits go out on a difference and a dark group is blanked
 * once. The ident states live in pass.state.audio, where both heads share the last selection
 * written.
 */
#include "simplugin/loop/avionics/RadioBlocks.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"

namespace axo {

namespace {

// The size_t members are binding rows: the two flip commands go to command(), the others,
// identFlag among them, to data().
struct HeadItems {
    std::uint16_t onButton, comFlip, navRadial, navFlip, navIdent;
    std::uint16_t comCoarse, comFine, navCoarse, navFine;
    std::size_t comPower, navPower, comActive, comStandby, navActive, navStandby, bearing, audioCom, audioNav;
    std::size_t comFlipCommand, navFlipCommand, identFlag;
    std::uint8_t comGroup, navGroup;
    std::uint32_t comAudioBit, navAudioBit;
    std::int32_t identOn;  // the head's ident state when on (0 NAV1, 1 NAV2)
};

// Indexed by side, 0 or 1. The initialisers are positional and must follow the order of HeadItems:
// many neighbours share a type, so two swapped ones would still compile and work the wrong item.
constexpr HeadItems kHeads[2] = {
    {BUTTON_COM1_ON, BUTTON_COM1_ACTIVE_STANDBY, BUTTON_NAV1_RADIAL, BUTTON_NAV1_ACTIVE_STANDBY, BUTTON_NAV1_IDENT,
     ENCODER_COM1_COARSE_FREQUENCY, ENCODER_COM1_FINE_FREQUENCY, ENCODER_NAV1_COARSE_FREQUENCY,
     ENCODER_NAV1_FINE_FREQUENCY, bindingRow("sim/cockpit2/radios/actuators/com1_power"),
     bindingRow("sim/cockpit2/radios/actuators/nav1_power"), bindingRow("sim/cockpit2/radios/actuators/com1_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/nav1_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"),
     bindingRow("sim/cockpit2/radios/indicators/nav1_bearing_deg_mag"),
     bindingRow("sim/cockpit2/radios/actuators/audio_selection_com1"),
     bindingRow("sim/cockpit2/radios/actuators/audio_selection_nav1"), bindingRow("sim/radios/com1_standy_flip"),
     bindingRow("sim/radios/nav1_standy_flip"), bindingRow("AXO/avionics/nav/nav1_ident"), kGroupCom1, kGroupNav1, 0x2,
     0x8, 0},
    {BUTTON_COM2_ON, BUTTON_COM2_ACTIVE_STANDBY, BUTTON_NAV2_RADIAL, BUTTON_NAV2_ACTIVE_STANDBY, BUTTON_NAV2_IDENT,
     ENCODER_COM2_COARSE_FREQUENCY, ENCODER_COM2_FINE_FREQUENCY, ENCODER_NAV2_COARSE_FREQUENCY,
     ENCODER_NAV2_FINE_FREQUENCY, bindingRow("sim/cockpit2/radios/actuators/com2_power"),
     bindingRow("sim/cockpit2/radios/actuators/nav2_power"), bindingRow("sim/cockpit2/radios/actuators/com2_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/com2_standby_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/nav2_frequency_hz"),
     bindingRow("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"),
     bindingRow("sim/cockpit2/radios/indicators/nav2_bearing_deg_mag"),
     bindingRow("sim/cockpit2/radios/actuators/audio_selection_com2"),
     bindingRow("sim/cockpit2/radios/actuators/audio_selection_nav2"), bindingRow("sim/radios/com2_standy_flip"),
     bindingRow("sim/radios/nav2_standy_flip"), bindingRow("AXO/avionics/nav/nav2_ident"), kGroupCom2, kGroupNav2, 0x4,
     0x10, 1},
};

// Must differ from both identOn values, since 0 already means that the NAV1 ident is on.
constexpr std::int32_t kIdentOff = 9;

SimData& data(FlightPass& pass, std::size_t row) { return *pass.bindings().data(row); }
SimCommand& command(FlightPass& pass, std::size_t row) { return *pass.bindings().command(row); }

// A knob pair retunes on a change of either, or on a refresh with either present.
bool retunes(const FlightPass& pass, const Knob& coarse, const Knob& fine) {
    return coarse.result == kChanged || fine.result == kChanged ||
           (pass.refreshing() && (coarse.result != kAbsent || fine.result != kAbsent));
}

// Without a status word no bit counts as set, so comAudio deselects the COM audio and navIdent
// leaves the selection alone.
std::uint32_t audioStatus(const FlightPass& pass) {
    return pass.context.audioPanelStatus ? *pass.context.audioPanelStatus : 0;
}

bool powered(FlightPass& pass, int node) { return nodePower(pass, node).powered != 0; }
bool powerChanged(FlightPass& pass, std::initializer_list<int> nodes) {
    bool changed = false;
    // The node is read before the "or", so each node in the list is asked even after an earlier
    // one has reported a change.
    for (int node : nodes) changed = nodePower(pass, node).changed || changed;
    return changed;
}

// The mark left after blanking stops headDisplays from blanking the group again and makes the
// first powered pass write its digits afresh.
void blankRadioGroup(FlightPass& pass, std::uint8_t group) {
    blankGroup(pass, group);
    forgetRadioDisplay(pass.state.radios, group);
}

bool needsShowing(const ShownPair& shown, std::int32_t first, std::int32_t second) {
    return shown.blanked || shown.first != first || shown.second != second;
}
// Success stores the pair and ends the blanked state; after a failure needsShowing goes on
// comparing with the numbers last accepted.
void remember(ShownPair& shown, int result, std::int32_t first, std::int32_t second) {
    if (result != 0) return;  // sent again next pass
    shown = ShownPair{first, second, 0};
}

// A head has power when its own switch and its feed are both on. The items are written on a press,
// a refresh or a node change, so each node list must name every node its expression reads; one
// left out could change alone and leave the power item stale.
void headPower(FlightPass& pass, int side, bool buttonPressed) {
    const HeadItems& items = kHeads[side];
    const bool on = pass.state.radios.heads[static_cast<std::size_t>(side)].powerOn != 0;
    // A press counts as a refresh because powerOn has just flipped, while no node need have
    // changed.
    const bool refresh = buttonPressed || pass.refreshing();
    if (side == 0) {
        if (refresh || powerChanged(pass, {CB_COM_1, CB_COM1_NAV1_GPS}))
            data(pass, items.comPower).setInt(on && powered(pass, CB_COM_1) && powered(pass, CB_COM1_NAV1_GPS));
        if (refresh || powerChanged(pass, {CB_NAV1, CB_COM1_NAV1_GPS, CB_GPS_NAV_1, CB_NAV1_ESS})) {
            // CB_NAV1_ESS is enough by itself; without it the other three must all be powered, so
            // losing CB_GPS_NAV_1 then turns NAV1 off but not COM1.
            const bool feed = powered(pass, CB_NAV1_ESS) ||
                              (powered(pass, CB_NAV1) && powered(pass, CB_COM1_NAV1_GPS) && powered(pass, CB_GPS_NAV_1));
            data(pass, items.navPower).setInt(on && feed);
        }
        return;
    }
    // COM2 and NAV2 hang on the same two nodes, so one value serves both.
    if (refresh || powerChanged(pass, {CB_COM_2, CB_COM2_NAV2_GPS})) {
        const std::int32_t power = on && powered(pass, CB_COM_2) && powered(pass, CB_COM2_NAV2_GPS);
        data(pass, items.comPower).setInt(power);
        data(pass, items.navPower).setInt(power);
    }
}

void comAudio(FlightPass& pass, const HeadItems& items, bool comPowered) {
    // With status 0x402, COM1 (mask 0x2) gives 1 and COM2 (mask 0x4) gives 0; an unpowered COM
    // gives 0 whatever the word says.
    const std::int32_t selected = comPowered && (audioStatus(pass) & items.comAudioBit) ? 1 : 0;
    SimData& audio = data(pass, items.audioCom);
    if (audio.getInt() != selected) audio.setInt(selected);
}

// The ident button of a NAV head, and ident choices other software made.
void navIdent(FlightPass& pass, const HeadItems& items, bool identPressed) {
    // The first source that applies wins: the button, then a flag that differs from the one last
    // published, then a selection that differs from the one last written. For NAV2, a press in
    // state 9 gives state 1 and flag 1; the next press gives 9 and flag 0.
    AudioState& audio = pass.state.audio;
    std::int32_t& state = items.identOn == 0 ? audio.nav1Ident : audio.nav2Ident;
    std::int32_t& published = items.identOn == 0 ? audio.nav1FlagPublished : audio.nav2FlagPublished;
    SimData& flag = data(pass, items.identFlag);
    SimDataInt& selection = boundInt<"AXO/avionics/radios/AXO_audio_nav_selection">(pass.bindings());
    const std::int32_t before = state;
    if (identPressed) {
        state = state == items.identOn ? kIdentOff : items.identOn;
    } else if (flag.getInt() != published) {
        // Taken over even if the state stays as it was, so the same foreign value does not count
        // as new on the next pass. Any value but 0 means on.
        published = flag.getInt();
        state = published ? items.identOn : kIdentOff;
    } else if (const std::int32_t chosen = selection.getInt();
               chosen != audio.navSelection && (chosen == items.identOn || chosen == kIdentOff)) {
        // The other head's number is passed over: a selection of 0 does not turn the NAV2 ident
        // off.
        state = chosen;
    }
    if (state == before) return;
    published = state == items.identOn ? 1 : 0;
    flag.setInt(published);
    // While the audio panel does not have this NAV selected, the flag alone carries the new state;
    // the selection and the NAV audio stay as they are.
    if (!(audioStatus(pass) & items.navAudioBit)) return;
    // Recorded together with the write below, so neither head takes it for another program's
    // choice. When NAV1 goes off and writes 9, NAV2 finds 9 equal to navSelection and keeps its
    // ident.
    audio.navSelection = state;
    selection.setInt(state);
    data(pass, items.audioNav).setInt(state == items.identOn ? 1 : 0);
}

// The inputs are read before the power test, so a knob turned while the radio is off is read in
// that pass and has no effect on the standby frequency.
void tuneCom(FlightPass& pass, const HeadItems& items) {
    const Knob coarse = readKnob(pass, items.comCoarse), fine = readKnob(pass, items.comFine);
    const bool flip = pressed(pass, 0, items.comFlip);
    if (!data(pass, items.comPower).getInt()) return;
    if (retunes(pass, coarse, fine)) {
        SimData& standby = data(pass, items.comStandby);
        standby.setInt(stepComFrequency(standby.getInt(), coarse.step, fine.step, pass.state.radios.spacing));
    }
    if (flip) command(pass, items.comFlipCommand).oneTimeCommand();
}

// As in tuneCom, the inputs are read first and dropped when the power is off, so an unpowered head
// changes neither its mode nor its ident.
void tuneNav(FlightPass& pass, const HeadItems& items, RadioHead& head) {
    const Knob coarse = readKnob(pass, items.navCoarse), fine = readKnob(pass, items.navFine);
    const bool radial = pressed(pass, 0, items.navRadial);
    const bool flip = pressed(pass, 0, items.navFlip);
    const bool ident = pressed(pass, 0, items.navIdent);
    if (!data(pass, items.navPower).getInt()) return;
    navIdent(pass, items, ident);
    // Flipped before the knobs are applied: a press and a turn in the same pass already tune in
    // the new mode, the active frequency in radial mode and the standby one otherwise.
    if (radial) head.radialMode ^= 1;
    if (retunes(pass, coarse, fine)) {
        SimData& tuned = data(pass, head.radialMode ? items.navActive : items.navStandby);
        tuned.setInt(stepNavFrequency(tuned.getInt(), coarse.step, fine.step, pass.state.radios.spacing));
    }
    // In radial mode the right display holds the radial instead of the standby frequency, and a
    // flip press is ignored.
    if (flip && !head.radialMode) command(pass, items.navFlipCommand).oneTimeCommand();
}

// The radial is the opposite of the bearing, 1 to 360 for whole bearings from 0 to 360: 0 gives
// 180, 180 gives 360 and 270 gives 450, then 90. A single turn is taken off, which is enough for
// that range.
std::int32_t radialOf(float bearing) {
    // The limits also keep the addition of 180 from overflowing on an absurd bearing.
    std::int32_t radial = saturatedInt(bearing, -1.0e6, 1.0e6) + 180;
    if (radial > 360) radial -= 360;
    return radial;
}

void headDisplays(FlightPass& pass, const HeadItems& items, RadioHead& head, int side) {
    if (data(pass, items.comPower).getInt()) {
        const std::int32_t active = data(pass, items.comActive).getInt(), standby = data(pass, items.comStandby).getInt();
        if (needsShowing(head.com, active, standby))
            remember(head.com, side == 0 ? showCom1Frequencies(pass, active, standby)
                                         : showCom2Frequencies(pass, active, standby),
                     active, standby);
    } else if (!head.com.blanked) {
        // Reached once per power loss, since blankRadioGroup sets the blanked mark tested above.
        blankRadioGroup(pass, items.comGroup);
    }
    if (!data(pass, items.navPower).getInt()) {
        if (!head.nav.blanked) blankRadioGroup(pass, items.navGroup);
        return;
    }
    const std::int32_t active = data(pass, items.navActive).getInt();
    const bool course = head.radialMode != 0;
    const std::int32_t second =
        course ? radialOf(data(pass, items.bearing).getFloat()) : data(pass, items.navStandby).getInt();
    // A mode change rewrites the right display even when the numbers agree.
    if (!needsShowing(head.nav, active, second) && (head.radial == second) == course) return;
    const int result = side == 0 ? showNav1Frequencies(pass, active, second, course)
                                 : showNav2Frequencies(pass, active, second, course);
    remember(head.nav, result, active, second);
    // The value 1000 lies outside the radials of ordinary bearings, so it marks standby mode. On
    // entering course mode with radial 90, 1000 differs from 90 and the display is rewritten;
    // after that 90 equals 90 and the pass returns early.
    head.radial = course ? second : 1000;
}

void comNavHead(FlightPass& pass, int side) {
    const HeadItems& items = kHeads[side];
    RadioHead& head = pass.state.radios.heads[static_cast<std::size_t>(side)];
    const bool on = pressed(pass, 0, items.onButton);
    // Must come before headPower, which reads the switch state and is told of the press.
    if (on) head.powerOn ^= 1;
    headPower(pass, side, on);
    const bool comPowered = data(pass, items.comPower).getInt() != 0;
    comAudio(pass, items, comPowered);
    tuneCom(pass, items);
    tuneNav(pass, items, head);
    headDisplays(pass, items, head, side);
}

}  // namespace

Knob readKnob(FlightPass& pass, std::uint16_t item, std::uint8_t selector) {
    Knob knob;
    // Both start at 0, so a call that leaves them untouched hands zeros to knobStep.
    std::int32_t fine = 0, fast = 0;
    knob.result = pass.devices().getDigitalEncoder(selector, item, fine, fast);
    knob.step = knobStep(fine, fast);
    return knob;
}

// COM and NAV keep their numbers and are marked blanked, which alone forces a rewrite. DME and ADF
// get their shown pair and mode reset, and the transponder its whole state. Other groups hold
// nothing here and are ignored.
void forgetRadioDisplay(RadioState& radios, std::uint8_t group) {
    switch (group) {
    case kGroupCom1: radios.heads[0].com.blanked = 1; break;
    case kGroupCom2: radios.heads[1].com.blanked = 1; break;
    case kGroupNav1: radios.heads[0].nav.blanked = 1; break;
    case kGroupNav2: radios.heads[1].nav.blanked = 1; break;
    case kGroupDme: radios.dme.shown = ShownPair{}; radios.dme.shownMode = -1; break;
    case kGroupAdf: radios.adf.shown = ShownPair{}; radios.adf.shownMode = 0; break;
    case kGroupTransponder: radios.transponder = TransponderState{}; break;
    default: break;
    }
}

void comNavHeads(FlightPass& pass) {
    comNavHead(pass, 0);
    comNavHead(pass, 1);
}

PassFlow radios(FlightPass& pass) {
    comNavHeads(pass);
    adfHead(pass);
    dmeHead(pass);
    transponderHead(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
