/*
 * Runs three lamp switches, each a button beside an output lamp. A click on 2872, 2770 or 3296
 * goes through kCommands to a free function, which turns the scope's page back into this class and
 * calls the matching toggle. The toggles work on bytes in the shared services state, so what is on
 * or off is held outside the page object.
 */
#include "testgui/shell/devicepages/kodiak/CKodiakOxygenPanelDialog.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Page = CKodiakOxygenPanelDialog;

constexpr int kEltLamp = 3297;
constexpr int kOxygenLamp = 3298;

// The switches and knobs beside the outputs are shown by the input poll.
constexpr ControlSpec kControls[] = {
    {2872, ControlKind::Button, "HOBBS", 0, 0, 0},
    {kHobbsCaption, ControlKind::Lamp, "", 0, 0, 1},
    {2770, ControlKind::Button, "ELT IND", 0, 1, 0},
    {kEltLamp, ControlKind::Lamp, "", 0, 1, 1},
    {3296, ControlKind::Button, "PRECISE 02", 0, 2, 0},
    {kOxygenLamp, ControlKind::Lamp, "", 0, 2, 1},
    {1704, ControlKind::Lamp, "", 0, 3, 0},
    {2450, ControlKind::Lamp, "", 0, 3, 1},
    {1040, ControlKind::Lamp, "", 0, 4, 0},
    {1087, ControlKind::Lamp, "", 0, 4, 1},
};

// The downcast holds because kCommands, whose actions call this, is handed to the base by this
// class's constructor alone.
Page& pageOf(const ActionScope& scope) { return static_cast<Page&>(scope.page); }
void hobbsAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).toggleHobbs(); }
void eltAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).toggleElt(); }
void oxygenAction(const CommandAction&, const ActionScope& scope) { pageOf(scope).toggleOxygen(); }

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {2872, Click, pageAction(hobbsAction)},
    {2770, Click, pageAction(eltAction)},
    {3296, Click, pageAction(oxygenAction)},
};

}  // namespace

const gui::DialogSpec kKodiakOxygenPanelDialog{204, "Kodiak Oxygen", kControls};

CKodiakOxygenPanelDialog::CKodiakOxygenPanelDialog(PageServices& services)
    : ConstructedPage(kKodiakOxygenPanelDialog, services, kCommands) {
    PanelFlags& flags = services.state.panels;
    // Presetting the bytes to 1 makes the three toggles below land on 0, whatever an earlier page
    // left behind. The switch-off thus takes the same path as a click; without the preset, a byte
    // already at 0 would be switched on instead.
    flags.kodiakHobbsOn = flags.kodiakEltOn = flags.kodiakOxygenOn = 1;
    toggleHobbs();
    toggleElt();
    toggleOxygen();
}

void CKodiakOxygenPanelDialog::toggleHobbs() { hobbsToggle(*this, services().state.panels.kodiakHobbsOn); }

void CKodiakOxygenPanelDialog::toggleElt() {
    captionedLampToggle(*this, services().state.panels.kodiakEltOn, INDICATOR_ELT_ON, kEltLamp);
}

void CKodiakOxygenPanelDialog::toggleOxygen() {
    captionedLampToggle(*this, services().state.panels.kodiakOxygenOn, INDICATOR_PRECISE_FLIGHT_O2, kOxygenLamp);
}

}  // namespace axo::testgui
