#pragma once
// How a panel's breakers answer the breaker commands {10, selector, item,
// action}, as the hardware's breakers do: a trip pops the breaker out and
// holds the pop; a clear or reset releases a held pop and the breaker stays
// out until a hand pushes it in. A clear or reset of a breaker that is out
// with no pop held puts it back in: the tester's click and the plug-ins'
// reset of every breaker stand in there for the pilot's push.

#include "democockpit/EmulatedPanel.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace axo::demo {

class PanelBreakers {
public:
    // Answers the command on the panel's items: the breaker to report when
    // it moved.
    std::optional<PanelItem> answer(std::vector<PanelItem>& items, const HidCommand& command);
    // A hand moved the item: no pop holds it any more.
    void handMoved(const PanelItem& item);

private:
    using Address = std::pair<std::uint8_t, std::uint16_t>;  // selector, item
    bool releasePop(const Address& address);

    std::vector<Address> popsHeld_;
};

}  // namespace axo::demo
