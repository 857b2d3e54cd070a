#pragma once
// On/off outputs that several single-aircraft panel pages test the same
// way, each with an on/off byte of its own (a page's field or a
// program-wide one): the Hobbs meter and a lamp with its caption box. They
// send without asking whether a device carries the item.

#include <cstdint>

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

inline constexpr int kHobbsCaption = 2952;

// Off: the Hobbs actuator on and the caption green "ON"; on: the actuator
// off and "OFF" in off-grey. Then the byte flips.
void hobbsToggle(ConstructedPage& page, std::uint8_t& on);
// The lamp control painted first ("ON" green or "OFF" off-grey), then the
// indicator set, then the byte flips.
void captionedLampToggle(ConstructedPage& page, std::uint8_t& on, std::uint16_t indicator, int lampControl);
// The gear lock, one flag for every page that drives it: only where a device
// carries the actuator, it is switched on while the flag is 0 and off while
// it is 1, and the flag flips. False when nothing was sent.
bool switchGearLock(VormelApi& library, std::uint8_t& on);

}  // namespace axo::testgui
