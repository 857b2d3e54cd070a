// The helicopter pages on the scripted device table with the model's
// routines: the Bell 206 annunciator lamps, Test and Blank; the Bell 407
// main page's lamp pairs, RPM cycle and CAUT/WARN toggles; its forward and
// aft breaker pages and the middle page, whose buttons do nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/helicopter/CBell206AnnunciatorDlg.h"
#include "testgui/shell/devicepages/helicopter/CBell407CbDialogs.h"
#include "testgui/shell/devicepages/helicopter/CBell407GXMainDialog.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/BreakerPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using gui::ControlEvent;

// Dialog ids of the five pages under test, each beside the product id that startPages() puts in
// the device table to get that page.
constexpr int kBell206 = 191;   // product 0xD036
constexpr int kMain = 215;      // 0xD04A
constexpr int kForward = 216;   // 0xD04B
constexpr int kMiddle = 217;    // 0xD04C
constexpr int kAft = 218;       // 0xD04D

// Expected text of the library call that lights an annunciator. The device is fixed at 0 because
// the pages send their lamp commands there.
std::string on(int item) { return formatText("TurnOnAnnunciator(0, %d)", item); }
std::string off(int item) { return formatText("TurnOffAnnunciator(0, %d)", item); }
// The arguments follow the recorded call's order, selector before item, so setIndicator(1, item,
// 2) stands for value 2 sent to the second selector.
std::string setIndicator(int selector, int item, int value) {
    return formatText("SetIndicator(%d, %d, %d)", selector, item, value);
}

// Common base for the helicopter tests. It leaves SetUp to the derived fixtures, because what they
// prepare has to be in place before the pages are started.
class HelicopterPageTest : public FixedBreakerPageTest {
protected:
    // All five products are started together, so every test runs with the other helicopter pages
    // open beside its own. A call sent twice because two pages react would show up in the exact
    // call lists.
    void startPages() { startWith({0xD036, 0xD04A, 0xD04B, 0xD04C, 0xD04D}); }
};

