/*
 * Builds the name, the selection choices and the prompts of one calibration item from its
 * descriptor. buildItemTexts branches on the kind: a selection kind takes its name and choices
 * from a table and gets a single prompt, while an analog kind first gets a name, which most of its
 * prompts then embed. For analog kinds ownPrompts is asked first, and a nullopt from it or its
 * helpers hands the item to genericPrompts. All tables are constant and nothing is kept between
 * calls, so the result depends on the descriptor alone.
 */
#include "calibration/CalibrationTexts.h"

#include <span>
#include <string_view>

#include "calibration/CalibrationProtocol.h"
#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

using Prompts = std::vector<std::optional<std::string>>;

// The end of almost every prompt.
constexpr std::string_view kClickEnd = ", and click the Calibrate button, or just click the Cancel button.";

// The order of selections is the order in which the choices reach ItemTexts.
struct SelectionKindTexts {
    std::uint16_t kind;
    const char* name;
    std::span<const char* const> selections;
};

constexpr const char* kPedals[] = {"User-defined Absent", "User-defined Present", "Auto-detect"};
constexpr const char* kQuadrantType[] = {"AXO USB", "Joystick Axes"};
constexpr const char* kAbsentPresent[] = {"Absent", "Present"};
constexpr const char* kConsole[] = {"Carb Heat", "No Carb Heat"};
constexpr const char* kMfd[] = {"Total Harness", "New Master", "Carb Heat", "New USB Panels"};
constexpr const char* kUlvo[] = {"Single Pilot", "Two-Pilot"};
constexpr const char* kPilots[] = {"One Pilot", "Two Pilots"};
constexpr const char* kOutput[] = {"AXO USB", "Joystick"};
constexpr const char* kFlapsStyle[] = {"Normal", "Inverted"};
constexpr const char* kFuelSwitch[] = {"3-way with cutoff", "4-way"};
constexpr const char* kYoke[] = {"Enabled", "Disabled"};
constexpr const char* kBackupMode[] = {"Real G1000", "Latching", "Momentary"};

// Keep one row per kind: selectionTexts does not stop at the first match, so a second row would
// replace the name and append its choices to those already there.
constexpr SelectionKindTexts kSelectionKinds[] = {
    {CALIBRATE_EQUIPMENT_PRESENT, "Rudder Pedal Detection", kPedals},
    {CALIBRATE_TQ_IS_JOYSTICK, "Throttle Quadrant Type", kQuadrantType},
    {CALIBRATE_AILERON_TRIM_PRESENT, "Aileron Trim Status", kAbsentPresent},
    {CALIBRATE_COWL_FLAPS_PRESENT, "Cowl Flap Status", kAbsentPresent},
    {CALIBRATE_LEGACY_NON_CARB_HEAT, "Console Type", kConsole},
    {CALIBRATE_MFD_OPTIONS, "MFD Type", kMfd},
    {CALIBRATE_ULVO_TWO_PILOTS, "MFD ULVO Status", kUlvo},
    {CALIBRATE_TWO_PILOTS, "Pilot Count", kPilots},
    {CALIBRATE_JOYSTICK_REPORTS, "Output Style", kOutput},
    {CALIBRATE_FLAPS_INVERTED, "Flaps Style", kFlapsStyle},
    {CALIBRATE_FUEL_SWITCH_4WAY, "Fuel Switch Type", kFuelSwitch},
    {CALIBRATE_SET_SELECTOR, "Device Selector", {}},  // "0" to format - 1
    {CALIBRATE_YOKE_DISABLED, "Yoke Status", kYoke},
    {CALIBRATE_DISPLAY_BACKUP_MODE, "Display Backup Switch Mode", kBackupMode},
};

// Names of analog items: by item number where the table has one, else the fallback.
struct AnalogKindName {
    std::uint16_t kind;
    // Indexed by item number from 0. An empty span makes the kind use the fallback for every
    // number.
    std::span<const char* const> byNumber;
    const char* fallback;
};

// Shared by the turbo throttle and plain throttle rows, so a change of wording here shows up for
// both kinds.
constexpr const char* kTurboThrottles[] = {"LEFT throttle", "RIGHT throttle"};
constexpr const char* kToeBrakes[] = {"Pilot's left toe brake", "Pilot's right toe brake", "Copilot's left toe brake",
                                      "Copilot's right toe brake"};
