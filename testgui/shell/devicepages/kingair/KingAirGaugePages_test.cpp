// The King Air gauge pages on the recording layer with the model's routines
// on a scripted library: the slider and typed-value mapping with a minimum
// of 0 and above 0, the limit readings (per page, mode and selector), the
// lamp toggles the pages share, the constructors' steps and the
// temperature presets' raw commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"
#include "testgui/shell/devicepages/kingair/CKingAirOverheadGauges.h"
#include "testgui/shell/devicepages/kingair/COutsideAirTemp.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// The number beside each product is the dialog id by which the tests fetch that page's window.
constexpr int kCopilotLeftProduct = 0xD053;  // dialog 238
constexpr int kFuelControlProduct = 0xD058;  // 239 (layout 0)
constexpr int kOverheadProduct = 0xD057;     // 250 (layout 0)
constexpr int kCopilotRightProduct = 0xD054;  // 251
constexpr int kOutsideAirProduct = 0xD066;    // 261

// The 25 is the array capacity GaugePage passes with each read (kLimitCapacity); changing it there
// breaks the expectations built with this helper.
std::string limitsRead(int selector, int item) { return formatText("GetAnalogDisplayLimits(%d, %d, 25)", selector, item); }
// The third argument is the constant 0 that sendGaugeValue passes ahead of the value.
std::string segment(int selector, int item, int value) {
    return formatText("SetAnalogDisplaySegment(%d, %d, 0, %d)", selector, item, value);
}

// Drives gauge pages the way a user does, by placing a slider or typing and then firing the
// control's event. The helpers return the library calls recorded during that one action, so calls
// made while the page was being built do not mix into the expectations.
class KingAirGaugeTest : public DevicePageTest {
protected:
    // The page of that dialog id in place of the one the product's row names.
    void startWithPage(int product, int dialogId) {
        // The lambda ignores its argument and makes the requested page, so a page can be tested on
        // a panel that would normally bring up a different one.
        startWith({product}, [this, dialogId](int) { return makeDevicePage(dialogId, dialog->pageServices()); });
    }
    // Takes the first page, so the test must have started with a product that has one; front() on
    // an empty list is undefined.
    CAXODialog& pageObject() { return *manager().pages().front(); }
    GaugePage& gaugePage() { return dynamic_cast<GaugePage&>(pageObject()); }

    // The position is set before the event is fired because sliderReleased reads it back from the
    // window rather than from the notification.
    std::vector<std::string> released(int dialogId, int slider, int position) {
        return callsOf([&] {
            page(dialogId).setSliderPosition(slider, position);
            page(dialogId).fire(slider, gui::ControlEvent::SliderReleased, position);
        });
    }
    // Typing alone sends nothing; the value is read from the edit box when the "Set Value" button
    // is clicked.
    std::vector<std::string> typed(int dialogId, int edit, int button, std::string_view text) {
        return callsOf([&] {
            page(dialogId).userType(edit, text);
            page(dialogId).fire(button, gui::ControlEvent::Clicked);
        });
    }
};

