// The exports of capabilities, raw records, joystick and firmware.
#include "hidlib/calls/InfoCalls.h"
#include "hidlib/export/ExportCall.h"

namespace {

namespace requests = axo::requests;
using axo::exports::forwardable;
using axo::exports::guarded;
using axo::exports::library;

}  // namespace

extern "C" {

// The C signature carries the flag last, while forwardable wants it first, ahead of the request's
// arguments. The remaining arguments keep their order.
int IsIndicatorSupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsIndicatorSupported>(flag, selector, item);
}

int IsAnnunciatorSupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsAnnunciatorSupported>(flag, selector, item);
}

int IsIlluminatorSupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsIlluminatorSupported>(flag, selector, item);
}

int IsDigitalDisplaySupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsDigitalDisplaySupported>(flag, selector, item);
}

int IsActuatorSupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsActuatorSupported>(flag, selector, item);
}

int IsAnalogDisplaySupported(unsigned char selector, unsigned short item, int flag) noexcept {
    return forwardable<requests::IsAnalogDisplaySupported>(flag, selector, item);
}

// Blanking and testing are asked for by a single id, without selector or item.
int IsBlankingSupported(unsigned short blankId, int flag) noexcept {
    return forwardable<requests::IsBlankingSupported>(flag, blankId);
}

int IsTestingSupported(unsigned short testId, int flag) noexcept {
    return forwardable<requests::IsTestingSupported>(flag, testId);
}

// The record pointer is passed on as given; no test for null happens at this layer.
int GetHidControl(int device, unsigned char* record, int flag) noexcept {
    return forwardable<requests::GetHidControl>(flag, device, record);
}

int SetHidCommand(int device, const unsigned char* command, int flag) noexcept {
    // Returns before the library is touched, so a null command gives VORMEL_FAILED whatever the
    // device or flag.
    if (!command) return VORMEL_FAILED;  // nothing to send, here or in the owner
    return forwardable<requests::SetHidCommand>(flag, device, command);
}

int GetJoystick(int device, unsigned char* record, int flag) noexcept {
    return forwardable<requests::GetJoystick>(flag, device, record);
}

int GetJoystickAxisCount(int device, int flag) noexcept {
    return forwardable<requests::GetJoystickAxisCount>(flag, device);
}

int GetJoystickAxisSize(int device, int flag) noexcept {
    return forwardable<requests::GetJoystickAxisSize>(flag, device);
}

int GetJoystickButtonCount(int device, int flag) noexcept {
    return forwardable<requests::GetJoystickButtonCount>(flag, device);
}

// Takes no flag and has no request: it runs directly on this process's state. The explicit guard
// does what forwardable does for the others, turning an exception into VORMEL_FAILED.
int GetDeviceLayout() noexcept {
    return guarded([] { return axo::local::getDeviceLayout(library()); });
}

int GetLayoutOfDevice(int device, int flag) noexcept {
    return forwardable<requests::GetLayoutOfDevice>(flag, device);
}

// The firmware calls take the record before the device, the reverse of GetHidControl and
// GetJoystick. The argument order here must match the request's field order.
int GetFwVersion(unsigned char* record, int device, int flag) noexcept {
    return forwardable<requests::GetFwVersion>(flag, record, device);
}

int GetFwDate(unsigned char* record, int device, int flag) noexcept {
    return forwardable<requests::GetFwDate>(flag, record, device);
}

int GetSlaveCount(int device, int flag) noexcept {
    return forwardable<requests::GetSlaveCount>(flag, device);
}

// Device and slave are both int, so swapping them would compile without a warning. The device
// comes first, here and in GetSlaveFwDate.
int GetSlaveFwVersion(unsigned char* record, int device, int slave, int flag) noexcept {
    return forwardable<requests::GetSlaveFwVersion>(flag, record, device, slave);
}

int GetSlaveFwDate(unsigned char* record, int device, int slave, int flag) noexcept {
    return forwardable<requests::GetSlaveFwDate>(flag, record, device, slave);
}

}  // extern "C"
