// The Kodiak breaker pages on the scripted device table with the model's
// routines: each box toggles its breaker and repaints its view (two of
// them a view on another control), "TRIP ALL" toggles every breaker of the
// page, "RESET ALL" clears them.

#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/testsupport/BreakerPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int kLowerPage = 207;  // product 0xD041
constexpr int kUpperPage = 208;  // product 0xD040

// Each row is control id, breaker item and bound view id, written out by hand so that a wrong item
// in the page's table shows up as a mismatch. The order counts too: the "TRIP ALL" test compares
// calls one by one in this order. Only 2606 has a view on another control.
constexpr ExpectedBreaker kLower[] = {
    {2589, CB_PFD_2, 2589},         {2008, CB_MFD, 2008},           {2606, CB_GPS_NAV_2, 1490},
    {1489, CB_COM_2, 1489},         {2594, CB_AUDIO_2, 2594},       {2596, CB_ELT, 2596},
    {1438, CB_AVIONICS_MASTER, 1438}, {1738, CB_AUTO_PILOT, 1738},  {1499, CB_TRIM_ELV, 1499},
    {2597, CB_TRIM_RDR, 2597},      {2598, CB_TRIM_AIL, 2598},      {1403, CB_FLAPS, 1403},
    {2599, CB_YAW_DAMP, 2599},      {2601, CB_LOW_FUEL_WARN, 2601}, {2600, CB_OVERSPEED_GOV, 2600},
    {1407, CB_IGN_ENG, 1407},       {1409, CB_START_ENG, 1409},     {1705, CB_FLAPS_POS_IND, 1705},
    {1732, CB_STBY_HORIZ, 1732},    {2602, CB_AUX_FUEL_PUMP, 2602},
};

// Same layout and same need for the page's order. Only 2605 has a foreign view, 1473. No item here
// also stands in kLower, so a breaker scripted by item alone belongs to one page.
constexpr ExpectedBreaker kUpper[] = {
    {1715, CB_LDG_LTS, 1715},         {1717, CB_NAV_LTS, 1717},         {1714, CB_STROBE_LTS, 1714},
    {1716, CB_TAXI_LTS, 1716},        {2593, CB_ICE_INSP_LIGHTS, 2593}, {2603, CB_CABIN_LTS_PWR, 2603},
    {1713, CB_PANEL_LTS, 1713},       {2043, CB_ALT_1, 2043},           {2586, CB_ALT_FIELD, 2586},
    {2044, CB_ALT_2, 2044},           {2587, CB_STALL_HEAT, 2587},      {2410, CB_ENG_HEAT, 2410},
    {1718, CB_PITOT_HEAT, 1718},      {2588, CB_PITOT_HEAT_R, 2588},    {1706, CB_ANTI_ICE, 1706},
    {2590, CB_ICE_VANE, 2590},        {2007, CB_PFD, 2007},             {2591, CB_ENG_AFM_INST, 2591},
    {2604, CB_AHRS, 2604},            {2585, CB_ADC, 2585},             {2605, CB_GPS_NAV_1, 1473},
    {1472, CB_COM_1, 1472},           {1707, CB_AUDIO_PANEL, 1707},     {1581, CB_XPNDR, 1581},
    {2592, CB_ENG_GAUGES, 2592},      {1464, CB_STALL_WARN, 1464},
};

// Dialog id, its breakers, then the "TRIP ALL" and "RESET ALL" control ids as the page's header
// numbers them.
const ExpectedBreakerPage kKodiakPages[] = {
    {kLowerPage, kLower, 2728, 2729},
    {kUpperPage, kUpper, 2730, 2731},
};

// Starts both Kodiak panels together, so each test can click either page and loop over
// kKodiakPages. The breakers are scripted before the devices start, and the views are primed only
// afterwards, when there are pages to hold them.
class KodiakPageTest : public FixedBreakerPageTest {
protected:
    void SetUp() override {
        reportBreakers(kLower);
        reportBreakers(kUpper);
        startWith({0xD041, 0xD040});
        primeViews(kLower);
        primeViews(kUpper);
    }
};

TEST_F(KodiakPageTest, EachBoxTogglesItsBreakerAndRepaintsItsView) {
    // Looks through every held page with that dialog id, not just the first, and answers false
    // when none of them has the control.
    auto resourceHolds = [&](int dialogId, int id) {
        for (const auto& held : manager().pages()) {
            if (held->getDialogId() != dialogId) continue;
            for (const gui::ControlSpec& control : held->resource().controls) {
                if (control.id == id) return true;
            }
        }
        return false;
    };
    for (const ExpectedBreakerPage& kodiak : kKodiakPages) {
        gui::RecordingWindow& window = page(kodiak.dialogId);
        for (const ExpectedBreaker& breaker : kodiak.breakers) {
            SCOPED_TRACE(breaker.controlId);
            // Cleared for each breaker, so the paint checks below see this click alone and not the
            // one before.
            window.clearRecords();
            // ElementsAre allows exactly one call, so a click that also reached another breaker
            // would fail here.
            EXPECT_THAT(clicked(kodiak.dialogId, breaker.controlId), ElementsAre(tripCall(0, breaker.item)));
            if (breaker.viewId == breaker.controlId) {
                EXPECT_THAT(lastPainted(window, 1), ElementsAre(breaker.controlId));
            } else {
                // Its bound view stands on another control, which this page's
                // resource does not hold (a box the page adds there for what its
                // device carries aside); the box shows the breaker through the
                // page's own view.
                EXPECT_FALSE(resourceHolds(kodiak.dialogId, breaker.viewId));
                EXPECT_THAT(paintedIds(window), ::testing::Contains(breaker.controlId));
                // "Trip" is the commanded state. A breaker the device reports as out reads
                // "Tripped", as the next test shows.
                EXPECT_EQ(shownText(window, breaker.controlId), "Trip");
            }
            // With the breaker now reported as tripped, the second press must clear it, which
            // proves that the box toggles rather than always trips. It is sent as a double click
            // because that event has to act like a plain click.
            vormel.setBreaker(0, breaker.item, 1, 1, 1);
            EXPECT_THAT(clicked(kodiak.dialogId, breaker.controlId, gui::ControlEvent::DoubleClicked),
                        ElementsAre(clearCall(0, breaker.item)));
        }
    }
}

