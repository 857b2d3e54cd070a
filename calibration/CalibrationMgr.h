#pragma once
// The calibration dialogue with one open device: calibration mode, the
// list of the device's calibratable items, and the points, finalizing and
// aborting of the current item. A report thread of the manager's own reads
// the device's records, decodes the calibration answers and follows the live
// value of the current item's analog control.
//
// Threads: the report thread, the dialog's GUI thread and its calibration
// procedure thread. Requests and answers meet through auto-reset events
// (each request resets its answer's event before sending); every field that
// more than one thread touches is atomic or guarded by the manager's lock.
// The item requests (point, finalize, abort) are answered by one kind of
// record that names no request: only one of them is outstanding at a time,
// so that every response has one waiter, and the procedure takes a point's
// outcome from the point's own request rather than waiting for it again.

#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "calibration/CalibrationItem.h"
#include "calibration/CalibrationProtocol.h"
#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/base/LockedList.h"
#include "hidcore/device/HidIOMgr.h"

namespace axo {

// True when the auto-reset event is signalled; it stays signalled.
bool isEventSet(AXOEvent& event);

class CalibrationMgr {
public:
    static constexpr int kDefaultAnswerWaitMs = 5000;
    static constexpr int kNoManager = 1;  // startPolling without a device manager
    static constexpr int kDefaultValueMax = 1023;
    // A status no device reports: nothing seen yet.
    static constexpr std::uint8_t kNoEquipmentStatus = 100;

    CalibrationMgr() = default;
    CalibrationMgr(const CalibrationMgr&) = delete;
    CalibrationMgr& operator=(const CalibrationMgr&) = delete;
    // Aborts a current item that has begun (a partial calibration is never
    // stored), leaves calibration mode (also when a mode-on went unanswered:
    // the device may take it late) and stops the report thread.
    virtual ~CalibrationMgr();

    // 0; kNoManager when ioMgr is null.
    int startPolling(HidIOMgr* ioMgr, int deviceIndex);

    bool enterCalibrationMode();
    bool leaveCalibrationMode();
    // True when the list ended in time and holds an item.
    bool listItems();
    // A newer device choice came: the mode-on and list requests waiting now
    // or asked later end at once, unanswered (any thread).
    void abandonSetup();

    // 0; SOFTWARE_FAIL_NULL_ITEM past the end; SOFTWARE_FAIL_ITEM_ALREADY_SET
    // while the current item is being calibrated.
    int firstItem();
    int nextItem();
    // Makes the item of that kind and number current wherever the list holds
    // it now (an item reported late goes to the front); the same results.
    int selectItem(std::uint16_t kind, std::uint8_t number);
    // The current item's label (valid until the next call); null without one.
    const char* itemLabel();
    // The current item, null without one. Items live as long as the manager.
    CalibrationItem* currentItem() const { return currentItem_.load(); }

    int requestFullReport();

    // Prepares the next point: 0 with the prompt in text (a buffer of
    // textSize >= kPromptBufferSize characters), item and value set;
    // kNoFurtherPoint; kNoProcedure; 49, 50 (no buffer), 51.
    static constexpr int kPromptBufferSize = 1000;
    int nextPrompt(CalibrationItem*& item, char* text, int& value, int textSize = kPromptBufferSize);
    // Sends the current point: 0 or a result code (49 without a current item).
    int calibratePoint();
    // Until the user acted on the point and the point's request ended, or
    // stopEvent is set: 0 point done, 53 cancelled or stopped, 48 the point
    // failed or timed out.
    int waitForPoint(AXOEvent& stopEvent);
    int finalizeItem();
    // 0 or a result code; 48 when the abort was not sent or not answered.
    int abortItem();
    int setPoint(int point);
    int sendItemCommand(std::uint8_t itemClass, std::uint16_t item, int value);
    void resetValueRange();

