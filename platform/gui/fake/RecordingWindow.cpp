/*
 * Holds a window's controls as plain state in a map by id and logs the changes made to them as
 * lines of text. Code under test uses the ControlSurface calls, which mostly look up the control,
 * change its state and append a line; an unknown id changes nothing and, save for
 * checkRadioButton, logs nothing. Tests play the user through fire, userSelect and userType, which
 * change the state first and then call the notification handler, so a handler already reads the
 * new values. Lists and tab bars share the same entries and selection, sliders and progress bars
 * the same range and position.
 */
#include "platform/gui/fake/RecordingWindow.h"

#include <cstdio>

namespace axo::gui {

namespace {

std::string hexColour(ColourRef colour) {
    // Six hex digits and the closing null take seven of the eight bytes. Red 255, green 128, blue
    // 0 gives "FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", redOf(colour), greenOf(colour), blueOf(colour));
    return text;
}

// Builds one log entry: operation, id and, if there is any, the rest. Id 5 gives "enable 5"
// without a trailing space, or "text 5 Hello"; setting an empty text gives just "text 5".
std::string line(const char* operation, int id, const std::string& rest = {}) {
    std::string text = std::string(operation) + " " + std::to_string(id);
    if (!rest.empty()) text += " " + rest;
    return text;
}

bool isRadio(const ControlState& state) { return state.kind == ControlKind::Radio; }

}  // namespace

RecordingWindow::RecordingWindow(const DialogSpec& spec)
    : dialogId_(spec.dialogId), title_(spec.title) {
    addControls(spec.controls);
    // The spec's own controls went through addControls too; clearing here leaves added_ with only
    // those that came after construction.
    added_.clear();
}

void RecordingWindow::addControls(std::span<const ControlSpec> controls) {
    for (const ControlSpec& control : controls) {
        // Noted for every control passed in, even one whose id is 0 or already taken and which
        // therefore gets no new state below.
        added_.push_back({control.id, control.kind, std::string(control.caption), control.row, control.column});
        // Controls with id 0 cannot be addressed later, so they get no state. For an id already
        // present try_emplace does nothing, which keeps the first control's state.
        if (control.id != 0) controls_.try_emplace(control.id, control);
    }
}

const ControlState* RecordingWindow::control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
}

// The writable twin of control(). The setters start here, and a null result is their signal to
// leave state and log alone.
ControlState* RecordingWindow::find(int id) {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
}

// Forgets the logged calls and paints only; the controls keep their state, and added_ keeps its
// entries.
void RecordingWindow::clearRecords() {
    calls_.clear();
    paints_.clear();
}

void RecordingWindow::record(std::string text) { calls_.push_back(std::move(text)); }

void RecordingWindow::notify(const Notification& notification) {
    if (handler_) handler_(notification);
}

// Applies what a click or a drag does to the control before telling the handler. A radio button is
// checked and its group cleared, a check box flips, a slider takes the position; with other events
// the value is passed on as given. Nothing is logged here, so the log shows what the program did
// in response rather than the input itself.
void RecordingWindow::fire(int id, ControlEvent event, int value) {
    ControlState* state = find(id);
    if (!state || !state->enabled) return;  // a disabled control takes no input
    if (event == ControlEvent::Clicked && (state->kind == ControlKind::Radio)) {
        checkInGroup(*state, true);
    } else if (event == ControlEvent::Clicked && state->kind == ControlKind::CheckBox) {
        state->checked = !state->checked;
    } else if (event == ControlEvent::SliderMoved || event == ControlEvent::SliderReleased) {
        state->setPosition(value);
        // The handler gets the position the state holds after the move, not the raw value the test
        // passed.
        value = state->position;
    }
    notify({id, event, value});
}

// The user's counterpart of setListSelection: it notifies and logs nothing, while setListSelection
// logs and does not notify.
void RecordingWindow::userSelect(int id, int index) {
    ControlState* state = find(id);
    if (!state || !state->enabled) return;
    state->select(index);
    notify({id, ControlEvent::SelectionChanged, state->selection});
}

void RecordingWindow::userType(int id, std::string_view text) {
    ControlState* state = find(id);
    if (!state || !state->enabled) return;
    // Going through setText means typing is logged as a "text" line and raises EditChanged for
    // edit fields. Only the check above sets it apart: setText also works on a disabled control.
    setText(id, text);
}

bool RecordingWindow::hasControl(int id) const { return control(id) != nullptr; }

void RecordingWindow::setControlColorText(int id, ColourRef colour, std::string_view text) {
    ControlState* state = find(id);
    if (!state) return;
    state->colour = colour;
    state->text = text;
    state->painted = true;
    // The paint is kept twice: as a record with its parts for exact comparison, and as a log line
    // that shows its place among the other calls.
    paints_.push_back({id, colour, std::string(text)});
    record(line("paint", id, hexColour(colour) + " " + std::string(text)));
}

