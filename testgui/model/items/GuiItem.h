#pragma once
// Items: one hardware item of the library's item model as the test GUI sees
// it: an item id, the selectors it is looked for on, the values that stand
// for its states, its current state and the views that show it. Input kinds
// read the library's getters and select input entries on their views;
// output kinds send commands and select output entries; the breaker item
// does both and reports where its breakers sit.
//
// The library is passed to each operation that talks to it. Every call
// passes the selector's low 8 bits and the 16-bit item id (the library
// interface adds device 0 and forwarding flag 0). Items are used on the GUI
// thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hidcore/base/LockedList.h"
#include "hidcore/names/ItemClass.h"
#include "testgui/model/library/VormelApi.h"
#include "testgui/model/views/GuiControlView.h"

namespace axo::testgui {

class GuiItem {
public:
    // name: the global object's own name, which tells apart items that share
    // an item id and selectors.
    explicit GuiItem(const char* name = "", std::uint8_t itemClass = 0) : name_(name), itemClass_(itemClass) {}
    ~GuiItem() { clear(); }
    GuiItem(const GuiItem&) = delete;
    GuiItem& operator=(const GuiItem&) = delete;

    int setup(std::uint16_t itemId, int selectorCount, const int* selectors, int stateCount,
              const std::uint8_t* stateValues, std::uint8_t initialValue);
    int addView(GuiControlView* view);
    // Takes a view out of the list (a breaker grid detaching its own views); 0, -3 not there.
    int removeView(GuiControlView* view);
    int refreshViews();
    std::uint8_t getState() const { return currentState_; }
    // The state the item was set up in, and the state of a value (-1: none).
    int initialState() const { return initialState_; }
    int stateOfValue(std::uint8_t value) const { return stateIndexOf(value); }
    void clear();

    std::uint16_t itemId() const { return itemId_; }
    // The library's item class of the kind (a digital control, an indicator, ...).
    std::uint8_t itemClass() const { return itemClass_; }
    const std::vector<int>& selectors() const { return selectors_; }
    const std::vector<std::uint8_t>& stateValues() const { return stateValues_; }
    int viewCount() const { return views_.count(); }
    GuiControlView* viewAt(int position) const { return views_.getAt(position); }  // 1-based
    const char* name() const { return name_; }
    // "<name> item <id> selectors <s,...>": unique among the global items.
    std::string identity() const;

protected:
    int stateCount() const { return static_cast<int>(stateValues_.size()); }
    int stateIndexOf(std::uint8_t value) const;  // -1 when not a state value
    void advanceState();  // + 1 in 8-bit arithmetic, 0 at stateCount
    template <typename Each> void forEachView(Each each) const {
        for (int position = 1; position <= views_.count(); ++position) each(*views_.getAt(position));
    }
    // Each view in turn selects input entry, and after each all views repaint.
    void selectInputOnEachAndRepaint(int entry);
    void selectOutputOnAll(int entry);

    std::uint8_t currentState_ = 255;

private:
    int initialState_ = -1;
    const char* name_;
    std::uint8_t itemClass_;
    std::uint16_t itemId_ = 0;
    std::vector<int> selectors_;
    std::vector<std::uint8_t> stateValues_;
    LockedList<GuiControlView*> views_;
};

class GuiButtonItem : public GuiItem {
public:
    explicit GuiButtonItem(const char* name = "") : GuiItem(name, CLASS_DIGITAL_CONTROL) {}
    void poll(VormelApi& library);
};

class GuiSwitchItem : public GuiItem {
public:
    explicit GuiSwitchItem(const char* name = "") : GuiItem(name, CLASS_DIGITAL_CONTROL) {}
    void poll(VormelApi& library);
};

class GuiEncoderItem : public GuiItem {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;
    explicit GuiEncoderItem(const char* name = "") : GuiItem(name, CLASS_ENCODER) {}
    // The resting entry flashes for 40 ms (pause) before the direction shows.
    void poll(VormelApi& library, const Pause& pause = sleepFor);
    static void sleepFor(std::chrono::milliseconds duration);
};

class GuiIndicatorItem : public GuiItem {
public:
    explicit GuiIndicatorItem(const char* name = "") : GuiItem(name, CLASS_INDICATOR) {}
    void cycle(VormelApi& library);
    void setState(VormelApi& library, int n);
    void setFirstState(VormelApi& library);
    void setLastState(VormelApi& library);
    // The state after a given one (a page's own state of the item).
    int stateAfter(int state) const { return state + 1 >= stateCount() ? 0 : state + 1; }

private:
    void send(VormelApi& library);
};

class GuiAnnunciatorItem : public GuiItem {
public:
    explicit GuiAnnunciatorItem(const char* name = "") : GuiItem(name, CLASS_ANNUNCIATOR) {}
    void cycle(VormelApi& library);
    void turnOff(VormelApi& library);
    void turnOn(VormelApi& library);

private:
    void send(VormelApi& library);
};

// Where a breaker sits on its device: 1-based row and column, -1 unknown.
class CbLocation {
public:
    CbLocation() = default;
    CbLocation(int row, int col) : row_(row), col_(col) {}
    int getRow() const { return row_; }
    int getCol() const { return col_; }

private:
    int row_ = -1;
    int col_ = -1;
};

class GuiCircuitBreakerItem : public GuiItem {
public:
    explicit GuiCircuitBreakerItem(const char* name = "") : GuiItem(name, CLASS_CIRCUIT_BREAKER) {}
    ~GuiCircuitBreakerItem() { clear(); }

    int setup(std::uint16_t itemId, int selectorCount, const int* selectors, int stateCount,
              const std::uint8_t* stateValues, std::uint8_t initialValue, int cbStateCount,
              const std::uint8_t* cbStateValues, std::uint8_t cbInitial);
    int addView(GuiControlView* view);
    void clear();

    void poll(VormelApi& library);
    void toggle(VormelApi& library);
    void tripAll(VormelApi& library);
    void clearAll(VormelApi& library);
    // The same on those of its selectors that `onSelectors` names (the ones a
    // page's own panels carry it under): where it names none, nothing is sent
    // and nothing changes, so a page never moves another panel's breaker.
    void toggle(VormelApi& library, std::span<const int> onSelectors);
    void tripAll(VormelApi& library, std::span<const int> onSelectors);
    void clearAll(VormelApi& library, std::span<const int> onSelectors);
    // Where the breaker sits on each of its selectors, or on `onlySelector`
    // alone (the one a given device carries it under).
    static constexpr int kEverySelector = -1;
    int collectLocations(VormelApi& library, CbLocation* locations, int capacity, int onlySelector = kEverySelector);

    bool forceRefresh() const { return forceRefresh_ != 0; }
    std::uint8_t cbCurrent() const { return cbCurrent_; }

private:
    static constexpr std::uint8_t kTripped = 1;
    static constexpr std::uint8_t kCleared = 2;

    int codeIndexOf(std::uint8_t code) const;  // -1 when not in the table
    void showCommand(int entry);
    std::vector<int> selectorsAmong(std::span<const int> onSelectors) const;
    void toggleOn(VormelApi& library, const std::vector<int>& selectors);
    void commandAll(VormelApi& library, std::uint8_t code, const std::vector<int>& selectors);

    std::uint8_t forceRefresh_ = 1;
    std::vector<std::uint8_t> cbStateValues_;
    std::uint8_t cbCurrent_ = 255;
};

}  // namespace axo::testgui
