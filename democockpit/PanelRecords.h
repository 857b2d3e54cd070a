#pragma once
// The records an emulated panel sends with its full report beyond its items,
// as a device of the family does: the supported-report records that announce
// its items, outputs, blank and test ids, and the firmware reports of its
// units. They go into PanelSpec::firmwareRecords, so the panel sends them
// with every full report, before the completion.

#include "democockpit/EmulatedPanel.h"

#include <cstdint>
#include <initializer_list>

namespace axo::demo {

InputRecord supportedItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);
InputRecord supportedGauge(std::uint8_t selector, std::uint16_t item, std::int32_t rawMin, std::int32_t rawMax);
// action METADATA_BLANK_DEVICE or METADATA_TEST_DEVICE with its id.
InputRecord supportedAction(std::uint8_t selector, std::uint8_t action, std::uint8_t id);
// The illuminator MODE_DIGITAL_CONTROL_OPERATED that wants to hear of digitalItem.
InputRecord supportedOperatedNotice(std::uint8_t selector, std::uint16_t digitalItem);

// Adds records to the panel's full report.
void announce(PanelSpec& spec, std::initializer_list<InputRecord> records);
// Announces every item of spec.items with a supported report.
void announceItems(PanelSpec& spec);
// Adds the date and version reports of one unit (main unit: its product id,
// above 0x1000; slave unit: its kind number).
void addFirmwareUnit(PanelSpec& spec, std::uint16_t unitId, std::uint16_t year, std::uint8_t month,
                     std::uint8_t day, std::uint8_t major, std::uint8_t minor);

}  // namespace axo::demo
