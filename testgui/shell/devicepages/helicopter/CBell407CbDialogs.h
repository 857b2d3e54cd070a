#pragma once
// The Bell 407's breaker panels: forward (dialog 216) and aft (218), each
// lamp box under its label toggling its breaker, "TRIP ALL" tripping and
// "RESET ALL" clearing every breaker of the page; and the middle panel
// (217), whose two buttons do nothing.

#include <span>

#include "testgui/shell/devicepages/base/BreakerTablePage.h"

namespace axo::testgui {

enum Bell407CbControlId : int {
    IDC_BELL407_FWD_TRIP_ALL = 2890,
    IDC_BELL407_FWD_RESET_ALL = 2891,
    IDC_BELL407_AFT_TRIP_ALL = 2892,
    IDC_BELL407_AFT_RESET_ALL = 2893,
    IDC_BELL407_MID_TRIP_ALL = 2894,
    IDC_BELL407_MID_RESET_ALL = 2895,
};

std::span<const BreakerBox> bell407FwdBreakers();
std::span<const BreakerBox> bell407AftBreakers();

class CBell407FwdCbDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 216;
    explicit CBell407FwdCbDialog(PageServices& services);
};

class CBell407MidCbDialog : public DevicePage {
public:
    static constexpr int kDialogId = 217;
    explicit CBell407MidCbDialog(PageServices& services);
};

class CBell407AftCbDialog : public BreakerTablePage {
public:
    static constexpr int kDialogId = 218;
    explicit CBell407AftCbDialog(PageServices& services);
};

}  // namespace axo::testgui