// The left fuel gauge (selector 0): slider 2976, "Set Value" 2978, edit
// 2977, value box 1384. Position p stands for maximum + minimum - p.
TEST_F(KingAirGaugeTest, SliderAndTypedValueMapOntoTheLimits) {
    enum Kind { Slider, Typed };
    // A Slider case uses position and a Typed case uses text; the other field is a filler. Text
    // such as "abc" counts as 0, so its outcome depends on the limits: with 0 to 100 it is sent
    // and the slider goes to 100 + 0 - 0 = 100, while with 10 to 110 it lies below the minimum and
    // the box shows ERROR.
    const struct {
        const char* name;
        int minimum, maximum;
        Kind kind;
        int position;
        const char* text;
        std::vector<std::string> sent;
        const char* shown;
        gui::ColourRef colour;
        int sliderAfter;  // -1: not moved
    } cases[] = {
        {"minimum 0, slider at 30", 0, 100, Slider, 30, "", {segment(0, 15, 70)}, "70", offGrey, -1},
        {"minimum 0, typed 70", 0, 100, Typed, 0, "70", {segment(0, 15, 70)}, "70", offGrey, 30},
        {"minimum 0, typed 101", 0, 100, Typed, 0, "101", {}, "ERROR", red, -1},
        {"minimum 0, text is 0", 0, 100, Typed, 0, "abc", {segment(0, 15, 0)}, "0", offGrey, 100},
        {"minimum 10, slider at its top", 10, 110, Slider, 10, "", {segment(0, 15, 110)}, "110", offGrey, -1},
        {"minimum 10, slider at its bottom", 10, 110, Slider, 110, "", {segment(0, 15, 10)}, "10", offGrey, -1},
        {"minimum 10, slider at 30", 10, 110, Slider, 30, "", {segment(0, 15, 90)}, "90", offGrey, -1},
        {"minimum 10, typed 10", 10, 110, Typed, 0, "10", {segment(0, 15, 10)}, "10", offGrey, 110},
        {"minimum 10, typed 90", 10, 110, Typed, 0, "90", {segment(0, 15, 90)}, "90", offGrey, 30},
        {"minimum 10, typed 5", 10, 110, Typed, 0, "5", {}, "ERROR", red, -1},
        {"minimum 10, typed 111", 10, 110, Typed, 0, "111", {}, "ERROR", red, -1},
        {"minimum 10, text is 0", 10, 110, Typed, 0, "x", {}, "ERROR", red, -1},
        {"no limits, slider", 0, 0, Slider, 30, "", {}, "", gui::ColourRef{}, -1},
        {"no limits, typed", 0, 0, Typed, 0, "5", {}, "", gui::ColourRef{}, -1},
    };
    for (const auto& gauge : cases) {
        SCOPED_TRACE(gauge.name);
        // The old dialog goes before the scripted library is changed, so that each case starts
        // with a new page and no limits or sent values from the case before.
        dialog.reset();
        vormel.setDisplayLimits(ANALOG_DISPLAY_FUEL_GAUGE, {{gauge.minimum, gauge.maximum}});
        // A gauge without limits is scripted as an empty list, so that the read itself gives
        // nothing instead of giving a pair of zeros.
        if (gauge.minimum == 0 && gauge.maximum == 0) vormel.setDisplayLimits(ANALOG_DISPLAY_FUEL_GAUGE, {});
        vormel.slots.fill(-1);
        startWith({kFuelControlProduct});
        gui::RecordingWindow& window = page(239);
        // Range and labels are set by a successful read alone, so there is nothing to compare when
        // no limits were given.
        if (gauge.minimum != 0 || gauge.maximum != 0) {
            EXPECT_EQ(window.control(2976)->minimum, gauge.minimum);
            EXPECT_EQ(window.control(2976)->maximum, gauge.maximum);
            EXPECT_EQ(shownText(window, 2979), std::to_string(gauge.minimum));
            EXPECT_EQ(shownText(window, 2980), std::to_string(gauge.maximum));
        }
        // Taken before the action, so that a refused value can be shown to leave the slider
        // exactly where it stood.
        const int before = window.control(2976)->position;
        const std::vector<std::string> calls = gauge.kind == Slider ? released(239, 2976, gauge.position)
                                                                    : typed(239, 2977, 2978, gauge.text);
        // Compares the segment commands alone; other library calls made on the way do not matter
        // here.
        EXPECT_EQ(callsStartingWith("SetAnalogDisplaySegment"), gauge.sent);
        EXPECT_EQ(shownText(window, 1384), gauge.shown);
        // An empty text means the value box was not painted, so it has no colour to check.
        if (*gauge.shown) {
            EXPECT_EQ(shownColour(window, 1384), gauge.colour);
        }
        // In a Slider case the test itself placed the slider, so its position says nothing about
        // the page.
        if (gauge.kind == Typed) {
            EXPECT_EQ(window.control(2976)->position, gauge.sliderAfter == -1 ? before : gauge.sliderAfter);
        }
    }
}

