#pragma once
// The open devices of one process: a table of slots (the device index every
// other part uses), instance numbering per product id, the family's
// product-id ranges from the configuration, hot-plug queues, and the
// pass-through of item records, joystick records and output commands.
//
// Lock order: mutex_ first, then a list's own mutex. mutex_ is released
// before removeDevice runs, before a removed device closes, before
// deviceRemoved, before the full-report wait and before an arrival is queued.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOMutex.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/device/FullReportWait.h"
#include "hidcore/device/HidDevice.h"
#include "hidcore/device/HidEnumerationMgr.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/device/HotPlugNews.h"
#include "hidcore/device/WriterWakeCourier.h"
#include "hidcore/base/LockedList.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <span>
#include <thread>
#include <vector>

namespace axo {

inline constexpr int kVormelVendorId = 0x0689;

struct PidRange {
    int first = 0;  // inclusive
    int last = 0;   // inclusive
    bool operator==(const PidRange&) const = default;
};

// The built-in ranges of each family: used when nothing is configured, and
// the minimum that configured ranges are widened to.
inline constexpr std::array<PidRange, 2> kPicPidRanges{{{0xB200, 0xB201}, {0xC200, 0xC210}}};
inline constexpr std::array<PidRange, 1> kCypressPidRanges{{{0xD000, 0xD072}}};
// PIC 1, PIC 2, Cypress 1.
inline constexpr std::array<PidRange, 3> DefaultPidRanges{
    {kPicPidRanges[0], kPicPidRanges[1], kCypressPidRanges[0]}};
static_assert(DefaultPidRanges.size() == kPicPidRanges.size() + kCypressPidRanges.size());

// A program's built-in ranges, per family.
struct BuiltInPidRanges {
    std::span<const PidRange> pic;
    std::span<const PidRange> cypress;
};
// The library's, the console tester's and the plug-ins'.
inline constexpr BuiltInPidRanges kLibraryPidRanges{kPicPidRanges, kCypressPidRanges};
// The calibration tool's Cypress range ends earlier: it knows no later models.
inline constexpr std::array<PidRange, 1> kCalibrationToolCypressPidRanges{{{0xD000, 0xD065}}};
inline constexpr BuiltInPidRanges kCalibrationToolPidRanges{kPicPidRanges, kCalibrationToolCypressPidRanges};

// More configured ranges than this per family are not read.
inline constexpr int kMaxPidRangesPerFamily = 16;

struct EnumerationRequest {
    int vendorId = 0;
    int productId = 0;
    bool operator==(const EnumerationRequest&) const = default;
};

// An arrival that the listener's thread opened, with the slot it holds.
struct OpenedArrival {
    DeviceArrival arrival;
    int slot = -1;
    bool operator==(const OpenedArrival&) const = default;
};

// The instance paths of one product id (productId 0 = table unused). A
// table is given to a product id at the first add of that id and given back
// once no device of the id is open, every path it recorded has been freed by
// the system's removal and no add holds it.
struct PidPathList {
    int productId = 0;
    DevicePathTable paths;
    int addsHolding = 0;  // under the manager's mutex
};

class HidIOMgr {
public:
    // Results of addDevice, addAllDevices and removeDevice.
    static constexpr int kDeviceNotOpened = -2;  // also removeDevice: device not open
    static constexpr int kTableFull = -3;
    static constexpr int kNoMemory = -4;
    static constexpr int kNoFreeSlot = -5;
    static constexpr int kSlotBelowZero = -10;
    static constexpr int kSlotBeyondCapacity = -11;
    static constexpr int kSlotWithoutProductId = -12;
    static constexpr int kSlotWithoutInstance = -13;
    // Result of the flag setters, getPid and getDeviceSelector for a bad slot.
    static constexpr int kBadSlot = -1;
    // getHidControl, getJoystick, setHidCommand, getFullReport: 0 done, 1
    // bad slot or nothing there, or kDeviceFailed.
    static constexpr int kNothing = 1;
    // getJoystickAxisCount and the like: 0, kNothing (bad slot) or this.
    static constexpr int kNegativeValue = 2;
    static constexpr int kOpenFailed = -1;

    static constexpr int kDefaultFullReportWaitMs = 5000;
    // The largest table that open builds, whatever is asked or configured:
    // change entries and the exported change readers carry the slot in one
    // byte.
    static constexpr int kMaxDevices = 255;
    static constexpr int kAddAllScratchSlots = 50;

