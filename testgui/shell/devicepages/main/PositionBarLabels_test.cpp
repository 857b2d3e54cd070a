// The position bars are labelled by what the input poll fills them from:
// 1049 from the elevators, 1047 from the ailerons, 1048 from the rudder.

#include <gtest/gtest.h>

#include <string>

#include "testgui/shell/devicepages/joystick/JoystickResources.h"
#include "testgui/shell/devicepages/main/MainDeviceResource.h"

namespace axo::testgui {
namespace {

// The caption of the label that stands before the control in the table.
std::string labelBefore(const gui::DialogSpec& spec, int controlId) {
    std::string label;
    for (const gui::ControlSpec& control : spec.controls) {
        if (control.id == controlId) return label;
        if (control.kind == gui::ControlKind::Label) label = std::string(control.caption);
    }
    return "(no control " + std::to_string(controlId) + ")";
}

TEST(PositionBarLabels, EachBarIsNamedAfterTheControlThatFillsIt) {
    const gui::DialogSpec mainPage = mainDeviceResource(133);
    struct Case {
        const char* page;
        const gui::DialogSpec& spec;
        int bar;
        const char* label;
    };
    const Case cases[] = {
        {"main device page", mainPage, 1049, "Elevator"},
        {"main device page", mainPage, 1047, "Aileron"},
        {"main device page", mainPage, 1048, "Rudder"},
        {"joystick page 180", kModelJoystickDialog, 1049, "Elevator"},
        {"joystick page 180", kModelJoystickDialog, 1047, "Aileron"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " bar " + std::to_string(c.bar));
        EXPECT_EQ(labelBefore(c.spec, c.bar), c.label);
    }
}

}  // namespace
}  // namespace axo::testgui
