#pragma once
// The King Air pilot's right sub-panel (dialog 226): the gear lights, the
// gear lock, the lollipop lamp and the landing-gear relay breaker. Making
// the page switches everything off: all off, the gear lock off (its lamp
// red) and each gear lamp off.

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

extern const gui::DialogSpec kKingAirPilotRightDialog;

enum PilotRightControlId : int {
    IDC_GEAR_LOCK_LAMP = 2886,
    IDC_NOSE_GEAR_LAMP = 2887,
    IDC_LEFT_GEAR_LAMP = 2888,
    IDC_RIGHT_GEAR_LAMP = 2889,
};

class CKingAirPilotRightDialog : public ConstructedPage {
public:
    enum Leg : int { Nose, Left, Right };

    explicit CKingAirPilotRightDialog(PageServices& services);

    void toggleGearLock();
    void toggleGearLamp(Leg leg);
    void allOff();
    void allOn();
};

}  // namespace axo::testgui
