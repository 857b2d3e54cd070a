/*
 * Builds at compile time the tables that tie a numeric setting id to an XML element and attribute,
 * and supplies the text of the built-in configuration document. Rows are written once as id,
 * element and attribute, joined into a library list and a plugin list, then split into parallel
 * element and attribute columns that must stay in the same order. The two ConfigurationTables
 * objects bundle those columns with each program's name lists and template additions. Lookups of
 * value names and the template builder take such an object, so one code path serves both programs.
 */
#include "hidcore/config/ConfigurationFileTables.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "hidcore/config/axo_menu_info.h"
#include "hidcore/config/trim_turns_info.h"

namespace axo {

namespace {

// One attribute addressed by id. The id need not be unique: 4002 and 5000 each have two rows, told
// apart by their position.
struct SettingRow {
    std::int32_t id;
    const char* element;
    const char* attribute;
};

// The order matters where one id has two attributes: the first row is
// occurrence 1, the second occurrence 2.
constexpr std::array<SettingRow, 36> kCommonSettings = {{
    {1050, "ThrottleQuadrant", "AircraftType"},
    {1001, "ThrottleQuadrant", "Position1"},
    {1002, "ThrottleQuadrant", "Position2"},
    {1003, "ThrottleQuadrant", "Position3"},
    {1004, "ThrottleQuadrant", "Position4"},
    {1005, "ThrottleQuadrant", "Position5"},
    {1006, "ThrottleQuadrant", "Position6"},
    {1100, "ThrottleQuadrant", "StandardThrottleQuadrant"},
    {2000, "AlternateAir", "Type"},
    {3000, "AudioPanel", "Status"},
    {4000, "ElevatorTrim", "HandTurnIndex"},
    {4001, "ElevatorTrim", "TravelTime"},
    {4002, "ElevatorTrim", "TakeoffMin"},
    {4002, "ElevatorTrim", "TakeoffMax"},
    {4003, "ElevatorTrim", "HandTurns"},
    {4010, "AileronTrim", "HandTurnIndex"},
    {4013, "AileronTrim", "HandTurns"},
    {4020, "RudderTrim", "HandTurnIndex"},
    {4023, "RudderTrim", "HandTurns"},
    {4300, "FlightControls", "PitchSensitivity"},
    {4301, "FlightControls", "RollSensitivity"},
    {4302, "FlightControls", "YawSensitivity"},
    {5000, "CabinAltitude", "Minimum"},
    {5000, "CabinAltitude", "Maximum"},
    {6000, "Backlighting", "ScaleFactor"},
    {7000, "YokeButtons", "LeftFront"},
    {8000, "AttitudeIndicator", "Reference"},
    {9000, "RemoteConnections", "MasterIpAddress"},
    {9001, "RemoteConnections", "IOSIpAddress"},
    {9500, "RemoteConnections", "ForeFlightIpAddress"},
    {9002, "RemoteConnections", "MasterToIOSPortNumber"},
    {9003, "RemoteConnections", "IOSToMasterPortNumber"},
    {10000, "G430", "Type"},
    {10001, "G530", "Type"},
    {10002, "G1000", "Type"},
    {11000, "AirspeedIndicator", "Knob"},
}};

// Joined into the plugin list alone. The elements named here are the ones that
// kPluginTemplateAdditions adds to the template, so a change to either name has to be made in both
// places.
constexpr std::array<SettingRow, 2> kPluginSettings = {{
    {12000, "PilotCRS", "Selector"},
    {12001, "CopilotCRS", "Selector"},
}};

// The ids have no gaps because kValueNamesById covers them with the single range 4500 to 4506; a
// check given an id outside it would be treated as having no value names.
constexpr std::array<SettingRow, 7> kControlChecks = {{
    {4500, "ControlChecks", "Ailerons"},
    {4501, "ControlChecks", "Elevators"},
    {4502, "ControlChecks", "Rudders"},
    {4503, "ControlChecks", "Brakes"},
    {4504, "ControlChecks", "Throttles"},
    {4505, "ControlChecks", "Props"},
    {4506, "ControlChecks", "Mixtures"},
}};

// Concatenates the lists in argument order, which keeps rows with the same id in their relative
// order and so preserves their occurrence numbers.
template <std::size_t... N>
constexpr auto joined(const std::array<SettingRow, N>&... parts) {
    // The length is the sum of the parts, for the plugin 36 + 2 + 7 = 45. The braces initialise
    // each row, since older language rules forbid uninitialised variables in constexpr functions.
    std::array<SettingRow, (N + ...)> rows{};
    // Each copy returns the position after its last row, where the next one starts. The comma fold
    // runs left to right, so for the plugin this moves from 0 to 36, 38 and 45.
    auto next = rows.begin();
    ((next = std::copy(parts.begin(), parts.end(), next)), ...);
    return rows;
}

// Extracts one text member of each row, chosen by the member pointer, paired with the row's id.
// Calling it twice on the same rows gives columns that agree index by index: the second 4002 entry
// is "ElevatorTrim" in one and "TakeoffMax" in the other.
template <std::size_t N>
constexpr auto column(const std::array<SettingRow, N>& rows, const char* SettingRow::*name) {
    // One entry more than there are rows, for the end marker: 43 library settings give 44 entries.
    std::array<IdName, N + 1> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = {rows[i].id, rows[i].*name};
    names[N] = kIdNameEnd;
    return names;
}

// Both columns of a program must come from the same joined list, or an id's occurrence would pair
// an element with another row's attribute.
constexpr auto kLibrarySettings = joined(kCommonSettings, kControlChecks);
constexpr auto kPluginAllSettings = joined(kCommonSettings, kPluginSettings, kControlChecks);
constexpr auto kLibraryElements = column(kLibrarySettings, &SettingRow::element);
constexpr auto kLibraryAttributes = column(kLibrarySettings, &SettingRow::attribute);
constexpr auto kPluginElements = column(kPluginAllSettings, &SettingRow::element);
constexpr auto kPluginAttributes = column(kPluginAllSettings, &SettingRow::attribute);
// 36 + 7 and 36 + 2 + 7. Adding a setting means raising its array's declared size and these
// totals. A declared size larger than the number of rows compiles, but leaves zero ids with null
// names at the end.
static_assert(kLibrarySettings.size() == 43 && kPluginAllSettings.size() == 45);

// Deliberately stops before the root's closing tag so that additions can follow as further
// children. The text starts right after the opening parenthesis because an XML declaration must be
// the very first thing in a document. RemoteConnections is inside a comment, so a parser sees no
// such element. PICDevices, CypressDevices and HidDevices have no row in the id tables and are
// reached by element and attribute name.
constexpr std::string_view kTemplateBody = R"(<?xml version="1.0" standalone="no" ?>
<!-- AXO Configuration data -->
<AXOConfigData>
    <!-- Throttle quadrant: Position1 to Position6 an AXO_CUSTOM_POS_* lever function, AircraftType an AXO_ACF_TYPE_* name, StandardThrottleQuadrant an AXO_STD_TQ_* layout -->
    <ThrottleQuadrant Position1="AXO_CUSTOM_POS_THROTTLE_1" Position2="AXO_CUSTOM_POS_THROTTLE_2" Position3="AXO_CUSTOM_POS_PROP_1" Position4="AXO_CUSTOM_POS_PROP_2" Position5="AXO_CUSTOM_POS_MIX_1" Position6="AXO_CUSTOM_POS_MIX_2" AircraftType="AXO_ACF_TYPE_PISTON" StandardThrottleQuadrant="AXO_STD_TQ_TTPPMM" />
    <!-- Alternate air: "Engine Air" or "Static Source" -->
    <AlternateAir Type="Static Source" />
    <!-- Audio panel: Status is the selection word, kept by the programs -->
    <AudioPanel Status="0" />
    <!-- Elevator trim: HandTurnIndex a TRIM_TURNS_* name, HandTurns in turns, TravelTime in seconds, TakeoffMin and TakeoffMax in percent of the entire range -->
    <ElevatorTrim HandTurnIndex="TRIM_TURNS_3" HandTurns="3" TravelTime="10.34" TakeoffMin="50" TakeoffMax="53" />
    <!-- Rudder trim: HandTurnIndex a TRIM_TURNS_* name, HandTurns in turns -->
    <RudderTrim HandTurnIndex="TRIM_TURNS_5" HandTurns="5.2" />
    <!-- Aileron trim: HandTurnIndex a TRIM_TURNS_* name, HandTurns in turns -->
    <AileronTrim HandTurnIndex="TRIM_TURNS_5" HandTurns="997.3" />
    <!-- Flight controls: sensitivities in percent -->
    <FlightControls PitchSensitivity="25" RollSensitivity="25" YawSensitivity="25" />
    <!-- Control checks: "true" to check disconnect and reconnect of the control, else "false" -->
    <ControlChecks Ailerons="true" Elevators="true" Rudders="true" Brakes="true" Throttles="true" Props="true" Mixtures="true" />
    <!-- Cabin altitude: Minimum and Maximum in feet -->
    <CabinAltitude Minimum="0" Maximum="35000" />
    <!-- Backlighting: ScaleFactor in percent -->
    <Backlighting ScaleFactor="87.3" />
    <!-- Yoke buttons: LeftFront "Push-to-Talk" or "A/P Disco" -->
    <YokeButtons LeftFront="A/P Disco" />
    <!-- Attitude indicator: Reference "All Aircraft" or "Non-FD Aircraft" -->
    <AttitudeIndicator Reference="Non-FD Aircraft" />
    <!-- Remote connections: dotted IPv4 addresses and UDP port numbers; remove the comment marks to use them -->
    <!-- <RemoteConnections ForeFlightIpAddress="192.168.1.20" MasterIpAddress="192.168.1.10" IOSIpAddress="192.168.1.11" MasterToIOSPortNumber="9199" IOSToMasterPortNumber="9200" /> -->
    <!-- GPS units: Type "None", "No GPS", "Reality XP", "Fly This Sim", "FlyGX1000", "X-Plane" or "Garmin" -->
    <G430 Type="None" />
    <!-- GPS units: Type as for G430 -->
    <G530 Type="None" />
    <!-- GPS units: Type as for G430 -->
    <G1000 Type="None" />
    <!-- PIC devices: number of product-id ranges and the bounds of each -->
    <PICDevices PIDRanges="2" Range1FirstPID="0xB200" Range1LastPID="0xB201" Range2FirstPID="0xC200" Range2LastPID="0xC208" />
    <!-- Cypress devices: number of product-id ranges and the bounds of each -->
    <CypressDevices PIDRanges="1" Range1FirstPID="0xD000" Range1LastPID="0xD027" />
    <!-- HID devices: the most devices opened at once -->
    <HidDevices Maximum="42" />
    <!-- Airspeed indicator: Knob "Jet Speed Bug" or "TAS Calibration" -->
    <AirspeedIndicator Knob="TAS Calibration" />
)";

// Closes the root that kTemplateBody opens, so it has to come last.
constexpr std::string_view kTemplateEnd = "</AXOConfigData>\n";

// Must hold complete child elements only, as it is placed inside the root that the body leaves
// open.
constexpr std::string_view kPluginTemplateAdditions = R"(    <!-- Copilot course selector: "0" for the simulator, "1" for the hardware -->
    <CopilotCRS Selector="0" />
    <!-- Pilot course selector: "0" for the simulator, "1" for the hardware -->
    <PilotCRS Selector="0" />
)";

