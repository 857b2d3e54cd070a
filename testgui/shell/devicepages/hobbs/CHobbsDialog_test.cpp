// The Hobbs and Kodiak oxygen pages: their constructors switch their
// outputs off, each page class on a flag of its own, and the lamp toggles.

#include "testgui/shell/devicepages/hobbs/CHobbsDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;

constexpr int kHobbsProduct = 0xD05B;   // dialog 235
constexpr int kKodiakProduct = 0xD044;  // dialog 204

using HobbsPageTest = DevicePageTest;

// Each page is started alone, and the "OFF" captions are checked on the page the manager opened.
TEST_F(HobbsPageTest, ConstructorsSwitchTheirOutputsOff) {
    const struct {
        int product, dialogId;
        std::vector<std::string> calls;
        std::vector<int> offCaptions;
    } pages[] = {
        {kHobbsProduct, 235, {"SetActuator(0, 3, 0)"}, {2952}},
        {kKodiakProduct, 204, {"SetActuator(0, 3, 0)", "SetIndicator(0, 83, 0)", "SetIndicator(0, 82, 0)"},
         {2952, 3297, 3298}},
    };
    for (const auto& made : pages) {
        SCOPED_TRACE(made.dialogId);
        // The old dialog goes before the device table is emptied and refilled, so it never sees
        // the new round's devices.
        dialog.reset();
        vormel.slots.fill(-1);
        vormel.clearCalls();
        startWith({made.product});
        for (int caption : made.offCaptions) {
            EXPECT_EQ(shownText(page(made.dialogId), caption), "OFF");
            EXPECT_EQ(shownColour(page(made.dialogId), caption), offGrey);
        }
        // Makes a second page just to record what its constructor sends; the page is destroyed at
        // once.
        EXPECT_EQ(callsOf([&] { makeDevicePage(made.dialogId, dialog->pageServices()); }), made.calls);
    }
}

// Both pages drive the same actuator 3 but decide from their own flag. The last click shows it:
// the Kodiak page has already sent 0, yet page 235 still has its flag on and sends 0 again.
TEST_F(HobbsPageTest, EachPageClassHasItsOwnHobbsFlag) {
    startWith({kHobbsProduct, kKodiakProduct});
    EXPECT_THAT(clicked(235, 2872), ElementsAre("SetActuator(0, 3, 1)"));
    EXPECT_EQ(shownText(page(235), 2952), "ON");
    EXPECT_EQ(shownColour(page(235), 2952), green);
    // The Kodiak's meter is still off, so its first click switches it on too.
    EXPECT_THAT(clicked(204, 2872), ElementsAre("SetActuator(0, 3, 1)"));
    EXPECT_THAT(clicked(204, 2872), ElementsAre("SetActuator(0, 3, 0)"));
    EXPECT_THAT(clicked(235, 2872), ElementsAre("SetActuator(0, 3, 0)"));
}

// The clicked control and the caption that shows the result have different ids: 2770 drives
// indicator 83 and shows on 3297, while 3296 drives 82 and shows on 3298.
TEST_F(HobbsPageTest, KodiakLampsPaintThenSend) {
    startWith({kKodiakProduct});
    const struct {
        int controlId, lamp;
        const char* on;
        const char* off;
    } lamps[] = {{2770, 3297, "SetIndicator(0, 83, 1)", "SetIndicator(0, 83, 0)"},
                 {3296, 3298, "SetIndicator(0, 82, 1)", "SetIndicator(0, 82, 0)"}};
    for (const auto& lamp : lamps) {
        SCOPED_TRACE(lamp.controlId);
        // The constructor has left the lamp off, so the first click sends 1 and the second 0.
        EXPECT_THAT(clicked(204, lamp.controlId), ElementsAre(lamp.on));
        EXPECT_EQ(shownText(page(204), lamp.lamp), "ON");
        EXPECT_EQ(shownColour(page(204), lamp.lamp), green);
        EXPECT_THAT(clicked(204, lamp.controlId), ElementsAre(lamp.off));
        EXPECT_EQ(shownText(page(204), lamp.lamp), "OFF");
    }
}

}  // namespace
}  // namespace axo::testgui
