/*
 * Builds two fuel panels from one gauge table and one command table; they differ only in dialog
 * id, title and the extra buttons. The shared base constructor passes the tables on, and each
 * derived class supplies its own resource.
 */
#include "testgui/shell/devicepages/kingair/CKingAirFuelControl.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/kingair/KingAirLampToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// Both rows read the same item, and only the selector tells left (0) from right (1).
constexpr GaugeControls kGauges[] = {
    {.selector = 0, .item = ANALOG_DISPLAY_FUEL_GAUGE, .slider = 2976, .button = 2978, .edit = 2977,
     .valueBox = 1384, .minLabel = 2979, .maxLabel = 2980},
    {.selector = 1, .item = ANALOG_DISPLAY_FUEL_GAUGE, .slider = 2971, .button = 2975, .edit = 2974,
     .valueBox = 1385, .minLabel = 2973, .maxLabel = 2972},
};

constexpr std::array<GaugePlace, 2> kPlaces{{{0, "Fuel Quantity Left"}, {1, "Fuel Quantity Right"}}};
constexpr std::array<ControlSpec, 2> kB200Extras{{
    {1378, ControlKind::Button, "L No Transfer", 0, kGaugeRows, 0, 1, 2},
    {1379, ControlKind::Button, "R No Transfer", 0, kGaugeRows, 2, 1, 2},
}};
constexpr auto kB200Controls = gaugePanel(kGauges, kPlaces, kB200Extras);
// The empty array leaves this layout with the gauges alone, so the two rows of kCommands have no
// button to fire them here.
constexpr auto kC90Controls = gaugePanel(kGauges, kPlaces, std::array<ControlSpec, 0>{});

using enum PageEvents;
// These are the same actions the copilot-left page binds to 2872 and 2873, so either page can
// switch the lamps.
constexpr PageCommand kCommands[] = {
    {1378, Click, pageAction(propSyncLampAction)},
    {1379, Click, pageAction(standbyBatteryLampAction)},
};

}  // namespace

const gui::DialogSpec kFuelControlB200Dialog{239, "Fuel Control B200", kB200Controls};
const gui::DialogSpec kFuelControlC90Dialog{240, "Fuel Control C90", kC90Controls};

CKingAirFuelControl::CKingAirFuelControl(const gui::DialogSpec& resource, PageServices& services)
    : GaugePage(resource, services, kCommands, kGauges) {}

CKingAirFuelControlB200::CKingAirFuelControlB200(PageServices& services)
    : CKingAirFuelControl(kFuelControlB200Dialog, services) {}

CKingAirFuelControlC90::CKingAirFuelControlC90(PageServices& services)
    : CKingAirFuelControl(kFuelControlC90Dialog, services) {}

}  // namespace axo::testgui
