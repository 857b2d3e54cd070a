#pragma once
// The position of a control that several devices may carry (two yokes of
// one product, panels that share a switch, identical breaker panels): each
// device's own report, and what the item shows, by the control's kind.
// - Momentary (a button, push-to-talk, trim, a starter): held while any
//   present device holds it, at the position of the one that moved off rest
//   last; 0 once every device is at rest.
// - Latching (a toggle, a selector): where the device that moved it last
//   put it, a move to 0 included. When that device is removed, the item
//   shows what the present devices report (the one among them that moved
//   last).
// - A breaker: out while any present device reports it out (the one that
//   pulled it last), as a pulled breaker cuts the circuit whatever another
//   panel's copy shows; in once every present device reports it in.
// A record is a move when it changes its device's position or is its
// first; a repeat of its own position is none. A device's arrival, full
// report or removal is never a move: it changes what the item shows only
// when no other present device reports it (or, for a momentary control
// and a breaker, none holds or pulls it). Called under the item model's
// mutex.

#include "hidcore/model/ItemTables.h"
#include "hidcore/names/ControlKinds.h"

#include <cstdint>
#include <span>

namespace axo {

// The device's own position: its last report, 0 before any.
std::uint8_t devicePosition(const DigitalItemState& item, int slot);

// Takes a record of the device (a full report's record is no move). True
// when the item shows this device's position now (for a momentary control
// also when every device is at rest).
bool takeDevicePosition(DigitalItemState& item, ControlKind kind, int slot, std::uint8_t value, bool fromFullReport);
bool takeDeviceState(BreakerItemState& item, int slot, std::uint8_t state, bool fromFullReport);

// A removed device's report is forgotten. True when what the item shows
// changed.
bool forgetDevicePosition(DigitalItemState& item, ControlKind kind, int slot);
// Every report but those of the slots is forgotten (an item pinned to
// them: only theirs count). True when what the item shows changed.
bool keepDevicePositionsOf(DigitalItemState& item, ControlKind kind, std::span<const int> slots);
bool forgetDeviceState(BreakerItemState& item, int slot);

}  // namespace axo
