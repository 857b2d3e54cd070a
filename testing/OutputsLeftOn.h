#pragma once
// The state a panel's lamps, actuators and displays were left in: the last
// command each received, or a later blank of its group, so that a test asks
// which are still on once a sequence is over (a stop, a dark cockpit), not
// how many commands it took.

#include "democockpit/PanelRecords.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace axo::testing {

// The blank group of each avionics display: COM1 0, COM2 1, NAV1 2, NAV2 3,
// DME 4, ADF 5, transponder 7, altitude selector 8; -1 for the others.
inline int displayBlankGroup(std::uint16_t display) {
    switch (display) {
        case DIGITAL_DISPLAY_COM1_LEFT: case DIGITAL_DISPLAY_COM1_RIGHT: return 0;
        case DIGITAL_DISPLAY_COM2_LEFT: case DIGITAL_DISPLAY_COM2_RIGHT: return 1;
        case DIGITAL_DISPLAY_NAV1_LEFT: case DIGITAL_DISPLAY_NAV1_RIGHT: return 2;
        case DIGITAL_DISPLAY_NAV2_LEFT: case DIGITAL_DISPLAY_NAV2_RIGHT: return 3;
        case DIGITAL_DISPLAY_DME_LEFT: case DIGITAL_DISPLAY_DME_RIGHT: return 4;
        case DIGITAL_DISPLAY_ADF_LEFT: case DIGITAL_DISPLAY_ADF_RIGHT: case DIGITAL_DISPLAY_ADF_LEFT_5: return 5;
        case DIGITAL_DISPLAY_TRANSPONDER: return 7;
        case DIGITAL_DISPLAY_ALT_VS_COMBO: case DIGITAL_DISPLAY_ALT: case DIGITAL_DISPLAY_VS: return 8;
        default: return -1;
    }
}

// The blank group that puts out each avionics lamp a plug-in switches
// itself: the DME 4, the ADF 5, the autopilot 6, the transponder 7, the
// altitude selector 8 and the audio panel 9; -1 for the others.
inline int lampBlankGroup(std::uint16_t lamp) {
    const auto within = [lamp](std::uint16_t first, std::uint16_t last) { return lamp >= first && lamp <= last; };
    if (within(INDICATOR_DME_NM, INDICATOR_DME_MIN)) return 4;
    if (within(INDICATOR_ADF_ADF, INDICATOR_ADF_BFO)) return 5;
    if (within(INDICATOR_AUTOPILOT_AP, INDICATOR_AUTOPILOT_APR) || lamp == INDICATOR_AUTOPILOT_TRIM ||
        lamp == INDICATOR_AUTOPILOT_YD)
        return 6;
    if (lamp == INDICATOR_TRANSPONDER_IDENT) return 7;
    if (within(INDICATOR_ALT_VS, INDICATOR_ALT_DN_ARROW)) return 8;
    if ((within(INDICATOR_AUD_MKR_MUTE, INDICATOR_AUD_LO) && lamp != INDICATOR_AUD_TEST && lamp != INDICATOR_AUD_SENS &&
         lamp != INDICATOR_AUD_TEST_ALL) ||
        within(INDICATOR_AUD_PLAY, INDICATOR_AUD_VOLSQ_SQ))
        return 9;
    return -1;
}

namespace detail {

using OutputAddress = std::tuple<std::uint8_t, std::uint8_t, std::uint16_t>;

inline bool showsDigits(const HidCommand& c) {
    const DigitNibbles digits = digitNibbles(c);
    return (c.bytes[4] & 3) != 0 || std::any_of(digits.begin(), digits.end(), [](std::uint8_t d) { return d != kDigitBlank; });
}

inline bool isLit(const HidCommand& c) {
    if (c.itemClass() == CLASS_DIGITAL_DISPLAY) return showsDigits(c);
    return std::any_of(c.bytes.begin() + 4, c.bytes.end(), [](std::uint8_t b) { return b != 0; });
}

inline int blankGroupOf(std::uint8_t itemClass, std::uint16_t item) {
    if (itemClass == CLASS_DIGITAL_DISPLAY) return displayBlankGroup(item);
    if (itemClass == CLASS_INDICATOR) return lampBlankGroup(item);
    return -1;
}

// A blank command (it reaches only a panel that announced the group)
// leaves the group's displays and lamps on its selector dark; id 14 all.
inline void applyBlank(std::map<OutputAddress, bool>& lit, const HidCommand& c) {
    const int selector = c.bytes[2] / kBlankIdsPerSelector, group = c.bytes[2] % kBlankIdsPerSelector;
    for (auto& [address, on] : lit) {
        const auto [itemClass, outputSelector, item] = address;
        const int itemGroup = blankGroupOf(itemClass, item);
        if (itemGroup >= 0 && outputSelector == selector && (group == kBlankIdsPerSelector - 1 || itemGroup == group))
            on = false;
    }
}

}  // namespace detail

// Each annunciator, indicator, illuminator and actuator whose last command
// carries a value other than 0, and each digital display whose last digits
// show something, that no blank of its group followed, as
// "class/selector/item": what a stopped plug-in or a dark cockpit left lit.
inline std::vector<std::string> outputsLeftOn(const std::vector<HidCommand>& commands) {
    std::map<detail::OutputAddress, bool> lit;
    for (const HidCommand& c : commands) {
        const std::uint8_t k = c.itemClass();
        if (k == CLASS_ANNUNCIATOR || k == CLASS_INDICATOR || k == CLASS_ILLUMINATOR || k == CLASS_ACTUATOR ||
            k == CLASS_DIGITAL_DISPLAY)
            lit.insert_or_assign({k, c.selector(), c.itemId()}, detail::isLit(c));
        if (k == CLASS_METADATA && c.subCode() == METADATA_BLANK_DEVICE) detail::applyBlank(lit, c);
    }
    std::vector<std::string> on;
    for (const auto& [address, isOn] : lit)
        if (isOn)
            on.push_back(std::to_string(std::get<0>(address)) + "/" + std::to_string(std::get<1>(address)) + "/" +
                         std::to_string(std::get<2>(address)));
    return on;
}

// The digital displays of a list that outputsLeftOn finds showing digits.
inline std::vector<std::string> displaysShowing(const std::vector<HidCommand>& commands) {
    const std::string prefix = std::to_string(CLASS_DIGITAL_DISPLAY) + "/";
    std::vector<std::string> showing;
    for (const std::string& output : outputsLeftOn(commands))
        if (output.starts_with(prefix)) showing.push_back(output);
    return showing;
}

// The records announcing the radios' and the preselector's displays on
// selector 0; with `groupBlanking` also blanking of the groups 0 to 9,
// which such a panel then does itself.
inline std::vector<InputRecord> avionicsDisplayRecords(bool groupBlanking) {
    std::vector<InputRecord> records;
    for (std::uint16_t display = DIGITAL_DISPLAY_COM1_LEFT; display <= DIGITAL_DISPLAY_VS; ++display)
        if (displayBlankGroup(display) >= 0) records.push_back(demo::supportedItem(CLASS_DIGITAL_DISPLAY, 0, display));
    for (std::uint8_t group = 0; groupBlanking && group <= 9; ++group)
        records.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, group));
    return records;
}

}  // namespace axo::testing
