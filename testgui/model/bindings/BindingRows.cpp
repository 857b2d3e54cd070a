// The rows of the binding table. Each form of row has one builder that fills
// in the columns fixed for that form; the rows give the rest.

#include <initializer_list>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

// The first number is the count of selector values in the inner braces, and the two must be kept
// in step by hand. A row with sel01 covers selectors 0 and 1 with one item object.
constexpr Selectors sel01{2, {0, 1}};
// One selector, whose value is 0. Rows on sel0 and sel1 may share an item id and still bind
// different item objects: ENCODER_AIRSPEED is bound to encoderAirspeed here and to
// encoderAirspeedSel1 on sel1.
constexpr Selectors sel0{1, {0}};
// The outer 1 is the count and the inner 1 the selector value, so this covers selector 1 alone and
// not selector 0.
constexpr Selectors sel1{1, {1}};
// Three selectors, used by the ENCODER_430_530 rows. The other rows stay within selectors 0 and 1.
constexpr Selectors sel012{3, {0, 1, 2}};

// Link masks: which of the row's items a view is linked to.
constexpr std::uint8_t firstItem = 1;
// Bit 0 stands for the first item of the row and bit 1 for the second, so 3 links the view to
// both. The bits follow the order in which the builder lists its items, whatever their kind: in a
// button and lamp row bit 0 is the button, in a plain lamp row it is the lamp.
constexpr std::uint8_t bothItems = 3;

// Callers name N themselves, as in captions<3>, because a braced list of texts cannot be used to
// deduce it. N then checks the palette: a colour array of another length does not compile. Too
// many texts do not compile either, but too few do, and leave null pointers at the end of the
// table.
template <std::size_t N>
constexpr CaptionTable captions(const std::array<const char*, N>& texts, const std::array<ColourRef, N>& colours) {
    CaptionTable table;
    // The count tells how many places of the table are filled, so a table may hold fewer entries
    // than its arrays have room for. It comes from N and cannot drift from the loop below.
    table.count = N;
    // Text and colour of one state share an index. The builders list both in the order of the
    // row's state values, so a change to the order of one list has to be made in the others too.
    // In an encoder row index 1 is state 1, the down text and the first colour after the rest
    // colour.
    for (std::size_t at = 0; at < N; ++at) {
        table.texts[at] = texts[at];
        table.colours[at] = colours[at];
    }
    return table;
}

// The static type of the item picks the overload, and with it the kind stored in the row, so a row
// cannot name a kind that disagrees with its item. The address is kept rather than a copy. As the
// table is a compile-time constant, the item must be an object of static storage duration.
constexpr ItemBinding bind(GuiEncoderItem& item, std::uint16_t id) { return {ItemKind::encoder, &item, id}; }
// Also taken by the buttons of the button and lamp rows: their builders receive them as
// GuiSwitchItem, so those buttons are stored with the kind switchItem and not button.
constexpr ItemBinding bind(GuiSwitchItem& item, std::uint16_t id) { return {ItemKind::switchItem, &item, id}; }
// Reached by the push buttons of the bearing-pointer rows, whose builder takes a GuiButtonItem.
constexpr ItemBinding bind(GuiButtonItem& item, std::uint16_t id) { return {ItemKind::button, &item, id}; }
constexpr ItemBinding bind(GuiIndicatorItem& item, std::uint16_t id) { return {ItemKind::indicator, &item, id}; }
// Lets pairedLampRow, which is a template over the lamp's type, accept annunciators as well as
// indicators: its call to bind resolves to this overload or to the one above.
constexpr ItemBinding bind(GuiAnnunciatorItem& item, std::uint16_t id) { return {ItemKind::annunciator, &item, id}; }
constexpr ItemBinding bind(GuiCircuitBreakerItem& item, std::uint16_t id) { return {ItemKind::breaker, &item, id}; }

// The common base of the row builders: it fills in form, items, selectors, states and initial
// value, and leaves the views to withView and the breaker command columns to breakerItemRow. The
// initial value is 0 unless a builder passes another. The counts are advanced here and never typed
// by a caller, so they match the lists given.
constexpr BindingRow row(RowForm form, std::initializer_list<ItemBinding> items, Selectors selectors,
                         std::initializer_list<std::uint8_t> states, std::uint8_t initialValue = 0) {
    BindingRow made;
    made.form = form;
    // Items are stored in the order given, and the link masks depend on that order. With {button,
    // lamp} the button lands at index 0, which is bit 0 of a mask, and the lamp at index 1. There
    // is no bounds check, but the table is evaluated at compile time, where a write past the end
    // of the array is an error.
    for (const ItemBinding& item : items) made.items[made.itemCount++] = item;
    made.selectors = selectors;
    // Keeps the order of the list, which need not be ascending: the breaker rows start with 255.
    // An empty list adds nothing and leaves the count as it was, which fourStateLampRow relies on
    // before it fills in the states itself.
    for (std::uint8_t value : states) made.stateValues[made.stateCount++] = value;
    made.initialValue = initialValue;
    return made;
}

// Takes the row by value and hands back the extended copy, so calls can be nested or chained. The
// row passed in is unchanged, and a builder that drops the result loses the view.
constexpr BindingRow withView(BindingRow made, const ViewBinding& view) {
    // Views keep the order of the calls. The count advanced here is what countViews adds up to
    // size the view storage, so a view written into a row by any other route has to advance it as
    // well.
    made.views[made.viewCount++] = view;
    return made;
}

// The second knob of a concentric pair shows its turns in magenta and cyan.
enum Knob { primary, secondary };
// One view of an encoder as the rows write it: {1162, "Coarse\nDN", "Coarse\nUP", primary}. The
// fields are filled by position, and since down and up have the same type, swapping them compiles
// and shows the turns the wrong way round.
struct EncoderView {
    // Not unique to a row. The coarse and the fine encoder of COM1 both name control 1162, and the
    // two rows are told apart there by their texts and knob colours.
    int controlId;
    // Goes into the caption table at index 1, beside state 1, while the up text goes to index 2,
    // beside state 2. A newline in the text splits the caption over two lines.
    const char* down;
    const char* up;
    Knob knob;
};

// Builds a row with one encoder and as many views as the list holds. encoderCrsDg lists controls
// 1022, 1107 and 2014 and so gets a row with three views, all fed by the same item. Each view
// brings its own texts, so one encoder can be labelled differently on different pages.
constexpr BindingRow encoderRow(GuiEncoderItem& item, std::uint16_t id, Selectors selectors,
                                std::initializer_list<EncoderView> views) {
    // The three states line up with the three captions made below: 0 is rest with a blank, 1 the
    // down text and 2 the up text.
    BindingRow made = row(RowForm::encoder, {bind(item, id)}, selectors, {0, 1, 2});
    for (const EncoderView& view : views) {
        // The palette is chosen for each view and not for the row, so the same encoder could be
        // the primary knob on one control and the secondary on another. Both palettes have three
        // colours, as captions<3> needs, the first being the one for rest.
        const auto& colours = view.knob == secondary ? offMagentaCyan : offOrangeGreen;
        // The braces give the control, the input table, the output table and the link mask. An
        // encoder is only read, so the output table stays empty. The mask must be firstItem, as
        // the row holds a single item. The result is assigned back because withView changes a
        // copy.
        made = withView(made, {view.controlId, captions<3>({" ", view.down, view.up}, colours), {}, firstItem});
    }
    return made;
}

// The item id is fixed inside the builder, so this form serves the DME selector only; the caller
// gives just the item object.
constexpr BindingRow dmeSelectorRow(GuiSwitchItem& item) {
    // Four positions with one caption and one colour each, in step by index: position 0 shows OFF,
    // 1 shows NAV1, 2 shows NAV2 and 3 shows HOLD. A further position would need a new state, text
    // and colour together.
    return withView(row(RowForm::selectorSwitch, {bind(item, SWITCH_DME_SELECTOR)}, sel01, {0, 1, 2, 3}),
                    {2194, captions<4>({"OFF", "NAV1", "NAV2", "HOLD"}, offGreenCyanYellow), {}, firstItem});
}

// The switch and the push button of one bearing-pointer selector, on both views.
constexpr BindingRow bearingPointerRow(GuiSwitchItem& selector, std::uint16_t selectorId, GuiButtonItem& button,
                                       std::uint16_t buttonId, Selectors selectors, int firstControl, int secondControl,
                                       Knob pointer) {
    // Either state is a real selection, so the palette has two colours and no rest colour. State 0
    // shows VOR and state 1 ADF: orange and green for the primary pointer, magenta and cyan for
    // the secondary. The table is built once because both views show the same.
    const CaptionTable vorAdf = captions<2>({"VOR", "ADF"}, pointer == secondary ? magentaCyan : orangeGreen);
    // The switch comes first and the button second, so they are bits 0 and 1 of the masks below.
    // They share one list of states, which means that value 1 of either item stands beside the ADF
    // caption.
    BindingRow made =
        row(RowForm::bearingPointer, {bind(selector, selectorId), bind(button, buttonId)}, selectors, {0, 1});
    // Linked to both items, so the view belongs to the switch and to the push button alike. For
    // RMI 1 on selector 0 this is control 1291, and the view added next is control 2015.
    made = withView(made, {firstControl, vorAdf, {}, bothItems});
    // Differs from the first view in the control only. Without it the pointer would have no view
    // on its second control.
    return withView(made, {secondControl, vorAdf, {}, bothItems});
}

