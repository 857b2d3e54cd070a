#pragma once
// The King Air pilot's breaker panel in its two layouts, B200 (dialog 249)
// and C90 (253): a click toggles the breaker, repaints its own view and
// then the page's whole breaker list; "TRIP ALL" trips and "RESET ALL"
// clears every breaker of the list. The B200's torque breakers log their
// clicks; the C90 page repaints its list once when it is made.

#include <span>

#include "testgui/shell/devicepages/base/BreakerTablePage.h"

namespace axo::testgui {

enum KingAirPilotCbControlId : int {
    IDC_KINGAIR_PILOT_TRIP_ALL = 3248,
    IDC_KINGAIR_PILOT_RESET_ALL = 3249,
};

std::span<const BreakerBox> kingAir200PilotBreakers();
std::span<const ListedBreaker> kingAir200PilotList();
std::span<const BreakerBox> kingAirC90PilotBreakers();
std::span<const ListedBreaker> kingAirC90PilotList();

class CBKingAir200PilotCBDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 249;
    explicit CBKingAir200PilotCBDialog(PageServices& services);
};

class CBKingAirC90PilotCBDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 253;
    // Repaints the list through the page manager (the pages already open
    // that show these breakers); its own window is made later.
    explicit CBKingAirC90PilotCBDialog(PageServices& services);
};

}  // namespace axo::testgui
