// Menu choices restored from and stored to the configuration.

#include "simplugin/menus/MenuChoices.h"

#include "hidcore/config/ConfigurationFile.h"
#include "simhost/Simulator.h"
#include "simplugin/menus/PluginMenus.h"
#include "testing/CapturedDebugLog.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace axo {
namespace {

// Each test starts with freshly built menus in a reset simulator. The build applies the initial
// layout, so airportMessages is already 1 when a test body begins.
class MenuChoicesTest : public ::testing::Test {
protected:
    MenuChoicesTest() {
        sim.reset();
        menus.build();
    }
    // This body runs before the members are destroyed, so the simulator is reset while the menus
    // object still exists.
    ~MenuChoicesTest() override { sim.reset(); }

    // The plug-in's configuration of a file with these children of the root
    // (none: no file, the template).
    ConfigurationFile& configWith(const char* children) {
        // With null nothing is written, so load() takes whatever the directory holds: the template
        // at first, or the file that an earlier save() left there.
        if (children)
            axo.write("AXOConfiguration.xml",
                      std::string("<?xml version=\"1.0\" ?>\n<AXOConfigData>\n") + children + "</AXOConfigData>\n");
        // Held by pointer so that a reference returned earlier stays valid when a later call makes
        // the vector grow.
        configs.push_back(std::make_unique<ConfigurationFile>(kPluginConfiguration));
        EXPECT_EQ(configs.back()->load(), 0);
        return *configs.back();
    }
    // Reads through a newly loaded configuration, so the result comes from the saved file and not
    // from the memory of the object that wrote it.
    std::string saved(const char* element, const char* attribute) {
        std::string text;
        EXPECT_TRUE(configWith(nullptr).getString(element, attribute, text)) << attribute;
        return text;
    }
    // Index 0 is the aircraft type and 1 to 6 are the lever positions, the order of the expected
    // lists below.
    std::vector<int> functions() const {
        std::vector<int> f;
        for (int p = 0; p <= kLeverPositions; ++p) f.push_back(menus.levers().function(p));
        return f;
    }

