/*
 * Drives breaker pages through a fake library and a recording window. Each test places breakers by
 * item, state, row and column, plugs in a product, then clicks controls and compares the library
 * calls that result. Breakers set before the start decide which grid cells are bound; a later
 * setBreaker plays a change on the panel, which the page shows after the next OnTimer.
 */
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kGrid3x9 = 186;   // product 0xD00C: labels from 2049, lamps from 2076
constexpr int kGrid8x17 = 244;  // product 0xD064: lamps from 3122
constexpr int kFixedPanel = 155;  // product 0xD03D

std::string trip(int item) { return formatText("TripCircuitBreaker(0, %d)", item); }
std::string clear(int item) { return formatText("ClearCircuitBreaker(0, %d)", item); }

using BreakerPageTest = DevicePageTest;

TEST_F(BreakerPageTest, PulledBreakerShowsOnTheGridAndAClickTripsIt) {
    vormel.setBreaker(0, CB_EBUS1, 0, 1, 1);
    startWith({0xD00C});
    gui::RecordingWindow& grid = page(kGrid3x9);
    EXPECT_EQ(shownText(grid, 2049), "Bus Feeder 1");

    vormel.setBreaker(0, CB_EBUS1, 1, 1, 1);  // pulled on the panel
    // Stands in for the timer: without this call the lamp would keep its old text.
    dialog->OnTimer(0);
    EXPECT_EQ(shownText(grid, 2076), "Tripped");
    EXPECT_EQ(shownColour(grid, 2076), red);

    vormel.setBreaker(0, CB_EBUS1, 0, 1, 1);  // pushed back in
    dialog->OnTimer(0);
    EXPECT_EQ(shownText(grid, 2076), "Reset");
    EXPECT_THAT(clicked(kGrid3x9, 2076), ElementsAre(trip(CB_EBUS1)));
    // The click paints "Trip" at once, whereas a breaker polled as pulled reads "Tripped" as
    // above.
    EXPECT_EQ(shownText(grid, 2076), "Trip");
    EXPECT_THAT(clicked(kGrid3x9, 2077), IsEmpty());  // an empty cell
}

TEST_F(BreakerPageTest, TripAllAndResetAllGoInCellOrder) {
    // The breakers are placed in the opposite order to their columns, so the test can tell cell
    // order (EBUS2 on lamp 2076, EBUS1 on 2078) from the order in which they were set.
    vormel.setBreaker(0, CB_EBUS1, 0, 1, 3);
    vormel.setBreaker(0, CB_EBUS2, 0, 1, 1);
    startWith({0xD00C});
    EXPECT_THAT(clicked(kGrid3x9, 2104), ElementsAre(trip(CB_EBUS2), trip(CB_EBUS1)));
    EXPECT_THAT(clicked(kGrid3x9, 2105), ElementsAre(clear(CB_EBUS2), clear(CB_EBUS1)));
}

TEST_F(BreakerPageTest, EightBySeventeenGridLogsEveryClick) {
    vormel.setBreaker(0, CB_EBUS1, 0, 1, 1);
    startWith({0xD064});
    EXPECT_THAT(clicked(kGrid8x17, 3122), ElementsAre(trip(CB_EBUS1)));
    EXPECT_THAT(clicked(kGrid8x17, 3123), IsEmpty());
    const std::string log = logText();
    // The expected text is made with the same format call, so the platform's own spelling of a
    // pointer, null included, does not matter.
    EXPECT_THAT(log, HasSubstr(formatText("CMfdCbPanelDlg::On8x17CBButtonClicked:  *cb = %p",
                                          static_cast<void*>(&cbEbus1))));
    EXPECT_THAT(log, HasSubstr(formatText("CMfdCbPanelDlg::On8x17CBButtonClicked:  *cb = %p", nullptr)));
}

TEST_F(BreakerPageTest, FixedPanelTogglesItsBreakersAndIgnoresGridButtons) {
    // The two breakers behind lamp 1464 start in opposite states. Each is toggled from its own
    // state, so one click trips the first and clears the second, in that order.
    vormel.setBreaker(0, CB_STALL_WARN, 0);
    vormel.setBreaker(0, CB_MFD_STALL_WARN, 1);
    vormel.setBreaker(0, CB_COM_1, 1);
    startWith({0xD03D});
    EXPECT_THAT(clicked(kFixedPanel, 1464, gui::ControlEvent::DoubleClicked),
                ElementsAre(trip(CB_STALL_WARN), clear(CB_MFD_STALL_WARN)));
    EXPECT_THAT(clicked(kFixedPanel, 1472), ElementsAre(clear(CB_COM_1)));
    // A fixed panel's table has no "Trip All" control, though the shared command table names it.
    EXPECT_FALSE(page(kFixedPanel).hasControl(2104));
}

}  // namespace
}  // namespace axo::testgui
