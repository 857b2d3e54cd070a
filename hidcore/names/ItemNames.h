#pragma once
// Names of item ids, one table per item class, and the small display-text
// tables of trim axes and of blank and test targets.
//
// Every lookup is pure and returns its own std::string, so lookups may run
// on any thread and no result is overwritten by a later one.

#include <cstdint>
#include <span>
#include <string>

namespace axo {

struct ItemNameTable {
    std::uint8_t itemClass;
    std::span<const char* const> names;  // indexed by item id; null for an unnamed id
    const char* fallbackFormat;          // printf format, filled with the id in hex and decimal

    // The name of an id, or null when the id has none (a gap or beyond the table).
    const char* find(std::uint16_t id) const;
    // The name of an id, or the fallback text filled with the id.
    std::string name(std::uint16_t id) const;
};

// The name table of an item class; null for classes without one (0, 4, 5,
// 13 and above, among them the calibration and metadata classes).
const ItemNameTable* itemNameTable(std::uint8_t itemClass);

// The name of an item, or its class's fallback text; empty for a class
// without a name table.
std::string itemName(std::uint8_t itemClass, std::uint16_t id);

// "Elevator Trim", "Rudder Trim", "Aileron Trim" for trim ids 0 to 2.
std::string trimName(std::uint8_t trimId);

// Display texts of the blank and test targets (ids 0 to 14).
std::string blankTargetName(std::uint16_t id);
std::string testTargetName(std::uint16_t id);

}  // namespace axo
