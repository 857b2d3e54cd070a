// The poll's rows with logic of their own: the ALT/VS switch, battery and
// alternators, backlights, analog bars and trims, cowl flaps, flaps, pitch
// trim, de-ice, cabin numbers and the keypad's character key.

#include <algorithm>
#include <array>

#include "testgui/model/poll/InputPoll.h"

namespace axo::testgui {

namespace {

// What a lamp shows for one switch position. The tables below are indexed by position, so the
// order of their entries is part of their meaning.
struct Look {
    const char* caption;
    Shade shade;
};

// Captions by position 0..n-1 and one for any other position.
template <std::size_t N> constexpr Look lookOf(const std::array<Look, N>& looks, int position) {
    // The last entry is held back for positions outside the table. With the five entries of
    // flapDetents, 0 to 3 pick their own look, while 4, 7 or -1 all pick entry 4. A table without
    // that extra entry would lose its highest position.
    return position >= 0 && position < static_cast<int>(N) - 1 ? looks[static_cast<std::size_t>(position)]
                                                               : looks[N - 1];
}

using enum Shade;

// Alternator captions by position 1, 2, other; [selector][battery on].
constexpr std::array<Look, 3> alternatorLooks[2][2] = {
    {{{{"L ON", Y}, {"L BUS TIE", G}, {"", o}}}, {{{"ON BUS TIE", Y}, {"BUS 1 TIE", O}, {"BUS 1 TIE", O}}}},
    {{{{"R ON", Y}, {"R BUS TIE", G}, {"", o}}}, {{{"ON BUS TIE", Y}, {"BUS 2 TIE", O}, {"BUS 2 TIE", O}}}},
};
// Used only while the aileron trim switch is present; otherwise the lever shows its raw value.
constexpr std::array<Look, 5> flapDetents{{{"0", o}, {"10", O}, {"20", C}, {"35", Y}, {"0", o}}};
constexpr std::array<Look, 4> aileronTrimLooks{{{"", o}, {"LEFT", C}, {"RIGHT", Y}, {"", o}}};
// The buttons are translated into these same positions in pitchTrim, so 1 has to stay down and 2
// up.
constexpr std::array<Look, 4> pitchTrimLooks{{{"", o}, {"NOSE DOWN", G}, {"NOSE UP", O}, {"", o}}};
constexpr std::array<Look, 5> wingDeiceLooks{{{"OFF", o}, {"Single Cycle", O}, {"Manual", Y}, {"Reset", G}, {"OFF", o}}};
// Indexed by the wing position with the heat bit removed, so position 5 (4 + 1) reads as NORM.
constexpr std::array<Look, 5> deiceStateLooks{{{"OFF", o}, {"NORM", G}, {"HIGH", C}, {"MAX", Y}, {"OFF", o}}};
// Indexed directly and not through lookOf, so the caller limits the position to 2. Entry i belongs
// to entry i of cowlPositions.
constexpr std::array<Look, 3> cowlLooks{{{"OPEN", G}, {"CLOSE", O}, {"NEUTRAL", o}}};
constexpr std::array<int, 3> cowlPositions{0, 100, 50};

// Added to a de-ice position on top of its state 0 to 3, so 6 would be HIGH with the heat on.
constexpr int kDeiceHeatBit = 4;
constexpr int kSpaceCharacter = 32;
// Compared with the raw analog value and not with a percentage: 199 shows DIM and 200 shows BRT.
constexpr int kDimmerThreshold = 200;

}  // namespace

// Hands the position on whenever the switch is present, changed or not, and folds every nonzero
// position into mode 1. The scope is opened first because the painting happens inside
// showAltVsMode.
void InputPoll::altVs(const PollEntry& row) {
    Reading reading = readSwitch(0, row.item);
    const ScopedPaints scope(painter_, {switchInput(0, row.item)});
    if (reading.present()) showAltVsMode(reading.position != 0 ? 1 : 0);
}

// Paints the battery and bus lamps from two switches and keeps the state the alternator rows read
// later in the pass. A negative state means an absent switch. Without a jet master panel each
// switch paints for itself; with one, a single lamp combines the kept states of both.
void InputPoll::battery(const PollEntry& row) {
    int busTie = readSwitchState(0, row.item);
    int battery = readSwitchState(0, row.fallbacks[0].item);
    int batteryControl = row.controls[0], busControl = row.controls[1];
    const PolledInput busTieInput = switchInput(0, row.item), batteryInput = switchInput(0, row.fallbacks[0].item);
    // Set on both paths and in every run of this row, so the alternator row never acts on the
    // value of an earlier pass.
    busTieRead_ = busTie >= 0;
    if (state_.jetMasterPanelCount <= 0) {
        if (busTie >= 0) {
            // This scope closes with its block before the battery's scope opens. The destructor
            // clears the painter's scope and does not restore an outer one, so scopes must not be
            // nested.
            const ScopedPaints scope(painter_, {busTieInput});
            // Only the bus tie sets batteryState here. The battery switch changes the lamp but not
            // the captions the alternators choose.
            state_.batteryState = busTie;
            paint(batteryControl, busTie ? Y : o, busTie ? "Batt" : "");
            paint(busControl, busTie ? O : o, busTie ? "BUS 1 TIE" : "");
        }
        // Painted after the bus tie on the same control, so a battery switch that is present
        // decides the lamp: bus tie 0 with battery 2 ends as Emergency.
        const ScopedPaints scope(painter_, {batteryInput});
        if (battery == 1) {
            paint(batteryControl, Y, "Batt");
        } else if (battery == 2) {
            paint(batteryControl, O, "Emergency");
        } else if (battery >= 0) {
            paint(batteryControl, o, "");
        }
        return;
    }
    // An absent switch keeps its last state, so the lamp can still combine both when only one of
    // them is read in this pass.
    if (busTie >= 0) state_.jetBusTieState = busTie;
    if (battery >= 0) state_.jetBatteryState = battery;
    if (busTie < 0 && battery < 0) return;
    // The jet panel's lamp shows both switches' kept states.
    const ScopedPaints scope(painter_, {busTieInput, batteryInput});
    // A kept state of -1 was never read: it counts as off.
    if (state_.jetBusTieState > 0) {
        // The bus tie is tested before the battery and wins when both are on.
        paint(batteryControl, Y, "Batt");
        state_.batteryState = state_.jetBusTieState;
    } else if (state_.jetBatteryState > 0) {
        paint(batteryControl, R, "Emer");
    } else {
        paint(batteryControl, o, "");
    }
}

// Picks the caption by selector, battery state and switch position. It relies on the battery row
// having run earlier in the pass, for batteryState and for busTieRead_.
void InputPoll::alternator(const PollEntry& row, std::uint8_t selector) {
    Reading reading = readSwitch(selector, row.item);
    bool batteryOn = state_.batteryState != 0;
    int control = row.controls[0];
    if (selector == 0) {
        // The battery row paints the bus lamp in every pass that reads the bus tie, over this
        // row's caption on the same control. So a present alternator is painted again then, even
        // when its own switch has not changed.
        if (!reading.present() || !(reading.result == 2 || forced() || busTieRead_)) return;
    } else {
        if (!callsForPaint(reading.result)) return;
        // With the battery on, the second alternator shares the first control with the other one;
        // with it off, it has a control of its own.
        if (!batteryOn) control = row.controls[1];
    }
    const auto& looks = alternatorLooks[selector == 0 ? 0 : 1][batteryOn ? 1 : 0];
    // The looks start at position 1. Position 0 becomes -1, which lookOf turns into the last
    // entry.
    Look look = lookOf(looks, reading.position - 1);
    const ScopedPaints scope(painter_, {switchInput(selector, row.item)});
    paint(control, look.shade, look.caption);
}

void InputPoll::backlightMain(const PollEntry& row) {
    AnalogReading reading = readAnalog(0, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(0, row.item)});
    // The span has no + 1 here, so a value at its maximum fills the bar: 150 within 100 to 200
    // gives 50, and 200 gives 100.
    int percent = percentOf(reading.value, reading.minimum, reading.maximum - reading.minimum);
    paint(row.controls[0], o, format("%d  %d", reading.value, percent));
    painter_.setProgressPos(row.controls[1], percent);
    // The test rows write to the same control. While one of them is shown, the brightness must not
    // replace its caption.
    if (!state_.lightsTestShown) paint(row.controls[2], Y, format("Lights:%d", reading.value));
}

