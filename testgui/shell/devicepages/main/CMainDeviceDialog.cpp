/*
 * Turns clicks on the main device page into library calls for lamps, pitch trim, power outputs,
 * breakers and backlights. kCommands pairs a control id and event with an action, whose value and
 * item let one handler serve several keys. Handlers read typed text from the clicked page, limit
 * or scale it, and send it through the shared services. Trim limits, settings and the flap state
 * live in those services or their output context, not in the page.
 */
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"

#include <algorithm>
#include <string>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/poll/InputPoll.h"
#include "testgui/shell/devicepages/main/MainDeviceResource.h"
#include "testgui/shell/manager/AXODialogMgr.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

constexpr int kEditSize = 1000;
// Used both ways: the trim keys write their target here, and the key 1319 reads the typed target
// from it.
constexpr int kTargetEdit = 1318;
constexpr int kHandTurnsEdit = 1320;
constexpr int kTravelTimeEdit = 2040;
constexpr int kTakeoffLowEdit = 2012;
constexpr int kTakeoffHighEdit = 2013;

// The clicked page's own edit: pages of other panels hold the same ids.
std::string editLineOfPage(const ActionScope& scope, int controlId) {
    std::string line;
    scope.page.getEditLine(controlId, line, kEditSize);
    return line;
}

// Asks the library afresh on each call and refills the one shared buffer, so the returned
// reference shows the latest limits and a later call changes what it refers to.
const TrimLimits& readTrimLimits(const ActionScope& scope) {
    scope.services.library.GetElevatorTrimLimits(scope.services.trimLimits.bytes.data());
    return scope.services.trimLimits;
}

// Writes by control id through the manager, without naming the clicked page, unlike
// editLineOfPage.
void showTarget(const ActionScope& scope, long long value) {
    scope.services.manager.setControlText(kTargetEdit, formatText("%lld", value));
}

// value: the flap lamp state the control stands for.
void flapLamp(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    // Without an output context there is no state to toggle, so the click sends and paints
    // nothing.
    if (!context) return;
    std::uint8_t& state = context->state.flapIndicatorState;
    // The three flap lamps share this one state, so choosing one replaces another: from 3, a click
    // for 2 gives 2, and a second click for 2 gives 0. The new state must be stored before the
    // calls below, which send and repaint it.
    state = state == action.value ? 0 : static_cast<std::uint8_t>(action.value);
    scope.services.library.SetIndicator(0, INDICATOR_FLAPS_STATUS, state);
    scope.services.routines.showGearLights();
    scope.services.routines.showFlapIndicators();
}

// value: 2 nose up, 1 nose down, 0 stop.
void trimMotor(const CommandAction& action, const ActionScope& scope) {
    enum : int { kStop = 0, kNoseDown = 1, kNoseUp = 2 };
    if (action.value == kStop) {
        scope.services.library.SetActuator(0, ACTUATOR_PITCH_TRIM_CONTROL, kStop);
        // After a stop the edit shows the last polled trim position, as no end position applies
        // any more; 0 stands in when there is no poll state.
        const PollState* poll = scope.services.routines.pollState();
        showTarget(scope, poll ? poll->elevatorTrimValue : 0);
        return;
    }
    const TrimLimits& limits = readTrimLimits(scope);
    scope.services.library.SetActuator(0, ACTUATOR_PITCH_TRIM_CONTROL, action.value);
    // The motor is given a direction, not a position, so the edit shows the limit on that side:
    // with limits 100 to 901, nose up shows 901 and nose down 100.
    showTarget(scope, action.value == kNoseUp ? limits.max() : limits.min());
}

enum TrimTarget : int { kCenter, kTakeoffMin, kTakeoffMax };