// Pins the selector and item of each gauge. The two fuel gauges share an item and differ in
// selector, as do the two load meters, so a mixed-up selector would move the neighbouring gauge.
// Some slider ids, such as 2976, occur on more than one dialog, which is why each row names its
// dialog as well.
TEST_F(KingAirGaugeTest, EachGaugeReadsAndSendsOnItsSelectorAndItem) {
    const struct {
        const char* name;
        int product, dialogId;
        int slider;
        int selector, item;
    } gauges[] = {
        {"fuel left", kFuelControlProduct, 239, 2976, 0, ANALOG_DISPLAY_FUEL_GAUGE},
        {"fuel right", kFuelControlProduct, 239, 2971, 1, ANALOG_DISPLAY_FUEL_GAUGE},
        {"overhead load meter 1", kOverheadProduct, 250, 3269, 0, ANALOG_DISPLAY_GEN_LOAD_GAUGE},
        {"overhead load meter 2", kOverheadProduct, 250, 2977, 1, ANALOG_DISPLAY_GEN_LOAD_GAUGE},
        {"overhead battery amps", kOverheadProduct, 250, 2978, 0, ANALOG_DISPLAY_BATT_AMP_GAUGE},
        {"cabin air temperature", kCopilotRightProduct, 251, 3274, 0, ANALOG_DISPLAY_CABIN_AIR_TEMP_GAUGE},
        {"vacuum", kCopilotRightProduct, 251, 2971, 0, ANALOG_DISPLAY_GYRO_SUCTN_GAUGE},
        {"pneumatics", kCopilotRightProduct, 251, 2976, 0, ANALOG_DISPLAY_PNEUMTC_PRESS_GAUGE},
        {"oxygen", kCopilotRightProduct, 251, 2981, 0, ANALOG_DISPLAY_OXY_PRESS_GAUGE},
    };
    for (const auto& gauge : gauges) {
        SCOPED_TRACE(gauge.name);
        dialog.reset();
        vormel.slots.fill(-1);
        // Set before the start so that the page already holds limits when the slider is released;
        // position 25 then stands for 100 + 0 - 25 = 75.
        vormel.setDisplayLimits(static_cast<std::uint16_t>(gauge.item), {{0, 100}});
        startWith({gauge.product});
        const auto reads = callsOf([&] { pageObject().refreshFromDevices(); });
        EXPECT_THAT(reads, Contains(limitsRead(gauge.selector, gauge.item)));
        EXPECT_THAT(released(gauge.dialogId, gauge.slider, 25), ElementsAre(segment(gauge.selector, gauge.item, 75)));
        // Takes the limits away again, so that the next row depends on its own item's limits
        // alone.
        vormel.setDisplayLimits(static_cast<std::uint16_t>(gauge.item), {});
    }
}

// The overhead panel (another page) shows the left fuel gauge too, between
// other ends: the fuel-control page shows its own panel's ends and moves its
// own gauge alone (position 20 stands for 50 + -50 - 20 = -20).
TEST_F(KingAirGaugeTest, AGaugeAnotherPagesPanelShowsTooTakesTheOwnPanelsEnds) {
    // Makes the overhead panel a carrier of the fuel gauge too; otherwise its limits could not
    // compete with those of the fuel-control panel.
    vormel.setSupported(CLASS_ANALOG_DISPLAY, 0, ANALOG_DISPLAY_FUEL_GAUGE);
    vormel.setDisplayLimits(ANALOG_DISPLAY_FUEL_GAUGE, {{0, 100}, {-50, 50}});  // device 0's, then device 1's
    startWith({kOverheadProduct, kFuelControlProduct});
    gui::RecordingWindow& window = page(239);
    EXPECT_EQ(window.control(2976)->minimum, -50);
    EXPECT_EQ(window.control(2976)->maximum, 50);
    EXPECT_EQ(shownText(window, 2979), "-50");
    EXPECT_EQ(shownText(window, 2980), "50");
    vormel.sent.clear();
    // With two panels carrying the gauge, the value must not go out through the library's general
    // call. It is expected as a raw command to device 1, the fuel-control panel, and to no other
    // device.
    EXPECT_THAT(released(239, 2976, 20), Not(Contains(HasSubstr("SetAnalogDisplaySegment"))));
    const HidCommand command = analogDisplayCommand(0, ANALOG_DISPLAY_FUEL_GAUGE, -20);
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{1, std::vector<std::uint8_t>(command.bytes.begin(), command.bytes.end())}));
}