// Checks the factory's mapping from dialog id to class, including the three ids that share the
// Bell 206 class.
TEST_F(HelicopterPageTest, EachPageClassIsMadeForItsDialogIds) {
    startPages();
    // Each row pairs an id with a captureless lambda, which converts to a plain function pointer.
    // A dynamic_cast of a null pointer gives null, so a page that was not made fails the check
    // instead of crashing it.
    const struct {
        int dialogId;
        bool (*isIt)(CAXODialog*);
    } cases[] = {
        {142, [](CAXODialog* p) { return dynamic_cast<CBell206AnnunciatorDlg*>(p) != nullptr; }},
        {160, [](CAXODialog* p) { return dynamic_cast<CBell206AnnunciatorDlg*>(p) != nullptr; }},
        {191, [](CAXODialog* p) { return dynamic_cast<CBell206AnnunciatorDlg*>(p) != nullptr; }},
        {215, [](CAXODialog* p) { return dynamic_cast<CBell407GXMainDialog*>(p) != nullptr; }},
        {216, [](CAXODialog* p) { return dynamic_cast<CBell407FwdCbDialog*>(p) != nullptr; }},
        {217, [](CAXODialog* p) { return dynamic_cast<CBell407MidCbDialog*>(p) != nullptr; }},
        {218, [](CAXODialog* p) { return dynamic_cast<CBell407AftCbDialog*>(p) != nullptr; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.dialogId);
        // This is an additional page owned by the test and destroyed at the end of the round; the
        // pages opened by startPages() stay as they are.
        std::unique_ptr<CAXODialog> made = makeDevicePage(each.dialogId, dialog->pageServices());
        EXPECT_TRUE(each.isIt(made.get()));
    }
    // Dialogs 142 and 160 show a resource without the panel's lamps.
    for (int dialogId : {142, 160}) {
        // The resource must keep the requested id even though its control list is empty, so that
        // 142 and 160 are not silently served with the resource of 191.
        std::unique_ptr<CAXODialog> made = makeDevicePage(dialogId, dialog->pageServices());
        EXPECT_EQ(made->resource().dialogId, dialogId);
        EXPECT_TRUE(made->resource().controls.empty());
    }
    // Control 3390 of the main window is where a failure to add a page would be reported, so this
    // covers the five pages opened by startPages() rather than those made above.
    EXPECT_THAT(mainWindow().text(3390), Not(::testing::HasSubstr("Could not add dialog")));
}

// ---- Bell 206

struct AnnunciatorLamp {
    int controlId;
    int item;
};

// The lamps resource 191 holds with their annunciators.
constexpr AnnunciatorLamp kBell206Lamps[] = {
    {2242, ANN_H_FUEL_LOW},      {2243, ANN_H_GEN_FAIL},        {2247, ANN_H_L_FUEL_PUMP},
    {2246, ANN_H_FUEL_FILTER},   {2249, ANN_H_T_R_CHIP},        {2250, ANN_H_ENGINE_CHIP},
    {2251, ANN_H_TRANS_CHIP},    {2252, ANN_H_BATTERY_TEMP},    {2253, ANN_H_BATTERY_HOT},
    {2254, ANN_H_ENGINE_OUT},    {2255, ANN_H_LOW_ROTOR_RPM},   {2256, ANN_H_BAGGAGE_DOOR},
    {2257, ANN_H_TRANS_OIL_PRESS}, {2258, ANN_H_TRANS_OIL_TEMP}, {2260, ANN_H_SC_FAIL},
};
// The 23 lamps "Test" lights (those resource 191 holds).
constexpr int kTestedLamps[] = {2242, 2243, 2246, 2247, 2249, 2250, 2251, 2252, 2253, 2254,
                                2255, 2256, 2257, 2258, 2260, 2262, 2263, 2264, 2266};

// Starts every Bell 206 test with all annunciator flags cleared, so the first click on a lamp is
// expected to turn it on.
class Bell206PageTest : public HelicopterPageTest {
protected:
    void SetUp() override {
        // The flags are cleared before the pages start. A flag left set would make the first click
        // send a TurnOff call and reverse the expectations below.
        outputState.bell206AnnFlags.clear();
        startPages();
    }
    gui::RecordingWindow& panel() { return page(kBell206); }
};

// A click and then a double-click on the same lamp must give on and then off: both events run the
// same toggle on one flag. ElementsAre also proves that nothing else is sent along with the lamp's
// own call.
TEST_F(Bell206PageTest, EachLampTogglesItsAnnunciator) {
    for (const AnnunciatorLamp& lamp : kBell206Lamps) {
        SCOPED_TRACE(lamp.controlId);
        EXPECT_THAT(clicked(kBell206, lamp.controlId), ElementsAre(on(lamp.item)));
        EXPECT_NE(shownColour(panel(), lamp.controlId), offGrey);
        EXPECT_THAT(clicked(kBell206, lamp.controlId, ControlEvent::DoubleClicked), ElementsAre(off(lamp.item)));
        EXPECT_EQ(shownColour(panel(), lamp.controlId), offGrey);
    }
    // Lamps with entries that resource 191 does not hold.
    for (int absent : {2241, 2259, 2261, 2265}) EXPECT_FALSE(panel().hasControl(absent)) << absent;
}

// Runs Test and Blank twice, once by click and once by double-click. The second round only gives
// the same list because Blank has put every flag back to off.
TEST_F(Bell206PageTest, TestLightsAllButTheRightFuelPumpAndBlankTurnsThemOff) {
    // The expected calls in sending order: 86, 87 and 88, then 90 to 109, which makes 3 + 20 = 23
    // calls. Number 89 is skipped.
    std::vector<std::string> lit{on(86), on(87), on(88)};
    for (int id = 90; id <= 109; ++id) lit.push_back(on(id));
    for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
        // Test is compared exactly, order included, while Blank below is only searched for the
        // calls it must contain, so it may send further TurnOff calls.
        EXPECT_THAT(clicked(kBell206, 2267, event), ElementsAreArray(lit));
        for (int lamp : kTestedLamps) EXPECT_NE(shownColour(panel(), lamp), offGrey) << lamp;
        EXPECT_EQ(shownColour(panel(), 2267), offGrey);  // the Test and Blank lamps keep their flags
        EXPECT_EQ(shownColour(panel(), 2268), offGrey);

        const std::vector<std::string> blanked = clicked(kBell206, 2268, event);
        EXPECT_THAT(blanked, Not(Contains(on(ANN_H_R_FUEL_PUMP))));
        // Turns an expected "on" call into its "off" form by dropping the six letters of "TurnOn":
        // "TurnOnAnnunciator(0, 86)" becomes "TurnOffAnnunciator(0, 86)".
        for (const std::string& call : lit) EXPECT_THAT(blanked, Contains("TurnOff" + call.substr(6)));
        for (int lamp : kTestedLamps) EXPECT_EQ(shownColour(panel(), lamp), offGrey) << lamp;
    }
}