void InputPoll::backlight(const PollEntry& row, std::uint8_t selector) {
    AnalogReading reading = readAnalog(selector, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(selector, row.item)});
    int percent = percentOf(reading.value, reading.minimum, reading.maximum - reading.minimum);
    // A control of 0 means that the row has a progress bar but no number.
    if (row.controls[0]) painter_.setControlText(row.controls[0], number(reading.value));
    painter_.setProgressPos(row.controls[1], percent);
    // Sets the same number once more, this time with a colour, for the rows that ask for it.
    if (row.colourText) paint(row.controls[0], O, number(reading.value));
}

// Another row can read the same analog item earlier in the pass and use up its change. This read
// then returns 1, and the lamp is painted only under a forced refresh.
void InputPoll::backlightDimmer(const PollEntry& row, std::uint8_t selector) {
    AnalogReading reading = readAnalog(selector, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(selector, row.item)});
    if (reading.value < kDimmerThreshold) {
        paint(row.controls[0], o, "DIM");
    } else {
        paint(row.controls[0], C, "BRT");
    }
}

void InputPoll::progress(const PollEntry& row) {
    // Follows the link that was read last, so that the scope below names the input whose value is
    // really shown.
    ItemRead read{row.item, row.selector};
    AnalogReading reading = readAnalog(read.selector, read.item);
    // Stops at the first link that is present, not at the first that changed. A change further
    // down the chain stays hidden behind a present but quiet link.
    for (int i = 0; i < row.fallbackCount && !reading.present(); ++i) {
        read = row.fallbacks[i];
        reading = readAnalog(read.selector, read.item);
    }
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(read.selector, read.item)});
    // The + 1 makes the span count the values, so the top of the range gives 99: 1023 within 0 to
    // 1023 is 102300 / 1024.
    painter_.setProgressPos(row.controls[0],
                            percentOf(reading.value, reading.minimum, reading.maximum - reading.minimum + 1));
}

