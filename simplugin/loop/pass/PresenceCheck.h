#pragma once
// The flight-control presence check both plug-ins run: which of the checked
// controls (CheckedControl bits) a device carries, and what is spoken when
// some went missing or all came back.

#include "simplugin/loop/pass/FrameState.h"

#include <cstdint>
#include <functional>
#include <string>

namespace axo {

class VormelDevices;

// Called for each checked control: present, or missing after the first pass.
using ControlFound = std::function<void(std::uint8_t bit, bool present)>;

// Logs each checked control's line and returns the missing bits (none on the
// first pass, where a missing control is ignored).
std::uint8_t findMissingControls(VormelDevices& devices, std::uint8_t checked, bool firstPass, const ControlFound& found);
// Speaks the missing controls, or that all came back when some were missing before.
void speakControlsChange(std::uint8_t missing, bool wasMissing);
// The sentence spoken for the missing controls' bits.
std::string missingControlsSentence(std::uint8_t missing);

}  // namespace axo
