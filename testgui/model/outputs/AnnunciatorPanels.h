#pragma once
// The annunciator panels whose lamps the pages keep as flags (737,
// twin-turboprop, helicopter), the CAUT and WARN lamps and the flap
// indicator lamps with the flaps gauge's limits.

#include "testgui/model/outputs/OutputState.h"

namespace axo::testgui {

void show737Annunciators(OutputContext& context);
// In the reduced layout the blanked lamps show "-------" instead.
void showB200Annunciators(OutputContext& context);
void showCautionWarning(OutputContext& context);
void showBell206Annunciators(OutputContext& context);
// Turns off every helicopter annunciator on the devices, clears the flags and repaints.
void clearBell206Annunciators(OutputContext& context);
void showFlapIndicators(OutputContext& context);

}  // namespace axo::testgui
