#pragma once
// Hand turns of a trim wheel from stop to stop, as the configuration names
// them (settings 4000, 4010, 4020) and the trim menus offer them.

#include <array>

#include "hidcore/names/IdNameTable.h"

namespace axo {

enum TrimTurns {
    TRIM_TURNS_2 = 0,
    TRIM_TURNS_2_PT_5 = 1,
    TRIM_TURNS_3 = 2,
    TRIM_TURNS_4 = 3,
    TRIM_TURNS_5 = 4,
    TRIM_TURNS_7_PT_5 = 5,
    TRIM_TURNS_10 = 6,
    TRIM_TURNS_15 = 7,
    TRIM_TURNS_20 = 8,
};

inline constexpr std::array<IdName, 10> kTrimTurnsNames = {{
    {TRIM_TURNS_2, "TRIM_TURNS_2"},
    {TRIM_TURNS_2_PT_5, "TRIM_TURNS_2_PT_5"},
    {TRIM_TURNS_3, "TRIM_TURNS_3"},
    {TRIM_TURNS_4, "TRIM_TURNS_4"},
    {TRIM_TURNS_5, "TRIM_TURNS_5"},
    {TRIM_TURNS_7_PT_5, "TRIM_TURNS_7_PT_5"},
    {TRIM_TURNS_10, "TRIM_TURNS_10"},
    {TRIM_TURNS_15, "TRIM_TURNS_15"},
    {TRIM_TURNS_20, "TRIM_TURNS_20"},
    kIdNameEnd,
}};

}  // namespace axo