constexpr const char* kProps[] = {"LEFT prop control", "RIGHT prop control"};
constexpr const char* kMixtures[] = {"LEFT mixture control", "RIGHT mixture control"};
constexpr const char* kQuadrant[] = {"Throttle Quadrant Position 1", "Throttle Quadrant Position 2",
                                     "Throttle Quadrant Position 3", "Throttle Quadrant Position 4",
                                     "Throttle Quadrant Position 5", "Throttle Quadrant Position 6"};
constexpr const char* kBrightness[] = {"Panel Brightness",        "Button Brightness",
                                       "Brightness Adjustment 3", "Brightness Adjustment 4",
                                       "Brightness Adjustment 5", "Brightness Adjustment 6"};
constexpr const char* kCowlFlaps[] = {"LEFT cowl flap lever", "RIGHT cowl flap lever"};

constexpr AnalogKindName kAnalogNames[] = {
    {CALIBRATE_ELEV_TRIM, {}, "elevator trim control"},
    {CALIBRATE_AILERON_TRIM, {}, "aileron trim control"},
    {CALIBRATE_RUDDER_TRIM, {}, "rudder trim control"},
    {CALIBRATE_BREAKERS, {}, "circuit breakers"},
    {CALIBRATE_COWL_FLAPS, kCowlFlaps, "cowl flap lever"},
    {CALIBRATE_TILLER, {}, "tiller control"},
    {CALIBRATE_AP_ROLL, {}, "autopilot turn control"},
    {CALIBRATE_CABIN_ALT, {}, "cabin altitude control"},
    {CALIBRATE_TURBO_THROTTLE, kTurboThrottles, "turbo throttle"},
    {CALIBRATE_RUDDER, {}, "rudder"},
    {CALIBRATE_TOE_BRAKES, kToeBrakes, "<UNKNOWN> toe brake"},
    {CALIBRATE_THROTTLE, kTurboThrottles, "Throttle"},
    {CALIBRATE_PROP_PITCH, kProps, "Prop control"},
    {CALIBRATE_MIX, kMixtures, "Mixture control"},
    {CALIBRATE_THROTTLE_QUADRANT, kQuadrant, "INVALID Throttle Quadrant Position"},
    {CALIBRATE_AILERONS, {}, "ailerons"},
    {CALIBRATE_ELEVATORS, {}, "elevators"},
    {CALIBRATE_BACKLIGHT_SCALING, kBrightness, "Yet Another Brightness Adjustment"},
    {CALIBRATE_FLAPS, {}, "Flaps control"},
    {CALIBRATE_COLLECTIVE, {}, "Collective"},
    {CALIBRATE_THROTTLE_W_FUEL_CUTOFF, {}, "Throttle"},
};

// The prompts of the control axes that have full-travel, range and
// null-zone points (each text is followed by kClickEnd).
struct AxisPromptTexts {
    // ownPrompts consults this table before its switch, for every calibration type except
    // CALIBRATE_TYPE_CENTER.
    std::uint16_t kind;
    // first and second are the two full-travel prompts, used for limits plus center only.
    const char* first;
    const char* second;
    const char* moveRange;  // type 4; null: the kind has no type-4 prompts
    const char* lowNullZone;
    const char* center;
    const char* highNullZone;
};

constexpr AxisPromptTexts kAxisPrompts[] = {
    {CALIBRATE_RUDDER_TRIM, "Please apply full left rudder trim", "Please apply full right rudder trim", nullptr,
     "Please set the rudder trim at the left nullzone point", "Please center the rudder trim",
     "Please set the rudder trim at the right nullzone point"},
    {CALIBRATE_RUDDER, "Please apply full left rudder", "Please apply full right rudder", nullptr,
     "Please set the rudders at the left nullzone point", "Please center the rudders",
     "Please set the rudders at the right nullzone point"},
    {CALIBRATE_AILERONS, "Please apply full left aileron", "Please apply full right aileron",
     "Please move the ailerons through their full range of travel a few times",
     "Please set the ailerons at the left nullzone point", "Please center the ailerons",
     "Please set the ailerons at the right nullzone point"},
    {CALIBRATE_ELEVATORS, "Please apply full nose down elevator", "Please apply full nose up elevator",
     "Please move the elevators through their full range of travel a few times",
     "Please set the elevators at the nose down nullzone point", "Please center the elevators",
     "Please set the elevators at the nose up nullzone point"},
};

std::string clickEnded(std::string_view text) { return std::string(text) + std::string(kClickEnd); }

