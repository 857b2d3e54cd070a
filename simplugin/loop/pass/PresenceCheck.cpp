// The flight-control presence check: which checked controls a device
// carries, logged and, when some went missing or all came back, spoken.

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/pass/PresenceCheck.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "xplm/Utilities.h"

#include <array>

namespace axo {

namespace {

// One checked control: its bit in the checked and missing masks, the analog item that proves it
// present, and its two log lines.
struct CheckedControlRow {
    std::uint8_t bit;
    std::uint16_t item;
    std::uint16_t quadrantAlternative;  // checked through the quadrant first when set
    const char* availableLine;
    const char* missingLine;
};

// Check order.
constexpr std::array<CheckedControlRow, 7> kCheckedControls = {{
    {kCheckAilerons, CONTROLS_AILERONS, 0, "HID Ailerons available.\n", "HID Ailerons NOT available.\n"},
    {kCheckElevators, CONTROLS_ELEVATORS, 0, "HID Elevators available.\n", "HID Elevators NOT available.\n"},
    {kCheckRudder, CONTROLS_RUDDER, 0, "HID Rudder available.\n", "HID Rudder NOT available.\n"},
    {kCheckToeBrakes, CONTROLS_TOE_BRAKES, 0, "HID Toe Brakes available.\n", "HID Toe Brakes NOT available.\n"},
    {kCheckThrottles, CONTROLS_THROTTLES, CONTROLS_THROTTLE_QUADRANT, "HID Throttles available.\n",
     "HID Throttles NOT available.\n"},
    {kCheckProps, CONTROLS_PROP_PITCH, CONTROLS_THROTTLE_QUADRANT, "HID Props available.\n",
     "HID Props NOT available.\n"},
    {kCheckMixtures, CONTROLS_MIX, CONTROLS_THROTTLE_QUADRANT, "HID Mixtures available.\n",
     "HID Mixtures NOT available.\n"},
}};

// Kept apart from the check table because the spoken order differs: elevators come before ailerons
// here.
struct SpokenName {
    std::uint8_t bit;
    const char* name;
};

// Speaking order.
constexpr std::array<SpokenName, 7> kSpokenNames = {{
    {kCheckElevators, "Elevators"},
    {kCheckAilerons, "Ailerons"},
    {kCheckRudder, "Rudders"},
    {kCheckToeBrakes, "Toe Brakes"},
    {kCheckThrottles, "Throttles"},
    {kCheckProps, "Props"},
    {kCheckMixtures, "Mixtures"},
}};

bool controlPresent(VormelDevices& devices, const CheckedControlRow& row) {
    // A throttle quadrant stands in for throttles, props and mixtures alike, so one quadrant
    // satisfies all three rows. Rows with 0 here go straight to their own item.
    if (row.quadrantAlternative && devices.isItemSupported(CLASS_ANALOG_CONTROL, 0, row.quadrantAlternative))
        return true;
    return devices.isItemSupported(CLASS_ANALOG_CONTROL, 0, row.item);
}

// The certification datarefs of a present control (the ailerons' on every
// check, the others' on the first pass only).
void certifyPresent(FlightPass& pass, std::uint8_t bit) {
    PluginBindings& b = pass.bindings();
    if (bit == kCheckAilerons) {
        // Written before the first-pass test, so that ailerons that come back regain the value
        // checkFlightControls set to 0 when they went missing.
        boundInt<"sim/joystick/has_certified_roll">(b).setInt(1);
        return;
    }
    if (!pass.firstPass()) return;
    switch (bit) {
    case kCheckElevators: boundInt<"sim/joystick/has_certified_pitch">(b).setInt(1); break;
    case kCheckRudder:
        // The rudder alone sets an override as well, the simulator's switch for letting a plug-in
        // drive the heading axis.
        boundInt<"sim/joystick/has_certified_heading">(b).setInt(1);
        boundInt<"sim/operation/override/override_joystick_heading">(b).setInt(1);
        break;
    case kCheckToeBrakes: boundInt<"sim/joystick/has_certified_brakes">(b).setInt(1); break;
    case kCheckThrottles: boundInt<"sim/joystick/has_certified_throttle">(b).setInt(1); break;
    case kCheckProps: boundInt<"sim/joystick/has_certified_prop">(b).setInt(1); break;
    case kCheckMixtures: boundInt<"sim/joystick/has_certified_mixture">(b).setInt(1); break;
    default: break;
    }
}

}  // namespace

// Expects at least one known bit; with none the sentence would start at " disconnected". Elevators
// and rudder give "Elevators, and Rudders disconnected. Training not approved."
std::string missingControlsSentence(std::uint8_t missing) {
    std::string sentence;
    int remaining = 0;
    // Counts the names first, so that the second loop knows when it has reached the last one and
    // needs ", and " before it. A single name gets no separator.
    for (const SpokenName& spoken : kSpokenNames) remaining += (missing & spoken.bit) ? 1 : 0;
    for (const SpokenName& spoken : kSpokenNames) {
        if (!(missing & spoken.bit)) continue;
        --remaining;
        if (!sentence.empty()) sentence += remaining == 0 ? ", and " : ", ";
        sentence += spoken.name;
    }
    return sentence + " disconnected. Training not approved.";
}

std::uint8_t findMissingControls(VormelDevices& devices, std::uint8_t checked, bool firstPass, const ControlFound& found) {
    std::uint8_t missing = 0;
    for (const CheckedControlRow& row : kCheckedControls) {
        if (!(checked & row.bit)) continue;
        if (controlPresent(devices, row)) {
            debugMessage("%s", row.availableLine);
            found(row.bit, true);
            continue;
        }
        // On the first pass an absent control is neither logged, nor reported to found, nor put in
        // the result. A control that was never plugged in is therefore first reported by a later
        // check.
        if (firstPass) continue;
        debugMessage("%s", row.missingLine);
        missing |= row.bit;
        found(row.bit, false);
    }
    return missing;
}

// Missing controls take precedence: if two were missing and one came back, the sentence names the
// one still missing. The reconnected line waits until none is left, and a check that finds nothing
// missing before or after says nothing.
void speakControlsChange(std::uint8_t missing, bool wasMissing) {
    if (missing) {
        XPLMSpeakString(missingControlsSentence(missing).c_str());
    } else if (wasMissing) {
        XPLMSpeakString("All checked flight control items reconnected.");
    }
}

void checkFlightControls(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    // Read before the assignment below overwrites the mask; speakControlsChange needs the earlier
    // state to tell a reconnection from a check with nothing to say.
    const bool wasMissing = frame.missingControls != 0;
    frame.missingControls =
        findMissingControls(pass.devices(), frame.checkedControls, pass.firstPass(), [&pass](std::uint8_t bit, bool present) {
            if (present) {
                certifyPresent(pass, bit);
            } else if (bit == kCheckAilerons) {
                // Only the roll certification is withdrawn; the other controls' datarefs stay as
                // they are when their device goes missing.
                boundInt<"sim/joystick/has_certified_roll">(pass.bindings()).setInt(0);
            }
        });
    speakControlsChange(frame.missingControls, wasMissing);
}

PassFlow checkFlightControlsWhenDue(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    bool due = false;
    // 0 means that no check is pending. A counter started at 1 with a delay of 3 would go to 2,
    // then 3, and the third call would run the check and reset it. Only equality triggers, so it
    // must start no higher than the delay.
    if (frame.deviceChangeCounter != 0) {
        if (frame.deviceChangeCounter == kPresenceCheckDelay) {
            frame.deviceChangeCounter = 0;
            due = true;
        } else {
            ++frame.deviceChangeCounter;
        }
    }
    // The start request is cleared as it is taken, so it runs one check. If the delayed check
    // falls due on the same pass, the two share a single check and nothing is spoken twice.
    if (frame.checkAtStart) {
        frame.checkAtStart = 0;
        due = true;
    }
    if (due) checkFlightControls(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
