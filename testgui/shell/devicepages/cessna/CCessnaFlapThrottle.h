#pragma once
// The Cessna flap and throttle console (dialog 237): the flap gauge from a
// slider (0 to 1000, set up by the main dialog when a device carries the
// gauge) or as a typed segment; the levers and lamps are shown by the
// input poll.

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

extern const gui::DialogSpec kCessnaFlapThrottleDialog;

enum FlapThrottleControlId : int {
    IDC_FLAP_GAUGE_SLIDER = 1926,
    IDC_FLAP_SEGMENT_EDIT = 1995,
    IDC_FLAP_SEGMENT_SET = 1996,
};

class CCessnaFlapThrottle : public DevicePage {
public:
    explicit CCessnaFlapThrottle(PageServices& services);

    void flapGaugeFromSlider();
    void flapGaugeSegment();

protected:
    void addHandlers(gui::MessageMap& messages) override;
};

}  // namespace axo::testgui
