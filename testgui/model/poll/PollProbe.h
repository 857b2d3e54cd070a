#pragma once
// For finding what the input poll paints for its inputs without a device:
// a library in which the inputs a predicate names are present, all at the
// probe's position and each read reporting a change (so every row that
// reads one paints), no bound items, and the passes of a fresh poll at each
// position a row tells apart.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/poll/PollPainter.h"
#include "testgui/model/poll/PolledItems.h"

namespace axo::testgui {

class ProbeVormel : public ScriptedVormel {
public:
    // Enough switch positions for every case a switch row paints (its
    // positions and its "any other" case); the other classes take the first few.
    static constexpr int kSwitchPositions = 8;
    static constexpr int kOtherPositions = 3;

    using Presence = std::function<bool(const PolledInput&)>;
    explicit ProbeVormel(Presence present) : present_(std::move(present)) {}

    void setPosition(int position) { position_ = position; }

    int GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) override;
    int GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& state) override;
    int GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                         std::uint8_t& row, std::uint8_t& column) override;
    int GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                       std::uint8_t& extra) override;
    int GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) override;
    int GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state, std::uint8_t& row,
                                std::uint8_t& column) override;
    int GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& kind,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& bandLow,
                         std::uint16_t& bandHigh) override;

private:
    int otherPosition() const;
    bool answers(std::uint8_t itemClass, std::uint16_t item, std::uint8_t selector) const;

    Presence present_;
    int position_ = 0;
};

// The poll's bound items: none (what they paint is the binding table's).
class NoPolledItems : public PolledItems {
public:
    std::span<GuiEncoderItem* const> encoders(std::uint16_t) override { return {}; }
    std::span<GuiSwitchItem* const> switches(std::uint16_t) override { return {}; }
    std::span<GuiButtonItem* const> buttons(std::uint16_t) override { return {}; }
    std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t) override { return {}; }
    std::uint8_t annunciatorLampState(int) override { return 0; }
};

// One pass of a fresh poll per switch position, so that no pass leans on
// the one before, painting through the painter.
void runProbePasses(ProbeVormel& library, PollPainter& painter);

}  // namespace axo::testgui
