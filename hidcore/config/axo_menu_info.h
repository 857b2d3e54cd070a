/*
 * Builds, at compile time, the tables that pair a setting's number with its name. The name tables
 * are arrays of IdName closed by kIdNameEnd, so their sizes count one entry more than their names.
 * The lever table takes its names from the enumerators, and the plug-in's table is copied from it
 * with one name added. Both quadrant tables are filtered out of one list of rows. The
 * static_asserts tie numbers, positions and sizes together, so a change to one part that forgets
 * another stops the build.
 */
#pragma once
// Value names of the configuration's menu settings: the lever functions and
// aircraft types of a custom throttle quadrant, the standard throttle-quadrant
// layouts in both numberings, and the small fixed choices. The file stores the
// names, so a renumbering of the choices never changes what a file means.

#include <array>
#include <cstddef>

#include "hidcore/names/IdNameTable.h"

namespace axo {

// Lever functions of a custom throttle quadrant; the three aircraft types
// share the numbering, which is why they sit among the functions.
enum CustomPosition {
    // The values run from 0 without a gap, because kCustomPositionNames is checked to hold each
    // one at the index equal to its value.
    AXO_CUSTOM_POS_INVALID = 0,
    AXO_CUSTOM_POS_UNASSIGNED = 1,
    // The numbered levers are consecutive, so lever n is the first of its group plus n - 1:
    // throttle 5 is 2 + 4 = 6. The propeller and mixture groups follow at steps of 8, which puts
    // lever 4 at 5, 13 and 21.
    AXO_CUSTOM_POS_THROTTLE_1 = 2,
    AXO_CUSTOM_POS_THROTTLE_2 = 3,
    AXO_CUSTOM_POS_THROTTLE_3 = 4,
    AXO_CUSTOM_POS_THROTTLE_4 = 5,
    AXO_CUSTOM_POS_THROTTLE_5 = 6,
    AXO_CUSTOM_POS_THROTTLE_6 = 7,
    AXO_CUSTOM_POS_THROTTLE_7 = 8,
    AXO_CUSTOM_POS_THROTTLE_8 = 9,
    AXO_CUSTOM_POS_PROP_1 = 10,
    AXO_CUSTOM_POS_PROP_2 = 11,
    AXO_CUSTOM_POS_PROP_3 = 12,
    AXO_CUSTOM_POS_PROP_4 = 13,
    AXO_CUSTOM_POS_PROP_5 = 14,
    AXO_CUSTOM_POS_PROP_6 = 15,
    AXO_CUSTOM_POS_PROP_7 = 16,
    AXO_CUSTOM_POS_PROP_8 = 17,
    AXO_CUSTOM_POS_MIX_1 = 18,
    AXO_CUSTOM_POS_MIX_2 = 19,
    AXO_CUSTOM_POS_MIX_3 = 20,
    AXO_CUSTOM_POS_MIX_4 = 21,
    AXO_CUSTOM_POS_MIX_5 = 22,
    AXO_CUSTOM_POS_MIX_6 = 23,
    AXO_CUSTOM_POS_MIX_7 = 24,
    AXO_CUSTOM_POS_MIX_8 = 25,
    // Here the group functions come before the single levers, so carburettor heat n is 28 + n, not
    // 25 + n.
    AXO_CUSTOM_POS_ALL_CARB_HEAT = 26,
    AXO_CUSTOM_POS_ODD_CARB_HEAT = 27,
    AXO_CUSTOM_POS_EVEN_CARB_HEAT = 28,
    AXO_CUSTOM_POS_CARB_HEAT_1 = 29,
    AXO_CUSTOM_POS_CARB_HEAT_2 = 30,
    AXO_CUSTOM_POS_CARB_HEAT_3 = 31,
    AXO_CUSTOM_POS_CARB_HEAT_4 = 32,
    AXO_CUSTOM_POS_CARB_HEAT_5 = 33,
    AXO_CUSTOM_POS_CARB_HEAT_6 = 34,
    AXO_CUSTOM_POS_CARB_HEAT_7 = 35,
    AXO_CUSTOM_POS_CARB_HEAT_8 = 36,
    AXO_CUSTOM_POS_SPOILER = 37,
    AXO_CUSTOM_POS_ALL_REVERSERS = 38,
    AXO_CUSTOM_POS_FLAPS = 39,
    // The aircraft types are not one range: piston is 40 and turbo 41, but jet is 73. A test for a
    // type has to name all three.
    AXO_ACF_TYPE_PISTON = 40,
    AXO_ACF_TYPE_TURBO = 41,
    // Throttles, propellers and mixtures each have an all, odd, even triple here. The reversers'
    // three are scattered: all is 38, odd 74 and even 75.
    AXO_CUSTOM_POS_ALL_THROTTLES = 42,
    AXO_CUSTOM_POS_ODD_THROTTLES = 43,
    AXO_CUSTOM_POS_EVEN_THROTTLES = 44,
    AXO_CUSTOM_POS_ALL_PROPS = 45,
    AXO_CUSTOM_POS_ODD_PROPS = 46,
    AXO_CUSTOM_POS_EVEN_PROPS = 47,
    AXO_CUSTOM_POS_ALL_MIX = 48,
    AXO_CUSTOM_POS_ODD_MIX = 49,
    AXO_CUSTOM_POS_EVEN_MIX = 50,
    AXO_CUSTOM_POS_LEFT_THROTTLES = 51,
    AXO_CUSTOM_POS_RIGHT_THROTTLES = 52,
    AXO_CUSTOM_POS_LEFT_PROPS = 53,
    AXO_CUSTOM_POS_RIGHT_PROPS = 54,
    AXO_CUSTOM_POS_LEFT_MIX = 55,
    AXO_CUSTOM_POS_RIGHT_MIX = 56,
    AXO_CUSTOM_POS_LEFT_CARB_HEAT = 57,
    AXO_CUSTOM_POS_RIGHT_CARB_HEAT = 58,
    AXO_CUSTOM_POS_WING_SWEEP = 59,
    AXO_CUSTOM_POS_THRUST_VECTOR = 60,
    AXO_CUSTOM_POS_DIHEDRAL = 61,
    AXO_CUSTOM_POS_INCIDENCE = 62,
    AXO_CUSTOM_POS_LEFT_REVERSERS = 63,
    AXO_CUSTOM_POS_RIGHT_REVERSERS = 64,
    AXO_CUSTOM_POS_REVERSER_1 = 65,
    AXO_CUSTOM_POS_REVERSER_2 = 66,
    AXO_CUSTOM_POS_REVERSER_3 = 67,
    AXO_CUSTOM_POS_REVERSER_4 = 68,
    AXO_CUSTOM_POS_REVERSER_5 = 69,
    AXO_CUSTOM_POS_REVERSER_6 = 70,
    AXO_CUSTOM_POS_REVERSER_7 = 71,
    AXO_CUSTOM_POS_REVERSER_8 = 72,
    AXO_ACF_TYPE_JET = 73,
    AXO_CUSTOM_POS_ODD_REVERSERS = 74,
    AXO_CUSTOM_POS_EVEN_REVERSERS = 75,
    AXO_CUSTOM_POS_ALL_COWL_FLAPS = 76,
    AXO_CUSTOM_POS_LEFT_COWL_FLAPS = 77,
    AXO_CUSTOM_POS_RIGHT_COWL_FLAPS = 78,
    AXO_CUSTOM_POS_ALL_IGNITION_INFO = 79,
    AXO_CUSTOM_POS_LEFT_IGNITION_INFO = 80,
    // The last value of the library's table and the bound of its static_assert. The next number,
    // 82, is already taken by manual override.
    AXO_CUSTOM_POS_RIGHT_IGNITION_INFO = 81,
    // Named in the universal plug-in's table only: its menus assign it, and a
    // choice without a name could not be saved.
    AXO_CUSTOM_POS_MANUAL_OVERRIDE = 82,
};

// The # operator takes the argument as it is spelt, so the stored name is the enumerator's own
// spelling. Renaming an enumerator therefore changes the name that files are matched by.
#define AXO_NAMED(value) IdName{value, #value}
// 82 names for the values 0 to 81, and the end marker. With too many entries the array does not
// compile; with one too few the last element stays zeroed and the check on back() below fails.
inline constexpr std::array<IdName, 83> kCustomPositionNames = {{
    AXO_NAMED(AXO_CUSTOM_POS_INVALID),
    AXO_NAMED(AXO_CUSTOM_POS_UNASSIGNED),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_1),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_2),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_3),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_4),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_5),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_6),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_7),
    AXO_NAMED(AXO_CUSTOM_POS_THROTTLE_8),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_1),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_2),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_3),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_4),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_5),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_6),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_7),
    AXO_NAMED(AXO_CUSTOM_POS_PROP_8),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_1),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_2),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_3),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_4),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_5),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_6),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_7),
    AXO_NAMED(AXO_CUSTOM_POS_MIX_8),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_CARB_HEAT),
    AXO_NAMED(AXO_CUSTOM_POS_ODD_CARB_HEAT),
    AXO_NAMED(AXO_CUSTOM_POS_EVEN_CARB_HEAT),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_1),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_2),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_3),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_4),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_5),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_6),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_7),
    AXO_NAMED(AXO_CUSTOM_POS_CARB_HEAT_8),
    AXO_NAMED(AXO_CUSTOM_POS_SPOILER),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_REVERSERS),
    AXO_NAMED(AXO_CUSTOM_POS_FLAPS),
    AXO_NAMED(AXO_ACF_TYPE_PISTON),
    AXO_NAMED(AXO_ACF_TYPE_TURBO),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_THROTTLES),
    AXO_NAMED(AXO_CUSTOM_POS_ODD_THROTTLES),
    AXO_NAMED(AXO_CUSTOM_POS_EVEN_THROTTLES),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_PROPS),
    AXO_NAMED(AXO_CUSTOM_POS_ODD_PROPS),
    AXO_NAMED(AXO_CUSTOM_POS_EVEN_PROPS),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_MIX),
    AXO_NAMED(AXO_CUSTOM_POS_ODD_MIX),
    AXO_NAMED(AXO_CUSTOM_POS_EVEN_MIX),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_THROTTLES),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_THROTTLES),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_PROPS),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_PROPS),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_MIX),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_MIX),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_CARB_HEAT),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_CARB_HEAT),
    AXO_NAMED(AXO_CUSTOM_POS_WING_SWEEP),
    AXO_NAMED(AXO_CUSTOM_POS_THRUST_VECTOR),
    AXO_NAMED(AXO_CUSTOM_POS_DIHEDRAL),
    AXO_NAMED(AXO_CUSTOM_POS_INCIDENCE),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_REVERSERS),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_REVERSERS),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_1),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_2),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_3),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_4),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_5),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_6),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_7),
    AXO_NAMED(AXO_CUSTOM_POS_REVERSER_8),
    AXO_NAMED(AXO_ACF_TYPE_JET),
    AXO_NAMED(AXO_CUSTOM_POS_ODD_REVERSERS),
    AXO_NAMED(AXO_CUSTOM_POS_EVEN_REVERSERS),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_COWL_FLAPS),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_COWL_FLAPS),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_COWL_FLAPS),
    AXO_NAMED(AXO_CUSTOM_POS_ALL_IGNITION_INFO),
    AXO_NAMED(AXO_CUSTOM_POS_LEFT_IGNITION_INFO),
    AXO_NAMED(AXO_CUSTOM_POS_RIGHT_IGNITION_INFO),
    kIdNameEnd,
}};
#undef AXO_NAMED
// Proves that an entry's index is its value, so index 40 must hold AXO_ACF_TYPE_PISTON. Two
// swapped lines in the table would fail here.
static_assert([] {
    // A library value added after this bound is not checked until the bound is moved to it.
    for (int value = 0; value <= AXO_CUSTOM_POS_RIGHT_IGNITION_INFO; ++value)
        if (kCustomPositionNames[static_cast<std::size_t>(value)].id != value) return false;
    // The end marker's id is -1, which no value of the enum uses.
    return kCustomPositionNames.back().id == -1;
}());

