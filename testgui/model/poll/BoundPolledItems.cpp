/*
 * Sorts the bound items into one map per input kind, keyed by item id, and answers the poll's
 * lookups from them. The constructor fills the maps and nothing changes them later, so the spans
 * handed out stay valid as long as the object lives.
 */
#include "testgui/model/poll/BoundPolledItems.h"

#include "testgui/model/bindings/BindingTable.h"

namespace axo::testgui {

namespace {

// The cast is unchecked: Item must be the class that belongs to bound.kind, which the
// constructor's switch ensures.
template <typename Item, typename ById>
void add(ById& items, const BoundItem& bound) {
    items[bound.itemId].push_back(static_cast<Item*>(bound.item));
}

}  // namespace

BoundPolledItems::BoundPolledItems(OutputState& state) : state_(state) {
    for (const BoundItem& bound : boundItems()) {
        switch (bound.kind) {
            case ItemKind::encoder: add<GuiEncoderItem>(encoders_, bound); break;
            case ItemKind::switchItem: add<GuiSwitchItem>(switches_, bound); break;
            case ItemKind::button: add<GuiButtonItem>(buttons_, bound); break;
            case ItemKind::breaker: add<GuiCircuitBreakerItem>(breakers_, bound); break;
            case ItemKind::indicator:
            case ItemKind::annunciator: break;  // outputs: the poll never reads them
        }
    }
}

template <typename Item>
std::span<Item* const> BoundPolledItems::lookUp(const ById<Item>& items, std::uint16_t itemId) {
    // Uses find because operator[] would insert an empty entry for an unknown id.
    auto found = items.find(itemId);
    if (found == items.end()) return {};
    return found->second;
}

std::span<GuiEncoderItem* const> BoundPolledItems::encoders(std::uint16_t itemId) {
    return lookUp(encoders_, itemId);
}
std::span<GuiSwitchItem* const> BoundPolledItems::switches(std::uint16_t itemId) {
    return lookUp(switches_, itemId);
}
std::span<GuiButtonItem* const> BoundPolledItems::buttons(std::uint16_t itemId) { return lookUp(buttons_, itemId); }
std::span<GuiCircuitBreakerItem* const> BoundPolledItems::breakers(std::uint16_t itemId) {
    return lookUp(breakers_, itemId);
}

std::uint8_t BoundPolledItems::annunciatorLampState(int controlId) {
    // Only a flag of exactly 1 counts as lit.
    return state_.ann737Flags.isLit(controlId) ? 1 : 0;
}

}  // namespace axo::testgui
