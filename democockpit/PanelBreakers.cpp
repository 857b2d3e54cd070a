/*
 * Applies a trip, reset or clear to the matching breaker in the caller's item list and returns a
 * copy of it only if its value changed. The held pops decide what a reset or clear does: with one
 * held it merely drops the pop, otherwise it puts the breaker in. Nothing here takes a lock, so
 * calls on one object must not overlap.
 */
#include "democockpit/PanelBreakers.h"

#include <algorithm>

namespace axo::demo {

namespace {

constexpr std::uint16_t kPulled = 1;
constexpr std::uint16_t kIn = 0;
constexpr std::size_t kActionByte = 4;

}  // namespace

std::optional<PanelItem> PanelBreakers::answer(std::vector<PanelItem>& items, const HidCommand& command) {
    const std::uint8_t action = command.bytes[kActionByte];
    if (action != kBreakerTrip && action != kBreakerReset && action != kBreakerClear) return std::nullopt;
    const Address address{command.selector(), command.itemId()};
    const auto held = std::find_if(items.begin(), items.end(), [&](const PanelItem& item) {
        return item.itemClass == CLASS_CIRCUIT_BREAKER && item.selector == address.first && item.item == address.second;
    });
    if (held == items.end()) return std::nullopt;
    if (action == kBreakerTrip) {
        // Recorded even when the breaker is already out: such a trip reports nothing, yet the next
        // reset will only release the pop.
        if (std::find(popsHeld_.begin(), popsHeld_.end(), address) == popsHeld_.end()) popsHeld_.push_back(address);
        if (held->value == kPulled) return std::nullopt;
        held->value = kPulled;
        return *held;
    }
    // After a trip, the first reset drops the pop and leaves the value at 1; a second finds no
    // pop, sets 0 and reports it.
    if (releasePop(address) || held->value == kIn) return std::nullopt;
    held->value = kIn;
    return *held;
}

void PanelBreakers::handMoved(const PanelItem& item) {
    if (item.itemClass == CLASS_CIRCUIT_BREAKER) releasePop({item.selector, item.item});
}

bool PanelBreakers::releasePop(const Address& address) {
    const auto found = std::find(popsHeld_.begin(), popsHeld_.end(), address);
    if (found == popsHeld_.end()) return false;
    popsHeld_.erase(found);
    return true;
}

}  // namespace axo::demo
