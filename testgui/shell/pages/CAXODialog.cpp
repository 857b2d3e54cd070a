/*
 * Holds a page's window together with the records that say what its controls stand for. create
 * copies the resource's controls, lets captions_ give ids to labels, and builds the window from
 * that copy; addControlsBelow takes later batches the same way. The control setters do nothing
 * while window_ is null. shownItems_ ties control ids to items, and the enabled state of boxes,
 * read back from the window, decides whether their captions are greyed.
 */
#include "testgui/shell/pages/CAXODialog.h"

#include <algorithm>

#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
CAXODialog::CAXODialog(const gui::DialogSpec& resource) : resource_(resource) {}

CAXODialog::~CAXODialog() {
    // The items hold raw pointers to these views, so they must let go before ownViews_ frees them.
    // Each item must therefore outlive the page.
    for (const OwnView& own : ownViews_) own.item->removeView(own.view.get());
}

void CAXODialog::addOwnView(GuiItem& item, const GuiControlView& like, int controlId) {
    auto view = std::make_unique<GuiControlView>();
    view->set(controlId, like.manager());
    // The id, manager and tables are in place before the item gets the view and it is first
    // painted.
    view->copyTablesOf(like);
    item.addView(view.get());
    view->refresh();
    // Moving the unique_ptr leaves the view at the same address, so the pointer the item holds
    // stays good.
    ownViews_.push_back({std::move(view), &item});
}

bool CAXODialog::create(gui::Toolkit& toolkit, gui::Window* parent, int tabBarId) {
    // Works on a copy because the search writes label ids, while resource_ stays as it was given.
    windowControls_.assign(resource_.controls.begin(), resource_.controls.end());
    // Has to run before the window is made: a label given its id later could not be reached
    // through the window.
    captions_.find(windowControls_, foundCaptionIdOf);
    window_ = toolkit.createWindow({resource_.dialogId, resource_.title, windowControls_}, parent, tabBarId);
    return window_ && OnInitDialog();
}

bool CAXODialog::hasDevice(int index) const {
    return std::find(deviceIndices_.begin(), deviceIndices_.end(), index) != deviceIndices_.end();
}

void CAXODialog::addDeviceIndex(int index) {
    // A repeated index neither moves to the front nor calls devicesChanged.
    if (hasDevice(index)) return;
    deviceIndices_.insert(deviceIndices_.begin(), index);
    devicesChanged();
}

bool CAXODialog::removeDeviceIndex(int index) {
    if (std::erase(deviceIndices_, index) == 0) return false;
    devicesChanged();
    return true;
}

void CAXODialog::addProgressControl(int controlId) {
    if (!findProgressEntry(controlId)) progressEntries_.push_back(controlId);
}

// The pointer leads into progressEntries_, so adding or clearing entries can invalidate it; use it
// at once.
const int* CAXODialog::findProgressEntry(int controlId) const {
    auto found = std::find(progressEntries_.begin(), progressEntries_.end(), controlId);
    return found == progressEntries_.end() ? nullptr : &*found;
}

// Grids are made only on pages whose window exists.
gui::ControlSurface& CAXODialog::controls() { return *window_; }

ViewPainter* CAXODialog::dialogManager() const { return dialogMgr_; }

bool CAXODialog::hasControl(int controlId) const { return window_ && window_->hasControl(controlId); }

void CAXODialog::setControlColorText(int controlId, gui::ColourRef colour, std::string_view text) {
    if (window_) window_->setControlColorText(controlId, colour, text);
}

void CAXODialog::setControlColor(int controlId, gui::ColourRef colour) {
    if (window_) window_->setControlColor(controlId, colour);
}

void CAXODialog::enableControl(int controlId) {
    if (window_) window_->setEnabled(controlId, true);
}

void CAXODialog::disableControl(int controlId) {
    if (window_) window_->setEnabled(controlId, false);
}

void CAXODialog::showCarried(int controlId, bool carried) {
    if (!window_) return;
    // Box 1200 is handled along with id 101200, the caption that stands apart.
    for (int id : {controlId, captionIdOf(controlId)}) {
        window_->setEnabled(id, carried);
        window_->setToolTip(id, carried ? std::string_view() : kNotCarriedTip);
    }
    // Comes after the box itself is set, because the captions are decided from the enabled state
    // the window then reports.
    showCaptionsCarried(controlId);
}

// A caption of several boxes is greyed only with the last of them.
void CAXODialog::showCaptionsCarried(int boxId) {
    for (int caption : captions_.captionsOf(boxId)) {
        const std::span<const int> boxes = captions_.boxesOf(caption);
        // With a label over three lamps of which two are disabled, the third keeps it enabled;
        // once that one is disabled too, the label goes grey.
        const bool shown = std::ranges::any_of(boxes, [&](int box) { return window_->isEnabled(box); });
        window_->setEnabled(caption, shown);
        window_->setToolTip(caption, shown ? std::string_view() : kNotCarriedTip);
    }
}