// The GPS/NAV boxes show what their panel reports, as every other box does.
TEST_F(KodiakPageTest, TheGpsNavBoxesShowTheirBreakers) {
    vormel.setBreaker(0, CB_GPS_NAV_2, 1, 1, 1);
    vormel.setBreaker(0, CB_GPS_NAV_1, 1, 1, 1);
    // The breakers were changed at the device, so the model is refreshed first and the timer tick
    // then brings the result to the pages. Reading the texts before both steps would test the old
    // state.
    model.forceRefresh();
    dialog->OnTimer(0);
    EXPECT_EQ(shownText(page(kLowerPage), 2606), "Tripped");
    EXPECT_EQ(shownText(page(kUpperPage), 2605), "Tripped");
}

TEST_F(KodiakPageTest, TripAllTogglesEveryBreakerSoATrippedOneIsCleared) {
    for (const ExpectedBreakerPage& kodiak : kKodiakPages) {
        SCOPED_TRACE(kodiak.dialogId);
        // One breaker starts out tripped, so the expected calls are mixed: the lower page gives a
        // clear of CB_PFD_2 followed by 19 trips, the upper a clear of CB_LDG_LTS followed by 25.
        vormel.setBreaker(0, kodiak.breakers[0].item, 1, 1, 1);  // "NO 2 PFD" / "LDG LTS" already pulled
        std::vector<std::string> expected{clearCall(0, kodiak.breakers[0].item)};
        for (const ExpectedBreaker& breaker : kodiak.breakers.subspan(1)) expected.push_back(tripCall(0, breaker.item));
        gui::RecordingWindow& window = page(kodiak.dialogId);
        window.clearRecords();
        EXPECT_THAT(clicked(kodiak.dialogId, kodiak.tripAll), ElementsAreArray(expected));
        // Only views that stand on this page can be painted in its window, so their number sets
        // how many of the last paints are compared.
        const std::vector<int> views = viewsShownOn(kodiak.dialogId, kodiak.breakers);
        EXPECT_THAT(lastPainted(window, views.size()), ElementsAreArray(views));
    }
}

TEST_F(KodiakPageTest, ABreakerTheDeviceDoesNotReportIsLeftAlone) {
    // The failure is forced for this one item, so the other 19 breakers must still be tripped, in
    // table order. One unreported breaker must not stop "TRIP ALL" partway.
    vormel.forceResult(10, 0, CB_MFD, -1);  // the device does not report it
    std::vector<std::string> expected;
    for (const ExpectedBreaker& breaker : kLower) {
        if (breaker.item != CB_MFD) expected.push_back(tripCall(0, breaker.item));
    }
    // The breaker's own box, 2008, sends nothing either, neither a trip nor a clear.
    EXPECT_THAT(clicked(kLowerPage, 2008), IsEmpty());
    EXPECT_THAT(clicked(kLowerPage, 2728), ElementsAreArray(expected));
}

TEST_F(KodiakPageTest, ResetAllClearsEveryBreakerOnEachSelector) {
    for (const ExpectedBreakerPage& kodiak : kKodiakPages) {
        SCOPED_TRACE(kodiak.dialogId);
        gui::RecordingWindow& window = page(kodiak.dialogId);
        window.clearRecords();
        // No breaker was tripped beforehand, yet a clear is expected for each one: "RESET ALL"
        // does not depend on the state, unlike the toggling "TRIP ALL".
        EXPECT_THAT(clicked(kodiak.dialogId, kodiak.resetAll),
                    ElementsAreArray(allBreakerCalls(kodiak.breakers, clearCall)));
        const std::vector<int> views = viewsShownOn(kodiak.dialogId, kodiak.breakers);
        EXPECT_THAT(lastPainted(window, views.size()), ElementsAreArray(views));
    }
    // Each page clears its own PFD.
    EXPECT_THAT(clicked(kLowerPage, 2729), ::testing::Contains(clearCall(0, CB_PFD_2)));
    EXPECT_THAT(clicked(kUpperPage, 2731), ::testing::Contains(clearCall(0, CB_PFD)));
}

}  // namespace
}  // namespace axo::testgui
