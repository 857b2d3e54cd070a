// The plug-in's menus, built in the test simulator and driven by choosing
// their items as a user would.

#include "simplugin/menus/PluginMenus.h"

#include "simhost/Simulator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace axo {
namespace {

constexpr const char* kStandard = "AXO Standard Throttle Quadrants...";
constexpr const char* kCustom = "AXO Custom Throttle Quadrant...";

// Tests choose items by their visible path, so a choice runs through the simulator's handler and
// gLiveMenus as a user's would. The build in the constructor has already sent one airport-loaded
// message, which the counts below include.
class PluginMenusTest : public ::testing::Test {
protected:
    PluginMenusTest() {
        sim.reset();
        menus.build();
    }
    // Runs before the members are destroyed, so the simulator is reset while the menus object
    // still exists.
    ~PluginMenusTest() override { sim.reset(); }

    using Path = std::vector<std::string>;
    // The path of a function's item in position p's submenu (group items
    // first when the code sits in one).
    Path position(int p, Path rest) const {
        // The second step is the position's current label, which changes with each assignment. A
        // path is therefore good only until the position's next change and has to be built again
        // afterwards.
        Path path{kCustom, PluginMenus::customLabel(p, menus.levers().function(p))};
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    }
    Path throttle(int p, int code) const { return position(p, {"Throttles...", leverFunctionText(code)}); }
    // The item of any code a position menu offers.
    Path function(int p, int code) const {
        static constexpr const char* kGroups[] = {nullptr, "Throttles...", "Props...", "Mixtures...", "Carb Heat...",
                                                  "Reversers..."};
        const auto submenu = static_cast<std::size_t>(leverFunction(code).submenu);
        // Submenu 0 means the item sits directly in the position's menu; other numbers index the
        // group titles above.
        if (submenu == 0 || submenu >= std::size(kGroups)) return position(p, {leverFunctionText(code)});
        return position(p, {kGroups[submenu], leverFunctionText(code)});
    }
    Path standardItem(const char* text) const { return {kStandard, text}; }

    XPLMMenuCheck check(const Path& path) const {
        const auto* item = sim.menus.item(path);
        EXPECT_NE(item, nullptr) << ::testing::PrintToString(path);
        // A missing item has already failed the test above; the value returned only avoids
        // following a null pointer.
        return item ? item->check : XPLM_MENU_NO_CHECK;
    }
    std::vector<int> functions() const {
        std::vector<int> f;
        for (int p = 0; p <= kLeverPositions; ++p) f.push_back(menus.levers().function(p));
        return f;
    }

    simhost::Simulator& sim = simhost::simulator();
    LeverAssignment levers;
    int airportMessages = 0;
    // Declared last because it refers to levers and airportMessages, which must exist before it
    // and outlast it.
    PluginMenus menus{levers, [this] { ++airportMessages; }};
};

TEST_F(PluginMenusTest, BuildAppliesTheInitialLayoutAndChecksTheCurrentValues) {
    EXPECT_EQ(airportMessages, 1);
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);
    EXPECT_EQ(functions(), (std::vector<int>{40, 51, 52, 53, 54, 55, 56}));
    // Items that were never current expect UNCHECKED, not NO_CHECK: each item, a heading such as
    // "Jet:" included, gets a mark state when appended. The custom paths hold the labels of layout
    // 7, which shows that the placeholders were replaced and the names follow the layout applied
    // at the end of the build.
    struct Case { std::vector<std::string> path; XPLMMenuCheck check; } cases[] = {
        {{"AXO Trim Hand Turns...", "7.5 Hand turns"}, XPLM_MENU_CHECKED},
        {{"AXO Trim Hand Turns...", "3 Hand Turns"}, XPLM_MENU_UNCHECKED},
        {{"AXO Alt Air Switch...", "Alternate Static Source"}, XPLM_MENU_CHECKED},
        {{"AXO Alt Air Switch...", "Alternate Engine Air"}, XPLM_MENU_UNCHECKED},
        {{"AI Reference...", "All Aircraft"}, XPLM_MENU_UNCHECKED},
        {{"AI Reference...", "Non-FD Aircraft"}, XPLM_MENU_CHECKED},
        {{"Airspeed Knob...", "Calibration"}, XPLM_MENU_CHECKED},
        {{"Pilot Yoke Button...", "Autopilot Disconnect"}, XPLM_MENU_CHECKED},
        {{"Pilot Yoke Button...", "Push-to-Talk"}, XPLM_MENU_UNCHECKED},
        {{kStandard, "        Throttle/Prop/Mixture"}, XPLM_MENU_CHECKED},
        {{kStandard, "        CUSTOM"}, XPLM_MENU_UNCHECKED},
        {{kStandard, "Jet:"}, XPLM_MENU_UNCHECKED},
        {{kCustom, "Aircraft Type:                       Piston", "                      Piston"}, XPLM_MENU_CHECKED},
        {{kCustom, "Aircraft Type:                       Piston", "                         Jet"}, XPLM_MENU_UNCHECKED},
        {{kCustom, "   Position 1:               Left Throttles", "Throttles...", "              Left Throttles"},
         XPLM_MENU_CHECKED},
        {{kCustom, "   Position 1:               Left Throttles", "                UNASSIGNED   "}, XPLM_MENU_UNCHECKED},
        {{kCustom, "   Position 6:               Right Mixtures", "Mixtures...", "              Right Mixtures"},
         XPLM_MENU_CHECKED},
        {{kCustom, "   Position 6:               Right Mixtures", "Reversers...", "                 Reverser 8"},
         XPLM_MENU_UNCHECKED},
        {{kCustom, "   Position 6:               Right Mixtures", "             Manual Override"}, XPLM_MENU_UNCHECKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.path));
        EXPECT_EQ(check(c.path), c.check);
    }
}

