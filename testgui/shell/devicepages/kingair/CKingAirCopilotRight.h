#pragma once
// The King Air copilot's right sub-panel (dialog 251): cabin air
// temperature, vacuum, pneumatic and oxygen pressure gauges and the Hobbs
// meter. Making the page reads the four gauges' limits.

#include "testgui/shell/devicepages/kingair/GaugePage.h"

namespace axo::testgui {

extern const gui::DialogSpec kKingAirCopilotRightDialog;

class CKingAirCopilotRight : public GaugePage {
public:
    enum Gauge : int { CabinAirTemperature, Vacuum, Pneumatics, Oxygen };

    explicit CKingAirCopilotRight(PageServices& services);
    bool OnInitDialog() override;

    void toggleHobbs();

private:
    std::uint8_t hobbsOn_ = 0;
};

}  // namespace axo::testgui
