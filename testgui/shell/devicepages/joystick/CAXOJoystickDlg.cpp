/*
 * Shows the live axes and buttons of one joystick chosen from a list. Choosing an entry runs
 * selectDevice, which releases the old device, reads the new one's counts and axis size and queues
 * its input. Each later poll() reads one record and repaints only the axes and buttons that
 * changed. The stored counts drive both the clearing of the old controls and the polling, so they
 * may change only between those two steps. Two switches, separate from the chosen device, toggle
 * actuators on device 0.
 */
#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

// Axis sizes other than 1 and 4 bytes are read as 2.
int effectiveAxisSize(int axisSize) { return axisSize == 1 || axisSize == 4 ? axisSize : 2; }

// Limits a count reported by the library to the controls that exist: a negative count gives 0, and
// a larger one stops at the last slot. The loops below rely on this to stay inside their arrays.
int shownCount(int count, int slots) { return std::clamp(count, 0, slots); }

// The cast holds because the command table below is handed only to this page class.
void hobbsAction(const CommandAction&, const ActionScope& scope) {
    static_cast<CAXOJoystickDlg&>(scope.page).toggleHobbs();
}

void clockAction(const CommandAction&, const ActionScope& scope) {
    static_cast<CAXOJoystickDlg&>(scope.page).toggleClock();
}

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {IDC_JOYSTICK_HOBBS, Click, pageAction(hobbsAction)},
    {IDC_JOYSTICK_CLOCK, Click, pageAction(clockAction)},
};

}  // namespace

CAXOJoystickDlg::CAXOJoystickDlg(PageServices& services, const gui::DialogSpec& resource)
    : DevicePage(resource, services, kCommands), manager_(services.manager), library_(DevicePage::services().library) {
    // The extremes start at fixed values and are widened as axis values arrive.
    lowest_.fill(kInitialLowest);
    highest_.fill(kInitialHighest);
    addProgressControl(IDC_JOYSTICK_AILERON);  // 1047, then 1049
    addProgressControl(IDC_JOYSTICK_ELEVATOR);
}

bool CAXOJoystickDlg::OnInitDialog() {
    if (!DevicePage::OnInitDialog()) return false;
    // Each toggle sends the opposite of its flag, so starting from true switches both actuators
    // off, paints "OFF" and leaves both flags false.
    hobbsOn_ = clockOn_ = true;
    toggleHobbs();
    toggleClock();
    return true;
}

void CAXOJoystickDlg::addHandlers(gui::MessageMap& messages) {
    messages.on(IDC_JOYSTICK_DEVICES, gui::ControlEvent::SelectionChanged, [this](const gui::Notification&) {
        // The entry's data holds the device index. The position in the list cannot stand in for
        // it, as it shifts when an earlier entry is removed.
        const int entry = window()->listSelection(IDC_JOYSTICK_DEVICES);
        selectDevice(static_cast<int>(window()->listItemData(IDC_JOYSTICK_DEVICES, entry)));
    });
}

// ---- the device list

// The entry of the device, -1 for none; an entry whose data cannot be read ends the search.
int CAXOJoystickDlg::findEntry(int deviceIndex, bool& unreadable) const {
    // Lets the callers tell "not in the list" from "search broken off", since both return -1.
    unreadable = false;
    // Without a window the count is -1 and the loop does not run.
    const int count = window() ? window()->listCount(IDC_JOYSTICK_DEVICES) : -1;
    for (int entry = 0; entry < count; ++entry) {
        const std::intptr_t data = window()->listItemData(IDC_JOYSTICK_DEVICES, entry);
        if (data == -1) {
            unreadable = true;
            return -1;
        }
        if (data == deviceIndex) return entry;
    }
    return -1;
}

// Returns the new number of entries, so adding to a list of two gives 3. It returns -1 and adds
// nothing when there is no list, the device is already listed or an entry could not be read.
int CAXOJoystickDlg::addJoystickDevice(int deviceIndex) {
    const int count = window() ? window()->listCount(IDC_JOYSTICK_DEVICES) : -1;
    if (count < 0) return -1;
    bool unreadable = false;
    if (findEntry(deviceIndex, unreadable) >= 0 || unreadable) return -1;
    const std::string name = deviceModelName(static_cast<std::uint16_t>(library_.GetPid(deviceIndex)));
    window()->addListItem(IDC_JOYSTICK_DEVICES, name, deviceIndex);
    return count + 1;
}