    // The configuration tables of the program (the library and its tools by
    // default; the plug-in passes its own).
    explicit HidIOMgr(const ConfigurationTables& tables = kLibraryConfiguration,
                      const BuiltInPidRanges& builtInRanges = kLibraryPidRanges);
    HidIOMgr(const HidIOMgr&) = delete;
    HidIOMgr& operator=(const HidIOMgr&) = delete;
    // Calls close.
    virtual ~HidIOMgr();

    // Builds the table for maxDevices (or the configured maximum when
    // larger) and starts the hot-plug listener; closeEvent (may be null) is
    // set when the listener ends. The capacity; kOpenFailed.
    int open(int maxDevices, AXOEvent* closeEvent = nullptr);
    // Stops the listener, closes every device, frees the tables, then calls
    // devicesClosed. The enumeration requests and both queues are kept.
    void close();

    // The slot; kTableFull, kNoMemory, kDeviceNotOpened, kNoFreeSlot.
    int addDevice(int vendorId, int productId, int instance);
    // Opens instances 1, 2, ... into at most min(capacity, slots.size())
    // slots, writing each slot into slots. The count written; kTableFull,
    // kNoFreeSlot.
    int addAllDevices(int vendorId, int productId, std::span<int> slots);
    // Every present device of every product-id range; with
    // requestEnumeration 1 also an enumeration request per product id. The
    // sum of the addAllDevices results.
    int addAllVormelDevices(int requestEnumeration);
    // 0; kSlotBelowZero, kSlotBeyondCapacity, kSlotWithoutProductId,
    // kSlotWithoutInstance, kDeviceNotOpened.
    int removeDevice(int slot);

    // 0; 1 no memory. A registered pair is not added twice.
    int addEnumerationRequest(int vendorId, int productId);
    int removeEnumerationRequest(int vendorId, int productId);  // 0
    // Every program that follows the hot-plug news reads it as a reader of
    // its own (HotPlugNews): the manager's own program as reader 0, others
    // as readers added for them, each of which takes every arrival and
    // removal from its start on. The readers are kept across close.
    int addNewsReader() { return news_.addReader(); }
    void dropNewsReader(int reader) { news_.dropReader(reader); }
    // Takes the reader's oldest arrival: true (outputs set) when its pair
    // was requested; false otherwise, also when it has none.
    bool checkForDeviceEnumeration(int& vendorId, int& productId, int& instance,
                                   int reader = HotPlugNews::kOwnReader);
    // Takes the reader's oldest removed slot; false when none.
    bool checkForDeviceRemoval(int& slot, int reader = HotPlugNews::kOwnReader);
    // The reader's program was given the slot's present panel: a removal of
    // the slot it has not taken (the panel before) is dropped.
    void dropQueuedRemoval(int slot, int reader) { news_.dropRemoval(reader, slot); }
    // The identity of the panel in the slot: a number given at its open
    // and never given again by this manager, so that a slot's new panel is
    // told from the one that left; 0 for an empty or bad slot.
    std::uint64_t panelAt(int slot) const;
    // From now on the listener's thread opens each requested arrival itself
    // and queues it with its slot for takeOpenedArrival, so that a thread
    // that must not wait (the simulator's) never opens a device; arrivals
    // already queued are opened now, on the calling thread. Kept across
    // close, which drops the opened arrivals not yet taken.
    void openArrivingDevices();
    // Takes the oldest arrival opened so: true (outputs set), false when none,
    // and also while the listener is adding one (the caller, the
    // simulator's thread, takes it on its next look rather than wait).
    bool takeOpenedArrival(DeviceArrival& arrival, int& slot);

    // A pass of a thread that must not wait for the device threads (the
    // simulator's): the manager's lock is taken only when it comes free
    // within a moment, then held for the pass, so that the pass's reads and
    // sends take it again without waiting. False when a device thread held
    // it throughout: the pass then leaves the devices as they are for this
    // once (their state and what they were sent stay for the next pass).
    // On a thread that may wait, it takes the lock as any caller does.
    bool beginPassHold();
    void endPassHold();
    // Passes that left the devices so, since the manager was made.
    std::uint64_t passesHeldOff() const { return passesHeldOff_.load(); }

    // While a batch is open on a thread, the commands that thread queues
    // through the item model's outputs and requestFullReport wake no
    // device's writer; the batch's end has each device that got one woken,
    // once, by a courier thread (one wake for the batch's thread). Sends
    // that wait for an answer wake at once. One batch at a time.
    void beginCommandBatch();
    void endCommandBatch();

