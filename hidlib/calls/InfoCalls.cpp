/*
 * Runs the raw-record, joystick, layout and slave-count calls inside the process that serves them.
 * Record reads and commands go through the library's HID manager, layout and slave queries through
 * its item manager, whose absence is reported as a wrong level. A record is first taken into a
 * local copy, so the caller's buffer changes only when the take succeeds.
 */
#include "hidlib/calls/InfoCalls.h"

#include <algorithm>

namespace axo::local {

namespace {

// Takes one record from the device into the caller's buffer: 0; -100 for
// every failure of the manager (nothing queued, bad device, device gone).
template <typename Record, typename Take>
int takeRecord(HidIOMgr* manager, std::uint8_t* out, Take take) {
    if (!manager) return VORMEL_FAILED;
    Record record;
    if (take(*manager, record) != 0) return VORMEL_FAILED;
    // A null buffer skips only the copy: the record has been taken by then, and the result is
    // still VORMEL_OK.
    if (out) std::copy(record.bytes.begin(), record.bytes.end(), out);
    return VORMEL_OK;
}

}  // namespace

int getHidControl(VormelLibrary& library, int device, std::uint8_t* record) {
    // Level 1 only: at the item levels the polling thread owns the records.
    if (library.level() != VORMEL_LEVEL_RAW) return VORMEL_WRONG_LEVEL;
    return takeRecord<InputRecord>(
        library.ioManager(), record,
        [device](HidIOMgr& manager, InputRecord& taken) { return manager.getHidControl(device, taken); });
}

int setHidCommand(VormelLibrary& library, int device, const std::uint8_t* command) {
    int level = library.level();
    if (level != VORMEL_LEVEL_RAW && level != VORMEL_LEVEL_TEXT) return VORMEL_WRONG_LEVEL;
    HidIOMgr* manager = library.ioManager();
    if (!command) return VORMEL_FAILED;
    HidCommand bytes;
    // Reads exactly kHidCommandSize bytes, so the caller's buffer must hold at least that many.
    std::copy_n(command, kHidCommandSize, bytes.bytes.begin());
    return manager->setHidCommand(device, bytes) == 0 ? VORMEL_OK : VORMEL_FAILED;
}

int getJoystick(VormelLibrary& library, int device, std::uint8_t* record) {
    return takeRecord<JoystickRecord>(
        library.ioManager(), record,
        [device](HidIOMgr& manager, JoystickRecord& taken) { return manager.getJoystick(device, taken); });
}

int getDeviceLayout(VormelLibrary& library) {
    VormelDevices* devices = library.itemManager();
    return devices ? int{devices->getDeviceLayout()} : VORMEL_WRONG_LEVEL;
}

int getLayoutOfDevice(VormelLibrary& library, int device) {
    VormelDevices* devices = library.itemManager();
    if (!devices) return VORMEL_WRONG_LEVEL;
    const std::optional<std::uint8_t> layout = devices->getLayoutOfSlot(device);
    // Only an empty optional becomes VORMEL_NOTHING_THERE; a layout of 0 that was really reported
    // comes back as 0.
    return layout ? int{*layout} : VORMEL_NOTHING_THERE;
}

int getSlaveCount(VormelLibrary& library, int device) {
    VormelDevices* devices = library.itemManager();
    return devices ? devices->getSlaveCount(device) : VORMEL_WRONG_LEVEL;
}

}  // namespace axo::local
