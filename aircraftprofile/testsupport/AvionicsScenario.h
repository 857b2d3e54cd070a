#pragma once
// The avionics blocks' scenario: Plovane's pass fixture with one avionics
// board carrying the given items (encoders at rest, buttons released), and
// the gestures the tests make on it.

#include "aircraftprofile/testsupport/PlovanePassScenario.h"
#include "democockpit/PanelRecords.h"

#include <string>
#include <vector>

namespace axo::testing {

inline constexpr std::uint16_t kAvionicsBoard = 0xC200;

inline PanelItem encoderItem(std::uint16_t item, std::uint8_t selector = 0) {
    return PanelItem{CLASS_ENCODER, selector, item, 0};
}

class AvionicsScenario : public PlovanePassScenario {
protected:
    // `blankable`: the display groups the board blanks itself.
    EmulatedPanel& startBoard(std::vector<PanelItem> items, const std::vector<OutputItem>& outputs = {},
                              std::initializer_list<std::uint8_t> blankable = {}) {
        PanelSpec spec = panelSpec(kAvionicsBoard, std::move(items), outputs);
        for (std::uint8_t group : blankable)
            spec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, group));
        board_ = &panels.add(std::move(spec));
        start();
        runPasses(2);
        return *board_;
    }
    // Blank commands for the group the board received so far.
    int blanksOf(std::uint8_t group) {
        int count = 0;
        for (const HidCommand& c : received(*board_))
            if (isMetadata(METADATA_BLANK_DEVICE)(c) && c.bytes[2] == group) ++count;
        return count;
    }
    void turn(std::uint16_t knob, std::int8_t detents, std::uint8_t selector = 0) {
        inject(*board_, PanelItem{CLASS_ENCODER, selector, knob, static_cast<std::uint16_t>(static_cast<std::uint8_t>(detents))});
    }
    void press(std::uint16_t button, std::uint8_t selector = 0) {
        inject(*board_, switchItem(button, 1, selector));
        inject(*board_, switchItem(button, 0, selector));
    }
    void setSwitch(std::uint16_t item, std::uint16_t position, std::uint8_t selector = 0) {
        inject(*board_, switchItem(item, position, selector));
    }
    void pullBreaker(std::uint16_t breaker, bool pulled = true) { inject(*board_, breakerItem(breaker, pulled ? 1 : 0)); }
    float floatRef(const std::string& name) { return sim.datarefs.getFloat(name); }
    int intRef(const std::string& name) { return sim.datarefs.getInt(name); }
    EmulatedPanel& board() { return *board_; }

private:
    EmulatedPanel* board_ = nullptr;
};

}  // namespace axo::testing