    // The device's oldest record: 0; kNothing; kDeviceFailed (then removed).
    int getHidControl(int slot, InputRecord& record);
    int getJoystick(int slot, JoystickRecord& record);
    // Queues a command of at most 10 bytes (the rest 0): 0; kNothing (bad
    // slot or output queue full); kDeviceFailed (then removed).
    int setHidCommand(int slot, std::span<const std::uint8_t> command);
    int setHidCommand(int slot, const HidCommand& command) { return setHidCommand(slot, command.bytes); }
    // Asks for a full report and waits for its completion record (taken by
    // whichever thread reads the slot's records) up to the full-report
    // wait. The send result: 0, kNothing (also bad slot), kDeviceFailed; a
    // wait that ends because the device left, because the request could not
    // be written or because waits were abandoned gives kNothing at once. A
    // wait that runs out keeps the send result and is logged with the device.
    int getFullReport(int slot);
    // The same, with how the wait ended (kDeviceGone also when nothing was sent).
    int getFullReport(int slot, FullReportEnd& end);
    // The full reports of slots 0 to count - 1 at once, each result as
    // getFullReport gives it: every request goes out first and the answers
    // are awaited in slot order, so that the waits overlap (a start with
    // many panels waits about as long as for its slowest one).
    std::vector<int> getFullReports(int count);
    // Every full-report wait under way, and every later one until the next
    // open, ends at once: for a program that stops.
    void abandonFullReports();
    // Asks for a full report without waiting: its records are decoded by the
    // polling thread when they arrive, as the device's answer (they move no
    // control another device carries) until its completion record or at
    // most the full-report wait. The send result, as getFullReport's.
    int requestFullReport(int slot);
    // Pings every device: the OR of the send results; removes nothing.
    int pingDevices();

    // 0; kBadSlot.
    int discardInput(int slot);
    int queueInput(int slot);
    int discardJoystickInput(int slot);
    int queueJoystickInput(int slot);

    int getPid(int slot);             // kBadSlot for a bad slot
    int getDeviceSelector(int slot);  // -1 unknown or bad slot
    int getDeviceCount();
    // 0; kNothing (bad slot); kNegativeValue.
    int getJoystickAxisCount(int slot, int& count);
    int getJoystickAxisSize(int slot, int& size);
    int getJoystickButtonCount(int slot, int& count);

    // How long getFullReport waits; negative waits without limit.
    void setFullReportWait(int milliseconds) { fullReportWaitMs_ = milliseconds; }
    // Whether a thread takes and decodes the slots' records. Where none does,
    // a full report ends once its answer is queued, as nobody takes the
    // completion record before the caller.
    void setRecordsDecoded(bool decoded) { recordsDecoded_ = decoded; }
    int getFullReportWait() const { return fullReportWaitMs_; }

    // The ranges addAllVormelDevices walks, in walking order.
    std::vector<PidRange> pidRanges() const;

    // The listener's handlers (on its thread).
    void deviceArrived(const HidDevicePath& path);
    void deviceRemovedFromSystem(const HidDevicePath& path);

    // Called after a device was removed, without the mutex held; also on
    // the listener's thread. A derived class whose hook uses its own members
    // calls close() in its destructor, so that the listener has stopped
    // before those members go.
    virtual void deviceRemoved(int slot);
    // Called by close() once every device has closed, without the mutex
    // held: the next open's devices may take the same slot numbers.
    virtual void devicesClosed();

    // Advanced whenever a device queues a record or fails and whenever an
    // arrival or removal is queued: threads that wait for input sleep on it.
    const std::shared_ptr<ChangeSignal>& inputSignal() const { return inputSignal_; }

protected:
    struct DeviceSlot {
        std::unique_ptr<HidDevice> device;  // null: free slot
        int selector = -1;
        int productId = 0;
        int instance = 0;
        int openCount = 0;
        std::uint64_t panel = 0;  // see panelAt
        // Shared with a full-report wait, which runs without the mutex, and
        // with the device's writer.
        std::shared_ptr<FullReportWait> fullReport;
    };

    // Under mutex_: true when slot is inside the table and holds a device.
    bool slotHoldsDevice(int slot) const;
    int capacity() const { return capacity_; }
    int openDeviceCount() const { return openDeviceCount_; }
    // Whether the slot's device is answering its own full report now, and
    // whether a caller awaits it: its records are no moves.
    FullReportAnswer fullReportAnswer(int slot) const;
    // Under mutex_, for a slot that holds a device: queues the command,
    // holding the writer's wake while the calling thread has a batch open
    // unless `wake` is kNow.
    int queueCommand(DeviceSlot& entry, std::span<const std::uint8_t> command,
                     HidDevice::WriterWake wake = HidDevice::WriterWake::kLater);
    // Takes mutex_: queues the command on every open device and wakes their
    // writers after the lock is given up. The OR of the send results.
    int sendToEveryDevice(std::span<const std::uint8_t> command);

