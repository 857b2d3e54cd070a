/*
 * Implements the item kinds that link library selectors to GUI views. Setup stores the selectors
 * and a table of state values; from then on the current state is an index into that table, and 255
 * means unset. Input kinds poll the selectors and select input entries on the views, while output
 * kinds change the index, send it to the selectors and select output entries. Breakers do both,
 * with a second table that turns command codes into output entries. Setup has to succeed before
 * polling or sending reaches the library, because an empty selector list makes those loops do
 * nothing.
 */
#include "testgui/model/items/GuiItem.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <thread>

namespace axo::testgui {

namespace {

enum : int { kOk = 0, kNoMemory = -2, kBadArgument = -3, kNotAState = -6 };

// Keeps only the low byte, so selector 259 (0x103) goes to the library as 3. Comparisons between
// selectors elsewhere use the full int.
std::uint8_t low8(int selector) { return static_cast<std::uint8_t>(selector & 0xFF); }

}  // namespace

// ---- every kind ----

int GuiItem::setup(std::uint16_t itemId, int selectorCount, const int* selectors, int stateCount,
                   const std::uint8_t* stateValues, std::uint8_t initialValue) {
    // Arguments are checked before anything is stored, so a rejected call leaves an earlier setup
    // in place.
    if (selectorCount <= 0 || !selectors || stateCount <= 0 || !stateValues) return kBadArgument;
    try {
        selectors_.assign(selectors, selectors + selectorCount);
        stateValues_.assign(stateValues, stateValues + stateCount);
    } catch (const std::bad_alloc&) {
        clear();
        return kNoMemory;
    }
    itemId_ = itemId;
    // The lookup needs the value table assigned above. With values {0, 5, 9} and initial value 5
    // the stored state is index 1, not 5.
    int initial = stateIndexOf(initialValue);
    if (initial < 0) {
        clear();
        return kNotAState;
    }
    currentState_ = static_cast<std::uint8_t>(initial);
    initialState_ = initial;
    return kOk;
}

int GuiItem::addView(GuiControlView* view) {
    if (!view) return kBadArgument;
    // The view receives the present state before it joins the list, so one added late does not
    // wait for the next change.
    view->selectInput(currentState_);  // 255 selects nothing
    view->addShownItem({itemClass_, itemId_});
    views_.pushFront(view);
    return kOk;
}

int GuiItem::removeView(GuiControlView* view) {
    // Positions count from 1, which leaves 0 free to mean that the view is not listed.
    int position = views_.find(view);
    if (position == 0) return kBadArgument;
    views_.removeAt(position);
    return kOk;
}

int GuiItem::refreshViews() {
    forEachView([](GuiControlView& view) { view.refresh(); });
    return kOk;
}

// Leaves the view list alone; the breaker's own clear also empties that.
void GuiItem::clear() {
    selectors_.clear();
    stateValues_.clear();
    itemId_ = 0;
    currentState_ = 255;
}

// For example, an item named cbOilP with id 12 on selectors 3 and 4 gives "cbOilP item 12
// selectors 3,4".
std::string GuiItem::identity() const {
    std::string text = std::string(name_) + " item " + std::to_string(itemId_) + " selectors ";
    for (std::size_t at = 0; at < selectors_.size(); ++at) {
        if (at) text += ",";
        text += std::to_string(selectors_[at]);
    }
    return text;
}

int GuiItem::stateIndexOf(std::uint8_t value) const {
    auto found = std::find(stateValues_.begin(), stateValues_.end(), value);
    return found == stateValues_.end() ? -1 : static_cast<int>(found - stateValues_.begin());
}

// With three states the index runs 0, 1, 2, 0. An unset 255 wraps to 0 in the 8-bit addition.
void GuiItem::advanceState() {
    currentState_ = static_cast<std::uint8_t>(currentState_ + 1);
    if (currentState_ == stateCount()) currentState_ = 0;
}

// The repaint sits inside the loop, so three views cause nine refresh calls, and the views change
// visibly one after another.
void GuiItem::selectInputOnEachAndRepaint(int entry) {
    forEachView([&](GuiControlView& view) {
        view.selectInput(entry);
        refreshViews();
    });
}

void GuiItem::selectOutputOnAll(int entry) {
    forEachView([&](GuiControlView& view) { view.selectOutput(entry); });
}

// ---- input kinds ----

void GuiButtonItem::poll(VormelApi& library) {
    for (int selector : selectors()) {
        std::uint8_t presses = 0;
        // Only result 2 is acted on. The zero-state test also protects the modulo below, which
        // drops full rounds: 7 presses on 3 states advance by 1, the same end state as 7 steps.
        if (library.GetDigitalControlAsAButton(low8(selector), itemId(), presses) != 2 || stateCount() == 0) {
            continue;
        }
        // Every press latched since the last poll advances the state once.
        for (int step = 0; step < presses % stateCount(); ++step) advanceState();
        if (currentState_ < stateCount()) selectInputOnEachAndRepaint(currentState_);
    }
}

void GuiSwitchItem::poll(VormelApi& library) {
    for (int selector : selectors()) {
        std::uint8_t position = 0;
        if (library.GetDigitalControlAsASwitch(low8(selector), itemId(), position) != 2) continue;
        // The position is looked up as a state value: with values {10, 20, 30}, position 20
        // selects entry 1. An unlisted position keeps the old state, and when several selectors
        // report, the last listed position wins.
        int state = stateIndexOf(position);
        if (state < 0) continue;
        currentState_ = static_cast<std::uint8_t>(state);
        selectInputOnEachAndRepaint(state);
    }
}

void GuiEncoderItem::sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void GuiEncoderItem::poll(VormelApi& library, const Pause& pause) {
    for (int selector : selectors()) {
        int countA = 0, countB = 0;
        if (library.GetDigitalEncoder(low8(selector), itemId(), countA, countB) != 2) continue;
        // Widened before adding, so two large counts cannot overflow int.
        long long sum = static_cast<long long>(countA) + countB;
        // Only the sign of the sum matters: counts -3 and 1 give -2, hence entry 1; a positive sum
        // gives entry 2 and a zero sum the resting entry 0.
        int direction = sum == 0 ? 0 : (sum < 0 ? 1 : 2);
        // Skips a direction that has no entry, such as 2 on an item with only two states.
        if (direction >= stateCount()) continue;
        // The refresh before the pause makes the resting entry visible. The pause runs once per
        // view, so three views hold the caller for about 120 ms per reporting selector. The item's
        // current state is not touched.
        forEachView([&](GuiControlView& view) {
            view.selectInput(0);
            refreshViews();
            if (direction == 0) return;
            pause(std::chrono::milliseconds(40));
            view.selectInput(direction);
            refreshViews();
        });
    }
}

// ---- output kinds ----

void GuiIndicatorItem::send(VormelApi& library) {
    // An item never set up has no selectors and no value to send.
    if (currentState_ < stateCount()) {
        // The state value is sent, not its index: with values {0, 4}, state 1 sends 4. Unsupported
        // selectors are skipped, yet the views below still follow the state.
        for (int selector : selectors()) {
            if (library.IsIndicatorSupported(low8(selector), itemId()) == 0) continue;
            library.SetIndicator(low8(selector), itemId(), stateValues()[currentState_]);
        }
    }
    selectOutputOnAll(currentState_);
}

void GuiIndicatorItem::cycle(VormelApi& library) {
    advanceState();
    send(library);
}

void GuiIndicatorItem::setState(VormelApi& library, int n) {
    // One past the last index is accepted and wraps: with three states, 3 means 0, while 4 and -1
    // are ignored. An unchanged state is sent again, unlike in the first and last setters.
    if (n > stateCount() || n < 0) return;
    currentState_ = static_cast<std::uint8_t>(n == stateCount() ? 0 : n);
    send(library);
}

void GuiIndicatorItem::setFirstState(VormelApi& library) {
    // Already in the first state, so neither the library nor the views are touched.
    if (currentState_ == 0) return;
    currentState_ = 0;
    send(library);
}

void GuiIndicatorItem::setLastState(VormelApi& library) {
    if (currentState_ == stateCount() - 1) return;
    currentState_ = static_cast<std::uint8_t>(stateCount() - 1);
    send(library);
}

// Carries no value, only on or off, so with three states both index 1 and index 2 turn the light
// on while the views still show different entries.
void GuiAnnunciatorItem::send(VormelApi& library) {
    for (int selector : selectors()) {
        if (library.IsAnnunciatorSupported(low8(selector), itemId()) == 0) continue;
        // The state index, not the state value, decides on or off.
        if (currentState_ != 0) library.TurnOnAnnunciator(low8(selector), itemId());
        else library.TurnOffAnnunciator(low8(selector), itemId());
    }
    selectOutputOnAll(currentState_);
}

void GuiAnnunciatorItem::cycle(VormelApi& library) {
    advanceState();
    send(library);
}

void GuiAnnunciatorItem::turnOff(VormelApi& library) {
    if (currentState_ == 0) return;
    currentState_ = 0;
    send(library);
}

void GuiAnnunciatorItem::turnOn(VormelApi& library) {
    // On means the last index; if that is already current, nothing is sent.
    if (currentState_ == stateCount() - 1) return;
    currentState_ = static_cast<std::uint8_t>(stateCount() - 1);
    send(library);
}

// ---- breakers ----

int GuiCircuitBreakerItem::setup(std::uint16_t itemId, int selectorCount, const int* selectors,
                                 int stateCount, const std::uint8_t* stateValues, std::uint8_t initialValue,
                                 int cbStateCount, const std::uint8_t* cbStateValues, std::uint8_t cbInitial) {
    // The base setup fills the selectors and reported states first; its failure code is passed on
    // before the command table is touched.
    int result = GuiItem::setup(itemId, selectorCount, selectors, stateCount, stateValues, initialValue);
    if (result != kOk) return result;
    if (cbStateCount <= 0 || !cbStateValues) return kBadArgument;
    try {
        cbStateValues_.assign(cbStateValues, cbStateValues + cbStateCount);
    } catch (const std::bad_alloc&) {
        clear();
        return kNoMemory;
    }
    // Stored as an index into the command table: with codes {1, 2, 0}, an initial code of 2 gives
    // entry 1.
    int initial = codeIndexOf(cbInitial);
    if (initial < 0) {
        clear();
        return kNotAState;
    }
    cbCurrent_ = static_cast<std::uint8_t>(initial);
    return kOk;
}

int GuiCircuitBreakerItem::addView(GuiControlView* view) {
    int result = GuiItem::addView(view);
    // The base call selects the input entry; the command entry is added only once the view has
    // been accepted.
    if (result == kOk) view->selectOutput(cbCurrent_);
    return result;
}

void GuiCircuitBreakerItem::clear() {
    // The base clear keeps the views, so they are then taken out from position 1 until none is
    // left.
    GuiItem::clear();
    while (viewCount() > 0) removeView(viewAt(1));
    cbStateValues_.clear();
    cbCurrent_ = 255;
}

int GuiCircuitBreakerItem::codeIndexOf(std::uint8_t code) const {
    auto found = std::find(cbStateValues_.begin(), cbStateValues_.end(), code);
    return found == cbStateValues_.end() ? -1 : static_cast<int>(found - cbStateValues_.begin());
}

void GuiCircuitBreakerItem::poll(VormelApi& library) {
    for (int selector : selectors()) {
        std::uint8_t state = 0, row = 0, column = 0;
        int result = library.GetCircuitBreakerRowCol(low8(selector), itemId(), state, row, column);
        // Result 1 counts only while a refresh is forced. The flag starts at 1, so the first poll
        // after setup paints even breakers that report no change.
        if (result != 2 && !(result == 1 && forceRefresh_)) continue;
        int entry = stateIndexOf(state);
        if (entry >= 0) selectInputOnEachAndRepaint(entry);
    }
    // Dropped only after the whole pass, so that each selector is covered by the forced refresh.
    forceRefresh_ = 0;
}

// Input entry 0 replaces the last shown report until a later poll selects another one.
void GuiCircuitBreakerItem::showCommand(int entry) {
    forEachView([&](GuiControlView& view) {
        view.selectInput(0);
        view.selectOutput(entry);
        refreshViews();
    });
}

// Keeps the item's own order and ignores foreign selectors: an item on {3, 7, 9} asked for {9, 3,
// 5} yields {3, 9}.
std::vector<int> GuiCircuitBreakerItem::selectorsAmong(std::span<const int> onSelectors) const {
    std::vector<int> chosen;
    std::copy_if(selectors().begin(), selectors().end(), std::back_inserter(chosen), [&](int selector) {
        return std::find(onSelectors.begin(), onSelectors.end(), selector) != onSelectors.end();
    });
    return chosen;
}

void GuiCircuitBreakerItem::toggle(VormelApi& library) { toggleOn(library, selectors()); }

void GuiCircuitBreakerItem::toggle(VormelApi& library, std::span<const int> onSelectors) {
    const std::vector<int> chosen = selectorsAmong(onSelectors);
    if (!chosen.empty()) toggleOn(library, chosen);
}

void GuiCircuitBreakerItem::toggleOn(VormelApi& library, const std::vector<int>& chosen) {
    cbCurrent_ = static_cast<std::uint8_t>(cbCurrent_ + 1);
    if (cbCurrent_ == cbStateValues_.size()) cbCurrent_ = 0;
    std::uint8_t code = kCleared;
    for (int selector : chosen) {
        std::uint8_t state = 0, row = 0, column = 0;
        int result = library.GetCircuitBreakerRowCol(low8(selector), itemId(), state, row, column);
        if (result != 1 && result != 2) continue;
        forceRefresh_ = result == 2 ? 1 : 0;
        if (stateIndexOf(state) < 0) continue;
        // Each selector is flipped from its own reported state: 0 is tripped, another listed state
        // is cleared. The last one handled decides the code shown, so reports of 0 then 1 end with
        // the cleared caption.
        if (state == 0) {
            library.TripCircuitBreaker(low8(selector), itemId());
            code = kTripped;
        } else {
            library.ClearCircuitBreaker(low8(selector), itemId());
            code = kCleared;
        }
    }
    int entry = codeIndexOf(code);
    if (entry >= 0) showCommand(entry);
}

// A breaker that every selector already reports in the commanded state
// does not move, so no report will follow: its views keep showing that
// reported state (a pulled breaker stays "Tripped" after a second trip).
void GuiCircuitBreakerItem::commandAll(VormelApi& library, std::uint8_t code, const std::vector<int>& chosen) {
    // Reported states and command codes are numbered differently: a clear command is code 2, but a
    // cleared breaker reports 0.
    const std::uint8_t target = code == kTripped ? 1 : 0;
    int reported = -1;  // the state every reporting selector agrees on, -2 for none
    for (int selector : chosen) {
        std::uint8_t state = 0, row = 0, column = 0;
        int result = library.GetCircuitBreakerRowCol(low8(selector), itemId(), state, row, column);
        if (result == 1 || result == 2) {
            forceRefresh_ = 1;  // the read consumed the change mark: the next poll repaints
            // Reports 1, 1 leave 1; reports 1, 0 give -2, which no later report can undo.
            // Selectors that do not answer have no say.
            reported = reported == -1 || reported == state ? state : -2;
        }
        // Sent even when the read failed or the breaker already has the commanded state.
        if (code == kTripped) library.TripCircuitBreaker(low8(selector), itemId());
        else library.ClearCircuitBreaker(low8(selector), itemId());
    }
    // The commands have already gone out here; a code missing from the table only leaves the views
    // and the current command entry as they were.
    int entry = codeIndexOf(code);
    if (entry < 0) return;
    cbCurrent_ = static_cast<std::uint8_t>(entry);
    if (reported == target) {
        // The target is a state value and needs translating to an entry: with values {255, 0, 1},
        // a tripped breaker's 1 is entry 2.
        const int kept = stateIndexOf(target);
        forEachView([&](GuiControlView& view) {
            view.selectInput(kept);
            view.selectOutput(entry);
            refreshViews();
        });
        return;
    }
    showCommand(entry);
}

void GuiCircuitBreakerItem::tripAll(VormelApi& library) { commandAll(library, kTripped, selectors()); }

void GuiCircuitBreakerItem::clearAll(VormelApi& library) { commandAll(library, kCleared, selectors()); }

// Only the chosen selectors are read, so only their reports decide whether the views keep the
// reported state.
void GuiCircuitBreakerItem::tripAll(VormelApi& library, std::span<const int> onSelectors) {
    const std::vector<int> chosen = selectorsAmong(onSelectors);
    if (!chosen.empty()) commandAll(library, kTripped, chosen);
}

void GuiCircuitBreakerItem::clearAll(VormelApi& library, std::span<const int> onSelectors) {
    const std::vector<int> chosen = selectorsAmong(onSelectors);
    if (!chosen.empty()) commandAll(library, kCleared, chosen);
}

// Returns how many distinct positions were written. Two selectors reporting row 2, column 5 fill
// one slot.
int GuiCircuitBreakerItem::collectLocations(VormelApi& library, CbLocation* locations, int capacity,
                                            int onlySelector) {
    int n = 0;
    for (int selector : selectors()) {
        if (onlySelector != kEverySelector && selector != onlySelector) continue;
        std::uint8_t state = 0, row = 0, column = 0;
        int result = library.GetCircuitBreakerRowCol(low8(selector), itemId(), state, row, column);
        if (result != 1 && result != 2) continue;
        forceRefresh_ = 1;  // the read consumed the change mark: the next poll repaints
        // A zero row or column is no position, since both count from 1. With a null array the
        // reads still happen and the result is 0.
        if (row == 0 || column == 0 || !locations) continue;
        bool known = std::any_of(locations, locations + n, [&](const CbLocation& location) {
            return location.getRow() == row && location.getCol() == column;
        });
        // Once the array is full, further positions are dropped, but the remaining selectors are
        // still read.
        if (!known && n < capacity) locations[n++] = CbLocation(row, column);
    }
    return n;
}

}  // namespace axo::testgui
