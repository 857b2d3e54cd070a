#include "testgui/model/poll/PolledInputs.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/poll/InputPoll.h"

namespace axo::testgui {

namespace {

using gui::ControlKind;

// The switch positions and analog values a probe tries: enough for every
// case a row paints (its positions and its "any other" case).
constexpr int kSwitchPositions = 8;
constexpr int kOtherPositions = 3;

// A library in which at most one input is present, reporting a change on
// every read; it notes every input the poll asks for.
class ProbeLibrary : public ScriptedVormel {
public:
    std::optional<PolledInput> present;
    int position = 0;
    std::set<PolledInput> asked;

    int GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) override {
        if (!answers(CLASS_DIGITAL_CONTROL, item, selector)) return 0;
        presses = static_cast<std::uint8_t>(position);
        return 2;
    }
    int GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& state) override {
        if (!answers(CLASS_DIGITAL_CONTROL, item, selector)) return 0;
        state = static_cast<std::uint8_t>(position);
        return 2;
    }
    int GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                         std::uint8_t& row, std::uint8_t& column) override {
        row = column = 0;
        return GetDigitalControlAsASwitch(selector, item, state);
    }
    int GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                       std::uint8_t& extra) override {
        extra = static_cast<std::uint8_t>(position);
        return GetDigitalControlAsASwitch(selector, item, state);
    }
    int GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) override {
        if (!answers(CLASS_ENCODER, item, selector)) return 0;
        countA = countB = position;
        return 2;
    }
    int GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state, std::uint8_t& row,
                                std::uint8_t& column) override {
        if (!answers(CLASS_CIRCUIT_BREAKER, item, selector)) return 0;
        state = static_cast<std::uint8_t>(position);
        row = column = 0;
        return 2;
    }
    int GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& kind,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& bandLow,
                         std::uint16_t& bandHigh) override {
        if (!answers(CLASS_ANALOG_CONTROL, item, selector)) return 0;
        value = static_cast<std::uint16_t>(position * 40);
        kind = 0;
        minimum = 0;
        maximum = 100;
        bandLow = 10;
        bandHigh = 90;
        return 2;
    }

private:
    bool answers(std::uint8_t itemClass, std::uint16_t item, std::uint8_t selector) {
        const PolledInput input{itemClass, item, selector};
        asked.insert(input);
        return present && *present == input;
    }
};

// The poll's paints of one probe, each control once with the strongest kind
// it was painted as (a bar stays a bar, a colour paint makes a lamp).
class ProbePainter : public PollPainter {
public:
    std::vector<PolledControl>* into = nullptr;

    void setControlColorText(int controlId, gui::ColourRef, const char*) override { note(controlId, ControlKind::Lamp); }
    void setControlText(int controlId, const char*) override { note(controlId, ControlKind::Label); }
    void setProgressPos(int controlId, int) override { note(controlId, ControlKind::Progress); }
    void setProgressBarColor(int controlId, gui::ColourRef, int, int) override {
        note(controlId, ControlKind::Progress);
    }

private:
    static int strength(ControlKind kind) {
        return kind == ControlKind::Progress ? 2 : kind == ControlKind::Lamp ? 1 : 0;
    }
    void note(int controlId, ControlKind kind) {
        if (!into || controlId <= 0) return;
        auto found = std::find_if(into->begin(), into->end(),
                                  [&](const PolledControl& seen) { return seen.controlId == controlId; });
        if (found == into->end()) {
            into->push_back({controlId, kind});
        } else if (strength(kind) > strength(found->kind)) {
            found->kind = kind;
        }
    }
};

// The probe reaches no bound item: those are taken from the binding table.
class NoItems : public PolledItems {
public:
    std::span<GuiEncoderItem* const> encoders(std::uint16_t) override { return {}; }
    std::span<GuiSwitchItem* const> switches(std::uint16_t) override { return {}; }
    std::span<GuiButtonItem* const> buttons(std::uint16_t) override { return {}; }
    std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t) override { return {}; }
    std::uint8_t annunciatorLampState(int) override { return 0; }
};

void probePoll(ProbeLibrary& library, ProbePainter& painter) {
    NoItems items;
    InputPoll poll(library, painter, items, [](std::chrono::milliseconds) {});
    poll.pollInputs();
    library.clearCalls();
}

void addPollPaints(std::map<PolledInput, std::vector<PolledControl>>& controls) {
    ProbeLibrary library;
    ProbePainter painter;
    probePoll(library, painter);  // notes what the poll asks for
    const std::set<PolledInput> asked = library.asked;
    for (const PolledInput& input : asked) {
        std::vector<PolledControl>& shown = controls[input];
        painter.into = &shown;
        library.present = input;
        const int positions = input.itemClass == CLASS_DIGITAL_CONTROL ? kSwitchPositions : kOtherPositions;
        for (library.position = 0; library.position < positions; ++library.position) probePoll(library, painter);
        if (shown.empty()) controls.erase(input);
    }
}

bool isInputKind(ItemKind kind) {
    return kind == ItemKind::encoder || kind == ItemKind::switchItem || kind == ItemKind::button ||
           kind == ItemKind::breaker;
}

bool linksView(const BindingRow& row, std::uint8_t item, std::uint8_t view) {
    return row.views[view].controlId > 0 && ((row.views[view].links >> item) & 1U) != 0;
}

// A bound input item paints the views linked to it, on each of its selectors.
void addBoundViews(std::map<PolledInput, std::vector<PolledControl>>& controls) {
    for (const BindingRow& row : bindingTable()) {
        for (std::uint8_t at = 0; at < row.itemCount; ++at) {
            const ItemBinding& item = row.items[at];
            if (!isInputKind(item.kind)) continue;
            std::vector<PolledControl> linked;
            for (std::uint8_t view = 0; view < row.viewCount; ++view) {
                if (linksView(row, at, view)) linked.push_back({row.views[view].controlId, ControlKind::Lamp});
            }
            if (linked.empty()) continue;
            std::vector<int> selectors(row.selectors.values.begin(),
                                       row.selectors.values.begin() + row.selectors.count);
            if (selectors.empty()) selectors.push_back(0);
            for (int selector : selectors) {
                std::vector<PolledControl>& shown = controls[{static_cast<std::uint8_t>(itemClassOf(item.kind)),
                                                              item.itemId, static_cast<std::uint8_t>(selector)}];
                for (const PolledControl& view : linked) {
                    if (std::find_if(shown.begin(), shown.end(), [&](const PolledControl& seen) {
                            return seen.controlId == view.controlId;
                        }) == shown.end())
                        shown.push_back(view);
                }
            }
        }
    }
}

}  // namespace

PolledInputControls makePolledInputControls() {
    PolledInputControls made;
    addPollPaints(made);
    addBoundViews(made);
    return made;
}

const PolledInputControls& polledInputControls() {
    static const PolledInputControls controls = makePolledInputControls();
    return controls;
}

}  // namespace axo::testgui