void InputPoll::elevatorTrim(const PollEntry& row) {
    AnalogReading reading = readAnalog(0, row.item);
    // Kept before the paint check, so that the state follows every present reading, also one that
    // paints nothing.
    if (reading.present()) state_.elevatorTrimValue = static_cast<std::uint16_t>(reading.value);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(0, row.item)});
    int span = reading.maximum - reading.minimum + 1;
    // The bar runs against the value: 300 within 100 to 499 is 50 percent and stands at 49. A
    // value above the maximum gives 100 percent and so -1, which the clamp lifts to 0. The test
    // for the span is needed because percentOf returns 0 there, which would put the bar at 99.
    int position = span <= 0 ? 0 : std::clamp(99 - percentOf(reading.value, reading.minimum, span), 0, 100);
    paint(row.controls[0], o, number(reading.value));
    painter_.setProgressPos(row.controls[1], position);
    paint(row.controls[2], o, number(reading.minimum));
    paint(row.controls[3], o, number(reading.maximum));
}

void InputPoll::sideTrim(const PollEntry& row) {
    AnalogReading reading = readAnalog(0, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(0, row.item)});
    paint(row.controls[0], o, number(reading.value));
    // Unlike the elevator trim, this bar rises with the value and reaches 100 at the maximum.
    painter_.setProgressPos(row.controls[1],
                            percentOf(reading.value, reading.minimum, reading.maximum - reading.minimum));
    paint(row.controls[2], o, number(reading.minimum));
    paint(row.controls[3], o, number(reading.maximum));
}

void InputPoll::rangeBars(const PollEntry& row) {
    AnalogReading reading = readAnalog(0, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(0, row.item)});
    for (int i = 0; i < 2; ++i) {
        // The band each bar was last coloured with is kept per control. Both bars show one reading
        // but are compared and coloured separately. An existing entry is left alone; a new one
        // starts at -1, -1, which stands for no band yet. The call below gets a reference to the
        // kept entry and can update it.
        auto [band, added] = lastBands_.try_emplace(row.controls[i], Band{-1, -1});
        showRangeBar(reading, band->second, row.controls[i], row.shades[0], row.shades[1]);
    }
}

