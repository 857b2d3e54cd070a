/*
 * Supplies the command tables of the console pages and the few handlers that those tables or pages
 * need. A page class names its table through an accessor function, and the page base looks up a
 * clicked control there and runs its action with the page's scope. Actions reach the device
 * through the scope's library, and the model through its routines. The flap state lives in the
 * shared output context, not in the page, so it outlasts a single click. The flaps slider is no
 * table entry: it is hooked up in addHandlers, because it answers a release and not a click.
 */
#include "testgui/shell/devicepages/consoles/ConsolePages.h"

#include <algorithm>
#include <limits>
#include <string>

#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

using enum PageEvents;

constexpr int kFlapSlider = 1926;
constexpr int kSegmentEdit = 1995;
constexpr int kEditSize = 1000;

// The argument is the gear leg, 1 to 3. With ClickAndDouble the second press of a fast pair counts
// as a further step and isn't lost; the automatic test takes plain clicks only.
constexpr PageCommand kGearLightCommands[] = {
    {1067, ClickAndDouble, gearLightCycling(1)},
    {1083, ClickAndDouble, gearLightCycling(2)},
    {1084, ClickAndDouble, gearLightCycling(3)},
    {1311, Click, gearLightAutoTest()},
};

constexpr PageCommand kClockCommands[] = {{1928, ClickAndDouble, clockToggle()}};
// Same toggle as above, but a double click sends nothing here, so a fast pair of presses flips the
// clock once and not twice.
constexpr PageCommand kClockClickCommands[] = {{1928, Click, clockToggle()}};

// "Mode" flips the ALT/VS mode; the paints are retained, so no paint step follows.
void altVsMode(const CommandAction&, const ActionScope& scope) {
    ModelRoutines& routines = scope.services.routines;
    // Any mode other than 0 goes back to 0, so two presses restore a starting mode of 0 or 1.
    routines.showAltVsMode(routines.getAltVsMode() == 0 ? 1 : 0);
}

constexpr PageCommand kMonitorKeyCommands[] = {
    {1930, Click, timedMomentaryKey(METADATA_MONITOR_TOGGLE_ONOFF)},
    {1931, Click, timedMomentaryKey(METADATA_MONITOR_TOGGLE_SOURCE_SELECT)},
    {1932, Click, timedMomentaryKey(METADATA_MONITOR_MENU_SELECT)},
    {1933, Click, timedMomentaryKey(METADATA_MONITOR_UP_OR_LT)},
    {1934, Click, timedMomentaryKey(METADATA_MONITOR_DN_OR_RT)},
    {2199, Click, timedMomentaryKey(METADATA_MONITOR_UP)},
    {2202, Click, timedMomentaryKey(METADATA_MONITOR_DN)},
    {2200, Click, timedMomentaryKey(METADATA_MONITOR_LT)},
    {2201, Click, timedMomentaryKey(METADATA_MONITOR_RT)},
    {1124, Click, pageAction(altVsMode)},
};

// value: the flap state the key stands for; the key pressed again clears it.
// Unlike on the main device page the gear lights are left alone.
void flapKey(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    // Without an output context there is no state to toggle, so nothing is sent or painted.
    if (!context) return;
    // A reference into the shared state: the new value is stored there before it is sent and
    // before the lamps are repainted.
    std::uint8_t& state = context->state.flapIndicatorState;
    // From 0, key 3 gives 3 and key 3 again gives 0. Going from 1 to key 2 gives 2 directly, so at
    // most one flap state is set at a time.
    state = state == action.value ? 0 : static_cast<std::uint8_t>(action.value);
    scope.services.library.SetIndicator(0, INDICATOR_FLAPS_STATUS, state);
    scope.services.routines.showFlapIndicators();
}

void flapSegment(const CommandAction&, const ActionScope& scope) {
    std::string line;
    scope.page.getEditLine(kSegmentEdit, line, kEditSize);
    const long long typed = typedInteger(line);
    // Limits the number before the narrowing cast, so an oversized entry sends the nearest int
    // instead of a wrapped one.
    const auto value = static_cast<int>(std::clamp<long long>(typed, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    scope.services.library.SetAnalogDisplaySegment(0, ANALOG_DISPLAY_FLAPS_GAUGE, 0, value);
}

constexpr PageCommand kFlapCommands[] = {
    {1074, ClickAndDouble, pageAction(flapKey, 1)},
    {1088, ClickAndDouble, pageAction(flapKey, 2)},
    {1089, ClickAndDouble, pageAction(flapKey, 3)},
    {1996, Click, pageAction(flapSegment)},
};

// The ignition captions are painted as they always were ("Ingnition").
constexpr ToggleLook kLeftStartLook{1910, "L Engine Start", green, "L Engine Start", offGrey};
constexpr ToggleLook kRightStartLook{1911, "R Engine Start", green, "R Engine Start", offGrey};
constexpr ToggleLook kLeftIgnitionLook{1913, "L Ingnition", green, "L Ingnition", offGrey};
constexpr ToggleLook kRightIgnitionLook{1912, "R Ingnition", green, "R Ingnition", offGrey};

// The second argument picks the side, 0 for left and 1 for right. Support is queried per side, so
// a selector with only the left ignition ignores clicks on 1912 and keeps its caption. The looks
// are passed by address, which works in a constexpr table because they have static storage.
constexpr PageCommand kJetConsoleCommands[] = {
    {1910, ClickAndDouble, supportedToggle(SupportQuery::Indicator, 0, INDICATOR_ENGINE_STARTING, &kLeftStartLook)},
    {1911, ClickAndDouble, supportedToggle(SupportQuery::Indicator, 1, INDICATOR_ENGINE_STARTING, &kRightStartLook)},
    {1913, ClickAndDouble,
     supportedToggle(SupportQuery::Indicator, 0, INDICATOR_IGNITION_CONTINUOUS, &kLeftIgnitionLook)},
    {1912, ClickAndDouble,
     supportedToggle(SupportQuery::Indicator, 1, INDICATOR_IGNITION_CONTINUOUS, &kRightIgnitionLook)},
};

}  // namespace

// These accessors are template arguments of the page classes, so the arrays can stay private to
// this unit. The spans remain valid throughout the program, as the arrays are static.
std::span<const PageCommand> gearLightCommands() { return kGearLightCommands; }
std::span<const PageCommand> clockCommands() { return kClockCommands; }
std::span<const PageCommand> clockClickCommands() { return kClockClickCommands; }
std::span<const PageCommand> monitorKeyCommands() { return kMonitorKeyCommands; }
std::span<const PageCommand> flapCommands() { return kFlapCommands; }
std::span<const PageCommand> jetConsoleCommands() { return kJetConsoleCommands; }

// The position goes out unscaled as the gauge's per mille, within the
// slider's range the main dialog set.
void CFlapsDlg::addHandlers(gui::MessageMap& messages) {
    messages.on(kFlapSlider, gui::ControlEvent::SliderReleased, [this](const gui::Notification&) {
        // Reads the control itself; the notification's content is not used.
        const int position = controls().sliderPosition(kFlapSlider);
        services().library.SetAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, position);
    });
}

CMfdPitchAndRollDlg::CMfdPitchAndRollDlg(PageServices& services, int dialogId)
    : TimedPageOf(services, dialogId) {
    // Registers bars 1047 and 1049 once per page, after the base is built; the page has no
    // commands of its own.
    for (int bar : kProgressEntries) addProgressControl(bar);
}

}  // namespace axo::testgui
