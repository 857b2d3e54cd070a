/*
 * Checks that trim numbers and lever positions reach the settings struct scaled, or fall back to
 * their defaults with the right complaint. Most tests write a configuration into a temporary
 * folder, save it, and then let loadSettings open it afresh, so the values make the whole trip
 * through the file. The folder object must outlive both steps. The last test also hands
 * readSettings a configuration that was never loaded.
 */
#include "testgui/shell/main/TestGuiSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/config/ConfigurationFile.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

TEST(TestGuiSettings, ScaledNumbersAndLeverPositionsFromTheFile) {
    testing::TempAxoDir folder;
    {
        ConfigurationFile config;
        config.load();
        ASSERT_TRUE(config.isLoaded());
        // Each number is scaled, raised by 0.5 and truncated: 12.344 x 100 + 0.5 = 1234.9 gives
        // 1234, and 48.06 x 10 + 0.5 = 481.1 gives 481.
        EXPECT_TRUE(config.setDoubleById(4003, 1, 12.344));
        EXPECT_TRUE(config.setDoubleById(4001, 1, 7.5));
        EXPECT_TRUE(config.setDoubleById(4002, 1, 48.06));
        EXPECT_TRUE(config.setDoubleById(4002, 2, 56.0));
        EXPECT_TRUE(config.setIntById(1001, 1, 5));
        EXPECT_TRUE(config.setIntById(1006, 1, 40));
        // loadSettings builds its own ConfigurationFile, so values that were set but not saved
        // would not reach it.
        ASSERT_TRUE(config.save());
    }
    TestGuiSettings settings;
    loadSettings(settings);
    EXPECT_EQ(settings.trimHandTurns, 1234);
    EXPECT_EQ(settings.trimTravelTime, 750);
    EXPECT_EQ(settings.trimTakeoffMin, 481);
    EXPECT_EQ(settings.trimTakeoffMax, 560);
    // Ids 1001 and 1006 land in the first and last array slots; 5 and 40 differ from the defaults
    // 2 and 19, so a fallback would show.
    EXPECT_EQ(settings.leverPositions[0], 5);
    EXPECT_EQ(settings.leverPositions[5], 40);
}

// A value that is no finite number leaves its setting at its default.
TEST(TestGuiSettings, NonFiniteNumbersAreTakenAsMissing) {
    const TestGuiSettings defaults;
    for (const char* text : {"nan", "-nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(text);
        // A new folder for each text keeps one round's saved values out of the next.
        testing::TempAxoDir folder;
        {
            ConfigurationFile config;
            config.load();
            ASSERT_TRUE(config.isLoaded());
            for (int id : {4001, 4003}) EXPECT_TRUE(config.setStringById(id, 1, text));
            // Id 4002 carries two numbers, the takeoff minimum at 1 and the maximum at 2.
            EXPECT_TRUE(config.setStringById(4002, 1, text));
            EXPECT_TRUE(config.setStringById(4002, 2, text));
            ASSERT_TRUE(config.save());
        }
        TestGuiSettings settings;
        loadSettings(settings);
        EXPECT_EQ(settings.trimHandTurns, defaults.trimHandTurns);
        EXPECT_EQ(settings.trimTravelTime, defaults.trimTravelTime);
        EXPECT_EQ(settings.trimTakeoffMin, defaults.trimTakeoffMin);
        EXPECT_EQ(settings.trimTakeoffMax, defaults.trimTakeoffMax);
    }
}

// A value the setting cannot take leaves the setting at its default, and
// the element, the text and that default are told; a good value is not.
TEST(TestGuiSettings, AValueThatCannotBeTakenIsToldWithTheDefaultUsed) {
    struct Case {
        const char* attribute;
        const char* text;
        int TestGuiSettings::*setting;
        int expected;
        const char* told;  // empty: no word
    };
    // The last row is the upper edge: 655.35 becomes 65535.5, still below 65536, and truncates to
    // 65535, while 700 becomes 70000.5 and is refused. The default in a told line is scaled back,
    // so 1000 hundredths read as 10.
    const Case cases[] = {
        {"HandTurns", "abc", &TestGuiSettings::trimHandTurns, 1000,
         "ElevatorTrim HandTurns=\"abc\" is not a number from 0 to 655.35; 10 is used in its place"},
        {"TravelTime", "-5", &TestGuiSettings::trimTravelTime, 500,
         "ElevatorTrim TravelTime=\"-5\" is not a number from 0 to 655.35; 5 is used in its place"},
        {"HandTurns", "700", &TestGuiSettings::trimHandTurns, 1000,
         "ElevatorTrim HandTurns=\"700\" is not a number from 0 to 655.35; 10 is used in its place"},
        {"TakeoffMin", "low", &TestGuiSettings::trimTakeoffMin, 500,
         "ElevatorTrim TakeoffMin=\"low\" is not a number; 50 is used in its place"},
        {"TravelTime", "7.5", &TestGuiSettings::trimTravelTime, 750, ""},
        {"HandTurns", "655.35", &TestGuiSettings::trimHandTurns, 65535, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
        testing::TempAxoDir folder;
        {
            ConfigurationFile config;
            config.load();
            ASSERT_TRUE(config.setString("ElevatorTrim", c.attribute, c.text));
            ASSERT_TRUE(config.save());
        }
        TestGuiSettings settings;
        std::vector<std::string> told;
        loadSettings(settings, [&](const std::string& line) { told.push_back(line); });
        EXPECT_EQ(settings.*c.setting, c.expected);
        // Comparing the whole list also proves that no other setting in the file raised a
        // complaint.
        EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    }
}

// A lever position that names no lever code takes its default, and the
// element, the text and the default's name are told.
TEST(TestGuiSettings, ALeverPositionThatNamesNoCodeIsToldWithTheDefaultUsed) {
    testing::TempAxoDir folder;
    {
        ConfigurationFile config;
        config.load();
        // The name lacks a T on purpose. Position2 is array index 1, whose default is 3.
        ASSERT_TRUE(config.setString("ThrottleQuadrant", "Position2", "AXO_CUSTOM_POS_THROTLE_2"));
        ASSERT_TRUE(config.save());
    }
    TestGuiSettings settings;
    std::vector<std::string> told;
    loadSettings(settings, [&](const std::string& line) { told.push_back(line); });
    EXPECT_EQ(settings.leverPositions, kDefaultLeverPositions);
    EXPECT_EQ(told, std::vector<std::string>{"ThrottleQuadrant Position2=\"AXO_CUSTOM_POS_THROTLE_2\" is not one of "
                                             "its names; AXO_CUSTOM_POS_THROTTLE_2 is used in its place"});
}

// Whether the file cannot be loaded or lacks them, the lever positions are
// their defaults (never 0).
TEST(TestGuiSettings, LeverPositionsDefaultWithAndWithoutAFile) {
    TestGuiSettings unloaded;
    ConfigurationFile notLoaded;
    // Called directly because loadSettings skips reading when nothing was loaded.
    readSettings(notLoaded, unloaded);
    EXPECT_EQ(unloaded.leverPositions, kDefaultLeverPositions);
    EXPECT_EQ(unloaded.trimHandTurns, 1000);

    testing::TempAxoDir folder;
    TestGuiSettings fromTemplate;
    loadSettings(fromTemplate);
    EXPECT_EQ(fromTemplate.leverPositions, kDefaultLeverPositions);
}

}  // namespace
}  // namespace axo::testgui