// The universal plug-in's table: the library's and manual override.
inline constexpr auto kPluginCustomPositionNames = [] {
    // 84 entries: the library's 82 names, manual override and the end marker.
    std::array<IdName, kCustomPositionNames.size() + 1> names{};
    // Stops one short of the library's end marker. Its index, 82, is the place that manual
    // override takes.
    for (std::size_t i = 0; i + 1 < kCustomPositionNames.size(); ++i) names[i] = kCustomPositionNames[i];
    // Indexing by the value keeps index and id equal in this table too. The name is written out
    // because AXO_NAMED is undefined by now, so it has to be kept the same as the enumerator by
    // hand.
    names[AXO_CUSTOM_POS_MANUAL_OVERRIDE] = {AXO_CUSTOM_POS_MANUAL_OVERRIDE, "AXO_CUSTOM_POS_MANUAL_OVERRIDE"};
    names.back() = kIdNameEnd;
    return names;
}();

// Standard throttle-quadrant layouts. The library and the tools number them
// one way, the universal plug-in another (it adds three layouts); a program
// picks its numbering through its configuration tables.
struct StandardThrottleQuadrantRow {
    const char* name;
    // The test for a missing layout is "below zero"; 0 is a real entry, AXO_STD_TQ_INVALID.
    int libraryValue;  // -1: not a layout of the library and the tools
    int pluginValue;
};