// These lists are the same for both programs. They are named objects with static storage because
// the rows of kValueNamesById keep their addresses, which valueNamesForId then hands to callers.
constexpr IdNameTable kTrimTurns{kTrimTurnsNames};
constexpr IdNameTable kAirspeedKnob{kAirspeedKnobNames};
constexpr IdNameTable kAlternateAir{kAlternateAirNames};
constexpr IdNameTable kYokeButton{kYokeButtonNames};
constexpr IdNameTable kAttitudeReference{kAttitudeReferenceNames};
constexpr IdNameTable kGpsType{kGpsTypeNames};
constexpr IdNameTable kFalseTrue{kFalseTrueNames};

// Maps an inclusive id range to a list of names. Exactly one of the two pointers must be set: a
// row with neither would make valueNamesForId apply a null member pointer.
struct ValueNamesRow {
    int firstId, lastId;
    const IdNameTable* names;                  // null: the program's own table below
    IdNameTable ConfigurationTables::*own = nullptr;
};

// The ranges do not overlap, so their order has no effect. An id in none of them, such as 4001
// (TravelTime), has no value names.
constexpr std::array<ValueNamesRow, 12> kValueNamesById = {{
    {1001, 1006, nullptr, &ConfigurationTables::customPositions},
    {1050, 1050, nullptr, &ConfigurationTables::customPositions},
    {1100, 1100, nullptr, &ConfigurationTables::standardThrottleQuadrants},
    {2000, 2000, &kAlternateAir},
    {4000, 4000, &kTrimTurns},
    {4010, 4010, &kTrimTurns},
    {4020, 4020, &kTrimTurns},
    {4500, 4506, &kFalseTrue},
    {7000, 7000, &kYokeButton},
    {8000, 8000, &kAttitudeReference},
    {10000, 10002, &kGpsType},
    {11000, 11000, &kAirspeedKnob},
}};

}  // namespace

