#include "hidcore/names/DeviceModelNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace axo {
namespace {

// The keys that have a name: device models by product id, then the unit
// ids that devices report for their units.
std::vector<std::uint16_t> expectedKeys() {
    std::vector<std::uint16_t> keys;
    auto add = [&keys](int first, int last, int step = 1) {
        for (int key = first; key <= last; key += step) keys.push_back(static_cast<std::uint16_t>(key));
    };
    add(0x0020, 0x0044, 2);
    add(0x0050, 0x0054, 2);
    add(0x0068, 0x0068);
    add(0x0072, 0x0084, 2);
    add(0x0088, 0x0090, 2);
    add(0x0400, 0x0404);
    add(0x1001, 0x100D);
    add(0x7307, 0x7308);
    add(0x7316, 0x7316);
    add(0xB007, 0xB007);
    add(0xB200, 0xB201);
    add(0xC200, 0xC210);
    add(0xD000, 0xD068);
    add(0xD06A, 0xD072);
    add(0xE000, 0xE001);
    return keys;
}

TEST(DeviceModelNames, TableHoldsEveryKeyOnce) {
    const std::vector<std::uint16_t> expected = expectedKeys();
    ASSERT_EQ(expected.size(), 195u);
    std::vector<std::uint16_t> keys;
    std::set<std::string> names;
    for (const DeviceModelRow& row : deviceModelRows()) {
        keys.push_back(row.key);
        names.insert(row.name);
        EXPECT_EQ(deviceModelName(row.key), row.name);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(names.count("<UNKNOWN DEVICE>"), 0u);
}

// The lines that name a device print its id beside the name: a name that
// carries the id in parentheses would show it twice.
TEST(DeviceModelNames, NoNameRepeatsItsKeyInParentheses) {
    for (const DeviceModelRow& row : deviceModelRows()) {
        char id[16];
        std::snprintf(id, sizeof id, "(0x%04X)", row.key);
        EXPECT_EQ(std::string(row.name).find(id), std::string::npos) << row.name;
    }
}

// The models of the demo cockpit, by the names the README gives them.
TEST(DeviceModelNames, TheDemoPanelsAreNamedWithoutTheirId) {
    const struct {
        std::uint16_t key;
        const char* name;
    } cases[] = {
        {0xD00C, "Circuit Breaker Panel 3 x 9"},
        {0xD014, "Joystick with Actuator Switches"},
        {0xD02F, "Avionics Stack"},
        {0xC200, "Main Avionics Board"},
    };
    for (const auto& c : cases) EXPECT_EQ(deviceModelName(c.key), c.name);
}

TEST(DeviceModelNames, NamesFollowWhatTheSystemKnowsOfEachModel) {
    EXPECT_EQ(deviceModelName(0xD001), "Turbo Master Panel");
    EXPECT_EQ(deviceModelName(0xD00E), "Jet Master Panel");
    EXPECT_EQ(deviceModelName(0xD03C), "Caravan Master Panel");
    EXPECT_EQ(deviceModelName(0x008E), "Fuel Selector Unit");
    EXPECT_EQ(deviceModelName(0xD06A), "Model 0xD06A");
    EXPECT_EQ(deviceModelName(0x1001), "Unit 0x1001");
}

TEST(DeviceModelNames, TheNameWithItsIdShowsTheIdOnce) {
    const struct {
        std::uint16_t key;
        const char* shown;
    } cases[] = {
        {0xD001, "Turbo Master Panel (0xD001)"},
        {0xD014, "Joystick with Actuator Switches (0xD014)"},
        {0xD06A, "Model 0xD06A"},
        {0x0021, "<UNKNOWN DEVICE> (0x0021)"},
    };
    for (const auto& c : cases) EXPECT_EQ(deviceModelNameWithId(c.key), c.shown);
}

TEST(DeviceModelNames, OtherKeysAreUnknown) {
    for (int key : {0x0000, 0x0021, 0x0046, 0x1000, 0x100E, 0xC211, 0xD069, 0xD073, 0xFFFF}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(deviceModelName(static_cast<std::uint16_t>(key)), "<UNKNOWN DEVICE>");
    }
}

}  // namespace
}  // namespace axo