TEST_F(PluginMenusTest, TheMenusHoldTheirItemsInOrder) {
    const std::string menu = sim.menus.render();
    for (const char* text : {
             "AXO Trim Hand Turns...", "AXO Alt Air Switch...", "AI Reference...", "Airspeed Knob...",
             "Pilot Yoke Button...", kStandard, kCustom}) {
        EXPECT_NE(menu.find(text), std::string::npos) << text;
    }
    EXPECT_LT(menu.find("Pilot Yoke Button..."), menu.find(kStandard));
    EXPECT_LT(menu.find(kStandard), menu.find(kCustom));
    // The standard menu: headings, eight-blank layout lines and separators.
    const std::string standard = menu.substr(menu.find(kStandard), menu.find(kCustom) - menu.find(kStandard));
    // Searched one after another, so the list checks order and not just presence. Indentation is
    // left out except for CUSTOM, where the blanks are part of the expected text.
    const std::vector<std::string> order = {
        "----", "Single-Engine (Standard or Vernier):", "----", "Fuel-injected", "Carbureted",
        "High-Performance (Throttle/Prop/Mixture)", "High-Performance (Mixture/Throttle/Prop)", "DA40 NG", "----",
        "Multi-Engine:", "----", "Throttle/Prop/Mixture", "Prop/Throttle/Mixture", "DA42 NG", "----", "Turboprop:",
        "----", "Standard", "Porter", "PC-12", "Caravan", "Twin", "----", "Jet:", "----", "Jet Enhanced",
        "Two-engine", "Three-engine", "Four-engine", "----", "        CUSTOM", "----"};
    std::size_t at = 0;
    for (const std::string& line : order) {
        at = standard.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
        // Moving past the match makes each repeated "----" count as a separate separator.
        at += line.size();
    }
    // The custom menu's seven items each carry a submenu; position menus
    // offer every function of the menus.
    for (int p = 0; p <= kLeverPositions; ++p)
        EXPECT_NE(sim.menus.item({kCustom, PluginMenus::customLabel(p, menus.levers().function(p))}), nullptr) << p;
    for (const char* group : {"Throttles...", "Props...", "Mixtures...", "Carb Heat...", "Reversers..."})
        EXPECT_NE(sim.menus.item(position(2, {group})), nullptr) << group;
    EXPECT_NE(sim.menus.item(position(2, {"Carb Heat...", leverFunctionText(58)})), nullptr);
    EXPECT_NE(sim.menus.item(position(2, {"Reversers...", leverFunctionText(63)})), nullptr);
    // The Reversers group ends at code 72, so 74 has no item there.
    EXPECT_EQ(sim.menus.item(position(2, {"Reversers...", leverFunctionText(74)})), nullptr);
    // The type's submenu offers the three aircraft types only, so it has no UNASSIGNED.
    EXPECT_EQ(sim.menus.item(position(0, {leverFunctionText(1)})), nullptr);
}

