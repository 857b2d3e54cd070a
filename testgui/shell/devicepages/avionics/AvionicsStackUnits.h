#pragma once
// The avionics stack's unit tests as timed steps: each unit's order of
// commands, lamp states, repaints and pauses, built when the unit starts
// (its guard and its displays are asked then). While the page's busy flag
// is set (the automatic test runs) the steps neither disable nor enable the
// unit's buttons nor repaint the views.

#include <cstdint>
#include <span>

#include "testgui/model/library/VormelApi.h"
#include "testgui/shell/main/ModelRoutines.h"
#include "testgui/shell/pages/CAXODialog.h"
#include "testgui/shell/pages/TimedSequence.h"

namespace axo::testgui {

enum class StackUnit : std::uint8_t { AltVs, Markers, AudioPanel, Com1, Nav1, Com2, Nav2, Dme, Adf, Transponder, Autopilot };

// What the steps work on; all of it outlives the page's sequence.
struct StackUnitScope {
    VormelApi& library;
    ModelRoutines& routines;
    CAXODialog& page;
};

// The automatic test's round.
std::span<const StackUnit> automaticTestRound();
// The unit's "Auto" button.
int autoButtonOf(StackUnit unit);

// The unit's test as it stands now; no steps when the device lacks the unit.
TimedSequence::Steps unitTestSteps(StackUnit unit, const StackUnitScope& scope);

// The ALT/VS displays some device carries: bit 1 for display 14, 2 for 16, 4 for 17.
int altVsDisplayMask(VormelApi& library);
// The ADF's left display: 15 (five digits) when some device carries it, else 11.
std::uint8_t adfLeftDisplay(VormelApi& library);

}  // namespace axo::testgui
