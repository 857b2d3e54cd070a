/*
 * Turns the function code of each lever position into a mask of engines, with bit 0 for engine 1.
 * Setting a function or an engine count computes masks from the stored count and then resolves
 * overlaps pair by pair, where levers of one kind give up engines to each other. The result
 * depends on the order of the positions.
 */
#include "simplugin/levers/LeverAssignment.h"

namespace axo {

namespace {

constexpr std::uint32_t kAllEngines = 0xFFFFFFFFu;

bool isPartGroup(LeverGroup g) {
    return g == LeverGroup::Odd || g == LeverGroup::Even || g == LeverGroup::Left || g == LeverGroup::Right;
}

// Engine numbers start at 1, so engine 2 gives 0x02.
std::uint32_t engineBit(const LeverFunction& f) { return 1u << (f.engine - 1); }

// One pair, the first matching rule of the table applies.
void resolvePair(const LeverFunction& fi, std::uint32_t& mi, const LeverFunction& fj, std::uint32_t& mj) {
    const bool sameKind = fi.kind == fj.kind;
    if (sameKind && fi.group == LeverGroup::Single && (fj.group == LeverGroup::All || isPartGroup(fj.group))) {
        mj &= ~engineBit(fi);
    } else if (fi.group == LeverGroup::All) {
        if (sameKind && fj.group == LeverGroup::Single) {
            mi &= ~engineBit(fj);
        } else if (sameKind && isPartGroup(fj.group)) {
            // A part group without engines, such as the right side of a single-engine aircraft,
            // leaves the all-lever everything.
            mi = mj == 0 ? kAllEngines : mi & ~mj;
        } else {
            // An unassigned or unrelated lever gives back the engines that earlier pairs took.
            mi = kAllEngines;
        }
    } else if (isPartGroup(fi.group) && sameKind) {
        if (fj.group == LeverGroup::Single) mi &= ~engineBit(fj);
        else if (fj.group == LeverGroup::All) mj &= ~mi;
    }
}

}  // namespace

void LeverAssignment::reset() {
    leverFunction_.fill(kLeverUnassigned);
    leverFunction_[0] = kAircraftPiston;
    leverMask_.fill(0);
}

void LeverAssignment::setFunction(int position, int code) {
    if (position < 0 || position > kLeverPositions) return;
    leverFunction_[static_cast<std::size_t>(position)] = code;
    // Only this position's mask is computed anew; the others enter the overlap run with what
    // earlier runs left them.
    if (position > 0) leverMask_[static_cast<std::size_t>(position - 1)] = engineMask(code, engineCount_);
    resolveOverlaps();
}

void LeverAssignment::updateLeverMasks(int engineCount) {
    engineCount_ = engineCount;
    for (int p = 1; p <= kLeverPositions; ++p)
        leverMask_[static_cast<std::size_t>(p - 1)] = engineMask(function(p), engineCount_);
    resolveOverlaps();
}

void LeverAssignment::resolveOverlaps() {
    for (int i = 1; i < kLeverPositions; ++i) {
        for (int j = i + 1; j <= kLeverPositions; ++j) {
            resolvePair(leverFunction(function(i)), leverMask_[static_cast<std::size_t>(i - 1)],
                        leverFunction(function(j)), leverMask_[static_cast<std::size_t>(j - 1)]);
        }
    }
}

}  // namespace axo
