#pragma once
// The state a panel's lamps and actuators were left in: the last command
// each received, so that a test asks which are still on once a sequence is
// over, not how many commands it took.

#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace axo::testing {

// Each annunciator, indicator, illuminator and actuator whose last command
// carries a value other than 0, as "class/selector/item".
inline std::vector<std::string> outputsLeftOn(const std::vector<HidCommand>& commands) {
    std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint16_t>, HidCommand> last;
    for (const HidCommand& c : commands) {
        const std::uint8_t k = c.itemClass();
        if (k == CLASS_ANNUNCIATOR || k == CLASS_INDICATOR || k == CLASS_ILLUMINATOR || k == CLASS_ACTUATOR)
            last.insert_or_assign({k, c.selector(), c.itemId()}, c);
    }
    std::vector<std::string> on;
    for (const auto& [address, c] : last) {
        const bool dark = std::all_of(c.bytes.begin() + 4, c.bytes.end(), [](std::uint8_t b) { return b == 0; });
        if (!dark)
            on.push_back(std::to_string(std::get<0>(address)) + "/" + std::to_string(std::get<1>(address)) + "/" +
                         std::to_string(std::get<2>(address)));
    }
    return on;
}

}  // namespace axo::testing
