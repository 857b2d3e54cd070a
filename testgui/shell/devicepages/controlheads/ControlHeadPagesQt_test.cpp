// The GMC 710 page on real widgets (offscreen) on the demo cockpit: a key
// lights its lamp, all off darkens every lamp. With AXO_SCREENSHOT set, the
// window is saved there as a PNG.

#include <gtest/gtest.h>

#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"
#include "testgui/shell/testsupport/DevicePageQt.h"

namespace axo::testgui {
namespace {

TEST(ControlHeadPagesQt, DemoGmc710KeysLightTheirLamps) {
    LinkedVormel library;
    DevicePageQt shell(library);
    ASSERT_TRUE(shell.started());
    auto* head = shell.show<CGMC710Dialog>();
    ASSERT_NE(head, nullptr) << "the demo cockpit's GMC 710 has its page";
    for (const HeadKey& key : gmc710Keys()) EXPECT_EQ(key.item->getState(), 0) << key.caption;
    for (int controlId : {2854, 2851, 2857}) DevicePageQt::click(*head, controlId);
    EXPECT_EQ(indicatorAutopilotHdg2.getState(), 1);
    EXPECT_EQ(indicatorAutopilotAlt2.getState(), 1);
    shell.saveScreenshot();
    DevicePageQt::click(*head, 2869);
    for (const HeadKey& key : gmc710Keys()) EXPECT_EQ(key.item->getState(), 0) << key.caption;
}

}  // namespace
}  // namespace axo::testgui
