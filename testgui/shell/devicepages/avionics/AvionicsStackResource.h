#pragma once
// Dialog resource 134, the avionics stack page: per unit its lamps, edits
// and "Set" and "Auto" buttons, the controls the input poll paints for the
// stack's knobs and keys, and "Start Auto" and "Reset" below.

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

inline constexpr int kAvionicsStackDialogId = 134;

extern const gui::DialogSpec kAvionicsStackDialog;

}  // namespace axo::testgui
