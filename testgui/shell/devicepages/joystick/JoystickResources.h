#pragma once
// The joystick pages' dialog resources: 160 ("Joystick Info", with the list
// of joystick devices) and 180 (one device model's page, with the Hobbs and
// clock switches), and the control ids of an axis's bar, label and number
// and of a button's lamp.

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

inline constexpr int kJoystickAxisSlots = 12;
inline constexpr int kJoystickButtonSlots = 128;

enum JoystickControlId : int {
    IDC_JOYSTICK_DEVICES = 1740,
    IDC_JOYSTICK_BAR = 1741,     // + axis
    IDC_JOYSTICK_LABEL = 1753,   // + axis
    IDC_JOYSTICK_BUTTON = 1765,  // + button
    IDC_JOYSTICK_NUMBER = 1898,  // + axis
    IDC_JOYSTICK_HOBBS = 2872,
    IDC_JOYSTICK_CLOCK = 2873,
    IDC_JOYSTICK_HOBBS_STATE = 2952,
    IDC_JOYSTICK_CLOCK_STATE = 3283,
    IDC_JOYSTICK_AILERON = 1047,   // filled from the ailerons' value
    IDC_JOYSTICK_ELEVATOR = 1049,  // filled from the elevators' value
};

// The controls that show axis `axis` of the record: the resources carry
// axes 6 and 7 on each other's ids.
constexpr int shownAxisSlot(int axis) { return axis == 6 ? 7 : axis == 7 ? 6 : axis; }
constexpr int axisBarId(int axis) { return IDC_JOYSTICK_BAR + shownAxisSlot(axis); }
constexpr int axisLabelId(int axis) { return IDC_JOYSTICK_LABEL + shownAxisSlot(axis); }
constexpr int axisNumberId(int axis) { return IDC_JOYSTICK_NUMBER + shownAxisSlot(axis); }
constexpr int buttonLampId(int button) { return IDC_JOYSTICK_BUTTON + button; }

extern const gui::DialogSpec kJoystickInfoDialog;   // 160
extern const gui::DialogSpec kModelJoystickDialog;  // 180

}  // namespace axo::testgui
