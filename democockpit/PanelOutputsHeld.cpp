/*
 * Replays the panel's command log in order into a map from output address to last value, adds the
 * breaker states and joins the entries into one line. The map sorts by key, so the text doesn't
 * depend on which output was commanded first. Outputs back at their starting value are erased,
 * which lets a lamp lit and put out compare equal to one never touched.
 */
#include "democockpit/PanelOutputsHeld.h"

#include "hidcore/names/ItemClass.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace axo::demo {

namespace {

constexpr std::size_t kValueAt = 4;  // the value bytes of an output command

bool isHeldOutput(std::uint8_t itemClass) {
    switch (itemClass) {
        case CLASS_ANNUNCIATOR:
        case CLASS_INDICATOR:
        case CLASS_ILLUMINATOR:
        case CLASS_ACTUATOR:
        case CLASS_ANALOG_DISPLAY:
        case CLASS_DIGITAL_DISPLAY: return true;
        default: return false;
    }
}

// A panel starts with every lamp, actuator and gauge at 0: one sent 0
// holds what one never sent holds. Digits are never so.
bool isAtStart(const HidCommand& command) {
    return command.itemClass() != CLASS_DIGITAL_DISPLAY &&
           std::all_of(command.bytes.begin() + kValueAt, command.bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string address(const char* kind, unsigned selector, unsigned item) {
    char text[48];
    std::snprintf(text, sizeof text, "%s:%u:%u", kind, selector, item);
    return text;
}

// Two lower-case digits a byte, without separators: 1, 0, 255 gives 0100ff.
std::string valueBytes(const HidCommand& command) {
    std::string text;
    char hex[3];
    for (std::size_t i = kValueAt; i < command.bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02x", command.bytes[i]);
        text += hex;
    }
    return text;
}

// The prefix must match the one heldOutputs writes. Other keys begin with a class number or
// "breaker:", so erasing blanks can't take them along.
bool isBlank(const std::pair<const std::string, std::string>& entry) { return entry.first.starts_with("blank:"); }

}  // namespace

std::string heldOutputs(const EmulatedPanel& panel) {
    std::map<std::string, std::string> held;
    for (const HidCommand& command : panel.commands()) {
        if (isHeldOutput(command.itemClass())) {
            const std::string output =
                address(std::to_string(command.itemClass()).c_str(), command.selector(), command.itemId());
            if (isAtStart(command)) held.erase(output);
            else held[output] = valueBytes(command);
            // Digits sent after a blank show: the blank no longer holds.
            if (command.itemClass() == CLASS_DIGITAL_DISPLAY) std::erase_if(held, isBlank);
        } else if (command.itemClass() == CLASS_METADATA && command.subCode() == METADATA_BLANK_DEVICE) {
            // Blanking the same index twice leaves one entry. Its empty value makes it print as
            // the bare key, without an equals sign.
            held["blank:" + std::to_string(command.bytes[2])] = "";
        }
    }
    // Breaker states come from the items, not from the log, and are listed at 0 as well.
    for (const PanelItem& item : panel.items())
        if (item.itemClass == CLASS_CIRCUIT_BREAKER)
            held[address("breaker", item.selector, item.item)] = std::to_string(item.value);
    std::string text;
    // The order is that of text, not of numbers: 10:1:2 comes before 9:1:2.
    for (const auto& [output, value] : held) {
        if (!text.empty()) text += ' ';
        text += value.empty() ? output : output + "=" + value;
    }
    return text;
}

}  // namespace axo::demo
