#include "simplugin/loop/avionics/AlertOutputs.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/sound/SoundFiles.h"
#include "simplugin/sound/SoundPlayer.h"

#include <cstdlib>

namespace axo {

namespace {

void play(FlightPass& pass, int player, const char* file) {
    if (SoundPlayer* sound = pass.player(player)) sound->playOnce(file);
}

// Sends the lamp only when its flag changes; true when it went on.
bool setLamp(FlightPass& pass, std::uint8_t& flag, std::uint16_t lamp, bool on) {
    if ((flag != 0) == on) return false;
    flag = on ? 1 : 0;
    if (on) {
        pass.devices().turnOnIndicator(0, 0, lamp);
    } else {
        pass.devices().turnOffIndicator(0, 0, lamp);
    }
    return on;
}

void alertLamp(FlightPass& pass, std::int32_t d, std::int32_t mute) {
    OutputsState& outputs = pass.state.outputs;
    AltitudeAlerter& alerter = outputs.alerter;
    bool lit = false;
    if (alerter.captureLatched == 0 && d <= 25 && alerter.alertCounter == 0) {
        alerter.captureLatched = 1;
        alerter.alertCounter = 2;
        lit = true;
    } else if (alerter.alertCounter >= 1 && alerter.alertCounter <= 27) {
        ++alerter.alertCounter;
        lit = true;
    } else {
        if (alerter.alertCounter != 0) alerter.alertCounter = -1;
        lit = d >= 300 && d <= 1000;
    }
    if (setLamp(pass, outputs.altitudeSelector.alertLamp, INDICATOR_ALT_ALERT, lit) && mute <= 0)
        play(pass, 1, sounds::kAltitudeAlert);
    if (alerter.alertCounter == -1 && d >= 26 && d <= 299) alerter.alertCounter = 0;
    else if (alerter.alertCounter == 0 && d >= 300) alerter.alertCounter = -1;
}

}  // namespace

void updateAltitudeAlerter(FlightPass& pass, std::int32_t selectedAltitude, std::int32_t selectedVerticalSpeed,
                           std::int32_t stateBits, bool showingAltitude, bool release, std::int32_t mute) {
    PluginBindings& b = pass.bindings();
    OutputsState& outputs = pass.state.outputs;
    AltitudeSelectorOutputs& lamps = outputs.altitudeSelector;
    AltitudeAlerter& alerter = outputs.alerter;
    const float indicated = boundFloat<"sim/cockpit2/gauges/indicators/altitude_ft_pilot">(b).getFloat();
    const std::int64_t d64 = std::llabs(static_cast<std::int64_t>(selectedAltitude) - saturatedInt(indicated));
    const std::int32_t d = static_cast<std::int32_t>(std::min<std::int64_t>(d64, 1 << 30));

    if (!(stateBits & kAltitudeHoldCaptured) && release) alerter.captureLatched = 0;
    if (stateBits & kAltitudeArmed) {
        if (setLamp(pass, lamps.armLamp, INDICATOR_ALT_ARM, true)) {
            ++outputs.modeLampCount;
            alerter.captureLatched = 0;
            alerter.captureLampLock = 0;
        }
    } else {
        setLamp(pass, lamps.armLamp, INDICATOR_ALT_ARM, false);
    }
    if (setLamp(pass, lamps.vsLamp, INDICATOR_ALT_VS, (stateBits & kVerticalSpeedMode) != 0)) ++outputs.modeLampCount;
    const bool arrows = selectedVerticalSpeed != 0 && (!showingAltitude || lamps.vsLamp);
    setLamp(pass, lamps.upArrow, INDICATOR_ALT_UP_ARROW, arrows && selectedVerticalSpeed > 0);
    setLamp(pass, lamps.downArrow, INDICATOR_ALT_DN_ARROW, arrows && selectedVerticalSpeed < 0);
    const std::uint8_t feetPerMinute = showingAltitude ? 2 : 1;
    if (feetPerMinute != lamps.lastFeetPerMinute) {
        lamps.lastFeetPerMinute = feetPerMinute;
        pass.devices().setIndicator(0, 0, INDICATOR_ALT_FT_PER_MIN, feetPerMinute);
    }
    const bool capture = !alerter.captureLampLock &&
                         boundInt<"sim/cockpit2/autopilot/altitude_hold_status">(b).getInt() == 2 &&
                         saturatedInt(boundFloat<"sim/cockpit2/autopilot/altitude_hold_ft">(b).getFloat()) ==
                             selectedAltitude &&
                         d > 25;
    setLamp(pass, lamps.captureLamp, INDICATOR_ALT_CAPT, capture);
    alertLamp(pass, d, mute);
}

int autopilotDisconnect(const AutopilotLink& link, HeldAutopilotModes held, bool engage, bool ownedOutside,
                        SoundPlayer* tone) {
    if (engage) {
        link.mode.setInt(1);
        return 1;
    }
    if (ownedOutside) return 0;
    if (held.navArmed) link.nav.oneTimeCommand();
    if (held.approachArmed) link.approach.oneTimeCommand();
    if (held.altitudeHoldActive) link.altitudeHold.oneTimeCommand();
    held.navArmed = held.approachArmed = 0;
    const std::int32_t before = link.state.getInt();
    link.state.setInt(4);
    link.mode.setInt(0);
    if (held.altitudeArmLit || (before & kAltitudeArmed)) link.altitudeArm.oneTimeCommand();
    if (tone) tone->playOnce(sounds::kAutopilotDisconnect);
    return 0;
}

int autopilotDisconnect(FlightPass& pass, bool engage, bool tone) {
    PluginBindings& b = pass.bindings();
    const AutopilotLink link{boundInt<"sim/cockpit/autopilot/autopilot_mode">(b),
                             boundInt<"sim/cockpit/autopilot/autopilot_state">(b),
                             boundCommand<"sim/autopilot/NAV">(b),
                             boundCommand<"sim/autopilot/approach">(b),
                             boundCommand<"sim/autopilot/altitude_hold">(b),
                             boundCommand<"sim/autopilot/altitude_arm">(b)};
    AutopilotFlags& flags = pass.state.outputs.autopilot;
    const HeldAutopilotModes held{flags.navArmed, flags.approachArmed, flags.altitudeHoldActive != 0,
                                  pass.state.outputs.altitudeSelector.armLamp != 0};
    return autopilotDisconnect(link, held, engage, pass.state.frame.autopilotOwner != 0, tone ? pass.player(2) : nullptr);
}

// --- self-test --------------------------------------------------------------

namespace {

constexpr std::uint16_t kTestLamps[] = {INDICATOR_AUTOPILOT_FD, INDICATOR_AUTOPILOT_ALT, INDICATOR_AUTOPILOT_HDG,
                                        INDICATOR_AUTOPILOT_GS, INDICATOR_AUTOPILOT_NAV, INDICATOR_AUTOPILOT_APR,
                                        INDICATOR_AUTOPILOT_BC, INDICATOR_AUTOPILOT_AP,  INDICATOR_AUTOPILOT_YD};
constexpr std::uint16_t kLampsOffAtEnd[] = {INDICATOR_AUTOPILOT_TRIM, INDICATOR_AUTOPILOT_AP, INDICATOR_AUTOPILOT_ALT,
                                            INDICATOR_AUTOPILOT_HDG,  INDICATOR_AUTOPILOT_GS, INDICATOR_AUTOPILOT_NAV,
                                            INDICATOR_AUTOPILOT_APR,  INDICATOR_AUTOPILOT_BC, INDICATOR_AUTOPILOT_FD,
                                            INDICATOR_AUTOPILOT_YD};

// The inputs discarded when the test ends.
struct DiscardedInput {
    std::uint8_t itemClass;
    std::uint16_t item;
};
constexpr DiscardedInput kDiscarded[] = {
    {CLASS_DIGITAL_CONTROL, BUTTON_AP_FD},      {CLASS_DIGITAL_CONTROL, BUTTON_AP_ALTITUDE},
    {CLASS_DIGITAL_CONTROL, BUTTON_AP_HDG},     {CLASS_DIGITAL_CONTROL, BUTTON_AP_NAV},
    {CLASS_DIGITAL_CONTROL, BUTTON_AP_APR},     {CLASS_DIGITAL_CONTROL, BUTTON_AP_BC},
    {CLASS_DIGITAL_CONTROL, BUTTON_AP_TEST},    {CLASS_DIGITAL_CONTROL, BUTTON_AP_ENGAGE},
    {CLASS_DIGITAL_CONTROL, SWITCH_ALT_PRESELECT_ALT_VS},
    {CLASS_ENCODER, ENCODER_ALT_PRESELECT_SET_ALT}, {CLASS_ENCODER, ENCODER_ALT_PRESELECT_SET_ALT_COARSE},
    {CLASS_DIGITAL_CONTROL, BUTTON_ALT_PRESELECT_ARM},
    {CLASS_ENCODER, ENCODER_ALT_PRESELECT_SET_VS}, {CLASS_ENCODER, ENCODER_ALT_PRESELECT_SET_VS_COARSE},
    {CLASS_DIGITAL_CONTROL, BUTTON_ALT_PRESELECT_ENG}, {CLASS_DIGITAL_CONTROL, SWITCH_AP_TRIM},
};
// Each getter is asked until it reports no change; bounded, as a device
// could keep reporting.
constexpr int kMaxDiscardReads = 64;

void lamp(FlightPass& pass, std::uint16_t item, bool on) {
    if (on) {
        pass.devices().turnOnIndicator(0, 0, item);
    } else {
        pass.devices().turnOffIndicator(0, 0, item);
    }
}

void trimLamp(FlightPass& pass, bool on) {
    pass.state.outputs.autopilotTest.trimLampOn = on ? 1 : 0;
    lamp(pass, INDICATOR_AUTOPILOT_TRIM, on);
}

void apLamp(FlightPass& pass, bool on) {
    pass.state.outputs.autopilotTest.apLampOn = on ? 1 : 0;
    lamp(pass, INDICATOR_AUTOPILOT_AP, on);
}

void discardPendingInputs(FlightPass& pass) {
    VormelDevices& devices = pass.devices();
    for (const DiscardedInput& input : kDiscarded) {
        for (int read = 0; read < kMaxDiscardReads; ++read) {
            std::int32_t fine = 0, fast = 0;
            std::uint8_t value = 0;
            const int result = input.itemClass == CLASS_ENCODER ? devices.getDigitalEncoder(0, input.item, fine, fast)
                                                                : devices.getDigitalControlAsASwitch(0, input.item, value);
            if (result != kChanged) break;
        }
    }
}

std::int32_t finishTest(FlightPass& pass) {
    AutopilotFlags& flags = pass.state.outputs.autopilot;
    apLamp(pass, flags.autopilotMode == 2);
    discardPendingInputs(pass);
    pass.state.frame.refreshCounter = 1;
    struct ModeLamp {
        std::uint8_t flag;
        std::uint16_t item;
        bool counted;
    };
    const ModeLamp modes[] = {{flags.altitudeMode, INDICATOR_AUTOPILOT_ALT, true},
                              {flags.headingMode, INDICATOR_AUTOPILOT_HDG, true},
                              {flags.glideSlopeMode, INDICATOR_AUTOPILOT_GS, false},
                              {flags.navMode, INDICATOR_AUTOPILOT_NAV, true},
                              {flags.approachMode, INDICATOR_AUTOPILOT_APR, true},
                              {flags.backCourseMode, INDICATOR_AUTOPILOT_BC, false},
                              {flags.yawDamperMode, INDICATOR_AUTOPILOT_YD, false}};
    for (const ModeLamp& mode : modes) {
        if (!mode.flag) continue;
        lamp(pass, mode.item, true);
        if (mode.counted) ++pass.state.outputs.modeLampCount;
    }
    if (flags.autopilotMode == 1 || (flags.autopilotMode == 2 && flags.flightDirectorPresent))
        lamp(pass, INDICATOR_AUTOPILOT_FD, true);
    return kTestFinished;
}

bool testLit(FlightPass& pass, bool apLit) {
    PluginBindings& b = pass.bindings();
    if (!apLit) return boundInt<"sim/cockpit/warnings/autopilot_test_modes_lit">(b).getInt() != 0;
    if (pass.context.simulatorVersion >= 9410) return boundInt<"sim/cockpit/warnings/autopilot_test_ap_lit">(b).getInt() != 0;
    return boundInt<"sim/cockpit/warnings/autopilot_test_beeping">(b).getInt() != 0;
}

std::int32_t annunciatorTest(FlightPass& pass) {
    AutopilotTest& test = pass.state.outputs.autopilotTest;
    PluginBindings& b = pass.bindings();
    const bool modesLit = testLit(pass, false);
    if (test.tick >= 48 || (test.tick > 40 && !modesLit)) {
        test.tick = test.flashCount = 0;
        test.testStarted = test.flashOn = 0;
        test.toneArmed = 1;
        blankGroup(pass, kGroupAltitudeSelector);
        for (std::uint16_t item : kLampsOffAtEnd) lamp(pass, item, false);
        test.trimLampOn = test.apLampOn = 0;
        return 4;
    }
    ++test.tick;
    if (test.tick == 1) {
        boundCommand<"sim/autopilot/test_auto_annunciators">(b).oneTimeCommand();
        testGroup(pass, kGroupAltitudeSelector);
        for (std::uint16_t item : kTestLamps) lamp(pass, item, true);
    }
    const bool trimLit = boundInt<"sim/cockpit/warnings/autopilot_test_trim_lit">(b).getInt() != 0;
    if (modesLit || trimLit) {
        test.trimSeen = 1;
        trimLamp(pass, trimLit);
    } else if (test.trimSeen) {
        if (test.trimLampOn) trimLamp(pass, false);
    } else if (test.tick % 8 == 7) {
        trimLamp(pass, true);
    } else if (test.tick % 4 == 3 && test.trimLampOn) {
        trimLamp(pass, false);
    }
    return 2;
}

// States 4 (with tone, waiting while the modes are lit) and 5.
std::int32_t apLampFlashes(FlightPass& pass, std::int32_t state) {
    AutopilotTest& test = pass.state.outputs.autopilotTest;
    const bool withTone = state == 4;
    const std::int32_t endTick = withTone ? 64 : 80, endFlashes = withTone ? 6 : 7;
    if (test.tick >= endTick || test.flashCount >= endFlashes) {
        test.tick = test.flashCount = 0;
        test.toneArmed = test.flashOn = 0;
        if (withTone && pass.context.simulatorVersion >= 9410) return 5;
        return finishTest(pass);
    }
    ++test.tick;
    if (withTone && testLit(pass, false)) return 4;
    const bool apLit = testLit(pass, true);
    if (apLit || (!test.trimSeen && !test.flashOn && test.tick % 4 == 3)) {
        if (!test.trimSeen) test.flashOn = 1;
        if (withTone && test.toneArmed) {
            if (SoundPlayer* sound = pass.player(3)) sound->playOnce(sounds::kAutopilotTest);
            test.toneArmed = 0;
        }
        if (!test.apLampOn) apLamp(pass, true);
    } else if (test.trimSeen || (test.flashOn && test.tick % 4 == 3)) {
        test.flashOn = 0;
        test.toneArmed = 1;
        if (test.apLampOn) {
            ++test.flashCount;
            apLamp(pass, false);
        }
    }
    return state;
}

}  // namespace

std::int32_t runAutopilotTest(FlightPass& pass, std::int32_t state) {
    AutopilotTest& test = pass.state.outputs.autopilotTest;
    if (!pass.state.outputs.autopilot.powered) {
        if (test.trimLampOn) trimLamp(pass, false);
        return 1;
    }
    if (state == 0) trimLamp(pass, true);
    if (state == 0 || state == 1) {
        if (!pressed(pass, 0, BUTTON_AP_TEST)) return state;
        test.tick = test.flashOn = test.trimSeen = 0;
        pass.state.outputs.modeLampCount = 0;
        trimLamp(pass, false);
        state = 2;
    }
    if (state == 2) return annunciatorTest(pass);
    if (state == 4 || state == 5) return apLampFlashes(pass, state);
    return finishTest(pass);
}

}  // namespace axo
