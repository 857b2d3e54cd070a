// One pass of the test GUI's input poll over its whole table: against the
// scripted library (the table walk and item polls alone) and against the
// linked libVormel with the demo cockpit (run with AXO_HID=emulated), quiet
// and under a forced refresh that repaints every present input. Every item
// the table polls is bound on selectors 0 and 1 with one view; paints go to
// a painter that keeps nothing. The encoders' 40 ms turn flash is left out.
// Goal: a pass well under 2 ms, so a 10 ms tick keeps most of its time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "testgui/model/library/LinkedVormel.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/poll/InputPoll.h"
#include "testgui/model/views/ViewPainter.h"
#include "testing/TempAxoDir.h"

namespace {

using namespace axo::testgui;

class NullPainter : public PollPainter, public ViewPainter {
public:
    void setControlColorText(int, axo::gui::ColourRef, const char*) override { ++paints; }
    void setControlText(int, const char*) override { ++paints; }
    void setProgressPos(int, int) override { ++paints; }
    void setProgressBarColor(int, axo::gui::ColourRef, int, int) override { ++paints; }
    void registerControlView(int, GuiControlView*) override {}
    void unregisterControlView(GuiControlView*) override {}
    long paints = 0;
};

// Every item of the poll table, bound on selectors 0 and 1 with one view.
class BoundItems : public PolledItems {
public:
    explicit BoundItems(NullPainter& painter) {
        for (PolledItemRef ref : polledItems()) {
            switch (ref.kind) {
                case PolledKind::Encoder: bind(encoderStore_, encoders_[ref.itemId], ref.itemId, painter, 3); break;
                case PolledKind::Switch: bind(switchStore_, switches_[ref.itemId], ref.itemId, painter, 4); break;
                case PolledKind::Button: bind(buttonStore_, buttons_[ref.itemId], ref.itemId, painter, 2); break;
                case PolledKind::Breaker: bindBreaker(ref.itemId, painter); break;
            }
        }
    }
    std::span<GuiEncoderItem* const> encoders(std::uint16_t id) override { return find(encoders_, id); }
    std::span<GuiSwitchItem* const> switches(std::uint16_t id) override { return find(switches_, id); }
    std::span<GuiButtonItem* const> buttons(std::uint16_t id) override { return find(buttons_, id); }
    std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t id) override { return find(breakers_, id); }
    std::uint8_t annunciatorLampState(int) override { return 0; }

private:
    static constexpr int selectors_[2] = {0, 1};
    static constexpr std::uint8_t values_[4] = {0, 1, 2, 3};

    template <typename T> static std::span<T* const> find(const std::map<std::uint16_t, std::vector<T*>>& in,
                                                           std::uint16_t id) {
        auto found = in.find(id);
        return found == in.end() ? std::span<T* const>{} : std::span<T* const>{found->second};
    }
    GuiControlView& view(NullPainter& painter, int entries) {
        static constexpr const char* captions[] = {"a", "b", "c", "d"};
        static constexpr axo::gui::ColourRef colours[] = {1, 2, 3, 4};
        GuiControlView& made = views_.emplace_back();
        made.set(1000 + static_cast<int>(views_.size()), &painter);
        made.setInputTable(entries, colours, captions);
        return made;
    }
    template <typename T> void bind(std::deque<T>& store, std::vector<T*>& list, std::uint16_t id,
                                    NullPainter& painter, int entries) {
        T& item = store.emplace_back("bench");
        item.setup(id, 2, selectors_, entries, values_, 0);
        item.addView(&view(painter, entries));
        list.push_back(&item);
    }
    void bindBreaker(std::uint16_t id, NullPainter& painter) {
        static constexpr std::uint8_t states[] = {255, 0, 1};
        static constexpr std::uint8_t codes[] = {1, 2, 0};
        GuiCircuitBreakerItem& item = breakerStore_.emplace_back("bench");
        item.setup(id, 2, selectors_, 3, states, 0, 3, codes, 0);
        item.addView(&view(painter, 3));
        breakers_[id].push_back(&item);
    }

    std::deque<GuiControlView> views_;
    std::deque<GuiEncoderItem> encoderStore_;
    std::deque<GuiSwitchItem> switchStore_;
    std::deque<GuiButtonItem> buttonStore_;
    std::deque<GuiCircuitBreakerItem> breakerStore_;
    std::map<std::uint16_t, std::vector<GuiEncoderItem*>> encoders_;
    std::map<std::uint16_t, std::vector<GuiSwitchItem*>> switches_;
    std::map<std::uint16_t, std::vector<GuiButtonItem*>> buttons_;
    std::map<std::uint16_t, std::vector<GuiCircuitBreakerItem*>> breakers_;
};

void runPasses(benchmark::State& state, VormelApi& library, bool forced) {
    NullPainter painter;
    BoundItems items(painter);
    InputPoll poll(library, painter, items, [](std::chrono::milliseconds) {});
    poll.pollInputs();  // takes the first changes
    painter.paints = 0;
    for (auto _ : state) {
        poll.state().forcedRefreshCount = forced ? 1 : 0;
        poll.pollInputs();
    }
    state.counters["paints_per_pass"] = static_cast<double>(painter.paints) / static_cast<double>(state.iterations());
}

void BM_PollPassScriptedLibrary(benchmark::State& state) {
    ScriptedVormel library;
    // Present inputs on selector 0: digital controls 1 to 299, analog 1 to 39.
    for (std::uint16_t item = 1; item < 300; ++item) library.setSwitch(0, item, 1);
    for (std::uint16_t item = 1; item < 40; ++item) library.setAnalog(0, item, 500, 0, 1023);
    runPasses(state, library, state.range(0) != 0);
}
BENCHMARK(BM_PollPassScriptedLibrary)->Arg(0)->Arg(1)->ArgName("forced")->Repetitions(10)->Unit(benchmark::kMicrosecond);

void BM_PollPassDemoCockpit(benchmark::State& state) {
    axo::testing::TempAxoDir folder;
    LinkedVormel library;
    if (library.OpenVormel(2, 1, 50) != 0 || library.AddAllVormelDevices(0) < 0 || library.GetDeviceCount() <= 0) {
        state.SkipWithError("no demo cockpit: run with AXO_HID=emulated");
        library.CloseVormel(1);
        return;
    }
    library.StartPollingDevices();
    for (int device = 0; device < library.GetDeviceCount(); ++device) library.GetFullReportFromDevice(device);
    runPasses(state, library, state.range(0) != 0);
    state.counters["devices"] = library.GetDeviceCount();
    library.CloseVormel(1);
}
BENCHMARK(BM_PollPassDemoCockpit)->Arg(0)->Arg(1)->ArgName("forced")->Repetitions(10)->Unit(benchmark::kMicrosecond);

}  // namespace
