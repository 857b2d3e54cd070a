#pragma once
// Which consoles' copies of the shared switches (battery, bus tie, avionics,
// magnetos, alternators, starters) the item model listens to: the role's
// consoles (its device and identical consoles beside it) take its items,
// each item following the rule of its kind among them, and the others'
// copies are silenced.

#include "hidcore/model/ItemTables.h"
#include "simplugin/loop/pass/FlightPass.h"

namespace axo {

// The owner of a silenced item: never a slot, and not the model's
// "any device" either, so a hole left by a removal cannot make a live
// device the owner.
inline constexpr int kNobody = -2;
static_assert(kNobody != kNoOwner && kNobody < 0);

// Run on refresh passes with the role indices (-1: absent).
void updateRoleDevices(FlightPass& pass, int piston, int turbo, int jet, int main, int caravan);

// The active role's pinned and silenced switches go back to any device and
// no role is active, so that the next `updateRoleDevices` pins afresh.
void releaseRolePinning(FlightPass& pass);

}  // namespace axo
