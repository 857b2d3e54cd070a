/*
 * Lays out four gauges and a Hobbs button from constant tables. The constructor clears the limits
 * and reads them for each gauge, and a click on the button goes through the command table to
 * toggleHobbs, which works on a flag kept in the page.
 */
#include "testgui/shell/devicepages/kingair/CKingAirCopilotRight.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Page = CKingAirCopilotRight;

// Rows stand in the order of the Gauge enum, whose values are used as indices: Vacuum is 1 and so
// means the GYRO_SUCTN row. A row moved here must move in the enum too.
constexpr GaugeControls kGauges[] = {
    {.selector = 0, .item = ANALOG_DISPLAY_CABIN_AIR_TEMP_GAUGE, .slider = 3274, .button = 3277, .edit = 3278,
     .valueBox = 3279, .minLabel = 3276, .maxLabel = 3275},
    {.selector = 0, .item = ANALOG_DISPLAY_GYRO_SUCTN_GAUGE, .slider = 2971, .button = 2975, .edit = 2974,
     .valueBox = 3280, .minLabel = 2973, .maxLabel = 2972},
    {.selector = 0, .item = ANALOG_DISPLAY_PNEUMTC_PRESS_GAUGE, .slider = 2976, .button = 2980, .edit = 2979,
     .valueBox = 1383, .minLabel = 2978, .maxLabel = 2977},
    {.selector = 0, .item = ANALOG_DISPLAY_OXY_PRESS_GAUGE, .slider = 2981, .button = 2985, .edit = 2984,
     .valueBox = 1384, .minLabel = 2983, .maxLabel = 2982},
};

constexpr std::array<GaugePlace, 4> kPlaces{{
    {Page::CabinAirTemperature, "Cabin Air Temperature (B200)"},
    {Page::Vacuum, "Vacuum"},
    {Page::Pneumatics, "Pneumatics"},
    {Page::Oxygen, "Oxygen"},
}};
// Id 2872 is "PROP" on the left copilot page. Each page brings its own controls and commands, so
// an id has to be unique only within its dialog.
constexpr std::array<ControlSpec, 2> kExtras{{
    {2872, ControlKind::Button, "HOBBS", 0, kGaugeRows, 0},
    {kHobbsCaption, ControlKind::Lamp, "", 0, kGaugeRows, 1},
}};
constexpr auto kControls = gaugePanel(kGauges, kPlaces, kExtras);

// The cast holds because only this page's constructor passes the table that names this action.
void hobbsAction(const CommandAction&, const ActionScope& scope) { static_cast<Page&>(scope.page).toggleHobbs(); }

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {2872, Click, pageAction(hobbsAction)},
};

}  // namespace

const gui::DialogSpec kKingAirCopilotRightDialog{251, "King Air Copilot Right", kControls};

CKingAirCopilotRight::CKingAirCopilotRight(PageServices& services)
    : GaugePage(kKingAirCopilotRightDialog, services, kCommands, kGauges) {
    // Clearing has to come before the reads, or it would wipe what they bring in.
    clearLimits();
    for (Gauge gauge : {CabinAirTemperature, Oxygen, Pneumatics, Vacuum}) readGaugeLimits(gauge);
}

bool CKingAirCopilotRight::OnInitDialog() {
    // If the base fails, the page reports failure at once and writes no log line.
    if (!GaugePage::OnInitDialog()) return false;
    services().manager.logger().log("DoDataExchange");
    return true;
}

void CKingAirCopilotRight::toggleHobbs() { hobbsToggle(*this, hobbsOn_); }

}  // namespace axo::testgui