// A pressed button shows yellow; at rest the commanded lamp shows green.
constexpr BindingRow buttonLampRow(int controlId, const char* label, GuiSwitchItem& button, std::uint16_t buttonId,
                                   GuiIndicatorItem& lamp, std::uint16_t lampId) {
    // The view has two tables, an input table for the button and an output table for the lamp.
    // Both repeat the label for both states, so only the colour changes and the caption stays
    // readable. The mask has both bits set, as the button is item 0 and the lamp item 1. An item
    // may serve two such rows: buttonAudSens is paired with the Hi lamp on control 1927 and with
    // the Sens lamp on control 1263.
    return withView(
        row(RowForm::buttonLamp, {bind(button, buttonId), bind(lamp, lampId)}, sel01, {0, 1}),
        {controlId, captions<2>({label, label}, offYellow), captions<2>({label, label}, {offGrey, green}), bothItems});
}

// Uses the form of the button and lamp rows but binds the button alone, so code that handles
// RowForm::buttonLamp must go by the item count and not expect a second item.
constexpr BindingRow pushOnlyRow(int controlId, GuiSwitchItem& button, std::uint16_t buttonId) {
    // The mask is firstItem because there is no second item for bit 1 to name. At rest the text is
    // empty, and a press shows "Push" in yellow. Control 2924 also belongs to the volume and
    // cursor encoders, whose rows put their own captions on it.
    return withView(
        row(RowForm::buttonLamp, {bind(button, buttonId)}, sel01, {0, 1}),
        {controlId, captions<2>({"", "Push"}, offYellow), captions<2>({"", "Push"}, {offGrey, green}), firstItem});
}

// The altitude preselector's buttons: the lit lamp is orange, and the button
// also shows on a second control without the lamp.
constexpr BindingRow preselectButtonRow(int controlId, int buttonOnlyControl, const char* restCaption,
                                        const char* pressedCaption, GuiSwitchItem& button, std::uint16_t buttonId,
                                        GuiIndicatorItem& lamp, std::uint16_t lampId) {
    // Unlike the plain button rows, the text changes with the press: "arm" becomes "ARM" for one
    // button, and "vs" becomes "ENG" for the other. Both views use this table, so the press looks
    // the same on both controls.
    const CaptionTable pressed = captions<2>({restCaption, pressedCaption}, offYellow);
    // The button has to stay first: the second view below is linked with firstItem and would
    // otherwise follow the lamp.
    BindingRow made = row(RowForm::buttonLamp, {bind(button, buttonId), bind(lamp, lampId)}, sel01, {0, 1});
    // The lamp's table repeats the rest caption for both states, so lighting the lamp changes the
    // colour from grey to orange and leaves the text in its rest form. For the arm button this is
    // control 1134.
    made = withView(made, {controlId, pressed, captions<2>({restCaption, restCaption}, {offGrey, orange}), bothItems});
    // The empty output table and the firstItem mask go together: this control, 1120 for the arm
    // button, shows presses but is not linked to the lamp. The two control numbers are
    // neighbouring ints in the parameter list, so swapping them compiles and moves the lamp to the
    // wrong control.
    return withView(made, {buttonOnlyControl, pressed, {}, firstItem});
}

// The lit colour is a parameter because it differs from lamp to lamp: most status lamps are
// orange, the altitude arrows and the trim lamp red, the Hi and Lo lamps white. An initial value
// of 1 makes a row start at the lit state; indicatorPreciseFlightO2 asks for that, and the other
// lamps take the default 0.
constexpr BindingRow lampRow(GuiIndicatorItem& lamp, std::uint16_t lampId, int controlId, const char* label,
                             ColourRef lit, std::uint8_t initialValue = 0) {
    // A lamp is only written to, so the input table is empty and the captions go into the output
    // table, the reverse of an encoder row. The label is the same for both states. The mask
    // firstItem means the lamp here, as it is the only item.
    return withView(row(RowForm::lamp, {bind(lamp, lampId)}, sel01, {0, 1}, initialValue),
                    {controlId, {}, captions<2>({label, label}, {offGrey, lit}), firstItem});
}

// For lamps whose value has four meanings. Two rows may bind one item id and each show a part of
// it: INDICATOR_FADEC is green on the AUTO control for 2 and 3, and yellow on the MAN control for
// 1 and 3. AUTO thus follows bit 1 of the value and MAN bit 0, so value 3 lights both and value 0
// neither.
constexpr BindingRow fourStateLampRow(GuiIndicatorItem& lamp, std::uint16_t lampId, std::array<std::uint8_t, 4> states,
                                      int controlId, const std::array<const char*, 4>& texts,
                                      const std::array<ColourRef, 4>& colours) {
    // The states arrive as an array, which cannot be passed as an initializer_list, so row() gets
    // an empty list here and the next two statements fill in the columns.
    BindingRow made = row(RowForm::fourStateLamp, {bind(lamp, lampId)}, sel01, {});
    // Has to be set by hand, since the assignment that follows copies only the values. Without
    // this line the row would hold four states but report none.
    made.stateCount = 4;
    // The values keep the caller's order, which pairs them with the texts and colours.
    // indicatorAltFtPerMin gives 0, 2, 3, 1 beside "ft/min", "ft", "min", "ft/min": value 2 stands
    // beside "ft", 3 beside "min", and 1 beside the lit "ft/min", while 0 has the same text in
    // grey.
    made.stateValues = states;
    // Output table only, as for the two-state lamps. The array sizes in the parameter list fix
    // four texts and four colours, though a text left out of the braces would compile and become a
    // null pointer.
    return withView(made, {controlId, {}, captions<4>(texts, colours), firstItem});
}

// The push-button's view has no tables and never paints; the lamp shows red.
constexpr int noLamp = 0;
// Binds one lamp and names two controls, the push-button beside it and the lamp itself. The lamp's
// type is left open so that indicators and annunciators can share the form. The control numbers
// are both plain ints, so their order in a row is not checked by the compiler.
template <typename Lamp>
constexpr BindingRow pairedLampRow(Lamp& lamp, std::uint16_t lampId, int buttonControl, int lampControl) {
    // The button's view is added first, so it is view 0 in every row of this form and the lamp's
    // view, where there is one, is view 1. It is linked to the lamp, as the row has no item for
    // the button itself.
    BindingRow made =
        withView(row(RowForm::pairedLamp, {bind(lamp, lampId)}, sel01, {0, 1}), {buttonControl, {}, {}, firstItem});
    // A lamp control of 0 means that the lamp has no control of its own, so 0 can't be used as a
    // real control number here. indicatorGcuCom names 2833 and noLamp and gets one view;
    // indicatorGcuFms names 2832 and 2831 and gets two.
    if (lampControl == noLamp) return made;
    // Both texts are empty, so the state is told by colour alone: grey for 0 and red for 1.
    return withView(made, {lampControl, {}, captions<2>({"", ""}, {offGrey, red}), firstItem});
}

// Breakers: states invalid, reset, tripped; commands tripped, cleared, none.
enum BreakerForm { linked, notLinked, bareView };
// A type with a single value, used to pick the breakerRow overload for breakers without a control.
// It makes the absence visible in the row and needs no reserved control number. The two overloads
// also differ in the number of parameters, so the enum's conversion to int cannot confuse them.
enum NoView { noView };

// The part that all breaker rows share, with or without a view. Breakers are the one form here
// that has a second list of values: the state list tells what the breaker reports, the command
// list what is sent to it.
constexpr BindingRow breakerItemRow(RowForm form, GuiCircuitBreakerItem& breaker, std::uint16_t id,
                                    Selectors selectors) {
    // The order is invalid, reset, tripped and must match breakerStateTexts and its colours. The
    // invalid value 255 comes first so that it gets the first entry of the palette, the one for
    // off; 0 gets green and 1 red.
    BindingRow made = row(form, {bind(breaker, id)}, selectors, {255, 0, 1});
    // Set by hand, because row() counts only the states. It has to agree with the number of
    // command values assigned next.
    made.cbStateCount = 3;
    // The numbers differ in meaning from the states above: as a command 1 is tripped, 2 cleared
    // and 0 none, while as a state 0 is reset. With the command palette, 1 stands beside orange, 2
    // beside cyan and 0 beside magenta.
    made.cbStateValues = {1, 2, 0};
    return made;
}

