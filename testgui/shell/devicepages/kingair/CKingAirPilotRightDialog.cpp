/*
 * Builds the page's grid of controls and routes its button clicks through small free functions to
 * the page's methods. Each gear leg has a flag in the shared panel state, a word in the output
 * context and a lamp on the page; kGearLamps ties the three together, and the methods look it up
 * by Leg. A single toggle goes through the output context, while all off and all on hand their
 * three words straight to the library and leave the context's words alone. The constructor reuses
 * the same methods to reach its starting state.
 */
#include "testgui/shell/devicepages/kingair/CKingAirPilotRightDialog.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/GearLights.h"
#include "testgui/shell/devicepages/base/LampKey.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Page = CKingAirPilotRightDialog;

constexpr int kBreakerLamp = 2006;
constexpr int kLollipopLamp = 2885;
constexpr std::uint8_t kHeadsSelector = 14;  // blank and test id of these panels

// One gear lamp: its flag, its word of the gear lights, its control and the word that lights it.
struct GearLamp {
    std::uint8_t PanelFlags::*flag;
    std::uint16_t OutputState::*word;
    int controlId;
    std::uint16_t litWord;
};

// Indexed by Leg, so the rows must stay in the order of that enum: Nose 0, Left 1, Right 2.
// Swapping two rows would make a button drive another leg, with no compile error.
constexpr GearLamp kGearLamps[] = {
    {&PanelFlags::noseGearLampOn, &OutputState::gearLightsLeg1, IDC_NOSE_GEAR_LAMP, 257},
    {&PanelFlags::leftGearLampOn, &OutputState::gearLightsLeg2, IDC_LEFT_GEAR_LAMP, 1028},
    {&PanelFlags::rightGearLampOn, &OutputState::gearLightsLeg3, IDC_RIGHT_GEAR_LAMP, 4112},
};

constexpr ControlSpec kControls[] = {
    {0, ControlKind::Label, "LDG GEAR RELAY", 0, 0, 0},
    {kBreakerLamp, ControlKind::Lamp, "", 0, 0, 1},
    {2874, ControlKind::Button, "TRIP", 0, 0, 2},
    {2872, ControlKind::Button, "LOLLIPOP", 0, 1, 0},
    {kLollipopLamp, ControlKind::Lamp, "", 0, 1, 1},
    {2795, ControlKind::Button, "J-HOOK", 0, 2, 0},
    {IDC_GEAR_LOCK_LAMP, ControlKind::Lamp, "", 0, 2, 1},
    {2770, ControlKind::Button, "NOSE", 0, 3, 0},
    {IDC_NOSE_GEAR_LAMP, ControlKind::Lamp, "", 0, 4, 0},
    {2875, ControlKind::Button, "LEFT", 0, 3, 1},
    {IDC_LEFT_GEAR_LAMP, ControlKind::Lamp, "", 0, 4, 1},
    {2876, ControlKind::Button, "RIGHT", 0, 3, 2},
    {IDC_RIGHT_GEAR_LAMP, ControlKind::Lamp, "", 0, 4, 2},
    {2424, ControlKind::Button, "ALL OFF", 0, 5, 0},
    {2880, ControlKind::Button, "ALL ON", 0, 5, 1},
};

Page& pageOf(const ActionScope& scope) { return static_cast<Page&>(scope.page); }

// The refreshes come after the trip, since they are there to show its result.
void tripAction(const CommandAction&, const ActionScope& scope) {
    cbLdgGearRelay.tripAll(scope.services.library,
                           ownBreakerSelectors(scope.page, cbLdgGearRelay, scope.services.manager));
    refreshViewsOf(cbLdgGearRelay, {kBreakerLamp});
    scope.services.routines.refreshAllControlViews();
}
void gearLockAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).toggleGearLock(); }
// action.value is the Leg that kCommands gave with the button.
void gearLampAction(const CommandAction& action, const ActionScope& scope) {
    pageOf(scope).toggleGearLamp(static_cast<Page::Leg>(action.value));
}
void allOffAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).allOff(); }
void allOnAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).allOn(); }