// Returns the number of entries left, which is the unchanged count if the device was not found, or
// -1 if there is no list.
int CAXOJoystickDlg::removeJoystickDevice(int deviceIndex) {
    const int count = window() ? window()->listCount(IDC_JOYSTICK_DEVICES) : -1;
    if (count < 0) return -1;
    bool unreadable = false;
    const int entry = findEntry(deviceIndex, unreadable);
    if (entry < 0) return count;
    removeEntry(entry);
    return count - 1;
}

// The layer's lists only grow or clear, so the list is rebuilt without the
// entry; the selection stays on the entry it was on, and goes with it.
void CAXOJoystickDlg::removeEntry(int entry) {
    gui::Window& list = *window();
    const int count = list.listCount(IDC_JOYSTICK_DEVICES);
    const int selected = list.listSelection(IDC_JOYSTICK_DEVICES);
    std::vector<std::pair<std::string, std::intptr_t>> kept;
    for (int i = 0; i < count; ++i) {
        if (i != entry) {
            kept.emplace_back(list.listItemText(IDC_JOYSTICK_DEVICES, i), list.listItemData(IDC_JOYSTICK_DEVICES, i));
        }
    }
    list.clearList(IDC_JOYSTICK_DEVICES);
    for (const auto& [text, data] : kept) list.addListItem(IDC_JOYSTICK_DEVICES, text, data);
    if (selected >= 0 && selected != entry) {
        // Entries behind the removed one move up by one: with entry 3 selected, removing entry 1
        // selects 2, while a selected entry 0 stays 0.
        list.setListSelection(IDC_JOYSTICK_DEVICES, selected > entry ? selected - 1 : selected);
    }
}

// ---- the shown device

void CAXOJoystickDlg::selectDevice(int deviceIndex) {
    // Input of the old device is discarded first, and the -1 keeps poll() idle until the new
    // device is set up.
    if (shownDevice_ != -1) {
        library_.DiscardJoystickInput(shownDevice_);
        shownDevice_ = -1;
    }
    // Must come before the counts are read, because it uses the old device's counts to know which
    // controls to clear.
    clearShownControls();
    axisCount_ = library_.GetJoystickAxisCount(deviceIndex);
    buttonCount_ = library_.GetJoystickButtonCount(deviceIndex);
    axisSize_ = library_.GetJoystickAxisSize(deviceIndex);
    enableNewControls();
    // The first values of the new device may equal the last ones of the old, and without this flag
    // those axes would not be painted.
    repaintAll_ = true;
    shownDevice_ = deviceIndex;
    library_.QueueJoystickInput(deviceIndex);
}

// The old device's controls by their plain ids.
void CAXOJoystickDlg::clearShownControls() {
    for (int axis = 0; axis < shownCount(axisCount_, kJoystickAxisSlots); ++axis) {
        manager_.disableControl(IDC_JOYSTICK_LABEL + axis);
        manager_.setProgressBarColor(IDC_JOYSTICK_BAR + axis, white, 0, 100);
        manager_.disableControl(IDC_JOYSTICK_BAR + axis);
        manager_.setControlColorText(IDC_JOYSTICK_NUMBER + axis, offGrey, std::string_view());
        manager_.disableControl(IDC_JOYSTICK_NUMBER + axis);
    }
    for (int button = 0; button < shownCount(buttonCount_, kJoystickButtonSlots); ++button) {
        manager_.disableControl(buttonLampId(button));
    }
}

void CAXOJoystickDlg::enableNewControls() {
    for (int axis = 0; axis < shownCount(axisCount_, kJoystickAxisSlots); ++axis) {
        manager_.enableControl(IDC_JOYSTICK_LABEL + axis);
        manager_.enableControl(IDC_JOYSTICK_NUMBER + axis);
        manager_.enableControl(IDC_JOYSTICK_BAR + axis);
        manager_.setProgressBkColor(IDC_JOYSTICK_BAR + axis, white);
        manager_.setProgressBarColor(IDC_JOYSTICK_BAR + axis, cyan, 0, 100);
    }
    for (int button = 0; button < shownCount(buttonCount_, kJoystickButtonSlots); ++button) {
        manager_.enableControl(buttonLampId(button));
    }
}

