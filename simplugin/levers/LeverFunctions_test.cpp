// The function-code table, engine masks, conflicts and standard layouts.

#include "simplugin/levers/LeverFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace axo {
namespace {

// Compares whole strings, spaces included. The codes 83 and -1 lie just outside the table and must
// read like the invalid code 0.
TEST(LeverFunctionsTest, TextsAreRightAlignedByLengthAndKind) {
    struct Case { int code; const char* text; } cases[] = {
        {2, "                  Throttle 1"},
        {25, "                   Mixture 8"},
        {26, "               ALL Carb Heat"},
        {37, "                     Spoiler"},
        {40, "                      Piston"},
        {60, "            Thrust Vectoring"},
        {64, "             Right Reversers"},
        {65, "                 Reverser 1"},  // one engine's reverser: 27
        {72, "                 Reverser 8"},
        {73, "                         Jet"},
        {82, "             Manual Override"},
        {0, "                UNASSIGNED   "},
        {1, "                UNASSIGNED   "},
        {74, "                UNASSIGNED   "},
        {81, "                UNASSIGNED   "},
        {83, "                UNASSIGNED   "},
        {-1, "                UNASSIGNED   "},
    };
    for (const auto& c : cases) {
        // Adds the code to a failure message, which would otherwise show only the line inside the
        // loop.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(leverFunctionText(c.code), c.text);
    }
    // Covers the codes not listed above by length alone: 27 for one engine's reverser, 28 for
    // other names, 29 for the unassigned text. A name too long for its column would show up here.
    for (int code = 0; code < kLeverFunctionCount; ++code) {
        const std::size_t length = leverFunctionText(code).size();
        EXPECT_TRUE(length == 27 || length == 28 || length == 29) << code;
    }
}

// Many of the samples sit at the ends of a run of codes, where a lost or extra row shows at once:
// with one row missing before code 9, that code would read as Prop 1.
TEST(LeverFunctionsTest, TheTableGivesKindGroupEngineAndSubmenu) {
    struct Case { int code; LeverKind kind; LeverGroup group; int engine; LeverSubmenu submenu; } cases[] = {
        {9, LeverKind::Throttle, LeverGroup::Single, 8, LeverSubmenu::Throttles},
        {10, LeverKind::Prop, LeverGroup::Single, 1, LeverSubmenu::Props},
        {27, LeverKind::CarbHeat, LeverGroup::Odd, 0, LeverSubmenu::CarbHeat},
        {36, LeverKind::CarbHeat, LeverGroup::Single, 8, LeverSubmenu::CarbHeat},
        {38, LeverKind::Reverser, LeverGroup::All, 0, LeverSubmenu::Reversers},
        {39, LeverKind::Flaps, LeverGroup::None, 0, LeverSubmenu::PositionMenu},
        {41, LeverKind::None, LeverGroup::None, 0, LeverSubmenu::AircraftType},
        {50, LeverKind::Mixture, LeverGroup::Even, 0, LeverSubmenu::Mixtures},
        {56, LeverKind::Mixture, LeverGroup::Right, 0, LeverSubmenu::Mixtures},
        {57, LeverKind::CarbHeat, LeverGroup::Left, 0, LeverSubmenu::CarbHeat},
        {62, LeverKind::Incidence, LeverGroup::None, 0, LeverSubmenu::PositionMenu},
        {66, LeverKind::Reverser, LeverGroup::Single, 2, LeverSubmenu::Reversers},
        {73, LeverKind::None, LeverGroup::None, 0, LeverSubmenu::AircraftType},
        {74, LeverKind::None, LeverGroup::None, 0, LeverSubmenu::PositionMenu},
        {82, LeverKind::ManualOverride, LeverGroup::None, 0, LeverSubmenu::PositionMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const LeverFunction& f = leverFunction(c.code);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.group, c.group);
        EXPECT_EQ(f.engine, c.engine);
        EXPECT_EQ(f.submenu, c.submenu);
    }
}

// All, odd and even masks stay the same for every engine count, and single levers ignore it too.
// Left and right are worked out from it: with 5 engines the half is 3, so left is 0x07 and right
// is 0x1F without 0x07, which is 0x18.
TEST(LeverFunctionsTest, EngineMasksByCodeAndEngineCount) {
    struct Case { int code; int engines; std::uint32_t mask; } cases[] = {
        {2, 8, 0x01}, {9, 8, 0x80}, {17, 2, 0x80}, {29, 1, 0x01}, {72, 8, 0x80},
        {26, 2, 0xFFFFFFFF}, {38, 1, 0xFFFFFFFF}, {42, 4, 0xFFFFFFFF}, {45, 8, 0xFFFFFFFF}, {48, 8, 0xFFFFFFFF},
        {27, 2, 0x55555555}, {43, 8, 0x55555555}, {46, 1, 0x55555555}, {49, 3, 0x55555555},
        {28, 2, 0xAAAAAAAA}, {44, 8, 0xAAAAAAAA}, {47, 1, 0xAAAAAAAA}, {50, 3, 0xAAAAAAAA},
        {51, 3, 0x03}, {52, 3, 0x04},  // the middle engine of three goes left
        {51, 1, 0x01}, {52, 1, 0x00},
        {53, 2, 0x01}, {54, 2, 0x02}, {55, 4, 0x03}, {56, 4, 0x0C}, {57, 8, 0x0F}, {58, 8, 0xF0},
        {63, 5, 0x07}, {64, 5, 0x18},
        {51, 0, 0x00}, {52, 0, 0x00}, {52, -4, 0x00},
        {51, 40, 0xFFFFF}, {52, 40, 0xFFF00000},  // a count from the simulator is bounded
        {1, 8, 0}, {0, 8, 0}, {37, 8, 0}, {39, 8, 0}, {40, 8, 0}, {59, 8, 0}, {73, 8, 0}, {74, 8, 0}, {82, 8, 0},
    };
    for (const auto& c : cases) {
        // The trace takes one value, so a Message joins code and engine count; the code alone
        // would not tell rows such as the three for 52 apart.
        SCOPED_TRACE(::testing::Message() << "code " << c.code << ", engines " << c.engines);
        EXPECT_EQ(engineMask(c.code, c.engines), c.mask);
    }
}

// Pairs appear in both orders because the rule has one half for each order. The false rows cover
// overlaps that are allowed (42 with 2), groups of different kinds (43 with 53) and a code without
// a kind (74 with 63).
TEST(LeverFunctionsTest, ConflictsAreTheSameCodeOrOddEvenAgainstLeftRight) {
    struct Case { int held, assigned; bool conflict; } cases[] = {
        {2, 2, true}, {37, 37, true}, {42, 42, true},
        {43, 51, true}, {44, 52, true}, {51, 44, true}, {52, 43, true},  // throttles
        {46, 53, true}, {47, 54, true}, {53, 47, true},                  // props
        {49, 55, true}, {50, 56, true}, {56, 49, true},                  // mixtures
        {27, 57, true}, {28, 58, true}, {58, 27, true},                  // carb heat
        {42, 2, false}, {2, 42, false}, {42, 51, false}, {43, 44, false}, {51, 52, false},
        {43, 53, false}, {46, 51, false}, {63, 38, false}, {1, 2, false}, {74, 63, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held << " held, " << c.assigned << " assigned");
        EXPECT_EQ(leverFunctionsConflict(c.held, c.assigned), c.conflict);
    }
}

// Spells out each layout a second time in plain code numbers, so a wrong constant or a swapped row
// in the table fails here.
TEST(LeverFunctionsTest, TheEighteenStandardLayouts) {
    // Written as numbers instead of the header's constants, so a changed constant is noticed and
    // not silently followed.
    constexpr int U = 1, P = 40, T = 41, J = 73;
    struct Case { int id; StandardLayout layout; } cases[] = {
        {1, {P, {U, 42, U, U, U, U}}},
        {2, {P, {U, 51, U, U, 52, U}}},
        {3, {P, {42, U, U, U, 48, U}}},
        {4, {P, {42, U, 45, U, 48, U}}},
        {5, {P, {26, U, 42, U, 48, U}}},
        {6, {P, {48, U, 42, U, 45, U}}},
        {7, {P, {51, 52, 53, 54, 55, 56}}},
        {8, {P, {53, 54, 51, 52, 55, 56}}},
        {9, {T, {42, U, 45, U, 48, U}}},
        {10, {T, {82, U, 42, U, 48, U}}},
        {11, {T, {45, U, 42, U, 48, U}}},
        {12, {T, {82, 42, U, 45, U, 48}}},
        {13, {T, {51, 52, 53, 54, 55, 56}}},
        {14, {J, {37, U, 51, 52, U, 38}}},
        {15, {J, {37, 2, 3, 4, U, 38}}},
        {16, {J, {37, 2, 3, 4, 5, 38}}},
        {17, {0, {U, U, U, U, U, U}}},
        {18, {J, {37, 51, 63, 64, 52, 39}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Real layout ids must come back unchanged; only the variants are mapped.
        EXPECT_EQ(standardLayoutId(c.id), c.id);
        const StandardLayout* layout = standardLayout(c.id);
        // ASSERT leaves the test on failure; with EXPECT the next line would read through a null
        // pointer.
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->aircraftType, c.layout.aircraftType);
        EXPECT_EQ(layout->positions, c.layout.positions);
    }
}

// Checks resolving and fetching apart from each other: id 19 resolves to layout 3, yet fetching 19
// directly gives null.
TEST(LeverFunctionsTest, VariantsStandForTheirLayoutAndOtherIdsForNone) {
    // 19 and 28 are the first and last variants; 0 and 29 are the nearest ids that stand for
    // nothing.
    struct Case { int id, layout; } cases[] = {
        {19, 3}, {20, 4}, {21, 5}, {22, 4}, {23, 7}, {24, 9}, {25, 13}, {26, 14}, {27, 15}, {28, 16},
        {0, 0}, {29, 0}, {-1, 0}, {1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(standardLayoutId(c.id), c.layout);
    }
    EXPECT_EQ(standardLayout(0), nullptr);
    EXPECT_EQ(standardLayout(19), nullptr);
}

}  // namespace
}  // namespace axo