void RecordingWindow::setControlColor(int id, ColourRef colour) {
    ControlState* state = find(id);
    if (!state) return;
    state->colour = colour;
    // Filling with a colour alone drops the earlier caption, so text() returns an empty string
    // afterwards.
    state->text.clear();
    state->painted = true;
    paints_.push_back({id, colour, {}});
    record(line("fill", id, hexColour(colour)));
}

void RecordingWindow::setText(int id, std::string_view text) {
    ControlState* state = find(id);
    if (!state) return;
    state->text = text;
    record(line("text", id, std::string(text)));
    // Setting an edit field from the program notifies just as typing does, even when the text is
    // unchanged. A handler that sets the same field again is therefore called again from within
    // itself. The log line is already written, so whatever the handler does appears after it.
    if (state->kind == ControlKind::Edit || state->kind == ControlKind::MultiLineEdit) notify({id, ControlEvent::EditChanged, 0});
}

std::string RecordingWindow::text(int id) const {
    const ControlState* state = control(id);
    return state ? state->text : std::string();
}

void RecordingWindow::setEnabled(int id, bool enabled) {
    ControlState* state = find(id);
    if (!state) return;
    state->enabled = enabled;
    record(line(enabled ? "enable" : "disable", id));
}

bool RecordingWindow::isEnabled(int id) const {
    const ControlState* state = control(id);
    return state && state->enabled;
}

void RecordingWindow::setToolTip(int id, std::string_view text) {
    // Tool tips are stored for toolTip() but not logged.
    if (ControlState* state = find(id)) state->toolTip = std::string(text);
}

std::string RecordingWindow::toolTip(int id) const {
    const ControlState* state = control(id);
    return state ? state->toolTip : std::string();
}

void RecordingWindow::setVisible(int id, bool visible) {
    ControlState* state = find(id);
    if (!state) return;
    state->visible = visible;
    record(line(visible ? "show" : "hide", id));
}

void RecordingWindow::setSliderRange(int id, int minimum, int maximum) {
    ControlState* state = find(id);
    if (!state) return;
    state->setRange(minimum, maximum);
    record(line("slider-range", id, std::to_string(minimum) + " " + std::to_string(maximum)));
}

void RecordingWindow::setSliderPosition(int id, int position) {
    ControlState* state = find(id);
    if (!state) return;
    state->setPosition(position);
    // Logs the position asked for; sliderPosition returns what the state made of it.
    record(line("slider", id, std::to_string(position)));
}

void RecordingWindow::setSliderTickFrequency(int id, int frequency) {
    ControlState* state = find(id);
    if (!state) return;
    state->tickFrequency = frequency;
    record(line("slider-ticks", id, std::to_string(frequency)));
}

int RecordingWindow::sliderPosition(int id) const {
    const ControlState* state = control(id);
    // Here -1 stands for an unknown id. Progress bars read their position through this method too.
    return state ? state->position : -1;
}

void RecordingWindow::setProgressRange(int id, int minimum, int maximum) {
    ControlState* state = find(id);
    if (!state) return;
    state->setRange(minimum, maximum);
    record(line("progress-range", id, std::to_string(minimum) + " " + std::to_string(maximum)));
}

void RecordingWindow::setProgressPosition(int id, int position) {
    ControlState* state = find(id);
    if (!state) return;
    state->setPosition(position);
    record(line("progress", id, std::to_string(position)));
}

int RecordingWindow::progressPosition(int id) const { return sliderPosition(id); }

void RecordingWindow::setProgressBackground(int id, ColourRef colour) {
    ControlState* state = find(id);
    if (!state) return;
    state->background = colour;
    record(line("progress-background", id, hexColour(colour)));
}

void RecordingWindow::setProgressBarColour(int id, ColourRef colour, int first, int last) {
    ControlState* state = find(id);
    if (!state) return;
    state->setBands(colour, first, last);
    record(line("progress-bands", id,
                hexColour(colour) + " " + std::to_string(first) + " " + std::to_string(last)));
}

int RecordingWindow::addListItem(int id, std::string_view text, std::intptr_t data) {
    ControlState* state = find(id);
    if (!state) return -1;
    record(line("list-add", id, std::string(text)));
    return state->addEntry(text, data);
}

void RecordingWindow::clearList(int id) {
    ControlState* state = find(id);
    if (!state) return;
    state->clearEntries();
    record(line("list-clear", id));
}

void RecordingWindow::removeListItems(int id, int first, int count) {
    ControlState* state = find(id);
    // An unknown id counts as nothing removed. The log carries the number really removed, not the
    // count asked for: if 5 are asked for from index 3 of list 4 and 2 go, the line is
    // "list-remove 4 3 2", and if none go there is no line.
    const int removed = state ? state->removeEntries(first, count) : 0;
    if (removed > 0) record(line("list-remove", id, std::to_string(first) + " " + std::to_string(removed)));
}

int RecordingWindow::listCount(int id) const {
    const ControlState* state = control(id);
    // An empty list gives 0, an unknown id -1.
    return state ? static_cast<int>(state->list.size()) : -1;
}

