#pragma once
// Item classes: the first byte of every item record and output command.

#include <cstdint>

namespace axo {

enum ItemClass : std::uint8_t {
    CLASS_ANALOG_CONTROL = 1,
    CLASS_DIGITAL_CONTROL = 2,
    CLASS_ENCODER = 3,
    CLASS_ANNUNCIATOR = 6,
    CLASS_INDICATOR = 7,
    CLASS_ILLUMINATOR = 8,
    CLASS_ACTUATOR = 9,
    CLASS_CIRCUIT_BREAKER = 10,
    CLASS_ANALOG_DISPLAY = 11,
    CLASS_DIGITAL_DISPLAY = 12,
    CLASS_CALIBRATE = 254,
    CLASS_METADATA = 255,
};

// The classes a device reports as inputs; the others are outputs it announces.
constexpr bool isInputClass(std::uint8_t itemClass) {
    return itemClass == CLASS_ANALOG_CONTROL || itemClass == CLASS_DIGITAL_CONTROL || itemClass == CLASS_ENCODER ||
           itemClass == CLASS_CIRCUIT_BREAKER;
}

// Selectors tell identical panels apart: 0 to kSelectorCount - 1.
inline constexpr int kSelectorCount = 20;

// Blank ids and test ids that a device can announce, per selector.
inline constexpr int kBlankIdsPerSelector = 15;
inline constexpr int kTestIdsPerSelector = 15;

// Item ids per selector of each item class; 0 for classes without item tables.
constexpr int itemCapacity(std::uint8_t itemClass) {
    switch (itemClass) {
        case CLASS_ANALOG_CONTROL: return 29;
        case CLASS_DIGITAL_CONTROL: return 487;
        case CLASS_ENCODER: return 84;
        case CLASS_ANNUNCIATOR: return 144;
        case CLASS_INDICATOR: return 116;
        case CLASS_ILLUMINATOR: return 11;
        case CLASS_ACTUATOR: return 16;
        case CLASS_CIRCUIT_BREAKER: return 234;
        case CLASS_ANALOG_DISPLAY: return 30;
        case CLASS_DIGITAL_DISPLAY: return 22;
        default: return 0;
    }
}

// True for an address that the item tables hold: a class with items, a
// selector below kSelectorCount and an item id below the class's capacity.
constexpr bool isItemAddress(std::uint8_t itemClass, int selector, int item) {
    return selector >= 0 && selector < kSelectorCount && item >= 0 && item < itemCapacity(itemClass);
}

}  // namespace axo
