/*
 * Binds the capability, record, joystick and firmware calls to their request codes. The local
 * templates take a manager's member function as a template argument, so one body serves a whole
 * family of queries. The requests half wraps each local run in a Request with its code, its
 * forward rule and the fields that carry its arguments, and kInfoEntries gathers those requests
 * for the serving side.
 */
#pragma once
// Capabilities, raw records, joystick and firmware: the local runs of these
// exports and their request descriptors (code, rule, fields).
//
// Records and commands cross as the caller's byte buffers of the sizes in
// Vormel.h and are copied byte for byte.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "hidcore/device/HidIOMgr.h"
#include "hidcore/model/VormelDevices.h"
#include "hidlib/requests/RecordFields.h"
#include "hidlib/requests/RequestDescriptor.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"

namespace axo {

namespace local {

// Output support of the item model (levels 2 and 3): 1 or 0.
using ItemSupportQuery = bool (VormelDevices::*)(std::uint8_t selector, std::uint16_t item);
using IdSupportQuery = bool (VormelDevices::*)(std::uint16_t id);  // blank and test ids
// The joystick layout of a device.
using JoystickQuery = int (HidIOMgr::*)(int slot, int& value);
// A firmware record of a device or of one of its slave units.
template <typename Record>
using MainUnitQuery = std::optional<Record> (VormelDevices::*)(int slot);
template <typename Record>
using SlaveUnitQuery = std::optional<Record> (VormelDevices::*)(int slot, int n);

// Tests the level before it looks at the device, so a bad device at level 2 gives
// VORMEL_WRONG_LEVEL and at level 1 VORMEL_FAILED.
int getHidControl(VormelLibrary& library, int device, std::uint8_t* record);
// Served at levels 1 and 2. The level is tested before the command, so a null command gives
// VORMEL_WRONG_LEVEL at level 3 but VORMEL_FAILED at level 1.
int setHidCommand(VormelLibrary& library, int device, const std::uint8_t* command);
// Has no level test of its own: it works wherever the library has an HID manager, and without one
// answers VORMEL_FAILED, not VORMEL_WRONG_LEVEL.
int getJoystick(VormelLibrary& library, int device, std::uint8_t* record);
int getDeviceLayout(VormelLibrary& library);
// The layout selection the device's own report carried, or VORMEL_NOTHING_THERE.
int getLayoutOfDevice(VormelLibrary& library, int device);
// Passes the item manager's answer on unchanged; VORMEL_WRONG_LEVEL without an item manager.
int getSlaveCount(VormelLibrary& library, int device);

// 1 or 0; -400 at another level.
template <ItemSupportQuery Query>
int isItemSupported(VormelLibrary& library, std::uint8_t selector, std::uint16_t item) {
    // The item manager stands in for a level test. The int{} turns the bool into 1 or 0, which
    // cannot be mistaken for the negative level code.
    VormelDevices* devices = library.itemManager();
    return devices ? int{(devices->*Query)(selector, item)} : VORMEL_WRONG_LEVEL;
}

// Takes a single id instead of a selector and item. A blank id has the selector folded in: id 2 at
// selector 1 is asked for as 1 * 15 + 2 = 17.
template <IdSupportQuery Query>
int isIdSupported(VormelLibrary& library, std::uint16_t id) {
    VormelDevices* devices = library.itemManager();
    return devices ? int{(devices->*Query)(id)} : VORMEL_WRONG_LEVEL;
}

// The value (levels 1 to 3), or -700.
template <JoystickQuery Query>
int joystickLayout(VormelLibrary& library, int device) {
    HidIOMgr* manager = library.ioManager();
    int value = 0;
    // A missing manager and a refused query share one code, so the caller cannot tell a level
    // without joystick support from a bad device.
    if (!manager || (manager->*Query)(device, value) != 0) return VORMEL_NO_JOYSTICK_INFO;
    return value;
}

// Copies the record into the caller's buffer: 0; -300 when there is none.
template <typename Record>
int copyRecord(const std::optional<Record>& found, std::uint8_t* record) {
    // Tested before the buffer is touched, so a missing record leaves the caller's bytes as they
    // were.
    if (!found) return VORMEL_NOTHING_THERE;
    if (record) std::copy(found->bytes.begin(), found->bytes.end(), record);
    return VORMEL_OK;
}

// Levels 2 and 3: 0 with the record copied, or -300; -400 at another level.
template <typename Record, MainUnitQuery<Record> Query>
int mainUnitRecord(VormelLibrary& library, std::uint8_t* record, int device) {
    VormelDevices* devices = library.itemManager();
    return devices ? copyRecord((devices->*Query)(device), record) : VORMEL_WRONG_LEVEL;
}

// Works as mainUnitRecord does, with the slave number as the second argument of the query. An
// unknown slave and an unknown device both end as an empty optional, hence as -300.
template <typename Record, SlaveUnitQuery<Record> Query>
int slaveUnitRecord(VormelLibrary& library, std::uint8_t* record, int device, int slave) {
    VormelDevices* devices = library.itemManager();
    return devices ? copyRecord((devices->*Query)(device, slave), record) : VORMEL_WRONG_LEVEL;
}

}  // namespace local

namespace requests {

using wire::Copy;
using wire::Device;
using wire::DeviceField;
using wire::FieldList;
using wire::In;
using wire::InBlock;
using wire::OutBlock;
using enum ForwardRule;

// The field types repeat the parameter types of isItemSupported, 8 bits for the selector and 16
// for the item; change them together.
template <int Code, local::ItemSupportQuery Query>
using ItemSupport = Request<Code, ItemLevel, &local::isItemSupported<Query>,
                            FieldList<In<12, std::uint8_t>, In<16, std::uint16_t>>>;
template <int Code, local::IdSupportQuery Query>
using IdSupport = Request<Code, ItemLevel, &local::isIdSupported<Query>, FieldList<In<12, std::uint16_t>>>;
// Only the device crosses; the axis count, axis size or button count comes back as the result
// itself, with -700 for failure.
template <int Code, local::JoystickQuery Query>
using JoystickLayout = Request<Code, AnyLevel, &local::joystickLayout<Query>, FieldList<Device>>;

// The size follows the record type. Copy::OnSuccess keeps the caller's buffer untouched when the
// call fails, just as copyRecord does in a local run.
template <typename Record>
using RecordOut = OutBlock<4, sizeof(Record), Copy::OnSuccess>;
template <int Code, typename Record, local::MainUnitQuery<Record> Query>
using MainUnitFirmware =
    Request<Code, AnyLevel, &local::mainUnitRecord<Record, Query>, FieldList<RecordOut<Record>, Device>>;
// The fields stand in the parameter order of slaveUnitRecord: the record, the device, then the
// slave.
template <int Code, typename Record, local::SlaveUnitQuery<Record> Query>
using SlaveUnitFirmware = Request<Code, AnyLevel, &local::slaveUnitRecord<Record, Query>,
                                  FieldList<RecordOut<Record>, Device, In<12>>>;

using IsIndicatorSupported = ItemSupport<38, &VormelDevices::isIndicatorSupported>;
using IsAnnunciatorSupported = ItemSupport<39, &VormelDevices::isAnnunciatorSupported>;
using IsIlluminatorSupported = ItemSupport<40, &VormelDevices::isIlluminatorSupported>;
using IsDigitalDisplaySupported = ItemSupport<43, &VormelDevices::isDigitalDisplaySupported>;
using IsActuatorSupported = ItemSupport<53, &VormelDevices::isActuatorSupported>;
using IsAnalogDisplaySupported = ItemSupport<66, &VormelDevices::isAnalogDisplaySupported>;
using IsBlankingSupported = IdSupport<41, &VormelDevices::isBlankingSupported>;
using IsTestingSupported = IdSupport<42, &VormelDevices::isTestingSupported>;

using GetHidControl =
    Request<6, RawOnly, &local::getHidControl, FieldList<DeviceField<12>, OutBlock<4, kInputRecordSize>>>;
using SetHidCommand =
    Request<7, RawOrText, &local::setHidCommand, FieldList<Device, InBlock<12, kHidCommandSize>>>;
using GetJoystick =
    Request<60, Joystick, &local::getJoystick, FieldList<DeviceField<12>, OutBlock<4, kJoystickRecordSize>>>;
using GetJoystickAxisCount = JoystickLayout<61, &HidIOMgr::getJoystickAxisCount>;
using GetJoystickAxisSize = JoystickLayout<62, &HidIOMgr::getJoystickAxisSize>;
using GetJoystickButtonCount = JoystickLayout<63, &HidIOMgr::getJoystickButtonCount>;

using GetFwVersion = MainUnitFirmware<35, FirmwareVersionRecord, &VormelDevices::getFwVersion>;
using GetFwDate = MainUnitFirmware<36, FirmwareDateRecord, &VormelDevices::getFwDate>;
using GetSlaveCount = Request<54, AnyLevel, &local::getSlaveCount, FieldList<Device>>;
using GetLayoutOfDevice = Request<114, AnyLevel, &local::getLayoutOfDevice, FieldList<Device>>;
using GetSlaveFwVersion = SlaveUnitFirmware<55, FirmwareVersionRecord, &VormelDevices::getSlaveFwVersion>;
using GetSlaveFwDate = SlaveUnitFirmware<56, FirmwareDateRecord, &VormelDevices::getSlaveFwDate>;

// Callers size their buffers by the constants in Vormel.h, while RecordOut uses sizeof(Record).
// Padding or an added field would make the copy overrun those buffers, so a mismatch stops the
// build here.
static_assert(sizeof(FirmwareVersionRecord) == VORMEL_FW_VERSION_RECORD_SIZE);
static_assert(sizeof(FirmwareDateRecord) == VORMEL_FW_DATE_RECORD_SIZE);
// The same tie for the raw records and commands, whose sizes hidcore and Vormel.h define
// separately.
static_assert(kInputRecordSize == VORMEL_INPUT_RECORD_SIZE && kHidCommandSize == VORMEL_HID_COMMAND_SIZE &&
              kJoystickRecordSize == VORMEL_JOYSTICK_RECORD_SIZE);

// The aliases above do not enter themselves: a new request has to be added to this list as well.
inline constexpr auto kInfoEntries =
    serverEntries<IsIndicatorSupported, IsAnnunciatorSupported, IsIlluminatorSupported,
                  IsDigitalDisplaySupported, IsActuatorSupported, IsAnalogDisplaySupported,
                  IsBlankingSupported, IsTestingSupported, GetHidControl, SetHidCommand, GetJoystick,
                  GetJoystickAxisCount, GetJoystickAxisSize, GetJoystickButtonCount, GetFwVersion, GetFwDate,
                  GetSlaveCount, GetSlaveFwVersion, GetSlaveFwDate, GetLayoutOfDevice>();

}  // namespace requests

}  // namespace axo
