#pragma once
// The King Air fuel control panel: the left (selector 0) and right
// (selector 1) fuel quantity gauges; on the B200 panel (dialog 239) the "No
// Transfer" buttons toggle the copilot-left panel's prop-sync and
// standby-battery lamps. The C90 panel is dialog 240.

#include "testgui/shell/devicepages/kingair/GaugePage.h"

namespace axo::testgui {

extern const gui::DialogSpec kFuelControlB200Dialog;
extern const gui::DialogSpec kFuelControlC90Dialog;

class CKingAirFuelControl : public GaugePage {
protected:
    CKingAirFuelControl(const gui::DialogSpec& resource, PageServices& services);
};

class CKingAirFuelControlB200 : public CKingAirFuelControl {
public:
    explicit CKingAirFuelControlB200(PageServices& services);
};

class CKingAirFuelControlC90 : public CKingAirFuelControl {
public:
    explicit CKingAirFuelControlC90(PageServices& services);
};

}  // namespace axo::testgui