void InputPoll::cowlSwitch(const PollEntry& row, std::uint8_t selector) {
    Reading reading = readSwitch(selector, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {switchInput(selector, row.item)});
    // Everything from position 2 up is NEUTRAL, which also keeps the index inside both tables.
    int look = std::min(reading.position, 2);
    paint(row.controls[0], cowlLooks[look].shade, cowlLooks[look].caption);
    painter_.setProgressPos(row.controls[1], cowlPositions[look]);
}

void InputPoll::cowlAnalog(const PollEntry& row, std::uint8_t selector) {
    AnalogReading reading = readAnalog(selector, row.item);
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(selector, row.item)});
    int span = reading.maximum - reading.minimum + 1;
    // Turned round like the elevator trim but from 100: 25 within 0 to 99 stands at 75, and the
    // maximum at 1. No clamp is needed since percentOf stays within 0 to 100. Equal limits still
    // have a span of 1; only inverted ones reach the 0.
    int position = span <= 0 ? 0 : 100 - percentOf(reading.value, reading.minimum, span);
    painter_.setProgressPos(row.controls[1], position);
    paint(row.controls[0], o, number(reading.value));
}

void InputPoll::flaps(const PollEntry& row) {
    AnalogReading lever = readAnalog(0, row.item);
    Reading trim = readSwitch(0, row.fallbacks[0].item);
    if (callsForPaint(lever.result)) {
        const ScopedPaints scope(painter_, {analogInput(0, row.item)});
        // The presence of the trim switch decides how the lever value is read, as a detent number
        // or as a plain value. A switch that appears later does not repaint the lever by itself;
        // that takes a lever change or a forced refresh.
        if (trim.present()) {
            Look look = lookOf(flapDetents, lever.value);
            paint(row.controls[0], look.shade, look.caption);
        } else {
            paint(row.controls[0], o, number(lever.value));
        }
    }
    if (callsForPaint(trim.result)) {
        const ScopedPaints scope(painter_, {switchInput(0, row.fallbacks[0].item)});
        Look look = lookOf(aileronTrimLooks, trim.position);
        paint(row.controls[1], look.shade, look.caption);
    }
}

// The lamp shows the first switch present, else the up and down buttons.
void InputPoll::pitchTrim(const PollEntry& row, std::uint8_t selector) {
    // These name the inputs for the reads and for the scopes alike, so that a paint is tied to
    // exactly the switches it was read from.
    const PolledInput trimSwitch = switchInput(selector, row.item);
    const PolledInput otherSwitch = switchInput(selector, row.fallbacks[0].item);
    const PolledInput up = switchInput(selector, row.fallbacks[1].item);
    const PolledInput down = switchInput(selector, row.fallbacks[2].item);
    Reading reading = readSwitch(selector, trimSwitch.item);
    if (reading.present()) {
        // A present switch ends the search even when it is unchanged, so the buttons cannot paint
        // over its lamp.
        paintPitchTrim(row, reading, {trimSwitch});
        return;
    }
    reading = readSwitch(selector, otherSwitch.item);
    if (reading.present()) {
        paintPitchTrim(row, reading, {otherSwitch});
        return;
    }
    Reading upRead = readSwitch(selector, up.item);
    Reading downRead = readSwitch(selector, down.item);
    bool upPressed = upRead.present() && upRead.position != 0;
    bool downPressed = downRead.present() && downRead.position != 0;
    // Turns the two buttons into a switch position: only up gives 2, only down gives 1, both or
    // neither give 0. The result is set to 2 so that the paint goes through, under a forced
    // refresh even with both buttons absent. Without a change, reading is still that of the absent
    // switch and paints nothing.
    if (forced() || upRead.result == 2 || downRead.result == 2) {
        reading = {2, upPressed && !downPressed ? 2 : (downPressed && !upPressed ? 1 : 0)};
    }
    // Names both buttons whichever is pressed, because the lamp depends on the two together.
    paintPitchTrim(row, reading, {up, down});
}