// For breakers with a control. The form settles three things at once: the row form, whether the
// view is linked, and whether it gets captions. A control may occur in several rows, as 1421 does
// for CB_OIL_P and CB_OIL_PRESSURE_LEFT, so a control number alone does not identify a breaker.
constexpr BindingRow breakerRow(GuiCircuitBreakerItem& breaker, std::uint16_t id, Selectors selectors, int controlId,
                                BreakerForm form) {
    // Only linked gets its own row form. A bareView row is stored as breakerNotLinked too and can
    // be told from the others only by its view, which has a zero mask and no tables.
    const RowForm rowForm = form == linked ? RowForm::breakerLinked : RowForm::breakerNotLinked;
    // Not-linked rows are linked as well: the pages repaint those lamps right
    // after operating their breakers, and an unlinked view never shows a state.
    ViewBinding view{controlId, {}, {}, form == bareView ? std::uint8_t{0} : firstItem};
    // A bare view keeps both tables empty, in keeping with its mask of 0: it names its control but
    // follows no item. cbEbus1Sel1 on control 1504 is the one row that asks for it.
    if (form != bareView) {
        // Both captioned forms get the same two tables, so linked and not-linked rows differ in
        // their row form and not in how they look. The input table shows the reported state.
        view.input = captions<3>(breakerStateTexts, offGreenRed);
        // The output table shows the command, in the order of the command values: tripped,
        // cleared, none. The palette has no off colour, so a command of none is coloured as well.
        view.output = captions<3>(breakerCommandTexts, orangeCyanMagenta);
    }
    // The view is added in all three forms, so a bare view is counted and takes up an element of
    // the view storage like the others.
    return withView(breakerItemRow(rowForm, breaker, id, selectors), view);
}

// For breakers that the table must know but that have no control. The unnamed last parameter only
// selects this overload.
constexpr BindingRow breakerRow(GuiCircuitBreakerItem& breaker, std::uint16_t id, Selectors selectors, NoView) {
    // No view is added, so the row contributes nothing to countViews, while its item, selectors,
    // states and commands are the same as in a row with a view.
    return breakerItemRow(RowForm::breakerWithoutView, breaker, id, selectors);
}

