/*
 * Builds the Cessna flap and throttle page and turns two user actions into library calls for the
 * flaps gauge. The control table lays out the dialog, and the command table and the slider handler
 * decide what a click or a release does. Letting go of the slider sends its position as the gauge
 * value, while the button reads the edit line and sends it as a segment number. The page keeps no
 * state of its own, as both values are read from the controls when the event arrives.
 */
#include "testgui/shell/devicepages/cessna/CCessnaFlapThrottle.h"

#include <algorithm>
#include <climits>
#include <string>

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

constexpr int kTypedLength = 1000;

// Id 0 marks a label that no code addresses. The trailing numbers place a control by row and
// column, then optionally give its spans: the slider's 4, 1, 1, 3 is row 4, column 1, one row high
// and three columns wide.
constexpr ControlSpec kControls[] = {
    // A progress bar draws no caption: each bar has its name beside it.
    {0, ControlKind::Label, "Throttle", 0, 0, 0},
    {1077, ControlKind::Progress, "", 0, 0, 1},
    {0, ControlKind::Label, "Prop", 0, 1, 0},
    {1079, ControlKind::Progress, "", 0, 1, 1},
    {0, ControlKind::Label, "Mixture", 0, 2, 0},
    {1081, ControlKind::Progress, "", 0, 2, 1},
    {0, ControlKind::Label, "Flaps", 0, 3, 0},
    {1085, ControlKind::Progress, "", 0, 3, 1},  // the flaps lever
    {2964, ControlKind::Lamp, "", 0, 0, 2},
    {1042, ControlKind::Lamp, "", 0, 0, 3},
    {1090, ControlKind::Lamp, "", 0, 1, 2},
    {1704, ControlKind::Lamp, "", 0, 1, 3},
    {1035, ControlKind::Lamp, "", 0, 2, 2},
    {2965, ControlKind::Lamp, "", 0, 2, 3},
    {1006, ControlKind::Lamp, "", 0, 3, 2},
    {1994, ControlKind::Lamp, "", 0, 3, 3},
    {0, ControlKind::Label, "Flap Gauge", 0, 4, 0},
    {IDC_FLAP_GAUGE_SLIDER, ControlKind::Slider, "", 0, 4, 1, 1, 3},
    // The edit stands under the bars, so that the names' column stays narrow
    // and the bars get the width.
    {0, ControlKind::Label, "Segment", 0, 5, 0},
    {IDC_FLAP_SEGMENT_EDIT, ControlKind::Edit, "", 0, 5, 1},
    {IDC_FLAP_SEGMENT_SET, ControlKind::Button, "Set Segment", 0, 5, 2},
    {1993, ControlKind::Lamp, "", 0, 5, 3},  // the flap gauge's minimum, under its maximum 1994
};

void segmentAction(const CommandAction&, const ActionScope& scope) {
    // The downcast holds because only this class's constructor hands kCommands to a page; sharing
    // the table with another page class would break it.
    static_cast<CCessnaFlapThrottle&>(scope.page).flapGaugeSegment();
}
// Gives lamp 1993 a command that makes no library call, so a click on it sends nothing.
void nothing(const CommandAction&, const ActionScope&) {}

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {IDC_FLAP_SEGMENT_SET, Click, pageAction(segmentAction)},
    {1993, Click, pageAction(nothing)},
};

}  // namespace

const gui::DialogSpec kCessnaFlapThrottleDialog{237, "Flap and Throttle", kControls};

CCessnaFlapThrottle::CCessnaFlapThrottle(PageServices& services)
    : DevicePage(kCessnaFlapThrottleDialog, services, kCommands) {}

void CCessnaFlapThrottle::addHandlers(gui::MessageMap& messages) {
    // Hooked to the release, so a drag sends one value at its end, not one for each step.
    messages.on(IDC_FLAP_GAUGE_SLIDER, gui::ControlEvent::SliderReleased,
                [this](const gui::Notification&) { flapGaugeFromSlider(); });
}

void CCessnaFlapThrottle::flapGaugeFromSlider() {
    if (!window()) return;
    const int position = window()->sliderPosition(IDC_FLAP_GAUGE_SLIDER);
    services().library.SetAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, position);
}

void CCessnaFlapThrottle::flapGaugeSegment() {
    std::string typed;
    getEditLine(IDC_FLAP_SEGMENT_EDIT, typed, kTypedLength + 1);
    // Clamped while still a long long, because narrowing first could wrap: "99999999999" goes out
    // as 2147483647. Text without a leading number, such as "" or "x5", sends 0.
    const long long value = std::clamp<long long>(typedInteger(typed), INT_MIN, INT_MAX);
    services().library.SetAnalogDisplaySegment(0, ANALOG_DISPLAY_FLAPS_GAUGE, 0, static_cast<int>(value));
}

}  // namespace axo::testgui