void trimTo(const CommandAction& action, const ActionScope& scope) {
    const TrimLimits& limits = readTrimLimits(scope);
    std::uint16_t value = 0;
    switch (action.value) {
    // Adding half the span to the minimum gives the middle with integer division rounding down:
    // 100 + (901 - 100) / 2 = 100 + 400 = 500.
    case kCenter: value = static_cast<std::uint16_t>(limits.min() + (limits.max() - limits.min()) / 2); break;
    case kTakeoffMin: value = limits.takeoffMin(); break;
    case kTakeoffMax: value = limits.takeoffMax(); break;
    // An unknown target leaves before anything is sent or shown.
    default: return;
    }
    scope.services.library.SetElevatorTrim(value);
    showTarget(scope, value);
}

// The typed number is clamped as it was typed, then narrowed: a negative
// number goes to the minimum, not through its low 16 bits to the maximum.
void trimToTypedTarget(const CommandAction&, const ActionScope& scope) {
    const TrimLimits& limits = readTrimLimits(scope);
    // Held as long long so that the comparisons see the full number. With limits 100 to 901, 65636
    // becomes 901, whereas narrowing first would have made it 100. The edit is rewritten just when
    // the number was clamped; otherwise it keeps what was typed.
    long long value = typedInteger(editLineOfPage(scope, kTargetEdit));
    if (value > limits.max()) {
        value = limits.max();
        showTarget(scope, value);
    } else if (value < limits.min()) {
        value = limits.min();
        showTarget(scope, value);
    }
    scope.services.library.SetElevatorTrim(static_cast<std::uint16_t>(value));
}

void trimHandTurns(const CommandAction&, const ActionScope& scope) {
    int& turns = scope.services.settings.trimHandTurns;
    // Hundredths: 12.5 typed becomes 1250. The reference writes straight into the shared settings,
    // so the value outlives the click and can be sent again when another device arrives.
    turns = scaledTypedReal(editLineOfPage(scope, kHandTurnsEdit), 100);
    scope.services.library.SetElevatorTrimHandTurns(static_cast<std::uint16_t>(turns));
}

void trimTravelTime(const CommandAction&, const ActionScope& scope) {
    int& time = scope.services.settings.trimTravelTime;
    time = scaledTypedReal(editLineOfPage(scope, kTravelTimeEdit), 100);
    scope.services.library.SetElevatorTrimTravelTime(static_cast<std::uint16_t>(time));
}

void trimTakeoffRange(const CommandAction&, const ActionScope& scope) {
    TestGuiSettings& settings = scope.services.settings;
    // Tenths here, not hundredths: 45.04 gives 450 and 55 gives 550. One key takes both edits, so
    // both are stored before the pair is sent.
    settings.trimTakeoffMin = scaledTypedReal(editLineOfPage(scope, kTakeoffLowEdit), 10);
    settings.trimTakeoffMax = scaledTypedReal(editLineOfPage(scope, kTakeoffHighEdit), 10);
    scope.services.library.SetElevatorTrimTakeoffRange(settings.trimTakeoffMin, settings.trimTakeoffMax);
}

// value: 1 enables the pitch trim motor, 0 disables it.
void pitchTrimMotor(const CommandAction& action, const ActionScope& scope) {
    scope.services.library.SetIlluminator(0, MODE_ENABLE_PITCH_TRIM_MOTOR, static_cast<std::uint8_t>(action.value));
}

// value: the backlight group (in the selector's place); item: its level's edit.
void backlightKey(const CommandAction& action, const ActionScope& scope) {
    // Clamping comes before the cast to a byte: 300 gives 255, where a bare cast would give 44,
    // and -5 gives 0.
    const long long level = std::clamp(typedInteger(editLineOfPage(scope, action.item)), 0LL, 255LL);
    scope.services.library.SetIlluminator(static_cast<std::uint8_t>(action.value), ILLUMINATOR_BACKLIGHT,
                                          static_cast<std::uint8_t>(level));
}

// Packs the level edit's id into item and the group into value, the two fields backlightKey reads
// back.
constexpr CommandAction backlight(int group, int edit) { return {.run = backlightKey, .item = edit, .value = group}; }