// The empty last member means that the template is just the body and the closing tag.
constexpr ConfigurationTables kLibraryConfiguration{
    IdNameTable{kLibraryElements}, IdNameTable{kLibraryAttributes},
    IdNameTable{kLibraryStandardThrottleQuadrantNames}, IdNameTable{kCustomPositionNames}, {}};

constexpr ConfigurationTables kPluginConfiguration{
    IdNameTable{kPluginElements}, IdNameTable{kPluginAttributes},
    IdNameTable{kPluginStandardThrottleQuadrantNames}, IdNameTable{kPluginCustomPositionNames},
    kPluginTemplateAdditions};

// Returns null for an id without value names. Otherwise 4503 falls in 4500 to 4506 and gives the
// shared kFalseTrue, while 1003 gives the customPositions member of the tables passed in. A
// pointer of the second kind is valid only as long as that object lives.
const IdNameTable* valueNamesForId(const ConfigurationTables& tables, int id) {
    const auto row = std::find_if(kValueNamesById.begin(), kValueNamesById.end(), [id](const ValueNamesRow& r) {
        return id >= r.firstId && id <= r.lastId;
    });
    if (row == kValueNamesById.end()) return nullptr;
    return row->names ? row->names : &(tables.*row->own);
}

// Joins body, additions and closing tag in the one order that yields a well-formed document. The
// result is a new string on each call, which the caller may change freely.
std::string configurationTemplate(const ConfigurationTables& tables) {
    std::string text(kTemplateBody);
    text += tables.templateAdditions;
    text += kTemplateEnd;
    return text;
}

}  // namespace axo
