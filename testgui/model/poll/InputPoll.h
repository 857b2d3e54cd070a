#pragma once
// The input poll: once per timer tick it walks the poll table and mirrors
// every hardware input on the test GUI's controls, either through a bound
// item's own poll or by reading the input and painting its controls through
// the page manager. It also owns the blank-all and ALT/VS routines that the
// pages call. GUI thread only.
//
// Reading rules: a getter's result 2 is a change, 1 present and unchanged;
// 0 and any negative result (library not usable) are an absent item, which
// paints nothing. Analog percentages are 0 for a span of 0 or less and are
// clamped to 0..100.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <utility>

#include "testgui/model/items/GuiItem.h"
#include "testgui/model/library/VormelApi.h"
#include "testgui/model/poll/PollPainter.h"
#include "testgui/model/poll/PollTable.h"
#include "testgui/model/poll/PolledItems.h"
#include "testgui/model/poll/ReportedInputs.h"

namespace axo::testgui {

// The test GUI state the poll keeps; the main dialog and the pages read and
// set some of it (forcedRefreshCount, jetMasterPanelCount, elevatorTrimValue).
struct PollState {
    // Above 0: every changed-or-forced row paints what it reads. The pass
    // lowers it by one at its end.
    int forcedRefreshCount = 0;
    bool displaysBlanked = false;
    int altVsMode = 0;  // 0 ALT, 1 VS
    bool lightsTestShown = false;
    int batteryState = 0;
    int jetMasterPanelCount = 0;  // open devices with product id 0xD00E
    int jetBusTieState = -1;
    int jetBatteryState = -1;
    std::uint16_t elevatorTrimValue = 0;
};

class InputPoll {
public:
    // A pass runs when the library reports a change of an input class, under
    // a forced refresh, and at the latest on this pass after the last one, for
    // what the class status leaves out (the baseline a full report sets, a
    // button record that repeats the stored position).
    static constexpr int kQuietPassesBeforeFullPass = 10;

    InputPoll(VormelApi& library, PollPainter& painter, PolledItems& items,
              GuiEncoderItem::Pause pause = GuiEncoderItem::sleepFor);

    // One pass over the table, or nothing when nothing can have changed
    // since the last pass; always true.
    bool pollInputs();
    // Blanks the displays and marker lamps once until the next pass.
    void blankAllDisplays(int deviceIndex);
    void showAltVsMode(int mode);
    // The same, sent through that library (a page's own, which reaches its panels only).
    void blankAllDisplays(int deviceIndex, VormelApi& library);
    void showAltVsMode(int mode, VormelApi& library);
    int getAltVsMode() const { return state_.altVsMode; }

    PollState& state() { return state_; }
    const PollState& state() const { return state_; }

    // The control a key shows on: inside the 6 x 2 key grid the reported row
    // and column pick it, anything else keeps the listed control.
    static int keyControl(int listedControl, bool useGrid, int row, int column);
    // (value - minimum) * 100 / span: 0 when span <= 0, clamped to 0..100.
    static int percentOf(int value, int minimum, int span);

private:
    // The paints made while it lives show the inputs the row read for them,
    // so that they reach only the pages whose devices carry one of those.
    class ScopedPaints {
    public:
        ScopedPaints(PollPainter& painter, std::initializer_list<PolledInput> inputs) : painter_(painter) {
            painter_.scopePaints(std::span<const PolledInput>(inputs.begin(), inputs.size()));
        }
        ~ScopedPaints() { painter_.scopePaints({}); }
        ScopedPaints(const ScopedPaints&) = delete;
        ScopedPaints& operator=(const ScopedPaints&) = delete;

    private:
        PollPainter& painter_;
    };
    static PolledInput switchInput(std::uint8_t selector, std::uint16_t item);
    static PolledInput analogInput(std::uint8_t selector, std::uint16_t item);

    struct Reading {
        int result = 0;  // 0 absent, 1 present, 2 changed
        int position = 0;
        bool present() const { return result > 0; }
    };
    struct AnalogReading {
        int result = 0;
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        int bandLow = 0;
        int bandHigh = 0;
        bool present() const { return result > 0; }
    };
    using Band = std::pair<int, int>;

    // The pass.
    bool anythingToShow();
    void run(std::span<const PollEntry> entries, int selector, bool quietPolls);
    void runEntry(const PollEntry& row, std::uint8_t selector, bool quietPolls);
    void runRow(const PollEntry& row, std::uint8_t selector, bool quietPolls);
    void pollItems(PolledKind kind, std::uint16_t itemId);
    void pollQuietEncoders(const PollEntry& row, bool quietPolls);

    // Reading.
    bool forced() const { return state_.forcedRefreshCount > 0; }
    bool callsForPaint(int result, When when = When::ChangedOrForced) const;
    Reading readSwitch(std::uint8_t selector, std::uint16_t item);
    AnalogReading readAnalog(std::uint8_t selector, std::uint16_t item);
    int readSwitchState(std::uint8_t selector, std::uint16_t item);
    int readSwitchStateAt(std::uint8_t selector, std::uint16_t item, int& row, int& column);

    // Painting.
    void paint(int control, Shade shade, const char* caption);
    void paintCases(const PollEntry& row, int position);
    const char* number(int value);
    const char* format(const char* pattern, int first, int second = 0);

    // The helpers of the rows.
    int showKey(std::uint8_t selector, const KeyRow& key);
    void showAnnunciatorButton(const AnnunciatorRow& button);
    int showRangeBar(const AnalogReading& reading, Band& lastBand, int control, Shade outside, Shade band);

    // Single-input rows.
    void switchRow(const PollEntry& row, std::uint8_t selector, bool quietPolls);
    void switchThenOther(const PollEntry& row, std::uint8_t selector);
    void keyTable(std::uint8_t selector);
    void annunciatorTable();
    void groupKey(const PollEntry& row, std::uint8_t selector, bool quietPolls);

    // Rows with their own logic (InputPollRows.cpp).
    void altVs(const PollEntry& row);
    void battery(const PollEntry& row);
    void alternator(const PollEntry& row, std::uint8_t selector);
    void backlightMain(const PollEntry& row);
    void backlight(const PollEntry& row, std::uint8_t selector);
    void backlightDimmer(const PollEntry& row, std::uint8_t selector);
    void progress(const PollEntry& row);
    void elevatorTrim(const PollEntry& row);
    void sideTrim(const PollEntry& row);
    void rangeBars(const PollEntry& row);
    void cowlSwitch(const PollEntry& row, std::uint8_t selector);
    void cowlAnalog(const PollEntry& row, std::uint8_t selector);
    void flaps(const PollEntry& row);
    void pitchTrim(const PollEntry& row, std::uint8_t selector);
    void paintPitchTrim(const PollEntry& row, Reading reading, std::initializer_list<PolledInput> shown);
    void deice(const PollEntry& row);
    void analogNumber(const PollEntry& row, bool quietPolls);
    void characterKey(const PollEntry& row);

    VormelApi& library_;
    PollPainter& painter_;
    PolledItems& items_;
    GuiEncoderItem::Pause pause_;
    PollState state_;
    bool previousPainted_ = false;  // the last switch row called for a paint
    bool busTieRead_ = false;       // the bus tie was read present in this pass
    int quietPasses_ = 0;           // passes skipped since the last one that ran
    std::map<int, Band> lastBands_;  // per range-bar control
    std::array<char, 32> captionBuffer_{};
    ReportedInputPainter reported_;  // the boxes of inputs no row paints
};

}  // namespace axo::testgui
