/*
 * Describes one pass of the input poll as constant data. Small constexpr builders turn an item,
 * its controls and its captions into a PollEntry; the entries form arrays, and pollPass hands out
 * the arrays as ordered segments, each with a selector setting. polledItems walks the same
 * segments to list the bound items they poll. Row order is behaviour: a later row paints over an
 * earlier one on the same control, the first read of an item takes its change mark, and the
 * SWITCH_BAR row depends on the row directly before it.
 */
#include "testgui/model/poll/PollTable.h"

#include <algorithm>
#include <array>
#include <set>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {

// Turns the short shade names used in the rows into the palette's colours. The shade's numeric
// value is the index, so this list has to stay in the order in which Shade declares its names; a
// new shade needs its colour at the same place.
gui::ColourRef colourOf(Shade shade) {
    static constexpr std::array<gui::ColourRef, 9> colours{offGrey, yellow, green, orange, cyan,
                                                           magenta, red,    blue,  white};
    // The index is used as it is, so a shade has to lie between 0, which gives offGrey, and 8,
    // which gives white.
    return colours[static_cast<std::size_t>(shade)];
}

namespace {

using enum Shade;

// The two GCU knobs whose encoder ids have no name of their own (their views
// are the HDG and CRS knobs of the keypad).
constexpr std::uint16_t kGcuHdgKnob = 78;
// Both knobs are polled by encoder rows late in middleRows, the CRS knob before the HDG knob. The
// bound items have to be registered under these same numbers to be reached.
constexpr std::uint16_t kGcuCrsKnob = 79;

// One position of a single-control row: position, caption, shade.
struct Case {
    // A case that names no position is the else case, taken when none of the row's listed
    // positions matches the reading.
    std::int16_t position = kElse;
    // A null caption is not the same as an empty one: the tank select rows use null in their else
    // case to show the position number itself, so position 7 appears as "7".
    const char* caption = "";
    // The grey shade is the default because most off states use it; a case needs a shade of its
    // own only where it should stand out.
    Shade shade = o;
};

// The common start of the builders below. Forms that stand for a whole table or for an action,
// such as KeyTable or ClearBlanked, pass no item and keep 0 there, so item 0 means nothing in
// those rows.
constexpr PollEntry entry(Form form, std::uint16_t item = 0, std::uint8_t selector = 0) {
    // The members that are not set below keep the defaults of PollEntry. Since the rows end up in
    // constexpr arrays, those defaults must leave no member uninitialised, or the arrays would not
    // compile.
    PollEntry made;
    made.form = form;
    made.item = item;
    made.selector = selector;
    return made;
}

// Makes a row that hands the work to the items bound to this id instead of painting a control
// itself. No selector is taken: one row for ENCODER_HDG reaches the knob bound on selector 0 and
// the one bound on selector 1.
constexpr PollEntry itemPoll(PolledKind kind, std::uint16_t item) {
    PollEntry made = entry(Form::ItemPoll, item);
    // The kind says in which group of bound items the id is looked up, and together with the id it
    // forms the entry that polledItems lists.
    made.kind = kind;
    return made;
}
// For a knob that can be polled on every pass. A knob that has to wait for its own push button is
// attached to the button's row with quiet() instead and needs no row of this kind.
constexpr PollEntry encoder(std::uint16_t item) { return itemPoll(PolledKind::Encoder, item); }
// The choice follows how the item is bound, not how it is named: the audio panel's push buttons
// use this builder although their ids begin with BUTTON.
constexpr PollEntry switchItem(std::uint16_t item) { return itemPoll(PolledKind::Switch, item); }
// Used only for the two RMI buttons in groupRows, which are bound as button items. A button bound
// as a switch item would not be found through this kind.
constexpr PollEntry button(std::uint16_t item) { return itemPoll(PolledKind::Button, item); }
// A breaker row names neither a control nor a selector, because both belong to the bound item. A
// breaker without a bound item therefore has nothing to paint.
constexpr PollEntry breaker(std::uint16_t item) { return itemPoll(PolledKind::Breaker, item); }

// Appends one paint to a row under construction. The row is changed in place, so the builders call
// this on their local copy before returning it.
constexpr void addPaint(PollEntry& row, const Paint& paint) {
    // The rows are built at compile time, where reaching a throw is an error. A row with too many
    // paints therefore stops the build instead of failing when the program runs.
    if (row.paintCount == PollEntry::kMaxPaints) throw "too many paints in one row";
    // paintCount is both the number of paints and the index of the next free slot, so the paints
    // keep the order in which the row lists them.
    row.paints[row.paintCount++] = paint;
}

// A row whose positions paint several controls.
constexpr PollEntry paints(std::uint16_t item, std::uint8_t selector, std::initializer_list<Paint> list) {
    // A position may appear several times, once for each control it paints. Listed positions and
    // the else case exclude each other for the whole row, not per control: SWITCH_FUEL_BOOST at 2
    // paints 2416 with "NORM" and leaves 1038 as it was, although 1038 has an else paint. A
    // control that must follow each position therefore needs a paint for each.
    PollEntry row = entry(Form::Switch, item, selector);
    // The longest list in this table is SWITCH_ICE_VANE with ten paints: three for position 1, two
    // each for 2 and 3, and three for else. kMaxPaints cannot be lower than that.
    for (const Paint& paint : list) addPaint(row, paint);
    return row;
}

// A row of one control with a caption and shade per position.
constexpr PollEntry states(std::uint16_t control, std::uint16_t item, std::uint8_t selector,
                           std::initializer_list<Case> cases) {
    // Produces the same form of row as paints(), with the one control repeated in each paint.
    // Without an else case an unlisted position leaves the control alone: the volt meter selector
    // lists 0 to 5, so position 9 changes nothing on 3281.
    PollEntry row = entry(Form::Switch, item, selector);
    // The case order has no effect on the result as long as no position is listed twice; the
    // SWITCH_COFFEE row, for example, puts its position 0 last.
    for (const Case& each : cases) addPaint(row, {each.position, control, each.caption, each.shade});
    return row;
}

// A two-state row: the on caption for any non-zero position.
constexpr PollEntry lamp(std::uint16_t control, std::uint16_t item, std::uint8_t selector,
                         const char* onCaption, Shade onShade, const char* offCaption = "",
                         Shade offShade = o) {
    // The else case carries the on state, so a switch reporting 4 is as much on as one reporting
    // 1. The arguments name the on state first and the off state second, the reverse of the order
    // here: SWITCH_FWD_BLOWER shows "LO" for non-zero and "HI" for 0.
    return states(control, item, selector, {{0, offCaption, offShade}, {kElse, onCaption, onShade}});
}

// Makes a switch row that names a second selector of the same item to read. The cases are given
// once and serve both reads. The cabin pressure dump switch uses it with selector 0 first and
// selector 1 as the other.
constexpr PollEntry switchThenOther(std::uint16_t control, std::uint16_t item, std::uint8_t selector,
                                    std::uint8_t otherSelector, std::initializer_list<Case> cases) {
    // Built as a plain switch row first, so that the paints are stored in the same way; only the
    // form and the extra read differ afterwards.
    PollEntry row = states(control, item, selector, cases);
    // Without the changed form this would be an ordinary switch row, and the recorded second read
    // would not be what sets it apart.
    row.form = Form::SwitchThenOther;
    // Written straight to slot 0, which is free because states() records no fallbacks. The item is
    // the same as in the row itself; only the selector differs.
    row.fallbacks[0] = {item, otherSelector};
    // The count has to be raised by hand here, as the slot was not filled through withFallbacks().
    row.fallbackCount = 1;
    return row;
}

// Stores the controls of a form that paints by role. The place in the list is the role, so the
// order has to agree with the code that handles the form; swapping two ids still compiles but
// exchanges what they show. A 0 holds the place of a role that a row does not have, as with the
// backlights that have a bar and no text.
constexpr PollEntry withControls(PollEntry row, std::initializer_list<std::uint16_t> controls) {
    // Counting starts at slot 0 in each call, so a second call on the same row would replace the
    // first controls and not add to them.
    int next = 0;
    // No count is stored, and slots beyond the list keep their default. The longest list is the
    // five controls of deice(); one that did not fit the array would be refused at compile time.
    for (std::uint16_t control : controls) row.controls[next++] = control;
    return row;
}

// Adds the reads that a row may turn to besides its own item. The row is taken and returned by
// value, so this can be nested with withControls() in either order.
constexpr PollEntry withFallbacks(PollEntry row, std::initializer_list<ItemRead> reads) {
    // Appends behind the reads already present, unlike withControls(), which starts again at slot
    // 0. The order in the list is the order in which the reads are stored.
    for (const ItemRead& read : reads) row.fallbacks[row.fallbackCount++] = read;
    return row;
}

// One row stands for the whole keys table on one selector. The head rows hold it twice, selector 1
// before selector 0, so where both units paint the same control in a pass the key of selector 0 is
// shown.
constexpr PollEntry keyTable(std::uint8_t selector) { return entry(Form::KeyTable, 0, selector); }
// Stands for the whole annunciators table. It takes no selector because the rows of that table
// each name their own.
constexpr PollEntry annunciatorTable() { return entry(Form::AnnunciatorTable); }
// A step of the pass that reads no input. It ends the blanked state, after which blankAllDisplays
// acts again; until then, a repeated blanking makes no library calls.
constexpr PollEntry clearBlanked() { return entry(Form::ClearBlanked); }
// Carries neither control nor captions, so these belong to the code for the form. Position 3 shows
// "VS" in cyan on control 1124 and position 0 shows "ALT" in magenta, and the display is touched
// only when the switch changes.
constexpr PollEntry altVs() { return entry(Form::AltVs, SWITCH_ALT_PRESELECT_ALT_VS); }
// Names the bus tie version of the master switch as the row's own item and the plain master switch
// as the fallback, so one row serves either kind of panel.
constexpr PollEntry battery() {
    // Control 1006 also belongs to the alternator rows. They come after this row in middleRows, so
    // in a pass where both paint it, the alternator's state is what remains.
    return withControls(
        withFallbacks(entry(Form::Battery, SWITCH_BATTERY_MASTER_BUS_TIE), {{SWITCH_BATTERY_MASTER, 0}}),
        {1010, 1006});
}
// Both alternator rows carry the same two controls, so the selector is the only thing that
// distinguishes them. A change to the pair applies to both alternators.
constexpr PollEntry alternator(std::uint8_t selector) {
    return withControls(entry(Form::Alternator, SWITCH_ALTERNATOR, selector), {1006, 1007});
}

// Slot 0 is the text control and slot 1 the progress bar. The selectors 9 to 13 pass 0 for the
// text because they have a bar only. Selector 5 also gets colouredText(), which is a mark on the
// row and not a different form.
constexpr PollEntry backlight(std::uint8_t selector, std::uint16_t text, std::uint16_t progress) {
    return withControls(entry(Form::Backlight, CONTROLS_BACKLIGHT, selector), {text, progress});
}
// Selector 0 has a form of its own because it serves three controls. One of them, 1944, is also
// painted by the SWITCH_ANN_TEST row; that row is in the head segment and thus comes earlier in
// the pass.
constexpr PollEntry backlightMain() {
    return withControls(entry(Form::BacklightMain, CONTROLS_BACKLIGHT, 0), {2037, 2607, 1944});
}
// Gives a backlight selector a further row with one control. It is used for selector 5 on 2298, in
// addition to the backlight() row that already serves this selector earlier in middleRows.
constexpr PollEntry backlightDimmer(std::uint8_t selector, std::uint16_t control) {
    return withControls(entry(Form::BacklightDimmer, CONTROLS_BACKLIGHT, selector), {control});
}

// A progress bar of the first present item of a chain.
constexpr PollEntry progress(std::uint16_t control, std::initializer_list<ItemRead> chain) {
    // The first read of the chain becomes the row's own item and selector, so the chain must hold
    // at least one. For 1077 this is CONTROLS_THROTTLES on selector 0.
    PollEntry row =
        withControls(entry(Form::Progress, chain.begin()->item, chain.begin()->selector), {control});
    // Starts at the second read, since the first is already in the row. For 1077 this stores the
    // turbo throttles and then the throttle quadrant, in the order of preference; a chain of one
    // read, as for the toe brakes, stores none.
    for (auto read = chain.begin() + 1; read != chain.end(); ++read)
        row.fallbacks[row.fallbackCount++] = *read;
    return row;
}

// Serves a single item, so only the controls are arguments. Their order is value, bar, minimum,
// maximum, the same four roles in the same slots as in sideTrim().
constexpr PollEntry elevatorTrim(std::uint16_t value, std::uint16_t bar, std::uint16_t minimum,
                                 std::uint16_t maximum) {
    return withControls(entry(Form::ElevatorTrim, CONTROLS_ELEVATOR_TRIM), {value, bar, minimum, maximum});
}
// The aileron and rudder trims share this form and differ in item and controls. Check the roles by
// position and not by size of the id: the aileron row has 2193 as its minimum and 2192 as its
// maximum, the rudder row 2190 and 2191.
constexpr PollEntry sideTrim(std::uint16_t item, std::uint16_t value, std::uint16_t bar,
                             std::uint16_t minimum, std::uint16_t maximum) {
    return withControls(entry(Form::SideTrim, item), {value, bar, minimum, maximum});
}
// One analog reading shown on two controls in two shades. It is used for the elevators, the
// ailerons and the rudder, which differ only in their ids and colours.
constexpr PollEntry rangeBar(std::uint16_t item, std::uint16_t first, std::uint16_t second, Shade outside,
                             Shade band) {
    // The two controls fill slots 0 and 1. No paints are added, because an analog row has no
    // positions to choose a caption by.
    PollEntry row = withControls(entry(Form::RangeBar, item), {first, second});
    // Slot 0 is the shade outside the band and slot 1 the shade within it. For the elevators that
    // is orange outside and cyan inside; exchanging the two would turn the meaning of the bar
    // round.
    row.shades[0] = outside;
    row.shades[1] = band;
    return row;
}
// The row for cowl flaps that are worked by a switch. It names the same text and bar as the analog
// row of the same selector, so the panel looks alike with either kind of hardware.
constexpr PollEntry cowlSwitch(std::uint8_t selector, std::uint16_t text, std::uint16_t bar) {
    return withControls(entry(Form::CowlSwitch, SWITCH_COWL_FLAPS, selector), {text, bar});
}
// The row for cowl flaps that report an analog value. The analog rows follow the switch rows in
// middleRows, so if both kinds paint in one pass, this one decides what 1043 and 1053, or 1044 and
// 1054, show.
constexpr PollEntry cowlAnalog(std::uint8_t selector, std::uint16_t text, std::uint16_t bar) {
    return withControls(entry(Form::CowlAnalog, CONTROLS_COWL_FLAPS, selector), {text, bar});
}
// The row's own item is an analog control while its fallback is a switch, so the two cannot be
// read with the same library call. Control 1042 is shared with the SWITCH_FLAPS row directly
// before it, whose caption this row can replace.
constexpr PollEntry flaps() {
    return withControls(withFallbacks(entry(Form::Flaps, CONTROLS_FLAPS), {{SWITCH_AILERON_TRIM, 0}}),
                        {1042, 1092});
}
// Gathers four items that can move the pitch trim into one row with a single control per selector:
// 1045 for selector 0 and 1101 for selector 1. Under a forced refresh this row paints even when
// none of the four is present, which ordinary switch rows do not do.
constexpr PollEntry pitchTrim(std::uint8_t selector, std::uint16_t control) {
    // The rocker switch is the row's own item; the other trim switch and the two buttons follow as
    // fallbacks. All four use the same selector, so the two sides do not mix.
    PollEntry row = withFallbacks(entry(Form::PitchTrim, SWITCH_PITCH_TRIM, selector),
                                  {{SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED, selector},
                                   {BUTTON_PITCH_TRIM_UP, selector},
                                   {BUTTON_PITCH_TRIM_DN, selector}});
    // Added last, but the order is free: controls and fallbacks are stored in separate arrays.
    return withControls(row, {control});
}
// Two switches share this row because the five controls depend on both. As with the pitch trim, an
// absent item still counts: without a device a forced refresh writes "OFF" on 3322 and 3323.
constexpr PollEntry deice() {
    return withControls(withFallbacks(entry(Form::Deice, SWITCH_WING_DEICE), {{SWITCH_PROP_DEICE, 0}}),
                        {1726, 1073, 2464, 3322, 3323});
}
// For an analog value shown as a number on one control. The cabin altitude row chains quiet() on
// the result to tie its encoder to it; the climb rate row leaves its encoder as a separate row.
constexpr PollEntry analogNumber(std::uint16_t item, std::uint16_t control) {
    return withControls(entry(Form::AnalogNumber, item), {control});
}
// One item reports whichever character was pressed, so the row needs a control for characters and
// another for the space. The first, 2808, is also used by the plus/minus key, whose row follows
// directly and so paints later.
constexpr PollEntry characterKey(std::uint16_t character, std::uint16_t space) {
    return withControls(entry(Form::CharacterKey, BUTTON_GCU_ASCII), {character, space});
}
// Stands for all of groupRows on one selector. middleRows holds it for selector 0 and then 1,
// which keeps the group at its place in the middle of the pass; a segment of its own would move
// it.
constexpr PollEntry selectorGroup(std::uint8_t selector) { return entry(Form::SelectorGroup, 0, selector); }
// A push of a group knob on its selector's controls; the knob's encoder is
// polled only while the push is quiet.
constexpr PollEntry groupKey(std::uint16_t item, std::initializer_list<std::uint16_t> controls,
                             const char* caption, std::uint16_t knob) {
    // The control list has room for two controls on each of two selectors, with 0 for one that is
    // not there. For BUTTON_HDG_SYNC, 1023 and 1051 are where the heading knob is shown on
    // selectors 0 and 1. quiet() also makes the knob known to polledItems, so it has no encoder
    // row of its own.
    PollEntry row = withControls(entry(Form::GroupKey, item), controls).quiet(knob);
    // The caption is kept in the row itself because it is the same on all of the row's controls
    // and there are no paints to hold it.
    row.caption = caption;
    return row;
}

// From the G1000 knobs to the ALT/VS switch.
constexpr auto headRows = std::to_array<PollEntry>({
    encoder(ENCODER_G1000_NAV_VOLUME),
    encoder(ENCODER_G1000_NAV_COARSE_FREQUENCY),
    encoder(ENCODER_G1000_NAV_FINE_FREQUENCY),
    encoder(ENCODER_G1000_HDG),
    encoder(ENCODER_G1000_ALT_COARSE),
    encoder(ENCODER_G1000_ALT_FINE),
    encoder(ENCODER_G1000_COM_VOLUME),
    encoder(ENCODER_G1000_COM_COARSE_FREQUENCY),
    encoder(ENCODER_G1000_COM_FINE_FREQUENCY),
    encoder(ENCODER_G1000_CRS),
    encoder(ENCODER_G1000_BARO),
    encoder(ENCODER_G1000_RANGE),
    encoder(ENCODER_G1000_FMS_COARSE),
    encoder(ENCODER_G1000_FMS_FINE),
    keyTable(1),
    keyTable(0),
    annunciatorTable(),
    states(1935, SWITCH_MAIN_PANEL_DISPLAY_UNITS, 0,
           {{0, "Outbd PFD", O},
            {2, "Inbd Eng Pri", G},
            {3, "Inbd PFD", Y},
            {4, "Inbd MFD", C},
            {kElse, "Norm", o}}),
    states(1946, SWITCH_MAIN_PANEL_DISPLAY_UNITS, 1,
           {{0, "Outbd PFD", O},
            {2, "Inbd Eng Pri", G},
            {3, "Inbd PFD", Y},
            {4, "Inbd MFD", C},
            {kElse, "Norm", o}}),
    states(1936, SWITCH_LOWER_PANEL_DISPLAY_UNITS, 0, {{0, "ND", O}, {2, "Eng Pri", G}, {kElse, "Norm", o}}),
    states(1947, SWITCH_LOWER_PANEL_DISPLAY_UNITS, 1, {{0, "ND", O}, {2, "Eng Pri", G}, {kElse, "Norm", o}}),
    paints(SWITCH_ANN_TEST, 0,
           {{0, 1944, "Lights:", o},
            {0, 1620, "", o},
            {kElse, 1944, "Lights:Test", O},
            {kElse, 1620, "Ann Test", O}})
        .lightsTest(),
    states(1956, SWITCH_FUEL_FLOW, 0, {{0, "FF: Reset", Y}, {2, "FF:Used", O}, {kElse, "FF:Rate", G}}),
    states(1957, SWITCH_AUTO_BRAKE, 0,
           {{1, "AB: 1", G},
            {2, "AB: 2", C},
            {3, "AB:3", Y},
            {4, "AB: MAX", M},
            {5, "AB: RTO", O},
            {kElse, "AB:OFF", o}}),
    states(1965, SWITCH_SPEED_REF_SELECT, 0,
           {{1, "Spd Ref\nV1", G},
            {2, "Spd Ref\nVR", C},
            {3, "Spd Ref\nWT", Y},
            {4, "Spd Ref\nVRef", M},
            {5, "Spd Ref\nDelta", O},
            {6, "Spd Ref\nSet", W},
            {kElse, "Spd Ref\nAuto", o}}),
    encoder(ENCODER_SPEED_REF),
    states(1964, SWITCH_N1_SET_SELECT, 0,
           {{1, "N1\n1", G}, {2, "N1\n2", C}, {3, "N1\nBoth", Y}, {kElse, "N1\nAuto", o}}),
    encoder(ENCODER_N1_SET),
    lamp(1960, BUTTON_AUTO_BRAKE_ENG, 0, "ENG", O).lightsTest(),
    lamp(1961, BUTTON_AUTO_BRAKE_SYS, 0, "SYS", O).lightsTest(),
    lamp(1952, BUTTON_GPWS_SYSTEM_TEST, 0, "Test", O).lightsTest(),
    lamp(1953, SWITCH_FLAP_INHIBIT, 0, "Inhibit", O, "Normal", o).lightsTest(),
    lamp(1954, SWITCH_GEAR_INHIBIT, 0, "Inhibit", O, "Normal", o).lightsTest(),
    clearBlanked(),
    lamp(1164, BUTTON_COM1_ON, 0, "ON", G).changeOnly(),
    lamp(1177, BUTTON_NAV1_IDENT, 0, "ID", O).changeOnly(),
    encoder(ENCODER_COM1_COARSE_FREQUENCY),
    encoder(ENCODER_COM1_FINE_FREQUENCY),
    lamp(1163, BUTTON_COM1_ACTIVE_STANDBY, 0, "<-->", Y).changeOnly(),
    encoder(ENCODER_NAV1_COARSE_FREQUENCY),
    encoder(ENCODER_NAV1_FINE_FREQUENCY),
    lamp(1176, BUTTON_NAV1_ACTIVE_STANDBY, 0, "<-->", Y).changeOnly(),
    lamp(1178, BUTTON_NAV1_RADIAL, 0, "RAD", Y).changeOnly(),
    lamp(1183, BUTTON_COM2_ON, 0, "ON", G).changeOnly(),
    lamp(1194, BUTTON_NAV2_IDENT, 0, "ID", O).changeOnly(),
    encoder(ENCODER_COM2_COARSE_FREQUENCY),
    encoder(ENCODER_COM2_FINE_FREQUENCY),
    lamp(1186, BUTTON_COM2_ACTIVE_STANDBY, 0, "<-->", Y).changeOnly(),
    encoder(ENCODER_NAV2_COARSE_FREQUENCY),
    encoder(ENCODER_NAV2_FINE_FREQUENCY),
    lamp(1193, BUTTON_NAV2_ACTIVE_STANDBY, 0, "<-->", Y).changeOnly(),
    lamp(1195, BUTTON_NAV2_RADIAL, 0, "RAD", Y).changeOnly(),
    states(1171, SWITCH_CRS_NAV_SOURCE_SELECTOR, 0,
           {{0, "NAV1", G}, {1, "NAV2", M}, {2, "GPS", O}, {kElse, "", o}}),
    states(1181, SWITCH_CRS_NAV_SOURCE_SELECTOR, 1,
           {{0, "NAV1", G}, {1, "NAV2", M}, {2, "GPS", O}, {kElse, "", o}}),
    lamp(1209, BUTTON_ADF_IDENT, 0, "ID", O).changeOnly(),
    lamp(1203, BUTTON_ADF_ACTIVE_STANDBY, 0, "FRQ", Y).changeOnly(),
    lamp(1205, BUTTON_ADF_FLT, 0, "FLT", Y).changeOnly(),
    lamp(1206, BUTTON_ADF_SET, 0, "SET", Y).changeOnly(),
    lamp(1204, BUTTON_ADF_BFO, 0, "BFO", Y).changeOnly(),
    lamp(1200, BUTTON_ADF_ADF, 0, "ADF", Y).changeOnly(),
    encoder(ENCODER_ADF_COARSE_FREQUENCY),
    encoder(ENCODER_ADF_FINE_FREQUENCY),
    encoder(ENCODER_DME_COARSE_FREQUENCY),
    encoder(ENCODER_DME_FINE_FREQUENCY),
    switchItem(SWITCH_DME_SELECTOR),
    states(1217, SWITCH_DME_MODE2, 0, {{1, "FREQ", Y}, {2, "GS/T", O}, {kElse, "RMT", G}}),
    states(1218, SWITCH_DME_MODE1, 0, {{1, "N1", C}, {2, "N2", M}, {kElse, "OFF", o}}),
    lamp(1214, SWITCH_DME_RMI, 0, "Nav2", M, "Nav1", C),
    encoder(ENCODER_TRANSPONDER_DIGIT_1),
    encoder(ENCODER_TRANSPONDER_DIGIT_2),
    encoder(ENCODER_TRANSPONDER_DIGIT_3),
    encoder(ENCODER_TRANSPONDER_DIGIT_4),
    states(1234, SWITCH_TRANSPONDER_MODE, 0,
           {{1, "STBY", Y}, {2, "ON", C}, {3, "ALT", G}, {4, "TEST", O}, {kElse, "OFF", o}}),
    lamp(1230, BUTTON_TRANSPONDER_IDENT, 0, "ID", O).changeOnly(),
    lamp(1252, BUTTON_AP_TEST, 0, "Test", Y).changeOnly(),
    lamp(1244, BUTTON_AP_FD, 0, "FD", Y).changeOnly(),
    lamp(1251, BUTTON_AP_ENGAGE, 0, "ENG", Y).changeOnly(),
    lamp(1245, BUTTON_AP_ALTITUDE, 0, "ALT", Y).changeOnly(),
    lamp(1246, BUTTON_AP_HDG, 0, "HDG", Y).changeOnly(),
    lamp(1248, BUTTON_AP_NAV, 0, "NAV", Y).changeOnly(),
    lamp(1249, BUTTON_AP_APR, 0, "APR", Y).changeOnly(),
    lamp(1250, BUTTON_AP_BC, 0, "BC", Y).changeOnly(),
    lamp(1684, BUTTON_AP_VORAPR, 0, "Vorapr", Y).changeOnly(),
    lamp(1685, BUTTON_AP_ALT_SELECT, 0, "Altsel", Y).changeOnly(),
    lamp(1687, BUTTON_AP_VS, 0, "VS", Y).changeOnly(),
    lamp(1689, BUTTON_AP_IAS, 0, "IAS", Y).changeOnly(),
    lamp(1691, BUTTON_AP_SBY, 0, "SBY", Y).changeOnly(),
    lamp(1695, BUTTON_AP_BANK_LIMIT, 0, "Bnk Lmt", Y).changeOnly(),
    lamp(1697, BUTTON_AP_SOFT_RIDE, 0, "Sft Rd", Y).changeOnly(),
    lamp(1693, BUTTON_AP_YAW_DAMPER, 0, "YD", Y).changeOnly(),
    progress(1068, {{CONTROLS_AUTOPILOT_TURN, 0}}),
    states(1247, SWITCH_AP_TRIM, 0, {{1, "Nose\nDown", G}, {2, "Nose\nUp", O}, {kElse, "", o}}),
    // The audio panel's push buttons are bound as switch items (pressed shows yellow), so their polls are switch polls.
    switchItem(BUTTON_AUD_PILOT),
    switchItem(BUTTON_AUD_COPILOT),
    switchItem(BUTTON_AUD_TEST_ALL),
    switchItem(BUTTON_AUD_SPKR),
    switchItem(BUTTON_AUD_COM1_COM2_SPLIT),
    switchItem(BUTTON_AUD_COM1_MIC),
    switchItem(BUTTON_AUD_COM2_MIC),
    switchItem(BUTTON_AUD_TEST),
    switchItem(BUTTON_AUD_ADF),
    switchItem(BUTTON_AUD_DME),
    switchItem(BUTTON_AUD_NAV2),
    switchItem(BUTTON_AUD_NAV1),
    switchItem(BUTTON_AUD_COM2),
    switchItem(BUTTON_AUD_COM1),
    switchItem(BUTTON_AUD_MKR_MUTE),
    switchItem(BUTTON_AUD_PLAY),
    switchItem(BUTTON_AUD_AUX),
    switchItem(BUTTON_AUD_MAN_SQ),
    switchItem(BUTTON_AUD_COM3_MIC),
    switchItem(BUTTON_AUD_COM3),
    switchItem(BUTTON_AUD_TEL),
    switchItem(BUTTON_AUD_TEL_MUSIC),
    switchItem(BUTTON_AUD_MUSIC),
    switchItem(BUTTON_AUD_VOL_PB),
    switchItem(BUTTON_AUD_PASS),
    switchItem(BUTTON_AUD_PA),
    switchItem(BUTTON_AUD_SENS),
    lamp(1914, BUTTON_AUD_VOL_SQ_TOGGLE, 0, "Vol Sq\nToggle", Y).changeOnly(),
    lamp(1914, BUTTON_AUD_VOL_SQ_TOGGLE, 1, "Vol Sq\nToggle", Y).changeOnly(),
    encoder(ENCODER_AUD_PILOT),
    encoder(ENCODER_AUD_PASSENGER),
    lamp(1915, BUTTON_G1000_DISPLAY_BACKUP, 0, "Display\nBackup", Y).changeOnly(),
    lamp(1915, BUTTON_G1000_DISPLAY_BACKUP, 1, "Display\nBackup", Y).changeOnly(),
    lamp(1915, SWITCH_G1000_DISPLAY_BACKUP, 0, "Display\nBackup", Y).changeOnly(),
    lamp(1915, SWITCH_G1000_DISPLAY_BACKUP, 1, "Display\nBackup", Y).changeOnly(),
    // Bound as switch items, like the audio panel's buttons.
    switchItem(BUTTON_ALT_PRESELECT_ARM),
    switchItem(BUTTON_ALT_PRESELECT_ENG),
    encoder(ENCODER_ALT_PRESELECT_SET_ALT_COARSE),
    encoder(ENCODER_ALT_PRESELECT_SET_ALT),
    encoder(ENCODER_ALT_PRESELECT_SET_VS_COARSE),
    encoder(ENCODER_ALT_PRESELECT_SET_VS),
    altVs(),
});

// The 430/530 keys, run for selectors 0, 1 and 2; their knobs are polled
// on selector 0's run only, and only while the knob's push is quiet.
constexpr auto gnsRows = std::to_array<PollEntry>({
    lamp(1284, BUTTON_430_530_PUSH_SQUELCH, 0, "SQ", Y).changeOnly().quiet(ENCODER_430_530_COM_VOLUME),
    lamp(1285, BUTTON_430_530_PUSH_IDENT, 0, "ID", Y).changeOnly().quiet(ENCODER_430_530_VLOC_VOLUME),
    lamp(1286, BUTTON_430_530_PUSH_CV, 0, "Com/\nVloc", Y)
        .changeOnly()
        .quiet(ENCODER_430_530_COARSE_FREQUENCY, ENCODER_430_530_FINE_FREQUENCY),
    lamp(1287, BUTTON_430_530_PUSH_CURSOR, 0, "Cursor", Y)
        .changeOnly()
        .quiet(ENCODER_430_530_COARSE_SELECT, ENCODER_430_530_FINE_SELECT),
    lamp(1271, BUTTON_430_530_COM_FLIP, 0, "C", Y).changeOnly(),
    lamp(1272, BUTTON_430_530_NAV_FLIP, 0, "V", Y).changeOnly(),
    lamp(1279, BUTTON_430_530_RANGE_UP, 0, "Up", Y).changeOnly(),
    lamp(1278, BUTTON_430_530_RANGE_DN, 0, "Dn", Y).changeOnly(),
    lamp(1280, BUTTON_430_530_DIRECT_TO, 0, "-D->", Y).changeOnly(),
    lamp(1281, BUTTON_430_530_MENU, 0, "Menu", Y).changeOnly(),
    lamp(1282, BUTTON_430_530_CLEAR, 0, "CLR", Y).changeOnly(),
    lamp(1283, BUTTON_430_530_ENTER, 0, "ENT", Y).changeOnly(),
    lamp(1273, BUTTON_430_530_CDI, 0, "CDI", Y).changeOnly(),
    lamp(1274, BUTTON_430_530_OBS, 0, "OBS", Y).changeOnly(),
    lamp(1275, BUTTON_430_530_MESSAGE, 0, "MSG", Y).changeOnly(),
    lamp(1276, BUTTON_430_530_FLIGHT_PLAN, 0, "FPL", Y).changeOnly(),
    lamp(1277, BUTTON_430_530_PROCEDURES, 0, "PROC", Y).changeOnly(),
    lamp(1929, BUTTON_530_VERTICAL_NAV, 0, "VNAV", Y).changeOnly(),
});

// From the inverters to the AC display switch.
constexpr auto middleRows = std::to_array<PollEntry>({
    states(1110, SWITCH_INVERTER, 0, {{1, "1 ON", Y}, {2, "2 ON", O}, {kElse, "", o}}),
    states(1115, SWITCH_AUTO_FEATHER, 0, {{1, "ARM", Y}, {2, "Test", G}, {kElse, "", o}}),
    paints(SWITCH_AUTO_IGNITION, 0,
           {{1, 1016, "L ON", Y},
            {1, 2424, "AUTO", Y},
            {2, 2424, "CONT", C},
            {kElse, 1016, "", o},
            {kElse, 2424, "OFF", o}}),
    lamp(1112, SWITCH_AUTO_IGNITION, 1, "R ON", Y),
    paints(SWITCH_ICE_VANE, 0,
           {{1, 1294, "L Ext", Y},
            {1, 2462, "OFF", o},
            {1, 2463, "BYPASS", Y},
            {2, 2462, "BYPASS", Y},
            {2, 2463, "OFF", o},
            {3, 2462, "BYPASS", Y},
            {3, 2463, "BYPASS", Y},
            {kElse, 1294, "", o},
            {kElse, 2462, "OFF", o},
            {kElse, 2463, "OFF", o}}),
    lamp(1113, SWITCH_ICE_VANE, 1, "R Ext", Y),
    lamp(2870, SWITCH_ENGINE_ANTI_ICE, 0, "L AI", Y),
    lamp(2871, SWITCH_ENGINE_ANTI_ICE, 1, "R AI", Y),
    states(1008, SWITCH_GENERATOR, 0, {{1, "L ON", Y}, {2, "L Reset", O}, {kElse, "", o}}),
    states(1111, SWITCH_GENERATOR, 1, {{1, "R ON", Y}, {2, "R Reset", O}, {kElse, "", o}}),
    lamp(1011, BUTTON_PROP_GOVERNOR_TEST, 0, "Test", Y),
    states(1018, SWITCH_ENGINE_IGNITION_AND_START, 0,
           {{1, "L ON", Y}, {2, "L Start Only", O}, {kElse, "", o}}),
    states(1114, SWITCH_ENGINE_IGNITION_AND_START, 1,
           {{1, "R ON", Y}, {2, "R Start Only", O}, {kElse, "", o}}),
    lamp(1722, SWITCH_IGNITION, 0, "L ON", Y, "L Normal", G),
    lamp(1723, SWITCH_IGNITION, 1, "R ON", Y, "R Normal", G),
    paints(BUTTON_ENGINE_START, 0,
           {{0, 1728, "", o}, {0, 2285, "", o}, {kElse, 1728, "L START", Y}, {kElse, 2285, "STARTER", R}}),
    lamp(1729, BUTTON_ENGINE_START, 1, "R START", Y),
    states(2460, SWITCH_STARTER, 0, {{1, "START", C}, {2, "MOTOR", Y}, {kElse, "", o}}),
    lamp(1727, BUTTON_STARTER_DISENGAGE, 0, "Disengage", Y),
    paints(SWITCH_ENGINE_DEICE, 0,
           {{1, 1724, "L Deice", Y},
            {1, 2299, "DEICE", Y},
            {2, 1724, "L Cont Ign", O},
            {kElse, 1724, "", o},
            {kElse, 2299, "", o}}),
    states(1725, SWITCH_ENGINE_DEICE, 1, {{1, "R Deice", Y}, {2, "R Cont Ign", O}, {kElse, "", o}}),
    battery(),
    states(1703, SWITCH_STANDBY_BATTERY, 0, {{1, "ON", Y}, {2, "TEST", G}, {kElse, "OFF", o}}),
    paints(SWITCH_ARTEX_ELT, 0,
           {{0, 1704, "Armed", Y}, {0, 2798, "", o}, {kElse, 1704, "ON", R}, {kElse, 2798, "", R}}),
    lamp(1056, SWITCH_BATTERY_MASTER, 1, "Batt 2", Y),
    alternator(0),
    alternator(1),
    lamp(2446, SWITCH_AUX_BUS, 0, "ON", Y),
    lamp(1013, SWITCH_AVIONICS_MASTER, 0, "Avi 1", Y),
    lamp(2009, SWITCH_AVIONICS_MASTER, 1, "Avi 2", Y),
    lamp(2017, SWITCH_CABIN_POWER, 0, "On", Y, "Off", o),
    states(1014, SWITCH_MAGNETO, 0,
           {{1, "Right", O}, {2, "Left", G}, {3, "Both", W}, {4, "Start", Y}, {kElse, "Off", o}}),
    states(1015, SWITCH_MAGNETO, 1,
           {{1, "Right", O}, {2, "Left", G}, {3, "Both", W}, {4, "Start", Y}, {kElse, "Off", o}}),
    lamp(1041, SWITCH_PROP_SYNC, 0, "Prop Sync", Y),
    backlightMain(),
    backlight(1, 2025, 2021),
    backlight(2, 2024, 2020),
    backlight(3, 2023, 2019),
    backlight(4, 2022, 2018),
    backlight(5, 2431, 2436).colouredText(),
    backlight(6, 2432, 2437),
    backlight(7, 2433, 2438),
    backlight(8, 2434, 2439),
    backlight(9, 0, 2024),
    backlight(10, 0, 2025),
    backlight(11, 0, 2027),
    backlight(12, 0, 2023),
    backlight(13, 0, 2029),
    backlight(14, 2435, 2440),
    paints(SWITCH_NAV, 0,
           {{0, 1017, "", o}, {0, 2404, "", o}, {kElse, 1017, "Nav", Y}, {kElse, 2404, "POS", Y}}),
    lamp(1296, SWITCH_STROBE, 0, "Strobe", Y),
    lamp(1297, SWITCH_FLOOD_LIGHTS, 0, "ON", Y),
    lamp(2884, SWITCH_RECOG, 0, "ON", Y),
    paints(SWITCH_LANDING_LIGHT, 0,
           {{0, 1019, "", o},
            {0, 2278, "LDG LTS\nOFF", o},
            {kElse, 1019, "L Ldg", Y},
            {kElse, 2278, "LDG LTS\nFWD", Y}}),
    states(1020, SWITCH_TAXI_LIGHT, 0, {{1, "TAXI", Y}, {2, "PULSE", Y}, {kElse, "OFF", o}}),
    states(2449, SWITCH_CABIN_LIGHTS, 0, {{1, "Cabin Lts", Y}, {2, "NORM", C}, {kElse, "OFF", o}}),
    lamp(1036, SWITCH_PITOT_HEAT, 0, "L PITOT", Y, "OFF", o),
    lamp(1372, SWITCH_PITOT_HEAT, 1, "R PITOT", Y, "OFF", o),
    lamp(1376, SWITCH_STALL_WARNING_ANTI_ICE, 0, "ON", Y, "OFF", o),
    lamp(1377, SWITCH_BRAKE_DEICE, 0, "ON", Y, "OFF", o),
    lamp(1074, BUTTON_PROP_DEICE_MANUAL, 0, "ON", Y, "OFF", o),
    deice(),
    lamp(1024, SWITCH_FUEL_VENT, 0, "ON", Y, "OFF", o),
    lamp(1021, SWITCH_FUEL_VENT, 1, "ON", Y, "OFF", o),
    paints(SWITCH_FUEL_BOOST, 0,
           {{0, 1038, "", o},
            {0, 2416, "OFF", o},
            {2, 2416, "NORM", C},
            {kElse, 1038, "ON", Y},
            {kElse, 2416, "ON", Y}}),
    lamp(1039, SWITCH_FUEL_BOOST, 1, "ON", Y),
    lamp(1379, BUTTON_HD_LT_TEST, 0, "ON", Y),
    lamp(1378, BUTTON_HYD_FLUID_SENSOR_TEST, 0, "ON", Y),
    lamp(1033, SWITCH_LANDING_GEAR, 0, "DOWN", G, "UP", O),
    lamp(1052, BUTTON_LANDING_GEAR_HORN_CUTOUT, 0, "Silence", O),
    lamp(1034, SWITCH_PARKING_BRAKE, 0, "Brakes", Y),
    states(1040, SWITCH_FUEL_SELECT, 0, {{1, "Left", G}, {2, "Both", Y}, {3, "Right", O}, {kElse, "Off", o}}),
    states(1040, SWITCH_TANK_SELECT, 0,
           {{0, "OFF", o}, {1, "ON", Y}, {3, "Cross R", O}, {kElse, nullptr, W}}),
    states(1087, SWITCH_TANK_SELECT, 1,
           {{0, "OFF", o}, {1, "ON", Y}, {2, "Cross L", G}, {kElse, nullptr, W}}),
    lamp(1370, SWITCH_EMERGENCY_GEAR_EXTEND, 0, "Extend", Y),
    states(1042, SWITCH_FLAPS, 0, {{0, "UP", O}, {1, "DOWN", G}, {kElse, "HOLD", o}}),
    flaps(),
    lamp(1035, SWITCH_ALT_AIR, 0, "Alt Air", Y),
    lamp(2450, SWITCH_OXYGEN, 0, "O2", Y, "OFF", o),
    lamp(1331, SWITCH_GYRO_MODE, 0, "ON", Y),
    lamp(1329, BUTTON_GYRO_SLEW_DN, 0, "ON", Y),
    lamp(1330, BUTTON_GYRO_SLEW_UP, 0, "ON", Y),
    analogNumber(CONTROLS_CABIN_ALT, 1327).quiet(ENCODER_CABIN_ALT),
    analogNumber(CONTROLS_CABIN_CLIMB_RATE, 1326),
    encoder(ENCODER_CABIN_CLIMB_RATE),
    switchThenOther(1325, SWITCH_CABIN_PRESSURE_DUMP, 0, 1, {{1, "DUMP", Y}, {2, "TEST", O}, {kElse, "", o}}),
    lamp(2448, SWITCH_FRESH_AIR, 0, "CUTOFF", Y),
    lamp(1322, BUTTON_SIM_PAUSE, 0, "PAUSE", Y),
    lamp(1323, BUTTON_SIM_FREEZE, 0, "FREEZE", Y),
    lamp(1324, BUTTON_SIM_RESET, 0, "RESET", Y),
    lamp(1290, SWITCH_BEACON, 0, "Beacon", Y),
    paints(SWITCH_LANDING_LIGHT, 1,
           {{0, 1032, "", o},
            {0, 2278, "LDG LTS\nFWD", Y},
            {kElse, 1032, "R Ldg", Y},
            {kElse, 2278, "LDG LTS BOTH", C}}),
    lamp(2453, SWITCH_ICE_LIGHTS, 0, "ICE LTS", Y, "OFF", o),
    lamp(1037, SWITCH_ANTI_ICE, 0, "Anti Ice", Y),
    lamp(2455, SWITCH_ACTUATORS, 0, "Main", G, "Standby", Y),
    lamp(2456, SWITCH_ACTUATORS, 1, "Main", G, "Standby", Y),
    lamp(1060, SWITCH_CARB_HEATER, 0, "ON", Y),
    lamp(1061, SWITCH_CARB_HEATER, 1, "ON", Y),
    cowlSwitch(0, 1043, 1053),
    cowlSwitch(1, 1044, 1054),
    lamp(2446, SWITCH_MIC_INPUT, 0, "OX MASK", Y, "NORMAL", o),
    lamp(2447, SWITCH_MIC_INPUT, 1, "OX MASK", Y, "NORMAL", o),
    cowlAnalog(0, 1043, 1053),
    cowlAnalog(1, 1044, 1054),
    pitchTrim(0, 1045),
    pitchTrim(1, 1101),
    rangeBar(CONTROLS_ELEVATORS, 1049, 2294, O, C),
    elevatorTrim(1029, 1055, 2010, 2011),
    rangeBar(CONTROLS_AILERONS, 1047, 2295, G, R),
    sideTrim(CONTROLS_AILERON_TRIM, 1027, 1069, 2193, 2192),
    rangeBar(CONTROLS_RUDDER, 1048, 2296, B, R),
    sideTrim(CONTROLS_RUDDER_TRIM, 1028, 1071, 2190, 2191),
    states(1095, SWITCH_RUDDER_TRIM, 0, {{1, "LEFT", C}, {2, "RIGHT", Y}, {kElse, "", o}}),
    progress(1070, {{CONTROLS_TOE_BRAKES, 0}}),
    progress(1072, {{CONTROLS_TOE_BRAKES, 1}}),
    progress(1075, {{CONTROLS_TOE_BRAKES, 2}}),
    progress(1076, {{CONTROLS_TOE_BRAKES, 3}}),
    lamp(1030, BUTTON_AP_DISCONNECT, 0, "AP Disconnect", Y),
    lamp(1100, BUTTON_AP_DISCONNECT, 1, "AP Disconnect", Y),
    lamp(1031, BUTTON_CWS, 0, "CWS", Y),
    lamp(1102, BUTTON_CWS, 1, "CWS", Y),
    lamp(1090, BUTTON_GO_AROUND, 0, "TO/GA", Y),
    paints(BUTTON_PUSH_TO_TALK, 0,
           {{0, 1992, "", o}, {0, 2286, "", o}, {kElse, 1992, "PTT", Y}, {kElse, 2286, "PTT", Y}}),
    lamp(1994, BUTTON_ELEVATOR_TRIM_DISCONNECT, 0, "TRIM DISC", Y),
    lamp(1995, BUTTON_ELEVATOR_TRIM_DISCONNECT, 1, "TRIM DISC", Y),
    progress(1077, {{CONTROLS_THROTTLES, 0}, {CONTROLS_TURBO_THROTTLES, 0}, {CONTROLS_THROTTLE_QUADRANT, 0}}),
    progress(1078, {{CONTROLS_THROTTLES, 1}, {CONTROLS_TURBO_THROTTLES, 1}, {CONTROLS_THROTTLE_QUADRANT, 1}}),
    progress(2293, {{CONTROLS_THROTTLE_W_FUEL_CUTOFF, 0}}),
    progress(2292, {{CONTROLS_COLLECTIVE, 0}}),
    progress(1079, {{CONTROLS_PROP_PITCH, 0}, {CONTROLS_THROTTLE_QUADRANT, 2}}),
    progress(1080, {{CONTROLS_PROP_PITCH, 1}, {CONTROLS_THROTTLE_QUADRANT, 3}}),
    progress(1081, {{CONTROLS_MIX, 0}, {CONTROLS_THROTTLE_QUADRANT, 4}}),
    progress(1082, {{CONTROLS_MIX, 1}, {CONTROLS_THROTTLE_QUADRANT, 5}}),
    progress(1085, {{CONTROLS_FLAPS, 0}}),
    selectorGroup(0),
    selectorGroup(1),
    lamp(1679, BUTTON_ENG_FIRE_LEFT, 0, "L Engine Fire", O),
    lamp(1619, BUTTON_ENG_FIRE_RIGHT, 0, "R Engine Fire", O),
    lamp(2198, BUTTON_BOTTLE_ARMED_LEFT, 0, "L Bottle Armed", O),
    lamp(2196, BUTTON_BOTTLE_ARMED_RIGHT, 0, "R Bottle Armed", O),
    lamp(1612, BUTTON_MAST_CAUT, 0, "Caution", O),
    lamp(1613, BUTTON_MAST_WARN, 0, "Warning", R),
    breaker(CB_LDG_GEAR_RELAY),
    breaker(CB_EBUS3),
    breaker(CB_EBUS4),
    breaker(CB_OIL_P),
    breaker(CB_INST_ENG_TORQUE),
    breaker(CB_INST_ENG_TORQUE_R),
    breaker(CB_N1),
    breaker(CB_N1_R),
    breaker(CB_ELEC_FLAP_CONTROL),
    breaker(CB_ELEC_FLAP_MOTOR),
    lamp(1384, SWITCH_FIREWALL_SHUTOFF, 0, "Open", Y, "Closed", o),
    lamp(1385, SWITCH_FIREWALL_SHUTOFF, 1, "Open", Y, "Closed", o),
    breaker(CB_EBUS1),
    breaker(CB_EBUS2),
    breaker(CB_ELEC_GEN_CONTROL),
    breaker(CB_ELEC_GEN_CONTROL_R),
    breaker(CB_STALL_WARN),
    breaker(CB_MFD_STALL_WARN),
    breaker(CB_TRIM_ELV),
    breaker(CB_WARNS_LANDING_GEAR_POWER),
    breaker(CB_WARNS_LANDING_GEAR_IND),
    states(1375, SWITCH_ENGINE_BLEED_AIR, 0, {{0, "Closed", O}, {1, "Open", G}, {2, "Env Off", Y}}),
    states(1376, SWITCH_ENGINE_BLEED_AIR, 1, {{0, "Closed", O}, {1, "Open", G}, {2, "Env Off", Y}}),
    states(1377, SWITCH_ENGINE_FIRE_WARN_TEST, 0,
           {{1, "L Eng Fire", O}, {2, "R Eng Fire", G}, {kElse, "", o}}),
    paints(SWITCH_AUX_FUEL_BOOST, 0,
           {{0, 1381, "", o},
            {0, 2459, "OFF", o},
            {1, 1381, "L Override", Y},
            {1, 2459, "ON", Y},
            {2, 2459, "STBY", C}}),
    states(1381, SWITCH_FUEL_TRANSFER, 0, {{0, "", o}, {1, "AUTO", Y}, {2, "OVERRIDE", G}}),
    states(1380, SWITCH_FUEL_TRANSFER, 1, {{0, "", o}, {1, "AUTO", Y}, {2, "OVERRIDE", G}}),
    lamp(1380, SWITCH_AUX_FUEL_BOOST, 1, "R Override", Y),
    states(3253, SWITCH_FUEL_CROSS, 0, {{1, "Left On", O}, {2, "Right On", M}, {kElse, "", o}}),
    lamp(1383, SWITCH_MOMENTARY_FUEL_QTY, 0, "Aux", O, "Main", Y),
    lamp(1371, SWITCH_EXTERNAL_POWER, 0, "On", O, "Off", G),
    lamp(1373, SWITCH_STALL_WARNING_TEST, 0, "Test", Y),
    lamp(1065, SWITCH_RUDDER_BOOST, 0, "Boost", Y),
    lamp(1066, SWITCH_ELEVATOR_TRIM_ONOFF, 0, "On", Y),
    lamp(2457, SWITCH_PILOT_AIR, 0, "On", G),
    lamp(3273, SWITCH_PILOT_AIR, 1, "On", G),
    states(2804, SWITCH_BUS_SENSE, 0, {{1, "Reset", O}, {2, "Test", Y}, {kElse, "Normal", G}}),
    states(2806, SWITCH_GEN_TIES, 0, {{1, "Manual", Y}, {2, "Open", R}, {kElse, "Normal", G}}),
    lamp(2412, SWITCH_AUX_POWER, 0, "AUX", Y),
    lamp(2413, SWITCH_IGNITION_LIGHT, 0, "IGN", Y),
    lamp(2401, SWITCH_HYDRAULIC_BOOST, 0, "HYD", Y),
    lamp(2402, SWITCH_GOV_CONT, 0, "GOV", Y),
    paints(SWITCH_WINDOW_DEICE, 0,
           {{0, 2408, "OFF", o},
            {0, 1035, "OFF", o},
            {1, 2408, "ON", Y},
            {1, 1035, "ON", G},
            {2, 1035, "HIGH", R}}),
    states(2882, SWITCH_WINDOW_DEICE, 1, {{0, "OFF", o}, {1, "ON", G}, {2, "HIGH", R}}),
    lamp(1380, SWITCH_DEFROST, 0, "ON", Y, "OFF", o),
    lamp(2411, SWITCH_DG_AND_ATT_IND, 0, "DG", Y),
    breaker(CB_PFD),
    breaker(CB_MFD),
    breaker(CB_AVIONICS_MASTER),
    breaker(CB_COM_1),
    breaker(CB_GPS_NAV_1),
    breaker(CB_XPNDR),
    breaker(CB_GPS_NAV_2),
    breaker(CB_COM_2),
    breaker(CB_AUDIO_MARKER),
    breaker(CB_AUTO_PILOT),
    breaker(CB_AUTO_SERVO),
    breaker(CB_STBY_BATT),
    breaker(CB_FLAPS_POS_IND),
    breaker(CB_FLAPS),
    breaker(CB_LDG_GEAR),
    breaker(CB_LDG_GR_POS_LTS),
    breaker(CB_FUEL_PUMP_L),
    breaker(CB_FUEL_PUMP_R),
    breaker(CB_STBY_HORIZ),
    breaker(CB_LDG_WARN),
    breaker(CB_PITOT_HEAT),
    breaker(CB_NAV_LTS),
    breaker(CB_TAXI_LTS),
    breaker(CB_LDG_LTS),
    breaker(CB_STROBE_LTS),
    breaker(CB_PANEL_LTS),
    breaker(CB_HOUR_METER),
    breaker(CB_CLOCK),
    breaker(CB_LDG_TAXI_LTS),
    breaker(CB_AUDIO_PANEL),
    breaker(CB_PROP_DEICE),
    breaker(CB_ANTI_ICE),
    breaker(CB_ALT_1),
    breaker(CB_ALT_2),
    breaker(CB_BATT_1),
    breaker(CB_BATT_2),
    breaker(CB_COM1_NAV1_GPS),
    breaker(CB_COM2_NAV2_GPS),
    breaker(CB_ENG_PROP_SYNC),
    breaker(CB_ALT_FIELD),
    breaker(CB_WARN_STALL_AP_ELT),
    breaker(CB_NAV1),
    breaker(CB_NAV2),
    breaker(CB_BEACON_LTS),
    breaker(CB_CABIN_LTS_PWR),
    breaker(CB_BUS_AVN_1),
    breaker(CB_BUS_AVN_2),
    breaker(CB_ADC_AHRS_ESS),
    breaker(CB_PFD_ESS),
    breaker(CB_NAV1_ESS),
    breaker(CB_ADC_AHRS),
    breaker(CB_STDBY_IND_LTS),
    breaker(CB_FIS),
    breaker(CB_ADF),
    breaker(CB_PFD_FAN),
    breaker(CB_AVIONICS_DME),
    breaker(CB_STARTER_RELAY_L),
    breaker(CB_STARTER_RELAY_R),
    breaker(CB_ANNUNCIATOR_LIGHTS),
    breaker(CB_AFR_SENSOR_L),
    breaker(CB_AFR_SENSOR_R),
    breaker(CB_RADAR),
    breaker(CB_STORM_SCOPE),
    breaker(CB_TRAFFIC_ALERT),
    breaker(CB_DATA_LINK),
    breaker(CB_AIR_COND),
    breaker(CB_AIR_COND_BLOWER),
    breaker(CB_CABIN_HEAT),
    breaker(CB_UTILITY_POWER),
    breaker(CB_AVIONICS_FAN),
    breaker(CB_ADC),
    breaker(CB_AHRS),
    breaker(CB_STALL_HEAT),
    breaker(CB_PITOT_HEAT_R),
    breaker(CB_PFD_2),
    breaker(CB_ICE_VANE),
    breaker(CB_ICE_VANE_R),
    breaker(CB_ENG_AFM_INST),
    breaker(CB_ENG_GAUGES),
    breaker(CB_ICE_INSP_LIGHTS),
    breaker(CB_AUDIO_2),
    breaker(CB_ELT),
    breaker(CB_TRIM_RDR),
    breaker(CB_TRIM_AIL),
    breaker(CB_YAW_DAMP),
    breaker(CB_OVERSPEED_GOV),
    breaker(CB_LOW_FUEL_WARN),
    breaker(CB_AUX_FUEL_PUMP),
    breaker(CB_AUTO_FEATHER),
    breaker(CB_CABIN_PRESS_CONTROL),
    breaker(CB_BLEED_AIR_CONTROL_L),
    breaker(CB_BLEED_AIR_CONTROL_R),
    breaker(CB_BUS_1_L),
    breaker(CB_BUS_1_R),
    breaker(CB_BUS_2_L),
    breaker(CB_BUS_2_R),
    breaker(CB_BUS_3_L),
    breaker(CB_BUS_3_R),
    breaker(CB_BUS_4_L),
    breaker(CB_BUS_4_R),
    breaker(CB_FIRE_DETECT),
    breaker(CB_FIREWALL_FUEL_CUTOFF_L),
    breaker(CB_FIREWALL_FUEL_CUTOFF_R),
    breaker(CB_FUEL_CROSSFEED),
    breaker(CB_BUS_TIE_PWR_L),
    breaker(CB_BUS_TIE_PWR_R),
    breaker(CB_BUS_TIE_PWR_BAT),
    breaker(CB_ENG_IGNITER_L),
    breaker(CB_ENG_IGNITER_R),
    breaker(CB_AUX_FUEL_PUMP_L),
    breaker(CB_AUX_FUEL_PUMP_R),
    breaker(CB_INST_ITT_L),
    breaker(CB_INST_ITT_R),
    breaker(CB_INST_FUELFLOW_L),
    breaker(CB_INST_FUELFLOW_R),
    breaker(CB_GARMIN_ENGINE_AIRFRAME_L),
    breaker(CB_GARMIN_ENGINE_AIRFRAME_R),
    breaker(CB_AFCS_SERVO),
    breaker(CB_PROP_TACH_L),
    breaker(CB_PROP_TACH_R),
    breaker(CB_OIL_PRESSURE_LEFT),
    breaker(CB_OIL_PRESSURE_RIGHT),
    breaker(CB_AP),
    breaker(CB_ALT_WARN),
    breaker(CB_CED_AED),
    breaker(CB_GPS),
    breaker(CB_DC_500),
    breaker(CB_SAS),
    breaker(CB_INST_LTS),
    breaker(CB_COCKPIT_LTS),
    breaker(CB_TOT_IND),
    breaker(CB_IGN_ENG),
    breaker(CB_START_ENG),
    breaker(CB_ENG_HEAT),
    breaker(CB_CAUTION_LTS),
    breaker(CB_ICS_PHONES),
    breaker(CB_GEN_FIELD),
    breaker(CB_GEN_RESET),
    breaker(CB_NIGHTSCANNER_CONT),
    breaker(CB_NIGHTSCANNER_PWR),
    breaker(CB_STEREO),
    breaker(CB_CEL_TEL),
    breaker(CB_COM2_NAV2),
    lamp(2282, BUTTON_GOVERNOR_RPM_UP, 0, "GOV INCR", Y),
    lamp(2282, BUTTON_GOVERNOR_RPM_DN, 0, "GOV DECR", C),
    lamp(2297, SWITCH_HYDRAULIC_SYSTEM, 0, "HYD SYS", C),
    backlightDimmer(5, 2298),
    breaker(CB_ALT_ENCODING),
    breaker(CB_ICS_SPKR),
    breaker(CB_CARGO_HOOK),
    breaker(CB_FLOATS),
    breaker(CB_LDG_LTS_CONT),
    breaker(CB_HYD_SYSTEM),
    breaker(CB_INSTR_DAT_V),
    breaker(CB_INSTR_AMPS),
    breaker(CB_IBF),
    breaker(CB_ENG_IGNITOR),
    breaker(CB_FADEC),
    breaker(CB_FADEC_B),
    breaker(CB_SKY_TRAX),
    breaker(CB_PEDAL_STOP),
    breaker(CB_INST_ENG_NG),
    breaker(CB_INST_ENG_NP),
    breaker(CB_INST_ENG_NR),
    breaker(CB_INST_ENG_OIL_PRESS),
    breaker(CB_INST_ENG_OIL_TEMP),
    breaker(CB_INST_XMSN_OIL_PRESS),
    breaker(CB_INST_XMSN_OIL_TEMP),
    breaker(CB_FUEL_VALVE),
    breaker(CB_FUEL_INSTR_QTY),
    breaker(CB_FUEL_INSTR_PRESS),
    lamp(2453, SWITCH_FLOAT_ARM, 0, "ARM", C),
    lamp(2452, BUTTON_FLOAT_INFLATE, 0, "POOF!", C),
    lamp(2279, SWITCH_QUIET_FLIGHT, 0, "QUIET", C),
    lamp(2414, SWITCH_GND_AIR, 0, "AIR", C, "GND", Y),
    states(2424, SWITCH_AUTO_IGNITION, 0, {{1, "AUTO", Y}, {2, "CONT", C}, {kElse, "OFF", o}}),
    lamp(2415, SWITCH_UNFEATHER, 0, "ON", C, "OFF", o),
    states(2417, SWITCH_STARTER_MODE, 0, {{1, "PAR", Y}, {2, "PR/SER", Y}, {kElse, "MTR", C}}),
    lamp(2422, SWITCH_STBY_ALT_PWR, 0, "ON", C, "OFF", o),
    states(2421, SWITCH_FUEL_VALVE, 0, {{1, "RUN", C}, {2, "ENRICH", Y}, {kElse, "OFF", o}}),
    states(2418, SWITCH_GENERATOR_START, 0, {{1, "GEN", Y}, {2, "START", C}, {kElse, "OFF", o}}),
    lamp(2419, SWITCH_AVI_STBY_PWR, 0, "ON", C, "OFF", o),
    lamp(2420, SWITCH_AVI_BUS_TIE, 0, "ON", C, "OFF", o),
    lamp(2425, STATUS_CARAVAN_MASTER_AVAIL, 0, "AVAILABLE", Y, "UNAVAILABLE", o),
    states(2733, SWITCH_S_TEC_AP_ON, 0, {{0, "OFF", o}, {1, "A/P\nON", O}, {2, "FD", C}}),
    lamp(2455, BUTTON_S_TEC_AP_HDG, 0, "HDG", R),
    lamp(2456, BUTTON_S_TEC_AP_NAV, 0, "NAV", R),
    lamp(2457, BUTTON_S_TEC_AP_APR, 0, "APR", R),
    lamp(2458, BUTTON_S_TEC_AP_REV, 0, "REV", R),
    lamp(2459, BUTTON_S_TEC_AP_ALT, 0, "ALT", R),
    lamp(2460, BUTTON_S_TEC_AP_VS, 0, "VS", R),
    encoder(ENCODER_S_TEC_VS_FINE),
    lamp(2737, BUTTON_GMC7XX_HDG, 0, "HDG", R),
    lamp(2738, BUTTON_GMC7XX_APR, 0, "APR", R),
    lamp(2739, BUTTON_GMC7XX_NAV, 0, "NAV", R),
    lamp(2858, BUTTON_GMC7XX_BC, 0, "BC", R),
    lamp(2742, BUTTON_GMC7XX_AP, 0, "A/P", R),
    lamp(2740, BUTTON_GMC7XX_FD, 0, "FD", R),
    lamp(2745, BUTTON_GMC7XX_ALT, 0, "ALT", R),
    lamp(2746, BUTTON_GMC7XX_VS, 0, "VS", R),
    lamp(2747, BUTTON_GMC7XX_VNV, 0, "VNV", R),
    lamp(2748, BUTTON_GMC7XX_FLC, 0, "FLC", R),
    lamp(2743, BUTTON_GMC7XX_YD, 0, "YD", R),
    lamp(2741, BUTTON_GMC7XX_BANK, 0, "BANK", R),
    lamp(2744, BUTTON_GMC7XX_XFR, 0, "XFR", R),
    lamp(2749, BUTTON_GMC7XX_SPD, 0, "SPD", R),
    lamp(2762, BUTTON_GMC7XX_HDG_SYNC, 0, "HDG\nSYNC", R),
    lamp(2759, BUTTON_GMC7XX_ALT_SEL_PB, 0, "ALT\nSEL", R),
    lamp(2760, BUTTON_GMC7XX_CRS1_DIR, 0, "CRS\n1", R),
    lamp(2761, BUTTON_GMC7XX_CRS2_DIR, 0, "CRS\n2", R),
    lamp(2756, BUTTON_GMC7XX_LVL, 0, "LVL", R),
    lamp(2757, BUTTON_GMC7XX_IAS, 0, "IAS", R),
    encoder(ENCODER_GMC7XX_TRIM),
    encoder(ENCODER_GMC7XX_ALT_SEL),
    encoder(ENCODER_GMC7XX_CRS1),
    encoder(ENCODER_GMC7XX_CRS2),
    encoder(ENCODER_GMC7XX_HDG),
    lamp(2780, SWITCH_CABIN_AC_BLOWER, 0, "BLO", C, "OFF", o),
    lamp(2780, SWITCH_CABIN_AC, 0, "A/C", C, "OFF", o),
    lamp(2772, SWITCH_FWD_BLOWER, 0, "LO", C, "HI", Y),
    paints(SWITCH_AFT_BLOWER, 0,
           {{0, 2773, "HI", Y}, {0, 2965, "OFF", o}, {kElse, 2773, "LO", C}, {kElse, 2965, "ON", C}}),
    lamp(2781, SWITCH_CABIN_HEATER, 0, "ON", Y, "OFF", o),
    states(2771, SWITCH_CABIN_PASS_LIGHTS, 0,
           {{0, "OFF", o}, {1, "CABIN", C}, {2, "PASS", Y}, {kElse, "", o}}),
    lamp(2782, SWITCH_ANTI_COLLISION, 0, "ON", Y, "OFF", o),
    lamp(2779, SWITCH_FORCE_TRIM, 0, "ON", Y, "OFF", o),
    lamp(2783, SWITCH_POS_LT, 0, "ON", Y, "OFF", o),
    lamp(2784, SWITCH_PART_SEP, 0, "ON", Y, "OFF", o),
    lamp(2774, SWITCH_FLIGHT_INSTR_DG, 0, "ON", Y, "OFF", o),
    lamp(2775, SWITCH_FLIGHT_INSTR_ATT, 0, "ON", Y, "OFF", o),
    lamp(2776, SWITCH_FLIGHT_INSTR_TURN, 0, "ON", Y, "OFF", o),
    lamp(2777, SWITCH_FUEL_BOOST_XFR, 0, "L", Y, "OFF", o),
    lamp(2778, SWITCH_FUEL_BOOST_XFR, 1, "R", Y, "OFF", o),
    lamp(2786, BUTTON_TEST_FIRE, 0, "", R),
    lamp(2787, BUTTON_TEST_FLOAT, 0, "", R),
    lamp(2763, BUTTON_TEST_PEDAL_STOP, 0, "", R),
    lamp(2764, BUTTON_TEST_FADEC_OVSPD, 0, "", R),
    lamp(2765, BUTTON_TEST_FUEL_QTY, 0, "", R),
    lamp(2788, SWITCH_G1000_DISPLAY_BACKUP, 0, "", R).everyPass(),
    lamp(2766, BUTTON_FADEC_MODE, 0, "", R),
    lamp(1009, SWITCH_FUEL_CUTOFF, 0, "", R),
    lamp(2767, BUTTON_MAST_CAUT, 0, "", R).everyPass(),
    lamp(2768, BUTTON_RPM_WARN_MUTE, 0, "", R),
    lamp(2769, BUTTON_IBF, 0, "", R),
    characterKey(2808, 2815),
    lamp(2808, BUTTON_GCU_PLUS_OR_MINUS, 0, "+/-", C),
    lamp(2816, BUTTON_GCU_BKSP, 0, "", C),
    lamp(2817, BUTTON_GCU_SOFT_LEFT, 0, "", C),
    lamp(2825, BUTTON_GCU_SOFT_RIGHT, 0, "", C),
    lamp(2824, BUTTON_GCU_SOFT_SELECT, 0, "", C),
    lamp(2821, BUTTON_GCU_NAV_SEL, 0, "", C),
    lamp(2819, BUTTON_GCU_COM_SEL, 0, "", C),
    lamp(2818, BUTTON_GCU_FMS, 0, "", C),
    lamp(2822, BUTTON_GCU_XPDR, 0, "", C),
    lamp(2823, BUTTON_GCU_IDENT, 0, "", C),
    lamp(2820, BUTTON_GCU_XFER, 0, "", C),
    lamp(2826, BUTTON_GCU_DIRECT_TO, 0, "", C),
    lamp(2827, BUTTON_GCU_FPL, 0, "", C),
    lamp(2813, BUTTON_GCU_CLR, 0, "", C),
    lamp(2828, BUTTON_GCU_MENU, 0, "", C),
    lamp(2829, BUTTON_GCU_PROC, 0, "", C),
    lamp(2814, BUTTON_GCU_ENT, 0, "", C),
    lamp(2841, BUTTON_GCU_PFD, 0, "", C),
    lamp(2842, BUTTON_GCU_MFD, 0, "", C),
    lamp(1365, BUTTON_GCU_JOY_PUSH_BUTTON, 0, "PUSH", C),
    lamp(1365, BUTTON_GCU_JOY_DOWN, 0, "DOWN", G),
    lamp(1365, BUTTON_GCU_JOY_DOWN_LEFT, 0, "DOWN LEFT", G),
    lamp(1365, BUTTON_GCU_JOY_DOWN_RIGHT, 0, "DOWN RIGHT", G),
    lamp(1365, BUTTON_GCU_JOY_UP, 0, "UP", G),
    lamp(1365, BUTTON_GCU_JOY_UP_LEFT, 0, "UP LEFT", G),
    lamp(1365, BUTTON_GCU_JOY_UP_RIGHT, 0, "UP RIGHT", G),
    lamp(1365, BUTTON_GCU_JOY_LEFT, 0, "LEFT", G),
    lamp(1365, BUTTON_GCU_JOY_RIGHT, 0, "RIGHT", G),
    lamp(2830, BUTTON_GCU_CRSR, 0, "PUSH", C),
    lamp(2845, BUTTON_GCU_ALT_SYNC, 0, "PUSH", C),
    encoder(ENCODER_GCU_RANGE),
    encoder(ENCODER_GCU_FMS_COARSE),
    encoder(ENCODER_GCU_FMS_FINE),
    encoder(ENCODER_GCU_CRS),
    encoder(kGcuCrsKnob),
    encoder(kGcuHdgKnob),
    encoder(ENCODER_GCU_650_750_LG),
    encoder(ENCODER_AUD_VOL),
    encoder(ENCODER_AUD_CRSR),
    lamp(2823, BUTTON_FADEC_TEST, 0, "TEST", C),
    lamp(2959, SWITCH_FADEC_FORCE_B, 0, "FORCE", C),
    lamp(2824, BUTTON_AED_CED_TEST_CONFIRM, 0, "CONFIRM", C),
    lamp(2965, SWITCH_CABIN_OUTFLOW_VALVE, 0, "OPEN", C, "CLOSED", o),
    lamp(2964, SWITCH_RECIRC_FAN, 0, "ON", C, "OFF", o),
    lamp(1703, BUTTON_STANDBY_BATTERY, 0, "PUSH", C),
    lamp(1041, BUTTON_PROP_SYNC, 0, "PUSH", C),
    lamp(1378, SWITCH_ELEC_HEAT, 0, "ON", C, "OFF", o),
    states(1380, SWITCH_VENT_BLOWER, 0, {{0, "OFF", o}, {1, "LOW", C}, {2, "HIGH", R}, {3, "AUTO", G}}),
    states(1385, SWITCH_CABIN_TEMP_MODE, 0, {{0, "OFF", o}, {1, "AUTO", G}, {2, "COOL", C}, {3, "HEAT", R}}),
    states(1382, SWITCH_COFFEE, 0, {{1, "COFFEE", C}, {2, "FURN", G}, {0, "OFF", o}}),
    states(1382, SWITCH_BAR, 0, {{0, "OFF", o}, {1, "ON", C}}).unlessPreviousPainted(),
    states(1384, SWITCH_CABIN_BRIGHT, 0, {{0, "OFF", o}, {1, "DIM", C}, {2, "BRIGHT", G}}),
    states(1383, SWITCH_NO_SMOKE_FSB, 0, {{0, "OFF", o}, {1, "FSB", O}, {2, "NS", Y}, {3, "NS+FSB", R}}),
    states(1379, BUTTON_MANUAL_TEMP, 0, {{0, "OFF", o}, {1, "DOWN", C}, {2, "UP", G}}),
    progress(3295, {{CONTROLS_CABIN_TEMP, 0}}),
    states(2982, SWITCH_FUEL_AUTO_CROSSFEED, 0, {{0, "CLOSE", o}, {1, "AUTO", C}, {2, "OPEN", G}}),
    states(2981, SWITCH_FUEL_TRANSFER_TEST, 0, {{0, "OFF", o}, {1, "LEFT", C}, {2, "RIGHT", G}}),
    lamp(2458, SWITCH_MASTER_PANEL_LIGHTS, 0, "ON", C, "OFF", o),
    states(2985, SWITCH_WINDSHIELD_WIPERS, 0,
           {{0, "OFF", o}, {1, "FAST", O}, {2, "SLOW", Y}, {3, "PARK", R}}),
    lamp(1382, BUTTON_EMERGENCY_GEAR_EXTEND, 0, "ON", C, "OFF", o),
    lamp(1381, BUTTON_LANDING_GEAR_HORN_CUTOUT, 0, "ON", C, "OFF", o),
    lamp(3258, SWITCH_GEN_DISPLAY_VOLTS, 0, "PUSH", C, "OFF", o),
    lamp(3259, SWITCH_GEN_DISPLAY_VOLTS, 1, "PUSH", C, "OFF", o),
    states(3281, SWITCH_VOLT_METER_BUS_SELECTOR, 0,
           {{0, "EXT PWR", C},
            {1, "CTR", Y},
            {2, "LEFT", G},
            {3, "RIGHT", R},
            {4, "TPL FED", B},
            {5, "BAT", O}}),
    lamp(3282, SWITCH_EMERGENCY_LIGHTS, 0, "ON", R, "OFF", o),
    lamp(1067, SWITCH_OXY_SYSTEM_READY, 0, "ON", R, "OFF", o),
    lamp(1383, SWITCH_OXY_MAN_PASS_DROP, 0, "ON", R, "OFF", o),
    lamp(3283, SWITCH_AC_DISPLAY_FREQ, 0, "FREQ", R, "VOLT", B),
});

// The 650/750 and G500 heads, run for selectors 0 and 1.
constexpr auto loopRows = std::to_array<PollEntry>({
    encoder(ENCODER_GCU_650_750_VOL),
    encoder(ENCODER_GCU_650_750_SM),
    encoder(ENCODER_GCU_650_750_LG),
    lamp(3291, BUTTON_650_750_VOL_PB, 0, "Push", R),
    lamp(3293, BUTTON_650_750_HOME, 0, "Push", R),
    lamp(3294, BUTTON_650_750_DIRECT_TO, 0, "Push", R),
    lamp(1285, BUTTON_650_750_SM_RT_PB, 0, "Push", R),
    lamp(3299, BUTTON_G500_HDG, 0, "HDG", R, "HDG", o),
    lamp(3300, BUTTON_G500_CRS, 0, "CRS", R, "CRS", o),
    lamp(3301, BUTTON_G500_ALT, 0, "ALT", R, "ALT", o),
    lamp(3302, BUTTON_G500_VS, 0, "VS", R, "VS", o),
    lamp(3303, BUTTON_G500_BARO, 0, "BARO", R, "BARO", o),
    lamp(3304, BUTTON_G500_UP, 0, "UP", R, "UP", o),
    lamp(3305, BUTTON_G500_DN, 0, "DN", R, "DN", o),
    lamp(3306, BUTTON_G500_MENU, 0, "MENU", R, "MENU", o),
    lamp(3307, BUTTON_G500_CLR, 0, "CLR", R, "CLR", o),
    lamp(3308, BUTTON_G500_ENT, 0, "ENT", R, "ENT", o),
    lamp(3309, BUTTON_G500_SOFT_KEY_1, 0, "1", R, "1", o),
    lamp(3310, BUTTON_G500_SOFT_KEY_2, 0, "2", R, "2", o),
    lamp(3311, BUTTON_G500_SOFT_KEY_3, 0, "3", R, "3", o),
    lamp(3312, BUTTON_G500_SOFT_KEY_4, 0, "4", R, "4", o),
    lamp(3313, BUTTON_G500_SOFT_KEY_5, 0, "5", R, "5", o),
    lamp(3314, BUTTON_G500_SOFT_KEY_6, 0, "6", R, "6", o),
    lamp(3315, BUTTON_G500_SOFT_KEY_7, 0, "7", R, "7", o),
    lamp(3316, BUTTON_G500_SOFT_KEY_8, 0, "8", R, "8", o),
    lamp(3317, BUTTON_G500_SOFT_KEY_9, 0, "9", R, "9", o),
    lamp(3318, BUTTON_G500_SOFT_KEY_10, 0, "10", R, "10", o),
    encoder(ENCODER_G500_PFD),
    encoder(ENCODER_G500_MFD_SM),
    encoder(ENCODER_G500_MFD_LG),
    lamp(3319, BUTTON_G500_PFD_PB, 0, "PUSH", R),
    lamp(3320, BUTTON_G500_MFD_PB, 0, "PUSH", R),
});

// The instrument-knob group, run with selectors 0 and 1; its item polls
// reach the items of both selectors on each run.
constexpr auto groupRows = std::to_array<PollEntry>({
    switchItem(SWITCH_RMI_1),
    switchItem(SWITCH_RMI_2),
    button(BUTTON_RMI_1),
    button(BUTTON_RMI_2),
    encoder(ENCODER_AIRSPEED),
    encoder(ENCODER_RA),
    encoder(ENCODER_ADF),
    encoder(ENCODER_ATTITUDE_REFERENCE),
    encoder(ENCODER_OBS_2),
    groupKey(BUTTON_HSI_SELECT_ROSE_ARC, {1107, 1022, 2110, 1050}, "ARC", ENCODER_CRS),
    encoder(ENCODER_DG),
    encoder(ENCODER_CRS_DG),
    encoder(ENCODER_ADF_RA),
    groupKey(BUTTON_HDG_SYNC, {1023, 0, 1051, 0}, "SYNC", ENCODER_HDG),
    groupKey(BUTTON_STANDARD_DAY, {1024, 0, 1057, 0}, "STD", ENCODER_ALT),
    encoder(ENCODER_OBS_1),
});

// One table for both selectors. The columns are item, own control, caption, whether a reported row
// and column may move the key on the grid of 1332 to 1343, and whether the key is read on selector
// 1 only, which holds for the trim and back course keys. These two come before the keys that share
// their controls, so a trim up key wins over the trim key on 1342. The trim key's caption here is
// "UP", but it shows "DN" at position 1 and "UP" at 2.
constexpr auto keys = std::to_array<KeyRow>({
    {BUTTON_G1000_AP_ENG, 1332, "AP", true},
    {BUTTON_G1000_YD, 1338, "YD", true},
    {BUTTON_G1000_FD, 1333, "FD", true},
    {BUTTON_G1000_HDG, 1339, "HDG", true},
    {BUTTON_G1000_NAV, 1334, "NAV", true},
    {BUTTON_G1000_APR, 1340, "APR", true},
    {BUTTON_G1000_ALT, 1335, "ALT", true},
    {BUTTON_G1000_VNAV, 1341, "VNV", true},
    {BUTTON_G1000_VS, 1336, "VS", true},
    {BUTTON_G1000_TRIM, 1342, "UP", true, true},
    {BUTTON_G1000_TRIM_UP, 1342, "UP", true},
    {BUTTON_G1000_FLC, 1337, "FLC", true},
    {BUTTON_G1000_BC, 1343, "BC", true, true},
    {BUTTON_G1000_TRIM_DN, 1343, "DN", true},
    {BUTTON_G1000_DIRECT_TO, 1359, "=D=>", false},
    {BUTTON_G1000_MENU, 1362, "Menu", false},
    {BUTTON_G1000_FPL, 1360, "FPL", false},
    {BUTTON_G1000_PROC, 1363, "Proc", false},
    {BUTTON_G1000_CLR, 1361, "CLR", false},
    {BUTTON_G1000_ENT, 1364, "ENT", false},
    {BUTTON_G1000_SOFT_KEY_1, 1345, "SK1", false},
    {BUTTON_G1000_SOFT_KEY_2, 1346, "SK2", false},
    {BUTTON_G1000_SOFT_KEY_3, 1348, "SK3", false},
    {BUTTON_G1000_SOFT_KEY_4, 1349, "SK4", false},
    {BUTTON_G1000_SOFT_KEY_5, 1350, "SK5", false},
    {BUTTON_G1000_SOFT_KEY_6, 1351, "SK6", false},
    {BUTTON_G1000_SOFT_KEY_7, 1352, "SK7", false},
    {BUTTON_G1000_SOFT_KEY_8, 1353, "SK8", false},
    {BUTTON_G1000_SOFT_KEY_9, 1354, "SK9", false},
    {BUTTON_G1000_SOFT_KEY_10, 1355, "SK10", false},
    {BUTTON_G1000_SOFT_KEY_11, 1356, "SK11", false},
    {BUTTON_G1000_SOFT_KEY_12, 1357, "SK12", false},
    {BUTTON_G1000_NAV_FLIP, 1329, "<=>", false},
    {BUTTON_G1000_COM_FLIP, 1368, "<=>", false},
    {BUTTON_G1000_PUSH_ID, 1328, "NAV\nID", false},
    {BUTTON_G1000_NAV_1_2, 1330, "NAV\n1-2", false},
    {BUTTON_G1000_HDG_SYNC, 1331, "HDG\nSync", false},
    {BUTTON_G1000_ALT_PB, 1344, "ALT\nPB", false},
    {BUTTON_G1000_SQUELCH, 1367, "COM\nSquelch", false},
    {BUTTON_G1000_COM_1_2, 1369, "COM\n1-2", false},
    {BUTTON_G1000_CRS_CTR_CDI, 1366, "Center\nCDI", false},
    {BUTTON_G1000_JOY_UP, 1365, "Range\nUP", false},
    {BUTTON_G1000_JOY_DOWN, 1365, "Range\nDN", false},
    {BUTTON_G1000_JOY_LEFT, 1365, "Range\nLEFT", false},
    {BUTTON_G1000_JOY_RIGHT, 1365, "Range\nRIGHT", false},
    {BUTTON_G1000_JOY_UP_LEFT, 1365, "Range\nUP L", false},
    {BUTTON_G1000_JOY_UP_RIGHT, 1365, "Range\nUP R", false},
    {BUTTON_G1000_JOY_DOWN_LEFT, 1365, "Range\nDN L", false},
    {BUTTON_G1000_JOY_DOWN_RIGHT, 1365, "Range\nDN R", false},
    {BUTTON_G1000_JOY_PUSH_BUTTON, 1365, "Range\nPAN", false},
    {BUTTON_G1000_CRSR, 1358, "FMS\nCursor", false},
});

// Each row names its selector because the two units have separate controls whose ids follow no
// pattern. The buttons paint only on a change, forced refresh or not: yellow while pressed, and
// after release green if the control's lamp is lit, otherwise grey. The last button exists for
// selector 0 only.
constexpr auto annunciators = std::to_array<AnnunciatorRow>({
    {BUTTON_BELOW_GS_P_INHIBIT, 0, 1937, "Below G/S\nP-Inhibit"},
    {BUTTON_BELOW_GS_P_INHIBIT, 1, 1951, "Below G/S\nP-Inhibit"},
    {BUTTON_AP_PRST, 0, 1938, "A/P\nP/RST"},
    {BUTTON_AP_PRST, 1, 1948, "A/P\nP/RST"},
    {BUTTON_AT_PRST, 0, 1939, "A/T\nP/RST"},
    {BUTTON_AT_PRST, 1, 1949, "A/T\nP/RST"},
    {BUTTON_FMC_PRST, 0, 1943, "FMC\nP/RST"},
    {BUTTON_FMC_PRST, 1, 1950, "FMC\nP/RST"},
    {BUTTON_STAB_OUT_OF_TRIM, 0, 1940, "STAB Out\nof Trim"},
});

// The order here is the order of the pass. The selector -1 leaves each row with the selector it
// was written with, which middleRows needs since its rows mix several; any other value applies to
// the whole segment. The flag says whether the knobs tied to push rows are polled: the 430/530
// rows run for 0, 1 and 2 but poll their knobs in the first run only, as those polls reach the
// knobs of each selector anyway.
const std::array<PollSegment, 7> pass{{
    {headRows, -1, true},
    {gnsRows, -1, true},
    {gnsRows, 1, false},
    {gnsRows, 2, false},
    {middleRows, -1, true},
    {loopRows, 0, true},
    {loopRows, 1, true},
}};

// Adds an item to the list the first time it is met. The set only answers whether it was seen
// before; the list keeps the order, which the set alone would lose by sorting.
void addPolled(std::vector<PolledItemRef>& list, std::set<PolledItemRef>& seen, PolledItemRef item) {
    // insert() reports in second whether the item was new, so the test and the marking are one
    // step.
    if (seen.insert(item).second) list.push_back(item);
}

// Collects what one row contributes: its own item if it is an item poll, the knobs tied to it, and
// the members of a group. Items that a row reads directly from the library, such as a lamp's
// switch, are not bound items and are left out.
void addPolled(std::vector<PolledItemRef>& list, std::set<PolledItemRef>& seen, const PollEntry& row) {
    // Kind and id together make the entry, so the same id polled as two different kinds would be
    // listed twice.
    if (row.form == Form::ItemPoll) addPolled(list, seen, {row.kind, row.item});
    // Some knobs appear in the table only here. ENCODER_HDG, for one, has no encoder row and is
    // known solely through the BUTTON_HDG_SYNC row; without this loop it would be missing from the
    // list. A row can bring two knobs, as the 430/530 cursor push does with its coarse and fine
    // encoders.
    for (int i = 0; i < row.quietCount; ++i)
        addPolled(list, seen, {PolledKind::Encoder, row.quietEncoders[i]});
    // The group row names none of its members, so they are looked up in groupRows. The second
    // group row, for selector 1, finds them all seen already and adds nothing.
    if (row.form == Form::SelectorGroup) {
        // Calls this same function for each member, so that the knobs tied to the group's push
        // buttons are collected too. It goes one level deep, because groupRows holds no group row
        // itself.
        for (const PollEntry& member : groupRows) addPolled(list, seen, member);
    }
}

}  // namespace

