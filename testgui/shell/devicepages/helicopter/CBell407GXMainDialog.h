#pragma once
// The Bell 407 GX main instrument-panel lamps (dialog 215): the FADEC
// (AUTO, MAN) and IBF (FILTER, BYPASS) lamp pairs, each lamp flipping its
// own bit of the pair's value, the RPM lamp's cycle and the CAUT and WARN
// toggles.

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

enum Bell407MainControlId : int {
    IDC_BELL407_WARN = 2789,
    IDC_BELL407_CAUT = 2791,
    IDC_BELL407_RPM = 2792,
    IDC_BELL407_FILTER = 2793,
    IDC_BELL407_BYPASS = 2800,
    IDC_BELL407_AUTO = 2801,
    IDC_BELL407_MAN = 2802,
};

class CBell407GXMainDialog : public DevicePage {
public:
    static constexpr int kDialogId = 215;
    explicit CBell407GXMainDialog(PageServices& services);
    void refreshFromDevices() override;
};

}  // namespace axo::testgui
