/*
 * Checks the shared objects as their constructor leaves them, with no plug-in start run. One test
 * reads the idle defaults and queries the device views with no model attached; the other follows a
 * menu action through to the airport-loaded callback.
 */
#include "simplugin/plugin/SkelvinGlobals.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

TEST(SkelvinGlobals, StartIdleWithoutDevicesRolesOrStation) {
    SkelvinGlobals globals;
    EXPECT_EQ(globals.devices(), nullptr);
    EXPECT_EQ(globals.roles.vesk_main_device_index, -1);
    EXPECT_EQ(globals.roles.piston_device_index, -1);
    EXPECT_FALSE(globals.remote.remoteConnected);
    EXPECT_EQ(globals.remote.remoteBindingFlags, 1u);
    EXPECT_EQ(globals.settings.cabinAltitudeMinimum, 15000);
    EXPECT_EQ(globals.settings.cabinAltitudeMaximum, 35000);
    EXPECT_EQ(globals.settings.backlightScaleFactor, 1000);
    EXPECT_EQ(globals.bindings.audioPanelCommands().size(), 16u);
    for (auto& player : globals.soundPlayers) EXPECT_TRUE(player.isIdle());

    // Without a device model every item reads absent.
    uint8_t position = 7;
    EXPECT_FALSE(globals.elecItems.hasDigitalControl(0, 179));
    EXPECT_EQ(globals.elecItems.getDigitalControlAsASwitch(0, 1, position), kAbsent);
    // The 7 set beforehand shows that an absent answer leaves the caller's output untouched.
    EXPECT_EQ(position, 7);
    uint16_t value = 0, format = 0, minimum = 0, maximum = 0, centre1 = 0, centre2 = 0;
    EXPECT_EQ(globals.analogControls.getAnalogControl(0, 1, value, format, minimum, maximum, centre1, centre2),
              kAbsent);
}

TEST(SkelvinGlobals, TheStandardMenuReachesTheAirportHandlingOnceSet) {
    SkelvinGlobals globals;
    int calls = 0;
    // Set after construction, yet still reached: the menus hold a lambda that looks up
    // airportLoaded at each call and skips it while empty.
    globals.airportLoaded = [&] { ++calls; };
    globals.menus.applyStandardLayout(7);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace axo