// The layer's bars carry colour bands themselves, so a registered bar and a
// plain one take the same operations.
void CAXODialog::setProgressBkColor(int controlId, gui::ColourRef colour) {
    if (window_) window_->setProgressBackground(controlId, colour);
}

void CAXODialog::setProgressBarColor(int controlId, gui::ColourRef colour, int first, int last) {
    if (window_) window_->setProgressBarColour(controlId, colour, first, last);
}

void CAXODialog::setProgressPos(int controlId, int position) {
    if (window_) window_->setProgressPosition(controlId, position);
}

int CAXODialog::getEditLine(int controlId, std::string& line, int size) const {
    // On -1 the caller's line is left untouched.
    if (!hasControl(controlId) || size <= 0) return -1;
    std::string text = window_->text(controlId);
    // Without a newline, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\n'));
    // One character of size is held back: size 5 turns "ABCDEFG" into "ABCD" and returns 4.
    line = text.substr(0, static_cast<std::size_t>(size - 1));
    return static_cast<int>(line.size());
}

void CAXODialog::setControlText(int controlId, std::string_view text) {
    if (window_) window_->setText(controlId, text);
}

void CAXODialog::resetListBox(int controlId) {
    if (window_) window_->clearList(controlId);
}

void CAXODialog::addListLine(int controlId, const char* text, std::intptr_t itemData) {
    if (text == nullptr || !hasControl(controlId)) return;
    // A negative itemData is only a request to select, so 0 is stored with the line instead.
    const int line = window_->addListItem(controlId, text, itemData >= 0 ? itemData : 0);
    if (itemData < 0 && line >= 0) window_->setListSelection(controlId, line);
}

std::string CAXODialog::listTextCrLf(int controlId) const {
    std::string text;
    if (!window_) return text;
    const int count = window_->listCount(controlId);
    for (int i = 0; i < count; ++i) text += window_->listItemText(controlId, i) + "\r\n";
    return text;
}

// Null means no item was ever named for the control.
const std::vector<ShownItem>* CAXODialog::itemsShownAt(int controlId) const {
    auto found = shownItems_.find(controlId);
    return found == shownItems_.end() ? nullptr : &found->second;
}

void CAXODialog::addControlsBelow(const std::vector<AddedControl>& controls, int rowCount) {
    if (!window_ || controls.empty()) return;
    // Worked out from the resource once, then carried forward by each call. A control in row 3
    // with a span of 2 makes row 5 the first free one; an empty resource gives 0.
    if (firstFreeRow_ < 0) {
        firstFreeRow_ = 0;
        for (const gui::ControlSpec& control : resource_.controls)
            firstFreeRow_ = std::max(firstFreeRow_, control.row + control.rowSpan);
    }
    std::vector<gui::ControlSpec> placed;
    for (const AddedControl& control : controls) {
        gui::ControlSpec spec = control.spec;
        // The given rows count from 0 within the batch: with 5 as the first free row, row 1 lands
        // in row 6.
        spec.row += firstFreeRow_;
        placed.push_back(spec);
        for (ShownItem item : control.items) showItemAt(spec.id, item);
        if (spec.id != 0) addedIds_.insert(spec.id);
        if (spec.id != 0 && control.onClick) addedButtons_[spec.id] = control.onClick;
        // Only a control with both an id and items counts as a box for showsControl; added labels
        // or plain buttons don't.
        holdsBoxes_ |= spec.id != 0 && !control.items.empty();
    }
    // Searches this batch alone, after the rows are final and before the window gets the controls.
    // A label of an earlier batch is not matched to a box of this one.
    captions_.find(placed, foundCaptionIdOf);
    window_->addControls(placed);
    // Advances by the caller's rowCount, not by the rows the controls fill, so rowCount must cover
    // the whole batch for the next one to start clear of it.
    firstFreeRow_ += rowCount;
}

bool CAXODialog::runAddedButton(const gui::Notification& notification) {
    const auto found = addedButtons_.find(notification.controlId);
    if (found == addedButtons_.end()) return false;
    if (notification.event == gui::ControlEvent::Clicked) found->second();
    // Events other than a click also count as handled, so the caller passes none of them on.
    return true;
}

bool CAXODialog::showsControl() const {
    const auto shown = [](const gui::ControlSpec& spec) {
        return spec.kind != gui::ControlKind::Label && spec.kind != gui::ControlKind::GroupBox;
    };
    return holdsBoxes_ || std::any_of(resource_.controls.begin(), resource_.controls.end(), shown);
}

std::vector<int> CAXODialog::controlsShowing(ShownItem item) const {
    std::vector<int> controls;
    for (const auto& [id, items] : shownItems_) {
        // An id may be named in shownItems_ without being in the window, so hasControl filters;
        // before create the result is empty.
        if (hasControl(id) && std::find(items.begin(), items.end(), item) != items.end()) controls.push_back(id);
    }
    return controls;
}

void CAXODialog::showItemAt(int controlId, ShownItem item) {
    // The first call for a control creates its list; repeats of an item are dropped and the order
    // of naming is kept.
    std::vector<ShownItem>& items = shownItems_[controlId];
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

}  // namespace axo::testgui
