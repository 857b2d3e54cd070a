#pragma once
// The Baron's ADF (modes, lamps, flight timer, tuning), DME (source,
// selector, displays, power) and transponder (digits, mode, code, ident
// and reply lamps).

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

struct PlovanePass;

PassFlow adfRadio(PlovanePass& pass);
PassFlow dmeRadio(PlovanePass& pass);
PassFlow transponder(PlovanePass& pass);

// The reply lamp's chance per pass: a draw of 0-32767 at most this lights it.
inline constexpr int kReplyDrawLimit = 2978;
// Digit knob steps acted on per pass; a digit has eight values.
inline constexpr int kMaxDigitSteps = 8;

}  // namespace axo::plovane
