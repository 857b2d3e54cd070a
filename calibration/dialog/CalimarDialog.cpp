#include "calibration/dialog/CalimarDialog.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialogSpec.h"
#include "calibration/dialog/DeviceLamps.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/names/ItemIds.h"
#include "hidlib/library/VersionInfo.h"

namespace axo::calimar {
namespace {

constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;
constexpr const char* kCaption = "Calimar";
constexpr int kSliderStart = 128;
constexpr int kProgressEmpty = 0;  // no value has come yet
constexpr int kCoarseStep = 10;
constexpr int kFineStep = 1;
constexpr std::size_t kEditCharacters = 10;
constexpr gui::ColourRef kWhite = 0xFFFFFF;
constexpr gui::ColourRef kGreen = 0x00FF00;

// An epoch no device choice has: a result for the log only.
constexpr int kLogOnly = -1;

constexpr int kCalibrationControls[] = {IDC_CALIBRATE, IDC_CANCEL_CALIBRATION};
constexpr int kBrightnessControls[] = {IDC_SLIDER, IDC_VALUE_EDIT, IDC_FINE_SPIN, IDC_COARSE_SPIN, IDC_SPIN_LABELS};

}  // namespace

const char* commandLineModeText(std::string_view commandLine) {
    return commandLine == kFactoryDefaultsOption ? "Factory defaults mode." : "Normal mode.";
}

CalimarDialog::CalimarDialog(gui::Toolkit& toolkit, HidIOMgr& io, std::string commandLine,
                             std::filesystem::path programFile)
    : toolkit_(toolkit), io_(io), commandLine_(std::move(commandLine)), programFile_(std::move(programFile)) {}

CalimarDialog::~CalimarDialog() {
    alive_->store(false);
    ++deviceEpoch_;
    worker_.post([this] { closeDevice(false); });
    worker_.finish();
    stopEnumeration();
    CalimarLog::instance().onWriteFailure({});
}

void CalimarDialog::initDialog() {
    CalimarLog::instance().open();
    window_ = toolkit_.createWindow(kCalimarDialog);
    // Told once, in the prompt line: the log's first write that failed (a full disk).
    CalimarLog::instance().onWriteFailure([this](const std::string& failure) { status(failure); });
    buildMessageMap();

    VersionInfo version;
    if (version.readFile(programFile_) == 0 && version.versionText() != nullptr) {
        titleText_ = formatText("AXO Hardware Calibration Version %s (%s at %s)", version.versionText(), kBuildDate,
                                kBuildTime);
    } else {
        titleText_ = formatText("AXO Hardware Calibration (%s at %s)", kBuildDate, kBuildTime);
    }
    calimarLog(titleText_);
    calimarLog(commandLineModeText(commandLine_));

    capacity_ = io_.open(kMaxDevices, nullptr);
    io_.addAllVormelDevices(1);

    window_->setProgressPosition(IDC_VALUE_BAR, kProgressEmpty);
    window_->setProgressBackground(IDC_VALUE_BAR, kWhite);
    window_->setProgressBarColour(IDC_VALUE_BAR, kGreen, 0, gui::progressBandCount);
    window_->setSliderRange(IDC_SLIDER, 0, kSliderMax);
    window_->setSliderPosition(IDC_SLIDER, kSliderStart);
    calimarLog("Set slider val to 128");
    showBrightness(kSliderStart);
    disableCalibrationControls();

    onCurrentDevice();
    fillDeviceList();
    onPaint();
    tellSetupNotices();
    if (io_.getDeviceCount() <= 0 && !refusalBoxed_) statusAndLog(kNoDeviceFound);
    tellLogNotice();

    enumStopEvent_.init(0);
    enumStopEvent_.reset();
    enumThread_.start(&CalimarDialog::enumerationThread, this, &enumStopEvent_);
}

// Last of the start's lines: a log written elsewhere, or none, stays so. Its
// line is in the log already; without one it goes to the standard output.
// A write that failed meanwhile is told in its place.
void CalimarDialog::tellLogNotice() {
    if (const std::string failure = CalimarLog::instance().writeFailure(); !failure.empty()) {
        status(failure);
        return;
    }
    const std::string notice = CalimarLog::instance().openNotice();
    if (notice.empty()) return;
    if (CalimarLog::instance().isOpen()) {
        status(notice);
    } else {
        statusAndLog(notice);
    }
}

void CalimarDialog::showStartProblem(const std::string& problem) {
    if (problem.empty()) return;
    statusAndLog(problem);
    // Once the loop runs, so that the window is up behind the box.
    toolkit_.post([this, problem] { toolkit_.messageBox(problem, kCaption, gui::MessageKind::Warning); });
}

void CalimarDialog::tellSetupNotices() {
    for (const std::string& kept : takeKeptAsideFiles()) tellSetupNotice(kept, keptAsideBoxed_);
    for (const OpenRefusal& refusal : takeOpenRefusals()) {
        if (refusedShown_.insert(refusal.path).second) tellSetupNotice(refusal.reason, refusalBoxed_);
    }
}

void CalimarDialog::tellSetupNotice(const std::string& text, bool& boxed) {
    if (boxed) {
        statusAndLog(text);
        return;
    }
    boxed = true;
    showStartProblem(text);
}

int CalimarDialog::run() {
    window_->show();
    return toolkit_.run(*window_);
}

void CalimarDialog::buildMessageMap() {
    using gui::ControlEvent;
    using gui::Notification;
    messages_.on(IDC_CALIBRATE, ControlEvent::Clicked, [this](const Notification&) { onCalibrate(); })
        .on(IDC_DEVICE_LIST, ControlEvent::SelectionChanged, [this](const Notification&) { onDeviceListSelChange(); })
        .on(IDC_ITEM_LIST, ControlEvent::SelectionChanged, [this](const Notification&) { onItemListSelChange(); })
        .on(IDC_CANCEL_CALIBRATION, ControlEvent::Clicked, [this](const Notification&) { onCancelCalibration(); })
        .on(IDC_SLIDER, ControlEvent::SliderReleased, [this](const Notification&) { onSliderReleased(); })
        .on(IDC_VALUE_EDIT, ControlEvent::EditChanged, [this](const Notification&) { onValueEditUpdate(); })
        .onRange(IDC_SELECTION_FIRST, IDC_SELECTION_LAST, ControlEvent::Clicked,
                 [this](const Notification& n) { onSelectionRadio(n.controlId - IDC_SELECTION_FIRST); })
        .on(IDC_MORE_SELECTIONS, ControlEvent::SelectionChanged,
            [this](const Notification& n) {
                if (n.value >= 0) onSelectionRadio(kSelectionRadios + n.value);
            })
        .on(IDC_FINE_SPIN, ControlEvent::SpinDelta, [this](const Notification& n) { onFineSpin(n.value); })
        .on(IDC_COARSE_SPIN, ControlEvent::SpinDelta, [this](const Notification& n) { onCoarseSpin(n.value); })
        .on(IDC_ALL_DEVICES, ControlEvent::Clicked, [this](const Notification&) { onAllDevices(); })
        .on(IDC_CURRENT_DEVICE, ControlEvent::Clicked, [this](const Notification&) { onCurrentDevice(); })
        .on(IDC_QUIT, ControlEvent::Clicked, [this](const Notification&) { onCancel(); });
    window_->setNotificationHandler(messages_.handler());
}

void CalimarDialog::onGui(std::function<void()> task) {
    if (std::this_thread::get_id() == guiThread_) {
        task();
        return;
    }
    if (std::this_thread::get_id() == procThreadId_.load()) {
        // A stopped procedure's late tasks would overwrite what came after it.
        toolkit_.post([this, alive = alive_, epoch = procEpoch_.load(), task = std::move(task)] {
            if (alive->load() && epoch == procEpoch_.load()) task();
        });
        return;
    }
    toolkit_.post([alive = alive_, task = std::move(task)] {
        if (alive->load()) task();
    });
}

void CalimarDialog::stopProcedure() {
    procThread_.stop();
    ++procEpoch_;
}

void CalimarDialog::status(const std::string& text) {
    onGui([this, text] { window_->setText(IDC_PROMPT, text); });
}

void CalimarDialog::statusAndLog(const std::string& text) {
    status(text);
    calimarLog(text);
}

void CalimarDialog::postTimer(int id) {
    onGui([this, id] { onTimer(id); });
}

void CalimarDialog::onPaint() {
    if (!titleText_.empty()) window_->setTitle(titleText_);
}

// Every slot of the table, so that a device in a higher slot is listed
// after one below it was unplugged. The slot and product id tell identical
// panels apart, as the protocol console's device list does.
void CalimarDialog::fillDeviceList() {
    for (int slot = 0; slot < capacity_; ++slot) {
        const int pid = io_.getPid(slot);
        if (pid < 0) continue;
        const std::string name = deviceModelNameWithId(static_cast<std::uint16_t>(pid));
        window_->addListItem(IDC_DEVICE_LIST, formatText("Index %2d: %s", slot, name.c_str()), slot);
    }
}

namespace {

// An item list entry names its item by kind and number, not by position: an
// item the device reports after its list ended goes to the front of the list.
std::intptr_t itemKey(const CalibrationItem& item) { return (static_cast<std::intptr_t>(item.kind()) << 8) | item.number(); }
std::uint16_t kindOfKey(std::intptr_t key) { return static_cast<std::uint16_t>(key >> 8); }
std::uint8_t numberOfKey(std::intptr_t key) { return static_cast<std::uint8_t>(key & 0xFF); }

}  // namespace

void CalimarDialog::fillItemList() {
    if (!manager_ || manager_->firstItem() != 0) return;
    do {
        const char* label = manager_->itemLabel();
        if (label && manager_->currentItem()) {
            window_->addListItem(IDC_ITEM_LIST, label, itemKey(*manager_->currentItem()));
        }
    } while (manager_->nextItem() == 0);
}

void CalimarDialog::disableCalibrationControls() {
    onGui([this] {
        for (int id : kCalibrationControls) window_->setEnabled(id, false);
        window_->setText(IDC_SELECTIONS, kSelectionsCaption);
        // A choice taken (or dropped) is no longer shown as one.
        for (int i = 0; i < kSelectionRadios; ++i) {
            window_->setEnabled(IDC_SELECTION_FIRST + i, false);
            window_->setChecked(IDC_SELECTION_FIRST + i, false);
            window_->setText(IDC_SELECTION_FIRST + i, formatText("Selection %d", i + 1));
        }
        window_->clearList(IDC_MORE_SELECTIONS);
        window_->setEnabled(IDC_MORE_SELECTIONS, false);
        for (int id : kBrightnessControls) window_->setEnabled(id, false);
    });
}

void CalimarDialog::onGuiFor(int epoch, std::function<void()> task) {
    toolkit_.post([this, alive = alive_, epoch, task = std::move(task)] {
        if (alive->load() && epoch == deviceEpoch_.load()) task();
    });
}

void CalimarDialog::statusFor(int epoch, const std::string& text) {
    calimarLog(text);
    onGuiFor(epoch, [this, text] { window_->setText(IDC_PROMPT, text); });
}

void CalimarDialog::announceCalibrate() {
    disableCalibrationControls();
    statusAndLog("Calibration in progress...");
}

void CalimarDialog::onCalibrate() {
    if (!manager_) return;
    announceCalibrate();
    worker_.post([this, manager = manager_, epoch = deviceEpoch_.load()] {
        const int result = manager->calibratePoint();
        if (result != 0) statusFor(epoch, resultMessage("Calibration failed for this item with error %d (%s).", result));
    });
}

// On the procedure thread, which may wait for the device.
void CalimarDialog::calibrateWith(CalibrationMgr& manager) {
    announceCalibrate();
    const int result = manager.calibratePoint();
    if (result != 0) statusAndLog(resultMessage("Calibration failed for this item with error %d (%s).", result));
}

void CalimarDialog::onCancelCalibration() {
    if (!manager_) return;
    disableCalibrationControls();
    worker_.post([this, manager = manager_, epoch = deviceEpoch_.load()] {
        abortOn(*manager, epoch, procRunning_.load());
    });
}

// Only a running procedure has something to cancel: an item the list's
// filling left current has not begun.
void CalimarDialog::abortOn(CalibrationMgr& manager, int epoch, bool procedureRan) {
    if (!procedureRan || !manager.currentItem()) return;
    statusFor(epoch, "Cancelling calibration...");
    const int result = manager.abortItem();
    if (result != 0) statusFor(epoch, resultMessage("Calibration cancellation failed with error %d (%s).", result));
    manager.resetValueRange();
}

// What belonged to the previous device goes first, so that it is not shown
// while the new one is asked.
void CalimarDialog::clearDeviceDisplays() {
    window_->clearList(IDC_ITEM_LIST);
    window_->setText(IDC_CURRENT_VALUE, "");
    window_->setProgressPosition(IDC_VALUE_BAR, kProgressEmpty);
}

// Asks and returns at once; the device's answer comes to showDevice. A
// newer choice wins: the older one's setup is skipped or its answer dropped.
void CalimarDialog::onDeviceListSelChange() {
    if (closing_) return;  // a late hot-plug or timer: the devices are being left
    clearDeviceDisplays();
    const int epoch = ++deviceEpoch_;
    abandonPendingSetup();
    if (manager_) {
        disableCalibrationControls();
        calimarLog("Depopulate the item list.");
        window_->clearList(IDC_ITEM_LIST);
        manager_ = nullptr;
    }
    worker_.post([this] { closeDevice(true); });  // also one still being set up
    if (io_.getDeviceCount() < 1) {
        statusAndLog("There are no devices connected.");
        return;
    }
    statusAndLog("Changing the device to be calibrated. Please wait....");
    const int entry = window_->listSelection(IDC_DEVICE_LIST);
    selectedDevice_ = entry < 0 ? -1 : static_cast<int>(window_->listItemData(IDC_DEVICE_LIST, entry));
    if (selectedDevice_ < 0) {
        statusAndLog(kFirstPrompt);
        return;
    }
    if (!keepLampMode_) onCurrentDevice();
    keepLampMode_ = false;
    worker_.post([this, epoch, device = selectedDevice_] { openDevice(epoch, device); });
}

void CalimarDialog::closeDevice(bool darken) {
    if (!workManager_) return;
    // What the window shows by then belongs to the newer choice: the
    // cancel's result goes to the log only.
    // Whether it ran is taken before the stop, which may end it meanwhile.
    const bool procedureRan = procRunning_.load();
    procStopEvent_.set();
    abortOn(*workManager_, kLogOnly, procedureRan);
    stopProcedure();
    equipmentThread_.stop();
    if (darken) setDeviceLamps(io_, workManager_->deviceIndex(), false, false);
    calimarLog("Delete the calibration manager.");
    workManager_.reset();
}

void CalimarDialog::openDevice(int epoch, int device) {
    if (epoch != deviceEpoch_.load()) return;  // superseded before it began
    auto manager = std::make_unique<CalibrationMgr>();
    manager->setAnswerWait(answerWaitMs_.load());
    if (const int result = manager->startPolling(&io_, device); result != 0) {
        onGui([this, result] {
            toolkit_.messageBox(formatText("Calibration manager creation failed with error %d", result), kCaption,
                                gui::MessageKind::Warning);
        });
    }
    workManager_ = std::move(manager);
    {
        // Registered before the epoch is looked at again: a newer choice
        // either sees this manager or has changed the epoch already.
        std::lock_guard lock(setupMutex_);
        settingUp_ = workManager_.get();
        if (epoch != deviceEpoch_.load()) settingUp_->abandonSetup();
    }
    setDeviceLamps(io_, device, true, true);
    calimarLog("Start a new equipment update thread.");
    equipmentStopEvent_.init(0);
    equipmentStopEvent_.reset();
    equipmentThread_.start(&CalimarDialog::equipmentChangeThread, this, &equipmentStopEvent_);
    const bool listed = workManager_->enterCalibrationMode() && workManager_->listItems();
    {
        std::lock_guard lock(setupMutex_);
        settingUp_ = nullptr;
    }
    onGuiFor(epoch, [this, manager = workManager_.get(), listed] { showDevice(manager, listed); });
}

// The device choice the worker is setting up waits no longer (GUI thread,
// after the epoch moved on).
void CalimarDialog::abandonPendingSetup() {
    std::lock_guard lock(setupMutex_);
    if (settingUp_) settingUp_->abandonSetup();
}

void CalimarDialog::showDevice(CalibrationMgr* manager, bool listed) {
    manager_ = manager;
    if (listed) {
        fillItemList();
        statusAndLog("Please highlight one of the Available Items to Calibrate.");
    } else {
        statusAndLog("There are no items to calibrate on this device. Please select another device.");
    }
}

void CalimarDialog::onItemListSelChange() {
    if (!manager_ || closing_) return;
    disableCalibrationControls();
    const int position = window_->listSelection(IDC_ITEM_LIST);
    std::optional<std::intptr_t> key;
    if (position >= 0) key = window_->listItemData(IDC_ITEM_LIST, position);
    worker_.post([this, epoch = deviceEpoch_.load(), key] { chooseItem(epoch, key); });
}

// The cancelled procedure ends first: never two on one manager.
void CalimarDialog::chooseItem(int epoch, std::optional<std::intptr_t> key) {
    if (!workManager_) return;
    // The procedure ends at its next step, not on the item the abort takes
    // away; whether it ran is taken before the stop, which may end it.
    const bool procedureRan = procRunning_.load();
    procStopEvent_.set();
    abortOn(*workManager_, epoch, procedureRan);
    stopProcedure();
    if (!key || epoch != deviceEpoch_.load() || workManager_->selectItem(kindOfKey(*key), numberOfKey(*key)) != 0) {
        return;
    }
    procStopEvent_.init(0);
    procStopEvent_.reset();
    procRunning_.store(true);
    procThread_.start(&CalimarDialog::procedureThread, this, &procStopEvent_);
}

void CalimarDialog::onSelectionRadio(int index) {
    if (index < kSelectionRadios) {
        window_->checkRadioButton(IDC_SELECTION_FIRST, IDC_SELECTION_LAST, IDC_SELECTION_FIRST + index);
    }
    if (manager_) worker_.post([manager = manager_, index] { manager->setPoint(index); });
    onCalibrate();
}

void CalimarDialog::showBrightness(int value) {
    settingEdit_ = true;
    window_->setText(IDC_VALUE_EDIT, std::to_string(value));
    settingEdit_ = false;
}

void CalimarDialog::onSliderReleased() {
    const int position = window_->sliderPosition(IDC_SLIDER);
    showBrightness(position);
    if (manager_) manager_->sendItemCommand(CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, position);
    onPaint();
}

void CalimarDialog::spin(int delta, int step) {
    const int position =
        std::clamp(window_->sliderPosition(IDC_SLIDER) + (delta < 0 ? step : -step), 0, kSliderMax);
    showBrightness(position);
    window_->setSliderPosition(IDC_SLIDER, position);
    if (manager_) manager_->sendItemCommand(CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, position);
    onPaint();
}

void CalimarDialog::onFineSpin(int delta) { spin(delta, kFineStep); }
void CalimarDialog::onCoarseSpin(int delta) { spin(delta, kCoarseStep); }

// A typed value: a decimal number, clamped to the brightness range; any
// other text is left alone.
void CalimarDialog::onValueEditUpdate() {
    if (settingEdit_) return;
    const std::string text = window_->text(IDC_VALUE_EDIT).substr(0, kEditCharacters);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return;
    const int clamped = static_cast<int>(std::clamp<long>(value, 0, kSliderMax));
    window_->setSliderPosition(IDC_SLIDER, clamped);
    if (manager_) manager_->sendItemCommand(CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, clamped);
    onPaint();
}

void CalimarDialog::onTimer(int id) {
    switch (id) {
        case kTimerValueDisplay: {
            if (!manager_) return;
            const int minimum = manager_->valueMin();
            const int shown = std::max(manager_->valueCurrent(), minimum);
            window_->setText(IDC_CURRENT_VALUE, std::to_string(shown));
            window_->setProgressPosition(IDC_VALUE_BAR,
                                         (shown - minimum) * 100 / (manager_->valueMax() - minimum + 1));
            return;
        }
        case kTimerItemDone:
            keepLampMode_ = true;
            [[fallthrough]];
        case kTimerEquipmentChanged:
            onDeviceListSelChange();  // a new manager and a fresh item list
            return;
        default:
            return;
    }
}

// Every open device but the chosen one, in whichever slot it sits.
void CalimarDialog::setOtherDevicesLamps(bool on, int chosen) {
    std::vector<int> others;
    for (int slot = 0; slot < capacity_; ++slot) {
        if (slot != chosen && io_.getPid(slot) >= 0) others.push_back(slot);
    }
    setDevicesLamps(io_, others, on, false);
}

void CalimarDialog::onAllDevices() {
    window_->checkRadioButton(IDC_ALL_DEVICES, IDC_CURRENT_DEVICE, IDC_ALL_DEVICES);
    worker_.post([this, chosen = selectedDevice_] { setOtherDevicesLamps(true, chosen); });
    allDevicesLit_ = true;
}

void CalimarDialog::onCurrentDevice() {
    window_->checkRadioButton(IDC_ALL_DEVICES, IDC_CURRENT_DEVICE, IDC_CURRENT_DEVICE);
    worker_.post([this, chosen = selectedDevice_, lightChosen = !allDevicesLit_ && selectedDevice_ >= 0] {
        setOtherDevicesLamps(false, chosen);
        if (lightChosen) setDeviceLamps(io_, chosen, true, false);
    });
    allDevicesLit_ = false;
}

void CalimarDialog::onHotPlug(const HotPlug& event) {
    if (closing_) return;
    window_->clearList(IDC_DEVICE_LIST);
    if (!event.removal) io_.addDevice(event.vendorId, event.productId, event.instance);
    onDeviceListSelChange();
    fillDeviceList();
    tellSetupNotices();  // after the choice's prompt, which would hide it
    if (io_.getDeviceCount() == 0) window_->clearList(IDC_ITEM_LIST);  // the worker stops the equipment thread
}

// The window stays, saying so, until the chosen device has left calibration
// mode and the other devices are lit; a second QUIT meanwhile does nothing.
void CalimarDialog::onCancel() {
    if (closing_) return;
    closing_ = true;
    disableCalibrationControls();
    window_->clearList(IDC_DEVICE_LIST);
    window_->clearList(IDC_ITEM_LIST);
    manager_ = nullptr;
    ++deviceEpoch_;
    abandonPendingSetup();
    statusAndLog(kClosingText);
    worker_.post([this] { closeDevice(false); });
    stopEnumeration();
    // Every device but the chosen one is left lit.
    worker_.post([this, chosen = selectedDevice_] {
        setOtherDevicesLamps(true, chosen);
        onGui([this] { window_->close(); });
    });
}

}  // namespace axo::calimar
