// A breaker grid page on real Qt widgets (offscreen): a breaker the panel
// reports pulled shows on its lamp once the ticks ran, and a
// click on the lamp of a reset breaker trips it. With AXO_SCREENSHOT set,
// the window is saved there as a PNG (the README's picture).

// The fixture comes before Qt, whose "slots" macro would rewrite its device table.
#include "testgui/shell/testsupport/DevicePageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

TEST(BreakerPageQt, PulledBreakerShowsAndAClickTripsIt) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    PageVormel vormel;
    struct Placed {
        std::uint16_t item;
        std::uint8_t state;
        std::uint8_t row;
        std::uint8_t column;
    };
    const Placed placed[] = {
        {CB_EBUS1, 0, 1, 1}, {CB_EBUS2, 0, 1, 2},         {CB_EBUS3, 0, 1, 3},   {CB_EBUS4, 0, 1, 4},
        {CB_STALL_WARN, 0, 2, 1}, {CB_TRIM_ELV, 0, 2, 2}, {CB_PROP_DEICE, 0, 2, 3}, {CB_AUTO_SERVO, 0, 2, 4},
        {CB_LDG_GEAR, 0, 3, 1}, {CB_FLAPS, 0, 3, 2},      {CB_PITOT_HEAT, 0, 3, 3},
    };
    for (const Placed& breaker : placed) vormel.setBreaker(0, breaker.item, breaker.state, breaker.row, breaker.column);
    vormel.plug(0xD00C);
    OutputState outputs;
    ItemModelRoutines routines{outputs};
    {
        CMainAXODlg dialog(toolkit, vormel, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        window.widget()->resize(1100, 720);
        CAXODialog* grid = dialog.dialogMgr().pageAt(0);
        ASSERT_NE(grid, nullptr);
        auto& page = dynamic_cast<gui::QtWindow&>(*grid->window());
        EXPECT_TRUE(page.widget()->isVisible());

        vormel.setBreaker(0, CB_EBUS2, 1, 1, 2);
        ASSERT_TRUE(pumpUntil([&] { return page.text(2077) == "Tripped"; }));

        QWidget* lamp = page.controlWidget(2076);
        ASSERT_NE(lamp, nullptr);
        vormel.clearCalls();
        QTest::mouseClick(lamp, Qt::LeftButton, {}, lamp->rect().center());
        EXPECT_THAT(vormel.calls(), ::testing::Contains(formatText("TripCircuitBreaker(0, %d)", CB_EBUS1)));
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            EXPECT_TRUE(window.widget()->grab().save(file, "PNG"));
        }
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
