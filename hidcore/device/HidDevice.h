#pragma once
// One open USB HID device of the hardware family. A reader thread sorts its
// input reports by report id into a queue of 20-byte item records (report 2)
// and a queue of 40-byte joystick records (report 1); a writer thread sends
// queued 10-byte commands as output report 3. A device that keeps failing
// carries the failure marker, and its owner (the I/O manager) removes it.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/base/ChangeSignal.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/device/OutputReportQueue.h"
#include "hidcore/base/LockedList.h"
#include "platform/hid/HidBackend.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace axo {

// Returned by every operation of a device that has failed.
inline constexpr int kDeviceFailed = 0x7DEDFACE;

inline constexpr std::uint8_t kJoystickReportId = 1;
inline constexpr std::uint8_t kItemReportId = 2;
inline constexpr std::uint8_t kCommandReportId = 3;

inline constexpr int kItemQueueLimit = 20000;
inline constexpr int kJoystickQueueLimit = 20000;
// More consecutive failed reads (or writes) than this fail the device.
inline constexpr int kFailureLimit = 1024;

// The upper-cased paths of one product id's devices, by instance number
// (position 1 = instance 1); an empty string is a free instance. The I/O
// manager owns it; HidDevice::open grows it and records paths in it.
using DevicePathTable = LockedList<std::string>;

struct JoystickLayout {
    int axisCount = 0;
    int axisSize = 0;  // bytes per axis
    int buttonCount = 0;
};
// The joystick (report 1) layout of a device's input capabilities.
JoystickLayout joystickLayoutOf(const hid::Capabilities& capabilities);

// Paths are stored upper-cased and compared case-insensitively.
std::string upperCased(std::string text);
bool samePath(const std::string& a, const std::string& b);

class HidDevice {
public:
    // recordQueued (may be null) is notified whenever an item or joystick
    // record is queued and when the device fails, so that consumers can
    // sleep until then.
    explicit HidDevice(std::shared_ptr<ChangeSignal> recordQueued = nullptr);
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;
    // Stops both threads and closes the device; queued output is discarded.
    virtual ~HidDevice();

    // Opens instance `instance` (0 means 1) of the vendor and product id:
    // the device recorded at that position of the path table, or, when the
    // position is free, the first present matching device not yet recorded.
    // 0 opened (also when already open); 1 no matching device could be opened.
    int open(std::uint16_t vendorId, std::uint16_t productId, DevicePathTable& paths, int instance);

    // Whether a send wakes the writer now, or leaves that to a later
    // wakeWriter (so that a burst of commands costs one wake).
    enum class WriterWake { kNow, kLater };
    // Queues the command (at most kHidCommandSize bytes; the rest of the report
    // is 0) as output report 3. 0 queued; 1 queue full; kDeviceFailed.
    int send(std::span<const std::uint8_t> command, WriterWake wake = WriterWake::kNow);
    // Wakes the writer for the commands queued with WriterWake::kLater.
    void wakeWriter() { outputQueued_->set(); }
    // The writer's wake event, for a wake made on another thread; it
    // outlives the device.
    const std::shared_ptr<AXOEvent>& writerWake() const { return outputQueued_; }

    // Told of every write's outcome, on the writer's thread: the report and
    // whether it went out (false: it failed and is tried again). Empty: none.
    using WriteWatch = std::function<void(const OutputReport& report, bool written)>;
    void watchWrites(WriteWatch watch);
    // Told, on the reader's thread, when a full report's completion record
    // has been queued (every record of the answer is then queued). Empty: none.
    using AnswerWatch = std::function<void()>;
    void watchQueuedAnswers(AnswerWatch watch);

    // The oldest record into out: 0 done; 1 none queued, joystick input not
    // queued, or out too small; kDeviceFailed.
    int popInputRecord(std::span<std::uint8_t> out);
    int popJoystickRecord(std::span<std::uint8_t> out);

    void discardInput() { discardItems_ = true; }
    void queueInput() { discardItems_ = false; }
    void queueJoystickInput() { queueJoystick_ = true; }
    void discardJoystickInput() { queueJoystick_ = false; }

    const std::string& getPath() const { return path_; }
    int getJoystickAxisCount() const { return layout_.axisCount; }
    int getJoystickAxisSize() const { return layout_.axisSize; }
    int getJoystickButtonCount() const { return layout_.buttonCount; }

private:
    bool openIfMatching(const std::string& path, std::uint16_t vendorId, std::uint16_t productId);
    void startThreads();
    void close();
    bool isFailed() const { return failure_.load() == kDeviceFailed; }
    void countFailure(int& consecutiveFailures);
    void signalRecordQueued();
    void handleReport(std::span<const std::uint8_t> report);
    void queueJoystickRecord(std::span<const std::uint8_t, kJoystickRecordSize> record);

    static std::uint32_t runReader(void* device);
    static std::uint32_t runWriter(void* device);
    void readLoop();
    void writeLoop();
    void tellWriteOutcome(const OutputReport& report, bool written);
    static bool endsFullReport(const InputRecord& record);
    void tellQueuedAnswer();

    std::atomic<bool> discardItems_{false};
    std::atomic<bool> queueJoystick_{false};
    bool opened_ = false;
    std::atomic<int> failure_{0};
    std::string path_;
    std::unique_ptr<hid::Handle> handle_;
    std::vector<std::uint8_t> inputReport_;  // the reader's buffer
    JoystickLayout layout_;

    OutputReportQueue outputQueue_;
    std::mutex writeWatchLock_;
    WriteWatch writeWatch_;  // under writeWatchLock_
    AnswerWatch answerWatch_;  // under writeWatchLock_
    LockedList<std::unique_ptr<InputRecord>> itemQueue_;
    LockedList<std::unique_ptr<JoystickRecord>> joystickQueue_;
    std::optional<JoystickRecord> lastJoystickRecord_;  // the reader's own

    // The events outlive the threads that wait on them.
    AXOEvent readerStop_;
    AXOEvent writerStop_;
    const std::shared_ptr<AXOEvent> outputQueued_ = std::make_shared<AXOEvent>();
    const std::shared_ptr<ChangeSignal> recordQueued_;
    AXOThread reader_;
    AXOThread writer_;
};

}  // namespace axo