    simhost::Simulator& sim = simhost::simulator();
    testing::TempAxoDir axo;
    std::vector<std::unique_ptr<ConfigurationFile>> configs;
    LeverAssignment levers;
    int airportMessages = 0;
    // Declared after levers and airportMessages because it refers to both: they are initialised
    // before it and destroyed after it.
    PluginMenus menus{levers, [this] { ++airportMessages; }};
};

// One choice for each single-value menu, all different from the built values, so a setting that
// was not restored shows up.
constexpr const char* kSavedChoices =
    "<ElevatorTrim HandTurnIndex=\"TRIM_TURNS_10\" />\n"
    "<AirspeedIndicator Knob=\"Jet Speed Bug\" />\n"
    "<AttitudeIndicator Reference=\"Non-FD Aircraft\" />\n"
    "<YokeButtons LeftFront=\"Push-to-Talk\" />\n"
    "<AlternateAir Type=\"Engine Air\" />\n";

TEST_F(MenuChoicesTest, ACustomLayoutRestoresTheTypeAndEveryPosition) {
    const std::string file = std::string(kSavedChoices) +
                             "<ThrottleQuadrant StandardThrottleQuadrant=\"AXO_STD_TQ_CUSTOM\" "
                             "AircraftType=\"AXO_ACF_TYPE_JET\" Position1=\"AXO_CUSTOM_POS_SPOILER\" "
                             "Position2=\"AXO_CUSTOM_POS_THROTTLE_1\" Position3=\"AXO_CUSTOM_POS_THROTTLE_2\" "
                             "Position4=\"AXO_CUSTOM_POS_UNASSIGNED\" Position5=\"AXO_CUSTOM_POS_FLAPS\" "
                             "Position6=\"AXO_CUSTOM_POS_MANUAL_OVERRIDE\" />\n";
    const ConfigurationFile& config = configWith(file.c_str());
    testing::CapturedDebugLog log;
    // Taken after the build, whose own message must not count towards the restore.
    const int messagesBefore = airportMessages;
    restoreMenuChoices(menus, config);
    EXPECT_EQ(menus.value(SingleMenu::TrimHandTurns), 6);
    EXPECT_EQ(menus.value(SingleMenu::AirspeedKnob), 0);
    // The file's names for 8000 are the reverse of the menu's texts.
    EXPECT_EQ(menus.value(SingleMenu::AiReference), 1);
    // Value 1 is written "Non-FD Aircraft" in the file, yet the menu item that carries 1 reads
    // "All Aircraft".
    EXPECT_EQ(sim.menus.item({"AI Reference...", "All Aircraft"})->check, XPLM_MENU_CHECKED);
    EXPECT_EQ(menus.value(SingleMenu::YokeButton), 0);
    EXPECT_EQ(menus.value(SingleMenu::AlternateAir), 0);
    EXPECT_EQ(menus.standardThrottleQuadrant(), 17);
    // Type jet is 73, then spoiler 37, throttles 2 and 3, unassigned 1, flaps 39 and manual
    // override 82.
    EXPECT_EQ(functions(), (std::vector<int>{73, 37, 2, 3, 1, 39, 82}));
    const std::vector<std::string> expected = {
        "TRIM_TURNS_MENU_INDEX value: 6\n", "AIRSPEED_KNOB value: 0\n", "AI_REFERENCE value: 1\n",
        "YOKE_BUTTON value: 0\n",           "ALT_AIR value: 0\n",       "STD_TQ_MENU value: 17\n",
        "TQ_TYPE value: 73\n",              "TQ_POS_1 value: 37\n",     "TQ_POS_2 value: 2\n",
        "TQ_POS_3 value: 3\n",              "TQ_POS_4 value: 1\n",      "TQ_POS_5 value: 39\n",
        "TQ_POS_6 value: 82\n"};
    EXPECT_EQ(log.lines(), expected);
    // The layout, the type and six positions are eight choices, each of which would send a message
    // if the restore did not hold them.
    EXPECT_EQ(airportMessages - messagesBefore, 1) << "the restored layout is handled once, not once per position";
}

// The file asks for a jet with a spoiler lever as well; neither may show, because the layout is
// not CUSTOM.
TEST_F(MenuChoicesTest, AStandardLayoutLeavesTheSavedPositionsUnread) {
    const ConfigurationFile& config =
        configWith("<ThrottleQuadrant StandardThrottleQuadrant=\"AXO_STD_TQ_TTPPMM_TOGA\" "
                   "AircraftType=\"AXO_ACF_TYPE_JET\" Position1=\"AXO_CUSTOM_POS_SPOILER\" />\n");
    testing::CapturedDebugLog log;
    restoreMenuChoices(menus, config);
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);  // 23 stands for 7
    // Type 40 comes from layout 7; reading the file's AircraftType would have given 73.
    EXPECT_EQ(functions(), (std::vector<int>{40, 51, 52, 53, 54, 55, 56}));
    EXPECT_EQ(log.count("TQ_TYPE") + log.count("TQ_POS"), 0);
    // The log shows the number as read, before the handler turns 23 into 7.
    EXPECT_EQ(log.count("STD_TQ_MENU value: 23"), 1);
    EXPECT_EQ(sim.menus.item({"AXO Standard Throttle Quadrants...", "        Throttle/Prop/Mixture"})->check,
              XPLM_MENU_CHECKED);
}

TEST_F(MenuChoicesTest, MissingSettingsLeaveTheMenusAsBuilt) {
    // The name differs from a known one only in case, and it does not select 10 hand turns (6):
    // the menu stays at its built 5.
    restoreMenuChoices(menus, configWith("<ElevatorTrim HandTurnIndex=\"trim_turns_10\" />\n"));
    EXPECT_EQ(menus.value(SingleMenu::TrimHandTurns), 5);
    EXPECT_EQ(menus.value(SingleMenu::AlternateAir), 1);
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);
    // Only the build's message: no layout was restored, so the release found nothing due.
    EXPECT_EQ(airportMessages, 1);
}

