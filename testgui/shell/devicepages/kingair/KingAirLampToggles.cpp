#include "testgui/shell/devicepages/kingair/KingAirLampToggles.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

void supportedLampToggle(ConstructedPage& page, std::uint16_t indicator, std::uint8_t PanelFlags::*flag,
                         int lampControl) {
    // One lamp that the copilot-left page and the fuel-control pages all
    // show and toggle (one flag): it goes to every panel that carries it,
    // whichever of these pages is clicked.
    VormelApi& library = page.services().manager.library();
    if (library.IsIndicatorSupported(0, indicator) == 0) return;
    std::uint8_t& on = page.services().state.panels.*flag;
    on = on == 0 ? 1 : 0;
    if (on == 1) {
        library.TurnOnIndicator(0, indicator);
        page.paintShown({CLASS_INDICATOR, indicator}, lampControl, yellow, "");
    } else {
        library.TurnOffIndicator(0, indicator);
        page.paintShown({CLASS_INDICATOR, indicator}, lampControl, offGrey, "");
    }
}

}  // namespace

void propSyncLampToggle(ConstructedPage& page) {
    supportedLampToggle(page, INDICATOR_PROP_SYNC, &PanelFlags::propSyncLampOn, kPropSyncLamp);
}

void standbyBatteryLampToggle(ConstructedPage& page) {
    supportedLampToggle(page, INDICATOR_STANDBY_BATTERY, &PanelFlags::standbyBatteryLampOn, kStandbyBatteryLamp);
}

void propSyncLampAction(const CommandAction&, const ActionScope& scope) {
    propSyncLampToggle(static_cast<ConstructedPage&>(scope.page));
}

void standbyBatteryLampAction(const CommandAction&, const ActionScope& scope) {
    standbyBatteryLampToggle(static_cast<ConstructedPage&>(scope.page));
}

}  // namespace axo::testgui
