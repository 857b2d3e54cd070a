#pragma once
// The calibration dialog: the device list, a calibration manager for the
// chosen device, its item list, and the calibration of one item at a time
// on the procedure thread; an equipment thread refreshes the value display,
// pings the devices and notices equipment changes; an enumeration thread
// notices hot-plugging.
//
// Threads: the GUI thread runs every handler and owns the window; it never
// waits for a device. What waits (mode and list requests, points, aborts,
// lamp sequences) it hands to the device worker, which runs those jobs in
// order, owns the manager's lifetime and starts and joins the procedure and
// equipment threads. Answers come back as posted tasks tagged with the
// device choice they belong to; a newer choice makes older answers void.
// The other threads reach the window only through posted tasks; no thread
// ever waits for the GUI thread.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "calibration/CalibrationMgr.h"
#include "calibration/dialog/SerialWorker.h"
#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/device/HidIOMgr.h"
#include "platform/gui/MessageMap.h"
#include "platform/gui/Toolkit.h"

namespace axo::calimar {

// Shown from QUIT until the devices are left as the program leaves them.
inline constexpr const char* kClosingText = "Closing ...";
inline constexpr const char* kFactoryDefaultsOption = "-set_axo_factory_default_values";
// The log line of the command line: "Factory defaults mode." only when the
// option is the whole command line, else "Normal mode.".
const char* commandLineModeText(std::string_view commandLine);

// Timer ids that the threads post.
enum TimerId : int { kTimerItemDone = 2, kTimerEquipmentChanged = 3, kTimerValueDisplay = 4 };

class CalimarDialog {
public:
    static constexpr int kMaxDevices = 50;
    static constexpr int kSliderMax = 255;

    // commandLine: the arguments after the program name, joined by blanks;
    // programFile: the file whose version the title shows.
    CalimarDialog(gui::Toolkit& toolkit, HidIOMgr& io, std::string commandLine,
                  std::filesystem::path programFile);
    // Stops every thread and deletes the manager.
    ~CalimarDialog();
    CalimarDialog(const CalimarDialog&) = delete;
    CalimarDialog& operator=(const CalimarDialog&) = delete;

    // Makes the window, opens the devices, lists them and starts the
    // enumeration thread.
    void initDialog();
    // Shows the window and runs it until QUIT.
    int run();
    // A problem found at start (the AXO folder, AXO_HID): logged, shown in
    // the prompt line and once as a message box; nothing when empty.
    void showStartProblem(const std::string& problem);
    gui::Window& window() { return *window_; }
    // The chosen device's manager once its answer came; null before.
    CalibrationMgr* manager() const { return manager_; }
    // How long the requests of the managers made from now on wait for
    // their answers (CalibrationMgr::kDefaultAnswerWaitMs).
    void setAnswerWait(int milliseconds) { answerWaitMs_.store(milliseconds); }
    int selectedDevice() const { return selectedDevice_; }
    const std::string& titleText() const { return titleText_; }

    // The handlers (GUI thread).
    void onPaint();
    void onCalibrate();
    void onCancelCalibration();
    void onDeviceListSelChange();
    void onItemListSelChange();
    void onSelectionRadio(int index);
    void onSliderReleased();
    void onFineSpin(int delta);
    void onCoarseSpin(int delta);
    void onValueEditUpdate();
    void onTimer(int id);
    void onAllDevices();
    void onCurrentDevice();
    void onCancel();  // QUIT

private:
    struct HotPlug {
        bool removal = false;
        int vendorId = 0, productId = 0, instance = 0;
    };

    void buildMessageMap();
    void fillDeviceList();
    // What the device core noted for the user (a device it may not open, a
    // configuration kept aside): each once to the prompt and the log, the
    // first of each kind also as a message box.
    void tellSetupNotices();
    void tellSetupNotice(const std::string& text, bool& boxed);
    void fillItemList();
    void disableCalibrationControls();
    // Every open device but the chosen one (worker).
    void setOtherDevicesLamps(bool on, int chosen);
    // Joins the procedure; what it posted and has not yet run is dropped (worker).
    void stopProcedure();
    void clearDeviceDisplays();
    void onHotPlug(const HotPlug& event);
    void spin(int delta, int step);
    void showBrightness(int value);