TEST_F(MenuChoicesTest, AllThirteenChoicesAreStoredManualOverrideIncluded) {
    menus.chooseSingleValue(SingleMenu::TrimHandTurns, 8);
    menus.chooseSingleValue(SingleMenu::YokeButton, 0);
    menus.applyStandardLayout(10);  // PC-12: manual override at position 1
    // Position 1 becomes unassigned because two positions cannot both hold 82, and the choice also
    // turns the shown layout from 10 into CUSTOM.
    menus.chooseCustomPosition(6, 82);  // moves it from position 1
    ConfigurationFile& config = configWith(nullptr);
    testing::CapturedDebugLog log;
    storeMenuChoices(menus, config);
    EXPECT_FALSE(config.lastWriteFailed());
    ASSERT_TRUE(config.save());
    // One line for each row of the table, the positions included.
    EXPECT_EQ(log.count("value set: "), 13);
    EXPECT_EQ(log.count("TQ_POS_6 value set: 82"), 1);
    EXPECT_EQ(saved("ElevatorTrim", "HandTurnIndex"), "TRIM_TURNS_20");
    EXPECT_EQ(saved("YokeButtons", "LeftFront"), "Push-to-Talk");
    EXPECT_EQ(saved("AttitudeIndicator", "Reference"), "All Aircraft");  // 0, as the file names it
    EXPECT_EQ(saved("ThrottleQuadrant", "StandardThrottleQuadrant"), "AXO_STD_TQ_CUSTOM");
    EXPECT_EQ(saved("ThrottleQuadrant", "AircraftType"), "AXO_ACF_TYPE_TURBO");
    EXPECT_EQ(saved("ThrottleQuadrant", "Position1"), "AXO_CUSTOM_POS_UNASSIGNED");
    // Not touched by the test after the layout was applied, so it shows that the PC-12 layout's
    // other levers are stored as well.
    EXPECT_EQ(saved("ThrottleQuadrant", "Position3"), "AXO_CUSTOM_POS_ALL_THROTTLES");
    EXPECT_EQ(saved("ThrottleQuadrant", "Position6"), "AXO_CUSTOM_POS_MANUAL_OVERRIDE");
}

// A value its setting cannot name (here the last one written before the
// save) is logged and left out; the save still writes every other choice.
TEST_F(MenuChoicesTest, AnUnnameableValueNeverLosesTheOthers) {
    // No trim item carries 12, but the handler still keeps it as the menu's value, which is how it
    // reaches the store.
    menus.chooseSingleValue(SingleMenu::TrimHandTurns, 12);
    menus.chooseSingleValue(SingleMenu::AirspeedKnob, 0);
    // The handler sets no upper limit on a code, so 90 becomes the position's function and the
    // layout becomes CUSTOM.
    menus.chooseCustomPosition(6, 90);
    ConfigurationFile& config = configWith(nullptr);
    testing::CapturedDebugLog log;
    storeMenuChoices(menus, config);
    EXPECT_FALSE(config.lastWriteFailed());
    ASSERT_TRUE(config.save());
    EXPECT_EQ(log.count("TRIM_TURNS_MENU_INDEX value 12 has no name: not written."), 1);
    EXPECT_EQ(log.count("TQ_POS_6 value 90 has no name: not written."), 1);
    // Thirteen rows less the two refused ones.
    EXPECT_EQ(log.count("value set: "), 11);
    EXPECT_EQ(saved("ElevatorTrim", "HandTurnIndex"), "TRIM_TURNS_3");  // the template's, kept
    EXPECT_EQ(saved("ThrottleQuadrant", "Position6"), "AXO_CUSTOM_POS_MIX_2");
    EXPECT_EQ(saved("AirspeedIndicator", "Knob"), "Jet Speed Bug");
    // Position 5 still holds 55 from the initial layout 7.
    EXPECT_EQ(saved("ThrottleQuadrant", "Position5"), "AXO_CUSTOM_POS_LEFT_MIX");
    EXPECT_EQ(saved("ThrottleQuadrant", "StandardThrottleQuadrant"), "AXO_STD_TQ_CUSTOM");
}

}  // namespace
}  // namespace axo