// Each look names the control, then the caption and colour for on, then those for off.
constexpr ToggleLook kStandbyBatteryLook{1702, "Sby TEST", yellow, "Sby Batt", offGrey};
constexpr ToggleLook kMfdPowerLook{1701, "MFD Power ON", yellow, "MFD Power OFF", offGrey};
constexpr ToggleLook kPfdPowerLook{1700, "PFD Power ON", yellow, "PFD Power OFF", offGrey};

using enum PageEvents;

// Entries marked ClickAndDouble also act on a double click, so the second press of a quick pair
// still toggles. Keys that send a fixed or typed value take Click alone. An edit id given to
// backlight() must match the edit placed beside that key in the resource.
constexpr PageCommand kCommands[] = {
    {1611, ClickAndDouble, annunciatorToggle(0, ANN_MAST_CAUT)},
    {1614, ClickAndDouble, annunciatorToggle(0, ANN_MAST_WARN)},
    {1679, ClickAndDouble, annunciatorToggle(0, ANN_ENGINE_FIRE_LEFT)},
    {1619, ClickAndDouble, annunciatorToggle(0, ANN_ENGINE_FIRE_RIGHT)},
    {2198, ClickAndDouble, annunciatorToggle(0, ANN_BOTTLE_ARMED_LEFT)},
    {2196, ClickAndDouble, annunciatorToggle(0, ANN_BOTTLE_ARMED_RIGHT)},
    {1067, ClickAndDouble, gearLightCycling(1)},
    {1083, ClickAndDouble, gearLightCycling(2)},
    {1084, ClickAndDouble, gearLightCycling(3)},
    {1311, Click, gearLightAutoTest()},
    {1074, ClickAndDouble, pageAction(flapLamp, 1)},
    {1088, ClickAndDouble, pageAction(flapLamp, 2)},
    {1089, ClickAndDouble, pageAction(flapLamp, 3)},
    {1312, Click, pageAction(trimMotor, 2)},
    {1314, Click, pageAction(trimMotor, 1)},
    {1317, Click, pageAction(trimMotor, 0)},
    {1313, Click, pageAction(trimTo, kCenter)},
    {1315, Click, pageAction(trimTo, kTakeoffMin)},
    {1316, Click, pageAction(trimTo, kTakeoffMax)},
    {1319, Click, pageAction(trimToTypedTarget)},
    {1321, Click, pageAction(trimHandTurns)},
    {2038, Click, pageAction(trimTravelTime)},
    {2039, Click, pageAction(trimTakeoffRange)},
    {2183, Click, pageAction(pitchTrimMotor, 1)},
    {2184, Click, pageAction(pitchTrimMotor, 0)},
    {1702, ClickAndDouble, supportedToggle(SupportQuery::Indicator, 0, INDICATOR_STANDBY_BATTERY, &kStandbyBatteryLook)},
    {1701, ClickAndDouble, supportedToggle(SupportQuery::Actuator, 0, ACTUATOR_MFD, &kMfdPowerLook)},
    {1700, ClickAndDouble, supportedToggle(SupportQuery::Actuator, 0, ACTUATOR_PFD, &kPfdPowerLook)},
    {2007, ClickAndDouble, breakerToggle(cbPfd)},
    {2008, ClickAndDouble, breakerToggle(cbMfd)},
    {2029, Click, backlight(1, 2025)},
    {2028, Click, backlight(2, 2024)},
    {2027, Click, backlight(3, 2023)},
    {2026, Click, backlight(4, 2022)},
    {1928, Click, clockToggle()},
};

}  // namespace

CMainDeviceDialog::CMainDeviceDialog(PageServices& services, int dialogId)
    : DevicePage(mainDeviceResource(dialogId), services, kCommands) {
    // The bars have no entry in kCommands; they are registered with the page here.
    for (int bar : kProgressEntries) addProgressControl(bar);
}

std::span<const PageCommand> CMainDeviceDialog::commands() { return kCommands; }

}  // namespace axo::testgui
