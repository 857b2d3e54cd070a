#pragma once
// The input poll's table: every input the test GUI mirrors, in the order of
// one pass, as data. InputPoll walks it; each entry's form says which of the
// poll's routines runs it, the other fields are that routine's arguments.

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/gui/Colour.h"

namespace axo::testgui {

// The poll's nine colours by the letters the table is written in: off-grey,
// yellow, green, orange, cyan, magenta, red, blue, white.
enum class Shade : std::uint8_t { o, Y, G, O, C, M, R, B, W };
gui::ColourRef colourOf(Shade shade);

// The kinds of bound items the poll reaches through their own poll.
enum class PolledKind : std::uint8_t { Encoder, Switch, Button, Breaker };

struct PolledItemRef {
    PolledKind kind = PolledKind::Encoder;
    std::uint16_t itemId = 0;
    auto operator<=>(const PolledItemRef&) const = default;
};

// When a single-input row paints.
enum class When : std::uint8_t { ChangedOrForced, ChangeOnly, EveryPass };

enum class Form : std::uint8_t {
    ItemPoll,          // kind, item
    Switch,            // selector, item, paints; quiet encoders polled when it did not paint
    SwitchThenOther,   // switch row on `selector`, read again on fallback selector when absent
    KeyTable,          // the key rows with the entry's selector
    AnnunciatorTable,  // the nine 737 annunciator buttons
    ClearBlanked,
    AltVs,             // the ALT/VS switch
    Battery,           // bus tie (item) and battery (fallbacks[0]); controls: battery, bus
    Alternator,        // selector 0 or 1; controls: battery-on control, selector 1's battery-off one
    Backlight,         // controls: text, progress; the text also painted orange when colourText
    BacklightMain,     // backlight selector 0; controls: numbers, progress, lights caption
    BacklightDimmer,   // a second read of a backlight selector: "DIM" / "BRT" on control
    Progress,          // progress bar (control) of an analog chain: item, then fallbacks
    ElevatorTrim,      // controls: value, progress, minimum, maximum
    SideTrim,          // controls: value, progress, minimum, maximum
    RangeBar,          // controls: two bars; shades: outside, band
    CowlSwitch,        // controls: text, progress
    CowlAnalog,        // controls: text, progress
    Flaps,             // flaps lever with the aileron-trim switch (fallbacks[0]); controls: both
    PitchTrim,         // control; fallbacks: second switch, up button, down button
    Deice,             // wing (item) and propeller (fallbacks[0]) de-ice; controls: wing, propeller
                       // pair, state pair
    AnalogNumber,      // value as a number on control; quiet encoder polled when absent
    CharacterKey,      // the keypad's character key; controls: character, space
    SelectorGroup,     // the instrument-knob group with the entry's selector
    GroupKey,          // push of a group knob; controls: selector 0 pair, selector 1 pair
};

inline constexpr std::int16_t kElse = -1;

// One paint of a switch row: on position (kElse: any position no paint
// names), control, caption (null: the position as a number), shade.
struct Paint {
    std::int16_t position = kElse;
    std::uint16_t control = 0;
    const char* caption = "";
    Shade shade = Shade::o;
};

struct ItemRead {
    std::uint16_t item = 0;
    std::uint8_t selector = 0;
};

struct PollEntry {
    static constexpr int kMaxPaints = 10;

    Form form = Form::ItemPoll;
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    PolledKind kind = PolledKind::Encoder;
    When when = When::ChangedOrForced;
    bool drivesLightsTest = false;
    bool colourText = false;
    bool onlyAfterQuiet = false;  // reads always, paints only when the row before did not
    std::uint8_t fallbackCount = 0;
    ItemRead fallbacks[3]{};
    std::uint16_t controls[5]{};
    Shade shades[2]{};
    const char* caption = "";
    std::uint8_t quietCount = 0;
    std::uint16_t quietEncoders[2]{};
    std::uint8_t paintCount = 0;
    Paint paints[kMaxPaints]{};

    constexpr PollEntry changeOnly() const { return with([](PollEntry& e) { e.when = When::ChangeOnly; }); }
    constexpr PollEntry everyPass() const { return with([](PollEntry& e) { e.when = When::EveryPass; }); }
    constexpr PollEntry lightsTest() const { return with([](PollEntry& e) { e.drivesLightsTest = true; }); }
    constexpr PollEntry colouredText() const { return with([](PollEntry& e) { e.colourText = true; }); }
    constexpr PollEntry unlessPreviousPainted() const {
        return with([](PollEntry& e) { e.onlyAfterQuiet = true; });
    }
    constexpr PollEntry quiet(std::uint16_t first, std::uint16_t second = 0) const {
        return with([&](PollEntry& e) {
            e.quietEncoders[0] = first;
            e.quietEncoders[1] = second;
            e.quietCount = second ? 2 : 1;
        });
    }

private:
    template <typename Change> constexpr PollEntry with(Change change) const {
        PollEntry copy = *this;
        change(copy);
        return copy;
    }
};

// A key of the G1000 keypads: shown yellow with its caption while pressed.
struct KeyRow {
    std::uint16_t item = 0;
    std::uint16_t control = 0;
    const char* caption = "";
    bool grid = false;             // the reported row and column pick the control
    bool selectorOneOnly = false;  // left out of the selector 0 rows
};

struct AnnunciatorRow {
    std::uint16_t item = 0;
    std::uint8_t selector = 0;
    std::uint16_t control = 0;
    const char* caption = "";
};

// A stretch of the table run with one selector (-1: each entry's own);
// quietPolls false leaves out the encoder polls that hang on a row.
struct PollSegment {
    std::span<const PollEntry> entries;
    int selector = -1;
    bool quietPolls = true;
};

// The pass: its segments in order.
std::span<const PollSegment> pollPass();
// The entries that pollSelectorGroup runs with its selector.
std::span<const PollEntry> selectorGroupEntries();
std::span<const KeyRow> keyRows();
std::span<const AnnunciatorRow> annunciatorRows();

// Every bound item (kind, item id) that a pass polls, each once, in order.
std::vector<PolledItemRef> polledItems();

}  // namespace axo::testgui
