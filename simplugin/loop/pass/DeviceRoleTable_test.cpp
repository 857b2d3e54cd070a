// Device roles by product id as devices are found and removed: the piston
// role and the FADEC console flag of a 0xD05C console.

#include "simplugin/loop/pass/DeviceRoleTable.h"

#include <gtest/gtest.h>

#include "simplugin/testsupport/PanelProductIds.h"

#include <map>

namespace axo {
namespace {

constexpr std::uint16_t kFadec = 0xD05C;
using testing::kPiston;

struct RemovalCase {
    const char* what;
    std::map<int, std::uint16_t> found;  // slot -> product id, found in slot order
    bool flagAfterStart;
    int removed;
    int pistonAfter;
    bool flagAfter;
};

TEST(DeviceRoleTableTest, TheFadecFlagGoesWithTheLastFadecConsole) {
    const RemovalCase cases[] = {
        {"the only FADEC console goes", {{0, kFadec}}, true, 0, -1, false},
        {"one of two FADEC consoles goes", {{0, kFadec}, {1, kFadec}}, true, 0, 1, true},
        {"a later piston console took the role; the FADEC one goes", {{0, kFadec}, {1, kPiston}}, true, 0, 1,
         false},
        {"the FADEC console holding the role goes", {{0, kPiston}, {1, kFadec}}, true, 1, 0, false},
        {"a plain piston console goes", {{0, kPiston}, {1, kFadec}}, true, 0, 1, true},
        {"no FADEC console at all", {{0, kPiston}}, false, 0, -1, false},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRoles roles;
        for (const auto& [slot, productId] : c.found) assignDeviceRole(roles, slot, productId);
        EXPECT_EQ(roles.piston_d05c_present, c.flagAfterStart);
        std::map<int, std::uint16_t> open = c.found;
        open.erase(c.removed);  // the device core has closed it
        const OpenSlots slots{8, [&open](int slot) { return open.count(slot) ? open.at(slot) : -1; }};
        releaseDeviceRoles(roles, c.removed, slots);
        EXPECT_EQ(roles.piston_device_index, c.pistonAfter);
        EXPECT_EQ(roles.piston_d05c_present, c.flagAfter);
    }
}

}  // namespace
}  // namespace axo