// The rows are not sorted by the plug-in's numbers: PTM_TURBO_SINGLE is 11 and stands before
// OTM_TURBO_SINGLE, which is 10. In the plug-in's table those two have an index that differs from
// their id, so look entries up by id and not by position.
inline constexpr std::array<StandardThrottleQuadrantRow, 30> kStandardThrottleQuadrantRows = {{
    {"AXO_STD_TQ_INVALID", 0, 0},
    {"AXO_STD_TQ_T", -1, 1},
    {"AXO_STD_TQ_TT", -1, 2},
    {"AXO_STD_TQ_TM", 1, 3},
    {"AXO_STD_TQ_TPM", 2, 4},
    {"AXO_STD_TQ_CTM", 3, 5},
    {"AXO_STD_TQ_MTP", 4, 6},
    {"AXO_STD_TQ_TTPPMM", 5, 7},
    {"AXO_STD_TQ_PPTTMM", 6, 8},
    {"AXO_STD_TQ_TURBO_SINGLE", 7, 9},
    {"AXO_STD_TQ_PTM_TURBO_SINGLE", -1, 11},
    {"AXO_STD_TQ_OTM_TURBO_SINGLE", 8, 10},
    {"AXO_STD_TQ_OTPM_TURBO_SINGLE", 9, 12},
    {"AXO_STD_TQ_TURBO_TWIN", 10, 13},
    {"AXO_STD_TQ_STTR", 11, 14},
    {"AXO_STD_TQ_STTTR", 12, 15},
    {"AXO_STD_TQ_STTTTR", 13, 16},
    {"AXO_STD_TQ_CUSTOM", 14, 17},
    {"AXO_STD_TQ_STRRTF", 15, 18},
    {"AXO_STD_TQ_TM_VERNIER", 16, 19},
    {"AXO_STD_TQ_TPM_VERNIER", 17, 20},
    {"AXO_STD_TQ_CTM_VERNIER", 18, 21},
    {"AXO_STD_TQ_TPM_TOGA", 19, 22},
    {"AXO_STD_TQ_TTPPMM_TOGA", 20, 23},
    {"AXO_STD_TQ_TURBO_SINGLE_TOGA", 21, 24},
    {"AXO_STD_TQ_TURBO_TWIN_TOGA", 22, 25},
    {"AXO_STD_TQ_STTR_TOGA", 23, 26},
    {"AXO_STD_TQ_STTTR_TOGA", 24, 27},
    {"AXO_STD_TQ_STTTTR_TOGA", 25, 28},
    {"AXO_STD_NON_GPTQ", 26, 29},
}};