// Follows the page from having no limits to having read them. A read that gives nothing must be
// tried again at the next showing, while one that succeeds ends the reading, unlike the plain
// GaugePage, which reads at each refresh.
TEST_F(KingAirGaugeTest, TheCopilotLeftPageReadsThePropAmmeterUntilAReadGivesLimits) {
    startWith({kCopilotLeftProduct});
    gui::RecordingWindow& window = page(238);
    // No limits yet: nothing is sent, and the next showing asks again.
    EXPECT_THAT(released(238, 2966, 30), IsEmpty());
    vormel.setDisplayLimits(ANALOG_DISPLAY_PROP_AMPS_GAUGE, {{0, 100}});
    // ElementsAre demands exactly one read, so a refresh that asked twice would fail here.
    EXPECT_THAT(callsOf([&] { pageObject().refreshFromDevices(); }),
                ElementsAre(limitsRead(0, ANALOG_DISPLAY_PROP_AMPS_GAUGE)));
    EXPECT_EQ(window.control(2966)->maximum, 100);
    // Item 14 on selector 0: position 30 stands for 100 + 0 - 30 = 70.
    EXPECT_THAT(released(238, 2966, 30), ElementsAre(segment(0, 14, 70)));
    EXPECT_EQ(shownText(window, 1381), "70");
    EXPECT_THAT(typed(238, 2970, 2969, "70"), ElementsAre(segment(0, 14, 70)));
    EXPECT_EQ(window.control(2966)->position, 30);
    // Once read, never again in this run.
    EXPECT_THAT(callsOf([&] { pageObject().refreshFromDevices(); }), IsEmpty());
}

// The read-once mark belongs to the panel: the panel plugged in again gets
// its page back from aside, which reads the ammeter's limits again.
TEST_F(KingAirGaugeTest, ACopilotLeftPanelPluggedInAgainReadsThePropAmmeterAgain) {
    vormel.setDisplayLimits(ANALOG_DISPLAY_PROP_AMPS_GAUGE, {{0, 100}});
    startWith({kCopilotLeftProduct});
    EXPECT_THAT(callsOf([&] { pageObject().refreshFromDevices(); }), IsEmpty());  // read when it was made
    // The manager drops the page while the library still knows the device, and only then is the
    // device taken out of the library.
    manager().removeDevice(0);
    vormel.RemoveDevice(0);
    // Checked before plugging in again, so that the read below must come from the page being
    // brought back and not from one that never left.
    ASSERT_TRUE(manager().pages().empty());
    const int index = vormel.plug(kCopilotLeftProduct);
    EXPECT_THAT(callsOf([&] { manager().addDialogsForDevice(index, 0); }),
                Contains(limitsRead(0, ANALOG_DISPLAY_PROP_AMPS_GAUGE)));
    EXPECT_THAT(released(238, 2966, 30), ElementsAre(segment(0, 14, 70)));
}

// The lamps' flags live in the shared panel state, not in the page, and the constructor toggles
// them. The first page therefore switches both lamps on, from 0 to 1, and a second page of the
// same class switches them off again.
TEST_F(KingAirGaugeTest, CopilotLeftPagesToggleTheSharedLampsWhereSupported) {
    vormel.setSupported(7, 0, INDICATOR_PROP_SYNC);
    vormel.setSupported(7, 0, INDICATOR_STANDBY_BATTERY);
    startWith({kCopilotLeftProduct});
    gui::RecordingWindow& window = page(238);
    EXPECT_EQ(shownColour(window, 1042), yellow);
    EXPECT_EQ(shownColour(window, 1043), yellow);
    const PanelFlags& flags = dialog->pageServices().state.panels;
    EXPECT_EQ(flags.propSyncLampOn, 1);
    // A second page of the class toggles them off again.
    const auto second = callsOf([&] { makeDevicePage(238, dialog->pageServices()); });
    // Pins the order too: the lamp with id 109 is toggled before the one with id 78.
    EXPECT_THAT(second, ElementsAre("TurnOffIndicator(0, 109)", "TurnOffIndicator(0, 78)"));
    // The window was fetched before the second page was made, yet its lamp goes grey, because the
    // lamp follows the shared state.
    EXPECT_EQ(shownColour(window, 1042), offGrey);
    EXPECT_THAT(clicked(238, 2872), ElementsAre("TurnOnIndicator(0, 109)"));
    EXPECT_THAT(clicked(238, 2873), ElementsAre("TurnOnIndicator(0, 78)"));
    EXPECT_EQ(shownColour(window, 1043), yellow);
}

// No indicator is marked as supported here, so both the constructor and the click leave the flag
// at 0 and send nothing.
TEST_F(KingAirGaugeTest, UnsupportedLampsStayAsTheyAre) {
    startWith({kCopilotLeftProduct});
    EXPECT_THAT(clicked(238, 2872), IsEmpty());
    EXPECT_EQ(dialog->pageServices().state.panels.propSyncLampOn, 0);
}

