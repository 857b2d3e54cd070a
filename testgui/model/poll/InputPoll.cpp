/*
 * Runs the input poll: reads switches, keys and other controls from the library and paints what
 * they show. pollInputs asks anythingToShow whether a pass is due, then walks the segments of
 * pollPass; run settles the selector for each row, and runEntry and runRow pick the handler by the
 * row's form. A typical handler reads, lets the result code decide whether to paint, and paints by
 * way of paint or paintCases. Rows share previousPainted_, state_ and one caption buffer, so their
 * order in the table matters.
 */
#include "testgui/model/poll/InputPoll.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {

namespace {

// The key grid of the G1000 bezels: six rows per column, two columns;
// column 1 row 1 is control 1332.
constexpr int kKeyGridRows = 6;
constexpr int kKeyGridColumns = 2;
constexpr int kKeyGridBase = 1325;

// Blank order of the display selectors.
constexpr std::array<std::uint8_t, 10> blankSelectors{0, 2, 1, 3, 5, 4, 7, 6, 8, 9};

// The classes whose changes the library reports by class status.
constexpr std::array<std::uint8_t, 4> inputClasses{CLASS_ANALOG_CONTROL, CLASS_DIGITAL_CONTROL, CLASS_ENCODER,
                                                   CLASS_CIRCUIT_BREAKER};

constexpr int kAltVsControl = 1124;
constexpr std::uint16_t kAltVsIlluminator = 5;

}  // namespace

InputPoll::InputPoll(VormelApi& library, PollPainter& painter, PolledItems& items, GuiEncoderItem::Pause pause)
    : library_(library), painter_(painter), items_(items), pause_(std::move(pause)) {}

// Returns true whether or not a pass was made, so the result does not tell if anything was
// painted.
bool InputPoll::pollInputs() {
    if (!anythingToShow()) return true;
    busTieRead_ = false;
    // Cleared for each pass, or the last switch row of one pass could silence an onlyAfterQuiet
    // row at the start of the next.
    previousPainted_ = false;
    for (const PollSegment& segment : pollPass()) run(segment.entries, segment.selector, segment.quietPolls);
    reported_.paint(library_, painter_, forced());
    // Counted down last, after all segments and the report have run, so a request for one forced
    // refresh covers the whole pass. A skipped pass does not use it up.
    if (state_.forcedRefreshCount > 0) --state_.forcedRefreshCount;
    return true;
}

// Four library calls instead of hundreds of item reads while the panels are
// idle. Every class is asked each time, so that each status is taken.
bool InputPoll::anythingToShow() {
    // When forced() holds, the increment is short-circuited, which does no harm because the
    // counter is then set to 0 below. In the loop, |= evaluates its right side every time, where
    // || would stop asking after the first change.
    bool changed = forced() || ++quietPasses_ >= kQuietPassesBeforeFullPass;
    for (std::uint8_t itemClass : inputClasses) changed |= library_.GetChangeStatusForClass(itemClass) == 2;
    if (changed) quietPasses_ = 0;
    return changed;
}

void InputPoll::blankAllDisplays(int deviceIndex) { blankAllDisplays(deviceIndex, library_); }

// Acts once, then does nothing until a ClearBlanked row resets displaysBlanked. Of deviceIndex
// only the sign matters: a negative one means no blanking. altVsMode is set directly, without
// painting or an illuminator call, so a following showAltVsMode(0) finds no change and stays
// silent.
void InputPoll::blankAllDisplays(int deviceIndex, VormelApi& library) {
    if (state_.displaysBlanked || deviceIndex < 0) return;
    for (std::uint8_t selector : blankSelectors) library.BlankDevice(selector);
    library.SetMarkerBeaconIndicators(0);
    state_.altVsMode = 0;
    state_.displaysBlanked = true;
    state_.forcedRefreshCount = 1;
}

void InputPoll::showAltVsMode(int mode) { showAltVsMode(mode, library_); }

// Paints and commands only when the mode changes. Going from 1 to 2 paints "VS" again and sends 2.
// The mode reaches the library as one byte, so it must lie within 0 to 255.
void InputPoll::showAltVsMode(int mode, VormelApi& library) {
    if (mode != state_.altVsMode) {
        if (mode != 0) {
            paint(kAltVsControl, Shade::C, "VS");
        } else {
            paint(kAltVsControl, Shade::M, "ALT");
        }
        library.SetIlluminator(0, kAltVsIlluminator, static_cast<std::uint8_t>(mode));
    }
    state_.altVsMode = mode;
}

