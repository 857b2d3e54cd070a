/*
 * Checks the breaker grid at two levels. The first tests call init and addCell directly with table
 * rows of their own; the later ones let addDeviceToGridPage walk cb_info against a scripted
 * library that reports a place for chosen breakers. Results are read back from the recording
 * window, the page manager, the items and the log. The cb_info items are globals shared by the
 * tests, so the fixture clears them after each test, once the grid that shows them is gone.
 */
#include "testgui/model/grids/ResourceCluster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/grids/BreakerGrids.h"
#include "testgui/model/grids/GridTestPage.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {
namespace {

using Lines = std::vector<std::string>;

constexpr int oneSelector[] = {0};
// Value 0 stands at position 1 and value 1 at position 2. In the tests below, state 0 shows as a
// green "Reset" and state 1 as "Tripped".
constexpr std::uint8_t breakerStates[] = {255, 0, 1};
constexpr std::uint8_t breakerCodes[] = {1, 2, 0};

// The counts 1, 3 and 3 are the lengths of the arrays that follow them and must change with them.
// ASSERT_EQ needs a function that returns void, and a failure leaves this helper but not the test
// that called it.
void setUpBreaker(GuiCircuitBreakerItem& item, std::uint16_t itemId) {
    ASSERT_EQ(item.setup(itemId, 1, oneSelector, 3, breakerStates, 0, 3, breakerCodes, 0), 0);
}

// Makes a complete row with the tables that cb_info uses, so that a test can spoil one member of
// it and see that very refusal.
CbInfo rowFor(const char* label, GuiCircuitBreakerItem* item) {
    return {label, item, 3, offGreenRed.data(), breakerStateTexts.data(),
            3, orangeCyanMagenta.data(), breakerCommandTexts.data(), 0};
}

// Members are built from top to bottom and destroyed from bottom to top. The geometry must
// therefore come before the page built from it, and the grid, whose destructor uses page and
// items, must come last.
class GridTest : public ::testing::Test {
protected:
    void TearDown() override {
        grid.reset();  // grids go before the items they show
        for (const CbInfo& row : cb_info) {
            // These items are global and would otherwise carry their setup into the next test. The
            // row check is needed because row 0, the blank row and the terminating row have no
            // item.
            if (row.item) row.item->clear();
        }
    }

    // Uses EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value. The log
    // callback refers to the fixture, so the grid must not outlive it.
    ResourceCluster& initGrid() {
        grid = std::make_unique<ResourceCluster>([this](const std::string& line) { log.push_back(line); });
        EXPECT_EQ(grid->init(&page, geometry.labelIdBase, geometry.lampIdBase, geometry.rows, geometry.cols), 0);
        return *grid;
    }
    const std::string& text(int id) { return page.window().control(id)->text; }