TEST_F(PluginMenusTest, LabelsNameThePositionAndItsFunction) {
    struct Case { int position, code; const char* label; } cases[] = {
        {0, 40, "Aircraft Type:                       Piston"},
        {0, 73, "Aircraft Type:                          Jet"},
        {1, 1, "   Position 1:                 UNASSIGNED   "},
        {6, 65, "   Position 6:                  Reverser 1"},
        {3, 82, "   Position 3:              Manual Override"},
        {7, 2, "No Position::                   Throttle 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(PluginMenus::customLabel(c.position, c.code), c.label);
}

// The CUSTOM layout brings no aircraft type, so the turboprop type 41 set by Twin remains while
// all six levers drop to 1.
TEST_F(PluginMenusTest, ChoosingCustomUnassignsEveryLeverAndKeepsTheType) {
    ASSERT_TRUE(sim.menus.choose(standardItem("        Twin")));
    EXPECT_EQ(functions(), (std::vector<int>{41, 51, 52, 53, 54, 55, 56}));
    ASSERT_TRUE(sim.menus.choose(standardItem("        CUSTOM")));
    EXPECT_EQ(functions(), (std::vector<int>{41, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(menus.standardThrottleQuadrant(), 17);
    EXPECT_EQ(check(standardItem("        CUSTOM")), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(standardItem("        Twin")), XPLM_MENU_UNCHECKED);
    EXPECT_EQ(check(position(4, {leverFunctionText(1)})), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(position(4, {"Props...", leverFunctionText(54)})), XPLM_MENU_UNCHECKED);
    // One for the build, one for Twin and one for CUSTOM. The many position changes inside each
    // layout send none.
    EXPECT_EQ(airportMessages, 3);
}

// A heading carries value 0, which stops the handler after the levers are unassigned: the type 40,
// the checked layout 7 and the message count stay as the build left them.
TEST_F(PluginMenusTest, AHeadingUnassignsTheLeversAndSendsNothing) {
    ASSERT_TRUE(sim.menus.choose(standardItem("Jet:")));
    EXPECT_EQ(functions(), (std::vector<int>{40, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);
    EXPECT_EQ(check(standardItem("        Throttle/Prop/Mixture")), XPLM_MENU_CHECKED);
    EXPECT_EQ(airportMessages, 1);  // the build's only
}

TEST_F(PluginMenusTest, APositionTakesTheFunctionFromAnotherAndTheMenuShowsCustom) {
    ASSERT_TRUE(sim.menus.choose(standardItem("        Three-engine")));
    EXPECT_EQ(functions(), (std::vector<int>{73, 37, 2, 3, 4, 1, 38}));
    // Position 6 holds 38, a reverser function whose mask has every bit set.
    EXPECT_EQ(menus.levers().mask(6), 0xFFFFFFFFu);
    // Counts only the choice that follows, leaving out the build and the Three-engine layout.
    const int before = airportMessages;
    ASSERT_TRUE(sim.menus.choose(throttle(3, 2)));  // Throttle 1 for position 3
    // Position 2 loses throttle 1 and is left at 1. It does not receive throttle 2 (code 3), which
    // position 3 held before, so no position holds that one now.
    EXPECT_EQ(functions(), (std::vector<int>{73, 37, 1, 2, 4, 1, 38}));
    EXPECT_EQ(menus.standardThrottleQuadrant(), 17);
    EXPECT_EQ(check(standardItem("        CUSTOM")), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(standardItem("        Three-engine")), XPLM_MENU_UNCHECKED);
    // These paths are built from the labels after the change, so they also check that the items of
    // positions 2 and 3 were renamed.
    EXPECT_EQ(check(throttle(3, 2)), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(throttle(3, 3)), XPLM_MENU_UNCHECKED);
    EXPECT_EQ(check(position(2, {leverFunctionText(1)})), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(throttle(2, 2)), XPLM_MENU_UNCHECKED);
    EXPECT_EQ(menus.levers().mask(3), 0x01u);
    // Two positions changed, but taking the function away from position 2 belongs to the same
    // choice.
    EXPECT_EQ(airportMessages, before + 1);  // one message for the whole choice
}

// Position 2 takes the held function and position 5 then chooses the other. On a conflict position
// 2 must drop to UNASSIGNED (1); otherwise both keep theirs. Position 5 gets its choice in either
// case, so the later choice wins.
TEST_F(PluginMenusTest, ConflictingGroupsCannotBeHeldTogether) {
    struct Case { int held, assigned; bool unassigned; } cases[] = {
        {43, 51, true},  // odd and left throttles
        {47, 53, true},  // even and left props
        {28, 58, true},  // even and right carb heat
        {42, 2, false},  // an all-group and one engine live together
        {51, 52, false},
        {63, 38, false},  // reversers have no odd and even groups
        {39, 39, true},   // the same function
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held << " held, " << c.assigned << " chosen");
        // Each path is built just before its choice because the labels change from case to case.
        ASSERT_TRUE(sim.menus.choose(function(2, c.held)));
        ASSERT_TRUE(sim.menus.choose(function(5, c.assigned)));
        EXPECT_EQ(menus.levers().function(2), c.unassigned ? 1 : c.held);
        EXPECT_EQ(menus.levers().function(5), c.assigned);
        EXPECT_EQ(check(function(2, 1)), c.unassigned ? XPLM_MENU_CHECKED : XPLM_MENU_UNCHECKED);
        // Clears position 5 so that it cannot conflict with the next case; position 2 needs no
        // clearing, as the next held function replaces its own.
        ASSERT_TRUE(sim.menus.choose(function(5, 1)));
    }
}

// The type counts as position 0 of the custom menu. Changing it alone therefore turns the shown
// layout into CUSTOM, although the levers still match layout 7.
TEST_F(PluginMenusTest, TheAircraftTypeHasItsOwnSubmenu) {
    ASSERT_TRUE(sim.menus.choose(position(0, {leverFunctionText(41)})));
    EXPECT_EQ(menus.levers().aircraftType(), 41);
    EXPECT_EQ(check(position(0, {leverFunctionText(41)})), XPLM_MENU_CHECKED);
    EXPECT_EQ(check(position(0, {leverFunctionText(40)})), XPLM_MENU_UNCHECKED);
    EXPECT_EQ(menus.levers().function(1), 51);  // the levers stay
    EXPECT_EQ(menus.standardThrottleQuadrant(), 17);
}

TEST_F(PluginMenusTest, SingleValueMenusMoveTheirCheckMark) {
    ASSERT_TRUE(sim.menus.choose({"AXO Trim Hand Turns...", "10 Hand Turns"}));
    EXPECT_EQ(menus.value(SingleMenu::TrimHandTurns), 6);
    EXPECT_EQ(check({"AXO Trim Hand Turns...", "10 Hand Turns"}), XPLM_MENU_CHECKED);
    EXPECT_EQ(check({"AXO Trim Hand Turns...", "7.5 Hand turns"}), XPLM_MENU_UNCHECKED);
    ASSERT_TRUE(sim.menus.choose({"Pilot Yoke Button...", "Push-to-Talk"}));
    EXPECT_EQ(menus.value(SingleMenu::YokeButton), 0);
    EXPECT_EQ(check({"Pilot Yoke Button...", "Autopilot Disconnect"}), XPLM_MENU_UNCHECKED);
    EXPECT_EQ(check({"Pilot Yoke Button...", "Push-to-Talk"}), XPLM_MENU_CHECKED);
    EXPECT_EQ(airportMessages, 1);  // single values send nothing

    // A value without an item still becomes the state and checks nothing.
    menus.chooseSingleValue(SingleMenu::TrimHandTurns, 0);
    EXPECT_EQ(menus.value(SingleMenu::TrimHandTurns), 0);
    EXPECT_EQ(check({"AXO Trim Hand Turns...", "10 Hand Turns"}), XPLM_MENU_UNCHECKED);
    // First 7, in range but without an item, then -3, outside the range. The second call also has
    // to uncheck 7, which must be harmless.
    menus.chooseSingleValue(SingleMenu::AlternateAir, 7);
    menus.chooseSingleValue(SingleMenu::AlternateAir, -3);
    EXPECT_EQ(menus.value(SingleMenu::AlternateAir), -3);
    EXPECT_EQ(check({"AXO Alt Air Switch...", "Alternate Static Source"}), XPLM_MENU_UNCHECKED);
}

// Position 9 does not exist, and codes 0 and -5 lie below UNASSIGNED (1), so no lever changes; the
// handler still ends by running the airport-loaded handling.
TEST_F(PluginMenusTest, OutOfRangeChoicesChangeNothingButSendTheMessage) {
    const std::vector<int> before = functions();
    menus.chooseCustomPosition(9, 2);
    menus.chooseCustomPosition(3, 0);
    menus.chooseCustomPosition(3, -5);
    EXPECT_EQ(functions(), before);
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);
    // The build's message and one for each of the three choices.
    EXPECT_EQ(airportMessages, 4);
    // 29 is no known layout, so it acts like a heading: the levers are unassigned while the type
    // 40 and the shown layout 7 remain.
    menus.applyStandardLayout(29);
    EXPECT_EQ(functions(), (std::vector<int>{40, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(menus.standardThrottleQuadrant(), 7);
}

}  // namespace
}  // namespace axo
