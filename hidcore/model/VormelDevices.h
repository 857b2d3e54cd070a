#pragma once
// The item model: the I/O manager plus the latest state of every input item,
// which device carries which item, the process's change queue, the trim and
// firmware state, and the polling thread that decodes every device's records
// into them. Readers use the getters (results kAbsent, kUnchanged,
// kChanged); outputs go to every device that carries the item.
//
// Locks: the manager's mutex guards the item states and the trim state; the
// device lists, the firmware lists and the change queue lock themselves and
// are taken inside the mutex, never around it. A record is prepared without
// the mutex (unpacked; an announcement's device lists updated) and its
// effect on the states published under it.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOMutex.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/FirmwareInfoList.h"
#include "hidcore/device/HidIOMgr.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/model/ItemDecoder.h"
#include "hidcore/model/ItemDeviceLists.h"
#include "hidcore/model/ShownOutputs.h"
#include "hidcore/base/LockedList.h"

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace axo {

// Getter results.
inline constexpr int kAbsent = 0;     // no device carries the item
inline constexpr int kUnchanged = 1;  // present, unchanged since the last read
inline constexpr int kChanged = 2;    // present, changed since the last read (change readers: an entry)

// Results of Create.
inline constexpr int kNoDeviceTable = -1;
inline constexpr int kNoFirmwareLists = -2;

// The wait of an acknowledged send, per device.
inline constexpr int kAcknowledgementTimeoutMs = 250;
// The polling thread's wait between passes and its ping period.
inline constexpr int kPollIntervalMs = 10;
inline constexpr int kPingEveryPasses = 701;

// Copies of the item records taken, per slot (text mode only).
using RawRecordList = LockedList<std::unique_ptr<InputRecord>>;

// What a kind of send reports for a slot it cannot serve (the outputs' own).
struct SendFailureMessages;

class VormelDevices : public HidIOMgr {
public:
    // The configuration tables of the program, as for HidIOMgr.
    explicit VormelDevices(const ConfigurationTables& tables = kLibraryConfiguration);
    ~VormelDevices() override;

    // --- frame and polling -------------------------------------------------

    // After HidIOMgr::open: clears the tables and starts the polling
    // thread. The trim settings keep what was set since the open (the
    // defaults unless a setter ran): they are set to the defaults when the
    // instance is made and when its devices close. maxQueuedChanges: negative no limit, 0
    // queue nothing. 0; kNoDeviceTable; kNoFirmwareLists (nothing started).
    int Create(int maxQueuedChanges);
    // Takes and decodes at most one record of the slot: true when one was
    // taken and accepted.
    bool processInputRecord(int slot);
    // Appends a change to the process's change queue, subject to the limit.
    void queueChange(std::uint8_t slot, std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);
    // Forgets the slot in every list (after HidIOMgr::removeDevice).
    void deviceRemoved(int slot) override;
    // Forgets every slot (after HidIOMgr::close): the item lists, the
    // firmware, the trim settings and curves, the layout and the copied
    // records of the closed devices, so that the next open's devices
    // inherit none of them.
    void devicesClosed() override;
    int stopPolling();     // 0
    int restartPolling();  // 0
    // Pins an item of class 1, 2, 3 or 10 to one slot (kNoOwner: any).
    // 0; 1 for a bad selector or item; other classes 0, nothing changed.
    int setItemOwner(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, int slot);
    // Pins a digital control to several slots (at least one): their records
    // count by the rule of the control's kind (SharedSwitch.h), others'
    // none. 0; 1 for a bad selector or item, or no slot.
    int setDigitalControlOwners(std::uint8_t selector, std::uint16_t item, std::span<const int> slots);
    int setAnalogControlClipping(std::uint8_t on);  // 0
    void clearChangeQueue();

    // --- change reading ------------------------------------------------------

    // The oldest change: kChanged, or 0 when the queue is empty (outputs untouched).
    int getChangedItem(std::uint8_t& itemClass, std::uint8_t& selector, std::uint16_t& item);
    int getChangedDeviceItem(std::uint8_t& slot, std::uint8_t& itemClass, std::uint8_t& selector,
                             std::uint16_t& item);
    // The oldest change of one slot; the others stay in order.
    int getChangedItemForDevice(int slot, std::uint8_t& itemClass, std::uint8_t& selector, std::uint16_t& item);
    // Classes 1, 2, 3, 10: 2 changed since the previous call, 1 not, 0 never
    // changed and never read; other classes 0.
    int getChangeStatusForClass(std::uint8_t itemClass);

    // --- item getters: kAbsent (outputs untouched), kUnchanged, kChanged ----

    int getAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& format,
                         std::uint16_t& min, std::uint16_t& max, std::uint16_t& centre1, std::uint16_t& centre2);
    // The presses counted since the last read; cleared by the read.
    int getDigitalControlAsAButtonRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses,
                                         std::uint8_t& row, std::uint8_t& column);
    int getDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses);
    int getDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                         std::uint8_t& row, std::uint8_t& column);
    int getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position);
    int getDigitalControlAsASwitchRowColXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                             std::uint8_t& extra, std::uint8_t& row, std::uint8_t& column);
    int getDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                       std::uint8_t& extra);
    // The steps accumulated since the last read; cleared by the read.
    int getDigitalEncoderRowCol(std::uint8_t selector, std::uint16_t item, std::int32_t& count1,
                                std::int32_t& count2, std::uint8_t& row, std::uint8_t& column);
    int getDigitalEncoder(std::uint8_t selector, std::uint16_t item, std::int32_t& count1, std::int32_t& count2);
    int getCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state, std::uint8_t& row,
                                std::uint8_t& column);
    int getCircuitBreaker(std::uint8_t selector, std::uint16_t item, std::uint8_t& state);
    // The slot of the device whose record set the digital control's
    // position last (of several that carry it, the one that holds it); -1
    // before any, when absent, or once that device is removed and no other
    // holds it.
    int getDigitalControlSlot(std::uint8_t selector, std::uint16_t item);
    // The digital control's position as the devices that carry it show it
    // together, without taking its change; -1 when no device carries it.
    int digitalControlPosition(std::uint8_t selector, std::uint16_t item);
    // Grows whenever a device list of an analog or digital control changes
    // (an announcement or first record of a device, a removal).
    std::uint64_t controlDeviceListChanges() const;
    // Equipment index 0 (the rudder pedals): 0 removed, 1 added.
    int getEquipmentStatus(std::uint8_t index, std::uint8_t& status);
    std::uint8_t getDeviceLayout() const;
    // The layout selection the slot's own reports carried; none when they carried none.
    std::optional<std::uint8_t> getLayoutOfSlot(int slot) const;

    // --- support queries ---------------------------------------------------

    // Classes 1, 2, 3, 10. A bad or empty slot is reported to the message callback.
    bool deviceHasItem(int slot, std::uint8_t itemClass, int selector, std::uint16_t item);
    // The lowest selector under which the slot carries the item (classes 1, 2, 3, 10); -1.
    int getSelectorForItem(int slot, std::uint8_t itemClass, std::uint16_t item);
    // The lowest selector under which the slot announced the output (classes
    // 6 to 9, 11, 12; a group blank's id under class 255 answers 0); -1.
    int getSelectorForOutput(int slot, std::uint8_t itemClass, std::uint16_t item);
    bool isItemSupported(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);  // 1, 2, 3, 10
    bool isActuatorSupported(std::uint8_t selector, std::uint16_t item);
    bool isAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item);
    bool isAnnunciatorSupported(std::uint8_t selector, std::uint16_t item);
    bool isDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item);
    bool isIlluminatorSupported(std::uint8_t selector, std::uint16_t item);
    bool isIndicatorSupported(std::uint8_t selector, std::uint16_t item);
    // Index: selector times 15 plus the blank or test id; 300 or more is false.
    bool isBlankingSupported(std::uint16_t blankIndex);
    bool isTestingSupported(std::uint16_t testIndex);
    // A snapshot of the slots that announced the blank index, newest first.
    ItemDeviceList blankingDeviceList(std::uint16_t blankIndex);
    // A snapshot of the item's device slots, newest first, for classes 1, 2,
    // 3 and 6 to 12 (class 11: the slots of its range entries, in order).
    ItemDeviceList itemDeviceList(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);
    // The same into `out`, keeping its room (the flight loop takes item
    // lists many times a pass).
    void itemDeviceListInto(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, ItemDeviceList& out);
    // A snapshot of an analog display's entries, in announcement order.
    AnalogDisplayList analogDisplayLimits(std::uint8_t selector, std::uint16_t item);
    // Copies min and max of the first capacity entries; the number copied.
    int getAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, std::int32_t* mins, std::int32_t* maxs,
                               int capacity);
    // The min and max that the slot announced for the analog display, its
    // first entry where it announced it twice: 1, or 0 with both set to 0
    // when it did not (a bad slot is reported to the message callback).
    int getAnalogDisplayLimitsForDevice(int slot, std::uint8_t selector, std::uint16_t item, std::int32_t* min,
                                        std::int32_t* max);

    // --- outputs: the OR of the per-device send results (0 queued, 1 queue
    // full or no acknowledgement, kDeviceFailed); 0 when no device carries
    // the item. The leading device argument is ignored. ----------------------

    // Sends to each slot of the list (a snapshot), newest first.
    int sendCommandToList(std::span<const int> slots, const HidCommand& command, int length = kHidCommandSize);
    // The same one device at a time, each waiting up to
    // kAcknowledgementTimeoutMs for the event. On the polling thread, which
    // alone could deliver the acknowledgement, it neither waits nor resets
    // the event (a caller may be waiting on it).
    int sendEventCommandToList(std::span<const int> slots, AXOEvent& acknowledgement, const HidCommand& command,
                               int length = kHidCommandSize);

    int turnOnAnnunciator(int device, std::uint8_t selector, std::uint16_t item);
    int turnOffAnnunciator(int device, std::uint8_t selector, std::uint16_t item);
    int turnOnIndicator(int device, std::uint8_t selector, std::uint16_t item);
    int turnOffIndicator(int device, std::uint8_t selector, std::uint16_t item);
    int setIndicator(int device, std::uint8_t selector, std::uint16_t item, std::uint8_t value);
    // A value with bits 8-15 set goes as 16 bits.
    int setIndicatorByItem(int device, std::uint8_t item, std::uint8_t selector, int value);
    int setLandingGearIndicators(int device, int a, int b, int c);
    int setMarkerBeaconIndicators(int device, std::uint8_t value);
    int setIlluminator(int device, std::uint8_t selector, std::uint16_t item, std::uint8_t value);
    int notifyDigitalControlOperated(int device, std::uint8_t selector, std::uint16_t illuminatorItem,
                                     std::uint16_t digitalItem, std::uint8_t value);
    int setActuator(int device, std::uint8_t selector, std::uint16_t item, std::uint16_t value);
    int setActuatorWord(int device, std::uint16_t item, std::uint8_t selector, std::uint16_t value);
    int setPitchTrimControl(int device, std::uint16_t value);
    int setElevatorTrim(int device, std::uint16_t value);
    int tripCircuitBreaker(int device, std::uint8_t selector, std::uint16_t item);
    int resetCircuitBreaker(int device, std::uint8_t selector, std::uint16_t item);
    int clearCircuitBreaker(int device, std::uint8_t selector, std::uint16_t item);
    int encodeDigitalDisplay(int device, std::uint8_t selector, std::uint16_t item, int number, int digitCount,
                             int decimalPosition, std::uint8_t flag);
    int encodeDigitalDisplayString(int device, std::uint8_t selector, std::uint16_t item, std::string_view text,
                                   int decimalPosition, std::uint8_t flag);
    int blankDevice(int device, std::uint8_t blankIndex);
    int testDevice(int device, std::uint8_t testIndex);
    // Each device's gauge between its own raw ends: perMille 0 its min, 1000 its max.
    int setAnalogDisplay(std::uint8_t selector, std::uint16_t item, int perMille);
    // A raw value to the n-th (from 0) device of the gauge, or its first.
    int setAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int n, int raw);
    // --- what the outputs show, for panels that come later -----------------

    // Sends again the last command of every output (lamps, indicators,
    // illuminators, actuators, digital displays, gauges, group blanks; not
    // breakers or tests), in the order they were last sent, to every device
    // that carries it (a refresh). The OR of the send results.
    int resendShownOutputs();
    // One bit per slot of the table.
    using SlotSet = std::bitset<HidIOMgr::kMaxDevices>;
    // The same to the slots of `awaiting` whose full report has come in,
    // each only what it carries, so that a panel plugged in or plugged back
    // shows what the others show; their bits are cleared. Full reports of
    // other slots are passed over. When a device refused a command (its
    // queue full) its slot stays for the next call.
    int showOutputsToReportedDevices(SlotSet& awaiting);
    // The number of outputs kept.
    std::size_t shownOutputCount() const { return shown_.size(); }

    // {255, subCode, value} to every open device.
    int setMetadata(std::uint8_t subCode, std::uint8_t value);
    // METADATA_PING to every open device.
    int pingDevices();

    // --- trim settings ------------------------------------------------------

    // Acknowledged; then 1 unless the devices' replies left exactly these limits.
    int setElevatorTrimLimits(std::uint16_t min, std::uint16_t max);
    TrimLimits getElevatorTrimLimits();
    int setElevatorTrimPreset(int device, std::uint16_t preset);
    int setAileronTrimPreset(int device, std::uint16_t preset);
    int setRudderTrimPreset(int device, std::uint16_t preset);
    int setElevatorTrimTravelTime(std::uint16_t time);
    int setAileronTrimTravelTime(std::uint16_t time);
    int setRudderTrimTravelTime(std::uint16_t time);
    int getElevatorTrimTravelTime(std::uint16_t& time);  // 0
    int getAileronTrimTravelTime(std::uint16_t& time);
    int getRudderTrimTravelTime(std::uint16_t& time);
    // Hand turns times 100; acknowledged by the axis's limits report.
    int setElevatorTrimHandTurns(std::uint16_t turns);
    int setAileronTrimHandTurns(std::uint16_t turns);
    int setRudderTrimHandTurns(std::uint16_t turns);
    int getElevatorTrimHandTurns(std::uint16_t& turns);  // 0
    int getAileronTrimHandTurns(std::uint16_t& turns);
    int getRudderTrimHandTurns(std::uint16_t& turns);
    // Per mille of the elevator's limits span; acknowledged by the takeoff-range report.
    int setElevatorTrimTakeoffRange(int lowPerMille, int highPerMille);
    int getElevatorTrimTakeoffRange(int& lowPerMille, int& highPerMille);  // 0
    // 0.0 while the wheel's curve is not built.
    float aileronTrimCurveValue(int position);
    float rudderTrimCurveValue(int position);

    // --- the elevator's trim settings for a thread that must not wait -------
    // Stored as by the setters above, but the call returns at once. The
    // requested sends go out in the order requested; an acknowledged one
    // goes to one device at a time, the next once the previous device has
    // acknowledged or kAcknowledgementTimeoutMs have passed. Each call of
    // serviceTrimRequests (and of a request) sends what is due without
    // waiting. A request of a kind already waiting to begin is folded into
    // it: the stored value at its beginning is what goes out.
    void requestElevatorTrimHandTurns(std::uint16_t turns);
    void requestElevatorTrimTravelTime(std::uint16_t time);
    void requestElevatorTrimTakeoffRange(int lowPerMille, int highPerMille);
    // True while requests remain.
    bool serviceTrimRequests();
    // The send results of the requests finished since the last call, ORed
    // (1 for a device that did not acknowledge in time).
    int takeTrimRequestResults();
    // The time the acknowledgement bounds of the requests are measured in.
    using AcknowledgementClock = std::function<std::chrono::steady_clock::time_point()>;
    void setAcknowledgementClock(AcknowledgementClock clock);

    // --- firmware queries: copies; none for a bad slot or before Create ------

    std::optional<FirmwareDateRecord> getFwDate(int slot);
    std::optional<FirmwareVersionRecord> getFwVersion(int slot);
    int getSlaveCount(int slot);
    // n counts from 1; none while the main unit has not reported.
    std::optional<FirmwareDateRecord> getSlaveFwDate(int slot, int n);
    std::optional<FirmwareVersionRecord> getSlaveFwVersion(int slot, int n);

    // The polling thread routine: 1 for a null argument, else 0 when stopped.
    static int HIDIOPollingThread(VormelDevices* devices);

