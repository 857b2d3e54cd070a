#pragma once
// The position of a digital control that several devices may carry (two
// yokes of one product, panels that share a switch): each device's own
// position, and the one the item shows. A device's arrival, full report or
// removal never moves the item off a position another present device holds.
// Called under the item model's mutex.

#include "hidcore/model/ItemTables.h"

#include <cstdint>

namespace axo {

// The device's own position: what it holds, 0 at rest.
std::uint8_t devicePosition(const DigitalItemState& item, int slot);

// Takes a record of the device. A full report's record counts as older than
// any move. True when the device's position is the item's now (or every
// device is at rest); false when another device's held position counts.
bool takeDevicePosition(DigitalItemState& item, int slot, std::uint8_t value, bool fromFullReport);

// A removed device's position is forgotten, and with it the last slot when
// it was the device's. True when the item's position changed.
bool forgetDevicePosition(DigitalItemState& item, int slot);

}  // namespace axo
