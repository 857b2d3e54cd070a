// The position bars are labelled by what the input poll fills them from:
// 1049 from the elevators, 1047 from the ailerons, 1048 from the rudder, and
// the Cessna console's throttle, prop and mixture bars by their levers.

#include <gtest/gtest.h>

#include <string>

#include "testgui/shell/devicepages/cessna/CCessnaFlapThrottle.h"
#include "testgui/shell/devicepages/consoles/ConsoleResources.h"
#include "testgui/shell/devicepages/joystick/JoystickResources.h"
#include "testgui/shell/devicepages/turboprop/TurbopropResources.h"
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
    const gui::DialogSpec pitchAndRoll = consoleResource(156);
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
        {"pitch-and-roll page 156", pitchAndRoll, 1049, "Elevator"},
        {"pitch-and-roll page 156", pitchAndRoll, 1047, "Aileron"},
        {"Cessna flap and throttle page 237", kCessnaFlapThrottleDialog, 1077, "Throttle"},
        {"Cessna flap and throttle page 237", kCessnaFlapThrottleDialog, 1079, "Prop"},
        {"Cessna flap and throttle page 237", kCessnaFlapThrottleDialog, 1081, "Mixture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " bar " + std::to_string(c.bar));
        EXPECT_EQ(labelBefore(c.spec, c.bar), c.label);
    }
}

// The gear-light pages name each of the three lamps after its leg (the
// light routine paints them without text): 1067 the nose, 1083 the left,
// 1084 the right gear.
TEST(GearLampLabels, EachGearLampIsNamedAfterItsLeg) {
    const struct {
        int dialogId;
        gui::DialogSpec spec;
    } pages[] = {{129, consoleResource(129)}, {130, consoleResource(130)}, {162, consoleResource(162)},
                 {141, consoleResource(141)}, {148, turbopropResource(148)}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.dialogId);
        EXPECT_EQ(labelBefore(page.spec, 1067), "Nose");
        EXPECT_EQ(labelBefore(page.spec, 1083), "Left");
        EXPECT_EQ(labelBefore(page.spec, 1084), "Right");
    }
}

}  // namespace
}  // namespace axo::testgui