// Example: row 3 in column 2 gives 1325 + 6 * 2 + 3 = 1340. A position outside the grid, such as
// the 0, 0 of a failed read, falls back to the listed control.
int InputPoll::keyControl(int listedControl, bool useGrid, int row, int column) {
    bool inGrid = row >= 1 && row <= kKeyGridRows && column >= 1 && column <= kKeyGridColumns;
    return useGrid && inGrid ? kKeyGridBase + kKeyGridRows * column + row : listedControl;
}

PolledInput InputPoll::switchInput(std::uint8_t selector, std::uint16_t item) {
    return {CLASS_DIGITAL_CONTROL, item, selector};
}

PolledInput InputPoll::analogInput(std::uint8_t selector, std::uint16_t item) {
    return {CLASS_ANALOG_CONTROL, item, selector};
}

// Multiplies before dividing, as integer division would otherwise lose the fraction. With minimum
// 0 and span 256, 128 gives 50 and 255 gives 99. The early return prevents a division by zero.
int InputPoll::percentOf(int value, int minimum, int span) {
    if (span <= 0) return 0;
    return std::clamp((value - minimum) * 100 / span, 0, 100);
}

// A segment's selector of 0 or more overrides that of each row; a negative one leaves the choice
// to the row.
void InputPoll::run(std::span<const PollEntry> entries, int selector, bool quietPolls) {
    for (const PollEntry& row : entries) {
        runEntry(row, selector >= 0 ? static_cast<std::uint8_t>(selector) : row.selector, quietPolls);
    }
}

void InputPoll::runEntry(const PollEntry& row, std::uint8_t selector, bool quietPolls) {
    switch (row.form) {
        case Form::ItemPoll: pollItems(row.kind, row.item); break;
        case Form::Switch: switchRow(row, selector, quietPolls); break;
        case Form::SwitchThenOther: switchThenOther(row, selector); break;
        case Form::KeyTable: keyTable(selector); break;
        case Form::AnnunciatorTable: annunciatorTable(); break;
        case Form::ClearBlanked: state_.displaysBlanked = false; break;
        // Re-enters run with this row's selector, so the group's entries must not contain a
        // SelectorGroup row, or the recursion would not end.
        case Form::SelectorGroup: run(selectorGroupEntries(), selector, true); break;
        case Form::GroupKey: groupKey(row, selector, quietPolls); break;
        default: runRow(row, selector, quietPolls); break;
    }
}

// Second half of the dispatch, reached through runEntry's default. A form named in neither switch
// is ignored.
void InputPoll::runRow(const PollEntry& row, std::uint8_t selector, bool quietPolls) {
    switch (row.form) {
        case Form::AltVs: altVs(row); break;
        case Form::Battery: battery(row); break;
        case Form::Alternator: alternator(row, selector); break;
        case Form::BacklightMain: backlightMain(row); break;
        case Form::Backlight: backlight(row, selector); break;
        case Form::BacklightDimmer: backlightDimmer(row, selector); break;
        case Form::Progress: progress(row); break;
        case Form::ElevatorTrim: elevatorTrim(row); break;
        case Form::SideTrim: sideTrim(row); break;
        case Form::RangeBar: rangeBars(row); break;
        case Form::CowlSwitch: cowlSwitch(row, selector); break;
        case Form::CowlAnalog: cowlAnalog(row, selector); break;
        case Form::Flaps: flaps(row); break;
        case Form::PitchTrim: pitchTrim(row, selector); break;
        case Form::Deice: deice(row); break;
        case Form::AnalogNumber: analogNumber(row, quietPolls); break;
        case Form::CharacterKey: characterKey(row); break;
        default: break;
    }
}

// One id can stand for several objects, and all of them are polled. Encoders also receive pause_.
void InputPoll::pollItems(PolledKind kind, std::uint16_t itemId) {
    switch (kind) {
        case PolledKind::Encoder:
            for (GuiEncoderItem* item : items_.encoders(itemId)) item->poll(library_, pause_);
            break;
        case PolledKind::Switch:
            for (GuiSwitchItem* item : items_.switches(itemId)) item->poll(library_);
            break;
        case PolledKind::Button:
            for (GuiButtonItem* item : items_.buttons(itemId)) item->poll(library_);
            break;
        case PolledKind::Breaker:
            for (GuiCircuitBreakerItem* item : items_.breakers(itemId)) item->poll(library_);
            break;
    }
}