using enum PageEvents;
// The ids repeat those in kControls; a button whose id differs between the two tables would be
// drawn but do nothing. A click on the breaker lamp toggles the breaker, while TRIP only trips it.
constexpr PageCommand kCommands[] = {
    {kBreakerLamp, Click, breakerToggle(cbLdgGearRelay)},
    {2874, Click, pageAction(tripAction)},
    {2872, Click, lampKey(indicatorLollypop, kLollipopLamp)},
    {2795, Click, pageAction(gearLockAction)},
    {2770, Click, pageAction(gearLampAction, Page::Nose)},
    {2875, Click, pageAction(gearLampAction, Page::Left)},
    {2876, Click, pageAction(gearLampAction, Page::Right)},
    {2424, Click, pageAction(allOffAction)},
    {2880, Click, pageAction(allOnAction)},
};

}  // namespace

const gui::DialogSpec kKingAirPilotRightDialog{226, "King Air Pilot Right", kControls};

CKingAirPilotRightDialog::CKingAirPilotRightDialog(PageServices& services)
    : ConstructedPage(kKingAirPilotRightDialog, services, kCommands) {
    // The gear and lock lamps show this page's own flags, whatever views of
    // other panels bind their ids.
    paintItself(IDC_GEAR_LOCK_LAMP);
    for (const GearLamp& lamp : kGearLamps) paintItself(lamp.controlId);
    allOff();
    PanelFlags& flags = services.state.panels;
    // Set to 1 first so that the toggle switches the lock off. Where no device has a gear lock,
    // the switch is refused and the flag stays 1.
    flags.gearLockOn = 1;
    toggleGearLock();
    for (Leg leg : {Left, Nose, Right}) {
        // allOff has just cleared these flags, so each goes back to 1 to make the toggle take its
        // off branch. That zeroes the leg's word in the output context, which allOff does not do.
        flags.*kGearLamps[leg].flag = 1;
        toggleGearLamp(leg);
    }
}

void CKingAirPilotRightDialog::toggleGearLock() {
    // A reference, so that the colour is chosen from the flag after switchGearLock has changed it;
    // a copy taken here would give the opposite colour.
    const std::uint8_t& on = services().state.panels.gearLockOn;
    if (switchGearLock(services().library, services().state.panels.gearLockOn))
        paintColour(IDC_GEAR_LOCK_LAMP, on != 0 ? offGrey : red);
}

void CKingAirPilotRightDialog::toggleGearLamp(Leg leg) {
    const GearLamp& lamp = kGearLamps[leg];
    OutputContext* context = services().routines.outputContext();
    // Without an output context the flag, the word and the lamp are left as they were.
    if (!context) return;
    std::uint8_t& on = services().state.panels.*lamp.flag;
    if (on != 0) {
        context->state.*lamp.word = 0;
        paintColour(lamp.controlId, offGrey);
        on = 0;
    } else {
        context->state.*lamp.word = lamp.litWord;
        paintColour(lamp.controlId, green);
        on = 1;
    }
    // All three words go out together, the other two as the context holds them: with left at 1028
    // and right at 0, lighting the nose sends 1028, 0, 257.
    sendGearLights(*context);
}

void CKingAirPilotRightDialog::allOff() {
    VormelApi& library = services().library;
    library.BlankDevice(kHeadsSelector);
    indicatorLollypop.setState(library, 0);
    services().routines.refreshAllControlViews();
    // The context's words are not cleared here, so the next single toggle sends the other legs'
    // words as earlier toggles left them.
    library.SetLandingGearIndicators(0, 0, 0);
    for (Leg leg : {Left, Nose, Right}) {
        services().state.panels.*kGearLamps[leg].flag = 0;
        paintColour(kGearLamps[leg].controlId, offGrey);
    }
}

// The test command is taken back at once: the lamps show the gear words.
void CKingAirPilotRightDialog::allOn() {
    VormelApi& library = services().library;
    library.TestDevice(kHeadsSelector);
    library.BlankDevice(kHeadsSelector);
    indicatorLollypop.setState(library, 1);
    services().routines.refreshAllControlViews();
    // The library takes left, right, nose, which is not the order of Leg: the call carries 1028,
    // 4112, 257.
    library.SetLandingGearIndicators(kGearLamps[Left].litWord, kGearLamps[Right].litWord, kGearLamps[Nose].litWord);
    for (Leg leg : {Left, Nose, Right}) {
        services().state.panels.*kGearLamps[leg].flag = 1;
        paintColour(kGearLamps[leg].controlId, green);
    }
}

}  // namespace axo::testgui
