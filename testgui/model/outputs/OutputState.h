#pragma once
// The test GUI state the output routines own (the main dialog and the pages
// read and write it too), and what each routine works with: the library,
// the page manager, that state and a pause for the timed sequences.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/outputs/OutputPainter.h"

namespace axo::testgui {

// One lamp of an annunciator panel: where it is, its caption, its lit colour;
// a blanked lamp is not shown in the reduced layout.
struct PanelLamp {
    int controlId;
    const char* caption;
    gui::ColourRef lit;
    bool blanked = false;
};

// One on/off flag per lamp of a panel, found by the lamp's control id (the
// ids are far apart, so they cannot index the flags themselves).
class LampFlags {
public:
    explicit LampFlags(std::span<const PanelLamp> lamps) : lamps_(lamps), flags_(lamps.size(), 0) {}
    // The flag of that lamp; null when the panel has no such lamp.
    std::uint8_t* flagFor(int controlId);
    // Lit only when the flag is exactly 1.
    bool isLit(int controlId) const;
    void clear() { flags_.assign(flags_.size(), 0); }
    int count() const { return static_cast<int>(flags_.size()); }

private:
    int indexOf(int controlId) const;  // -1 when not a lamp of the panel

    std::span<const PanelLamp> lamps_;
    std::vector<std::uint8_t> flags_;
};

extern const std::array<PanelLamp, 9> ann737Lamps;
extern const std::array<PanelLamp, 59> b200Lamps;
extern const std::array<PanelLamp, 25> bell206Lamps;

struct OutputState {
    std::uint16_t gearLightsLeg1 = 0;
    std::uint16_t gearLightsLeg2 = 0;
    std::uint16_t gearLightsLeg3 = 0;
    int backlightGroup = 0;  // 1 to 13 name a group; anything else is group 0
    std::array<std::uint8_t, 14> backlightLevels = filled(255);
    std::uint8_t powerOn = 1;
    std::uint8_t avionicsOn = 1;
    std::uint8_t simPowerOn = 1;
    std::uint8_t hotBusOn = 1;
    std::uint8_t clockOn = 1;
    LampFlags ann737Flags{ann737Lamps};
    LampFlags b200AnnFlags{b200Lamps};
    LampFlags bell206AnnFlags{bell206Lamps};
    std::uint8_t cautionLampOn = 0;
    std::uint8_t warningLampOn = 0;
    std::uint8_t flapIndicatorState = 0;  // 1 TR, 2 APR, 3 DN, else none
    int annunciatorLayoutId = 0;          // 1: the reduced twin-turboprop layout

private:
    static constexpr std::array<std::uint8_t, 14> filled(std::uint8_t level) {
        std::array<std::uint8_t, 14> levels{};
        levels.fill(level);
        return levels;
    }
};

// The one state of the running program.
extern OutputState outputState;

using Pause = std::function<void(std::chrono::milliseconds)>;
void sleepPause(std::chrono::milliseconds duration);

struct OutputContext {
    VormelApi& library;
    OutputPainter& manager;
    OutputState& state;
    Pause pause = sleepPause;
};

}  // namespace axo::testgui
