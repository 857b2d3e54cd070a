/*
 * Runs the audio panel in each pass: lamp tests, buttons and radio selections, marker beacon lamps
 * and sounds. Presses come in through readAudioPanelButton, from the panel or from simulator
 * commands, and change the shared status word together with the lamps; audioPanel then publishes
 * the word when it has changed. A second word, the mirror in the handover state, remembers the
 * radio choices while split or passenger address overrides them. lampTests can end the pass to
 * keep a test on show, so it has to run before the blocks it holds back.
 */
#include "simplugin/loop/avionics/AudioPanelBlocks.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/AudioPanelBits.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/EitherSelectorReads.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/sound/SoundPlayer.h"

namespace axo {

namespace {

using namespace audio;

// Lies outside the real selections, which are 0 for NAV1, 1 for NAV2 and 2 for ADF.
constexpr std::int32_t kNoSelection = 9;
// The three markers share this one player, so a marker has to wait until another's sound is over.
constexpr int kMarkerPlayer = 5;

constexpr std::uint16_t kTestAnnunciators[] = {ANN_BOTTLE_ARMED_LEFT, ANN_BOTTLE_ARMED_RIGHT, ANN_ENGINE_FIRE_LEFT,
                                               ANN_ENGINE_FIRE_RIGHT, ANN_MAST_CAUT,          ANN_MAST_WARN};
constexpr std::uint8_t kTestAllGroups[] = {kGroupAltitudeSelector, kGroupAudioPanel, kGroupCom1, kGroupCom2,
                                           kGroupNav1,             kGroupNav2,       kGroupAdf,  kGroupDme,
                                           kGroupTransponder,      kGroupAutopilot};

// Callers read and write through this reference. Without a shared word they get a local one that
// starts at 0, so they need no null check.
std::uint32_t& status(FlightPass& pass) {
    static std::uint32_t none = 0;
    return pass.context.audioPanelStatus ? *pass.context.audioPanelStatus : none;
}
std::uint32_t& mirror(FlightPass& pass) { return pass.state.handover.audioMirrorWord; }

void lampBoth(FlightPass& pass, std::uint16_t lamp, bool on) {
    for (std::uint8_t selector = 0; selector <= 1; ++selector) {
        if (on) {
            pass.devices().turnOnIndicator(0, selector, lamp);
        } else {
            pass.devices().turnOffIndicator(0, selector, lamp);
        }
    }
}

// Sets or clears bits in the status word (and the mirror) with their lamp.
void setBit(FlightPass& pass, std::uint32_t bit, std::uint16_t lamp, bool on, bool inMirror = true) {
    std::uint32_t& word = status(pass);
    word = on ? (word | bit) : (word & ~bit);
    // With inMirror false the change is only an override: the status word and the lamp move, but
    // the remembered choice stays for a later restore.
    if (inMirror) mirror(pass) = on ? (mirror(pass) | bit) : (mirror(pass) & ~bit);
    lampBoth(pass, lamp, on);
}
void toggleBit(FlightPass& pass, std::uint32_t bit, std::uint16_t lamp) { setBit(pass, bit, lamp, !(status(pass) & bit)); }

// Two presses within one pass cancel out, so only an odd count acts. Reading also clears the
// command counts, so an item should be read once per pass.
bool pressedOnPanel(FlightPass& pass, std::uint16_t item) {
    std::uint8_t presses = 0;
    return readAudioPanelButton(pass, item, presses) == kChanged && (presses & 1) != 0;
}

// Each receiver is chosen when its ident value equals its own selection number, ADF before NAV2
// before NAV1. With adfIdent 0 and nav2Ident 1 the result is 1; with 0, 0 and nav1Ident 1 it is 9.
std::int32_t navSelectionFromIdents(const AudioState& audio) {
    if (audio.adfIdent == 2) return 2;
    if (audio.nav2Ident == 1) return 1;
    return audio.nav1Ident != 0 ? kNoSelection : 0;
}

// A moved switch wins over the button: the first selector that reports a change sets the position,
// replaces a toggle from the same pass and ends the search.
void displayBackup(FlightPass& pass) {
    AudioState& audio = pass.state.audio;
    SimDataInt& mode = boundInt<"AXO/avionics/axo_1000/revisionary_mode">(pass.bindings());
    const bool toggled = pressedOnPanel(pass, BUTTON_G1000_DISPLAY_BACKUP);
    if (toggled) audio.displayBackup ^= 1;
    for (std::uint8_t selector = 0; selector <= 1; ++selector) {
        const SwitchReading reading = readSwitch(pass, selector, SWITCH_G1000_DISPLAY_BACKUP);
        if (!reading.changed()) continue;
        audio.displayBackup = reading.position ? 1 : 0;
        mode.setInt(audio.displayBackup);
        return;
    }
    if (toggled) mode.setInt(audio.displayBackup);
}

// Passenger address takes the microphones away and gives them back.
void passengerAddress(FlightPass& pass) {
    const bool on = !(status(pass) & kPa);
    const std::uint32_t remembered = mirror(pass);
    const bool split = (status(pass) & kSplit) != 0;
    for (const Radio& radio : kRadios) {
        // Only radios whose microphone is remembered are touched, and with split on only COM2. The
        // mirror is left alone, so the next press finds the same radios: with kCom1Mic remembered,
        // the first press clears COM1's microphone and audio and the second sets both again.
        if (!(remembered & radio.micBit) || (split && radio.micBit != kCom2Mic)) continue;
        setBit(pass, radio.micBit, radio.micLamp, !on, false);
        setBit(pass, radio.audioBit, radio.audioLamp, !on, false);
    }
    setBit(pass, kPa, INDICATOR_AUD_PA, on);
}

// Takes the microphone back from the mirror, where splitOn did not record its overrides. COM1 goes
// before COM2 and COM2 before COM3, so at most one microphone comes back.
void splitOff(FlightPass& pass) {
    const std::uint32_t remembered = mirror(pass);
    const Radio& com3 = kRadios[0];
    const Radio& com2 = kRadios[1];
    const Radio& com1 = kRadios[2];
    std::uint32_t& word = status(pass);
    word &= ~(kCom1Mic | kCom2Mic | kCom3Mic);
    if (remembered & kCom1Mic) {
        word |= kCom1Mic | kCom1 | (remembered & kCom2);
    } else if (remembered & kCom2Mic) {
        word |= kCom2Mic | kCom2 | (remembered & kCom1);
    } else if (remembered & kCom3Mic) {
        word |= kCom3Mic | kCom3 | (remembered & (kCom1 | kCom2));
    }
    // COM3 audio returns to its remembered state, unless its microphone came back and keeps the
    // audio on.
    if (!(remembered & kCom3Mic)) word = (word & ~kCom3) | (remembered & kCom3);
    word &= ~kSplit;
    mirror(pass) &= ~kSplit;
    // The bits above were edited without setBit, so the lamps are set here from the finished word.
    for (const Radio* radio : {&com1, &com2, &com3}) {
        lampBoth(pass, radio->micLamp, word & radio->micBit);
        lampBoth(pass, radio->audioLamp, word & radio->audioBit);
    }
    lampBoth(pass, INDICATOR_AUD_COM1_COM2_SPLIT, false);
}

// COM1 and COM2 both get microphone and audio, and COM3 loses its microphone. These changes stay
// out of the mirror so that splitOff can look up the earlier choice; only kSplit itself goes into
// both words.
void splitOn(FlightPass& pass) {
    for (const Radio& radio : kRadios) {
        if (radio.micBit == kCom3Mic) {
            setBit(pass, radio.micBit, radio.micLamp, false, false);
            continue;
        }
        setBit(pass, radio.micBit, radio.micLamp, true, false);
        setBit(pass, radio.audioBit, radio.audioLamp, true, false);
    }
    setBit(pass, kSplit, INDICATOR_AUD_COM1_COM2_SPLIT, true);
}

void sensitivity(FlightPass& pass) {
    const bool high = !(status(pass) & kSensHigh);
    setBit(pass, kSensHigh, INDICATOR_AUD_HI, high);
    setBit(pass, kSensLow, INDICATOR_AUD_LO, !high);
}

// A receiver that is turned on takes the selection if its ident value matches, and otherwise
// leaves it at 9; turning it off clears the selection only if it was the selected one. Later
// buttons win within a pass: ADF and then NAV1 turned on with nav1Ident 0 end at 0. The new state
// is worked out before toggleBit flips the bit.
void navAidButtons(FlightPass& pass) {
    AudioState& audio = pass.state.audio;
    std::int32_t& selection = audio.navSelection;
    if (pressedOnPanel(pass, BUTTON_AUD_ADF)) {
        const bool on = !(status(pass) & kAdf);
        if (!on && selection == 2) selection = kNoSelection;
        if (on) selection = audio.adfIdent == 2 ? 2 : kNoSelection;
        toggleBit(pass, kAdf, INDICATOR_AUD_ADF);
    }
    if (pressedOnPanel(pass, BUTTON_AUD_DME)) {
        if (!(status(pass) & kDme)) selection = kNoSelection;
        toggleBit(pass, kDme, INDICATOR_AUD_DME);
    }
    if (pressedOnPanel(pass, BUTTON_AUD_NAV2)) {
        const bool on = !(status(pass) & kNav2);
        if (!on && selection == 1) selection = kNoSelection;
        if (on) selection = audio.nav2Ident == 1 ? 1 : kNoSelection;
        toggleBit(pass, kNav2, INDICATOR_AUD_NAV2);
    }
    if (pressedOnPanel(pass, BUTTON_AUD_NAV1)) {
        const bool on = !(status(pass) & kNav1);
        if (!on && selection == 0) selection = kNoSelection;
        if (on) selection = audio.nav1Ident == 0 ? 0 : kNoSelection;
        toggleBit(pass, kNav1, INDICATOR_AUD_NAV1);
    }
}

// Moves the microphone in both words, while the other radios' audio falls back to what the mirror
// remembers. With kCom1Mic and kCom2 remembered, choosing COM3 leaves COM2 heard and silences
// COM1, whose audio was on only through its microphone. The chosen radio must be an element of
// kRadios, because the loop compares addresses.
void selectMicrophone(FlightPass& pass, const Radio& chosen) {
    const std::uint32_t remembered = mirror(pass);
    for (const Radio& radio : kRadios) {
        if (&radio == &chosen) continue;
        setBit(pass, radio.micBit, radio.micLamp, false);
        setBit(pass, radio.audioBit, radio.audioLamp, (remembered & radio.audioBit) != 0, false);
    }
    setBit(pass, chosen.micBit, chosen.micLamp, true);
    setBit(pass, chosen.audioBit, chosen.audioLamp, true, false);
}

void radioButtons(FlightPass& pass) {
    const bool split = (status(pass) & kSplit) != 0;
    // The button is read before the split and mirror checks, so its command counts are cleared in
    // each pass; a press made during split would otherwise still be waiting afterwards.
    for (const Radio& radio : kRadios)
        if (pressedOnPanel(pass, radio.micButton) && !split && !(mirror(pass) & radio.micBit))
            selectMicrophone(pass, radio);
    for (const Radio& radio : kRadios) {
        if (!pressedOnPanel(pass, radio.audioButton)) continue;
        // The radio with the microphone stays heard, so its audio button changes only the mirror.
        // The new choice takes effect once the microphone moves to another radio.
        if (mirror(pass) & radio.micBit) {
            mirror(pass) ^= radio.audioBit;
        } else {
            toggleBit(pass, radio.audioBit, radio.audioLamp);
        }
    }
}

void panelButtons(FlightPass& pass) {
    displayBackup(pass);
    if (pressedOnPanel(pass, BUTTON_AUD_VOL_SQ_TOGGLE)) {
        const bool squelch = !(status(pass) & kVolSq);
        setBit(pass, kVolSq, INDICATOR_AUD_VOLSQ_SQ, squelch);
        lampBoth(pass, INDICATOR_AUD_VOLSQ_VOL, !squelch);
    }
    if (pressedOnPanel(pass, BUTTON_AUD_TEL)) toggleBit(pass, kTel, INDICATOR_AUD_TEL);
    if (pressedOnPanel(pass, BUTTON_AUD_PA)) passengerAddress(pass);
    for (const BitButton& button : kPlainButtons)
        if (pressedOnPanel(pass, button.button)) toggleBit(pass, button.bit, button.lamp);
    if (pressedOnPanel(pass, BUTTON_AUD_COM1_COM2_SPLIT)) {
        if (status(pass) & kSplit) {
            splitOff(pass);
        } else {
            splitOn(pass);
        }
    }
    if (pressedOnPanel(pass, BUTTON_AUD_SENS)) sensitivity(pass);
    navAidButtons(pass);
    radioButtons(pass);
}

// A navigation receiver is published as selected only when its bit is on and its ident value
// matches, so kNav2 with nav2Ident 0 gives 0. COM3 and DME have no dataref of their own here and
// go out inside the status word.
void publishSelections(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    const AudioState& audio = pass.state.audio;
    const std::uint32_t word = status(pass);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com1">(b).setInt((word & kCom1) ? 1 : 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com2">(b).setInt((word & kCom2) ? 1 : 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav1">(b).setInt((word & kNav1) && audio.nav1Ident == 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav2">(b).setInt((word & kNav2) && audio.nav2Ident == 1);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(b).setInt((word & kAdf) && audio.adfIdent == 2);
    boundInt<"AXO/avionics/audio_panel/audio_panel_status">(b).setInt(static_cast<std::int32_t>(word));
}

bool panelPowered(FlightPass& pass) { return nodePower(pass, CB_AUDIO_PANEL).powered != 0; }

// The simulator command begun here stays held until testAllOff ends it, so the two have to run in
// pairs; testAllHeld in lampTests sees to that.
void testAllOn(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    for (std::uint8_t group : kTestAllGroups) testGroup(pass, group);
    const std::int32_t on[] = {1};
    boundIntArray<"AXO/avionics/audio_panel/buttons/test_annunciators">(b).setIntArray(on, 1);
    for (std::uint16_t annunciator : kTestAnnunciators) pass.devices().turnOnAnnunciator(0, 0, annunciator);
    boundCommand<"sim/annunciator/test_all_annunciators">(b).beginCommand();
    pass.devices().setLandingGearIndicators(0, 2060, 8240, 515);
}

void testAllOff(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    for (std::uint8_t group : kTestAllGroups) {
        // The audio panel is not blanked with the others, since its lamps are redrawn from the
        // status word below.
        if (group == kGroupAudioPanel) continue;
        blankGroup(pass, group);
        forgetRadioDisplay(pass.state.radios, group);
    }
    showAudioPanelLamps(pass, status(pass));
    const std::int32_t off[] = {0};
    boundIntArray<"AXO/avionics/audio_panel/buttons/test_annunciators">(b).setIntArray(off, 1);
    for (std::uint16_t annunciator : kTestAnnunciators) pass.devices().turnOffAnnunciator(0, 0, annunciator);
    boundCommand<"sim/annunciator/test_all_annunciators">(b).endCommand();
    pass.state.frame.refreshCounter = std::max(pass.state.frame.refreshCounter, 1);  // the gear lamps come back
}

// Called in each unpowered pass, so the device is written only if a lamp or the temporary mute was
// set, or on a refresh pass. The check has to come before the state is reset.
void clearMarkers(FlightPass& pass) {
    MarkerState& markers = pass.state.audio.markers;
    const bool wasClear = markers.lampLit == std::array<std::uint8_t, kMarkers>{} && !markers.temporaryMute;
    markers = MarkerState{};
    if (!wasClear || pass.refreshing()) pass.devices().setMarkerBeaconIndicators(0, 0);
}

// A press turns the marker audio on if it is off. If it is on, the press mutes just the current
// passage while a marker is received, and otherwise switches the audio off. Further presses during
// a temporary mute do nothing.
void markerMute(FlightPass& pass, bool receiving) {
    MarkerState& markers = pass.state.audio.markers;
    std::uint8_t presses = 0;
    const int result = readAudioPanelButton(pass, BUTTON_AUD_MKR_MUTE, presses);
    if (result == kAbsent) {
        // A panel without the button keeps the marker audio on, whatever the status bit says.
        pass.state.handover.markerAudio = 1;
        return;
    }
    if (result == kChanged && (presses & 1) && !markers.temporaryMute) {
        if (!(status(pass) & kMarkerAudio)) {
            setBit(pass, kMarkerAudio, INDICATOR_AUD_MKR_MUTE, true);
        } else if (receiving) {
            markers.temporaryMute = 1;
        } else {
            setBit(pass, kMarkerAudio, INDICATOR_AUD_MKR_MUTE, false);
        }
    }
    pass.state.handover.markerAudio = (status(pass) & kMarkerAudio) ? 1 : 0;
}

constexpr const char* kMarkerLines[kMarkers] = {"MARKER_BEACON_OUTER", nullptr, nullptr};

// Alternates between starting a sound with the lamp on and waiting for the player to go idle
// before putting the lamp out, so the lamp blinks in time with the sound. While the marker is
// still received, the next pass starts over. A sound already playing is left to finish when the
// marker is lost.
void soundMarker(FlightPass& pass, Marker marker, bool received) {
    MarkerState& markers = pass.state.audio.markers;
    SoundPlayer* player = pass.player(kMarkerPlayer);
    if (!received) {
        if (marker == kMiddleMarker) markers.middleDash = 0;
        if (!markers.playing[marker]) return;
    }
    if (!markers.playing[marker]) {
        if (!received) return;
        // A muted marker still plays a silent sound, because the end of the sound is what times
        // the lamp.
        const bool audible = pass.state.handover.markerAudio && !markers.temporaryMute;
        const bool dash = marker == kOuterMarker || (marker == kMiddleMarker && markers.middleDash);
        if (marker == kOuterMarker) debugMessage(audible ? "Play OUTER MARKER sound." : "Play OUTER MARKER SILENCE.");
        // A player still finishing the last sound is tried again next pass.
        if (player && player->playOnce(markerSound(marker, dash, audible)) == SoundPlayer::kPlaying) return;
        // Flipped only once a sound has started, so the middle marker alternates dot and dash, and
        // a start refused by a busy player skips neither.
        if (marker == kMiddleMarker) markers.middleDash ^= 1;
        markers.playing[marker] = 1;
        markers.lampLit[marker] = 1;
        pass.devices().setMarkerBeaconIndicators(0, static_cast<std::uint8_t>(marker + 1));
        if (kMarkerLines[marker]) debugMessage("%s", kMarkerLines[marker]);
        return;
    }
    if (player && !player->isIdle()) return;
    markers.playing[marker] = 0;
    markers.lampLit[marker] = 0;
    pass.devices().setMarkerBeaconIndicators(0, 0);
    if (marker == kOuterMarker) debugMessage("MARKER_BEACON_NONE");
}

}  // namespace

// Only the middle marker has different sounds for dot and dash; the outer one uses the dash in
// both rows and the inner one the dot. The marker is used directly as an index, so it must be
// below kMarkers.
const char* markerSound(Marker marker, bool dash, bool audible) {
    constexpr const char* kSounds[kMarkers][2][2] = {
        {{"sounds\\alert\\AXO_dash_OUTER_silent.wav", "sounds\\alert\\AXO_dash_OUTER.wav"},
         {"sounds\\alert\\AXO_dash_OUTER_silent.wav", "sounds\\alert\\AXO_dash_OUTER.wav"}},
        {{"sounds\\alert\\AXO_dot_MIDDLE_silent.wav", "sounds\\alert\\AXO_dot_MIDDLE.wav"},
         {"sounds\\alert\\AXO_dash_MIDDLE_silent.wav", "sounds\\alert\\AXO_dash_MIDDLE.wav"}},
        {{"sounds\\alert\\AXO_dot_INNER_silent.wav", "sounds\\alert\\AXO_dot_INNER.wav"},
         {"sounds\\alert\\AXO_dot_INNER_silent.wav", "sounds\\alert\\AXO_dot_INNER.wav"}},
    };
    return kSounds[marker][dash ? 1 : 0][audible ? 1 : 0];
}

// Joins two sources of a press, the button on either selector and its simulator command. A new
// command press replaces the panel's result, even kAbsent, with kChanged and one press. Items
// outside the command table give the panel's result alone.
int readAudioPanelButton(FlightPass& pass, std::uint16_t item, std::uint8_t& presses) {
    const int result = getButtonChangeEitherSelector(pass.devices(), item, presses);
    AudioState& audio = pass.state.audio;
    if (item < kFirstCommandButton || item >= kFirstCommandButton + kAudioCommandButtons) {
        // Once per item: the buttons outside the command table are read on every pass.
        if (item < audio.outOfRangeLogged.size() && !audio.outOfRangeLogged.test(item)) {
            audio.outOfRangeLogged.set(item);
            debugMessage("AUDIO PANEL:  Error -- Button(%d) out of range for command processing", item);
        }
        return result;
    }
    const std::size_t index = item - kFirstCommandButton;
    std::int32_t begins = 0, ends = 0;
    // Counts since the last read: one begin and no end give 1, so the command is down, and that is
    // a press only if it was not down at the previous read.
    pass.bindings().audioPanelCommands()[index].getAndClearCounts(begins, ends);
    const bool down = begins - ends > 0;
    const bool newlyDown = down && !audio.commandWasDown[index];
    audio.commandWasDown[index] = down ? 1 : 0;
    if (!newlyDown) return result;
    presses = 1;
    return kChanged;
}

// Stands aside while the autopilot test state is above 1. Otherwise a held test button ends the
// pass, so later blocks cannot draw over the test lamps.
PassFlow lampTests(FlightPass& pass) {
    if (pass.state.handover.autopilotTestState > 1) return PassFlow::kContinue;
    AudioState& audio = pass.state.audio;
    const bool powered = panelPowered(pass);
    const SwitchReading testAll = readSwitch(pass, 0, BUTTON_AUD_TEST_ALL);
    if (testAll.changed() && testAll.position && !audio.testAllHeld) {
        audio.testAllHeld = 1;
        testAllOn(pass);
        return PassFlow::kEndPass;
    }
    if (testAll.changed() && !testAll.position && audio.testAllHeld) {
        audio.testAllHeld = 0;
        testAllOff(pass);
    }
    // If the panel loses power while the button is held, the pass goes on to the other blocks.
    if (audio.testAllHeld && powered) return PassFlow::kEndPass;
    const SwitchReading test = readSwitch(pass, 0, BUTTON_AUD_TEST);
    if (test.changed() && test.position && !audio.testHeld) {
        audio.testHeld = 1;
        testGroup(pass, kGroupAudioPanel);
        return PassFlow::kEndPass;
    }
    if (test.changed() && !test.position && audio.testHeld) {
        audio.testHeld = 0;
        showAudioPanelLamps(pass, status(pass));
    }
    return audio.testHeld && powered ? PassFlow::kEndPass : PassFlow::kContinue;
}

PassFlow audioPanel(FlightPass& pass) {
    AudioState& audio = pass.state.audio;
    SimDataInt& selection = boundInt<"AXO/avionics/radios/AXO_audio_nav_selection">(pass.bindings());
    // Read from the dataref and not from the plug-in's own state, so any difference between the
    // two is written out below.
    const std::int32_t selectionBefore = selection.getInt();
    const std::uint32_t statusBefore = status(pass);
    const NodePower power = nodePower(pass, CB_AUDIO_PANEL);
    if (pass.refreshing() || power.changed) {
        if (power.powered) audio.navSelection = navSelectionFromIdents(audio);
        if (power.powered)
            showAudioPanelLamps(pass, status(pass));
        else
            darkenAudioPanelLamps(pass);
    }
    if (power.powered) {
        panelButtons(pass);
    } else {
        // Without power the buttons are not read and nothing is selected, but the status word
        // stays, so the lamps come back as they were.
        audio.navSelection = kNoSelection;
    }
    if (audio.navSelection != selectionBefore) selection.setInt(audio.navSelection);
    if (status(pass) != statusBefore || pass.refreshing()) publishSelections(pass);
    return PassFlow::kContinue;
}

PassFlow markerBeacons(FlightPass& pass) {
    if (!panelPowered(pass)) {
        clearMarkers(pass);
        return PassFlow::kContinue;
    }
    PluginBindings& b = pass.bindings();
    const bool received[kMarkers] = {
        boundInt<"sim/cockpit2/radios/indicators/over_outer_marker">(b).getInt() != 0,
        boundInt<"sim/cockpit2/radios/indicators/over_middle_marker">(b).getInt() != 0,
        boundInt<"sim/cockpit2/radios/indicators/over_inner_marker">(b).getInt() != 0,
    };
    // Has to come before the sounds, since soundMarker uses both the lasting and the temporary
    // mute to choose between the audible and the silent file.
    markerMute(pass, received[0] || received[1] || received[2]);
    for (std::uint8_t marker = 0; marker < kMarkers; ++marker) soundMarker(pass, static_cast<Marker>(marker), received[marker]);
    // The temporary mute ends with the passage, once none of the three markers is received.
    if (!received[0] && !received[1] && !received[2]) pass.state.audio.markers.temporaryMute = 0;
    return PassFlow::kContinue;
}

}  // namespace axo
