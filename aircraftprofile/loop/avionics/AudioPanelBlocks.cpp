/*
 * Keeps the audio panel as bits in one status word and turns button presses, power changes and
 * marker signals into lamps, simulator values and tones. A second word, the memory, holds what
 * comes back after a temporary change, so code that borrows a receiver or transmitter changes the
 * status alone. audioPanel copies the status before the buttons act and publishes by comparing
 * with that copy afterwards. markerBeacons reads the marker audio bit of the same word and keeps
 * its own state for tone, lamp and mute. annunciatorTest takes over the lamps and redraws the
 * panel's own from the status word on release.
 */
#include "aircraftprofile/loop/avionics/AudioPanelBlocks.h"

#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/avionics/AvionicsState.h"
#include "aircraftprofile/loop/avionics/RadioBlocks.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/base/AXODebug.h"
#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/AudioPanelBits.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/pass/EitherSelectorReads.h"
#include "simplugin/sound/SoundPlayer.h"

namespace axo::plovane {

namespace {

using audio::BitButton;
using audio::Radio;

constexpr std::uint32_t kMics = audio::kCom1Mic | audio::kCom2Mic | audio::kCom3Mic;
constexpr BitButton kTelephone{BUTTON_AUD_TEL, audio::kTel, INDICATOR_AUD_TEL};

// The navigation sources in reading order, with the selection each makes.
struct NavSource {
    BitButton toggle;
    std::int32_t selection;  // 9: DME, which never selects
};
// The order decides who wins when two sources are switched on in one pass: the later entry
// overwrites the selection, so NAV1 beats NAV2 if both ident modes match.
constexpr NavSource kNavSources[] = {
    {{BUTTON_AUD_ADF, audio::kAdf, INDICATOR_AUD_ADF}, 2},
    {{BUTTON_AUD_DME, audio::kDme, INDICATOR_AUD_DME}, kIdentOff},
    {{BUTTON_AUD_NAV2, audio::kNav2, INDICATOR_AUD_NAV2}, 1},
    {{BUTTON_AUD_NAV1, audio::kNav1, INDICATOR_AUD_NAV1}, 0},
};

void lampBoth(PlovanePass& pass, std::uint16_t lamp, bool on) {
    for (std::uint8_t selector = 0; selector <= 1; ++selector) {
        if (on) {
            pass.devices().turnOnIndicator(0, selector, lamp);
        } else {
            pass.devices().turnOffIndicator(0, selector, lamp);
        }
    }
}

void setBits(std::uint32_t& word, std::uint32_t bits, bool on) { word = on ? (word | bits) : (word & ~bits); }

// The status bit with its lamp; `remember` also sets it in the memory word.
void setBit(PlovanePass& pass, std::uint32_t bit, std::uint16_t lamp, bool on, bool remember = true) {
    setBits(audioStatus(pass), bit, on);
    // Callers pass false for a change that must be undone later; the memory then still holds the
    // value to go back to.
    if (remember) setBits(audioMemory(pass), bit, on);
    lampBoth(pass, lamp, on);
}
void toggle(PlovanePass& pass, const BitButton& button) {
    // The new value comes from the status and goes to both words, so a memory bit that differed
    // from the status is brought into line here.
    setBit(pass, button.bit, button.lamp, !(audioStatus(pass) & button.bit));
}

// Any source but 0 and 1 gets the ADF mode, so callers rule out kIdentOff first.
std::int32_t modeOf(const RadioState& radios, std::int32_t source) {
    return source == 0 ? radios.nav1AudioMode : source == 1 ? radios.nav2AudioMode : radios.adfAudioMode;
}

// Works from the ident modes alone, without the status word. ADF comes before NAV2 and NAV2 before
// NAV1: with an ADF mode of 2 and a NAV2 mode of 1 the result is 2.
std::int32_t selectionFromModes(const RadioState& radios) {
    if (radios.adfAudioMode == 2) return 2;
    if (radios.nav2AudioMode == 1) return 1;
    if (radios.nav1AudioMode == kIdentOff) return kIdentOff;
    return 0;
}

void displayBackup(PlovanePass& pass) {
    AudioPanelState& panel = pass.state.audioPanel;
    bool moved = false;
    if (buttonOnEither(pass, BUTTON_G1000_DISPLAY_BACKUP)) {
        panel.displayBackup ^= 1;
        moved = true;
    }
    // The button flips the value while the switch sets it outright. The switch is read second, so
    // its position wins when both move in one pass.
    if (std::uint8_t position = 0;
        getSwitchChangeEitherSelector(pass.devices(), SWITCH_G1000_DISPLAY_BACKUP, position) == kChanged) {
        panel.displayBackup = position ? 1 : 0;
        moved = true;
    }
    if (moved) boundInt<"AXO/avionics/axo_1000/revisionary_mode">(pass.bindings()).setInt(panel.displayBackup);
}

// One bit drives two opposite lamps: VOL is lit while it is set and SQ while it is clear, so after
// a press exactly one of them is on.
void volumeSquelch(PlovanePass& pass) {
    const bool volume = !(audioStatus(pass) & audio::kVolSq);
    setBit(pass, audio::kVolSq, INDICATOR_AUD_VOLSQ_VOL, volume);
    lampBoth(pass, INDICATOR_AUD_VOLSQ_SQ, !volume);
}

// Switching on takes the microphone and receiver from each transmitting radio in the status only;
// switching off brings the transmitter back. With COM2 transmitting, the status masked with
// 0x80C04 goes from 0x804 to 0x80000 and back to 0x804.
void passengerAddress(PlovanePass& pass) {
    const bool on = !(audioStatus(pass) & audio::kPa);
    const std::uint32_t memory = audioMemory(pass);
    const bool split = (audioStatus(pass) & audio::kSplit) != 0;
    for (const Radio& radio : audio::kRadios) {
        if (on) {
            if (!(audioStatus(pass) & radio.micBit)) continue;
            setBit(pass, radio.micBit, radio.micLamp, false, false);
            setBit(pass, radio.audioBit, radio.audioLamp, false, false);
            continue;
        }
        // The split sets its microphones without remembering them, so during a split the memory
        // still names the transmitter from before it and cannot be used here.
        const bool transmits = split ? radio.micBit == audio::kCom2Mic : (memory & radio.micBit) != 0;
        if (!transmits) continue;
        setBit(pass, radio.micBit, radio.micLamp, true, false);
        setBit(pass, radio.audioBit, radio.audioLamp, true, false);
    }
    setBit(pass, audio::kPa, INDICATOR_AUD_PA, on);
}

void split(PlovanePass& pass) {
    std::uint32_t& word = audioStatus(pass);
    // Only the split bit itself is remembered. The COM bits change in the status alone, which lets
    // the other branch rebuild them from the memory: 0x403 in both words becomes 0xC07 plus the
    // split bit, and 0x403 again afterwards.
    if (!(word & audio::kSplit)) {
        setBits(word, audio::kCom3Mic, false);
        setBits(word, audio::kCom1Mic | audio::kCom2Mic | audio::kCom1 | audio::kCom2, true);
        setBit(pass, audio::kSplit, INDICATOR_AUD_COM1_COM2_SPLIT, true);
    } else {
        const std::uint32_t memory = audioMemory(pass);
        setBits(word, kMics | audio::kCom1 | audio::kCom2 | audio::kCom3, false);
        word |= memory & (audio::kCom1 | audio::kCom2 | audio::kCom3);
        // The remembered transmitter gets its receiver even if the memory has that receiver off,
        // because a transmitting radio is always heard on this panel.
        for (const Radio& radio : audio::kRadios)
            if (memory & radio.micBit) word |= radio.micBit | radio.audioBit;
        setBit(pass, audio::kSplit, INDICATOR_AUD_COM1_COM2_SPLIT, false);
    }
    // The bits above were changed without their lamps, so all radio lamps are sent from the
    // finished word. `word` is a reference and already includes what setBit did.
    for (const Radio& radio : audio::kRadios) {
        lampBoth(pass, radio.micLamp, word & radio.micBit);
        lampBoth(pass, radio.audioLamp, word & radio.audioBit);
    }
}

// The two bits are kept opposite. If neither is set yet, the first press gives high.
void sensitivity(PlovanePass& pass) {
    const bool high = !(audioStatus(pass) & audio::kSensHigh);
    setBit(pass, audio::kSensHigh, INDICATOR_AUD_HI, high);
    setBit(pass, audio::kSensLow, INDICATOR_AUD_LO, !high);
}

void navSources(PlovanePass& pass) {
    std::int32_t& selection = pass.state.audioPanel.navSelection;
    for (const NavSource& source : kNavSources) {
        if (!buttonOnEither(pass, source.toggle.button)) continue;
        // Must be read before the toggle, which inverts the bit.
        const bool on = !(audioStatus(pass) & source.toggle.bit);
        toggle(pass, source.toggle);
        if (on) {
            // A source switched on whose ident mode does not match still ends an earlier
            // selection: NAV1 on with its ident off gives kIdentOff even if NAV2 was selected.
            // Switching a source off clears the selection only if it was its own.
            const bool selects = source.selection != kIdentOff && modeOf(pass.state.radios, source.selection) == source.selection;
            selection = selects ? source.selection : kIdentOff;
        } else if (selection == source.selection) {
            selection = kIdentOff;
        }
    }
}

// Makes the chosen radio the only transmitter and puts the other receivers back to their
// remembered state. The chosen receiver is switched on without being remembered, so it goes off
// again when another radio takes over. From 0x403, COM2's microphone button gives 0x806 in those
// COM bits, and COM1's then gives 0x402 again.
void transmitters(PlovanePass& pass) {
    const bool splitOn = (audioStatus(pass) & audio::kSplit) != 0;
    for (const Radio& chosen : audio::kRadios) {
        if (!buttonOnEither(pass, chosen.micButton) || splitOn) continue;
        const std::uint32_t memory = audioMemory(pass);
        for (const Radio& radio : audio::kRadios) {
            if (&radio == &chosen) continue;
            setBit(pass, radio.micBit, radio.micLamp, false);
            setBit(pass, radio.audioBit, radio.audioLamp, (memory & radio.audioBit) != 0, false);
        }
        setBit(pass, chosen.micBit, chosen.micLamp, true);
        setBit(pass, chosen.audioBit, chosen.audioLamp, true, false);
    }
    // A transmitting radio's receiver button is ignored, so its receiver cannot be switched off
    // while it transmits.
    for (const Radio& radio : audio::kRadios)
        if (buttonOnEither(pass, radio.audioButton) && !(audioStatus(pass) & radio.micBit))
            toggle(pass, {radio.audioButton, radio.audioBit, radio.audioLamp});
}

// The handlers run one after another on the same word and each sees what the earlier ones left. A
// split pressed in this pass, for example, already blocks the microphone buttons in transmitters.
void panelButtons(PlovanePass& pass) {
    displayBackup(pass);
    if (buttonOnEither(pass, BUTTON_AUD_VOL_SQ_TOGGLE)) volumeSquelch(pass);
    if (buttonOnEither(pass, kTelephone.button)) toggle(pass, kTelephone);
    if (buttonOnEither(pass, BUTTON_AUD_PA)) passengerAddress(pass);
    for (const BitButton& button : audio::kPlainButtons)
        if (buttonOnEither(pass, button.button)) toggle(pass, button);
    if (buttonOnEither(pass, BUTTON_AUD_COM1_COM2_SPLIT)) split(pass);
    if (buttonOnEither(pass, BUTTON_AUD_SENS)) sensitivity(pass);
    navSources(pass);
    transmitters(pass);
}

// Writes the flag only when it differs from what was last published. A published value other than
// 0 or 1 forces the first write.
void publishIdent(SimData& flag, std::int32_t& published, bool on) {
    if (published == (on ? 1 : 0)) return;
    published = on ? 1 : 0;
    flag.setInt(published);
}

void publishAudio(PlovanePass& pass, std::uint32_t statusBefore) {
    BaronBindings& b = pass.bindings();
    AudioPanelState& panel = pass.state.audioPanel;
    // The selection and the ident flags follow the radio modes, which can change without a button
    // here, so they are compared on their own before the early return on an unchanged word.
    if (panel.navSelection != panel.publishedSelection) {
        panel.publishedSelection = panel.navSelection;
        boundInt<"AXO/avionics/radios/AXO_audio_nav_selection">(b).setInt(panel.navSelection);
    }
    RadioState& radios = pass.state.radios;
    publishIdent(boundInt<"AXO/avionics/nav/nav1_ident">(b), radios.nav1IdentPublished, radios.nav1AudioMode == 0);
    publishIdent(boundInt<"AXO/avionics/nav/nav2_ident">(b), radios.nav2IdentPublished, radios.nav2AudioMode == 1);
    const std::uint32_t word = audioStatus(pass);
    if (word == statusBefore) return;
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com1">(b).setInt((word & audio::kCom1) ? 1 : 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com2">(b).setInt((word & audio::kCom2) ? 1 : 0);
    // A navigation source counts as selected only with both its bit and its matching ident mode;
    // NAV1 switched on with its ident off is sent as 0.
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav1">(b).setInt((word & audio::kNav1) && radios.nav1AudioMode == 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav2">(b).setInt((word & audio::kNav2) && radios.nav2AudioMode == 1);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(b).setInt((word & audio::kAdf) && radios.adfAudioMode == 2);
    boundInt<"AXO/avionics/audio_panel/audio_panel_status">(b).setInt(static_cast<std::int32_t>(word));
}

// --- annunciator tests ---------------------------------------------------------

constexpr std::uint8_t kTestedGroups[] = {kGroupAltitudeSelector, kGroupAudioPanel, kGroupCom1, kGroupCom2, kGroupNav1,
                                          kGroupNav2, kGroupAdf, kGroupDme, kGroupTransponder, kGroupAutopilot};
constexpr int kTestGearWords[3] = {0x080C, 0x2030, 0x0203};

void testAllOn(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    for (std::uint8_t group : kTestedGroups) testGroup(pass.devices(), group);
    pass.state.audioPanel.markerLampsDark = 0;  // the audio panel's test may light them
    const std::int32_t on[] = {1};
    boundIntArray<"AXO/avionics/audio_panel/buttons/test_annunciators">(b).setIntArray(on, 1);
    // Stays held in the simulator until testAllOff ends it, so the two functions must be called in
    // pairs.
    boundCommand<"sim/annunciator/test_all_annunciators">(b).beginCommand();
    pass.devices().setLandingGearIndicators(0, kTestGearWords[0], kTestGearWords[1], kTestGearWords[2]);
}

void testAllOff(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    // The audio panel is left out because its lamps are redrawn from the status word just below;
    // the other tested groups are blanked.
    for (std::uint8_t group : kTestedGroups)
        if (group != kGroupAudioPanel) blankDisplayGroup(pass, group);
    showAudioPanelLamps(pass.devices(), audioStatus(pass));
    const std::int32_t off[] = {0};
    boundIntArray<"AXO/avionics/audio_panel/buttons/test_annunciators">(b).setIntArray(off, 1);
    boundCommand<"sim/annunciator/test_all_annunciators">(b).endCommand();
    resendGearWords(pass);
}

PassFlow endsPass() { return PassFlow::kEndPassCountingRefresh; }

// --- marker beacons --------------------------------------------------------------

constexpr int kMarkers = 3;
constexpr int kMarkerPlayer = 0;

// One value stands for all three lamps: 0 is dark, and 1, 2 and 3 are outer, middle and inner. The
// dark flag lets clearMarkers skip needless sends.
void sendMarkerLamps(PlovanePass& pass, std::uint8_t value) {
    pass.devices().setMarkerBeaconIndicators(0, value);
    pass.state.audioPanel.markerLampsDark = value == 0 ? 1 : 0;
}

// Dark lamps are sent 0 again on a refresh pass only, not in every pass
// without power.
void clearMarkers(PlovanePass& pass) {
    // Tones, lamps and a passage mute are forgotten together, so a marker met after power returns
    // starts from the beginning.
    pass.state.audioPanel.markers = MarkerPassState{};
    if (!pass.state.audioPanel.markerLampsDark || pass.refreshing()) sendMarkerLamps(pass, 0);
}

void markerMute(PlovanePass& pass, bool overMarker) {
    MarkerPassState& markers = pass.state.audioPanel.markers;
    std::uint8_t presses = 0;
    const int result = getButtonChangeEitherSelector(pass.devices(), BUTTON_AUD_MKR_MUTE, presses);
    markers.muteButtonAbsent = result == kAbsent ? 1 : 0;
    if (result == kAbsent) return;
    // Only an odd number of presses counts, as two in one pass cancel out. Once a passage is
    // muted, further presses do nothing until it is over.
    if (result != kChanged || !(presses & 1) || markers.passageMuted) return;
    if (!(audioStatus(pass) & audio::kMarkerAudio)) {
        setBit(pass, audio::kMarkerAudio, INDICATOR_AUD_MKR_MUTE, true);
    } else if (overMarker) {
        markers.passageMuted = 1;
    } else {
        setBit(pass, audio::kMarkerAudio, INDICATOR_AUD_MKR_MUTE, false);
    }
}

void startMarker(PlovanePass& pass, int marker, bool audible) {
    MarkerPassState& markers = pass.state.audioPanel.markers;
    // The outer marker always gets the dash file and the inner one the dot. The middle marker
    // alternates, starting with a dot.
    const bool dash = marker == 0 || (marker == 1 && markers.middleDash);
    if (marker == 0) debugMessage(audible ? "Play OUTER MARKER sound." : "Play OUTER MARKER SILENCE.");
    SoundPlayer* player = pass.player(kMarkerPlayer);
    // A player still finishing the last tone is asked again next pass.
    if (player && player->playOnce(markerSoundFile(marker, dash, audible)) == SoundPlayer::kPlaying) return;
    // Flipped only after the player took the tone; a refused try must not skip one in the dot and
    // dash sequence.
    if (marker == 1) markers.middleDash ^= 1;
    markers.playing[marker] = 1;
    if (!markers.lampLit[marker]) {
        markers.lampLit[marker] = 1;
        if (marker == 0) debugMessage("MARKER_BEACON_OUTER");
        sendMarkerLamps(pass, static_cast<std::uint8_t>(marker + 1));
    }
}

void soundMarker(PlovanePass& pass, int marker, bool over) {
    MarkerPassState& markers = pass.state.audioPanel.markers;
    if (!over) {
        // The next passage of the middle marker starts with a dot again.
        if (marker == 1) markers.middleDash = 0;
        // Sent only by the marker that lit the lamp, as this branch runs in each pass for markers
        // the aircraft is not over.
        if (markers.lampLit[marker]) sendMarkerLamps(pass, 0);
        markers.playing[marker] = markers.lampLit[marker] = 0;
        return;
    }
    // A muted marker still plays a file, the silent one, so the end of playback keeps timing the
    // lamp. A board without the mute button is heard, having no way to switch the audio on.
    const bool audible = ((audioStatus(pass) & audio::kMarkerAudio) || markers.muteButtonAbsent) && !markers.passageMuted;
    if (!markers.playing[marker]) {
        startMarker(pass, marker, audible);
        return;
    }
    SoundPlayer* player = pass.player(kMarkerPlayer);
    // Without a player the tone counts as ended at once, so the lamp alternates from pass to pass.
    if (player && !player->isIdle()) return;
    // The tone ended: the lamp goes dark and both start again next pass.
    markers.playing[marker] = markers.lampLit[marker] = 0;
    if (marker == 0) debugMessage("MARKER_BEACON_NONE");
    sendMarkerLamps(pass, 0);
}

}  // namespace

const char* markerSoundFile(int marker, bool dash, bool audible) {
    if (marker == 0) return audible ? "sounds\\alert\\AXO_dash_OUTER.wav" : "sounds\\alert\\AXO_dash_OUTER_silent.wav";
    if (marker == 1) {
        if (dash) return audible ? "sounds\\alert\\AXO_dash_MIDDLE.wav" : "sounds\\alert\\AXO_dash_MIDDLE_silent.wav";
        return audible ? "sounds\\alert\\AXO_dot_MIDDLE.wav" : "sounds\\alert\\AXO_dot_MIDDLE_silent.wav";
    }
    return audible ? "sounds\\alert\\AXO_dot_INNER.wav" : "sounds\\alert\\AXO_dot_INNER_silent.wav";
}

PassFlow annunciatorTest(PlovanePass& pass) {
    AnnunciatorTestState& test = pass.state.audioPanel.test;
    if (pass.state.autopilot.testState != 1) return PassFlow::kContinue;
    const bool panelPowered = powered(pass, CB_AUDIO_PANEL);
    const SwitchReading all = readSwitch(pass, 0, BUTTON_AUD_TEST_ALL);
    // The held flag makes sure that a repeated report of the same position neither begins nor ends
    // the simulator's command twice.
    if (all.changed() && all.position && !test.allHeld) {
        test.allHeld = 1;
        testAllOn(pass);
        return endsPass();
    }
    if (all.changed() && !all.position && test.allHeld) {
        test.allHeld = 0;
        testAllOff(pass);
    }
    // Without audio panel power a held full test no longer ends the pass, and the blocks after it
    // run.
    if (test.allHeld && panelPowered) return endsPass();
    const SwitchReading panel = readSwitch(pass, 0, BUTTON_AUD_TEST);
    if (panel.changed() && panel.position && !test.panelHeld) {
        test.panelHeld = 1;
        testGroup(pass.devices(), kGroupAudioPanel);
        pass.state.audioPanel.markerLampsDark = 0;
    } else if (panel.changed() && !panel.position && test.panelHeld) {
        test.panelHeld = 0;
        showAudioPanelLamps(pass.devices(), audioStatus(pass));
    }
    return test.panelHeld ? endsPass() : PassFlow::kContinue;
}

PassFlow audioPanel(PlovanePass& pass) {
    AudioPanelState& panel = pass.state.audioPanel;
    const std::uint32_t statusBefore = audioStatus(pass);
    const bool isPowered = powered(pass, CB_AUDIO_PANEL);
    if (pass.refreshing() || nodePower(pass, CB_AUDIO_PANEL).changed) {
        if (isPowered)
            showAudioPanelLamps(pass.devices(), audioStatus(pass));
        else
            darkenAudioPanelLamps(pass.devices());
        // Derived afresh on a refresh or power change; without power the branch below replaces it
        // with kIdentOff.
        panel.navSelection = selectionFromModes(pass.state.radios);
    }
    if (isPowered) {
        panelButtons(pass);
    } else {
        panel.navSelection = kIdentOff;
    }
    publishAudio(pass, statusBefore);
    return PassFlow::kContinue;
}

PassFlow markerBeacons(PlovanePass& pass) {
    if (!powered(pass, baronNode(EITEM_AVIONICS_BUS_1))) {
        clearMarkers(pass);
        return PassFlow::kContinue;
    }
    BaronBindings& b = pass.bindings();
    const bool over[kMarkers] = {
        boundInt<"sim/cockpit2/radios/indicators/over_outer_marker">(b).getInt() != 0,
        boundInt<"sim/cockpit2/radios/indicators/over_middle_marker">(b).getInt() != 0,
        boundInt<"sim/cockpit2/radios/indicators/over_inner_marker">(b).getInt() != 0,
    };
    const bool overAny = over[0] || over[1] || over[2];
    // Taken before the tones, so a press already counts for a tone that starts in this pass.
    markerMute(pass, overAny);
    for (int marker = 0; marker < kMarkers; ++marker) soundMarker(pass, marker, over[marker]);
    // A passage lasts until no marker is received; going straight from one marker to the next
    // keeps the mute.
    if (!overAny) pass.state.audioPanel.markers.passageMuted = 0;
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