// Test has to set the lamps' own flags and not just light them. If it left the flags alone, the
// click on 2243 would send a TurnOn call for a lamp that is already lit.
TEST_F(Bell206PageTest, AfterTestAClickTurnsOnlyItsLampOff) {
    panel().fire(2267, ControlEvent::Clicked);
    EXPECT_THAT(clicked(kBell206, 2243), ElementsAre(off(ANN_H_GEN_FAIL)));
    EXPECT_EQ(shownColour(panel(), 2243), offGrey);
    EXPECT_NE(shownColour(panel(), 2242), offGrey);
    EXPECT_THAT(clicked(kBell206, 2242), ElementsAre(off(ANN_H_FUEL_LOW)));
}

// ---- Bell 407 main

class Bell407MainTest : public HelicopterPageTest {
protected:
    // Prepares the scripted device so that the number of calls per click is known: FADEC and IBF
    // are supported on selectors 0 and 1, RPM on selector 0 only. One setState on a pair item
    // therefore sends two calls, and one RPM step sends one.
    void SetUp() override {
        // The main panel's lamps (its slot 1): no other page's panel carries them.
        for (std::uint8_t selector : {0, 1}) {
            vormel.setSupportedOn(1, 7, selector, INDICATOR_FADEC);
            vormel.setSupportedOn(1, 7, selector, INDICATOR_IBF);
        }
        vormel.setSupportedOn(1, 7, 0, INDICATOR_RPM);
        // The CAUT and WARN toggles flip these two bytes, so they start at zero for the first
        // click to mean "on".
        outputState.cautionLampOn = outputState.warningLampOn = 0;
        startPages();
        // The indicator items are shared objects that outlive a page, so their values are put back
        // to 0 here. Both items of a pair need it, because a click reads the value from the
        // clicked lamp's item.
        for (GuiIndicatorItem* item : {&indicatorFadec, &indicatorFadec2, &indicatorIbf, &indicatorIbf2, &indicatorRpm})
            item->setState(vormel, 0);
        // Setting the items to 0 has itself sent calls; they are dropped so that the tests see
        // only what their clicks cause.
        vormel.clearCalls();
    }
    gui::RecordingWindow& panel() { return page(kMain); }
    // A pair lamp's value sent by both items of the pair on both selectors.
    static std::vector<std::string> pairSent(int item, int value) {
        // Two items times two selectors gives four calls. For value 2 the order is selector 0,
        // selector 1 from the first item, then the same two again from the second.
        return {setIndicator(0, item, value), setIndicator(1, item, value), setIndicator(0, item, value),
                setIndicator(1, item, value)};
    }
};

// The steps build on each other, because the pair's value carries over. FADEC goes 0 ^ 2 = 2, then
// 2 ^ 1 = 3, then 3 ^ 2 = 1; IBF runs through the same values with BYPASS as bit 2 and FILTER as
// bit 1. Reordering the rows changes the expected values.
TEST_F(Bell407MainTest, EachPairLampFlipsItsOwnBitAndSendsThePairValueTwice) {
    const struct {
        int controlId;
        int item;
        int value;
        int firstView, secondView;
        gui::ColourRef firstColour, secondColour;
    } steps[] = {
        {2801, INDICATOR_FADEC, 2, 2801, 2802, green, offGrey},  // AUTO lit
        {2802, INDICATOR_FADEC, 3, 2801, 2802, green, yellow},   // both lit
        {2801, INDICATOR_FADEC, 1, 2801, 2802, offGrey, yellow},  // MAN alone
        {2800, INDICATOR_IBF, 2, 2793, 2800, offGrey, yellow},    // BYPASS lit
        {2793, INDICATOR_IBF, 3, 2793, 2800, yellow, yellow},
        {2800, INDICATOR_IBF, 1, 2793, 2800, yellow, offGrey},    // FILTER alone
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.controlId);
        panel().clearRecords();
        EXPECT_THAT(clicked(kMain, step.controlId), ElementsAreArray(pairSent(step.item, step.value)));
        // The paint order is fixed by the pair and not by the clicked lamp: a click on BYPASS
        // (2800) still repaints FILTER (2793) first.
        EXPECT_THAT(lastPainted(panel(), 2), ElementsAre(step.firstView, step.secondView));
        EXPECT_EQ(shownColour(panel(), step.firstView), step.firstColour);
        EXPECT_EQ(shownColour(panel(), step.secondView), step.secondColour);
    }
}