// Clicks on the fuel-control page must work the copilot-left page's lamps. The expected commands
// carry 0, because making the copilot-left page has already switched both lamps on.
TEST_F(KingAirGaugeTest, NoTransferButtonsToggleTheCopilotLeftLamps) {
    vormel.setSupported(7, 0, INDICATOR_PROP_SYNC);
    vormel.setSupported(7, 0, INDICATOR_STANDBY_BATTERY);
    startWith({kFuelControlProduct, kCopilotLeftProduct});
    // The two pages' panels get the lamp, each by itself.
    const auto bothPanelsGet = [&](std::uint16_t indicator) {
        const HidCommand off = indicatorCommand(0, indicator, 0);
        const std::vector<std::uint8_t> bytes(off.bytes.begin(), off.bytes.end());
        // Both panels must get the command once each, in either order.
        return UnorderedElementsAre(Pair(0, bytes), Pair(1, bytes));
    };
    vormel.sent.clear();
    // No library call is recorded; the commands show up in vormel.sent as bytes for single
    // devices.
    EXPECT_THAT(clicked(239, 1378), IsEmpty());
    EXPECT_THAT(vormel.sent, bothPanelsGet(INDICATOR_PROP_SYNC));
    EXPECT_EQ(shownColour(page(238), 1042), offGrey);
    vormel.sent.clear();
    EXPECT_THAT(clicked(239, 1379), IsEmpty());
    EXPECT_THAT(vormel.sent, bothPanelsGet(INDICATOR_STANDBY_BATTERY));
    EXPECT_EQ(shownColour(page(238), 1043), offGrey);
}

// The radios of a meter choose between its load and volt items. A click must switch the mode and
// read the limits of the new item at once, because the two items have different ranges.
TEST_F(KingAirGaugeTest, OverheadModeRadiosChooseTheGaugeItem) {
    vormel.setDisplayLimits(ANALOG_DISPLAY_GEN_VOLT_GAUGE, {{0, 30}});
    vormel.setDisplayLimits(ANALOG_DISPLAY_GEN_LOAD_GAUGE, {{0, 100}});
    startWith({kOverheadProduct});
    auto& overhead = dynamic_cast<CKingAirOverheadGauges&>(pageObject());
    // Each meter has its own pair of radios, and both start on the load item.
    EXPECT_EQ(page(250).checkedRadioButton(3271, 3272), 3271);
    EXPECT_EQ(page(250).checkedRadioButton(3273, 3274), 3273);
    EXPECT_THAT(clicked(250, 3272), ElementsAre(limitsRead(0, ANALOG_DISPLAY_GEN_VOLT_GAUGE)));
    EXPECT_EQ(overhead.loadMeter1(), 0);
    EXPECT_EQ(page(250).checkedRadioButton(3271, 3272), 3272);
    EXPECT_EQ(page(250).control(3269)->maximum, 30);
    // The slider now works on the volt range: 30 + 0 - 10 = 20. With the load limits still held,
    // the same position would have sent 90.
    EXPECT_THAT(released(250, 3269, 10), ElementsAre(segment(0, ANALOG_DISPLAY_GEN_VOLT_GAUGE, 20)));
    // The second pair addresses selector 1, which shows that the two meters switch independently.
    EXPECT_THAT(clicked(250, 3274), ElementsAre(limitsRead(1, ANALOG_DISPLAY_GEN_VOLT_GAUGE)));
    EXPECT_THAT(clicked(250, 3273), ElementsAre(limitsRead(1, ANALOG_DISPLAY_GEN_LOAD_GAUGE)));
}