// Called when a row had nothing to paint, so these encoders are read in the quiet moments of a
// pass, and only in segments that ask for it.
void InputPoll::pollQuietEncoders(const PollEntry& row, bool quietPolls) {
    if (!quietPolls) return;
    for (int i = 0; i < row.quietCount; ++i) pollItems(PolledKind::Encoder, row.quietEncoders[i]);
}

// The result codes are 2 for a changed value, 1 for a valid unchanged one, and 0 or less for no
// reading. ChangeOnly ignores a forced refresh, while ChangedOrForced leaves the switch and
// accepts a result of 1 only when forced.
bool InputPoll::callsForPaint(int result, When when) const {
    switch (when) {
        case When::ChangeOnly: return result == 2;
        case When::EveryPass: return result > 0;
        case When::ChangedOrForced: break;
    }
    return result == 2 || (result > 0 && forced());
}

InputPoll::Reading InputPoll::readSwitch(std::uint8_t selector, std::uint16_t item) {
    std::uint8_t position = 0;
    int result = library_.GetDigitalControlAsASwitch(selector, item, position);
    if (result <= 0) return {};
    return {result, position};
}

InputPoll::AnalogReading InputPoll::readAnalog(std::uint8_t selector, std::uint16_t item) {
    std::uint16_t value = 0, kind = 0, minimum = 0, maximum = 0, bandLow = 0, bandHigh = 0;
    int result = library_.GetAnalogControl(selector, item, value, kind, minimum, maximum, bandLow, bandHigh);
    if (result <= 0) return {};
    return {result, value, minimum, maximum, bandLow, bandHigh};
}

int InputPoll::readSwitchState(std::uint8_t selector, std::uint16_t item) {
    int row = 0, column = 0;
    return readSwitchStateAt(selector, item, row, column);
}

// Returns -1 both for a failed read and for a value that needs no painting, so callers must not
// take it as a missing control. 0 is a real position. Row and column are zeroed first and stay so
// on -1.
int InputPoll::readSwitchStateAt(std::uint8_t selector, std::uint16_t item, int& row, int& column) {
    std::uint8_t position = 0, rowByte = 0, columnByte = 0;
    int result = library_.GetDigitalControlAsASwitchRowCol(selector, item, position, rowByte, columnByte);
    row = column = 0;
    if (!callsForPaint(result)) return -1;
    row = rowByte;
    column = columnByte;
    return position;
}

void InputPoll::paint(int control, Shade shade, const char* caption) {
    painter_.setControlColorText(control, colourOf(shade), caption);
}

// Paints every case listed for the position, which lets one position drive several controls. The
// kElse cases apply only if none matched: with cases for 0 and 1, position 3 gets kElse. A case
// without a caption shows the position itself as a number.
void InputPoll::paintCases(const PollEntry& row, int position) {
    auto paintAll = [&](int key) {
        bool any = false;
        for (int i = 0; i < row.paintCount; ++i) {
            const Paint& each = row.paints[i];
            if (each.position != key) continue;
            paint(each.control, each.shade, each.caption ? each.caption : number(position));
            any = true;
        }
        return any;
    };
    if (!paintAll(position)) paintAll(kElse);
}

const char* InputPoll::number(int value) { return format("%d", value); }

// The text lives in the one shared buffer and lasts until the next call of format or number, so it
// must be used before then. Longer text is cut to fit. A pattern with a single %d simply leaves
// the second argument unused.
const char* InputPoll::format(const char* pattern, int first, int second) {
    std::snprintf(captionBuffer_.data(), captionBuffer_.size(), pattern, first, second);
    return captionBuffer_.data();
}

// Returns the key's state, or -1 when nothing was painted. The position read decides the control
// too, because a grid key is placed by its row and column.
int InputPoll::showKey(std::uint8_t selector, const KeyRow& key) {
    const ScopedPaints scope(painter_, {switchInput(selector, key.item)});
    int row = 0, column = 0;
    int state = readSwitchStateAt(selector, key.item, row, column);
    if (state < 0) return -1;
    int control = keyControl(key.control, key.grid, row, column);
    if (state == 0) {
        paint(control, Shade::o, "");
    } else if (key.item == BUTTON_G1000_TRIM) {
        paint(control, Shade::Y, state == 2 ? "UP" : "DN");
    } else {
        paint(control, Shade::Y, key.caption);
    }
    return state;
}

