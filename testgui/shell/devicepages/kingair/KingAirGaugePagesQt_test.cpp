// The King Air overhead gauge page on real widgets (offscreen) on the demo
// cockpit, whose gauges start above 0: the limits stand on the labels and
// the slider, a typed value goes out and moves the slider to its mirrored
// place. With AXO_SCREENSHOT set, the window is saved there as a PNG.

#include <gtest/gtest.h>

#include <QSlider>

#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/kingair/CKingAirOverheadGauges.h"
#include "testgui/shell/testsupport/DevicePageQt.h"

namespace axo::testgui {
namespace {

TEST(KingAirGaugesQt, DemoOverheadGaugesShowTheirLimitsAndTakeATypedValue) {
    LinkedVormel library;
    DevicePageQt shell(library, 1100, 760);
    ASSERT_TRUE(shell.started());
    auto* overhead = shell.show<CKingAirOverheadGaugesB200>();
    ASSERT_NE(overhead, nullptr) << "the demo cockpit's overhead gauge panel has its page";
    gui::QtWindow& page = DevicePageQt::windowOf(*overhead);
    // The demo panel reports 10 to 110 for the generator load meter.
    ASSERT_TRUE(pumpUntil([&] {
        overhead->refreshFromDevices();
        return page.text(3255) == "10" && page.text(3254) == "110";
    }));
    auto* slider = dynamic_cast<QSlider*>(page.controlWidget(3269));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 110);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    EXPECT_TRUE(slider->invertedAppearance()) << "the minimum position (the maximum value) at the top";

    page.setText(3257, "100");
    DevicePageQt::click(*overhead, 3264);
    EXPECT_EQ(page.text(3256), "100");
    EXPECT_EQ(slider->value(), 20);
    page.setText(3257, "5");
    DevicePageQt::click(*overhead, 3264);
    EXPECT_EQ(page.text(3256), "ERROR");
    shell.saveScreenshot();
}

}  // namespace
}  // namespace axo::testgui
