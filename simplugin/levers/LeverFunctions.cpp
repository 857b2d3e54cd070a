/*
 * Answers questions about lever codes and standard layouts from constant tables. leverFunction()
 * is the bounds-checked way into the code table, and the text, the engine masks and the conflict
 * test read their rows through it. Layouts take two steps: standardLayoutId() first turns a
 * variant id into the id of a real layout, then standardLayout() fetches the row. Nothing here
 * changes at run time, so the functions share no mutable state and can be called in any order.
 */
#include "simplugin/levers/LeverFunctions.h"

#include <cstdio>

namespace axo {

namespace {

using K = LeverKind;
using G = LeverGroup;
using S = LeverSubmenu;

// The code is the index, so the order of the rows is the meaning of the codes; the trailing
// numbers are only notes. The nameless rows 74-81 keep Manual Override at 82. A row left out would
// shift every later code down by one and leave a zero-filled row at the end, which still compiles
// and passes the check below.
constexpr std::array<LeverFunction, kLeverFunctionCount> kLeverFunctions = {{
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 0
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 1
    {K::Throttle, G::Single, 1, S::Throttles, "Throttle 1"},  // 2
    {K::Throttle, G::Single, 2, S::Throttles, "Throttle 2"},  // 3
    {K::Throttle, G::Single, 3, S::Throttles, "Throttle 3"},  // 4
    {K::Throttle, G::Single, 4, S::Throttles, "Throttle 4"},  // 5
    {K::Throttle, G::Single, 5, S::Throttles, "Throttle 5"},  // 6
    {K::Throttle, G::Single, 6, S::Throttles, "Throttle 6"},  // 7
    {K::Throttle, G::Single, 7, S::Throttles, "Throttle 7"},  // 8
    {K::Throttle, G::Single, 8, S::Throttles, "Throttle 8"},  // 9
    {K::Prop, G::Single, 1, S::Props, "Prop 1"},  // 10
    {K::Prop, G::Single, 2, S::Props, "Prop 2"},  // 11
    {K::Prop, G::Single, 3, S::Props, "Prop 3"},  // 12
    {K::Prop, G::Single, 4, S::Props, "Prop 4"},  // 13
    {K::Prop, G::Single, 5, S::Props, "Prop 5"},  // 14
    {K::Prop, G::Single, 6, S::Props, "Prop 6"},  // 15
    {K::Prop, G::Single, 7, S::Props, "Prop 7"},  // 16
    {K::Prop, G::Single, 8, S::Props, "Prop 8"},  // 17
    {K::Mixture, G::Single, 1, S::Mixtures, "Mixture 1"},  // 18
    {K::Mixture, G::Single, 2, S::Mixtures, "Mixture 2"},  // 19
    {K::Mixture, G::Single, 3, S::Mixtures, "Mixture 3"},  // 20
    {K::Mixture, G::Single, 4, S::Mixtures, "Mixture 4"},  // 21
    {K::Mixture, G::Single, 5, S::Mixtures, "Mixture 5"},  // 22
    {K::Mixture, G::Single, 6, S::Mixtures, "Mixture 6"},  // 23
    {K::Mixture, G::Single, 7, S::Mixtures, "Mixture 7"},  // 24
    {K::Mixture, G::Single, 8, S::Mixtures, "Mixture 8"},  // 25
    {K::CarbHeat, G::All, 0, S::CarbHeat, "ALL Carb Heat"},  // 26
    {K::CarbHeat, G::Odd, 0, S::CarbHeat, "Odd Carb Heat"},  // 27
    {K::CarbHeat, G::Even, 0, S::CarbHeat, "Even Carb Heat"},  // 28
    {K::CarbHeat, G::Single, 1, S::CarbHeat, "Carb Heat 1"},  // 29
    {K::CarbHeat, G::Single, 2, S::CarbHeat, "Carb Heat 2"},  // 30
    {K::CarbHeat, G::Single, 3, S::CarbHeat, "Carb Heat 3"},  // 31
    {K::CarbHeat, G::Single, 4, S::CarbHeat, "Carb Heat 4"},  // 32
    {K::CarbHeat, G::Single, 5, S::CarbHeat, "Carb Heat 5"},  // 33
    {K::CarbHeat, G::Single, 6, S::CarbHeat, "Carb Heat 6"},  // 34
    {K::CarbHeat, G::Single, 7, S::CarbHeat, "Carb Heat 7"},  // 35
    {K::CarbHeat, G::Single, 8, S::CarbHeat, "Carb Heat 8"},  // 36
    {K::Spoiler, G::None, 0, S::PositionMenu, "Spoiler"},  // 37
    {K::Reverser, G::All, 0, S::Reversers, "ALL Reversers"},  // 38
    {K::Flaps, G::None, 0, S::PositionMenu, "Flaps"},  // 39
    {K::None, G::None, 0, S::AircraftType, "Piston"},  // 40
    {K::None, G::None, 0, S::AircraftType, "Turboprop"},  // 41
    {K::Throttle, G::All, 0, S::Throttles, "All Throttles"},  // 42
    {K::Throttle, G::Odd, 0, S::Throttles, "Odd Throttles"},  // 43
    {K::Throttle, G::Even, 0, S::Throttles, "Even Throttles"},  // 44
    {K::Prop, G::All, 0, S::Props, "All Props"},  // 45
    {K::Prop, G::Odd, 0, S::Props, "Odd Props"},  // 46
    {K::Prop, G::Even, 0, S::Props, "Even Props"},  // 47
    {K::Mixture, G::All, 0, S::Mixtures, "All Mixtures"},  // 48
    {K::Mixture, G::Odd, 0, S::Mixtures, "Odd Mixtures"},  // 49
    {K::Mixture, G::Even, 0, S::Mixtures, "Even Mixtures"},  // 50
    {K::Throttle, G::Left, 0, S::Throttles, "Left Throttles"},  // 51
    {K::Throttle, G::Right, 0, S::Throttles, "Right Throttles"},  // 52
    {K::Prop, G::Left, 0, S::Props, "Left Props"},  // 53
    {K::Prop, G::Right, 0, S::Props, "Right Props"},  // 54
    {K::Mixture, G::Left, 0, S::Mixtures, "Left Mixtures"},  // 55
    {K::Mixture, G::Right, 0, S::Mixtures, "Right Mixtures"},  // 56
    {K::CarbHeat, G::Left, 0, S::CarbHeat, "Left Carb Heat"},  // 57
    {K::CarbHeat, G::Right, 0, S::CarbHeat, "Right Carb Heat"},  // 58
    {K::WingSweep, G::None, 0, S::PositionMenu, "Wing Sweep"},  // 59
    {K::ThrustVector, G::None, 0, S::PositionMenu, "Thrust Vectoring"},  // 60
    {K::Dihedral, G::None, 0, S::PositionMenu, "Dihedral"},  // 61
    {K::Incidence, G::None, 0, S::PositionMenu, "Incidence"},  // 62
    {K::Reverser, G::Left, 0, S::Reversers, "Left Reversers"},  // 63
    {K::Reverser, G::Right, 0, S::Reversers, "Right Reversers"},  // 64
    {K::Reverser, G::Single, 1, S::Reversers, "Reverser 1"},  // 65
    {K::Reverser, G::Single, 2, S::Reversers, "Reverser 2"},  // 66
    {K::Reverser, G::Single, 3, S::Reversers, "Reverser 3"},  // 67
    {K::Reverser, G::Single, 4, S::Reversers, "Reverser 4"},  // 68
    {K::Reverser, G::Single, 5, S::Reversers, "Reverser 5"},  // 69
    {K::Reverser, G::Single, 6, S::Reversers, "Reverser 6"},  // 70
    {K::Reverser, G::Single, 7, S::Reversers, "Reverser 7"},  // 71
    {K::Reverser, G::Single, 8, S::Reversers, "Reverser 8"},  // 72
    {K::None, G::None, 0, S::AircraftType, "Jet"},  // 73
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 74
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 75
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 76
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 77
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 78
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 79
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 80
    {K::None, G::None, 0, S::PositionMenu, nullptr},  // 81
    {K::ManualOverride, G::None, 0, S::PositionMenu, "Manual Override"},  // 82
}};
// Checks at compile time the two table rules that the functions below rely on.
static_assert([] {
    for (std::size_t code = 0; code < kLeverFunctions.size(); ++code) {
        const LeverFunction& f = kLeverFunctions[code];
        // An engine number goes with a single lever and with nothing else. engineMask() shifts by
        // engine - 1, so a single lever with engine 0 would shift by -1, which is undefined.
        if ((f.group == G::Single) != (f.engine != 0)) return false;
        // This compares enum order: Throttle to Reverser must have a group and the later kinds
        // must not. None sorts before them and so needs its own test. A new per-engine kind has to
        // stand before Spoiler in LeverKind.
        if ((f.group == G::None) != (f.kind > K::Reverser || f.kind == K::None)) return false;
    }
    return true;
}());

constexpr std::uint32_t kAllEngines = 0xFFFFFFFFu;
// 0x5 is binary 0101, so bits 0, 2, 4 and so on are set, up to bit 30. These masks are not cut to
// the number of engines.
constexpr std::uint32_t kOddEngines = 0x55555555u;   // engines 1, 3, 5, 7
constexpr std::uint32_t kEvenEngines = 0xAAAAAAAAu;  // engines 2, 4, 6, 8

// The first `count` engines; the count is the simulator's, so it is bounded.
std::uint32_t firstEngines(int count) {
    // Also keeps a negative count away from the shift below.
    if (count <= 0) return 0;
    // Shifting a 32-bit value by 32 or more is undefined, so the full mask is returned directly.
    if (count >= 32) return kAllEngines;
    // For 3 engines: 1 << 3 is 8, minus 1 is 7, which is binary 111.
    return (1u << count) - 1;
}

constexpr int U = kLeverUnassigned;
// These numbers repeat row positions of kLeverFunctions by hand, and no compile-time check ties
// them together. If a row moves, the matching constant has to move too.
constexpr int kAllThrottles = 42, kLeftThrottles = 51, kRightThrottles = 52;
constexpr int kAllProps = 45, kLeftProps = 53, kRightProps = 54;
constexpr int kAllMixtures = 48, kLeftMixtures = 55, kRightMixtures = 56;
constexpr int kAllCarbHeat = 26, kSpoiler = 37, kAllReversers = 38, kFlaps = 39;
constexpr int kLeftReversers = 63, kRightReversers = 64;
constexpr int kThrottle1 = 2, kThrottle2 = 3, kThrottle3 = 4, kThrottle4 = 5;
constexpr int P = kAircraftPiston, T = kAircraftTurboprop, J = kAircraftJet;
constexpr int O = kLeverManualOverride;

// Row n holds layout id n + 1, so the order is fixed by the ids. The size counts as well:
// standardLayoutId() starts the variants right after the last row, so a 19th row would push the
// first variant from id 19 to 20.
constexpr std::array<StandardLayout, 18> kStandardLayouts = {{
    {P, {U, kAllThrottles, U, U, U, U}},                                       // 1 DA40 NG
    {P, {U, kLeftThrottles, U, U, kRightThrottles, U}},                        // 2 DA42 NG
    {P, {kAllThrottles, U, U, U, kAllMixtures, U}},                            // 3 Fuel-injected
    {P, {kAllThrottles, U, kAllProps, U, kAllMixtures, U}},                    // 4 High-Performance T/P/M
    {P, {kAllCarbHeat, U, kAllThrottles, U, kAllMixtures, U}},                 // 5 Carbureted
    {P, {kAllMixtures, U, kAllThrottles, U, kAllProps, U}},                    // 6 High-Performance M/T/P
    {P, {kLeftThrottles, kRightThrottles, kLeftProps, kRightProps, kLeftMixtures, kRightMixtures}},  // 7
    {P, {kLeftProps, kRightProps, kLeftThrottles, kRightThrottles, kLeftMixtures, kRightMixtures}},  // 8
    {T, {kAllThrottles, U, kAllProps, U, kAllMixtures, U}},                    // 9 Standard
    {T, {O, U, kAllThrottles, U, kAllMixtures, U}},                            // 10 PC-12
    {T, {kAllProps, U, kAllThrottles, U, kAllMixtures, U}},                    // 11 Porter
    {T, {O, kAllThrottles, U, kAllProps, U, kAllMixtures}},                    // 12 Caravan
    {T, {kLeftThrottles, kRightThrottles, kLeftProps, kRightProps, kLeftMixtures, kRightMixtures}},  // 13 Twin
    {J, {kSpoiler, U, kLeftThrottles, kRightThrottles, U, kAllReversers}},     // 14 Two-engine
    {J, {kSpoiler, kThrottle1, kThrottle2, kThrottle3, U, kAllReversers}},     // 15 Three-engine
    {J, {kSpoiler, kThrottle1, kThrottle2, kThrottle3, kThrottle4, kAllReversers}},  // 16 Four-engine
    {0, {U, U, U, U, U, U}},                                                   // 17 CUSTOM
    {J, {kSpoiler, kLeftThrottles, kLeftReversers, kRightReversers, kRightThrottles, kFlaps}},  // 18
}};

// The layouts that ids 19-28 (Vernier and TOGA variants) stand for.
constexpr std::array<int, 10> kVariantLayouts = {3, 4, 5, 4, 7, 9, 13, 14, 15, 16};

}  // namespace

// The reference points into a table with static storage, so it stays valid for the whole run.
const LeverFunction& leverFunction(int code) {
    // The range is tested before the cast, because a negative code would turn into a huge unsigned
    // index.
    if (code < 0 || code >= kLeverFunctionCount) return kLeverFunctions[kLeverInvalid];
    return kLeverFunctions[static_cast<std::size_t>(code)];
}

// Pads on the left: "Throttle 1" has 10 characters and gets 18 spaces.
std::string leverFunctionText(int code) {
    const LeverFunction& f = leverFunction(code);
    // This text is 29 characters long and ends in three spaces, so it does not line up with the
    // padded names.
    if (!f.name) return "                UNASSIGNED   ";
    // Only Reverser 1-8 get 27; the all, left and right reversers keep 28.
    const int width = f.kind == K::Reverser && f.group == G::Single ? 27 : 28;
    char text[40];
    // The * takes the width from the argument list. A width pads but never cuts, so a name longer
    // than it would widen the label, up to the 39 characters the buffer holds.
    std::snprintf(text, sizeof text, "%*s", width, f.name);
    return text;
}

// Only the left and right groups depend on engineCount. Prop 8 (code 17) gives 0x80 even with two
// engines, so a caller that needs existing engines only must cut the mask itself.
std::uint32_t engineMask(int code, int engineCount) {
    const LeverFunction& f = leverFunction(code);
    // Rounds up, so the middle engine of an odd count goes left: 3 engines give (3 + 1) / 2 = 2.
    const int half = (engineCount + 1) / 2;
    switch (f.group) {
        case G::Single: return 1u << (f.engine - 1);
        case G::All: return kAllEngines;
        case G::Odd: return kOddEngines;
        case G::Even: return kEvenEngines;
        case G::Left: return firstEngines(half);
        // Right is whatever left leaves over, so the two never overlap. With 3 engines: 111
        // without 011 is 100, engine 3. A single engine belongs to left, and right is 0.
        case G::Right: return firstEngines(engineCount) & ~firstEngines(half);
        case G::None: break;
    }
    return 0;
}

// The result is the same with the arguments swapped. Other overlaps, such as all throttles against
// Throttle 1, do not count as conflicts.
bool leverFunctionsConflict(int held, int assigned) {
    // Comes first so that codes without a group, such as Spoiler, conflict with themselves. Two
    // unassigned positions would match here as well, which is why callers must keep codes 0 and 1
    // out.
    if (held == assigned) return true;
    const LeverFunction& e = leverFunction(held);
    const LeverFunction& f = leverFunction(assigned);
    if (e.kind != f.kind || e.group == G::None) return false;
    const auto oddEven = [](LeverGroup g) { return g == G::Odd || g == G::Even; };
    const auto leftRight = [](LeverGroup g) { return g == G::Left || g == G::Right; };
    // One side must split by odd/even and the other by left/right. With 4 engines odd is 0101 and
    // left is 0011, so both would drive engine 1. Odd against even share no engine.
    return (oddEven(e.group) && leftRight(f.group)) || (leftRight(e.group) && oddEven(f.group));
}

int standardLayoutId(int id) {
    if (id >= 1 && id <= static_cast<int>(kStandardLayouts.size())) return id;
    // Index into the variants: id 19 gives 19 - 18 - 1 = 0 and so layout 3, id 24 gives 5 and so
    // layout 9. Id 0 gives -19 and fails the test below.
    const int variant = id - static_cast<int>(kStandardLayouts.size()) - 1;
    if (variant >= 0 && variant < static_cast<int>(kVariantLayouts.size()))
        return kVariantLayouts[static_cast<std::size_t>(variant)];
    // No layout has id 0, so standardLayout() answers this result with null.
    return 0;
}

// Variant ids are not resolved here: 19 gives null unless it first goes through
// standardLayoutId(). The pointer refers to the static table and must not be freed.
const StandardLayout* standardLayout(int id) {
    if (id < 1 || id > static_cast<int>(kStandardLayouts.size())) return nullptr;
    return &kStandardLayouts[static_cast<std::size_t>(id - 1)];
}

}  // namespace axo
