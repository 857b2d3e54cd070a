#pragma once
// Controls that a pilot's and a copilot's panel both carry, on selectors 0
// and 1 (the audio panel's buttons and switches): one reading of the pair.

#include "hidcore/model/VormelDevices.h"

#include <cstdint>

namespace axo {

// Selector 0's reading; selector 1's when selector 0 did not report a
// change and selector 1 did, or when no device carries the item on
// selector 0 (so a panel on selector 1 alone is present). Results as the
// item model's getters.
int getSwitchChangeEitherSelector(VormelDevices& devices, std::uint16_t item, std::uint8_t& position);
int getButtonChangeEitherSelector(VormelDevices& devices, std::uint16_t item, std::uint8_t& presses);

}  // namespace axo
