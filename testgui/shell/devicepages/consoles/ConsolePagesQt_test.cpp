// The demo cockpit's flaps page on real widgets (offscreen): a flap key
// lights its lamp and clears the others. With AXO_SCREENSHOT set, the window
// is saved there (the README's picture).

#include "testgui/shell/testsupport/DemoPageQtFixture.h"

#include "platform/gui/qt/LampWidget.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

TEST_F(DemoPageQtTest, FlapKeysLightTheirLamp) {
    gui::QtWindow* page = showPage(140);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widget()->isVisible());
    auto* approach = dynamic_cast<gui::LampWidget*>(page->controlWidget(1088));
    auto* down = dynamic_cast<gui::LampWidget*>(page->controlWidget(1089));
    ASSERT_NE(approach, nullptr);
    ASSERT_NE(down, nullptr);
    click(*page, 1089);
    EXPECT_EQ(down->colour(), yellow);
    click(*page, 1088);
    EXPECT_EQ(approach->colour(), blue);
    EXPECT_EQ(down->colour(), offGrey);
    saveScreenshot();
}

}  // namespace
}  // namespace axo::testgui
