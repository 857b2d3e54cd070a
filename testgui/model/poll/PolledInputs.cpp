#include "testgui/model/poll/PolledInputs.h"

#include <algorithm>
#include <set>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/poll/PollProbe.h"
#include "testgui/model/poll/ReportedInputs.h"

namespace axo::testgui {

namespace {

using gui::ControlKind;

// The poll's paints, each noted for the inputs it shows (the poll scopes
// every paint of a pass), each control once per input with the strongest
// kind it was painted as (a bar stays a bar, a colour paint makes a lamp).
class ProbePainter : public PollPainter {
public:
    explicit ProbePainter(PolledInputControls& controls) : controls_(controls) {}

    void setControlColorText(int controlId, gui::ColourRef, const char*) override { note(controlId, ControlKind::Lamp); }
    void setControlText(int controlId, const char*) override { note(controlId, ControlKind::Label); }
    void setProgressPos(int controlId, int) override { note(controlId, ControlKind::Progress); }
    void setProgressBarColor(int controlId, gui::ColourRef, int, int) override {
        note(controlId, ControlKind::Progress);
    }
    void scopePaints(std::span<const PolledInput> inputs) override { scope_.assign(inputs.begin(), inputs.end()); }

    // The inputs that some paint showed.
    std::set<PolledInput> shown;

private:
    static int strength(ControlKind kind) {
        return kind == ControlKind::Progress ? 2 : kind == ControlKind::Lamp ? 1 : 0;
    }
    // A box of an input no row paints is not the poll's.
    void note(int controlId, ControlKind kind) {
        if (controlId <= 0 || controlId >= kFirstReportedInputBox) return;
        for (const PolledInput& input : scope_) {
            shown.insert(input);
            std::vector<PolledControl>& list = controls_[input];
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const PolledControl& seen) { return seen.controlId == controlId; });
            if (found == list.end()) {
                list.push_back({controlId, kind});
            } else if (strength(kind) > strength(found->kind)) {
                found->kind = kind;
            }
        }
    }

    PolledInputControls& controls_;
    std::vector<PolledInput> scope_;
};

// Every input present at once shows most of what each paints alone. What an
// input paints only while another is absent (a later link of a chain of
// fallbacks, a row that paints only when the row before did not) shows in
// the next round, where the inputs that painted are taken away; the rounds
// end when one shows no input that had not painted before.
void addPollPaints(PolledInputControls& controls) {
    std::set<PolledInput> absent;
    ProbeVormel library([&absent](const PolledInput& input) { return !absent.contains(input); });
    ProbePainter painter(controls);
    for (;;) {
        painter.shown.clear();
        runProbePasses(library, painter);
        const std::size_t before = absent.size();
        absent.insert(painter.shown.begin(), painter.shown.end());
        if (absent.size() == before) break;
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
void addBoundViews(PolledInputControls& controls) {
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
