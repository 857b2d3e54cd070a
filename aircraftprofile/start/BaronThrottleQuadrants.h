#pragma once
// Plovane's standard throttle quadrants: ids 1-15 (14 CUSTOM), the older
// ids 16-25 standing for the quadrant they were renumbered to, any other id
// from 1 to 25 taken as 2, and ids outside 1-25 ignored.

#include "simplugin/menus/StandardQuadrants.h"

namespace axo::plovane {

inline constexpr int kBaronCustomQuadrant = 14;

const StandardQuadrants& baronStandardQuadrants();

}  // namespace axo::plovane
