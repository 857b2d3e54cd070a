#pragma once
// In-process virtual HID devices for tests and demonstrations.
//
// Each open handle of a device is one end of a SOCK_SEQPACKET socket pair:
// the system reads and writes its end through the same file-descriptor code
// as the hidraw backend, and the device drives the other end. As with real
// HID devices, every open handle receives every input report.

#include "platform/hid/HidBackend.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace axo::hid {

// The report descriptor of the family's shape: joystick report 1 of 40 input
// bytes (8 axes of 16 bits, 32 buttons, 20 bytes of padding), vendor report 2
// of 20 input bytes, vendor report 3 of 10 output bytes.
std::span<const std::uint8_t> familyReportDescriptor();
// Its capabilities: input length 41, output length 11.
const Capabilities& familyCapabilities();

struct EmulatedDeviceSpec {
    std::uint16_t vendorId = 0x0689;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0x0100;
    // Empty means familyCapabilities().
    std::optional<Capabilities> capabilities;
    bool capabilitiesReadable = true;  // false: the device's capabilities cannot be read
    // Non-empty: every open fails with this error, as for a device the user
    // may not open.
    std::string openError;
};

// The test's side of one virtual device.
class EmulatedDevice {
public:
    virtual ~EmulatedDevice() = default;
    virtual const std::string& path() const = 0;
    virtual const EmulatedDeviceSpec& spec() const = 0;

    // Sends one input report to every open handle (byte 0 is the report id),
    // waiting a while when a handle's queue is full. False when the device is
    // unplugged or no handle took it.
    virtual bool injectInput(std::span<const std::uint8_t> report) = 0;
    // The next output report the system wrote, in order; empty on time-out.
    virtual std::optional<std::vector<std::uint8_t>> readOutput(std::chrono::milliseconds timeout) = 0;
    // The same, waiting until a report comes or a stop is requested (empty then).
    virtual std::optional<std::vector<std::uint8_t>> readOutput(std::stop_token stop) = 0;
    // Output reports received so far, without waiting.
    virtual std::vector<std::vector<std::uint8_t>> drainOutputs() = 0;

    // Makes every read or write of the system fail, at once or after the
    // given number of further successful operations (a read that times out
    // does not count); clear with false.
    virtual void failReads(bool fail, int afterCount = 0) = 0;
    virtual void failWrites(bool fail, int afterCount = 0) = 0;
    // Writes of the system refused so far (failing or unplugged).
    virtual int refusedWrites() const = 0;

    // Unplugging removes it from enumeration, fails the open handle's I/O and
    // sends a removal event; plugging back makes it present again with the
    // same path and sends an arrival event.
    virtual void unplug() = 0;
    virtual void plug() = 0;
    virtual bool isPlugged() const = 0;
    // True while a handle of the system holds the device open.
    virtual bool isOpen() const = 0;
};

class EmulatedBackend : public Backend {
public:
    EmulatedBackend();
    ~EmulatedBackend() override;

    // Adds a plugged-in device; the path is unique and carries
    // "VID_vvvv&PID_pppp" (for example "emulated:hid1?VID_0689&PID_D001").
    // An arrival event is sent.
    std::shared_ptr<EmulatedDevice> addDevice(const EmulatedDeviceSpec& spec);
    // Removes the device for good (as unplugging, without a way back).
    // The device object stays usable for a test but plug() does nothing.
    void removeDevice(const std::shared_ptr<EmulatedDevice>& device);

    // Plugged-in devices in the order they were added.
    std::vector<DeviceInfo> enumerate() override;
    OpenResult open(const std::string& path) override;
    // Every source gets every event sent after its creation.
    std::unique_ptr<HotplugSource> hotplug() override;

    EmulatedBackend(const EmulatedBackend&) = delete;
    EmulatedBackend& operator=(const EmulatedBackend&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace axo::hid
