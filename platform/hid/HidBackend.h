#pragma once
// The HID layer: what the device core needs of the machine's HID devices.
//
// Paths are opaque text that contains "VID_vvvv&PID_pppp" (four upper-case
// hex digits each). The core stores paths upper-cased, so every backend
// resolves a path case-insensitively.
//
// Two backends implement this interface: hidraw (real hardware) and emulated
// (in-process virtual devices for tests and demonstrations). Both hand out
// handles built on one file-descriptor read and write implementation.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace axo::hid {

// One present HID interface, as enumeration lists it.
struct DeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

struct Attributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
};

// An input value (axis) capability of a report.
struct ValueCap {
    std::uint8_t reportId = 0;  // 0 when the device uses no report ids
    std::uint16_t usagePage = 0;
    bool isRange = false;
    std::uint16_t usage = 0;     // when !isRange
    std::uint16_t usageMin = 0;  // when isRange
    std::uint16_t usageMax = 0;  // when isRange
    std::uint16_t bitSize = 0;   // bits of one value
    std::uint16_t reportCount = 1;
};

// An input button capability of a report.
struct ButtonCap {
    std::uint8_t reportId = 0;
    std::uint16_t usagePage = 0;
    bool isRange = false;
    std::uint16_t usage = 0;
    std::uint16_t usageMin = 0;
    std::uint16_t usageMax = 0;
};

struct Capabilities {
    // Largest report of each direction plus the report-id byte.
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
    std::vector<ValueCap> inputValueCaps;
    std::vector<ButtonCap> inputButtonCaps;
};

enum class IoStatus { ok, timeout, error };

struct ReadResult {
    IoStatus status = IoStatus::error;
    std::size_t bytes = 0;  // bytes read, report id included, when ok
};

// One open HID interface. Byte 0 of every report is its report id.
class Handle {
public:
    virtual ~Handle() = default;
    virtual const Attributes& attributes() const = 0;
    // Empty when the device's capabilities could not be read.
    virtual const std::optional<Capabilities>& capabilities() const = 0;
    // Waits up to timeout for one input report; a negative timeout waits
    // without limit. The report keeps its own length (bytes may be less than
    // the buffer); a longer one is cut to the buffer.
    virtual ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
    // Writes one output report whole; timeout when the device took nothing
    // within a second.
    virtual IoStatus write(std::span<const std::uint8_t> report) = 0;
    // Wakes a read that is waiting (also one without limit) and makes every
    // later read return timeout at once: for an owner about to stop the
    // thread that reads. A write waiting for room (a device that takes
    // nothing) ends the same way. Any thread may call it.
    virtual void interruptReads() = 0;
};

struct HotplugEvent {
    enum class Kind { arrival, removal };
    Kind kind = Kind::arrival;
    std::string path;  // the same path that enumeration gives
};

// A source of arrival and removal events.
class HotplugSource {
public:
    virtual ~HotplugSource() = default;
    // Waits up to timeout for the next event; a negative timeout waits
    // without limit. Empty on time-out and once interrupted.
    virtual std::optional<HotplugEvent> wait(std::chrono::milliseconds timeout) = 0;
    // Wakes a wait under way (also one without limit) and makes every later
    // wait return empty at once: for an owner about to stop the thread that
    // waits, which then sleeps without a timeout. Any thread may call it.
    virtual void interrupt() = 0;
};

struct OpenResult {
    std::unique_ptr<Handle> handle;  // null on failure
    // Why, when handle is null; with a handle, why it has no capabilities
    // (a report descriptor refused), so the device opens as a failed one.
    std::string error;
    // The device is not there (any more): unplugged between its enumeration
    // and its open, not refused; nothing the user could mend.
    bool gone = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    // The present HID interfaces, in a stable order.
    virtual std::vector<DeviceInfo> enumerate() = 0;
    virtual OpenResult open(const std::string& path) = 0;
    // A new, independent event source; null when the backend has none.
    virtual std::unique_ptr<HotplugSource> hotplug() = 0;
};

// The process's backend: chosen on first use from AXO_HID ("hidraw", the
// default also when unset or empty, or "emulated"), or the one a test
// installed. Any other value is refused: the backend then has no devices and
// backendRefusal() says why, naming the two values. The reference of backend() stays valid until the next
// installBackend; code that keeps the backend holds sharedBackend().
Backend& backend();
std::shared_ptr<Backend> sharedBackend();
// Why the AXO_HID value was refused; empty when it named a backend (or a
// test installed one, or none has been chosen yet).
std::string backendRefusal();

// Replaces the process's backend (tests install an emulated one); null
// restores the choice by AXO_HID.
void installBackend(std::shared_ptr<Backend> backend);

}  // namespace axo::hid
