#pragma once
// The 737 panel pages: the display-unit and annunciator panel (dialogs 168
// and 169, the two halves for selectors 0 and 1), the auto-brake panel
// (171) and the ground-proximity panel (170). Their inputs are shown by the
// input poll; the pages add the lamp toggles and the stick shaker. The
// annunciator flags are the output state's (the general refresh paints
// them); the indicator and stick-shaker flags are the pages' program-wide ones.

#include <span>

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

extern const gui::DialogSpec k737PilotDuDialog;    // 168
extern const gui::DialogSpec k737CopilotDuDialog;  // 169
extern const gui::DialogSpec k737AutoBrakeDialog;
extern const gui::DialogSpec kGroundProximityDialog;

enum B737ControlId : int {
    IDC_SPEEDBRAKE_EXTENDED = 1945,
    IDC_STICK_SHAKER = 1955,
    IDC_AUTO_BRAKE_DISARM = 1958,
    IDC_ANTI_SKID_INOP = 1959,
};

// A display-unit lamp key: what it toggles on a page of each selector
// (item 0: nothing on that selector).
struct DuLampKey {
    int controlId;
    bool annunciator;
    std::uint16_t item;
    int flagSelector0;  // annunciator: the control whose flag; indicator: the flag's index
    int flagSelector1;
    bool onSelector0;
    bool onSelector1;
};
std::span<const DuLampKey> duLampKeys();

class C737DUAndAnnunciatorsDialog : public DevicePage {
public:
    C737DUAndAnnunciatorsDialog(PageServices& services, int dialogId);
    void refreshFromDevices() override;
};

class C737AutoBrakeDialog : public DevicePage {
public:
    explicit C737AutoBrakeDialog(PageServices& services);
};

class CGroundProximityDialog : public DevicePage {
public:
    explicit CGroundProximityDialog(PageServices& services);
};

}  // namespace axo::testgui