    const GridGeometry& geometry = *geometryFor(186);  // 3 x 9, captions 2049, lamps 2076
    GridTestPage page{geometry};
    ScriptedVormel library;
    Lines log;
    GuiCircuitBreakerItem breaker{"breaker"}, first{"first"}, second{"second"};
    std::unique_ptr<ResourceCluster> grid;  // last: goes before the items it shows
};

// Row 2, column 3 of nine columns is index (2 - 1) * 9 + 2 = 11, which must turn up in the log, in
// the caption id 2060 and in the lamp id 2087.
TEST_F(GridTest, ABreakerGoesToTheCellOfItsRowAndColumn) {
    setUpBreaker(breaker, 1);
    CbInfo row = rowFor("Bus Feeder 1", &breaker);
    ResourceCluster& cluster = initGrid();
    EXPECT_EQ(cluster.addCell(2, 3, &row), 0);
    EXPECT_EQ(log, Lines{"Resource Cluster Index:   Row:2  Col:3  Index:11"});
    EXPECT_EQ(text(2049 + 11), "Bus Feeder 1");
    EXPECT_EQ(cluster.getItemForControl(2076 + 11), &breaker);
    EXPECT_EQ(page.window().control(2076 + 11)->colour, green);  // state 0: "Reset"
    EXPECT_EQ(text(2076 + 11), "Reset");
    EXPECT_EQ(page.manager().viewsOf(2076 + 11).size(), 1u);
}

// One case for each check in addCell, with the grid's 3 rows and 9 columns passed by one at either
// end: rows 0 and 4, columns 0 and 10.
TEST_F(GridTest, CellsAndGridsRefuseWhatDoesNotFit) {
    CbInfo good = rowFor("x", &breaker);
    CbInfo noItem = rowFor("x", nullptr);
    CbInfo noLabel = rowFor(nullptr, &breaker);
    CbInfo noOutput = good;
    noOutput.outputCount = 0;
    ResourceCluster unready;
    // The entry itself is complete, so the checks reach the row, and row 1 is already above a row
    // count of 0.
    EXPECT_EQ(unready.addCell(1, 1, &good), -9);  // no rows yet
    struct Case {
        int row, col;
        const CbInfo* entry;
        int expected;
    };
    ResourceCluster& cluster = initGrid();
    for (Case c : {Case{1, 1, nullptr, -7}, Case{1, 1, &noItem, -7}, Case{1, 1, &noLabel, -8},
                   Case{1, 1, &noOutput, -12}, Case{0, 1, &good, -9}, Case{4, 1, &good, -9},
                   Case{1, 0, &good, -10}, Case{1, 10, &good, -10}}) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(cluster.addCell(c.row, c.col, c.entry), c.expected);
    }
    // None of the refused calls may have left an item in a cell.
    EXPECT_EQ(cluster.firstItem(), nullptr);
    ResourceCluster other;
    EXPECT_EQ(other.init(nullptr, 0, 0, 1, 1), -2);
    EXPECT_EQ(other.init(&page, 0, 0, 0, 1), -3);
    EXPECT_EQ(other.init(&page, 0, 0, 1, -1), -4);
}

// Row 1, column 2 is index 1, and row 3, column 9 is index 2 * 9 + 8 = 26, the last of the 27
// cells. The ids tried around them lie one below the first lamp and one past the last.
TEST_F(GridTest, LookupAndWalkStayInsideTheGrid) {
    CbInfo a = rowFor("a", &first), b = rowFor("b", &second);
    ResourceCluster& cluster = initGrid();
    cluster.addCell(1, 2, &a);
    cluster.addCell(3, 9, &b);
    EXPECT_EQ(cluster.getItemForControl(2076 - 1), nullptr);
    EXPECT_EQ(cluster.getItemForControl(2076 + cluster.count()), nullptr);
    EXPECT_EQ(cluster.getItemForControl(2076), nullptr);  // an empty cell
    EXPECT_EQ(cluster.firstItem(), &first);
    EXPECT_EQ(cluster.nextItem(), &second);
    // Asked twice, because the walk must stay at its end and not run on or start again by itself.
    EXPECT_EQ(cluster.nextItem(), nullptr);
    EXPECT_EQ(cluster.nextItem(), nullptr);
    EXPECT_EQ(cluster.firstItem(), &first);
}

// The cell holds one item, yet replacing it does not take away the first item's view, so both
// items end up with a view on lamp 2076.
TEST_F(GridTest, TheLaterOfTwoRowsAtOnePlaceTakesTheCellAndBothPaintTheLamp) {
    setUpBreaker(first, 1);
    setUpBreaker(second, 2);
    CbInfo a = rowFor("first", &first), b = rowFor("second", &second);
    ResourceCluster& cluster = initGrid();
    cluster.addCell(1, 1, &a);
    cluster.addCell(1, 1, &b);
    EXPECT_EQ(text(2049), "second");
    EXPECT_EQ(cluster.getItemForControl(2076), &second);
    EXPECT_EQ(first.viewCount(), 1);
    EXPECT_EQ(second.viewCount(), 1);
    EXPECT_EQ(first.viewAt(1)->controlId(), 2076);
}

