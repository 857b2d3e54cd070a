#pragma once
// The scenario of the cockpit-control tests: one panel, the pass wired to
// the menus and hardware settings the tests choose, and the presses, knob
// turns and write counts they drive and look at.

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/menus/PluginMenus.h"

#include <algorithm>
#include <string>
#include <vector>

namespace axo::testing {

inline PanelItem encoderTurn(std::uint16_t item, std::int8_t detents, std::uint8_t selector = 0) {
    return PanelItem{CLASS_ENCODER, selector, item, static_cast<std::uint16_t>(static_cast<std::uint8_t>(detents))};
}

class CockpitScenario : public FlightPassScenario {
protected:
    static constexpr std::uint16_t kPanel = 0xC201;

    // Opens the panel with menus and settings wired, then runs a refresh
    // pass and a plain one.
    EmulatedPanel& startCockpit(std::vector<PanelItem> items, int version = 12000) {
        EmulatedPanel& panel = addPanel(kPanel, std::move(items));
        start(version);
        pass->context.menus = &menus;
        pass->context.settings = &settings;
        runPasses(2);
        return panel;
    }
    void press(EmulatedPanel& panel, std::uint16_t button, std::uint8_t selector = 0) {
        inject(panel, switchItem(button, 1, selector));
        inject(panel, switchItem(button, 0, selector));
    }
    // Fast detents count five each.
    void turnFast(EmulatedPanel& panel, std::uint16_t item, std::int8_t detents, std::uint8_t selector = 0) {
        injectRecord(panel, pack(EncoderRecord{.selector = selector, .item = item, .count = detents, .flags = 1}));
    }
    int writesOf(const std::string& name) const {
        const auto& writes = sim.datarefs.pluginWrites();
        return static_cast<int>(std::count(writes.begin(), writes.end(), name));
    }
    int begun(const std::string& command) const { return processed(command, XPLM_COMMAND_BEGIN); }

    LeverAssignment levers;
    PluginMenus menus{levers, [] {}};
    HardwareSettings settings;
};

}  // namespace axo::testing
