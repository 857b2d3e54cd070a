/*
 * Turns a unit's firmware version record and date record into one line of text each, with the
 * wording chosen by the record's format code. Both functions only read the record, and a code
 * without a case of its own still yields a line.
 */
#include "testgui/shell/main/FirmwareText.h"

#include <cstring>

#include "hidcore/base/TextFormat.h"

namespace axo::testgui {

std::string formatFirmwareVersion(const FirmwareVersionRecord& record) {
    const unsigned kind = record.unitId();
    switch (record.format()) {
    case 0: return formatText("Device 0x%04X: Version %d.%02d", kind, record.major(), record.minor());
    case 1: return formatText("Device 0x%04X: Version %d", kind, record.major());
    case 2: return formatText("Device 0x%04X: Version .%02d", kind, record.minor());
    case FirmwareVersionRecord::kTextFormat: {
        // The text field need not be terminated: at most its 12 characters.
        const char* text = reinterpret_cast<const char*>(record.bytes.data() + FirmwareVersionRecord::kTextOffset);
        const std::size_t length = strnlen(text, FirmwareVersionRecord::kTextLength);
        // The count for %.*s must be an int, hence the cast. With 1, 2, 'b' and BETA the line ends
        // in Version 1.02b "BETA".
        return formatText("Device 0x%04X: Version %d.%02d%c \"%.*s\"", kind, record.major(), record.minor(),
                          static_cast<char>(record.bytes[7]), static_cast<int>(length), text);
    }
    default: return formatText("Device 0x%04X:, <UNKNOWN VERSION>", kind);
    }
}

std::string formatFirmwareDate(const FirmwareDateRecord& record) {
    switch (record.format()) {
    // %02d is a least width, not a limit: month 3 gains a zero, while 2024 prints whole, as in
    // 03/18/2024.
    case 0: return formatText("%02d/%02d/%02d", record.month(), record.day(), record.year());
    case 1: return formatText("Y=%d", record.year());
    case 2: return formatText("M=%d", record.month());
    case 3: return formatText("D=%d", record.day());
    default:
        return formatText("<UNK DATE>:F:%02X, Y:%04X, M:%02X, D:%02X", record.format(), record.year(), record.month(),
                          record.day());
    }
}

}  // namespace axo::testgui
