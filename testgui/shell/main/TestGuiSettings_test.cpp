#include "testgui/shell/main/TestGuiSettings.h"

#include <gtest/gtest.h>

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
        EXPECT_TRUE(config.setDoubleById(4003, 1, 12.344));
        EXPECT_TRUE(config.setDoubleById(4001, 1, 7.5));
        EXPECT_TRUE(config.setDoubleById(4002, 1, 48.06));
        EXPECT_TRUE(config.setDoubleById(4002, 2, 56.0));
        EXPECT_TRUE(config.setIntById(1001, 1, 5));
        EXPECT_TRUE(config.setIntById(1006, 1, 40));
        ASSERT_TRUE(config.save());
    }
    TestGuiSettings settings;
    loadSettings(settings);
    EXPECT_EQ(settings.trimHandTurns, 1234);
    EXPECT_EQ(settings.trimTravelTime, 750);
    EXPECT_EQ(settings.trimTakeoffMin, 481);
    EXPECT_EQ(settings.trimTakeoffMax, 560);
    EXPECT_EQ(settings.leverPositions[0], 5);
    EXPECT_EQ(settings.leverPositions[5], 40);
}

// A value that is no finite number leaves its setting at its default.
TEST(TestGuiSettings, NonFiniteNumbersAreTakenAsMissing) {
    const TestGuiSettings defaults;
    for (const char* text : {"nan", "-nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(text);
        testing::TempAxoDir folder;
        {
            ConfigurationFile config;
            config.load();
            ASSERT_TRUE(config.isLoaded());
            for (int id : {4001, 4003}) EXPECT_TRUE(config.setStringById(id, 1, text));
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

// Whether the file cannot be loaded or lacks them, the lever positions are
// their defaults (never 0).
TEST(TestGuiSettings, LeverPositionsDefaultWithAndWithoutAFile) {
    TestGuiSettings unloaded;
    ConfigurationFile notLoaded;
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
