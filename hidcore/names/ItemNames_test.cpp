#include "hidcore/names/ItemNames.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

namespace axo {
namespace {

struct TableShape {
    std::uint8_t itemClass;
    std::size_t size;
    std::size_t named;
    std::vector<std::string> prefixes;
    const char* firstName;
    const char* lastName;
    const char* onePastText;
};

const std::vector<TableShape> kShapes = {
    {CLASS_ANALOG_CONTROL, 29, 29, {"CONTROLS_"}, "CONTROLS_NONE", "CONTROLS_OXYGEN_CTRL_LEVER",
     "<UNKNOWN ANALOG CONTROL: 1D (29)>"},
    {CLASS_DIGITAL_CONTROL, 487, 487, {"SWITCH_", "BUTTON_", "STATUS_", "EVENT_"}, "SWITCH_NONE",
     "SWITCH_CABIN_HEAT_FIREWALL", "<UNKNOWN DIGITAL CONTROL: 1E7 (487)>"},
    {CLASS_ENCODER, 84, 84, {"ENCODER_"}, "ENCODER_NONE", "ENCODER_GMC7XX_SPD_SEL",
     "<UNKNOWN ENCODER: 54 (84)>"},
    {CLASS_ANNUNCIATOR, 144, 97, {"ANN_"}, "ANN_NONE", "ANN_BELOW_ICING_MIN_SPEED",
     "<UNKNOWN ANNUNCIATOR: 90 (144)>"},
    {CLASS_INDICATOR, 116, 116, {"INDICATOR_"}, "INDICATOR_NONE", "INDICATOR_DME_RNV",
     "<UNKNOWN INDICATOR: 74 (116)>"},
    {CLASS_ILLUMINATOR, 11, 11, {"ILLUMINATOR_", "MODE_"}, "ILLUMINATOR_NONE", "ILLUMINATOR_HOT_BUS",
     "<UNKNOWN ILLUMINATOR: 0B (11)>"},
    {CLASS_ACTUATOR, 16, 16, {"ACTUATOR_"}, "ACTUATOR_NONE", "ACTUATOR_STICK_SHAKER",
     "<UNKNOWN ACTUATOR: 10 (16)>"},
    {CLASS_CIRCUIT_BREAKER, 234, 234, {"CB_"}, "CB_NONE", "CB_AP_FD",
     "<UNKNOWN CIRCUIT BREAKER: EA (234)>"},
    {CLASS_ANALOG_DISPLAY, 30, 30, {"ANALOG_DISPLAY_"}, "ANALOG_DISPLAY_NONE",
     "ANALOG_DISPLAY_PROP_SYNCHROPHASER_RPH", "<UNKNOWN ANALOG DISPLAY: 1E (30)>"},
    {CLASS_DIGITAL_DISPLAY, 22, 22, {"DIGITAL_DISPLAY_"}, "DIGITAL_DISPLAY_NONE",
     "DIGITAL_DISPLAY_KDI57X", "<UNKNOWN DIGITAL DISPLAY: 16 (22)>"},
};

bool hasPrefix(const std::string& name, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

TEST(ItemNames, EveryTableHasItsSizeEndsAndFallback) {
    for (const TableShape& shape : kShapes) {
        SCOPED_TRACE(shape.firstName);
        const ItemNameTable* table = itemNameTable(shape.itemClass);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->names.size(), shape.size);
        EXPECT_EQ(table->names.size(), static_cast<std::size_t>(itemCapacity(shape.itemClass)));
        std::size_t named = 0;
        for (const char* name : table->names) named += name != nullptr;
        EXPECT_EQ(named, shape.named);
        const auto last = static_cast<std::uint16_t>(shape.size - 1);
        EXPECT_EQ(itemName(shape.itemClass, 0), shape.firstName);
        EXPECT_EQ(itemName(shape.itemClass, last), shape.lastName);
        EXPECT_EQ(itemName(shape.itemClass, last + 1), shape.onePastText);
    }
}

// Names are unique within each table and carry their class's prefix; the one
// shared name is the encoder name of ids 77 to 79.
TEST(ItemNames, NamesAreUniqueAndPrefixed) {
    for (const TableShape& shape : kShapes) {
        SCOPED_TRACE(shape.firstName);
        std::map<std::string, std::vector<std::uint16_t>> idsByName;
        const ItemNameTable* table = itemNameTable(shape.itemClass);
        for (std::uint16_t id = 0; id < table->names.size(); ++id) {
            if (const char* name = table->find(id)) {
                EXPECT_TRUE(hasPrefix(name, shape.prefixes)) << name;
                idsByName[name].push_back(id);
            }
        }
        for (const auto& [name, ids] : idsByName) {
            if (name == "ENCODER_GCU_650_750_LG") {
                EXPECT_EQ(ids, (std::vector<std::uint16_t>{77, 78, 79}));
            } else {
                EXPECT_EQ(ids.size(), 1u) << name;
            }
        }
    }
}

TEST(ItemNames, DigitalControlPrefixesCountAsGiven) {
    std::map<std::string, std::vector<std::uint16_t>> idsByPrefix;
    for (std::uint16_t id = 0; id < 487; ++id) {
        const std::string name = itemName(CLASS_DIGITAL_CONTROL, id);
        idsByPrefix[name.substr(0, name.find('_') + 1)].push_back(id);
    }
    EXPECT_EQ(idsByPrefix["SWITCH_"].size(), 170u);
    EXPECT_EQ(idsByPrefix["BUTTON_"].size(), 313u);
    EXPECT_EQ(idsByPrefix["STATUS_"], (std::vector<std::uint16_t>{224, 225, 335}));
    EXPECT_EQ(idsByPrefix["EVENT_"], (std::vector<std::uint16_t>{8}));
}

TEST(ItemNames, AnnunciatorGapsAreExactlyTheUnnamedIds) {
    std::vector<std::uint16_t> expected;
    for (auto [first, last] : {std::pair{17, 19}, {35, 49}, {67, 85}, {110, 119}}) {
        for (int id = first; id <= last; ++id) expected.push_back(static_cast<std::uint16_t>(id));
    }
    std::vector<std::uint16_t> unnamed;
    const ItemNameTable* table = itemNameTable(CLASS_ANNUNCIATOR);
    for (std::uint16_t id = 0; id < table->names.size(); ++id) {
        if (!table->find(id)) unnamed.push_back(id);
    }
    EXPECT_EQ(unnamed, expected);
}

TEST(ItemNames, LookupsGiveNamesOrFallbacks) {
    struct Case {
        std::uint8_t itemClass;
        std::uint16_t id;
        const char* text;
    };
    const Case cases[] = {
        {CLASS_ANALOG_CONTROL, 4096, "<UNKNOWN ANALOG CONTROL: 1000 (4096)>"},
        {CLASS_DIGITAL_CONTROL, 3, "SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED"},
        {CLASS_DIGITAL_CONTROL, 8, "EVENT_MOTOR_STOPPED_UNEXPECTEDLY"},
        {CLASS_DIGITAL_CONTROL, 335, "STATUS_CARAVAN_MASTER_AVAIL"},
        {CLASS_ENCODER, 78, "ENCODER_GCU_650_750_LG"},
        {CLASS_ENCODER, 300, "<UNKNOWN ENCODER: 12C (300)>"},
        {CLASS_ANNUNCIATOR, 16, "ANN_ENGINE_FIRE_RIGHT"},
        {CLASS_ANNUNCIATOR, 17, "<UNKNOWN ANNUNCIATOR: 11 (17)>"},
        {CLASS_ANNUNCIATOR, 20, "ANN_AP_FAIL"},
        {CLASS_ANNUNCIATOR, 119, "<UNKNOWN ANNUNCIATOR: 77 (119)>"},
        {CLASS_ANNUNCIATOR, 120, "ANN_FADEC_WARN_A"},
        {CLASS_INDICATOR, 12, "INDICATOR_LOLLYPOP"},
        {CLASS_ILLUMINATOR, 9, "MODE_DIGITAL_CONTROL_OPERATED"},
        {CLASS_CIRCUIT_BREAKER, 65535, "<UNKNOWN CIRCUIT BREAKER: FFFF (65535)>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(itemName(c.itemClass, c.id), c.text);
    }
}

// Other parts of the system address items by these values.
TEST(ItemNames, EnumeratorsCarryTheIdsOfTheirNames) {
    EXPECT_EQ(CONTROLS_RUDDER_TRIM, 3);
    EXPECT_EQ(SWITCH_LANDING_GEAR, 4);
    EXPECT_EQ(BUTTON_AUD_NAV1, 179);
    EXPECT_EQ(ENCODER_GCU_650_750_LG, 77);
    EXPECT_EQ(ANN_BELOW_ICING_MIN_SPEED, 143);
    EXPECT_EQ(INDICATOR_AUD_HI, 54);
    EXPECT_EQ(MODE_ENABLE_PITCH_TRIM_MOTOR, 6);
    EXPECT_EQ(ACTUATOR_CLOCK, 14);
    EXPECT_EQ(CB_ADF, 71);
    EXPECT_EQ(ANALOG_DISPLAY_FLAPS_GAUGE, 1);
    EXPECT_EQ(DIGITAL_DISPLAY_ADF_LEFT_5, 15);
    EXPECT_EQ(itemName(CLASS_CIRCUIT_BREAKER, CB_AVIONICS_MASTER), "CB_AVIONICS_MASTER");
}

TEST(ItemNames, ClassesWithoutTableHaveNoNames) {
    for (int itemClass : {0, 4, 5, 13, 254, 255}) {
        SCOPED_TRACE(itemClass);
        EXPECT_EQ(itemNameTable(static_cast<std::uint8_t>(itemClass)), nullptr);
        EXPECT_EQ(itemName(static_cast<std::uint8_t>(itemClass), 1), "");
    }
}

TEST(ItemNames, TrimAndTargetTexts) {
    EXPECT_EQ(trimName(0), "Elevator Trim");
    EXPECT_EQ(trimName(1), "Rudder Trim");
    EXPECT_EQ(trimName(2), "Aileron Trim");
    EXPECT_EQ(trimName(3), "<UNKNOWN TRIM>");
    EXPECT_EQ(trimName(255), "<UNKNOWN TRIM>");

    EXPECT_EQ(blankTargetName(0), "COM1");
    EXPECT_EQ(testTargetName(8), "ALTITUDE PRE-SELECT");
    EXPECT_EQ(blankTargetName(13), "B200 ANNUNCIATOR 36");
    EXPECT_EQ(testTargetName(13), "B200 ANNUNCIATOR 36");
    EXPECT_EQ(blankTargetName(14), "BLANK ALL");
    EXPECT_EQ(testTargetName(14), "TEST ALL");
    EXPECT_EQ(blankTargetName(15), "<UNKNOWN Blank Device: 0F (15)>");
    EXPECT_EQ(testTargetName(256), "<UNKNOWN Test Device: 100 (256)>");
}

}  // namespace
}  // namespace axo