// The name table of one numbering, in row order, ended by kIdNameEnd.
template <int StandardThrottleQuadrantRow::*Value>
constexpr auto standardThrottleQuadrantNames() {
    // The array's size has to be a constant expression, so the rows are counted in a first pass
    // and copied in a second. For the library three of the 30 rows are -1, which leaves 27.
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const auto& row : kStandardThrottleQuadrantRows) n += row.*Value >= 0 ? 1 : 0;
        return n;
    }();
    std::array<IdName, count + 1> names{};
    // Moves on only when a row is kept, so skipped rows leave no holes: OTM_TURBO_SINGLE is row 11
    // but lands at index 8 of the library's table.
    std::size_t i = 0;
    for (const auto& row : kStandardThrottleQuadrantRows)
        if (row.*Value >= 0) names[i++] = {row.*Value, row.name};
    names[count] = kIdNameEnd;
    return names;
}

// The column is chosen by a pointer to member as template argument, so each numbering gets an
// array type of its own size.
inline constexpr auto kLibraryStandardThrottleQuadrantNames =
    standardThrottleQuadrantNames<&StandardThrottleQuadrantRow::libraryValue>();
inline constexpr auto kPluginStandardThrottleQuadrantNames =
    standardThrottleQuadrantNames<&StandardThrottleQuadrantRow::pluginValue>();