// Meter 1 of the B200 overhead page (value box 3256, edit 3257, "Set
// Value" 3264): a switch of the meter's kind shows what was sent to that
// kind, never the other kind's value.
TEST_F(KingAirGaugeTest, AMeterSwitchedToTheOtherKindShowsThatKindsValue) {
    // The ranges are chosen so that the load value 60 lies outside the volt range of 20 to 32; a
    // value carried over to the wrong kind would show.
    vormel.setDisplayLimits(ANALOG_DISPLAY_GEN_LOAD_GAUGE, {{10, 110}});
    vormel.setDisplayLimits(ANALOG_DISPLAY_GEN_VOLT_GAUGE, {{20, 32}});
    startWith({kOverheadProduct});
    EXPECT_THAT(typed(250, 3257, 3264, "60"), ElementsAre(segment(0, ANALOG_DISPLAY_GEN_LOAD_GAUGE, 60)));
    EXPECT_EQ(shownText(page(250), 3256), "60");
    // The steps build on each other. The first switch to volts finds nothing sent and blanks the
    // box; then 25 is sent, the switch back to load brings up 60 again, and the last switch to
    // volts brings up 25.
    const struct {
        int radio;
        const char* typed;  // then sent, when not null
        const char* shown;
    } steps[] = {
        {3272, nullptr, ""}, {3272, "25", "25"}, {3271, nullptr, "60"}, {3272, nullptr, "25"},
    };
    for (const auto& step : steps) {
        page(250).fire(step.radio, gui::ControlEvent::Clicked);
        if (step.typed) typed(250, 3257, 3264, step.typed);
        EXPECT_EQ(shownText(page(250), 3256), step.shown) << step.radio << " " << (step.typed ? step.typed : "");
    }
    EXPECT_EQ(page(250).control(3269)->position, 20 + 32 - 25) << "the slider stands at the volt meter's value";
}

// Making a page must read its gauges in a fixed order, including the repeated read of item 28 on
// dialog 258. No limits are scripted, so the reads give nothing, but they are recorded all the
// same.
TEST_F(KingAirGaugeTest, OverheadConstructorsReadTheirGauges) {
    const struct {
        int dialogId;
        std::vector<std::string> reads;
        const char* logLine;
        const char* notLogged;
    } pages[] = {
        {250, {limitsRead(0, 9), limitsRead(1, 9)}, nullptr, "Constructor"},
        {252, {limitsRead(0, 9), limitsRead(1, 9), limitsRead(0, 18)}, "C90 Constructor", "C90B"},
        {258,
         {limitsRead(0, 9), limitsRead(1, 9), limitsRead(0, 18), limitsRead(0, 28), limitsRead(0, 28)},
         "C90B Constructor",
         "C90 Constructor"},
    };
    for (const auto& overhead : pages) {
        SCOPED_TRACE(overhead.dialogId);
        dialog.reset();
        vormel.slots.fill(-1);
        startWith({kOverheadProduct});
        // The dialogs are made directly on the services of one running program, so the recorded
        // calls are those of the constructor alone.
        const auto calls = callsOf([&] { makeDevicePage(overhead.dialogId, dialog->pageServices()); });
        EXPECT_EQ(calls, overhead.reads);
        const std::string log = logText();
        if (overhead.logLine) {
            EXPECT_THAT(log, HasSubstr(overhead.logLine));
        }
        // "C90 Constructor" is not part of "C90B Constructor", so the two checks together tell
        // which class wrote the log line.
        EXPECT_THAT(log, Not(HasSubstr(overhead.notLogged)));
    }
}

TEST_F(KingAirGaugeTest, AcFrequencyRadiosOnlyOnTheC90BAndGaugeFourKeepsItsIdsElsewhere) {
    vormel.setDisplayLimits(ANALOG_DISPLAY_AC_VOLTS, {{0, 130}});
    // The product's own page is dialog 250, so dialog 258 has to be asked for by id.
    startWithPage(kOverheadProduct, 258);
    auto& overhead = dynamic_cast<CKingAirOverheadGauges&>(pageObject());
    EXPECT_EQ(overhead.acFreqMode(), 1);
    EXPECT_EQ(page(258).checkedRadioButton(3275, 3276), 3275);
    // Switching the mode reads the limits of the item that mode 0 addresses, just as the load and
    // volt radios do.
    EXPECT_THAT(clicked(258, 3276), ElementsAre(limitsRead(0, ANALOG_DISPLAY_AC_VOLTS)));
    EXPECT_EQ(overhead.acFreqMode(), 0);
    // 3271 is gauge 4's value box here: a click on it is no radio.
    EXPECT_THAT(clicked(258, 3271), IsEmpty());
    // Still at its starting value, so the click on 3271 did not reach the load meter's radio
    // action, which on dialog 250 has that same id.
    EXPECT_EQ(overhead.loadMeter1(), 1);
}

