#pragma once
// The lever function codes 0-82 of the throttle quadrant: what each code
// drives (its kind, its engine group, the engine of a single lever), the menu
// that offers it and its text; the engine masks, the conflict test and the
// standard layouts built from them. The codes are the configuration's
// AXO_CUSTOM_POS_* and AXO_ACF_TYPE_* values.

#include <array>
#include <cstdint>
#include <string>

namespace axo {

inline constexpr int kLeverPositions = 6;
inline constexpr int kLeverEngines = 8;    // engines the per-engine datarefs hold
inline constexpr int kLeverFunctionCount = 83;  // codes 0-82

inline constexpr int kLeverInvalid = 0;
inline constexpr int kLeverUnassigned = 1;
inline constexpr int kAircraftPiston = 40;
inline constexpr int kAircraftTurboprop = 41;
inline constexpr int kAircraftJet = 73;
inline constexpr int kLeverManualOverride = 82;
inline constexpr int kStandardCustom = 17;

// What a code drives. The first five are per-engine kinds with groups; the
// others drive one value of their own.
enum class LeverKind : std::uint8_t {
    None,  // invalid, unassigned, aircraft types, names of the configuration only
    Throttle,
    Prop,
    Mixture,
    CarbHeat,
    Reverser,
    Spoiler,
    WingSweep,
    ThrustVector,
    Dihedral,
    Incidence,
    ManualOverride,
    Flaps,
};

enum class LeverGroup : std::uint8_t { None, Single, All, Odd, Even, Left, Right };

// The menu of a position that holds the code's item.
enum class LeverSubmenu : std::uint8_t {
    PositionMenu,
    Throttles,
    Props,
    Mixtures,
    CarbHeat,
    Reversers,
    AircraftType,
};

struct LeverFunction {
    LeverKind kind;
    LeverGroup group;
    std::uint8_t engine;  // 1-8 for a single lever, else 0
    LeverSubmenu submenu;
    const char* name;     // the text before its padding; null: shown as unassigned
};

// The row of a code; codes outside 0-82 read as invalid.
const LeverFunction& leverFunction(int code);

// The menu and label text: right-aligned to 28 characters (reversers of one
// engine to 27); codes without a name "                UNASSIGNED   ".
std::string leverFunctionText(int code);

// The engines (bit k = engine k+1) a code drives on its own with
// `engineCount` engines.
std::uint32_t engineMask(int code, int engineCount);

// Whether assigning `assigned` (above 1) to one position conflicts with
// `held`, the function of another: the same code, or odd/even against
// left/right of the same kind.
bool leverFunctionsConflict(int held, int assigned);

// The type and the functions of positions 1-6 of a standard layout.
struct StandardLayout {
    int aircraftType;  // 0: kept (the custom layout)
    std::array<int, kLeverPositions> positions;
};

// The layout id that `id` applies and keeps: 1-18 themselves, the Vernier
// and TOGA variants 19-28 the layout they stand for, 0 for every other id.
int standardLayoutId(int id);
// The layout of id 1-18; null for every other id.
const StandardLayout* standardLayout(int id);

}  // namespace axo