int RecordingWindow::listSelection(int id) const {
    const ControlState* state = control(id);
    return state ? state->selection : -1;
}

void RecordingWindow::setListSelection(int id, int index) {
    ControlState* state = find(id);
    if (!state) return;
    state->select(index);
    record(line("list-select", id, std::to_string(index)));
}

std::string RecordingWindow::listItemText(int id, int index) const {
    const ControlState* state = control(id);
    // With three entries the valid indexes are 0 to 2; index 3, a negative one or an unknown id
    // gives an empty string.
    if (!state || index < 0 || index >= static_cast<int>(state->list.size())) return {};
    return state->list[static_cast<std::size_t>(index)].text;
}

std::intptr_t RecordingWindow::listItemData(int id, int index) const {
    const ControlState* state = control(id);
    // An entry may itself carry -1 as data, so that result alone does not prove the index was out
    // of range.
    if (!state || index < 0 || index >= static_cast<int>(state->list.size())) return -1;
    return state->list[static_cast<std::size_t>(index)].data;
}

// Sets one control and, when a radio button is being checked, unchecks the other radio buttons of
// its group. Group 0 ties a button to no others, and unchecking a button never checks another in
// its place.
void RecordingWindow::checkInGroup(ControlState& state, bool checked) {
    state.checked = checked;
    if (!checked || !isRadio(state) || state.group == 0) return;
    for (auto& [otherId, other] : controls_) {
        // Compares addresses to spare the button just checked, so state must be a reference into
        // controls_ and not a copy.
        if (&other != &state && isRadio(other) && other.group == state.group) other.checked = false;
    }
}

void RecordingWindow::setChecked(int id, bool checked) {
    ControlState* state = find(id);
    if (!state) return;
    checkInGroup(*state, checked);
    record(line(checked ? "check" : "uncheck", id));
}

bool RecordingWindow::isChecked(int id) const {
    const ControlState* state = control(id);
    return state && state->checked;
}

void RecordingWindow::checkRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        // Goes by the id range alone, whatever the group or kind, and skips ids the window lacks.
        // For 10 to 12 with checkId 11, 10 and 12 go off and 11 on; a checkId outside the range
        // leaves all of them off.
        if (ControlState* state = find(id)) state->checked = (id == checkId);
    }
    // Logged even if no id in the range exists, for example as "radio 10-12 11".
    record("radio " + std::to_string(firstId) + "-" + std::to_string(lastId) + " " +
           std::to_string(checkId));
}

int RecordingWindow::checkedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id) {
        // The lowest checked id wins; 0 means that none in the range is checked.
        if (const ControlState* state = control(id); state && state->checked) return id;
    }
    return 0;
}

int RecordingWindow::addTab(int id, std::string_view caption) {
    ControlState* state = find(id);
    if (!state) return -1;
    record(line("tab-add", id, std::string(caption)));
    // Tabs are list entries that start with data 0 until setTabData gives them another value.
    int index = state->addEntry(caption, 0);
    if (state->selection < 0) state->selection = index;  // the first tab becomes current
    return index;
}

void RecordingWindow::insertTab(int id, int index, std::string_view caption) {
    ControlState* state = find(id);
    if (!state) return;
    state->insertEntry(index, caption);
    // With no tab current, the tab at index 0 becomes current, wherever the new one was inserted.
    if (state->selection < 0) state->selection = 0;
    record(line("tab-insert", id, std::to_string(index) + " " + std::string(caption)));
}

void RecordingWindow::removeTab(int id, int index) {
    ControlState* state = find(id);
    if (!state) return;
    state->removeEntry(index);
    record(line("tab-remove", id, std::to_string(index)));
}

int RecordingWindow::tabCount(int id) const { return listCount(id); }

int RecordingWindow::currentTab(int id) const { return listSelection(id); }

void RecordingWindow::setCurrentTab(int id, int index) {
    ControlState* state = find(id);
    if (!state) return;
    // An index outside the tabs leaves the current tab as it was, though the call is still logged
    // with the index asked for. No SelectionChanged is sent; tests raise that through userSelect.
    if (index >= 0 && index < static_cast<int>(state->list.size())) state->selection = index;
    record(line("tab-select", id, std::to_string(index)));
}

void RecordingWindow::setNotificationHandler(NotificationHandler handler) {
    handler_ = std::move(handler);
}

void RecordingWindow::setTabData(int id, int index, std::intptr_t data) {
    ControlState* state = find(id);
    // An unknown id or tab is ignored, and a change of data is not logged in either case.
    if (!state || index < 0 || index >= static_cast<int>(state->list.size())) return;
    state->list[static_cast<std::size_t>(index)].data = data;
}

std::intptr_t RecordingWindow::tabData(int id, int index) const {
    const ControlState* state = control(id);
    if (!state || index < 0 || index >= static_cast<int>(state->list.size())) return -1;
    return state->list[static_cast<std::size_t>(index)].data;
}

}  // namespace axo::gui