// The rows run in order on one page, and each depends on the state left by the previous one. A
// double-click row expects no calls and the colour that was already showing, since these controls
// are bound to the single click alone.
TEST_F(Bell407MainTest, RpmCautionAndWarningReactToAClickOnly) {
    const struct {
        int controlId;
        ControlEvent event;
        std::vector<std::string> calls;
        gui::ColourRef shown;
    } cases[] = {
        {2792, ControlEvent::Clicked, {setIndicator(0, INDICATOR_RPM, 1)}, red},
        {2792, ControlEvent::Clicked, {setIndicator(0, INDICATOR_RPM, 0)}, offGrey},
        {2792, ControlEvent::DoubleClicked, {}, offGrey},
        {2791, ControlEvent::Clicked, {on(ANN_MAST_CAUT)}, yellow},
        {2791, ControlEvent::DoubleClicked, {}, yellow},
        {2791, ControlEvent::Clicked, {off(ANN_MAST_CAUT)}, offGrey},
        {2789, ControlEvent::Clicked, {on(ANN_MAST_WARN)}, red},
        {2789, ControlEvent::Clicked, {off(ANN_MAST_WARN)}, offGrey},
        {2801, ControlEvent::DoubleClicked, {}, offGrey},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.controlId);
        EXPECT_THAT(clicked(kMain, each.controlId, each.event), ElementsAreArray(each.calls));
        EXPECT_EQ(shownColour(panel(), each.controlId), each.shown);
    }
    // After all the toggling, the lamps must still carry their names: a change of state alters the
    // colour but not the text.
    EXPECT_EQ(shownText(panel(), 2792), "RPM");
    EXPECT_EQ(shownText(panel(), 2791), "CAUT");
}

// ---- Bell 407 breaker pages

constexpr ExpectedBreaker kForwardBreakers[] = {
    {2886, CB_HYD_SYSTEM, 2886},       {2905, CB_INSTR_DAT_V, 2905},       {2906, CB_INSTR_AMPS, 2906},
    {2407, CB_GEN_RESET, 2407},        {2406, CB_GEN_FIELD, 2406},         {2887, CB_IBF, 2887},
    {1706, CB_ANTI_ICE, 1706},         {1409, CB_START_ENG, 1409},         {1407, CB_ENG_IGNITOR, 1407},
    {2908, CB_FADEC, 2908},            {2458, CB_PEDAL_STOP, 2458},        {2399, CB_TOT_IND, 2399},
    {1413, CB_INST_ENG_TORQUE, 1413},  {2909, CB_INST_ENG_NG, 2909},       {2910, CB_INST_ENG_NP, 2910},
    {2911, CB_INST_ENG_NR, 2911},      {2915, CB_INST_ENG_OIL_TEMP, 2915}, {2914, CB_INST_ENG_OIL_PRESS, 2914},
    {2889, CB_FUEL_VALVE, 2889},       {2465, CB_FUEL_INSTR_QTY, 2465},    {2469, CB_FUEL_INSTR_PRESS, 2469},
    {2912, CB_INST_XMSN_OIL_TEMP, 2912}, {2913, CB_INST_XMSN_OIL_PRESS, 2913},
};

// Each row holds the box's control id, its breaker and the id of the view that shows it, which is
// the same as the control id here. Row order matters, because the "all" buttons are expected to
// send their calls in this order.
constexpr ExpectedBreaker kAftBreakers[] = {
    {1581, CB_XPNDR, 1581},        {2897, CB_ALT_ENCODING, 2897}, {2898, CB_ICS_SPKR, 2898},
    {2902, CB_ICS_PHONES, 2902},   {2899, CB_ADF, 2899},          {2916, CB_COM1_NAV1_GPS, 2916},
    {1489, CB_COM_2, 1489},        {2409, CB_FLOATS, 2409},       {2901, CB_CARGO_HOOK, 2901},
    {2596, CB_ELT, 2596},          {2900, CB_AIR_COND, 2900},     {2903, CB_CABIN_HEAT, 2903},
    {2397, CB_UTILITY_POWER, 2397}, {1715, CB_LDG_LTS, 1715},     {2904, CB_LDG_LTS_CONT, 2904},
    {1713, CB_INST_LTS, 1713},     {2396, CB_COCKPIT_LTS, 2396},  {1467, CB_CAUTION_LTS, 1467},
};

