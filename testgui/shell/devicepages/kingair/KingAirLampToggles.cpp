#include "testgui/shell/devicepages/kingair/KingAirLampToggles.h"

#include <algorithm>
#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"
#include "testgui/shell/devicepages/kingair/CKingAirFuelControl.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

// The pages that share the two lamps' flags.
bool sharesTheLamps(const CAXODialog& page) {
    const int id = page.getDialogId();
    return id == kKingAirCopilotLeftDialog.dialogId || id == kFuelControlB200Dialog.dialogId ||
           id == kFuelControlC90Dialog.dialogId;
}

// Those of them whose own panels carry the lamp, each with its own library:
// a panel of another page with a lamp of that item shows a flag of its own page.
std::vector<VormelApi*> sharingLibraries(const AXODialogMgr& manager, std::uint16_t indicator) {
    std::vector<VormelApi*> libraries;
    for (const auto& page : manager.pages()) {
        auto* shown = dynamic_cast<DevicePage*>(page.get());
        if (!shown || !sharesTheLamps(*page) || page->deviceIndices().empty()) continue;
        VormelApi& library = shown->services().library;
        if (library.IsIndicatorSupported(0, indicator) != 0) libraries.push_back(&library);
    }
    return libraries;
}

void supportedLampToggle(ConstructedPage& page, std::uint16_t indicator, std::uint8_t PanelFlags::*flag,
                         int lampControl) {
    // One lamp that the copilot-left page and the fuel-control pages all
    // show and toggle (one flag): it goes to their panels that carry it,
    // whichever of these pages is clicked.
    const AXODialogMgr& manager = page.services().manager;
    // A page being made (not yet the manager's, none of its panels joined)
    // sends the item call, which reaches every panel that shows the lamp.
    const bool beingMade = std::ranges::none_of(manager.pages(), [&](const auto& held) { return held.get() == &page; });
    const std::vector<VormelApi*> libraries =
        !beingMade ? sharingLibraries(manager, indicator)
        : page.services().library.IsIndicatorSupported(0, indicator) != 0 ? std::vector<VormelApi*>{&page.services().library}
                                                                           : std::vector<VormelApi*>{};
    if (libraries.empty()) return;
    std::uint8_t& on = page.services().state.panels.*flag;
    on = on == 0 ? 1 : 0;
    for (VormelApi* library : libraries) {
        if (on == 1) library->TurnOnIndicator(0, indicator);
        else library->TurnOffIndicator(0, indicator);
    }
    page.paintShown({CLASS_INDICATOR, indicator}, lampControl, on == 1 ? yellow : offGrey, "");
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
