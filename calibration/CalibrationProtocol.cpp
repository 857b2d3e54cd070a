/*
 * Packs and reads the fields of calibration commands and records, and derives two things from a
 * kind: the largest converter value, with the help of the format byte, and the control that
 * carries the live value. The functions share no state, and 16-bit kinds pass through the
 * little-endian helpers in both directions. Result codes become text through the core's name
 * lookup, whose fallback is swapped for the tool's own wording.
 */
#include "calibration/CalibrationProtocol.h"

#include "hidcore/base/LittleEndian.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/names/CalibrationText.h"
#include "hidcore/names/ItemIds.h"

namespace axo {
namespace {

constexpr const char* kUnknownError = "<UNKNOWN ERROR>";
constexpr const char* kCoreFallback = "<UNKNOWN CALIBRATION ERROR";

struct ValueItemRow {
    std::uint16_t kind;
    std::uint16_t item;
};

constexpr ValueItemRow kValueItems[] = {
    {CALIBRATE_ELEV_TRIM, CONTROLS_ELEVATOR_TRIM},
    {CALIBRATE_AILERON_TRIM, CONTROLS_AILERON_TRIM},
    {CALIBRATE_RUDDER_TRIM, CONTROLS_RUDDER_TRIM},
    {CALIBRATE_COWL_FLAPS, CONTROLS_COWL_FLAPS},
    {CALIBRATE_AP_ROLL, CONTROLS_AUTOPILOT_TURN},
    {CALIBRATE_CABIN_ALT, CONTROLS_CABIN_ALT},
    {CALIBRATE_TURBO_THROTTLE, CONTROLS_TURBO_THROTTLES},
    {CALIBRATE_RUDDER, CONTROLS_RUDDER},
    {CALIBRATE_TOE_BRAKES, CONTROLS_TOE_BRAKES},
    {CALIBRATE_THROTTLE, CONTROLS_THROTTLES},
    {CALIBRATE_PROP_PITCH, CONTROLS_PROP_PITCH},
    {CALIBRATE_MIX, CONTROLS_MIX},
    {CALIBRATE_THROTTLE_QUADRANT, CONTROLS_THROTTLE_QUADRANT},
    {CALIBRATE_AILERONS, CONTROLS_AILERONS},
    {CALIBRATE_ELEVATORS, CONTROLS_ELEVATORS},
    {CALIBRATE_FLAPS, CONTROLS_FLAPS},
    {CALIBRATE_COLLECTIVE, CONTROLS_COLLECTIVE},
    {CALIBRATE_THROTTLE_W_FUEL_CUTOFF, CONTROLS_THROTTLE_W_FUEL_CUTOFF},
};

constexpr std::uint8_t kAdcBitsGiven = 0x20;
constexpr std::uint8_t kAdcBitsMask = 0x1F;
constexpr int kDefaultRangeMax = 1023;
constexpr int kWideRangeMax = 65535;
constexpr int kMaxAdcBits = 16;

}  // namespace

// Only the start of the core's text is compared, so a fallback that continues after those words is
// replaced as well.
std::string calimarResultName(int code) {
    std::string name = calibrateResultName(code);
    if (name.starts_with(kCoreFallback)) return kUnknownError;
    return name;
}

std::string resultMessage(const char* format, int code) {
    return formatText(format, code, calimarResultName(code).c_str());
}

CalibrationCommand CalibrationCommand::make(std::uint8_t number, std::uint16_t kind, std::uint8_t point) {
    CalibrationCommand command;
    command.bytes[1] = number;
    le::putU16(command.bytes, 2, kind);
    command.bytes[4] = point;
    return command;
}

std::uint16_t CalibrationCommand::kind() const { return le::getU16(bytes, 2); }

std::uint16_t recordKind(const InputRecord& record) { return le::getU16(record.bytes, calrec::kKind); }

bool isTextRecord(const InputRecord& record) { return record.bytes[calrec::kTextMarker] != 0; }

int valueRangeMax(std::uint16_t kind, std::uint8_t format) {
    // For this kind the byte is a selector count, not a bit format, so it has to be returned
    // before the flag and width are read.
    if (kind == CALIBRATE_SET_SELECTOR) return format;
    if ((format & kAdcBitsGiven) == 0) return kDefaultRangeMax;
    const int bits = format & kAdcBitsMask;
    if (bits == 0) {
        return kind == CALIBRATE_AILERON_TRIM || kind == CALIBRATE_RUDDER_TRIM ? kDefaultRangeMax : kWideRangeMax;
    }
    // Caps widths 17 to 31, which also keeps the shift below within int.
    if (bits > kMaxAdcBits) return kWideRangeMax;
    // Example: format 0x2C has flag 0x20 set and width 12, so the result is 4095.
    return (1 << bits) - 1;
}

std::uint16_t valueItemOf(std::uint16_t kind, ValueItemUse use) {
    if (kind == CALIBRATE_BACKLIGHT_SCALING) return use == ValueItemUse::kLabel ? CONTROLS_THROTTLE_QUADRANT : 0;
    for (const ValueItemRow& row : kValueItems) {
        if (row.kind == kind) return row.item;
    }
    return 0;
}

}  // namespace axo
