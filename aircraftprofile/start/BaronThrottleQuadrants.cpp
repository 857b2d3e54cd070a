/*
 * Holds the constant tables behind the throttle quadrant menu and packs them into one
 * StandardQuadrants object for the menu code. A chosen id first goes through baronLayoutId, which
 * turns an older id into a current one, and the result then goes to baronLayout, which finds the
 * lever layout. The order matters, because baronLayout knows only current ids. The tables are
 * constant, so the lookups share no changing state.
 */
#include "aircraftprofile/start/BaronThrottleQuadrants.h"

#include <array>

namespace axo::plovane {
namespace {

// Short names keep the table rows narrow. The test reads them back from the levers as 40, 41, 73
// and, for U, 1.
constexpr int P = kAircraftPiston, T = kAircraftTurboprop, J = kAircraftJet, U = kLeverUnassigned;

// Index = id - 1.
constexpr std::array<StandardLayout, 15> kLayouts = {{
    {P, {42, U, U, U, 48, U}},    // 1 Fuel-injected
    {P, {42, U, 45, U, 48, U}},   // 2 High-Performance (Throttle/Prop/Mixture)
    {P, {26, U, 42, U, 48, U}},   // 3 Carbureted
    {P, {48, U, 42, U, 45, U}},   // 4 High-Performance (Mixture/Throttle/Prop)
    {P, {51, 52, 53, 54, 55, 56}},  // 5 Multi-Engine Throttle/Prop/Mixture
    {P, {53, 54, 51, 52, 55, 56}},  // 6 Multi-Engine Prop/Throttle/Mixture
    {T, {42, U, 45, U, 48, U}},   // 7 Turboprop Single
    {T, {82, U, 42, U, 48, U}},   // 8 PC-12
    {T, {82, 42, U, 45, U, 48}},  // 9 Caravan
    {T, {51, 52, 53, 54, 55, 56}},  // 10 Turboprop Twin
    {J, {37, U, 51, 52, U, 38}},  // 11 Jet Two-engine
    {J, {37, 2, 3, 4, U, 38}},    // 12 Jet Three-engine
    {J, {37, 2, 3, 4, 5, 38}},    // 13 Jet Four-engine
    {0, {U, U, U, U, U, U}},      // 14 CUSTOM: the type stays
    {J, {37, 51, 63, 64, 52, 39}},  // 15 Jet Enhanced
}};

// Ids 16-25: the quadrants they stood for.
constexpr int kOlderIds[] = {1, 2, 3, 2, 5, 7, 10, 11, 12, 13};

// Each entry carries its id, so the display order is free of the order in kLayouts: Carbureted (3)
// stands before id 2. Headings and null entries have id 0, which baronLayoutId maps to 0.
constexpr StandardMenuLine kMenuLines[] = {
    {nullptr, 0},
    {"Single-Engine (Standard or Vernier):", 0},
    {nullptr, 0},
    {"        Fuel-injected", 1},
    {"        Carbureted", 3},
    {"        High-Performance (Throttle/Prop/Mixture)", 2},
    {"        High-Performance (Mixture/Throttle/Prop)", 4},
    {nullptr, 0},
    {"Multi-Engine:", 0},
    {nullptr, 0},
    {"        Multi-Engine Throttle/Prop/Mixture", 5},
    {"        Multi-Engine Prop/Throttle/Mixture", 6},
    {nullptr, 0},
    {"Turboprop:", 0},
    {nullptr, 0},
    {"        Turboprop Single", 7},
    {"        PC-12", 8},
    {"        Caravan", 9},
    {"        Turboprop Twin", 10},
    {nullptr, 0},
    {"Jet:", 0},
    {nullptr, 0},
    {"        Jet Enhanced", 15},
    {"        Jet Two-engine", 11},
    {"        Jet Three-engine", 12},
    {"        Jet Four-engine", 13},
    {nullptr, 0},
    {"        CUSTOM", kBaronCustomQuadrant},
    {nullptr, 0},
};

// Returns 0 for an id outside 1-25. Current ids come back unchanged, and 16-25 index kOlderIds
// from 16: 20 reads entry 4 and gives 5. The bound 25 must move with the length of kOlderIds, and
// the 16 with the size of kLayouts.
int baronLayoutId(int id) {
    if (id < 1 || id > 25) return 0;
    if (id <= static_cast<int>(kLayouts.size())) return id;
    return kOlderIds[id - 16];
}

// Gives null for 0 and for an older id that was not translated first, such as 20.
const StandardLayout* baronLayout(int id) {
    if (id < 1 || id > static_cast<int>(kLayouts.size())) return nullptr;
    return &kLayouts[static_cast<std::size_t>(id - 1)];
}

}  // namespace

// The object is built on the first call and lives until the program ends, so callers may keep the
// reference.
const StandardQuadrants& baronStandardQuadrants() {
    // The Baron's own quadrant first: Multi-Engine Throttle/Prop/Mixture.
    static const StandardQuadrants quadrants{kMenuLines, baronLayoutId, baronLayout, kBaronCustomQuadrant, 5};
    return quadrants;
}

}  // namespace axo::plovane