void InputPoll::paintPitchTrim(const PollEntry& row, Reading reading, std::initializer_list<PolledInput> shown) {
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, shown);
    Look look = lookOf(pitchTrimLooks, reading.position);
    paint(row.controls[0], look.shade, look.caption);
}

// Each switch paints its own lamps when it calls for it. The heat and state lamps then depend on
// both, which is why both are read before anything is painted.
void InputPoll::deice(const PollEntry& row) {
    const PolledInput wingInput = switchInput(0, row.item), propInput = switchInput(0, row.fallbacks[0].item);
    Reading wing = readSwitch(0, wingInput.item);
    Reading prop = readSwitch(0, propInput.item);
    if (callsForPaint(wing.result)) {
        const ScopedPaints scope(painter_, {wingInput});
        Look look = lookOf(wingDeiceLooks, wing.position);
        paint(row.controls[0], look.shade, look.caption);
    }
    if (callsForPaint(prop.result)) {
        const ScopedPaints scope(painter_, {propInput});
        int propeller = row.controls[1], level = row.controls[2];
        switch (prop.position) {
            case 1:
                paint(propeller, Y, "Deice");
                paint(level, G, "NORM");
                break;
            case 2:
                paint(propeller, G, "Test");
                paint(level, C, "HIGH");
                break;
            case 3: paint(level, Y, "MAX"); break;
            default:
                paint(propeller, o, "");
                paint(level, o, "OFF");
                break;
        }
    }
    // A change of either switch is enough, because it can settle or cause a disagreement between
    // them.
    if (!(wing.result == 2 || prop.result == 2 || forced())) return;
    // The heat and state lamps compare the two switches.
    const ScopedPaints scope(painter_, {wingInput, propInput});
    int heat = row.controls[3], state = row.controls[4];
    // A forced refresh skips the comparison and shows the wing position. Wing 5 with propeller 1
    // gives ERROR after a change, but ON and NORM when forced.
    if (prop.position == wing.position || forced()) {
        paint(heat, wing.position & kDeiceHeatBit ? G : o, wing.position & kDeiceHeatBit ? "ON" : "OFF");
        // Without removing the heat bit, position 5 would fall outside the table and read OFF.
        Look look = lookOf(deiceStateLooks, wing.position & ~kDeiceHeatBit);
        paint(state, look.shade, look.caption);
    } else {
        paint(heat, R, "ERROR");
        paint(state, R, "ERROR");
    }
}

void InputPoll::analogNumber(const PollEntry& row, bool quietPolls) {
    AnalogReading reading = readAnalog(0, row.item);
    if (!reading.present()) {
        // The encoders stand in only for an absent analog item. One that is present but quiet
        // neither paints nor lets them be polled.
        pollQuietEncoders(row, quietPolls);
        return;
    }
    if (!callsForPaint(reading.result)) return;
    const ScopedPaints scope(painter_, {analogInput(0, row.item)});
    paint(row.controls[0], o, number(reading.value));
}

void InputPoll::characterKey(const PollEntry& row) {
    std::uint8_t position = 0, character = 0;
    // Read straight from the library because Reading has no place for the character.
    int result = library_.GetDigitalControlAsASwitchXtra(0, row.item, position, character);
    if (!callsForPaint(result)) return;
    const ScopedPaints scope(painter_, {switchInput(0, row.item)});
    int characterControl = row.controls[0], spaceControl = row.controls[1];
    // A space would be invisible as a caption, so it lights a control of its own. Each branch
    // paints both controls, so that the one lit before goes dark.
    if (position != 0 && character == kSpaceCharacter) {
        paint(spaceControl, C, "");
        paint(characterControl, o, "");
    } else if (position != 0) {
        const char caption[2] = {static_cast<char>(character), '\0'};
        paint(characterControl, C, caption);
        paint(spaceControl, o, "");
    } else {
        paint(characterControl, o, "");
        paint(spaceControl, o, "");
    }
}

}  // namespace axo::testgui
