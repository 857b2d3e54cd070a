#pragma once
// The prop-sync and standby-battery lamps of the King Air copilot-left
// panel, which the fuel-control pages' "No Transfer" buttons toggle too:
// each on a program-wide byte these pages share, sent to their panels that
// carry the indicator (and only where one does), its lamp box painted on
// every page that holds it.

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

inline constexpr int kPropSyncLamp = 1042;
inline constexpr int kStandbyBatteryLamp = 1043;

void propSyncLampToggle(ConstructedPage& page);
void standbyBatteryLampToggle(ConstructedPage& page);

// The two as table actions.
void propSyncLampAction(const CommandAction&, const ActionScope& scope);
void standbyBatteryLampAction(const CommandAction&, const ActionScope& scope);

}  // namespace axo::testgui
