/*
 * Describes one gauge and two lamps in constant tables and routes the two buttons to the shared
 * lamp toggles. The constructor ties each lamp to its indicator and then runs both toggles. Gauge
 * limits are not read there but on a draw, under a flag that devicesChanged raises again.
 */
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/kingair/KingAirLampToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

constexpr GaugeControls kGauges[] = {
    {.selector = 0, .item = ANALOG_DISPLAY_PROP_AMPS_GAUGE, .slider = 2966, .button = 2969, .edit = 2970,
     .valueBox = 1381, .minLabel = 2968, .maxLabel = 2967},
};

constexpr std::array<GaugePlace, 1> kPlaces{{{0, "Prop Amps"}}};
constexpr std::array<ControlSpec, 4> kExtras{{
    {2872, ControlKind::Button, "PROP", 0, kGaugeRows, 0},
    {kPropSyncLamp, ControlKind::Lamp, "", 0, kGaugeRows, 1},
    {2873, ControlKind::Button, "SB BAT", 0, kGaugeRows + 1, 0},
    {kStandbyBatteryLamp, ControlKind::Lamp, "", 0, kGaugeRows + 1, 1},
}};
constexpr auto kControls = gaugePanel(kGauges, kPlaces, kExtras);

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {2872, Click, pageAction(propSyncLampAction)},
    {2873, Click, pageAction(standbyBatteryLampAction)},
};

}  // namespace

const gui::DialogSpec kKingAirCopilotLeftDialog{238, "King Air Copilot Left", kControls};

CKingAirCopilotLeft::CKingAirCopilotLeft(PageServices& services)
    : GaugePage(kKingAirCopilotLeftDialog, services, kCommands, kGauges) {
    // The lamps the fuel-control pages toggle too show here.
    showItemAt(kPropSyncLamp, {CLASS_INDICATOR, INDICATOR_PROP_SYNC});
    showItemAt(kStandbyBatteryLamp, {CLASS_INDICATOR, INDICATOR_STANDBY_BATTERY});
    propSyncLampToggle(*this);
    standbyBatteryLampToggle(*this);
}

void CKingAirCopilotLeft::readOnDraw(int gauge) {
    // The flag is tested first, so no read is tried once the limits are in. A read that returns
    // false leaves the flag up and the next draw tries again.
    if (propAmpsLimitsPending_ && readGaugeLimits(gauge)) propAmpsLimitsPending_ = false;
}

// A change that leaves no device does not touch the flag; it is raised only when there is a panel
// to read from.
void CKingAirCopilotLeft::devicesChanged() {
    GaugePage::devicesChanged();
    if (!deviceIndices().empty()) propAmpsLimitsPending_ = true;
}

}  // namespace axo::testgui
