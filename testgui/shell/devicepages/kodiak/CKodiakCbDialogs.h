#pragma once
// The Kodiak's two breaker rows (dialogs 207 lower, 208 upper): a lamp box
// under each breaker's label toggles the breaker; "TRIP ALL" toggles every
// breaker of the page (a tripped one is cleared), "RESET ALL" clears them.

#include <span>

#include "testgui/shell/devicepages/base/BreakerTablePage.h"

namespace axo::testgui {

enum KodiakControlId : int {
    IDC_KODIAK_LOWER_TRIP_ALL = 2728,
    IDC_KODIAK_LOWER_RESET_ALL = 2729,
    IDC_KODIAK_UPPER_TRIP_ALL = 2730,
    IDC_KODIAK_UPPER_RESET_ALL = 2731,
};

std::span<const BreakerBox> kodiakLowerBreakers();
std::span<const BreakerBox> kodiakUpperBreakers();

class CKodiakLowerCbDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 207;
    explicit CKodiakLowerCbDialog(PageServices& services);
};

class CKodiakUpperCbDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 208;
    explicit CKodiakUpperCbDialog(PageServices& services);
};

}  // namespace axo::testgui
