#pragma once
// The outside-air-temperature panel (dialog 261): four temperature presets
// sent as raw display commands, the ELT lamp, blank, test and the
// program-wide lamp test.

#include <array>
#include <cstdint>
#include <span>

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

extern const gui::DialogSpec kOutsideAirTempDialog;

// One preset button and the 10-byte command it sends to device index 0.
struct TemperaturePreset {
    int controlId;
    const char* caption;
    std::array<std::uint8_t, 10> command;
};
std::span<const TemperaturePreset> temperaturePresets();

class COutsideAirTemp : public ConstructedPage {
public:
    explicit COutsideAirTemp(PageServices& services);
    bool OnInitDialog() override;

    void toggleElt();

private:
    std::uint8_t eltOn_ = 0;
};

}  // namespace axo::testgui
