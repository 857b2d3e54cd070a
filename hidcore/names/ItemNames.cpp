#include "hidcore/names/ItemNames.h"

#include <array>
#include <cstddef>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIdLists.h"
#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

template <std::size_t N>
using NameArray = std::array<const char*, N>;

// Builds the id-indexed name array of one class at compile time; an id
// beyond the class's capacity fails to compile.
#define AXO_NAME_ROW(name, id) names[id] = #name;
#define AXO_NAME_ARRAY(itemClass, ...)                    \
    [] {                                                  \
        NameArray<itemCapacity(itemClass)> names{};       \
        __VA_ARGS__                                       \
        return names;                                     \
    }()

constexpr auto kAnalogControlNames =
    AXO_NAME_ARRAY(CLASS_ANALOG_CONTROL, AXO_ANALOG_CONTROL_IDS(AXO_NAME_ROW));
constexpr auto kDigitalControlNames =
    AXO_NAME_ARRAY(CLASS_DIGITAL_CONTROL, AXO_DIGITAL_CONTROL_IDS(AXO_NAME_ROW));
constexpr auto kEncoderNames = AXO_NAME_ARRAY(
    CLASS_ENCODER, AXO_ENCODER_IDS(AXO_NAME_ROW) AXO_ENCODER_SHARED_NAME_IDS(AXO_NAME_ROW));
constexpr auto kAnnunciatorNames =
    AXO_NAME_ARRAY(CLASS_ANNUNCIATOR, AXO_ANNUNCIATOR_IDS(AXO_NAME_ROW));
constexpr auto kIndicatorNames = AXO_NAME_ARRAY(CLASS_INDICATOR, AXO_INDICATOR_IDS(AXO_NAME_ROW));
constexpr auto kIlluminatorNames =
    AXO_NAME_ARRAY(CLASS_ILLUMINATOR, AXO_ILLUMINATOR_IDS(AXO_NAME_ROW));
constexpr auto kActuatorNames = AXO_NAME_ARRAY(CLASS_ACTUATOR, AXO_ACTUATOR_IDS(AXO_NAME_ROW));
constexpr auto kCircuitBreakerNames =
    AXO_NAME_ARRAY(CLASS_CIRCUIT_BREAKER, AXO_CIRCUIT_BREAKER_IDS(AXO_NAME_ROW));
constexpr auto kAnalogDisplayNames =
    AXO_NAME_ARRAY(CLASS_ANALOG_DISPLAY, AXO_ANALOG_DISPLAY_IDS(AXO_NAME_ROW));
constexpr auto kDigitalDisplayNames =
    AXO_NAME_ARRAY(CLASS_DIGITAL_DISPLAY, AXO_DIGITAL_DISPLAY_IDS(AXO_NAME_ROW));

#undef AXO_NAME_ARRAY
#undef AXO_NAME_ROW

template <std::size_t N>
constexpr std::size_t namedCount(const NameArray<N>& names) {
    std::size_t count = 0;
    for (const char* name : names) count += name != nullptr;
    return count;
}

// Every id is named but the annunciator gaps (17-19, 35-49, 67-85, 110-119).
static_assert(namedCount(kAnalogControlNames) == kAnalogControlNames.size());
static_assert(namedCount(kDigitalControlNames) == kDigitalControlNames.size());
static_assert(namedCount(kEncoderNames) == kEncoderNames.size());
static_assert(namedCount(kAnnunciatorNames) == 97);
static_assert(namedCount(kIndicatorNames) == kIndicatorNames.size());
static_assert(namedCount(kIlluminatorNames) == kIlluminatorNames.size());
static_assert(namedCount(kActuatorNames) == kActuatorNames.size());
static_assert(namedCount(kCircuitBreakerNames) == kCircuitBreakerNames.size());
static_assert(namedCount(kAnalogDisplayNames) == kAnalogDisplayNames.size());
static_assert(namedCount(kDigitalDisplayNames) == kDigitalDisplayNames.size());

constexpr std::array<ItemNameTable, 10> kTables = {{
    {CLASS_ANALOG_CONTROL, kAnalogControlNames, "<UNKNOWN ANALOG CONTROL: %02X (%d)>"},
    {CLASS_DIGITAL_CONTROL, kDigitalControlNames, "<UNKNOWN DIGITAL CONTROL: %02X (%d)>"},
    {CLASS_ENCODER, kEncoderNames, "<UNKNOWN ENCODER: %02X (%d)>"},
    {CLASS_ANNUNCIATOR, kAnnunciatorNames, "<UNKNOWN ANNUNCIATOR: %02X (%d)>"},
    {CLASS_INDICATOR, kIndicatorNames, "<UNKNOWN INDICATOR: %02X (%d)>"},
    {CLASS_ILLUMINATOR, kIlluminatorNames, "<UNKNOWN ILLUMINATOR: %02X (%d)>"},
    {CLASS_ACTUATOR, kActuatorNames, "<UNKNOWN ACTUATOR: %02X (%d)>"},
    {CLASS_CIRCUIT_BREAKER, kCircuitBreakerNames, "<UNKNOWN CIRCUIT BREAKER: %02X (%d)>"},
    {CLASS_ANALOG_DISPLAY, kAnalogDisplayNames, "<UNKNOWN ANALOG DISPLAY: %02X (%d)>"},
    {CLASS_DIGITAL_DISPLAY, kDigitalDisplayNames, "<UNKNOWN DIGITAL DISPLAY: %02X (%d)>"},
}};

constexpr std::array<const char*, 3> kTrimNames = {"Elevator Trim", "Rudder Trim", "Aileron Trim"};

// Blank and test targets share their texts but the last ("... ALL").
constexpr std::array<const char*, 14> kTargetNames = {
    "COM1",  "COM2",      "NAV1",        "NAV2",
    "DME",   "ADF",       "AUTOPILOT",   "TRANSPONDER",
    "ALTITUDE PRE-SELECT", "AUDIO PANEL", "ELEVATOR TRIM INDICATOR", "JET CONSOLE",
    "B200 ANNUNCIATOR 20", "B200 ANNUNCIATOR 36",
};

std::string targetName(std::uint16_t id, const char* allText, const char* fallbackFormat) {
    if (id < kTargetNames.size()) return kTargetNames[id];
    if (id == kTargetNames.size()) return allText;
    return fallbackText(fallbackFormat, id);
}

}  // namespace

const char* ItemNameTable::find(std::uint16_t id) const {
    return id < names.size() ? names[id] : nullptr;
}

std::string ItemNameTable::name(std::uint16_t id) const {
    const char* found = find(id);
    return found ? std::string(found) : fallbackText(fallbackFormat, id);
}

const ItemNameTable* itemNameTable(std::uint8_t itemClass) {
    for (const ItemNameTable& table : kTables) {
        if (table.itemClass == itemClass) return &table;
    }
    return nullptr;
}

std::string itemName(std::uint8_t itemClass, std::uint16_t id) {
    const ItemNameTable* table = itemNameTable(itemClass);
    return table ? table->name(id) : std::string();
}

std::string trimName(std::uint8_t trimId) {
    return trimId < kTrimNames.size() ? kTrimNames[trimId] : "<UNKNOWN TRIM>";
}

std::string blankTargetName(std::uint16_t id) {
    return targetName(id, "BLANK ALL", "<UNKNOWN Blank Device: %02X (%d)>");
}

std::string testTargetName(std::uint16_t id) {
    return targetName(id, "TEST ALL", "<UNKNOWN Test Device: %02X (%d)>");
}

}  // namespace axo
