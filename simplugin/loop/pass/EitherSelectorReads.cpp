/*
 * Merges an item's readings on selectors 0 and 1 into one, through a shared template that each
 * getter feeds with its own device call.
 */
#include "simplugin/loop/pass/EitherSelectorReads.h"

namespace axo {

namespace {

// Reads selector 0, then selector 1 unless selector 0 reported a change.
template <typename Getter>
int readEitherSelector(Getter read, std::uint8_t& value) {
    const int first = read(0, value);
    // Returning here leaves selector 1 unread, so a change there stays pending for the next call.
    if (first == kChanged) return first;
    std::uint8_t other = 0;
    const int second = read(1, other);
    // kUnchanged then kUnchanged keeps selector 0's value.
    if (second != kChanged && first != kAbsent) return first;
    value = other;
    return second;
}

}  // namespace

int getSwitchChangeEitherSelector(VormelDevices& devices, std::uint16_t item, std::uint8_t& position) {
    return readEitherSelector(
        [&](std::uint8_t selector, std::uint8_t& out) { return devices.getDigitalControlAsASwitch(selector, item, out); },
        position);
}

int getButtonChangeEitherSelector(VormelDevices& devices, std::uint16_t item, std::uint8_t& presses) {
    return readEitherSelector(
        [&](std::uint8_t selector, std::uint8_t& out) { return devices.getDigitalControlAsAButton(selector, item, out); },
        presses);
}

}  // namespace axo
