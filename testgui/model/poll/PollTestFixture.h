/*
 * Runs the real InputPoll with its surroundings replaced by recorders. Paints made by the poll
 * itself and by the views of bound items reach the same painter, which keeps the latest state per
 * control and a log in order. A test binds items, scripts the library, calls pass() and then reads
 * the painter. Painter state builds up over passes until clear().
 */
#pragma once
// For the poll's tests: a painter that keeps what each control shows and a
// log of the paints, a small population of bound items, and the poll over
// the scripted library.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/poll/InputPoll.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

// GoogleTest finds this by the argument's namespace, so it has to stay in axo::testgui. The int
// conversions make byte-sized fields print as numbers, not characters.
inline void PrintTo(const PolledInput& input, std::ostream* out) {
    *out << int{input.itemClass} << ":" << input.item << " on selector " << int{input.selector};
}

class PollRecordingPainter : public PollPainter, public ViewPainter {
public:
    struct Shown {
        gui::ColourRef colour = 0;
        std::string text;
        bool painted = false;
        // -1 means no position was set, since 0 is a real one.
        int progress = -1;
        std::vector<std::string> bands;  // "colour first..last" in order
        std::vector<PolledInput> scope;  // the inputs the poll named for the last paint
    };

    // Only this call sets painted, so a control that got just text or a progress position still
    // reports painted() as false. A null text is kept as empty, because a std::string can't be
    // built from null.
    void setControlColorText(int controlId, gui::ColourRef colour, const char* text) override {
        Shown& shown = noted(controlId);
        shown.colour = colour;
        shown.text = text ? text : "";
        shown.painted = true;
        // Control 12 with the text ON logs "12 ON"; setControlText logs "12 text ON" and a
        // progress position of 40 logs "12 at 40".
        log.push_back(std::to_string(controlId) + " " + shown.text);
    }
    void setControlText(int controlId, const char* text) override {
        noted(controlId).text = text ? text : "";
        log.push_back(std::to_string(controlId) + " text " + controls[controlId].text);
    }
    void setProgressPos(int controlId, int position) override {
        noted(controlId).progress = position;
        log.push_back(std::to_string(controlId) + " at " + std::to_string(position));
    }
    // Bands are appended, so a second pass adds to those of the first. They don't go into the log;
    // check them through Shown.
    void setProgressBarColor(int controlId, gui::ColourRef colour, int first, int last) override {
        noted(controlId).bands.push_back(std::to_string(colour) + " " + std::to_string(first) + ".." +
                                            std::to_string(last));
    }
    // Copied, so the span needs to live only for this call. The scope holds for all later paints
    // until the next call, and an empty span ends it.
    void scopePaints(std::span<const PolledInput> inputs) override { scope.assign(inputs.begin(), inputs.end()); }
    void registerControlView(int, GuiControlView*) override {}
    void unregisterControlView(GuiControlView*) override {}

    bool painted(int controlId) const { return controls.contains(controlId) && controls.at(controlId).painted; }
    // Creates a blank entry for a control not seen yet, so a test can ask about it without a
    // check; painted() adds none.
    const Shown& at(int controlId) { return controls[controlId]; }
    // The current scope survives this, as it belongs to the poll and not to the record.
    void clear() {
        controls.clear();
        log.clear();
        unscopedPaints.clear();
    }

    std::map<int, Shown> controls;
    std::vector<std::string> log;
    std::vector<PolledInput> scope;
    // The controls of paints made with no input named (a bound view's paints too).
    std::vector<int> unscopedPaints;

private:
    // Every recording call goes through here, so each one stamps the current scope on the control.
    // A control painted twice without a scope is listed twice in unscopedPaints.
    Shown& noted(int controlId) {
        Shown& shown = controls[controlId];
        shown.scope = scope;
        if (scope.empty()) unscopedPaints.push_back(controlId);
        return shown;
    }
};

// Bound items by kind and id, each with one view of two entries on a control
// (captions "rest" and "moved", so a repaint shows).
class FixtureItems : public PolledItems {
public:
    explicit FixtureItems(PollRecordingPainter& painter) : painter_(painter) {}