// Paints on a real change only, even during a forced refresh. A pressed button is Y; once released
// it takes G if its lamp is lit and o if not.
void InputPoll::showAnnunciatorButton(const AnnunciatorRow& button) {
    const ScopedPaints scope(painter_, {switchInput(button.selector, button.item)});
    Reading reading = readSwitch(button.selector, button.item);
    if (reading.result != 2) return;
    Shade shade = Shade::Y;
    if (reading.position == 0) shade = items_.annunciatorLampState(button.control) == 1 ? Shade::G : Shade::o;
    paint(button.control, shade, button.caption);
}

int InputPoll::showRangeBar(const AnalogReading& reading, Band& lastBand, int control, Shade outside, Shade band) {
    // The 1 counts both ends of the range and keeps the span above zero when minimum and maximum
    // are equal.
    int span = reading.maximum - reading.minimum + 1;
    Band now{reading.bandLow, reading.bandHigh};
    // The coloured zones are redrawn only when the band moves; lastBand belongs to the caller and
    // must be kept per control.
    if (now != lastBand) {
        lastBand = now;
        // Limits of 1 and 99 keep a - 1 and b + 1 within the bar. With a range of 0 to 99 and a
        // band of 20 to 60, the zones are 0 to 19, 20 to 60 and 61 to 100.
        int a = std::clamp(percentOf(reading.bandLow, reading.minimum, span), 1, 99);
        int b = std::clamp(percentOf(reading.bandHigh, reading.minimum, span), 1, 99);
        if (a > b) std::swap(a, b);
        painter_.setProgressBarColor(control, colourOf(outside), 0, a - 1);
        painter_.setProgressBarColor(control, colourOf(band), a, b);
        painter_.setProgressBarColor(control, colourOf(outside), b + 1, 100);
    }
    int position = percentOf(reading.value, reading.minimum, span);
    painter_.setProgressPos(control, position);
    return position;
}

void InputPoll::switchRow(const PollEntry& row, std::uint8_t selector, bool quietPolls) {
    Reading reading = readSwitch(selector, row.item);
    bool paints = callsForPaint(reading.result, row.when) && !(row.onlyAfterQuiet && previousPainted_);
    if (paints) {
        // Must stay a named local: it then lasts to the end of the block and spans all the paints
        // made by paintCases.
        const ScopedPaints scope(painter_, {switchInput(selector, row.item)});
        paintCases(row, reading.position);
        if (row.drivesLightsTest) state_.lightsTestShown = reading.position != 0;
    } else {
        pollQuietEncoders(row, quietPolls);
    }
    // Also false for a row that was held back by onlyAfterQuiet, so the next such row may paint
    // again.
    previousPainted_ = paints;
}

void InputPoll::switchThenOther(const PollEntry& row, std::uint8_t selector) {
    std::uint8_t read = selector;
    int state = readSwitchState(read, row.item);
    // The second selector is tried whenever the first gives nothing to paint, even if it was only
    // unchanged. read keeps the one that answered, for the scope below.
    if (state < 0) {
        read = row.fallbacks[0].selector;
        state = readSwitchState(read, row.item);
    }
    if (state < 0) return;
    const ScopedPaints scope(painter_, {switchInput(read, row.item)});
    paintCases(row, state);
}

void InputPoll::keyTable(std::uint8_t selector) {
    for (const KeyRow& key : keyRows()) {
        if (selector == 0 && key.selectorOneOnly) continue;
        showKey(selector, key);
    }
}

void InputPoll::annunciatorTable() {
    for (const AnnunciatorRow& button : annunciatorRows()) showAnnunciatorButton(button);
}

void InputPoll::groupKey(const PollEntry& row, std::uint8_t selector, bool quietPolls) {
    int state = readSwitchState(selector, row.item);
    if (state < 0) {
        pollQuietEncoders(row, quietPolls);
        return;
    }
    const ScopedPaints scope(painter_, {switchInput(selector, row.item)});
    // Selector 1 uses the second pair of controls, any other selector the first. A 0 in the pair
    // means there is no control to paint.
    const std::uint16_t* pair = selector == 1 ? &row.controls[2] : &row.controls[0];
    for (int i = 0; i < 2; ++i) {
        if (pair[i] == 0) continue;
        if (state > 0) {
            paint(pair[i], Shade::Y, row.caption);
        } else {
            paint(pair[i], Shade::o, "");
        }
    }
}

}  // namespace axo::testgui