// Being constexpr, the whole table is built by the compiler: a row with more items, states or
// views than BindingRow has room for fails to compile. Neither an item id nor a control number is
// a unique key: ENCODER_CRS_DG has a row for each selector, and control 1286 serves four encoder
// rows. To add a control, use the builder of its form, so that counts, masks and captions stay in
// step.
constexpr BindingRow rows[] = {
    encoderRow(encoderCom1CoarseFrequency, ENCODER_COM1_COARSE_FREQUENCY, sel01,
               {{1162, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderCom1FineFrequency, ENCODER_COM1_FINE_FREQUENCY, sel01,
               {{1162, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderCom2CoarseFrequency, ENCODER_COM2_COARSE_FREQUENCY, sel01,
               {{1182, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderCom2FineFrequency, ENCODER_COM2_FINE_FREQUENCY, sel01,
               {{1182, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderNav1CoarseFrequency, ENCODER_NAV1_COARSE_FREQUENCY, sel01,
               {{1172, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderNav1FineFrequency, ENCODER_NAV1_FINE_FREQUENCY, sel01,
               {{1172, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderNav2CoarseFrequency, ENCODER_NAV2_COARSE_FREQUENCY, sel01,
               {{1190, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderNav2FineFrequency, ENCODER_NAV2_FINE_FREQUENCY, sel01,
               {{1190, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderAdfCoarseFrequency, ENCODER_ADF_COARSE_FREQUENCY, sel01,
               {{1199, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderAdfFineFrequency, ENCODER_ADF_FINE_FREQUENCY, sel01, {{1199, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderDmeCoarseFrequency, ENCODER_DME_COARSE_FREQUENCY, sel01,
               {{1213, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoderDmeFineFrequency, ENCODER_DME_FINE_FREQUENCY, sel01, {{1213, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderTransponderDigit1, ENCODER_TRANSPONDER_DIGIT_1, sel01, {{1227, "Dn", "Up", primary}}),
    encoderRow(encoderTransponderDigit2, ENCODER_TRANSPONDER_DIGIT_2, sel01, {{1232, "Dn", "Up", primary}}),
    encoderRow(encoderTransponderDigit3, ENCODER_TRANSPONDER_DIGIT_3, sel01, {{1231, "Dn", "Up", primary}}),
    encoderRow(encoderTransponderDigit4, ENCODER_TRANSPONDER_DIGIT_4, sel01, {{1233, "Dn", "Up", primary}}),
    encoderRow(encoderAltPreselectSetAltCoarse, ENCODER_ALT_PRESELECT_SET_ALT_COARSE, sel01,
               {{1253, "Coarse\nAlt DN", "Coarse\nAlt UP", primary}}),
    encoderRow(encoderAltPreselectSetAlt, ENCODER_ALT_PRESELECT_SET_ALT, sel01,
               {{1253, "Fine\nAlt DN", "Fine\nAlt UP", secondary}}),
    encoderRow(encoderAltPreselectSetVsCoarse, ENCODER_ALT_PRESELECT_SET_VS_COARSE, sel01,
               {{1253, "Coarse\nVS DN", "Coarse\nVS UP", primary}}),
    encoderRow(encoderAltPreselectSetVs, ENCODER_ALT_PRESELECT_SET_VS, sel01,
               {{1253, "Fine\nVS DN", "Fine\nVS UP", secondary}}),
    encoderRow(encoderAirspeed, ENCODER_AIRSPEED, sel0, {{1293, "Dn", "Up", primary}}),
    encoderRow(encoderAttitudeReference, ENCODER_ATTITUDE_REFERENCE, sel0, {{1108, "Dn", "Up", primary}}),
    encoderRow(encoderCrsDg, ENCODER_CRS_DG, sel0,
               {{1022, "CRS/DG\nDn", "CRS/DG\nUp", primary},
                {1107, "CRS/DG\nDn", "CRS/DG\nUp", primary},
                {2014, "CRS/DG\nDn", "CRS/DG\nUp", primary}}),
    encoderRow(encoderCrs, ENCODER_CRS, sel0,
               {{1107, "CRS\nDn", "CRS\nUp", primary}, {1022, "CRS\nDn", "CRS\nUp", primary}}),
    encoderRow(encoderDg, ENCODER_DG, sel0,
               {{2014, "DG\nDn", "DG\nUp", secondary}, {1022, "DG\nDn", "DG\nUp", secondary}}),
    encoderRow(encoderAdfRa, ENCODER_ADF_RA, sel0, {{1021, "Dn", "Up", primary}}),
    encoderRow(encoderAdf, ENCODER_ADF, sel0, {{1297, "Dn", "Up", primary}, {1021, "Dn", "Up", primary}}),
    encoderRow(encoderRa, ENCODER_RA, sel0, {{1106, "Dn", "Up", primary}}),
    encoderRow(encoderHdg, ENCODER_HDG, sel0, {{1023, "Dn", "Up", primary}}),
    encoderRow(encoderAlt, ENCODER_ALT, sel0, {{1024, "Dn", "Up", primary}}),
    encoderRow(encoderObs1, ENCODER_OBS_1, sel0,
               {{1025, "Dn", "Up", primary}, {1680, "OBS1\nDn", "OBS1\nUp", primary}}),
    encoderRow(encoderObs2, ENCODER_OBS_2, sel0,
               {{1680, "OBS2\nDn", "OBS2\nUp", secondary}, {1026, "Dn", "Up", secondary}}),
    encoderRow(encoderAirspeedSel1, ENCODER_AIRSPEED, sel1, {{1295, "Dn", "Up", primary}}),
    encoderRow(encoderRaSel1, ENCODER_RA, sel1, {{1093, "Dn", "Up", primary}}),
    encoderRow(encoderAdfSel1, ENCODER_ADF, sel1, {{2106, "Dn", "Up", primary}, {1046, "Dn", "Up", primary}}),
    encoderRow(encoderAttitudeReferenceSel1, ENCODER_ATTITUDE_REFERENCE, sel1, {{1097, "Dn", "Up", primary}}),
    encoderRow(encoderObs2Sel1, ENCODER_OBS_2, sel1,
               {{1681, "OBS2\nDn", "OBS2\nUp", secondary}, {1059, "Dn", "Up", secondary}}),
    encoderRow(encoderCrsDgSel1, ENCODER_CRS_DG, sel1,
               {{1050, "CRS/DG\nDn", "CRS/DG\nUp", primary},
                {2110, "CRS/DG\nDn", "CRS/DG\nUp", primary},
                {2107, "CRS/DG\nDn", "CRS/DG\nUp", primary}}),
    encoderRow(encoderCrsSel1, ENCODER_CRS, sel1,
               {{2110, "CRS\nDn", "CRS\nUp", primary}, {1050, "CRS\nDn", "CRS\nUp", primary}}),
    encoderRow(encoderDgSel1, ENCODER_DG, sel1,
               {{2107, "DG\nDn", "DG\nUp", secondary}, {1050, "DG\nDn", "DG\nUp", secondary}}),
    encoderRow(encoderAdfRaSel1, ENCODER_ADF_RA, sel1, {{1046, "Dn", "Up", primary}}),
    encoderRow(encoderHdgSel1, ENCODER_HDG, sel1, {{1051, "Dn", "Up", primary}}),
    encoderRow(encoderAltSel1, ENCODER_ALT, sel1, {{1057, "Dn", "Up", primary}}),
    encoderRow(encoderObs1Sel1, ENCODER_OBS_1, sel1,
               {{1681, "OBS1\nDn", "OBS1\nUp", primary}, {1058, "Dn", "Up", primary}}),
    encoderRow(encoderSTecVsFine, ENCODER_S_TEC_VS_FINE, sel01, {{2734, "-100", "+100", primary}}),
    encoderRow(encoderGmc7xxTrim, ENCODER_GMC7XX_TRIM, sel01, {{2758, "DN", "UP", primary}}),
    encoderRow(encoderGmc7xxAltSel, ENCODER_GMC7XX_ALT_SEL, sel01, {{2759, "DN", "UP", primary}}),
    encoderRow(encoderGmc7xxCrs1, ENCODER_GMC7XX_CRS1, sel01, {{2760, "DN", "UP", primary}}),
    encoderRow(encoderGmc7xxCrs2, ENCODER_GMC7XX_CRS2, sel01, {{2761, "DN", "UP", primary}}),
    encoderRow(encoderGmc7xxHdg, ENCODER_GMC7XX_HDG, sel01, {{2762, "DN", "UP", primary}}),
    encoderRow(encoderAudVol, ENCODER_AUD_VOL, sel01, {{2924, "Vol DN", "Vol UP", primary}}),
    encoderRow(encoderAudCrsr, ENCODER_AUD_CRSR, sel01, {{2924, "CRSR DN", "CRSR UP", primary}}),
    encoderRow(encoderG1000NavVolume, ENCODER_G1000_NAV_VOLUME, sel01, {{1328, "NAV\nVol DN", "NAV\nVol UP", primary}}),
    encoderRow(encoderG1000NavCoarseFrequency, ENCODER_G1000_NAV_COARSE_FREQUENCY, sel01,
               {{1330, "Coarse\nNav DN", "Coarse\nNav UP", primary}}),
    encoderRow(encoderG1000NavFineFrequency, ENCODER_G1000_NAV_FINE_FREQUENCY, sel01,
               {{1330, "Fine\nNav DN", "Fine\nNav UP", secondary}}),
    encoderRow(encoderG1000Hdg, ENCODER_G1000_HDG, sel01, {{1331, "HDG\nDN", "HDG\nUP", primary}}),
    encoderRow(encoderG1000AltCoarse, ENCODER_G1000_ALT_COARSE, sel01,
               {{1344, "Coarse\nAlt DN", "Coarse\nAlt UP", primary}}),
    encoderRow(encoderG1000AltFine, ENCODER_G1000_ALT_FINE, sel01, {{1344, "Fine\nAlt DN", "Fine\nAlt UP", secondary}}),
    encoderRow(encoderG1000ComVolume, ENCODER_G1000_COM_VOLUME, sel01, {{1367, "COM\nVol DN", "COM\nVol UP", primary}}),
    encoderRow(encoderG1000ComCoarseFrequency, ENCODER_G1000_COM_COARSE_FREQUENCY, sel01,
               {{1369, "Coarse\nCom DN", "Coarse\nCom UP", primary}}),
    encoderRow(encoderG1000ComFineFrequency, ENCODER_G1000_COM_FINE_FREQUENCY, sel01,
               {{1369, "Fine\nCom DN", "Fine\nCom UP", secondary}}),
    encoderRow(encoderG1000Crs, ENCODER_G1000_CRS, sel01, {{1366, "CRS\nDN", "CRS\nUP", secondary}}),
    encoderRow(encoderG1000Baro, ENCODER_G1000_BARO, sel01, {{1366, "BARO\nDN", "BARO\nUP", primary}}),
    encoderRow(encoderG1000Range, ENCODER_G1000_RANGE, sel01, {{1365, "Range\nZoom Out", "Range\nZoom In", primary}}),
    encoderRow(encoderG1000FmsCoarse, ENCODER_G1000_FMS_COARSE, sel01,
               {{1358, "Coarse\nFMS DN", "Coarse\nFMS UP", primary}}),
    encoderRow(encoderG1000FmsFine, ENCODER_G1000_FMS_FINE, sel01, {{1358, "Fine\nFMS DN", "Fine\nFMS UP", secondary}}),
    encoderRow(encoderGcu650750Vol, ENCODER_GCU_650_750_VOL, sel01, {{3291, "VOL\nDN", "VOL\nUP", secondary}}),
    encoderRow(encoderGcu650750Sm, ENCODER_GCU_650_750_SM, sel01, {{1285, "DN", "UP", secondary}}),
    encoderRow(encoderGcu650750Lg, ENCODER_GCU_650_750_LG, sel01, {{1286, "DN", "UP", secondary}}),
    encoderRow(encoderSpeedRef, ENCODER_SPEED_REF, sel01, {{1963, "Dn", "Up", primary}}),
    encoderRow(encoderN1Set, ENCODER_N1_SET, sel01, {{1962, "Dn", "Up", primary}}),
    encoderRow(encoderAudPilot, ENCODER_AUD_PILOT, sel01, {{1914, "Pilot\n DOWN", "Pilot\n UP", primary}}),
    encoderRow(encoderAudPassenger, ENCODER_AUD_PASSENGER, sel01, {{1914, "Pasngr\n DOWN", "Pasngr\n UP", secondary}}),
    encoderRow(encoder430530ComVolume, ENCODER_430_530_COM_VOLUME, sel012, {{1284, "Dn", "Up", primary}}),
    encoderRow(encoder430530VlocVolume, ENCODER_430_530_VLOC_VOLUME, sel012, {{1285, "Dn", "Up", primary}}),
    encoderRow(encoder430530CoarseFrequency, ENCODER_430_530_COARSE_FREQUENCY, sel012,
               {{1286, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoder430530FineFrequency, ENCODER_430_530_FINE_FREQUENCY, sel012,
               {{1286, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoder430530CoarseSelect, ENCODER_430_530_COARSE_SELECT, sel012,
               {{1287, "Coarse\nDN", "Coarse\nUP", primary}}),
    encoderRow(encoder430530FineSelect, ENCODER_430_530_FINE_SELECT, sel012,
               {{1287, "Fine\nDN", "Fine\nUP", secondary}}),
    encoderRow(encoderGcuRange, ENCODER_GCU_RANGE, sel01, {{1365, "Range\nZoom Out", "Range\nZoom In", primary}}),
    encoderRow(encoderGcuFmsCoarse, ENCODER_GCU_FMS_COARSE, sel01,
               {{2830, "Coarse\nFMS DN", "Coarse\nFMS UP", primary}}),
    encoderRow(encoderGcuFmsFine, ENCODER_GCU_FMS_FINE, sel01, {{2830, "Fine\nFMS DN", "Fine\nFMS UP", secondary}}),
    encoderRow(encoderGcuCrs, ENCODER_GCU_CRS, sel01, {{2845, "ALT\nDN", "ALT\nUP", primary}}),
    encoderRow(encoderItem79, 79, sel01, {{2844, "CRS\nDN", "CRS\nUP", primary}}),
    encoderRow(encoderItem78, 78, sel01, {{2843, "HDG\nDN", "HDG\nUP", primary}}),
    encoderRow(encoderG500Pfd, ENCODER_G500_PFD, sel01, {{3319, "PFD\nDN", "PFD\nUP", primary}}),
    encoderRow(encoderG500MfdSm, ENCODER_G500_MFD_SM, sel01, {{3320, "MFD_SM\nDN", "MFD_SM\nUP", primary}}),
    encoderRow(encoderG500MfdLg, ENCODER_G500_MFD_LG, sel01, {{3321, "MFD_LG\nDN", "MFD_LG\nUP", primary}}),
    encoderRow(encoderCabinAlt, ENCODER_CABIN_ALT, sel01, {{1327, "Dn", "Up", primary}}),
    encoderRow(encoderCabinClimbRate, ENCODER_CABIN_CLIMB_RATE, sel01, {{1326, "Dn", "Up", primary}}),

    dmeSelectorRow(switchDmeSelector),

    bearingPointerRow(switchRmi1, SWITCH_RMI_1, buttonRmi1, BUTTON_RMI_1, sel0, 1291, 2015, primary),
    bearingPointerRow(switchRmi2, SWITCH_RMI_2, buttonRmi2, BUTTON_RMI_2, sel0, 1292, 2016, secondary),
    bearingPointerRow(switchRmi1Sel1, SWITCH_RMI_1, buttonRmi1Sel1, BUTTON_RMI_1, sel1, 1062, 2108, primary),
    bearingPointerRow(switchRmi2Sel1, SWITCH_RMI_2, buttonRmi2Sel1, BUTTON_RMI_2, sel1, 1064, 2109, secondary),

    buttonLampRow(1262, "Pilot", buttonAudPilot, BUTTON_AUD_PILOT, indicatorAudPilot, INDICATOR_AUD_PILOT),
    buttonLampRow(1268, "CoPlt", buttonAudCopilot, BUTTON_AUD_COPILOT, indicatorAudCopilot, INDICATOR_AUD_COPILOT),
    buttonLampRow(1269, "Annun", buttonAudTestAll, BUTTON_AUD_TEST_ALL, indicatorAudTestAll, INDICATOR_AUD_TEST_ALL),
    buttonLampRow(1267, "Spkr", buttonAudSpkr, BUTTON_AUD_SPKR, indicatorAudSpkr, INDICATOR_AUD_SPKR),
    buttonLampRow(1266, "C1/2", buttonAudCom1Com2Split, BUTTON_AUD_COM1_COM2_SPLIT, indicatorAudCom1Com2Split,
                  INDICATOR_AUD_COM1_COM2_SPLIT),
    buttonLampRow(1265, "C2Mic", buttonAudCom2Mic, BUTTON_AUD_COM2_MIC, indicatorAudCom2Mic, INDICATOR_AUD_COM2_MIC),
    buttonLampRow(1264, "C1Mic", buttonAudCom1Mic, BUTTON_AUD_COM1_MIC, indicatorAudCom1Mic, INDICATOR_AUD_COM1_MIC),
    buttonLampRow(1261, "Test", buttonAudTest, BUTTON_AUD_TEST, indicatorAudTest, INDICATOR_AUD_TEST),
    buttonLampRow(1260, "ADF", buttonAudAdf, BUTTON_AUD_ADF, indicatorAudAdf, INDICATOR_AUD_ADF),
    buttonLampRow(1259, "DME", buttonAudDme, BUTTON_AUD_DME, indicatorAudDme, INDICATOR_AUD_DME),
    buttonLampRow(1258, "Nav2", buttonAudNav2, BUTTON_AUD_NAV2, indicatorAudNav2, INDICATOR_AUD_NAV2),
    buttonLampRow(1257, "Nav1", buttonAudNav1, BUTTON_AUD_NAV1, indicatorAudNav1, INDICATOR_AUD_NAV1),
    buttonLampRow(1256, "Com2", buttonAudCom2, BUTTON_AUD_COM2, indicatorAudCom2, INDICATOR_AUD_COM2),
    buttonLampRow(1255, "Com1", buttonAudCom1, BUTTON_AUD_COM1, indicatorAudCom1, INDICATOR_AUD_COM1),
    buttonLampRow(1254, "Mute", buttonAudMkrMute, BUTTON_AUD_MKR_MUTE, indicatorAudMkrMute, INDICATOR_AUD_MKR_MUTE),
    buttonLampRow(1921, "Play", buttonAudPlay, BUTTON_AUD_PLAY, indicatorAudPlay, INDICATOR_AUD_PLAY),
    buttonLampRow(1922, "ManSq", buttonAudManSq, BUTTON_AUD_MAN_SQ, indicatorAudManSq, INDICATOR_AUD_MAN_SQ),
    buttonLampRow(1920, "AUX", buttonAudAux, BUTTON_AUD_AUX, indicatorAudAux, INDICATOR_AUD_AUX),
    buttonLampRow(1919, "PA", buttonAudPa, BUTTON_AUD_PA, indicatorAudPa, INDICATOR_AUD_PA),
    buttonLampRow(1918, "Tel", buttonAudTel, BUTTON_AUD_TEL, indicatorAudTel, INDICATOR_AUD_TEL),
    buttonLampRow(2941, "Tel/Mus", buttonAudTelMusic, BUTTON_AUD_TEL_MUSIC, indicatorAudTelMusic,
                  INDICATOR_AUD_TEL_MUSIC),
    buttonLampRow(2945, "Music", buttonAudMusic, BUTTON_AUD_MUSIC, indicatorAudMusic, INDICATOR_AUD_MUSIC),
    pushOnlyRow(2924, buttonAudVolPb, BUTTON_AUD_VOL_PB),
    buttonLampRow(2946, "Pass", buttonAudPass, BUTTON_AUD_PASS, indicatorAudPass, INDICATOR_AUD_PASS),
    buttonLampRow(1917, "Com3", buttonAudCom3, BUTTON_AUD_COM3, indicatorAudCom3, INDICATOR_AUD_COM3),
    buttonLampRow(1916, "C3Mic", buttonAudCom3Mic, BUTTON_AUD_COM3_MIC, indicatorAudCom3Mic, INDICATOR_AUD_COM3_MIC),
    buttonLampRow(1927, "Sens", buttonAudSens, BUTTON_AUD_SENS, indicatorAudHi, INDICATOR_AUD_HI),
    buttonLampRow(1263, "Sens", buttonAudSens, BUTTON_AUD_SENS, indicatorAudSens, INDICATOR_AUD_SENS),
    preselectButtonRow(1134, 1120, "arm", "ARM", buttonAltPreselectArm, BUTTON_ALT_PRESELECT_ARM, indicatorAltArm,
                       INDICATOR_ALT_ARM),
    preselectButtonRow(1132, 1118, "vs", "ENG", buttonAltPreselectEng, BUTTON_ALT_PRESELECT_ENG, indicatorAltVs,
                       INDICATOR_ALT_VS),

    lampRow(indicatorAudVolsqVol, INDICATOR_AUD_VOLSQ_VOL, 1923, "Vol", green),
    lampRow(indicatorAudVolsqSq, INDICATOR_AUD_VOLSQ_SQ, 1924, "Sq", green),
    lampRow(indicatorAudHi, INDICATOR_AUD_HI, 1288, "Hi", white),
    lampRow(indicatorAudLo, INDICATOR_AUD_LO, 1289, "Lo", white),
    lampRow(indicatorAdfBfo, INDICATOR_ADF_BFO, 1173, "bfo", orange),
    lampRow(indicatorAdfAdf, INDICATOR_ADF_ADF, 1207, "adf", orange),
    lampRow(indicatorAdfAnt, INDICATOR_ADF_ANT, 1208, "ant", orange),
    lampRow(indicatorDmeNm, INDICATOR_DME_NM, 1219, "nm", orange),
    lampRow(indicatorDmeKt, INDICATOR_DME_KT, 1220, "kt", orange),
    lampRow(indicatorDmeMhz, INDICATOR_DME_MHZ, 1221, "mhz", orange),
    lampRow(indicatorDmeMin, INDICATOR_DME_MIN, 1222, "min", orange),
    lampRow(indicatorAutopilotFd, INDICATOR_AUTOPILOT_FD, 1236, "FD", orange),
    lampRow(indicatorAutopilotAlt, INDICATOR_AUTOPILOT_ALT, 1237, "ALT", orange),
    lampRow(indicatorAutopilotHdg, INDICATOR_AUTOPILOT_HDG, 1238, "HDG", orange),
    lampRow(indicatorAutopilotPitchAscend, INDICATOR_AUTOPILOT_PITCH_ASCEND, 1698, "ASCEND", orange),
    lampRow(indicatorAutopilotPitchDescend, INDICATOR_AUTOPILOT_PITCH_DESCEND, 1699, "DESCEND", orange),
    lampRow(indicatorAutopilotGs, INDICATOR_AUTOPILOT_GS, 1239, "GS", orange),
    lampRow(indicatorAutopilotNav, INDICATOR_AUTOPILOT_NAV, 1240, "NAV", orange),
    lampRow(indicatorAutopilotApr, INDICATOR_AUTOPILOT_APR, 1241, "APR", orange),
    lampRow(indicatorAutopilotBc, INDICATOR_AUTOPILOT_BC, 1242, "BC", orange),
    lampRow(indicatorAutopilotTrim, INDICATOR_AUTOPILOT_TRIM, 1306, "Trim", red),
    lampRow(indicatorAutopilotAp, INDICATOR_AUTOPILOT_AP, 1243, "ON", orange),
    lampRow(indicatorAutopilotSby, INDICATOR_AUTOPILOT_SBY, 1690, "SBY", orange),
    lampRow(indicatorAutopilotVorapr, INDICATOR_AUTOPILOT_VORAPR, 1683, "VORAPR", orange),
    lampRow(indicatorAutopilotAltsel, INDICATOR_AUTOPILOT_ALTSEL, 1682, "ALTSEL", orange),
    lampRow(indicatorAutopilotVs, INDICATOR_AUTOPILOT_VS, 1686, "VS", orange),
    lampRow(indicatorAutopilotIas, INDICATOR_AUTOPILOT_IAS, 1688, "IAS", orange),
    lampRow(indicatorAutopilotBankLimit, INDICATOR_AUTOPILOT_BANK_LIMIT, 1694, "BANK LIMIT", orange),
    lampRow(indicatorAutopilotSoftRide, INDICATOR_AUTOPILOT_SOFT_RIDE, 1696, "SOFT RIDE", orange),
    lampRow(indicatorAutopilotYd, INDICATOR_AUTOPILOT_YD, 1692, "YD", orange),
    lampRow(indicatorAltCapt, INDICATOR_ALT_CAPT, 1136, "capt", orange),
    lampRow(indicatorAltAlert, INDICATOR_ALT_ALERT, 1137, "alert", orange),
    lampRow(indicatorAltUpArrow, INDICATOR_ALT_UP_ARROW, 1128, "up", red),
    lampRow(indicatorAltDnArrow, INDICATOR_ALT_DN_ARROW, 1130, "dn", red),
    lampRow(indicatorTransponderIdent, INDICATOR_TRANSPONDER_IDENT, 1235, "Ident", red),
    lampRow(indicatorPreciseFlightO2, INDICATOR_PRECISE_FLIGHT_O2, 2732, "Ident", red, 1),
    lampRow(indicatorRpm, INDICATOR_RPM, 2792, "RPM", red),

    fourStateLampRow(indicatorAltFtPerMin, INDICATOR_ALT_FT_PER_MIN, {0, 2, 3, 1}, 1138,
                     {"ft/min", "ft", "min", "ft/min"}, {offGrey, orange, orange, orange}),
    fourStateLampRow(indicatorFadec, INDICATOR_FADEC, {0, 1, 2, 3}, 2801, {"AUTO", "AUTO", "AUTO", "AUTO"},
                     {offGrey, offGrey, green, green}),
    fourStateLampRow(indicatorFadec2, INDICATOR_FADEC, {0, 1, 2, 3}, 2802, {"MAN", "MAN", "MAN", "MAN"},
                     {offGrey, yellow, offGrey, yellow}),
    fourStateLampRow(indicatorIbf, INDICATOR_IBF, {0, 1, 2, 3}, 2793, {"FILTER", "FILTER", "FILTER", "FILTER"},
                     {offGrey, yellow, offGrey, yellow}),
    fourStateLampRow(indicatorIbf2, INDICATOR_IBF, {0, 1, 2, 3}, 2800, {"BYPASS", "BYPASS", "BYPASS", "BYPASS"},
                     {offGrey, offGrey, yellow, yellow}),

    pairedLampRow(indicatorGcuFms, INDICATOR_GCU_FMS, 2832, 2831),
    pairedLampRow(indicatorGcuCom, INDICATOR_GCU_COM, 2833, noLamp),
    pairedLampRow(indicatorGcuCom1, INDICATOR_GCU_COM1, 2837, 2834),
    pairedLampRow(indicatorGcuCom2, INDICATOR_GCU_COM2, 2847, 2861),
    pairedLampRow(indicatorGcuNav, INDICATOR_GCU_NAV, 2834, noLamp),
    pairedLampRow(indicatorGcuNav1, INDICATOR_GCU_NAV1, 2860, 2839),
    pairedLampRow(indicatorGcuNav2, INDICATOR_GCU_NAV2, 2838, 2840),
    pairedLampRow(indicatorGcuPfd, INDICATOR_GCU_PFD, 2839, noLamp),
    pairedLampRow(indicatorGcuMfd, INDICATOR_GCU_MFD, 2840, noLamp),
    pairedLampRow(indicatorGcuXpdr, INDICATOR_GCU_XPDR, 2835, 2841),
    pairedLampRow(indicatorAutopilotHdg2, INDICATOR_AUTOPILOT_HDG, 2854, 2879),
    pairedLampRow(indicatorAutopilotApr2, INDICATOR_AUTOPILOT_APR, 2855, 2880),
    pairedLampRow(indicatorAutopilotNav2, INDICATOR_AUTOPILOT_NAV, 2849, 2881),
    pairedLampRow(indicatorAutopilotBc2, INDICATOR_AUTOPILOT_BC, 2856, 2882),
    pairedLampRow(indicatorAutopilotBankLimit2, INDICATOR_AUTOPILOT_BANK_LIMIT, 2838, 2883),
    pairedLampRow(indicatorAutopilotXfr1, INDICATOR_AUTOPILOT_XFR_1, 2840, 2886),
    pairedLampRow(indicatorAutopilotXfr2, INDICATOR_AUTOPILOT_XFR_2, 2839, 2887),
    pairedLampRow(indicatorAutopilotAp2, INDICATOR_AUTOPILOT_AP, 2851, 2884),
    pairedLampRow(indicatorAutopilotYd2, INDICATOR_AUTOPILOT_YD, 2853, 2885),
    pairedLampRow(indicatorAutopilotAlt2, INDICATOR_AUTOPILOT_ALT, 2857, 2888),
    pairedLampRow(indicatorAutopilotVs2, INDICATOR_AUTOPILOT_VS, 2837, 2889),
    pairedLampRow(indicatorAutopilotVnv, INDICATOR_AUTOPILOT_VNV, 2841, 2890),
    pairedLampRow(indicatorAutopilotFlc, INDICATOR_AUTOPILOT_FLC, 2846, 2891),
    pairedLampRow(indicatorAudMkrMute2, INDICATOR_AUD_MKR_MUTE, 2917, 2928),
    pairedLampRow(indicatorAudCom1_2, INDICATOR_AUD_COM1, 2918, 2927),
    pairedLampRow(indicatorAudCom2_2, INDICATOR_AUD_COM2, 2919, 2929),
    pairedLampRow(indicatorAudCom3_2, INDICATOR_AUD_COM3, 2852, 2943),
    pairedLampRow(indicatorAudNav1_2, INDICATOR_AUD_NAV1, 2859, 2944),
    pairedLampRow(indicatorAudNav2_2, INDICATOR_AUD_NAV2, 2920, 2930),
    pairedLampRow(indicatorAudCom1Mic2, INDICATOR_AUD_COM1_MIC, 2923, 2933),
    pairedLampRow(indicatorAudCom2Mic2, INDICATOR_AUD_COM2_MIC, 2922, 2932),
    pairedLampRow(indicatorAudCom3Mic2, INDICATOR_AUD_COM3_MIC, 2921, 2931),
    pairedLampRow(indicatorAudAux2, INDICATOR_AUD_AUX, 2857, 2888),
    pairedLampRow(indicatorAudTelMusic2, INDICATOR_AUD_TEL_MUSIC, 2850, 2942),
    pairedLampRow(indicatorAudMusic2, INDICATOR_AUD_MUSIC, 2864, 2895),
    pairedLampRow(indicatorAudManSq2, INDICATOR_AUD_MAN_SQ, 2865, 2896),
    pairedLampRow(indicatorAudPilot2, INDICATOR_AUD_PILOT, 2861, 2890),
    pairedLampRow(indicatorAudCopilot2, INDICATOR_AUD_COPILOT, 2839, 2892),
    pairedLampRow(indicatorAudPass2, INDICATOR_AUD_PASS, 2862, 2893),
    pairedLampRow(indicatorAudSpkr2, INDICATOR_AUD_SPKR, 2863, 2894),
    pairedLampRow(indicatorLollypop, INDICATOR_LOLLYPOP, 2872, 2885),
    pairedLampRow(annFadecWarnA, ANN_FADEC_WARN_A, 2955, 2957),
    pairedLampRow(annFadecWarnB, ANN_FADEC_WARN_B, 2956, 2958),
    pairedLampRow(annAedCaution, ANN_AED_CAUTION, 2960, 2821),
    pairedLampRow(annCedCaution, ANN_CED_CAUTION, 2837, 2822),
    pairedLampRow(annGlowPlug, ANN_GLOW_PLUG, 2838, 2825),
    pairedLampRow(annAlternatorWarn, ANN_ALTERNATOR_WARN, 2962, 2961),

    breakerRow(cbCom1, CB_COM_1, sel01, 1472, linked),
    breakerRow(cbXpndr, CB_XPNDR, sel01, 1581, linked),
    breakerRow(cbCom2, CB_COM_2, sel01, 1489, linked),
    breakerRow(cbFlaps, CB_FLAPS, sel01, 1403, linked),
    breakerRow(cbFuelPumpL, CB_FUEL_PUMP_L, sel01, 1720, linked),
    breakerRow(cbFuelPumpR, CB_FUEL_PUMP_R, sel01, 1721, linked),
    breakerRow(cbLdgLts, CB_LDG_LTS, sel01, 1715, linked),
    breakerRow(cbPanelLts, CB_PANEL_LTS, sel01, 1713, linked),
    breakerRow(cbAntiIce, CB_ANTI_ICE, sel01, 1706, linked),
    breakerRow(cbLdgGearRelay, CB_LDG_GEAR_RELAY, sel01, 2006, linked),
    breakerRow(cbCom1Nav1Gps, CB_COM1_NAV1_GPS, sel01, 2916, linked),
    breakerRow(cbAdf, CB_ADF, sel01, 2899, linked),
    breakerRow(cbInstIttL, CB_INST_ITT_L, sel01, 1411, linked),
    breakerRow(cbInstIttR, CB_INST_ITT_R, sel01, 1412, linked),
    breakerRow(cbInstFuelflowL, CB_INST_FUELFLOW_L, sel01, 3288, linked),
    breakerRow(cbInstFuelflowR, CB_INST_FUELFLOW_R, sel01, 3289, linked),
    breakerRow(cbStarterRelayL, CB_STARTER_RELAY_L, sel01, 1409, linked),
    breakerRow(cbStarterRelayR, CB_STARTER_RELAY_R, sel01, 1410, linked),
    breakerRow(cbGarminEngineAirframeL, CB_GARMIN_ENGINE_AIRFRAME_L, sel01, 3285, linked),
    breakerRow(cbGarminEngineAirframeR, CB_GARMIN_ENGINE_AIRFRAME_R, sel01, 3284, linked),
    breakerRow(cbEngIgniterL, CB_ENG_IGNITER_L, sel01, 3346, linked),
    breakerRow(cbEngIgniterR, CB_ENG_IGNITER_R, sel01, 3347, linked),
    breakerRow(cbBus1L, CB_BUS_1_L, sel01, 1503, linked),
    breakerRow(cbBus1R, CB_BUS_1_R, sel01, 1504, linked),
    breakerRow(cbBus2L, CB_BUS_2_L, sel01, 1520, linked),
    breakerRow(cbBus2R, CB_BUS_2_R, sel01, 1521, linked),
    breakerRow(cbBus3L, CB_BUS_3_L, sel01, 1712, linked),
    breakerRow(cbBus3R, CB_BUS_3_R, sel01, 1399, linked),
    breakerRow(cbBus4L, CB_BUS_4_L, sel01, 1398, linked),
    breakerRow(cbBus4R, CB_BUS_4_R, sel01, 1400, linked),
    breakerRow(cbAuxFuelPumpL, CB_AUX_FUEL_PUMP_L, sel01, 1391, linked),
    breakerRow(cbAuxFuelPumpR, CB_AUX_FUEL_PUMP_R, sel01, 1392, linked),
    breakerRow(cbFuelCrossfeed, CB_FUEL_CROSSFEED, sel01, 1382, linked),
    breakerRow(cbFirewallFuelCutoffL, CB_FIREWALL_FUEL_CUTOFF_L, sel01, 1386, linked),
    breakerRow(cbFirewallFuelCutoffR, CB_FIREWALL_FUEL_CUTOFF_R, sel01, 1388, linked),
    breakerRow(cbAirCond, CB_AIR_COND, sel01, 2900, linked),
    breakerRow(cbCabinHeat, CB_CABIN_HEAT, sel01, 2903, linked),
    breakerRow(cbOilP, CB_OIL_P, sel0, 1421, linked),
    breakerRow(cbOilP2, CB_OIL_P, sel0, 1422, linked),
    breakerRow(cbOilPressureLeft, CB_OIL_PRESSURE_LEFT, sel0, 1421, linked),
    breakerRow(cbOilPressureRight, CB_OIL_PRESSURE_RIGHT, sel0, 1422, linked),
    breakerRow(cbInstEngTorque, CB_INST_ENG_TORQUE, sel0, 1413, linked),
    breakerRow(cbInstEngTorqueR, CB_INST_ENG_TORQUE_R, sel0, 1414, linked),
    breakerRow(cbN1, CB_N1, sel0, 1417, linked),
    breakerRow(cbN1R, CB_N1_R, sel0, 1418, linked),
    breakerRow(cbElecFlapMotor, CB_ELEC_FLAP_MOTOR, sel01, 3348, linked),
    breakerRow(cbPropTachL, CB_PROP_TACH_L, sel01, 1415, linked),
    breakerRow(cbPropTachR, CB_PROP_TACH_R, sel01, 1416, linked),
    breakerRow(cbElecFlapControl, CB_ELEC_FLAP_CONTROL, sel01, 1404, linked),
    breakerRow(cbElt, CB_ELT, sel01, 2596, linked),
    breakerRow(cbInstLts, CB_INST_LTS, sel01, 1713, linked),
    breakerRow(cbCockpitLts, CB_COCKPIT_LTS, sel01, 2396, linked),
    breakerRow(cbTotInd, CB_TOT_IND, sel01, 2399, linked),
    breakerRow(cbIgnEng, CB_IGN_ENG, sel01, 1407, linked),
    breakerRow(cbStartEng, CB_START_ENG, sel01, 1409, linked),
    breakerRow(cbCautionLts, CB_CAUTION_LTS, sel01, 1467, linked),
    breakerRow(cbIcsPhones, CB_ICS_PHONES, sel01, 2902, linked),
    breakerRow(cbGenField, CB_GEN_FIELD, sel01, 2406, linked),
    breakerRow(cbGenReset, CB_GEN_RESET, sel01, 2407, linked),
    breakerRow(cbUtilityPower, CB_UTILITY_POWER, sel01, 2397, linked),
    breakerRow(cbAltEncoding, CB_ALT_ENCODING, sel01, 2897, linked),
    breakerRow(cbIcsSpkr, CB_ICS_SPKR, sel01, 2898, linked),
    breakerRow(cbFloats, CB_FLOATS, sel01, 2409, linked),
    breakerRow(cbCargoHook, CB_CARGO_HOOK, sel01, 2901, linked),
    breakerRow(cbLdgLtsCont, CB_LDG_LTS_CONT, sel01, 2904, linked),
    breakerRow(cbHydSystem, CB_HYD_SYSTEM, sel01, 2886, linked),
    breakerRow(cbInstrDatV, CB_INSTR_DAT_V, sel01, 2905, linked),
    breakerRow(cbInstrAmps, CB_INSTR_AMPS, sel01, 2906, linked),
    breakerRow(cbIbf, CB_IBF, sel01, 2887, linked),
    breakerRow(cbEngIgnitor, CB_ENG_IGNITOR, sel01, 1407, linked),
    breakerRow(cbFadec, CB_FADEC, sel01, 2908, linked),
    breakerRow(cbPedalStop, CB_PEDAL_STOP, sel01, 2458, linked),
    breakerRow(cbInstEngNg, CB_INST_ENG_NG, sel01, 2909, linked),
    breakerRow(cbInstEngNp, CB_INST_ENG_NP, sel01, 2910, linked),
    breakerRow(cbInstEngNr, CB_INST_ENG_NR, sel01, 2911, linked),
    breakerRow(cbInstEngOilPress, CB_INST_ENG_OIL_PRESS, sel01, 2914, linked),
    breakerRow(cbInstEngOilTemp, CB_INST_ENG_OIL_TEMP, sel01, 2915, linked),
    breakerRow(cbInstXmsnOilPress, CB_INST_XMSN_OIL_PRESS, sel01, 2913, linked),
    breakerRow(cbInstXmsnOilTemp, CB_INST_XMSN_OIL_TEMP, sel01, 2912, linked),
    breakerRow(cbFuelValve, CB_FUEL_VALVE, sel01, 2889, linked),
    breakerRow(cbFuelInstrPress, CB_FUEL_INSTR_PRESS, sel01, 2469, linked),
    breakerRow(cbFuelInstrQty, CB_FUEL_INSTR_QTY, sel01, 2465, linked),

    breakerRow(cbMfd, CB_MFD, sel01, 2008, notLinked),
    breakerRow(cbPfd, CB_PFD, sel01, 2007, notLinked),
    breakerRow(cbAvionicsMaster, CB_AVIONICS_MASTER, sel01, 1438, notLinked),
    breakerRow(cbGpsNav1, CB_GPS_NAV_1, sel01, 1473, notLinked),
    breakerRow(cbGpsNav2, CB_GPS_NAV_2, sel01, 1490, notLinked),
    breakerRow(cbAudioMarker, CB_AUDIO_MARKER, sel01, 1733, notLinked),
    breakerRow(cbAutoPilot, CB_AUTO_PILOT, sel01, 1738, notLinked),
    breakerRow(cbAutoServo, CB_AUTO_SERVO, sel01, 1584, notLinked),
    breakerRow(cbStbyBatt, CB_STBY_BATT, sel01, 1737, notLinked),
    breakerRow(cbFlapsPosInd, CB_FLAPS_POS_IND, sel01, 1705, notLinked),
    breakerRow(cbLdgGear, CB_LDG_GEAR, sel01, 1719, notLinked),
    breakerRow(cbLdgGrPosLts, CB_LDG_GR_POS_LTS, sel01, 1483, notLinked),
    breakerRow(cbStbyHoriz, CB_STBY_HORIZ, sel01, 1732, notLinked),
    breakerRow(cbStallWarn, CB_STALL_WARN, sel01, 1464, notLinked),
    breakerRow(cbLdgWarn, CB_LDG_WARN, sel01, 1736, notLinked),
    breakerRow(cbPitotHeat, CB_PITOT_HEAT, sel01, 1718, notLinked),
    breakerRow(cbNavLts, CB_NAV_LTS, sel01, 1717, notLinked),
    breakerRow(cbTaxiLts, CB_TAXI_LTS, sel01, 1716, notLinked),
    breakerRow(cbLdgTaxiLts, CB_LDG_TAXI_LTS, sel01, 2042, notLinked),
    breakerRow(cbStrobeLts, CB_STROBE_LTS, sel01, 1714, notLinked),
    breakerRow(cbHourMeter, CB_HOUR_METER, sel01, 1734, notLinked),
    breakerRow(cbClock, CB_CLOCK, sel01, 1735, notLinked),
    breakerRow(cbAudioPanel, CB_AUDIO_PANEL, sel01, 1707, notLinked),
    breakerRow(cbPropDeice, CB_PROP_DEICE, sel01, 1401, notLinked),
    breakerRow(cbAlt1, CB_ALT_1, sel01, 2043, notLinked),
    breakerRow(cbAlt2, CB_ALT_2, sel01, 2044, notLinked),
    breakerRow(cbBatt1, CB_BATT_1, sel01, 2045, notLinked),
    breakerRow(cbBatt2, CB_BATT_2, sel01, 2046, notLinked),
    breakerRow(cbCabinLtsPwr, CB_CABIN_LTS_PWR, sel01, 2603, notLinked),
    breakerRow(cbEbus3, CB_EBUS3, sel0, 1712, notLinked),
    breakerRow(cbEbus3Sel1, CB_EBUS3, sel1, 1399, notLinked),
    breakerRow(cbEbus4, CB_EBUS4, sel0, 1398, notLinked),
    breakerRow(cbEbus4Sel1, CB_EBUS4, sel1, 1400, notLinked),
    breakerRow(cbEbus1, CB_EBUS1, sel0, 1503, notLinked),
    breakerRow(cbEbus1Sel1, CB_EBUS1, sel1, 1504, bareView),
    breakerRow(cbEbus2, CB_EBUS2, sel0, 1520, notLinked),
    breakerRow(cbEbus2Sel1, CB_EBUS2, sel1, 1521, notLinked),
    breakerRow(cbElecGenControl, CB_ELEC_GEN_CONTROL, sel0, 1502, notLinked),
    breakerRow(cbElecGenControlR, CB_ELEC_GEN_CONTROL_R, sel1, 1519, notLinked),
    breakerRow(cbTrimElv, CB_TRIM_ELV, sel01, 1499, notLinked),
    breakerRow(cbWarnsLandingGearPower, CB_WARNS_LANDING_GEAR_POWER, sel01, 1466, notLinked),
    breakerRow(cbWarnsLandingGearInd, CB_WARNS_LANDING_GEAR_IND, sel01, 1483, notLinked),
    breakerRow(cbAdc, CB_ADC, sel01, 2585, notLinked),
    breakerRow(cbAltField, CB_ALT_FIELD, sel01, 2586, notLinked),
    breakerRow(cbStallHeat, CB_STALL_HEAT, sel01, 2587, notLinked),
    breakerRow(cbPitotHeatR, CB_PITOT_HEAT_R, sel01, 2588, notLinked),
    breakerRow(cbPfd2, CB_PFD_2, sel01, 2589, notLinked),
    breakerRow(cbIceVane, CB_ICE_VANE, sel01, 2590, notLinked),
    breakerRow(cbEngAfmInst, CB_ENG_AFM_INST, sel01, 2591, notLinked),
    breakerRow(cbEngGauges, CB_ENG_GAUGES, sel01, 2592, notLinked),
    breakerRow(cbIceInspLights, CB_ICE_INSP_LIGHTS, sel01, 2593, notLinked),
    breakerRow(cbAudio2, CB_AUDIO_2, sel01, 2594, notLinked),
    breakerRow(cbTrimRdr, CB_TRIM_RDR, sel01, 2597, notLinked),
    breakerRow(cbTrimAil, CB_TRIM_AIL, sel01, 2598, notLinked),
    breakerRow(cbYawDamp, CB_YAW_DAMP, sel01, 2599, notLinked),
    breakerRow(cbOverspeedGov, CB_OVERSPEED_GOV, sel01, 2600, notLinked),
    breakerRow(cbLowFuelWarn, CB_LOW_FUEL_WARN, sel01, 2601, notLinked),
    breakerRow(cbAuxFuelPump, CB_AUX_FUEL_PUMP, sel01, 2602, notLinked),
    breakerRow(cbAhrs, CB_AHRS, sel01, 2604, notLinked),
    breakerRow(cbGps, CB_GPS, sel01, 1526, notLinked),
    breakerRow(cbDc500, CB_DC_500, sel01, 2390, notLinked),
    breakerRow(cbSas, CB_SAS, sel01, 2393, notLinked),
    breakerRow(cbEngHeat, CB_ENG_HEAT, sel01, 2410, notLinked),
    breakerRow(cbNightscannerCont, CB_NIGHTSCANNER_CONT, sel01, 2395, notLinked),
    breakerRow(cbNightscannerPwr, CB_NIGHTSCANNER_PWR, sel01, 2394, notLinked),
    breakerRow(cbStereo, CB_STEREO, sel01, 2392, notLinked),
    breakerRow(cbCelTel, CB_CEL_TEL, sel01, 2391, notLinked),
    breakerRow(cbCom2Nav2, CB_COM2_NAV2, sel01, 1490, notLinked),

    breakerRow(cbMfdStallWarn, CB_MFD_STALL_WARN, sel01, noView),
    breakerRow(cbCom2Nav2Gps, CB_COM2_NAV2_GPS, sel01, noView),
    breakerRow(cbEngPropSync, CB_ENG_PROP_SYNC, sel01, noView),
    breakerRow(cbWarnStallApElt, CB_WARN_STALL_AP_ELT, sel01, noView),
    breakerRow(cbNav1, CB_NAV1, sel01, noView),
    breakerRow(cbNav2, CB_NAV2, sel01, noView),
    breakerRow(cbBeaconLts, CB_BEACON_LTS, sel01, noView),
    breakerRow(cbBusAvn1, CB_BUS_AVN_1, sel01, noView),
    breakerRow(cbBusAvn2, CB_BUS_AVN_2, sel01, noView),
    breakerRow(cbAdcAhrsEss, CB_ADC_AHRS_ESS, sel01, noView),
    breakerRow(cbPfdEss, CB_PFD_ESS, sel01, noView),
    breakerRow(cbNav1Ess, CB_NAV1_ESS, sel01, noView),
    breakerRow(cbAdcAhrs, CB_ADC_AHRS, sel01, noView),
    breakerRow(cbStdbyIndLts, CB_STDBY_IND_LTS, sel01, noView),
    breakerRow(cbFis, CB_FIS, sel01, noView),
    breakerRow(cbAvionicsDme, CB_AVIONICS_DME, sel01, noView),
    breakerRow(cbAnnunciatorLights, CB_ANNUNCIATOR_LIGHTS, sel01, noView),
    breakerRow(cbAfrSensorL, CB_AFR_SENSOR_L, sel01, noView),
    breakerRow(cbAfrSensorR, CB_AFR_SENSOR_R, sel01, noView),
    breakerRow(cbRadar, CB_RADAR, sel01, noView),
    breakerRow(cbStormScope, CB_STORM_SCOPE, sel01, noView),
    breakerRow(cbTrafficAlert, CB_TRAFFIC_ALERT, sel01, noView),
    breakerRow(cbDataLink, CB_DATA_LINK, sel01, noView),
    breakerRow(cbAp, CB_AP, sel01, noView),
    breakerRow(cbAltWarn, CB_ALT_WARN, sel01, noView),
    breakerRow(cbCedAed, CB_CED_AED, sel01, noView),
    breakerRow(cbFadecB, CB_FADEC_B, sel01, noView),
    breakerRow(cbSkyTrax, CB_SKY_TRAX, sel01, noView),
    breakerRow(cbAutoFeather, CB_AUTO_FEATHER, sel01, noView),
    breakerRow(cbCabinPressControl, CB_CABIN_PRESS_CONTROL, sel01, noView),
    breakerRow(cbBleedAirControlL, CB_BLEED_AIR_CONTROL_L, sel01, noView),
    breakerRow(cbBleedAirControlR, CB_BLEED_AIR_CONTROL_R, sel01, noView),
    breakerRow(cbFireDetect, CB_FIRE_DETECT, sel01, noView),
    breakerRow(cbBusTiePwrL, CB_BUS_TIE_PWR_L, sel01, noView),
    breakerRow(cbBusTiePwrR, CB_BUS_TIE_PWR_R, sel01, noView),
    breakerRow(cbBusTiePwrBat, CB_BUS_TIE_PWR_BAT, sel01, noView),
    breakerRow(cbAfcsServo, CB_AFCS_SERVO, sel01, noView),
    breakerRow(cbAirCondBlower, CB_AIR_COND_BLOWER, sel01, noView),
    breakerRow(cbPfdFan, CB_PFD_FAN, sel01, noView),
    breakerRow(cbAvionicsFan, CB_AVIONICS_FAN, sel01, noView),
    breakerRow(cbIceVaneR, CB_ICE_VANE_R, sel01, noView),
};

// Adds up the views of the table at compile time, so that the storage below follows the table when
// a row is added or removed, with no number to update by hand.
constexpr std::size_t countViews() {
    std::size_t total = 0;
    // The share of a row varies: encoderCrsDg adds 3, a bearing pointer 2, a paired lamp with
    // noLamp 1 and a noView breaker 0. The sum is therefore neither the number of rows nor the
    // number of distinct controls.
    for (const BindingRow& each : rows) total += each.viewCount;
    return total;
}

// One object for each view of each row, not for each control: the coarse and fine rows of control
// 1162 take one each. The table is constant, so whatever changes at run time about a view has to
// live here. The array is static, so pointers to its elements stay valid while the program runs.
GuiControlView views[countViews()];

}  // namespace

// A read-only window on the static table. Nothing is copied, the span stays valid for the life of
// the program, and the rows come in the order written above.
std::span<const BindingRow> bindingTable() { return rows; }
// Hands out the writable array itself, so a change made through one span is seen through the
// others. Its length is the sum of viewCount over bindingTable(), which lets a caller walk both in
// step by moving on viewCount elements for each row.
std::span<GuiControlView> boundViews() { return views; }

}  // namespace axo::testgui
