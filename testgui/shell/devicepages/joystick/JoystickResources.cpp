/*
 * Builds the control tables of the two joystick dialogs at compile time. One template puts a
 * page's own controls first and appends the axis rows and button lamps that both pages share, with
 * captions taken from two arrays of numbered texts. The finished tables go into the two dialog
 * specs at the end.
 */
#include "testgui/shell/devicepages/joystick/JoystickResources.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// A caption made at compile time ("Axis 12", "B 128").
struct Caption {
    // The longest caption, "Axis 12", takes seven characters and leaves one zero, which view()
    // needs to find the end.
    std::array<char, 8> chars{};
    constexpr std::string_view view() const { return chars.data(); }
};

// Digits come out last first, 128 as 8, 2, 1, and are copied back in reverse. The do loop runs at
// least once, so 0 would still give a digit.
constexpr Caption numbered(std::string_view prefix, int number) {
    Caption caption;
    std::size_t at = 0;
    for (char c : prefix) caption.chars[at++] = c;
    char digits[4] = {};
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0) caption.chars[at++] = digits[--count];
    return caption;
}

template <std::size_t N>
constexpr std::array<Caption, N> numberedCaptions(std::string_view prefix) {
    std::array<Caption, N> captions{};
    for (std::size_t i = 0; i < N; ++i) captions[i] = numbered(prefix, static_cast<int>(i) + 1);
    return captions;
}

// An axis label names the axis it shows; a lamp's caption is the one the
// poll paints ("B% d").
constexpr auto kAxisCaptions = numberedCaptions<kJoystickAxisSlots>("Axis ");
// Kept at namespace scope because view() points into the Caption; a view of a temporary would
// dangle.
constexpr auto kButtonCaptions = numberedCaptions<kJoystickButtonSlots>("B ");

constexpr int kButtonColumns = 16;
constexpr int kButtonsRow = kJoystickAxisSlots + 1;
// 3 x 12 axis controls, the "Buttons" label and 128 lamps make 165. This must match what
// joystickControls appends: too small and the table does not compile, too large and empty controls
// remain at its end.
constexpr std::size_t kSharedCount = 3 * kJoystickAxisSlots + 1 + kJoystickButtonSlots;

// Each page's own controls in its first column, then an axis per row (label,
// bar, number) and the button lamps below.
template <std::size_t Own>
constexpr std::array<ControlSpec, Own + kSharedCount> joystickControls(const std::array<ControlSpec, Own>& own) {
    std::array<ControlSpec, Own + kSharedCount> controls{};
    std::size_t n = 0;
    for (const ControlSpec& control : own) controls[n++] = control;
    for (int axis = 0; axis < kJoystickAxisSlots; ++axis) {
        const std::string_view caption = kAxisCaptions[static_cast<std::size_t>(axis)].view();
        // The id goes through the swapped slot but row and caption do not: row 6 reads "Axis 7"
        // and carries the ids of slot 7.
        controls[n++] = {axisLabelId(axis), ControlKind::Label, caption, 0, axis, 1};
        controls[n++] = {axisBarId(axis), ControlKind::Progress, {}, 0, axis, 2, 1, 12};
        controls[n++] = {axisNumberId(axis), ControlKind::Lamp, {}, 0, axis, 14, 1, 2};
    }
    controls[n++] = {0, ControlKind::Label, "Buttons", 0, kButtonsRow - 1, 0, 1, kButtonColumns};
    for (int button = 0; button < kJoystickButtonSlots; ++button) {
        const std::string_view caption = kButtonCaptions[static_cast<std::size_t>(button)].view();
        // Sixteen lamps a row fill rows 13 to 20; button 17, counted from 0, lands in row 14,
        // column 1.
        controls[n++] = {buttonLampId(button), ControlKind::Lamp, caption, 0, kButtonsRow + button / kButtonColumns,
                         button % kButtonColumns};
    }
    return controls;
}

constexpr std::array<ControlSpec, 1> kInfoOwn{{
    {IDC_JOYSTICK_DEVICES, ControlKind::ListBox, {}, 0, 0, 0, kJoystickAxisSlots, 1},
}};

// These stay in column 0 and within the twelve axis rows, clear of the shared controls, which
// start at column 1 there.
constexpr std::array<ControlSpec, 8> kModelOwn{{
    {IDC_JOYSTICK_HOBBS, ControlKind::Button, "HOBBS", 0, 0, 0},
    {IDC_JOYSTICK_HOBBS_STATE, ControlKind::Lamp, "OFF", 0, 1, 0},
    {IDC_JOYSTICK_CLOCK, ControlKind::Button, "CLOCK", 0, 2, 0},
    {IDC_JOYSTICK_CLOCK_STATE, ControlKind::Lamp, "OFF", 0, 3, 0},
    {0, ControlKind::Label, "Elevator", 0, 5, 0},
    {IDC_JOYSTICK_ELEVATOR, ControlKind::Progress, {}, 0, 6, 0},
    {0, ControlKind::Label, "Aileron", 0, 7, 0},
    {IDC_JOYSTICK_AILERON, ControlKind::Progress, {}, 0, 8, 0},
}};

constexpr auto kInfoControls = joystickControls(kInfoOwn);
constexpr auto kModelControls = joystickControls(kModelOwn);

}  // namespace

const gui::DialogSpec kJoystickInfoDialog{160, "Joystick Info", kInfoControls};
const gui::DialogSpec kModelJoystickDialog{180, "Joystick", kModelControls};

}  // namespace axo::testgui
