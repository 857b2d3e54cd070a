/*
 * Runs the two COM/NAV heads once per pass. The power button and the breakers decide a head's
 * power datarefs, which are then read back and gate its audio, tuning, ident and displays.
 * RadioState remembers what each display last showed, so digits are sent when a value differs or
 * the display was blanked. Forgetting that memory is therefore the way to force a full redraw. The
 * kHeads table supplies the items and dataref rows, so the same functions serve both sides.
 */
#include "aircraftprofile/loop/avionics/RadioBlocks.h"

#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/avionics/AvionicsState.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"
#include "simplugin/loop/pass/PassItems.h"

#include <initializer_list>

namespace axo::plovane {

namespace {

// Everything that differs between the two heads. The std::size_t members are row indexes for
// dataAt and commandAt, the 16-bit ones are panel item ids. kHeads fills the members by position,
// so a reordering here must be repeated in both of its rows.
struct HeadItems {
    std::uint16_t onButton, comFlip, radialButton, navFlip, identButton;
    std::uint16_t comCoarse, comFine, navCoarse, navFine;
    std::size_t comPower, navPower, comActive, comStandby, navActive, navStandby, bearing, comAudio, navAudio;
    std::size_t comFlipCommand, navFlipCommand, identFlag;
    std::uint8_t comGroup, navGroup;
    // Masks tested against audioStatus: 0x2 and 0x8 for the first head, 0x4 and 0x10 for the
    // second.
    std::uint32_t comAudioBit, navAudioBit;
    std::int32_t identMode;  // the head's audio mode with ident on
    int comBreaker, sharedBreaker, navBreaker, gpsBreaker;
};

// Indexed by side. identMode is 0 in the first row and 1 in the second, and navIdent also uses it
// to pick the head's fields in RadioState.
constexpr HeadItems kHeads[2] = {
    {BUTTON_COM1_ON, BUTTON_COM1_ACTIVE_STANDBY, BUTTON_NAV1_RADIAL, BUTTON_NAV1_ACTIVE_STANDBY, BUTTON_NAV1_IDENT,
     ENCODER_COM1_COARSE_FREQUENCY, ENCODER_COM1_FINE_FREQUENCY, ENCODER_NAV1_COARSE_FREQUENCY,
     ENCODER_NAV1_FINE_FREQUENCY, baronRow("sim/cockpit2/radios/actuators/com1_power"),
     baronRow("sim/cockpit2/radios/actuators/nav1_power"), baronRow("sim/cockpit2/radios/actuators/com1_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav1_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/indicators/nav1_bearing_deg_mag"),
     baronRow("sim/cockpit2/radios/actuators/audio_selection_com1"),
     baronRow("sim/cockpit2/radios/actuators/audio_selection_nav1"), baronRow("sim/radios/com1_standy_flip"),
     baronRow("sim/radios/nav1_standy_flip"), baronRow("AXO/avionics/nav/nav1_ident"), kGroupCom1, kGroupNav1, 0x2, 0x8,
     0, CB_COM_1, CB_COM1_NAV1_GPS, CB_NAV1, CB_GPS_NAV_1},
    {BUTTON_COM2_ON, BUTTON_COM2_ACTIVE_STANDBY, BUTTON_NAV2_RADIAL, BUTTON_NAV2_ACTIVE_STANDBY, BUTTON_NAV2_IDENT,
     ENCODER_COM2_COARSE_FREQUENCY, ENCODER_COM2_FINE_FREQUENCY, ENCODER_NAV2_COARSE_FREQUENCY,
     ENCODER_NAV2_FINE_FREQUENCY, baronRow("sim/cockpit2/radios/actuators/com2_power"),
     baronRow("sim/cockpit2/radios/actuators/nav2_power"), baronRow("sim/cockpit2/radios/actuators/com2_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/com2_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav2_frequency_hz"),
     baronRow("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"),
     baronRow("sim/cockpit2/radios/indicators/nav2_bearing_deg_mag"),
     baronRow("sim/cockpit2/radios/actuators/audio_selection_com2"),
     baronRow("sim/cockpit2/radios/actuators/audio_selection_nav2"), baronRow("sim/radios/com2_standy_flip"),
     baronRow("sim/radios/nav2_standy_flip"), baronRow("AXO/avionics/nav/nav2_ident"), kGroupCom2, kGroupNav2, 0x4, 0x10,
     1, CB_COM_2, CB_COM2_NAV2_GPS, CB_NAV2, CB_GPS_NAV_2},
};

bool anyPowerChanged(PlovanePass& pass, std::initializer_list<int> nodes) {
    bool changed = false;
    // The nodePower call stands left of the ||, so each node is read even after a change was
    // found.
    for (int node : nodes) changed = nodePower(pass, node).changed || changed;
    return changed;
}

// Writes the power datarefs on a button press, a refresh pass or a change of a breaker involved.
// In other passes they are left alone, so a value set from outside stays until the next such
// event.
void headPower(PlovanePass& pass, const HeadItems& items, bool on, bool buttonPressed, int side) {
    // One power button switches the head's COM and NAV together.
    const bool refresh = buttonPressed || pass.refreshing();
    if (refresh || anyPowerChanged(pass, {items.comBreaker, items.sharedBreaker}))
        dataAt(pass, items.comPower)
            .setInt(on && powered(pass, items.comBreaker) && powered(pass, items.sharedBreaker) ? 1 : 0);
    // The first head's NAV has a second feed, CB_NAV1_ESS, whose change must also lead to a write.
    const bool essential = side == 0;
    if (!refresh && !anyPowerChanged(pass, {items.navBreaker, items.sharedBreaker, items.gpsBreaker}) &&
        !(essential && nodePower(pass, CB_NAV1_ESS).changed))
        return;
    // The essential feed is enough alone. With CB_NAV1 pulled and CB_NAV1_ESS powered, NAV1 stays
    // on; NAV2 needs its three breakers together.
    const bool fed = (essential && powered(pass, CB_NAV1_ESS)) ||
                     (powered(pass, items.navBreaker) && powered(pass, items.sharedBreaker) &&
                      powered(pass, items.gpsBreaker));
    dataAt(pass, items.navPower).setInt(on && fed ? 1 : 0);
}

// Compares first, so a dataref that already holds the value is not written in every pass.
void setIfDiffers(SimData& data, std::int32_t value) {
    if (data.getInt() != value) data.setInt(value);
}

// A COM that is off has its audio forced to 0. With the COM on, a set bit selects the audio, while
// a clear bit leaves the dataref as it is.
void comAudio(PlovanePass& pass, const HeadItems& items, bool comOn) {
    SimData& audio = dataAt(pass, items.comAudio);
    if (!comOn) {
        setIfDiffers(audio, 0);
    } else if (audioStatus(pass) & items.comAudioBit) {
        setIfDiffers(audio, 1);
    }
}

// The ident button, or an outside program's change of the ident dataref.
void navIdent(PlovanePass& pass, const HeadItems& items, bool identPressed) {
    RadioState& radios = pass.state.radios;
    // References, so the code below changes the chosen head's state directly.
    std::uint8_t& mode = items.identMode == 0 ? radios.nav1AudioMode : radios.nav2AudioMode;
    std::int32_t& published = items.identMode == 0 ? radios.nav1IdentPublished : radios.nav2IdentPublished;
    if (identPressed) {
        // A press toggles between this head's ident mode and kIdentOff. It takes precedence over
        // the dataref, which is not compared in the same pass.
        mode = static_cast<std::uint8_t>(mode == kIdentOff ? items.identMode : kIdentOff);
    } else if (const std::int32_t flag = dataAt(pass, items.identFlag).getInt(); flag != published) {
        // Remembering the flag makes one outside change act once. Otherwise an old flag would undo
        // the next button press.
        published = flag;
        mode = static_cast<std::uint8_t>(flag ? items.identMode : kIdentOff);
    }
    // The audio dataref follows the ident mode just while the audio panel has this NAV selected.
    if (audioStatus(pass) & items.navAudioBit) setIfDiffers(dataAt(pass, items.navAudio), mode == items.identMode ? 1 : 0);
}

// On a refresh pass a knob that is present counts even if it was not turned, so the frequency goes
// through the stepper again.
bool retunes(PlovanePass& pass, const Knob& coarse, const Knob& fine) {
    return coarse.changed() || fine.changed() || (pass.refreshing() && (coarse.present() || fine.present()));
}

void tuneCom(PlovanePass& pass, const HeadItems& items, bool comOn) {
    // The knobs and the button are read before the power check, so input from a pass with the
    // radio off is read but has no effect.
    const Knob coarse = knobOn(pass, 0, items.comCoarse), fine = knobOn(pass, 0, items.comFine);
    const bool flip = pressed(pass, 0, items.comFlip);
    if (!comOn) return;
    if (retunes(pass, coarse, fine)) {
        SimData& standby = dataAt(pass, items.comStandby);
        // Steps from the dataref's current value, so a frequency changed in the simulator is the
        // new starting point.
        standby.setInt(stepComFrequency(standby.getInt(), coarse.steps, fine.steps, radioSpacing(pass)));
    }
    // The swap comes after tuning: a turn and a press in one pass first write the new standby and
    // then swap it.
    if (flip) commandAt(pass, items.comFlipCommand).oneTimeCommand();
}

void tuneNav(PlovanePass& pass, const HeadItems& items, RadioHeadState& head, bool navOn) {
    const Knob coarse = knobOn(pass, 0, items.navCoarse), fine = knobOn(pass, 0, items.navFine);
    const bool radial = pressed(pass, 0, items.radialButton);
    const bool flip = pressed(pass, 0, items.navFlip);
    const bool ident = pressed(pass, 0, items.identButton);
    if (!navOn) return;
    navIdent(pass, items, ident);
    // Toggled before tuning, so a press and a turn in the same pass already act on the newly
    // chosen frequency.
    if (radial) head.radial ^= 1;
    if (retunes(pass, coarse, fine)) {
        // In radial mode the right side shows a radial and no standby, so the knobs tune the
        // active frequency and the swap below is ignored.
        SimData& tuned = dataAt(pass, head.radial ? items.navActive : items.navStandby);
        tuned.setInt(stepNavFrequency(tuned.getInt(), coarse.steps, fine.steps, radioSpacing(pass)));
    }
    if (flip && !head.radial) commandAt(pass, items.navFlipCommand).oneTimeCommand();
}

// Gives the reciprocal of the bearing: 90 becomes 270, and 270 becomes 450 and then 90. A bearing
// of 180 gives 360, which is kept and not turned into 0.
std::int32_t radialOf(float bearing) {
    std::int32_t radial = saturatedInt(bearing, -1000, 1000) + 180;
    if (radial > 360) radial -= 360;
    return radial;
}

// A blanked display counts as different even with equal values, since its digits are gone.
bool differs(const ShownValues& shown, std::int32_t first, std::int32_t second) {
    return shown.blanked || shown.first != first || shown.second != second;
}

void comDisplay(PlovanePass& pass, const HeadItems& items, RadioHeadState& head, bool comOn, int side) {
    if (!comOn) {
        // Blanking sets head.com.blanked through forgetGroupDisplays, so the next pass with the
        // radio off sends nothing.
        if (!head.com.blanked) blankDisplayGroup(pass, items.comGroup);
        return;
    }
    const std::int32_t active = dataAt(pass, items.comActive).getInt();
    const std::int32_t standby = dataAt(pass, items.comStandby).getInt();
    if (!differs(head.com, active, standby)) return;
    const int result = side == 0 ? showCom1Frequencies(pass.devices(), active, standby)
                                 : showCom2Frequencies(pass.devices(), active, standby);
    // Stored on success alone, so a failed send is tried again in the next pass. The last 0 clears
    // the blanked flag.
    if (result == 0) head.com = ShownValues{active, standby, 0};
}

void navDisplay(PlovanePass& pass, const HeadItems& items, RadioHeadState& head, bool navOn, int side) {
    if (!navOn) {
        if (!head.nav.blanked) blankDisplayGroup(pass, items.navGroup);
        return;
    }
    const bool radial = head.radial != 0;
    const std::int32_t active = dataAt(pass, items.navActive).getInt();
    const std::int32_t right =
        radial ? radialOf(dataAt(pass, items.bearing).getFloat()) : dataAt(pass, items.navStandby).getInt();
    // A radial and a frequency never share a value, so a mode change redraws.
    const std::int32_t shownRight = radial ? -right : right;
    // For example, radial 90 is remembered as -90 and standby 10800 as 10800; the positive value
    // goes to the display.
    if (!differs(head.nav, active, shownRight)) return;
    const int result = side == 0 ? showNav1Frequencies(pass.devices(), active, right, radial)
                                 : showNav2Frequencies(pass.devices(), active, right, radial);
    if (result == 0) head.nav = ShownValues{active, shownRight, 0};
}

void comNavHead(PlovanePass& pass, int side) {
    const HeadItems& items = kHeads[side];
    RadioState& radios = pass.state.radios;
    RadioHeadState& head = radios.heads[static_cast<std::size_t>(side)];
    std::uint8_t& comSwitch = radios.switchedOn[side == 0 ? kCom1 : kCom2];
    std::uint8_t& navSwitch = radios.switchedOn[side == 0 ? kNav1 : kNav2];
    const bool onPressed = pressed(pass, 0, items.onButton);
    // Both switches follow the COM switch: if it was on, COM and NAV go off together, and
    // otherwise both go on.
    if (onPressed) comSwitch = navSwitch = comSwitch ? 0 : 1;
    headPower(pass, items, comSwitch != 0, onPressed, side);
    // Read back after headPower, so the steps below see this pass's power and also power switched
    // from outside.
    const bool comOn = dataAt(pass, items.comPower).getInt() != 0;
    const bool navOn = dataAt(pass, items.navPower).getInt() != 0;
    comAudio(pass, items, comOn);
    tuneCom(pass, items, comOn);
    tuneNav(pass, items, head, navOn);
    comDisplay(pass, items, head, comOn, side);
    navDisplay(pass, items, head, navOn, side);
}

}  // namespace

// Resets the remembered outputs of one group and sends nothing itself. The next pass then finds a
// difference and draws again.
void forgetGroupDisplays(PlovanePassState& state, std::uint8_t group) {
    RadioState& radios = state.radios;
    switch (group) {
    case kGroupCom1: radios.heads[0].com.blanked = 1; break;
    case kGroupCom2: radios.heads[1].com.blanked = 1; break;
    case kGroupNav1: radios.heads[0].nav.blanked = 1; break;
    case kGroupNav2: radios.heads[1].nav.blanked = 1; break;
    case kGroupDme: {
        // The last selector position and the saved frequency are not display contents. Losing them
        // would leave the selector with no frequency to restore.
        const DmeState kept = radios.dme;
        radios.dme = DmeState{};
        radios.dme.lastSelector = kept.lastSelector;
        radios.dme.savedFrequency = kept.savedFrequency;
        break;
    }
    case kGroupAdf:
        // -1 serves as a value that no shown frequency equals, so the next comparison fails and
        // the display is redrawn.
        radios.adf.shownActive = radios.adf.shownRight = -1;
        radios.adf.lamps = {};
        radios.adf.blanked = 1;
        break;
    case kGroupTransponder: radios.transponder = TransponderState{}; break;
    case kGroupAutopilot:
        state.autopilot.lamps = {};
        state.autopilot.lastMode = -1;
        state.autopilot.apLampSent = -1;
        break;
    case kGroupAltitudeSelector:
        state.autopilot.outputs.altitudeSelector = AltitudeSelectorOutputs{};
        // Clearing the remembered outputs is paired with an explicit redraw request for the
        // altitude selector.
        state.altitudeSelector.redraw = 1;
        break;
    default: break;
    }
}

void blankDisplayGroup(PlovanePass& pass, std::uint8_t group) {
    blankPanelGroup(pass.devices(), group);
    forgetGroupDisplays(pass.state, group);
}

PassFlow comNavRadios(PlovanePass& pass) {
    comNavHead(pass, 0);
    comNavHead(pass, 1);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
