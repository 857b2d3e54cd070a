// The demo cockpit's twin-turboprop annunciator page on real widgets
// (offscreen): a click lights a lamp in its colour, a second darkens it.
// With AXO_SCREENSHOT set, the window is saved there (the README's picture).

#include "testgui/shell/testsupport/DemoPageQtFixture.h"

#include "platform/gui/qt/LampWidget.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

TEST_F(DemoPageQtTest, TwinTurbopropAnnunciatorLampsLightInTheirColours) {
    gui::QtWindow* page = showPage(153);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widget()->isVisible());
    auto* caution = dynamic_cast<gui::LampWidget*>(page->controlWidget(1611));
    auto* door = dynamic_cast<gui::LampWidget*>(page->controlWidget(1617));
    ASSERT_NE(caution, nullptr);
    ASSERT_NE(door, nullptr);
    click(*page, 1611);
    click(*page, 1617);
    click(*page, 1661);
    EXPECT_EQ(caution->colour(), orange);
    EXPECT_EQ(door->colour(), red);
    EXPECT_EQ(page->text(1611), "Master\nCaution");
    saveScreenshot();
    click(*page, 1617);
    EXPECT_EQ(door->colour(), offGrey);
}

}  // namespace
}  // namespace axo::testgui
