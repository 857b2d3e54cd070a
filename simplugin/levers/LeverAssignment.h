#pragma once
// The assignment of the throttle quadrant: the aircraft type, the function of
// each of the six lever positions and, from them and the simulator's engine
// count, the engines each lever drives. The menus change it, the lever pass
// reads it. Main thread only.

#include "simplugin/levers/LeverFunctions.h"

#include <array>
#include <cstdint>

namespace axo {

class LeverAssignment {
public:
    LeverAssignment() { reset(); }

    // Type piston, every position unassigned, masks empty.
    void reset();

    // Entry 0 the aircraft type, entries 1-6 the positions' functions.
    int function(int position) const { return leverFunction_[static_cast<std::size_t>(position)]; }
    int aircraftType() const { return leverFunction_[0]; }
    // The engines of position 1-6.
    std::uint32_t mask(int position) const { return leverMask_[static_cast<std::size_t>(position - 1)]; }
    int engineCount() const { return engineCount_; }

    // Stores the code of position 0-6 (others are ignored); a lever position
    // gets the mask of its function and then every overlap is resolved.
    void setFunction(int position, int code);

    // Every mask anew for `engineCount` engines, then the overlaps.
    void updateLeverMasks(int engineCount);

    // Pairs (1,2), (1,3) ... (5,6) in that order: where two levers of one kind
    // drive the same engines, the engines go to one of them. The order
    // decides: an "all" lever that meets an unrelated one later drives all
    // engines again.
    void resolveOverlaps();

private:
    std::array<int, kLeverPositions + 1> leverFunction_{};
    std::array<std::uint32_t, kLeverPositions> leverMask_{};
    int engineCount_ = kLeverEngines;
};

}  // namespace axo