    // Takes the values 0, 1 and 2, shown as "rest", "moved" and "moved more". Calling it again
    // with the same id adds a second item to that id's list, for instance on another selector.
    GuiEncoderItem& addEncoder(std::uint16_t id, int selector, int control) {
        return bind(encoderStore_, encoders_[id], id, selector, control, 3);
    }
    GuiSwitchItem& addSwitch(std::uint16_t id, int selector, int control) {
        return bind(switchStore_, switches_[id], id, selector, control, 2);
    }
    // Doesn't use bind(), because a breaker's setup takes a second table, the codes, beside the
    // states.
    GuiCircuitBreakerItem& addBreaker(std::uint16_t id, int selector, int control) {
        static constexpr std::uint8_t states[] = {255, 0, 1};
        static constexpr std::uint8_t codes[] = {1, 2, 0};
        GuiCircuitBreakerItem& item = breakerStore_.emplace_back("breaker");
        int selectors[] = {selector};
        item.setup(id, 1, selectors, 3, states, 0, 3, codes, 0);
        item.addView(&view(control, 3));
        breakers_[id].push_back(&item);
        return item;
    }
    void setLampState(int controlId, std::uint8_t state) { lamps_[controlId] = state; }

    // An id with nothing bound gets an empty list and so an empty span. The span points into the
    // list, so adding an item under the same id can invalidate one already handed out.
    std::span<GuiEncoderItem* const> encoders(std::uint16_t id) override { return encoders_[id]; }
    std::span<GuiSwitchItem* const> switches(std::uint16_t id) override { return switches_[id]; }
    std::span<GuiButtonItem* const> buttons(std::uint16_t id) override { return buttons_[id]; }
    std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t id) override { return breakers_[id]; }
    // A control without a set lamp state reports 0.
    std::uint8_t annunciatorLampState(int controlId) override {
        return lamps_.contains(controlId) ? lamps_[controlId] : 0;
    }

private:
    // The tables hold three captions and colours, so entries may be 3 at most; a switch with 2
    // uses "rest" and "moved".
    GuiControlView& view(int control, int entries) {
        static constexpr const char* captions[] = {"rest", "moved", "moved more"};
        static constexpr ColourRef colours[] = {offGrey, yellow, cyan};
        GuiControlView& made = views_.emplace_back();
        made.set(control, &painter_);
        made.setInputTable(entries, colours, captions);
        return made;
    }
    // The lists and the items keep plain pointers to what the deques own. A deque leaves its
    // elements in place when it grows at the end, while a vector would move them and leave those
    // pointers dangling.
    template <typename Item>
    Item& bind(std::deque<Item>& store, std::vector<Item*>& list, std::uint16_t id, int selector, int control,
               int entries) {
        static constexpr std::uint8_t values[] = {0, 1, 2};
        Item& item = store.emplace_back("item");
        int selectors[] = {selector};
        item.setup(id, 1, selectors, entries, values, 0);
        item.addView(&view(control, entries));
        list.push_back(&item);
        return item;
    }

    PollRecordingPainter& painter_;
    std::deque<GuiControlView> views_;
    std::deque<GuiEncoderItem> encoderStore_;
    std::deque<GuiSwitchItem> switchStore_;
    std::deque<GuiCircuitBreakerItem> breakerStore_;
    std::map<std::uint16_t, std::vector<GuiEncoderItem*>> encoders_;
    std::map<std::uint16_t, std::vector<GuiSwitchItem*>> switches_;
    std::map<std::uint16_t, std::vector<GuiButtonItem*>> buttons_;
    std::map<std::uint16_t, std::vector<GuiCircuitBreakerItem*>> breakers_;
    std::map<int, std::uint8_t> lamps_;
};

// The poll over the scripted library; encoder flashes are counted, not waited.
struct PollRig {
    // One pass with the given forced-refresh count.
    void pass(int forced = 0) {
        // Set on each pass, so a plain pass() after a forced one starts again from 0.
        poll.state().forcedRefreshCount = forced;
        poll.pollInputs();
    }
    const std::string& text(int control) { return painter.at(control).text; }
    gui::ColourRef colour(int control) { return painter.at(control).colour; }

    // Order matters: items takes the painter, and poll takes the three members above it and counts
    // in pauses, so poll is built last and destroyed first. The pause callback holds this, so a
    // rig has to stay where it was built.
    ScriptedVormel library;
    PollRecordingPainter painter;
    FixtureItems items{painter};
    int pauses = 0;
    InputPoll poll{library, painter, items, [this](std::chrono::milliseconds) { ++pauses; }};
};

// Deriving from the rig lets test bodies call pass(), text() and colour() directly. GoogleTest
// builds a new object for each test, so no paints or bindings carry over.
class PollTest : public ::testing::Test, public PollRig {};

}  // namespace axo::testgui