// Adding a row, or giving a -1 row a library number, means changing these counts as well. They
// check how many names there are, not that the numbers are distinct.
static_assert(kLibraryStandardThrottleQuadrantNames.size() == 27 + 1);
static_assert(kPluginStandardThrottleQuadrantNames.size() == 30 + 1);

// In this table and those below, the quoted text is the stored name. Rewording it changes what a
// saved file matches, while the number beside it may change freely.
inline constexpr std::array<IdName, 3> kAirspeedKnobNames = {{
    {0, "Jet Speed Bug"}, {1, "TAS Calibration"}, kIdNameEnd}};
inline constexpr std::array<IdName, 3> kAlternateAirNames = {{
    {0, "Engine Air"}, {1, "Static Source"}, kIdNameEnd}};
inline constexpr std::array<IdName, 3> kYokeButtonNames = {{
    {0, "Push-to-Talk"}, {1, "A/P Disco"}, kIdNameEnd}};
inline constexpr std::array<IdName, 3> kAttitudeReferenceNames = {{
    {0, "All Aircraft"}, {1, "Non-FD Aircraft"}, kIdNameEnd}};
// "None" and "No GPS" are two separate choices, 0 and 1, and must both stay.
inline constexpr std::array<IdName, 8> kGpsTypeNames = {{
    {0, "None"}, {1, "No GPS"}, {2, "Reality XP"}, {3, "Fly This Sim"},
    {4, "FlyGX1000"}, {5, "X-Plane"}, {6, "Garmin"}, kIdNameEnd}};
// The ids equal the integer values of false and true, so a bool converted to int serves as the id.
inline constexpr std::array<IdName, 3> kFalseTrueNames = {{
    {0, "false"}, {1, "true"}, kIdNameEnd}};

}  // namespace axo