// A device whose breakers report these places: row 1 of the table at (1, 1),
// rows 15 and 16 (one item id and selector) at (2, 4), row 3 outside the
// grid's nine columns, row 2 nowhere.
void reportDevice(ScriptedVormel& library) {
    setUpBreaker(cbEbus1, axo::CB_EBUS1);
    setUpBreaker(cbEbus2, axo::CB_EBUS2);
    setUpBreaker(cbEbus3, axo::CB_EBUS3);
    setUpBreaker(cbOilP, axo::CB_OIL_P);
    // The same id as for cbOilP, so one report places both items in one cell.
    setUpBreaker(cbOilP2, axo::CB_OIL_P);
    library.setBreaker(0, axo::CB_EBUS1, 1, 1, 1);
    library.setBreaker(0, axo::CB_EBUS3, 0, 1, 10);
    library.setBreaker(0, axo::CB_OIL_P, 0, 2, 4);
}

// Index 12 is row 2, column 4: (2 - 1) * 9 + 3. Rows 15 and 16 both arrive there, and the later
// one, cbOilP2, must be what caption, lookup and walk show.
TEST_F(GridTest, TheTableFillsTheGridFromTheDevicesReports) {
    reportDevice(library);
    std::unique_ptr<ResourceCluster> pageGrid;
    LogLine toLog = [this](const std::string& line) { log.push_back(line); };
    ResourceCluster* made = addDeviceToGridPage(pageGrid, page, 186, 4, library, cb_info, toLog);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getItemForControl(2076), &cbEbus1);
    EXPECT_EQ(text(2049), "Bus Feeder 1");
    EXPECT_EQ(text(2076), "Reset");  // the item's own state until the next poll
    cbEbus1.poll(library);           // reading the place forced a refresh
    EXPECT_EQ(text(2076), "Tripped");
    EXPECT_EQ(made->getItemForControl(2076 + 12), &cbOilP2);
    EXPECT_EQ(text(2049 + 12), "R Oil Pressure");
    std::vector<GuiCircuitBreakerItem*> placed;
    for (auto* item = made->firstItem(); item; item = made->nextItem()) placed.push_back(item);
    // The walk goes by cell index, so index 0 comes before index 12, and cbOilP is absent because
    // its cell was taken over.
    EXPECT_EQ(placed, (std::vector<GuiCircuitBreakerItem*>{&cbEbus1, &cbOilP2}));
    EXPECT_EQ(cbEbus3.viewCount(), 0);  // column 10 is outside
    EXPECT_EQ(cbEbus2.viewCount(), 0);  // not reported

    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[0], "--------------");
    EXPECT_EQ(log[1], "cb_info[0].label = <NONE>  Device Index: 4");
    // "(nil)" is how glibc prints a null pointer; another C library may write it differently.
    EXPECT_EQ(log[2], "cb_info[0].item = (nil)");
    EXPECT_EQ(log[4], "cb_info[1].label = Bus Feeder 1  Device Index: 4");
    EXPECT_EQ(log[6], "cb_info[1]  Location count = 1");
    EXPECT_EQ(log[7], "Resource Cluster Index:   Row:1  Col:1  Index:0");
    EXPECT_EQ(log[8], "cb_info[1]  Row=1");
    EXPECT_EQ(log.back(), "--------------");  // the terminating row ends the walk
    pageGrid.reset();
}

// The second call brings another device index but the same places. ownsView finds the views
// already there, so neither the grid nor the manager may count more of them than before.
TEST_F(GridTest, APageKeepsOneGridThatDetachesItsViewsWhenThePageGoes) {
    reportDevice(library);
    std::unique_ptr<ResourceCluster> pageGrid;
    ResourceCluster* first = addDeviceToGridPage(pageGrid, page, 186, 0, library, cb_info, {});
    int views = first->viewCount();
    int registered = page.manager().registeredCount();
    ResourceCluster* second = addDeviceToGridPage(pageGrid, page, 186, 1, library, cb_info, {});
    EXPECT_EQ(second, first);  // a further device fills the same grid
    EXPECT_EQ(first->viewCount(), views);
    EXPECT_EQ(page.manager().registeredCount(), registered);
    EXPECT_EQ(cbEbus1.viewCount(), 1);

    pageGrid.reset();  // the page goes
    EXPECT_EQ(cbEbus1.viewCount(), 0);
    EXPECT_EQ(cbOilP.viewCount(), 0);
    EXPECT_EQ(page.manager().registeredCount(), 0);
    cbEbus1.poll(library);  // nothing left that could paint a gone page
}

