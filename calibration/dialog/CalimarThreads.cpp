// The dialog's worker threads: the calibration procedure of one item, the
// equipment thread and the enumeration thread. They touch the window only
// through posted tasks (onGui, postTimer).

#include <algorithm>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialog.h"
#include "calibration/dialog/CalimarDialogSpec.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"

namespace axo::calimar {
namespace {

// Runs the dialog's background work on three threads. One thread walks a calibration item point by
// point, from asking the manager for a prompt, through showing it and waiting for the point, to
// finalizing or aborting the item. A second polls for equipment changes and pings the devices at
// intervals, and a third turns device arrivals and removals into hot plug events for the GUI
// thread. Each static entry function receives the dialog as a void pointer and hands over to a
// member function that loops until its stop event is set or its work ends.
constexpr int kEquipmentStepMs = 100;
constexpr int kEnumerationStepMs = 10;
// The longest sleep while no arrival or removal is queued (a safety net:
// every one queued ends it at once).
constexpr int kIdleWakeMs = 1000;
// The counter is compared before it is raised, so after a ping 70 steps count it from 0 to 70 and
// the 71st pings again: about 7.1 s at 100 ms a step.
constexpr int kPingEvery = 70;

// The threads' own lines are followed by an empty one in the log.
void logThreadLine(const std::string& text) { calimarLog(text + "\n"); }

}  // namespace

// Every return of calibrationProc, early ones included, comes back here, so the running flag and
// the thread id are reset after a stop as well.
std::uint32_t CalimarDialog::procedureThread(void* dialog) {
    auto* self = static_cast<CalimarDialog*>(dialog);
    if (!self) return 1;
    if (self->workManager_) self->calibrationProc(*self->workManager_);
    self->procRunning_.store(false);
    self->procThreadId_.store({});  // ids are reused by later threads
    return 0;
}

// A result of 0 from nextPrompt means there is a point to show, and only then is item
// dereferenced. Any other result ends the loop and is judged by endItem. A stop returns at once,
// without endItem and without the item-done timer.
void CalimarDialog::calibrationProc(CalibrationMgr& manager) {
    const auto stopped = [this] { return isEventSet(procStopEvent_); };
    procThreadId_.store(std::this_thread::get_id());
    logThreadLine("++++> Enter CalibrationProc()");
    manager.requestFullReport();
    bool first = true;
    bool repost = false;
    CalibrationItem* item = nullptr;
    char prompt[CalibrationMgr::kPromptBufferSize];
    int value = 0;
    int result = manager.nextPrompt(item, prompt, value);
    while (result == 0) {
        if (stopped()) return;
        status(prompt);
        calimarLog(prompt);
        showPoint(manager, *item, value, repost);
        // Clearing first makes this happen once per procedure, however many points the joystick
        // item has.
        if (first && item->descriptor().calibrationType == CALIBRATE_TYPE_LIMITS_JOYSTICK) {
            first = false;
            calibrateWith(manager);  // the device samples from now on; the user's click ends the range
        }
        if (stopped()) return;
        // The wait gets the stop event too; stopped() is asked again before the result is read, so
        // a stop is not reported as a failed point.
        result = manager.waitForPoint(procStopEvent_);
        if (stopped()) return;
        // A cancelled item skips endItem, so it is neither finalized nor aborted here, and
        // clearing repost keeps the item-done timer from being posted.
        if (result == kCalibrationCancelled) {
            statusAndLog("Calibration cancelled");
            repost = false;
            break;
        }
        if (result != 0) {
            statusAndLog(resultMessage("Calibration wait timeout with error %d (%s)", result));
            break;
        }
        result = manager.nextPrompt(item, prompt, value);
    }
    if (result != kCalibrationCancelled) endItem(manager, result);
    if (stopped()) return;
    if (repost) postTimer(kTimerItemDone);
    logThreadLine("<---- Leave CalibrationProc()");
}

// The controls that fit the item's point.
void CalimarDialog::showPoint(CalibrationMgr& manager, const CalibrationItem& item, int value, bool& repost) {
    const int count = item.selectionCount();
    const CalibrationDescriptor& d = item.descriptor();
    if (count > 0) {
        std::vector<std::optional<std::string>> texts;
        // selectionText counts from 1, while texts, the radios and d.selection count from 0.
        for (int n = 1; n <= count; ++n) texts.push_back(item.selectionText(n));
        // The task runs on the GUI thread, so it carries copies of the texts, name and selection
        // instead of references to the item.
        onGui([this, texts, name = item.name().value_or(""), selection = int{d.selection}] {
            window_->setText(IDC_SELECTIONS, name);
            const int radios = std::min<int>(texts.size(), kSelectionRadios);
            for (int i = 0; i < radios; ++i) {
                window_->setEnabled(IDC_SELECTION_FIRST + i, true);
                if (texts[i]) window_->setText(IDC_SELECTION_FIRST + i, *texts[i]);
            }
            if (selection < kSelectionRadios) {
                window_->checkRadioButton(IDC_SELECTION_FIRST, IDC_SELECTION_LAST, IDC_SELECTION_FIRST + selection);
            }
            // Choices beyond the radios (a device selector of many values).
            window_->clearList(IDC_MORE_SELECTIONS);
            // The row's data keeps the zero-based choice, while a choice without text is labelled
            // from 1: index 9 shows as "10".
            for (std::size_t i = kSelectionRadios; i < texts.size(); ++i) {
                window_->addListItem(IDC_MORE_SELECTIONS, texts[i].value_or(std::to_string(i + 1)),
                                     static_cast<std::intptr_t>(i));
            }
            window_->setEnabled(IDC_MORE_SELECTIONS, texts.size() > kSelectionRadios);
            // The list starts after the radios, so the choice with index kSelectionRadios is its
            // row 0. A selection beyond the texts selects nothing.
            if (selection >= kSelectionRadios && selection < static_cast<int>(texts.size())) {
                window_->setListSelection(IDC_MORE_SELECTIONS, selection - kSelectionRadios);
            }
        });
        repost = true;
    } else if (d.kind == CALIBRATE_BACKLIGHT_SCALING) {
        onGui([this, value] {
            showBrightness(value);
            window_->setSliderPosition(IDC_SLIDER, value);
            for (int id : {IDC_SLIDER, IDC_VALUE_EDIT, IDC_FINE_SPIN, IDC_COARSE_SPIN, IDC_SPIN_LABELS, IDC_CALIBRATE,
                           IDC_CANCEL_CALIBRATION}) {
                window_->setEnabled(id, true);
            }
        });
        // Sends the device the same value the slider is given, so both start from one brightness.
        manager.sendItemCommand(CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, value);
        repost = true;
    } else {
        onGui([this] {
            window_->setEnabled(IDC_CALIBRATE, true);
            window_->setEnabled(IDC_CANCEL_CALIBRATION, true);
        });
    }
}

// Every point done: finalize; a failed finalize or point: abort.
void CalimarDialog::endItem(CalibrationMgr& manager, int result) {
    // kNoFurtherPoint is the only result that leads to finalizing. Success returns there; a failed
    // finalize falls through to the same abort as a failed point, and the last status line tells
    // how the abort went.
    std::string last;
    if (result == kNoFurtherPoint) {
        const int finalized = manager.finalizeItem();
        if (finalized == 0) {
            last = "Calibration complete for this item. Please highlight a new item or device, or click QUIT if "
                   "finished.";
            status(last);
            calimarLog(last);
            return;
        }
        statusAndLog(resultMessage("Calibration finalization failed for this item with error %d (%s). Trying to abort..",
                                finalized));
    } else {
        statusAndLog(
            resultMessage("Calibration of the current point failed with error %d (%s). Trying to abort..", result));
    }
    const int aborted = manager.abortItem();
    last = aborted != 0 ? resultMessage("Calibration abort failed for this item with error %d (%s).", aborted)
                        : std::string("Calibration abort of the current item succeeded.");
    statusAndLog(last);
}

std::uint32_t CalimarDialog::equipmentChangeThread(void* dialog) {
    auto* self = static_cast<CalimarDialog*>(dialog);
    if (!self || !self->workManager_) return 1;
    self->followEquipment(*self->workManager_);
    return 0;
}

// The body runs once before the first wait, so the value display is refreshed at once. The thread
// ends after reporting one change.
void CalimarDialog::followEquipment(CalibrationMgr& manager) {
    logThreadLine("====> Enter equipment change thread.");
    do {
        postTimer(kTimerValueDisplay);
        if (pingCounter_ == kPingEvery) {
            io_.pingDevices();
            pingCounter_ = 0;
        } else {
            ++pingCounter_;
        }
        if (manager.equipmentChanged()) {
            // Cleared before the post, so a change flagged after this point is not wiped out by
            // handling this one.
            manager.clearEquipmentChanged();
            postTimer(kTimerEquipmentChanged);
            logThreadLine("<==== Equipment changed: Leave equipment change thread.");
            return;
        }
    } while (equipmentStopEvent_.wait(kEquipmentStepMs) == AXOEvent::kTimeout);
    logThreadLine("<==== Leave equipment change thread.");
}

std::uint32_t CalimarDialog::enumerationThread(void* dialog) {
    auto* self = static_cast<CalimarDialog*>(dialog);
    if (!self) return 1;
    self->watchHotPlug();
    return 0;
}

// Only notices arrivals and removals; the GUI thread refreshes the lists.
// Steps 10 ms apart while they come; with none queued the thread sleeps
// until the device manager reports news.
void CalimarDialog::watchHotPlug() {
    logThreadLine("####> Enter Enumeration thread.");
    ChangeSignal& news = *io_.inputSignal();
    while (enumStopEvent_.wait(kEnumerationStepMs) == AXOEvent::kTimeout) {
        // Read before the two checks: news that arrives between them and waitPast already moves
        // the generation past seen, so the sleep ends at once instead of missing it.
        const std::uint64_t seen = news.generation();
        HotPlug event;
        int slot = -1;
        // Removals are asked for first, and their event carries only the removal flag; slot is not
        // passed on.
        if (io_.checkForDeviceRemoval(slot)) {
            event.removal = true;
        } else if (!io_.checkForDeviceEnumeration(event.vendorId, event.productId, event.instance)) {
            news.waitPast(seen, std::chrono::milliseconds(kIdleWakeMs));
            // Leaves directly when woken for a stop; going round again could find the stop event
            // not yet set and sleep up to another second.
            if (enumStopAsked_.load()) break;
            continue;
        }
        onGui([this, event] { onHotPlug(event); });
    }
    logThreadLine("<#### Leave enumeration thread.");
}

void CalimarDialog::stopEnumeration() {
    // The flag must be up before notify, or the woken thread could miss it and sleep again. It is
    // lowered only after stop(), so that a later enumeration thread does not quit at its first
    // idle wake.
    enumStopAsked_.store(true);
    io_.inputSignal()->notify();
    enumThread_.stop();
    enumStopAsked_.store(false);
}

}  // namespace axo::calimar