// The prompt builders of one item: S(x), T(x) and E of the prompt tables.
struct PromptForms {
    // Held by reference, so the string must outlive the PromptForms object; both users build it
    // from their own name parameter.
    const std::string& name;
    // The name and x are joined without a separator, so the space between them has to come from x.
    // T differs only in leaving out "the", and SE and TE add the common ending to S and T.
    std::string S(std::string_view x) const { return "Please set the " + name + std::string(x); }
    std::string T(std::string_view x) const { return "Please set " + name + std::string(x); }
    std::string SE(std::string_view x) const { return S(x) + std::string(kClickEnd); }
    std::string TE(std::string_view x) const { return T(x) + std::string(kClickEnd); }
};

// A returned list has four entries: two for travel, then a third chosen by the point count, then
// the high null zone. Type 3 takes the two full-travel texts, type 4 the range text, and other
// types give nullopt, which ownPrompts passes on so that the generic prompts are used.
std::optional<Prompts> axisPrompts(const AxisPromptTexts& axis, const CalibrationDescriptor& d) {
    Prompts prompts;
    if (d.calibrationType == CALIBRATE_TYPE_LIMITS_PLUS_CENTER) {
        prompts = {clickEnded(axis.first), clickEnded(axis.second)};
    } else if (d.calibrationType == CALIBRATE_TYPE_LIMITS_JOYSTICK && axis.moveRange) {
        // Points 1 and 2 show the same text, because the user sweeps the whole range instead of
        // holding one end. Without a moveRange text, as for the rudder, type 4 ends in the nullopt
        // branch.
        prompts = {clickEnded(axis.moveRange), clickEnded(axis.moveRange)};
    } else {
        return std::nullopt;
    }
    // Four points mean a null zone with two edges, so the third prompt asks for the lower edge;
    // with another count it asks for the center.
    prompts.push_back(clickEnded(d.pointCount == 4 ? axis.lowNullZone : axis.center));
    prompts.push_back(clickEnded(axis.highNullZone));
    return prompts;
}

Prompts minMaxPair(const PromptForms& f) {
    return {f.SE(" to the minimum position"), f.SE(" to the maximum position")};
}
Prompts cutoffPair(const PromptForms& f) {
    return {f.SE(" to the minimum (cutoff) point"), f.SE(" to the maximum point")};
}

// Throttle and prop levers: the pair, or the lowest point, or all three.
std::optional<Prompts> leverPrompts(const CalibrationDescriptor& d, Prompts pair, const std::string& lowest) {
    // The type and point count choose the list: limits, or multiple with 2 points, gives the pair;
    // multiple with 1 point gives only the lowest point; multiple with another count gives the
    // pair followed by the lowest. With 3 points a prop lever thus gets minimum, maximum, then top
    // of the feather range. pair is taken by value so that it can be extended here.
    if (d.calibrationType == CALIBRATE_TYPE_LIMITS ||
        (d.calibrationType == CALIBRATE_TYPE_MULTIPLE && d.pointCount == 2)) {
        return pair;
    }
    if (d.calibrationType != CALIBRATE_TYPE_MULTIPLE) return std::nullopt;
    if (d.pointCount == 1) return Prompts{lowest};
    pair.push_back(lowest);
    return pair;
}

// Limits gives the two cutoff prompts and multiple with 1 point gives a single one. Multiple with
// another point count gives all four, in the order minimum, maximum, upper stop, lower stop.
std::optional<Prompts> quadrantPrompts(const PromptForms& f, const CalibrationDescriptor& d) {
    if (d.calibrationType == CALIBRATE_TYPE_LIMITS) return cutoffPair(f);
    if (d.calibrationType != CALIBRATE_TYPE_MULTIPLE) return std::nullopt;
    if (d.pointCount == 1) return Prompts{f.TE(" to the stop if this is a Turboprop, or the minimum point if not")};
    return Prompts{f.TE(" to the minimum position"), f.SE(" to the maximum position"),
                   f.TE(" to the stop or upper stop if this is a Turboprop, or the minimum point if not"),
                   f.T(" to the lower stop or the minimum point and click the Calibrate button, or just click the "
                       "Cancel button.")};
}

