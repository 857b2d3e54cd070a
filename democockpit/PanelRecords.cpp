/*
 * Builds supported-report and firmware records and appends them to a PanelSpec's firmwareRecords.
 * The supported functions only return a packed record, which has to be handed to announce to
 * become part of the spec. Appending keeps the order of the calls and doesn't look for duplicates,
 * so announcing twice sends twice.
 */
#include "democockpit/PanelRecords.h"

namespace axo::demo {

InputRecord supportedItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    return pack(SupportedReport{.announcedClass = itemClass, .selector = selector, .itemId = item});
}

InputRecord supportedGauge(std::uint8_t selector, std::uint16_t item, std::int32_t rawMin, std::int32_t rawMax) {
    return pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .selector = selector, .itemId = item,
                                .rawMin = rawMin, .rawMax = rawMax});
}

// The action takes the item id's place in the record, and the blank or test id goes into
// actionParameter.
InputRecord supportedAction(std::uint8_t selector, std::uint8_t action, std::uint8_t id) {
    return pack(SupportedReport{
        .announcedClass = CLASS_METADATA, .selector = selector, .itemId = action, .actionParameter = id});
}

// The item id holds the mode constant here; the digital item itself goes into operatedControl.
InputRecord supportedOperatedNotice(std::uint8_t selector, std::uint16_t digitalItem) {
    return pack(SupportedReport{.announcedClass = CLASS_ILLUMINATOR, .selector = selector,
                                .itemId = MODE_DIGITAL_CONTROL_OPERATED, .operatedControl = digitalItem});
}

void announce(PanelSpec& spec, std::initializer_list<InputRecord> records) {
    spec.firmwareRecords.insert(spec.firmwareRecords.end(), records);
}

// Reads spec.items as they are now, so fill them first. A gauge among them is announced without
// its raw range, which only supportedGauge sets.
void announceItems(PanelSpec& spec) {
    for (const PanelItem& item : spec.items)
        spec.firmwareRecords.push_back(supportedItem(item.itemClass, item.selector, item.item));
}

void addFirmwareUnit(PanelSpec& spec, std::uint16_t unitId, std::uint16_t year, std::uint8_t month,
                     std::uint8_t day, std::uint8_t major, std::uint8_t minor) {
    spec.firmwareRecords.push_back(FirmwareDateRecord::make(unitId, 1, year, month, day).report());
    spec.firmwareRecords.push_back(FirmwareVersionRecord::make(unitId, 1, major, minor, 0).report());
}

}  // namespace axo::demo