    // On the GUI thread at once, from any other thread as a posted task.
    void onGui(std::function<void()> task);
    // Shows text in the prompt line (and logs it).
    void tellLogNotice();
    void status(const std::string& text);
    void statusAndLog(const std::string& text);
    void postTimer(int id);
    // Posted to the GUI thread; dropped when the dialog is gone or another
    // device choice came after `epoch`.
    void onGuiFor(int epoch, std::function<void()> task);
    // Shown in the prompt line while the choice `epoch` holds, logged now.
    void statusFor(int epoch, const std::string& text);
    void announceCalibrate();

    // Device worker jobs.
    // Aborts the item when a procedure ran (procedureRan, taken when the job
    // was made or before a stop).
    void abortOn(CalibrationMgr& manager, int epoch, bool procedureRan);
    // Cancels, stops the threads on the manager, darkens its device when
    // asked and deletes it.
    void closeDevice(bool darken);
    // A new manager for the device, its lamps and equipment thread, then
    // calibration mode and the item list; the answer goes to showDevice.
    void openDevice(int epoch, int device);
    // Cancels, then starts the procedure of the item the list entry's key
    // names (none without an entry).
    void chooseItem(int epoch, std::optional<std::intptr_t> key);
    void showDevice(CalibrationMgr* manager, bool listed);
    void abandonPendingSetup();

    static std::uint32_t procedureThread(void* dialog);
    static std::uint32_t equipmentChangeThread(void* dialog);
    static std::uint32_t enumerationThread(void* dialog);
    void calibrationProc(CalibrationMgr& manager);
    void showPoint(CalibrationMgr& manager, const CalibrationItem& item, int value, bool& repost);
    void endItem(CalibrationMgr& manager, int result);
    void followEquipment(CalibrationMgr& manager);
    void watchHotPlug();
    void stopEnumeration();
    // The calibrate step itself, on the GUI or the procedure thread.
    void calibrateWith(CalibrationMgr& manager);

    gui::Toolkit& toolkit_;
    HidIOMgr& io_;
    const std::string commandLine_;
    const std::filesystem::path programFile_;
    std::unique_ptr<gui::Window> window_;
    gui::MessageMap messages_;
    const std::thread::id guiThread_ = std::this_thread::get_id();
    // False once the dialog is gone: tasks still queued then do nothing.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);

    AXOEvent procStopEvent_;
    AXOThread procThread_;
    std::atomic<std::thread::id> procThreadId_{};
    std::atomic<int> procEpoch_{0};  // counts the procedures the GUI thread stopped
    std::atomic<bool> procRunning_{false};  // from its start until it has ended the item
    AXOEvent equipmentStopEvent_;
    AXOThread equipmentThread_;
    AXOEvent enumStopEvent_;
    std::atomic<bool> enumStopAsked_{false};  // with a notify, ends the thread's sleep
    AXOThread enumThread_;

    // The worker's own manager, which only the worker makes and deletes;
    // manager_ is the GUI thread's view of it once its answer came.
    std::unique_ptr<CalibrationMgr> workManager_;
    CalibrationMgr* manager_ = nullptr;
    // The manager openDevice is setting up, which a newer choice abandons.
    std::mutex setupMutex_;
    CalibrationMgr* settingUp_ = nullptr;
    bool closing_ = false;  // QUIT was given
    std::set<std::string> refusedShown_;  // the paths of the devices refused so far
    bool refusalBoxed_ = false;
    bool keptAsideBoxed_ = false;
    std::atomic<int> deviceEpoch_{0};  // counts the device choices (GUI thread writes)
    std::atomic<int> answerWaitMs_{CalibrationMgr::kDefaultAnswerWaitMs};
    int capacity_ = 0;
    int selectedDevice_ = -1;
    bool allDevicesLit_ = false;
    bool keepLampMode_ = false;
    bool settingEdit_ = false;  // the edit's text is being set by the dialog itself
    std::string titleText_;
    int pingCounter_ = 0;
    SerialWorker worker_;  // last: it starts once everything else exists
};

}  // namespace axo::calimar