// ---- the poll

bool CAXOJoystickDlg::poll() {
    // Returns false when no device is chosen or the read fails. repaintAll_ then stays set, so the
    // full repaint happens on the next successful read.
    if (shownDevice_ == -1) return false;
    if (library_.GetJoystick(shownDevice_, record_.bytes.data()) != 0) return false;
    const int axisBytes = effectiveAxisSize(axisSize_);
    pollAxes(axisBytes);
    pollButtons(axisBytes);
    repaintAll_ = false;
    return true;
}

void CAXOJoystickDlg::pollAxes(int axisBytes) {
    // The axes are limited by the controls and also by how many values of this size fit into the
    // record, so no read goes past its end.
    const int axes = std::min(shownCount(axisCount_, kJoystickAxisSlots),
                              static_cast<int>(kJoystickRecordSize) / axisBytes);
    for (int axis = 0; axis < axes; ++axis) {
        const std::int32_t value = joystickAxis(record_, axis, axisBytes);
        if (repaintAll_ || value != lastValue_[static_cast<std::size_t>(axis)]) showAxis(axis, value);
    }
}

void CAXOJoystickDlg::showAxis(int axis, std::int32_t value) {
    const auto slot = static_cast<std::size_t>(axis);
    lastValue_[slot] = value;
    // The range is widened before the bar is computed, so the value always lies within it.
    lowest_[slot] = std::min(lowest_[slot], value);
    highest_[slot] = std::max(highest_[slot], value);
    manager_.setProgressPos(axisBarId(axis), barPosition(value, lowest_[slot], highest_[slot]));
    manager_.setControlColorText(axisNumberId(axis), offGrey, formatText("%d", value));
}

int CAXOJoystickDlg::barPosition(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    // The 1 added keeps the span above zero when both extremes are equal, and 64 bits keep 4-byte
    // axes from overflowing. With a range of 0 to 255, value 0 gives 100, 128 gives 50 and 255
    // gives 1, so the bar runs opposite to the value.
    const std::int64_t span = std::int64_t{highest} - lowest + 1;
    return static_cast<int>(100 - (std::int64_t{value} - lowest) * 100 / span);
}

// The bits follow every axis of the report, shown or not.
void CAXOJoystickDlg::pollButtons(int axisBytes) {
    for (int button = 0; button < shownCount(buttonCount_, kJoystickButtonSlots); ++button) {
        // Takes the full axis count and not the shown one, because it determines where the button
        // bits begin.
        const bool pressed = joystickButton(record_, axisCount_, axisBytes, button);
        bool& last = lastPressed_[static_cast<std::size_t>(button)];
        if (pressed == last) continue;
        last = pressed;
        // The space in the format puts a blank before the number, so button 0 is labelled "B 1".
        manager_.setControlColorText(buttonLampId(button), pressed ? green : offGrey, formatText("B% d", button + 1));
    }
}

// ---- the actuator switches

void CAXOJoystickDlg::toggleHobbs() { toggleActuator(ACTUATOR_HOBBS, IDC_JOYSTICK_HOBBS_STATE, hobbsOn_); }

void CAXOJoystickDlg::toggleClock() { toggleActuator(ACTUATOR_CLOCK, IDC_JOYSTICK_CLOCK_STATE, clockOn_); }

// Sends the opposite of the flag, paints the caption to match and then flips the flag, which is
// the caller's own member passed by reference.
void CAXOJoystickDlg::toggleActuator(std::uint16_t actuator, int stateControl, bool& on) {
    if (on) {
        library_.SetActuator(0, actuator, 0);
        paint(stateControl, offGrey, "OFF");
    } else {
        library_.SetActuator(0, actuator, 1);
        paint(stateControl, green, "ON");
    }
    on = !on;
}

void CAXOJoystickDlg::paint(int controlId, gui::ColourRef colour, std::string_view text) {
    manager_.setControlColorText(controlId, colour, text);
    // A page that is not in the manager's list is not reached through the manager, so it paints
    // its own control as well.
    if (!listedByManager()) setControlColorText(controlId, colour, text);
}

bool CAXOJoystickDlg::listedByManager() const {
    // Compares addresses, so another page of the same class does not count as this one.
    return std::ranges::any_of(manager_.pages(), [this](const auto& page) { return page.get() == this; });
}

}  // namespace axo::testgui