// Two panels of one cockpit: the grid of the panel added holds its own
// breakers only, at the place that panel reports, never the other's.
TEST_F(GridTest, AGridHoldsOnlyTheBreakersOfTheDevicesOnItsPage) {
    constexpr int kGridPanel = 4, kOtherPanel = 5;
    setUpBreaker(cbEbus1, axo::CB_EBUS1);
    setUpBreaker(cbEbus2, axo::CB_EBUS2);
    const int bothSelectors[] = {0, 1};
    ASSERT_EQ(cbEbus3.setup(axo::CB_EBUS3, 2, bothSelectors, 3, breakerStates, 0, 3, breakerCodes, 0), 0);
    library.setBreaker(0, axo::CB_EBUS1, 0, 1, 1);
    library.setBreaker(0, axo::CB_EBUS2, 0, 1, 2);
    library.setBreaker(0, axo::CB_EBUS3, 0, 3, 3);  // the other panel's at selector 0
    library.setBreaker(1, axo::CB_EBUS3, 0, 2, 5);  // the grid panel's at selector 1
    library.carryInputOn(kGridPanel, CLASS_CIRCUIT_BREAKER, 0, axo::CB_EBUS1);
    library.carryInputOn(kGridPanel, CLASS_CIRCUIT_BREAKER, 1, axo::CB_EBUS3);
    library.carryInputOn(kOtherPanel, CLASS_CIRCUIT_BREAKER, 0, axo::CB_EBUS2);
    library.carryInputOn(kOtherPanel, CLASS_CIRCUIT_BREAKER, 0, axo::CB_EBUS3);
    std::unique_ptr<ResourceCluster> pageGrid;
    ResourceCluster* made = addDeviceToGridPage(pageGrid, page, 186, kGridPanel, library, cb_info, {});
    ASSERT_NE(made, nullptr);
    std::vector<GuiCircuitBreakerItem*> placed;
    for (auto* item = made->firstItem(); item; item = made->nextItem()) placed.push_back(item);
    EXPECT_EQ(placed, (std::vector<GuiCircuitBreakerItem*>{&cbEbus1, &cbEbus3}));
    EXPECT_EQ(made->getItemForControl(2076 + 9 + 4), &cbEbus3);  // row 2, column 5
    // Index 18 + 2 = 20 is row 3, column 3, reported for selector 0.
    EXPECT_EQ(made->getItemForControl(2076 + 18 + 2), nullptr);  // the other panel's place
    EXPECT_EQ(made->getItemForControl(2076 + 1), nullptr);       // the other panel's breaker
    EXPECT_EQ(cbEbus2.viewCount(), 0);
    pageGrid.reset();
}

// Dialog 205 has no geometry, so the call gives null and leaves the page's grid pointer empty.
TEST_F(GridTest, OnlyDialogsWithAGeometryGetAGrid) {
    std::unique_ptr<ResourceCluster> pageGrid;
    EXPECT_EQ(addDeviceToGridPage(pageGrid, page, 205, 0, library, cb_info, {}), nullptr);
    EXPECT_EQ(pageGrid, nullptr);
    for (int dialogId : {186, 188, 192, 196, 206, 244, 245, 247, 248, 254, 255, 256}) {
        // ASSERT_NE ends the test on a missing geometry, before the line below would use a null
        // pointer for 254.
        ASSERT_NE(geometryFor(dialogId), nullptr) << dialogId;
    }
    // The product has to be 136, as many cells as there are ids from 2986 to 3121 with both ends
    // counted.
    EXPECT_EQ(geometryFor(254)->rows * geometryFor(254)->cols, 3121 - 2986 + 1);
}

}  // namespace
}  // namespace axo::testgui