protected:
    // Text mode: one list per device slot of copies of every record the
    // polling thread takes, appended before the record is decoded. Call
    // before Create; false when the lists could not be allocated (text mode
    // stays off).
    bool createRawRecordLists();
    bool isTextMode() const { return !rawRecordLists_.empty(); }
    // Null outside the table or outside text mode.
    RawRecordList* rawRecordList(int slot);
    // Called on the polling thread for every record taken, before it is
    // decoded; in text mode appends a copy to the slot's raw-record list.
    virtual void recordTaken(int slot, const InputRecord& record);

private:
    enum class Take { kNone, kAccepted, kRejected };
    Take takeRecord(int slot);
    void runPasses();
    bool servePass();
    void countPassTowardsPing();
    bool sleepUntilARecordComes(std::uint64_t seen);
    void apply(const DecodeOutcome& outcome);
    void logArrivedElsewhere(const ArrivedElsewhere& arrived);
    void publishCurve(const TrimCurveRequest& request);
    void startPolling();
    bool onPollingThread() const;
    bool slotInTable(int slot, const char* caller);

    // An output's command is kept as what it shows; a notice is not.
    enum class Shown : std::uint8_t { kKept, kNotice };
    int sendToItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, const HidCommand& command,
                   Shown shown = Shown::kKept);
    int sendToList(std::span<const int> slots, const HidCommand& command, int length = kHidCommandSize);
    // The slots a replay reaches (null: every carrier).
    using ReplaySlots = SlotSet;
    static bool isReplayedTo(const ReplaySlots& slots, int slot) {
        return slot >= 0 && slot < HidIOMgr::kMaxDevices && slots.test(static_cast<std::size_t>(slot));
    }
    int sendGauge(std::uint8_t selector, std::uint16_t item, int perMille, const ReplaySlots* only);
    int replayShownOutputs(const ReplaySlots* only);
    // Under mutex_, on the polling thread: the slot's full report is in.
    void noteReported(int slot);
    int sendToOpenDevices(const HidCommand& command);
    int sendToSlot(int slot, const HidCommand& command, int length, const SendFailureMessages& messages);
    bool deviceReady(int slot, const SendFailureMessages& messages, int& result);
    // The writer's wake is held by an open command batch unless `wake` is kNow.
    int sendBytes(int slot, const HidCommand& command, int length,
                  HidDevice::WriterWake wake = HidDevice::WriterWake::kLater);
    // One device's turn of an acknowledged send: resets the event (when
    // given) and sends; false when the slot holds no device. A caller that
    // waits for the answer wakes the writer at once.
    bool sendForAcknowledgement(int slot, AXOEvent* acknowledgement, const HidCommand& command, int length,
                                int& result, HidDevice::WriterWake wake);
    template <typename Read>
    int readItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, Read read);
    int sendTrimCommand(TrimAxis axis, const HidCommand& command, bool acknowledged);
    int sendTakeoffRange();
    HidCommand storeTrimTravelTime(TrimAxis axis, std::uint16_t time);
    HidCommand storeTrimHandTurns(TrimAxis axis, std::uint16_t turns);
    void storeTakeoffRange(int lowPerMille, int highPerMille);
    HidCommand takeoffRangeCommand();

    enum class TrimRequestKind : std::uint8_t { kHandTurns, kTravelTime, kTakeoffRange };
    struct TrimRequest {
        TrimRequestKind kind = TrimRequestKind::kHandTurns;
        TrimAxis axis = kElevatorAxis;
        bool begun = false;
        HidCommand command;
        ItemDeviceList slots;
        std::size_t next = 0;  // the next slot of slots to send to
        bool waiting = false;  // for the acknowledgement of slots[next - 1]
        std::chrono::steady_clock::time_point deadline;
        int result = 0;
    };
    void queueTrimRequest(TrimRequestKind kind, TrimAxis axis);
    void beginTrimRequest(TrimRequest& request);
    bool moveTrimRequestOn(TrimRequest& request);
    AXOEvent* acknowledgementOf(const TrimRequest& request);
    int setTrimTravelTime(TrimAxis axis, std::uint16_t time);
    int setTrimHandTurns(TrimAxis axis, std::uint16_t turns);
    int setTrimPreset(TrimAxis axis, std::uint16_t preset);
    TrimAxisState trimAxisState(TrimAxis axis);
    float trimCurveValue(const std::unique_ptr<TrimCurve>& curve, int position);
    template <typename Record, typename Pick>
    std::optional<Record> firmwareRecord(int slot, int n, Pick pick);

    ItemModelState state_;
    std::atomic<int> changeQueueLimit_{0};

    AXOEvent stopEvent_;
    // Set with a notify of inputSignal() by stopPolling, so that the idle sleep ends too.
    std::atomic<bool> pollingStopAsked_{false};
    AXOThread pollingThread_;
    std::atomic<std::thread::id> pollingThreadId_{};

    std::array<AXOEvent, kTrimAxisCount> trimAcknowledged_;
    AXOEvent takeoffAcknowledged_;

    // Taken around the manager's mutex, never inside it, except by a pass
    // that holds it (PassHold): in the plug-ins only the simulator's thread
    // makes trim requests, so no other thread holds it meanwhile.
    AXOMutex trimRequestsMutex_{AXOMutex::Hold::kBrief};
    std::deque<TrimRequest> trimRequests_;
    int trimRequestResults_ = 0;
    AcknowledgementClock acknowledgementClock_ = [] { return std::chrono::steady_clock::now(); };

    std::vector<std::unique_ptr<RawRecordList>> rawRecordLists_;

    ShownOutputs shown_;
    SlotSet reportedSlots_;  // under mutex_: the full reports in since the last showOutputsToReportedDevices
    // Under mutex_: the empty slots whose absence was logged, until a look finds a device there
    // again, so that a caller that goes on asking about a panel gone fills no log.
    SlotSet absenceTold_;
    bool firstTellOfAbsence(int slot);
};

}  // namespace axo
