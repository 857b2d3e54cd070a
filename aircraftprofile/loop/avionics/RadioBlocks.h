#pragma once
// The Baron's COM/NAV heads: power buttons and breakers, COM audio, NAV
// ident, tuning with the shared steppers, swaps and the digit displays.
// The ADF, DME and transponder are in BaronNavAids.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

struct PlovanePassState;
struct PlovanePass;

PassFlow comNavRadios(PlovanePass& pass);

// A blanked group's displays are redrawn in full when it comes back.
void forgetGroupDisplays(PlovanePassState& state, std::uint8_t group);
// Blanks the group on the devices (once its display was not blank) and
// forgets what it showed.
void blankDisplayGroup(PlovanePass& pass, std::uint8_t group);

}  // namespace axo::plovane