// The first half makes the page directly, to see its constructor's reads in order; the second half
// starts over with the copilot-right panel itself, so that the button has a device to act on.
TEST_F(KingAirGaugeTest, CopilotRightReadsItsGaugesInOrderAndTogglesTheHobbs) {
    startWith({kOverheadProduct});
    const auto calls = callsOf([&] { makeDevicePage(251, dialog->pageServices()); });
    EXPECT_THAT(calls, ElementsAre(limitsRead(0, 6), limitsRead(0, 7), limitsRead(0, 5), limitsRead(0, 4)));
    dialog.reset();
    vormel.slots.fill(-1);
    startWith({kCopilotRightProduct});
    EXPECT_THAT(logText(), HasSubstr("DoDataExchange"));
    // The same button switches on and then off, and the label at 2952 must follow with text as
    // well as colour.
    EXPECT_THAT(clicked(251, 2872), ElementsAre("SetActuator(0, 3, 1)"));
    EXPECT_EQ(shownText(page(251), 2952), "ON");
    EXPECT_EQ(shownColour(page(251), 2952), green);
    EXPECT_THAT(clicked(251, 2872), ElementsAre("SetActuator(0, 3, 0)"));
    EXPECT_EQ(shownText(page(251), 2952), "OFF");
}

TEST_F(KingAirGaugeTest, TemperaturePresetsSendTheirRawCommandToThePagesDevice) {
    startWith({0xD001, kOutsideAirProduct});  // another panel first: the page's device is index 1
    // The bytes are written out again instead of being taken from temperaturePresets(), so that an
    // accidental change to that table fails here.
    const struct {
        int controlId;
        std::vector<std::uint8_t> bytes;
    } presets[] = {
        {3352, {0x0C, 0x00, 0x14, 0x00, 0x00, 0xE0, 0x40, 0x00, 0xE0, 0x40}},
        {2841, {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF0, 0x00, 0x00, 0xE0, 0x18}},
        {2842, {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF0, 0x32, 0x00, 0xF0, 0x00}},
        {2843, {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF1, 0x20, 0x00, 0xF0, 0x49}},
    };
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.controlId);
        vormel.sent.clear();
        page(261).fire(preset.controlId, gui::ControlEvent::Clicked);
        // Exactly one command: sending to device 0 as well would fail, even if device 1 got the
        // right bytes.
        ASSERT_EQ(vormel.sent.size(), 1u);
        EXPECT_EQ(vormel.sent[0].first, 1);
        EXPECT_EQ(vormel.sent[0].second, preset.bytes);
    }
}

TEST_F(KingAirGaugeTest, OutsideAirTemperatureButtons) {
    startWith({kOutsideAirProduct});
    EXPECT_THAT(logText(), HasSubstr("DoDataExchange"));
    // The rows run in order on one page, and the ELT and lamp test rows rely on it: the first
    // click of each pair switches on and the second switches off. The lamp test button carries its
    // state in its own caption, so its captionId is the button itself.
    const struct {
        int controlId;
        std::vector<std::string> calls;
        int captionId;
        const char* caption;
        std::vector<std::uint8_t> toThePanel = {};  // a blank or test goes to the page's own panel
    } clicks[] = {
        {1034, {}, 0, nullptr, {0xFF, METADATA_BLANK_DEVICE, 1, 0, 0, 0, 0, 0, 0, 0}},
        {2872, {}, 0, nullptr, {0xFF, METADATA_TEST_DEVICE, 1, 0, 0, 0, 0, 0, 0, 0}},
        {3349, {"SetIndicator(0, 83, 1)"}, 3297, "ON"},
        {3349, {"SetIndicator(0, 83, 0)"}, 3297, "OFF"},
        {2953, {"SetMetadata(32, 1)"}, 2953, "LAMP TEST ON "},
        {2953, {"SetMetadata(32, 0)"}, 2953, "LAMP TEST OFF"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.controlId);
        // Cleared for each row, so that the bytes compared below come from this click alone.
        vormel.sent.clear();
        EXPECT_EQ(clicked(261, click.controlId), click.calls);
        // Blank and test make no recorded library call, so their effect is checked through the
        // bytes sent to device 0.
        if (!click.toThePanel.empty()) {
            EXPECT_THAT(vormel.sent, ElementsAre(Pair(0, click.toThePanel)));
        }
        if (click.caption) {
            EXPECT_EQ(shownText(page(261), click.captionId), click.caption);
        }
    }
}

}  // namespace
}  // namespace axo::testgui
