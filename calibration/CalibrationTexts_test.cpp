/*
 * Checks the wording buildItemTexts derives from a descriptor: the item's name, its selection
 * texts and its prompts. Each test holds a table of descriptors with the texts expected of them
 * and runs it through one loop, so another case is another row. The comparisons are exact, so a
 * changed space or comma fails a row. The tests share nothing but the constant ending E and can
 * run in any order.
 */
#include "calibration/CalibrationTexts.h"

#include <gtest/gtest.h>

#include "calibration/CalibrationProtocol.h"

namespace axo {
namespace {

// The ending many prompts share. It starts with its own comma, so a row appends it straight after
// the position: "to the first notch" + E. It is a std::string because two plain literals cannot be
// joined with +. A prompt with another ending must be written out, such as the quadrant's fourth,
// which has no comma before "and click".
const std::string E = ", and click the Calibrate button, or just click the Cancel button.";

struct NameCase {
    // Rows name only the fields that matter to them. Designated initializers must follow the order
    // in which CalibrationDescriptor declares its fields, so moving a field there can stop these
    // tables from compiling.
    CalibrationDescriptor descriptor;
    // std::nullopt expects no name at all, which is not equal to an empty string.
    std::optional<std::string> name;
};

TEST(CalibrationTexts, NamesByKindAndNumber) {
    // Numbers count from zero while the texts count from one: quadrant number 5 gives "Position
    // 6", and number 6 is the first to give the INVALID text. Numbers beyond a kind's known ones
    // still get a name, as toe brake 7 and brightness 6 show. For the cowl flaps the selection
    // matters too: with number 1, selection 1 gives the bare name and selection 2 adds RIGHT.
    const NameCase cases[] = {
        {{.kind = CALIBRATE_ELEV_TRIM}, "elevator trim control"},
        {{.kind = CALIBRATE_COWL_FLAPS, .selection = 1, .number = 1}, "cowl flap lever"},
        {{.kind = CALIBRATE_COWL_FLAPS, .selection = 2, .number = 1}, "RIGHT cowl flap lever"},
        {{.kind = CALIBRATE_COWL_FLAPS, .selection = 3, .number = 2}, "cowl flap lever"},
        {{.kind = CALIBRATE_TURBO_THROTTLE, .number = 0}, "LEFT throttle"},
        {{.kind = CALIBRATE_TURBO_THROTTLE, .number = 2}, "turbo throttle"},
        {{.kind = CALIBRATE_TOE_BRAKES, .number = 3}, "Copilot's right toe brake"},
        {{.kind = CALIBRATE_TOE_BRAKES, .number = 7}, "<UNKNOWN> toe brake"},
        {{.kind = CALIBRATE_THROTTLE, .number = 5}, "Throttle"},
        {{.kind = CALIBRATE_THROTTLE_QUADRANT, .number = 5}, "Throttle Quadrant Position 6"},
        {{.kind = CALIBRATE_THROTTLE_QUADRANT, .number = 6}, "INVALID Throttle Quadrant Position"},
        {{.kind = CALIBRATE_BACKLIGHT_SCALING, .number = 1}, "Button Brightness"},
        {{.kind = CALIBRATE_BACKLIGHT_SCALING, .number = 4}, "Brightness Adjustment 5"},
        {{.kind = CALIBRATE_BACKLIGHT_SCALING, .number = 6}, "Yet Another Brightness Adjustment"},
        {{.kind = CALIBRATE_MISC_PARAMETERS}, std::nullopt},
        {{.kind = CALIBRATE_LEGACY_NON_CARB_HEAT}, "Console Type"},
        {{.kind = CALIBRATE_DISPLAY_BACKUP_MODE}, "Display Backup Switch Mode"},
        {{.kind = CALIBRATE_TRIM_PARAMETERS}, std::nullopt},
    };
    for (const NameCase& c : cases) {
        // EXPECT lets the remaining rows run after a failure. Several rows share a kind, so the
        // two names printed with it tell which row failed.
        EXPECT_EQ(buildItemTexts(c.descriptor).name, c.name) << "kind " << c.descriptor.kind;
    }
}

struct SelectionCase {
    CalibrationDescriptor descriptor;
    // The elements are optional so that the list compares directly with ItemTexts::selections;
    // order and length count as well as the texts.
    std::vector<std::optional<std::string>> selections;
};

TEST(CalibrationTexts, SelectionTextsAndTheirPrompt) {
    // The set selector's texts come from the format: 3 gives "0", "1" and "2", and 0 gives an
    // empty list. The loop still expects one prompt for that empty list.
    const SelectionCase cases[] = {
        {{.kind = CALIBRATE_EQUIPMENT_PRESENT}, {"User-defined Absent", "User-defined Present", "Auto-detect"}},
        {{.kind = CALIBRATE_MFD_OPTIONS}, {"Total Harness", "New Master", "Carb Heat", "New USB Panels"}},
        {{.kind = CALIBRATE_FUEL_SWITCH_4WAY}, {"3-way with cutoff", "4-way"}},
        {{.kind = CALIBRATE_SET_SELECTOR, .format = 3}, {"0", "1", "2"}},
        {{.kind = CALIBRATE_SET_SELECTOR, .format = 0}, {}},
    };
    for (const SelectionCase& c : cases) {
        const ItemTexts texts = buildItemTexts(c.descriptor);
        EXPECT_EQ(texts.selections, c.selections) << "kind " << c.descriptor.kind;
        // ASSERT rather than EXPECT, because the next line reads prompts[0], which an empty vector
        // does not have. A wrong count therefore ends the whole test, not just this row.
        ASSERT_EQ(texts.prompts.size(), 1u);
        // The prompt is built around the name from the same result, so each row here needs a kind
        // that has a name; dereferencing an empty optional is undefined. The literals are spelled
        // out instead of using kSelectPromptHead and kSelectPromptTail, so a change to the
        // constants' wording shows up here.
        EXPECT_EQ(texts.prompts[0], "Please select the " + *texts.name + " using the radio buttons.");
    }
    // A large format is checked by count alone, which spares the table a row of 255 texts.
    EXPECT_EQ(buildItemTexts({.kind = CALIBRATE_SET_SELECTOR, .format = 255}).selections.size(), 255u);
}

struct PromptCase {
    // Printed when the row fails. The kind would not do here, since the throttle alone has three
    // rows that differ only in their point count.
    const char* what;
    CalibrationDescriptor descriptor;
    // The prompts in point order. An empty list expects none, as for the tiller, and the length
    // need not equal pointCount: the breakers row has three points and one prompt.
    std::vector<std::optional<std::string>> prompts;
};

// The wording depends on kind, calibration type and point count together. By the row labels, type
// 0 is limits, 1 center, 2 multiple, 3 limits plus center and 4 joystick limits, while 5 is
// invalid and gives no prompts for the rudder. A kind without wording of its own for a type gets
// the generic one: the rudder trim has its own text for type 1 but the generic text for type 4.
TEST(CalibrationTexts, PromptsByKindTypeAndPointCount) {
    // Expected in two places: as the third prompt of a three-point throttle and as the only prompt
    // of a one-point throttle. A prompt's position alone therefore does not settle its wording.
    const std::string throttleStop =
        "Please set the Throttle to the stop if this is a Turboprop, or the minimum point if not" + E;
    const PromptCase cases[] = {
        {"throttle, multiple, 3 points",
         {.kind = CALIBRATE_THROTTLE, .number = 4, .calibrationType = 2, .pointCount = 3},
         {"Please set the Throttle to the minimum position" + E, "Please set the Throttle to the maximum position" + E,
          throttleStop}},
        {"throttle, multiple, 2 points",
         {.kind = CALIBRATE_THROTTLE, .number = 4, .calibrationType = 2, .pointCount = 2},
         {"Please set the Throttle to the minimum position" + E, "Please set the Throttle to the maximum position" + E}},
        {"throttle, multiple, 1 point",
         {.kind = CALIBRATE_THROTTLE, .number = 4, .calibrationType = 2, .pointCount = 1},
         {throttleStop}},
        {"mixture, limits",
         {.kind = CALIBRATE_MIX, .number = 0, .calibrationType = 0, .pointCount = 2},
         {"Please set the LEFT mixture control to the minimum (cutoff) point" + E,
          "Please set the LEFT mixture control to the maximum point" + E}},
        {"prop, multiple, 3 points",
         {.kind = CALIBRATE_PROP_PITCH, .number = 1, .calibrationType = 2, .pointCount = 3},
         {"Please set the RIGHT prop control to the minimum position" + E,
          "Please set the RIGHT prop control to the maximum position" + E,
          "Please set the RIGHT prop control to the top of the feather range" + E}},
        {"quadrant, multiple, 4 points",
         {.kind = CALIBRATE_THROTTLE_QUADRANT, .number = 0, .calibrationType = 2, .pointCount = 4},
         {"Please set Throttle Quadrant Position 1 to the minimum position" + E,
          "Please set the Throttle Quadrant Position 1 to the maximum position" + E,
          "Please set Throttle Quadrant Position 1 to the stop or upper stop if this is a Turboprop, or the minimum "
          "point if not" + E,
          "Please set Throttle Quadrant Position 1 to the lower stop or the minimum point and click the Calibrate "
          "button, or just click the Cancel button."}},
        {"quadrant, center: generic",
         {.kind = CALIBRATE_THROTTLE_QUADRANT, .number = 1, .calibrationType = 1, .pointCount = 2},
         {"Please set the Throttle Quadrant Position 2 to its center point, and click the Calibrate button, or just "
          "click the Cancel button..",
          "Please set the Throttle Quadrant Position 2 to its center point, and click the Calibrate button, or just "
          "click the Cancel button.."}},
        {"generic limits, 3 points",
         {.kind = CALIBRATE_AILERON_TRIM, .calibrationType = 0, .pointCount = 3},
         {"Please set the aileron trim control  to its minimum point" + E,
          "Please set the aileron trim control to its maximum point" + E,
          "Please set the aileron trim control to any point" + E}},
        {"generic multiple",
         {.kind = CALIBRATE_COLLECTIVE, .calibrationType = 2, .pointCount = 2},
         {"Please set the Collective to point 1, and click the Calibrate button, or just click the Cancel button.",
          "Please set the Collective to point 2, and click the Calibrate button, or just click the Cancel button."}},
        {"generic joystick limits, 3 points",
         {.kind = CALIBRATE_RUDDER, .calibrationType = 4, .pointCount = 3},
         {"Please move the rudder throught its full range of travel a few times" + E,
          "Please move the rudder throught its full range of travel a few times" + E,
          "Please set the rudder to point 3, and click the Calibrate button, or just click the Cancel button."}},
        {"generic invalid type", {.kind = CALIBRATE_RUDDER, .calibrationType = 5, .pointCount = 3}, {}},
        {"flaps, multiple, 5 points",
         {.kind = CALIBRATE_FLAPS, .calibrationType = 2, .pointCount = 5},
         {"Please set the Flaps control to the UP position" + E, "Please set the Flaps control to the first notch" + E,
          "Please set the Flaps control to the second notch" + E,
          "Please set the Flaps control to the DOWN position" + E}},
        {"ailerons, joystick limits, 4 points",
         {.kind = CALIBRATE_AILERONS, .calibrationType = 4, .pointCount = 4},
         {"Please move the ailerons through their full range of travel a few times" + E,
          "Please move the ailerons through their full range of travel a few times" + E,
          "Please set the ailerons at the left nullzone point" + E,
          "Please set the ailerons at the right nullzone point" + E}},
        {"elevators, limits plus center, 3 points",
         {.kind = CALIBRATE_ELEVATORS, .calibrationType = 3, .pointCount = 3},
         {"Please apply full nose down elevator" + E, "Please apply full nose up elevator" + E,
          "Please center the elevators" + E, "Please set the elevators at the nose up nullzone point" + E}},
        {"rudder trim, center",
         {.kind = CALIBRATE_RUDDER_TRIM, .calibrationType = 1, .pointCount = 1},
         {"Please set the rudder trim to its center position" + E}},
        {"rudder trim, joystick limits: generic",
         {.kind = CALIBRATE_RUDDER_TRIM, .calibrationType = 4, .pointCount = 1},
         {"Please move the rudder trim control throught its full range of travel a few times" + E}},
        {"elevator trim, limits",
         {.kind = CALIBRATE_ELEV_TRIM, .calibrationType = 0, .pointCount = 2},
         {"Please set the elevator trim to its full nose down position" + E,
          "Please set the elevator trim to its full nose up position" + E}},
        {"cowl flaps, limits",
         {.kind = CALIBRATE_COWL_FLAPS, .selection = 1, .calibrationType = 0, .pointCount = 2},
         {"Please set the cowl flap lever to its fully closed position" + E,
          "Please set the cowl flap leverto its fully open position" + E}},
        {"turbo throttle, multiple",
         {.kind = CALIBRATE_TURBO_THROTTLE, .number = 1, .calibrationType = 2, .pointCount = 4},
         {"Please set the RIGHT throttle to the full reverse position" + E,
          "Please set the RIGHT throttle to the ground idle position" + E,
          "Please set the RIGHT throttle to flight idle position" + E,
          "Please set the RIGHT throttle to the full forward position" + E}},
        {"autopilot turn, limits plus center, 4 points: generic",
         {.kind = CALIBRATE_AP_ROLL, .calibrationType = 3, .pointCount = 1},
         {"Please set the autopilot turn control to point 1, and click the Calibrate button, or just click the "
          "Cancel button."}},
        {"toe brake, limits",
         {.kind = CALIBRATE_TOE_BRAKES, .number = 0, .calibrationType = 0, .pointCount = 2},
         {"Please completely release the Pilot's left toe brake" + E,
          "Please apply full braking force to the Pilot's left toe brake" + E}},
        {"breakers, any type",
         {.kind = CALIBRATE_BREAKERS, .calibrationType = 2, .pointCount = 3},
         {"Please make sure that ALL of the circuit breakers are pushed in" + E}},
        {"brightness",
         {.kind = CALIBRATE_BACKLIGHT_SCALING, .number = 0, .calibrationType = 0, .pointCount = 1},
         {"Please adjust the Panel Brightness by moving the slider, clicking the coarse or fine controls, or changing "
          "the value" + E}},
        {"throttle with fuel cutoff",
         {.kind = CALIBRATE_THROTTLE_W_FUEL_CUTOFF, .calibrationType = 2, .pointCount = 3},
         {"Please set Throttle to the minimum position" + E, "Please set the Throttle to the maximum position" + E,
          "Please set Throttle to the stop andd click the Calibrate button, or just click the Cancel button."}},
        {"tiller", {.kind = CALIBRATE_TILLER, .calibrationType = 0, .pointCount = 2}, {}},
        {"cabin altitude", {.kind = CALIBRATE_CABIN_ALT, .calibrationType = 2, .pointCount = 2}, {}},
        {"misc parameters", {.kind = CALIBRATE_MISC_PARAMETERS, .calibrationType = 0, .pointCount = 2}, {}},
    };
    for (const PromptCase& c : cases) {
        // Compares the whole list at once, so a missing, extra or reordered prompt fails as well
        // as a changed text.
        EXPECT_EQ(buildItemTexts(c.descriptor).prompts, c.prompts) << c.what;
    }
}

}  // namespace
}  // namespace axo