// The span refers to the constant array above, which lives as long as the program, so a caller may
// keep it. The segments have to be run from first to last to keep the painting order.
std::span<const PollSegment> pollPass() { return pass; }
// Handed out separately because the group is not a segment of the pass: whoever meets a
// SelectorGroup row takes the members from here and applies that row's selector to them.
std::span<const PollEntry> selectorGroupEntries() { return groupRows; }
// The rows behind a KeyTable entry. They hold no selector, so the entry that leads here has to
// supply it.
std::span<const KeyRow> keyRows() { return keys; }
// The rows behind the AnnunciatorTable entry; unlike the keys, they are complete without anything
// from that entry.
std::span<const AnnunciatorRow> annunciatorRows() { return annunciators; }

// Lists each bound item that a pass can poll, once, in the order of its first appearance. It is
// derived from the rows themselves, so a knob or breaker added to a table turns up here without a
// second list to maintain.
std::vector<PolledItemRef> polledItems() {
    std::vector<PolledItemRef> list;
    // Shared by all segments, because repeats also occur across them: ENCODER_GCU_650_750_LG is in
    // middleRows and again in loopRows and keeps its earlier place.
    std::set<PolledItemRef> seen;
    // The 430/530 rows come by three times and the loop rows twice. The segment's selector and
    // knob flag are ignored here, since an entry holds only a kind and an id.
    for (const PollSegment& segment : pass) {
        for (const PollEntry& row : segment.entries) addPolled(list, seen, row);
    }
    // The list is built anew on each call and belongs to the caller, so one that needs it often
    // should keep the result.
    return list;
}

}  // namespace axo::testgui