    int valueMin() const { return valueMin_.load(); }
    int valueMax() const { return valueMax_.load(); }
    int valueCurrent() const { return valueCurrent_.load(); }
    int deviceIndex() const { return deviceIndex_; }
    bool equipmentChanged() const { return equipmentChanged_.load(); }
    void clearEquipmentChanged() { equipmentChanged_.store(false); }
    bool inCalibrationMode() const { return inCalibrationMode_.load(); }
    int itemCount() const { return itemCount_.load(); }
    int listedItems() const { return items_.count(); }
    // The item at a 1-based position of the list (newest first), null outside.
    CalibrationItem* itemAt(int position) const;

    // What the report thread does with one record the device sent.
    void dispatchReport(const InputRecord& record);

    // How long every request waits for its answer (kDefaultAnswerWaitMs).
    void setAnswerWait(int milliseconds) { answerWaitMs_ = milliseconds; }

    // The last equipment status any manager saw (kNoEquipmentStatus: none).
    static std::uint8_t lastEquipmentStatus();
    static void forgetEquipmentStatus();

private:
    using ItemList = LockedList<std::shared_ptr<CalibrationItem>>;

    static std::uint32_t reportThread(void* manager);
    void pollReports();
    void dispatchCalibration(const InputRecord& record);
    void addItem(const InputRecord& record, std::uint8_t number, std::int32_t pointCount);
    void addAnalogItems(const InputRecord& record);
    CalibrationItem* findItem(std::uint16_t kind, std::uint8_t number) const;
    // The item numbers of one kind that are listed.
    std::bitset<256> listedNumbers(std::uint16_t kind) const;
    void noteEquipment(std::uint8_t status);

    int send(const CalibrationCommand& command);
    bool switchMode(bool on);
    void takeBackModeOn();
    // The item becomes current with its value range and first point's command;
    // without one, SOFTWARE_FAIL_NULL_ITEM and the range is reset.
    int makeCurrent(CalibrationItem* item);
    // Sends the item request and waits for its response, one request at a
    // time: the response's result, none when it did not come.
    std::optional<int> requestResult(const CalibrationCommand& command);
    // The parts of a request, under the request lock the caller holds.
    int sendRequest(const CalibrationCommand& command);
    std::optional<int> awaitResponse();
    int responseResult() const;
    int sendPoint(CalibrationItem& current);
    // Ends the point's request with its result (waitForPoint takes it).
    int endPoint(int result);
    std::optional<int> itemCommand(CalibrationItem& current, std::uint8_t point);
    void dropCurrentItem();
    CalibrationCommand commandNow() const;
    void setValueRange(const CalibrationItem& item);

    AXOThread pollThread_;
    AXOEvent pollStopEvent_;
    int deviceIndex_ = -1;
    HidIOMgr* ioMgr_ = nullptr;
    AXOEvent doneEvent_;
    AXOEvent modeEvent_;
    AXOEvent responseEvent_;
    AXOEvent fullReportEvent_;
    AXOEvent actionEvent_;
    AXOEvent pointEndedEvent_;  // a point's request has its result
    std::atomic<bool> fullReportPending_{false};
    std::atomic<bool> equipmentChanged_{false};
    std::atomic<std::uint8_t> modeState_{0};
    std::atomic<CalibrationItem*> currentItem_{nullptr};
    std::atomic<int> valueCurrent_{-1};
    std::atomic<int> valueMin_{0};
    std::atomic<int> valueMax_{kDefaultValueMax};
    std::atomic<std::uint16_t> valueItemId_{0};
    std::atomic<bool> calibrating_{false};
    std::atomic<bool> inCalibrationMode_{false};
    std::atomic<bool> setupAbandoned_{false};
    // A mode-on was sent and neither its answer nor a mode-off followed.
    std::atomic<bool> modeOnUnanswered_{false};
    std::atomic<int> answerWaitMs_{kDefaultAnswerWaitMs};
    std::atomic<int> pointResult_{0};
    // Held from an item request's send to the end of its wait.
    std::mutex requestMutex_;

    // Guards command_ and response_.
    mutable std::mutex mutex_;
    CalibrationCommand command_;
    std::array<std::uint8_t, calrec::kResponseSize> response_{};

    ItemList items_;
    std::atomic<int> itemIndex_{0};
    std::atomic<int> itemCount_{0};
    std::string label_;
};

}  // namespace axo