    // Guards the slot table and the path tables (and the item model's tables).
    mutable AXOMutex mutex_;
    int capacity_ = 0;
    int openDeviceCount_ = 0;
    std::unique_ptr<DeviceSlot[]> slots_;
    // Shared with the devices, whose threads may outlive a slot's entry,
    // and with the line reader of the console tester.
    const std::shared_ptr<ChangeSignal> inputSignal_ = std::make_shared<ChangeSignal>();

private:
    static void onArrival(const HidDevicePath& path);
    static void onRemoval(const HidDevicePath& path);

    bool allocateTables(int capacity);
    void loadConfiguration();
    bool readMaximum();
    bool loadFamilyRanges(const char* element, std::span<const PidRange> builtIn, std::vector<PidRange>& ranges);
    std::optional<int> readPid(const char* element, const char* attribute, int range,
                               std::optional<int> builtIn) const;
    void writePid(const char* element, const char* attribute, int range, int pid);
    class PathTableHold;
    std::shared_ptr<PidPathList> pathTableOf(int productId);
    bool canGiveBack(const PidPathList& table) const;
    bool isCurrent(const std::shared_ptr<PidPathList>& table) const;
    bool isTableFull() const;
    int reuseSlot(int productId, int instance);
    int countOpenInstance(int productId, int instance);
    int openInstance(int vendorId, int productId, const std::shared_ptr<PidPathList>& table, int instance);
    int removeSlot(int slot, const HidDevice* expected);
    struct AskedFullReport;
    AskedFullReport askFullReport(int slot);
    int awaitFullReport(AskedFullReport& asked, FullReportEnd& end);
    void logUnansweredFullReport(FullReportEnd end, const std::string& device);
    void queueRemoval(int slot);
    int arrivalInstance(const HidDevicePath& path);
    void openArrival(const DeviceArrival& arrival);
    // Runs operation(device, slot state) under the mutex on an occupied
    // slot; a device that answers kDeviceFailed is removed afterwards.
    template <typename Operation>
    int onDevice(int slot, int badSlot, Operation operation);
    template <typename Operation>
    int onDeviceNoRemoval(int slot, int badSlot, Operation operation);

    ConfigurationFile configuration_;
    const BuiltInPidRanges builtInRanges_;
    std::unique_ptr<HidEnumerationMgr> listener_;
    // Shared with the adds that run: see pathTableOf.
    std::shared_ptr<PidPathList[]> pathTables_;
    // Under mutex_; a set, so that a wide range's requests stay cheap.
    std::set<std::pair<int, int>> enumerationRequests_;
    HotPlugNews news_;
    bool opensArrivals_ = false;  // under mutex_
    LockedList<OpenedArrival> openedArrivals_;
    std::atomic<std::thread::id> batchThread_{};
    WriterWakeCourier writerWakes_;  // the open batch's writers
    std::uint64_t lastPanel_ = 0;  // under mutex_
    LockedList<PidRange> pidRanges_;
    bool rangesLoaded_ = false;
    std::atomic<int> fullReportWaitMs_{kDefaultFullReportWaitMs};
    std::atomic<bool> fullReportsAbandoned_{false};
    std::atomic<bool> recordsDecoded_{false};
    std::atomic<std::uint64_t> passesHeldOff_{0};
};

// beginPassHold/endPassHold for a scope (a null manager: nothing held).
class PassHold {
public:
    explicit PassHold(HidIOMgr* manager) : manager_(manager && manager->beginPassHold() ? manager : nullptr) {}
    ~PassHold() {
        if (manager_) manager_->endPassHold();
    }
    PassHold(const PassHold&) = delete;
    PassHold& operator=(const PassHold&) = delete;
    bool held() const { return manager_ != nullptr; }

private:
    HidIOMgr* const manager_;
};

// Holds the writer wakes of the calling thread's commands for its life, as
// begin/endCommandBatch do (a null manager: nothing).
class CommandBatch {
public:
    explicit CommandBatch(HidIOMgr* manager) : manager_(manager) {
        if (manager_) manager_->beginCommandBatch();
    }
    ~CommandBatch() {
        if (manager_) manager_->endCommandBatch();
    }
    CommandBatch(const CommandBatch&) = delete;
    CommandBatch& operator=(const CommandBatch&) = delete;

private:
    HidIOMgr* const manager_;
};

}  // namespace axo