// The prompts a kind has of its own; nullopt: the generic prompts.
std::optional<Prompts> ownPrompts(const CalibrationDescriptor& d, const std::string& name) {
    const PromptForms f{name};
    const std::uint8_t type = d.calibrationType;
    // This has to run before the switch. Type CENTER is let through, so that rudder trim reaches
    // its own case below and rudder, ailerons and elevators reach the default and get generic
    // center prompts.
    for (const AxisPromptTexts& axis : kAxisPrompts) {
        if (axis.kind == d.kind && type != CALIBRATE_TYPE_CENTER) return axisPrompts(axis, d);
    }
    switch (d.kind) {
        case CALIBRATE_ELEV_TRIM:
            if (type != CALIBRATE_TYPE_LIMITS) return std::nullopt;
            return Prompts{clickEnded("Please set the elevator trim to its full nose down position"),
                           clickEnded("Please set the elevator trim to its full nose up position")};
        case CALIBRATE_AILERON_TRIM:
            if (type != CALIBRATE_TYPE_CENTER) return std::nullopt;
            return Prompts{clickEnded("Please set the aileron trim to its center position")};
        case CALIBRATE_RUDDER_TRIM:  // its other types are axis prompts
            if (type != CALIBRATE_TYPE_CENTER) return std::nullopt;
            return Prompts{clickEnded("Please set the rudder trim to its center position")};
        case CALIBRATE_BREAKERS:
            return Prompts{"Please make sure that ALL of the " + name + " are pushed in" + std::string(kClickEnd)};
        case CALIBRATE_COWL_FLAPS:
            if (type != CALIBRATE_TYPE_LIMITS) return std::nullopt;
            return Prompts{f.SE(" to its fully closed position"), f.SE("to its fully open position")};
        case CALIBRATE_TILLER:
        case CALIBRATE_CABIN_ALT:
        case CALIBRATE_MISC_PARAMETERS:
            // An empty list, not nullopt: nullopt would make analogTexts fill in generic prompts
            // for these kinds.
            return Prompts{};
        case CALIBRATE_AP_ROLL:
            // The only case here that also demands a point count; limits plus center with other
            // than 3 points falls back to the generic prompts.
            if (type != CALIBRATE_TYPE_LIMITS_PLUS_CENTER || d.pointCount != 3) return std::nullopt;
            return Prompts{f.SE(" to the full left position"), f.SE(" to the full right position"),
                           f.SE(" to the center notch")};
        case CALIBRATE_TURBO_THROTTLE:
            if (type != CALIBRATE_TYPE_MULTIPLE) return std::nullopt;
            return Prompts{f.SE(" to the full reverse position"), f.SE(" to the ground idle position"),
                           f.SE(" to flight idle position"), f.SE(" to the full forward position")};
        case CALIBRATE_TOE_BRAKES:
            if (type != CALIBRATE_TYPE_LIMITS) return std::nullopt;
            return Prompts{"Please completely release the " + name + std::string(kClickEnd),
                           "Please apply full braking force to the " + name + std::string(kClickEnd)};
        case CALIBRATE_THROTTLE:
            // The pair and the lowest-point text are both built up front, and leverPrompts then
            // decides which of them are used.
            return leverPrompts(d, minMaxPair(f),
                                f.SE(" to the stop if this is a Turboprop, or the minimum point if not"));
        case CALIBRATE_PROP_PITCH:
            return leverPrompts(d, minMaxPair(f), f.SE(" to the top of the feather range"));
        case CALIBRATE_MIX:
            return leverPrompts(d, cutoffPair(f),
                                f.SE(" to the cutoff point if this is a Turboprop, or the minimum point if not"));
        case CALIBRATE_THROTTLE_QUADRANT:
            return quadrantPrompts(f, d);
        case CALIBRATE_BACKLIGHT_SCALING:
            // One prompt for any type, since this item is set with on-screen controls and not by
            // moving a lever to a point.
            return Prompts{"Please adjust the " + name +
                           " by moving the slider, clicking the coarse or fine controls, or changing the value" +
                           std::string(kClickEnd)};
        case CALIBRATE_FLAPS:
            if (type != CALIBRATE_TYPE_MULTIPLE) return std::nullopt;
            return Prompts{f.SE(" to the UP position"), f.SE(" to the first notch"), f.SE(" to the second notch"),
                           f.SE(" to the DOWN position")};
        case CALIBRATE_COLLECTIVE:
            if (type != CALIBRATE_TYPE_LIMITS) return std::nullopt;
            return minMaxPair(f);
        case CALIBRATE_THROTTLE_W_FUEL_CUTOFF:
            return Prompts{f.TE(" to the minimum position"), f.SE(" to the maximum position"),
                           f.T(" to the stop andd click the Calibrate button, or just click the Cancel button.")};
        default:
            return std::nullopt;
    }
}

