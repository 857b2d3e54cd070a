/*
 * Remembers the latest command per output in a list ordered by sending, with a map from a packed
 * output key to the list node. Both change under one mutex, so a replay sees a consistent order.
 */
#include "hidcore/model/ShownOutputs.h"

#include "hidcore/names/ItemClass.h"

namespace axo {

namespace {

// One output: its class, selector (a metadata command's sub-code) and item
// (a blank's index).
std::uint32_t outputOf(const HidCommand& command) {
    // The key holds the class in the top byte, the selector below it and the item in the low 16
    // bits: class 4, selector 2, item 7 gives 0x04020007.
    const std::uint16_t item = command.itemClass() == CLASS_METADATA ? command.bytes[2] : command.itemId();
    return static_cast<std::uint32_t>(command.itemClass()) << 24 | static_cast<std::uint32_t>(command.selector()) << 16 |
           item;
}

}  // namespace

bool ShownOutputs::keeps(const HidCommand& command) {
    switch (command.itemClass()) {
        case CLASS_ANNUNCIATOR:
        case CLASS_INDICATOR:
        case CLASS_ILLUMINATOR:
        case CLASS_ACTUATOR:
        case CLASS_DIGITAL_DISPLAY: return true;
        case CLASS_METADATA: return command.subCode() == METADATA_BLANK_DEVICE;
        default: return false;
    }
}

void ShownOutputs::note(const HidCommand& command) {
    if (keeps(command)) keep(Entry{command, 0});
}

void ShownOutputs::noteGauge(std::uint8_t selector, std::uint16_t item, int perMille) {
    // The command's value of 0 only fills the call; the position travels in perMille. Gauges go
    // straight to keep because keeps() rejects their class.
    keep(Entry{analogDisplayCommand(selector, item, 0), perMille});
}

// A new output's room is taken once; an output sent again moves to the end.
void ShownOutputs::keep(const Entry& entry) {
    const std::uint32_t output = outputOf(entry.command);
    std::lock_guard lock(mutex_);
    const auto known = byOutput_.find(output);
    if (known == byOutput_.end()) {
        byOutput_.emplace(output, order_.insert(order_.end(), entry));
        return;
    }
    *known->second = entry;
    // Relinks the node without copying, so the iterator in byOutput_ stays valid: A, B, C becomes
    // B, C, A when A is sent again.
    order_.splice(order_.end(), order_, known->second);
}

std::size_t ShownOutputs::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

void ShownOutputs::clear() {
    std::lock_guard lock(mutex_);
    order_.clear();
    // The map's iterators point into the list just emptied, so both must go under the same lock.
    byOutput_.clear();
}

}  // namespace axo