// Ties each breaker page to its table and to the ids of its "TRIP ALL" and "RESET ALL" buttons, in
// that order, so that one test body serves both pages.
const ExpectedBreakerPage kBreakerPages[] = {
    {kForward, kForwardBreakers, 2890, 2891},
    {kAft, kAftBreakers, 2892, 2893},
};

// Makes the scripted device report the breakers of both pages before the pages start, and primes
// the views afterwards, when there are pages to hold them.
class Bell407BreakerTest : public HelicopterPageTest {
protected:
    void SetUp() override {
        reportBreakers(kForwardBreakers);
        reportBreakers(kAftBreakers);
        startPages();
        primeViews(kForwardBreakers);
        primeViews(kAftBreakers);
    }
};

// Each event must send exactly one trip, for the box's own breaker, on device 0. The double-click
// repeats the trip and does not turn into a clear.
TEST_F(Bell407BreakerTest, EachBoxTogglesItsBreakerAndRepaintsItsView) {
    for (const ExpectedBreakerPage& panel : kBreakerPages) {
        for (const ExpectedBreaker& breaker : panel.breakers) {
            SCOPED_TRACE(breaker.controlId);
            for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
                page(panel.dialogId).clearRecords();
                EXPECT_THAT(clicked(panel.dialogId, breaker.controlId, event), ElementsAre(tripCall(0, breaker.item)));
                // The view id equals the control id in both tables, so the last repaint can be
                // compared with the box that was clicked.
                EXPECT_THAT(lastPainted(page(panel.dialogId), 1), ElementsAre(breaker.controlId));
            }
        }
    }
}

// A breaker already pulled does not move on a second trip: it keeps showing
// "Tripped" as reported; the others show the command.
TEST_F(Bell407BreakerTest, TripAllTripsEveryBreakerEachTimeAndResetAllClearsThem) {
    // Kept outside the page loop, because a breaker pulled for the forward page stays pulled in
    // the device table while the aft page is checked.
    std::set<int> pulled;
    for (const ExpectedBreakerPage& panel : kBreakerPages) {
        SCOPED_TRACE(panel.dialogId);
        gui::RecordingWindow& window = page(panel.dialogId);
        // Only views present on the page can be painted, so the paint checks use this list, while
        // the call checks use the whole breaker table.
        const std::vector<int> views = viewsShownOn(panel.dialogId, panel.breakers);
        vormel.setBreaker(0, panel.breakers[0].item, 1, 1, 1);  // one already pulled: tripped again
        pulled.insert(panel.breakers[0].item);
        // The second press must send the same full list of trips as the first, which shows that
        // "TRIP ALL" is a command and not a toggle.
        for (int press = 0; press < 2; ++press) {
            window.clearRecords();
            EXPECT_THAT(clicked(panel.dialogId, panel.tripAll),
                        ElementsAreArray(allBreakerCalls(panel.breakers, tripCall)));
            EXPECT_THAT(lastPainted(window, views.size()), ElementsAreArray(views));
            for (const ExpectedBreaker& breaker : panel.breakers) {
                // Skips breakers whose view is not on this page, as there is no text to read for
                // them.
                if (std::find(views.begin(), views.end(), breaker.viewId) == views.end()) continue;
                EXPECT_EQ(shownText(window, breaker.viewId), pulled.contains(breaker.item) ? "Tripped" : "Trip")
                    << breaker.viewId;
            }
        }
        window.clearRecords();
        // The clear calls cover every breaker in the table, the one already pulled included, and
        // all views are repainted once more.
        EXPECT_THAT(clicked(panel.dialogId, panel.resetAll),
                    ElementsAreArray(allBreakerCalls(panel.breakers, clearCall)));
        EXPECT_THAT(lastPainted(window, views.size()), ElementsAreArray(views));
    }
}

// Neither event may send a call or repaint anything. The page derives from DevicePage directly and
// not from BreakerTablePage, so it has no breaker table for its buttons to act on.
TEST_F(Bell407BreakerTest, TheMiddlePagesButtonsDoNothing) {
    for (int button : {2894, 2895}) {
        for (ControlEvent event : {ControlEvent::Clicked, ControlEvent::DoubleClicked}) {
            page(kMiddle).clearRecords();
            EXPECT_THAT(clicked(kMiddle, button, event), IsEmpty());
            EXPECT_THAT(page(kMiddle).paints(), IsEmpty());
        }
    }
}

}  // namespace
}  // namespace axo::testgui