// Makes one prompt per point, so a point count of 0 gives an empty list. Points are counted from 1
// because the number is shown to the user.
Prompts genericPrompts(const CalibrationDescriptor& d, const std::string& name) {
    const PromptForms f{name};
    Prompts prompts;
    for (int point = 1; point <= d.pointCount; ++point) {
        switch (d.calibrationType) {
            case CALIBRATE_TYPE_LIMITS:
                // The first two points are the ends of travel; a third or later one has no fixed
                // place.
                prompts.push_back(point == 1   ? f.SE("  to its minimum point")
                                  : point == 2 ? f.SE(" to its maximum point")
                                               : f.SE(" to any point"));
                break;
            case CALIBRATE_TYPE_CENTER:
                prompts.push_back(f.S(" to its center point, and click the Calibrate button, or just click the "
                                      "Cancel button.."));
                break;
            case CALIBRATE_TYPE_LIMITS_JOYSTICK:
                // Points 1 and 2 ask for a sweep of the range, and later ones fall through to the
                // numbered text. With 4 points the list is sweep, sweep, "point 3", "point 4".
                if (point <= 2) {
                    prompts.push_back("Please move the " + name + " throught its full range of travel a few times" +
                                      std::string(kClickEnd));
                    break;
                }
                [[fallthrough]];
            case CALIBRATE_TYPE_MULTIPLE:
            case CALIBRATE_TYPE_LIMITS_PLUS_CENTER:
                prompts.push_back(formatText(
                    "Please set the %s to point %d, and click the Calibrate button, or just click the Cancel button.",
                    name.c_str(), point));
                break;
            default:
                // The type is the same for each pass, so an unknown type leaves on the first one
                // with an empty list.
                return prompts;
        }
    }
    return prompts;
}

// Takes the first row of the kind. CALIBRATE_MISC_PARAMETERS is the one analog kind without a row,
// so it alone gets nullopt.
std::optional<std::string> analogName(const CalibrationDescriptor& d) {
    for (const AnalogKindName& row : kAnalogNames) {
        if (row.kind != d.kind) continue;
        // Has to come before the lookup by number: with selection 1, item 0 is named "cowl flap
        // lever" and not "LEFT cowl flap lever".
        if (d.kind == CALIBRATE_COWL_FLAPS && d.selection == 1) return row.fallback;
        // The bound guards the array against item numbers beyond the table. For example, throttle
        // number 1 gives "RIGHT throttle", while number 2 gives the fallback "Throttle".
        if (d.number < row.byNumber.size()) return row.byNumber[d.number];
        return row.fallback;
    }
    return std::nullopt;
}

ItemTexts selectionTexts(const CalibrationDescriptor& d) {
    ItemTexts texts;
    for (const SelectionKindTexts& row : kSelectionKinds) {
        if (row.kind != d.kind) continue;
        texts.name = row.name;
        for (const char* text : row.selections) texts.selections.emplace_back(text);
    }
    // The table row of this kind has no choices, so these are the only ones. The format byte is
    // the selector count here: 3 gives "0", "1" and "2".
    if (d.kind == CALIBRATE_SET_SELECTOR) {
        for (int value = 0; value < d.format; ++value) texts.selections.emplace_back(std::to_string(value));
    }
    // Needs the name set above, as the single prompt is built around it.
    texts.prompts.emplace_back(kSelectPromptHead + texts.name.value_or("") + kSelectPromptTail);
    return texts;
}

ItemTexts analogTexts(const CalibrationDescriptor& d) {
    ItemTexts texts;
    texts.name = analogName(d);
    // The name is empty only for CALIBRATE_MISC_PARAMETERS, whose prompt list is empty too, so no
    // prompt is shown with a gap where the name belongs.
    const std::string name = texts.name.value_or("");
    std::optional<Prompts> own = ownPrompts(d, name);
    // Tests whether own holds a list, not whether that list has entries, so an empty list is kept
    // as it is.
    texts.prompts = own ? std::move(*own) : genericPrompts(d, name);
    return texts;
}

}  // namespace

// The two kind ranges do not overlap, so the order of the tests does not matter. Kinds in neither,
// such as CALIBRATE_FACTORY_DEFAULTS and CALIBRATE_TRIM_PARAMETERS, get a default ItemTexts.
ItemTexts buildItemTexts(const CalibrationDescriptor& descriptor) {
    if (isSelectionKind(descriptor.kind)) return selectionTexts(descriptor);
    if (isAnalogKind(descriptor.kind)) return analogTexts(descriptor);
    return {};
}

}  // namespace axo
