/*
 * Shows one switch and its state caption: a click goes through the command table to hobbsAction,
 * which passes the page and a flag shared by all pages of this class to hobbsToggle.
 */
#include "testgui/shell/devicepages/hobbs/CHobbsDialog.h"

#include "testgui/shell/devicepages/base/PanelToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

constexpr ControlSpec kControls[] = {
    {2872, ControlKind::Button, "HOBBS", 0, 0, 0},
    {kHobbsCaption, ControlKind::Lamp, "", 0, 0, 1},
};

void hobbsAction(const CommandAction&, const ActionScope& scope) {
    hobbsToggle(static_cast<ConstructedPage&>(scope.page), scope.services.state.panels.hobbsOn);
}

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {2872, Click, pageAction(hobbsAction)},
};

}  // namespace

const gui::DialogSpec kHobbsDialog{235, "Hobbs", kControls};

CHobbsDialog::CHobbsDialog(PageServices& services) : ConstructedPage(kHobbsDialog, services, kCommands) {
    // The toggle sends the opposite of the flag, so setting 1 first makes it switch the output
    // off, whatever an earlier page left.
    services.state.panels.hobbsOn = 1;
    hobbsToggle(*this, services.state.panels.hobbsOn);
}

}  // namespace axo::testgui
