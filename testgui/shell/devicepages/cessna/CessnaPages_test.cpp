// The Cessna FADEC and flap/throttle pages: the annunciator keys, all on
// and all off, the constructor's all off, the flap gauge from the slider
// and the typed segment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/cessna/CCessnaFADECDialog.h"
#include "testgui/shell/devicepages/cessna/CCessnaFlapThrottle.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kFadecProduct = 0xD05C;        // dialog 236
constexpr int kFlapThrottleProduct = 0xD02A;  // dialog 237

using CessnaPageTest = DevicePageTest;

TEST_F(CessnaPageTest, FadecKeysAndAllOnOff) {
    startWith({kFadecProduct});
    // Item support is set after the start but before the first click; the loop then covers each
    // key the panel lists.
    for (const FadecKey& key : fadecKeys()) vormel.setSupported(6, 0, key.item->itemId());
    for (const FadecKey& key : fadecKeys()) EXPECT_EQ(key.item->getState(), 0) << key.caption;
    for (const FadecKey& key : fadecKeys()) {
        SCOPED_TRACE(key.caption);
        // Contains, not ElementsAre, so the click may make other calls besides the one that turns
        // the annunciator on.
        EXPECT_THAT(clicked(236, key.controlId), Contains(formatText("TurnOnAnnunciator(0, %d)", key.item->itemId())));
        EXPECT_EQ(key.item->getState(), 1);
        EXPECT_TRUE(page(236).control(key.lampBox)->painted);
    }
    // Every key is on at this point, so the zeros checked next come from the all off button and
    // not from the starting state. Only the first call is compared, which leaves room for others
    // after it.
    EXPECT_EQ(clicked(236, 2963).front(), "BlankDevice(14)");
    for (const FadecKey& key : fadecKeys()) EXPECT_EQ(key.item->getState(), 0) << key.caption;
    EXPECT_EQ(clicked(236, 2872).front(), "TestDevice(14)");
    for (const FadecKey& key : fadecKeys()) EXPECT_EQ(key.item->getState(), 1) << key.caption;
    // A second page is made just for the calls of its constructor and is dropped at once. The all
    // on step before it left the items at 1, yet the blank must still come first.
    const auto made = callsOf([&] { makeDevicePage(236, dialog->pageServices()); });
    EXPECT_EQ(made.front(), "BlankDevice(14)");
}

// The lamp boxes show the annunciators' states before any key is clicked.
TEST_F(CessnaPageTest, FadecLampBoxesShowTheirInitialState) {
    startWith({kFadecProduct});
    for (const FadecKey& key : fadecKeys()) {
        SCOPED_TRACE(key.caption);
        ASSERT_TRUE(page(236).control(key.lampBox)->painted);
        // No key has been clicked, so the grey must come from the page's start.
        EXPECT_EQ(shownColour(page(236), key.lampBox), offGrey);
    }
}

TEST_F(CessnaPageTest, FlapGaugeFromTheSliderAndTheTypedSegment) {
    startWith({kFlapThrottleProduct});
    gui::RecordingWindow& window = page(237);
    // The range is set by hand, since this test never marks the flaps gauge as supported. 640 then
    // lies within 0 to 1000 and is expected back unscaled.
    window.setSliderRange(IDC_FLAP_GAUGE_SLIDER, 0, 1000);
    EXPECT_THAT(callsOf([&] { window.fire(IDC_FLAP_GAUGE_SLIDER, gui::ControlEvent::SliderReleased, 640); }),
                ElementsAre(formatText("SetAnalogDisplay(0, %d, 640)", ANALOG_DISPLAY_FLAPS_GAUGE)));
    const struct {
        const char* typed;
        // The cases are digits before other text, an empty line, leading blanks with a sign, text
        // that doesn't start with a number, and a value above the int range, which is held at
        // 2147483647.
        int sent;
    } segments[] = {{"12abc", 12}, {"", 0}, {"  -7", -7}, {"x5", 0}, {"99999999999", 2147483647}};
    for (const auto& segment : segments) {
        SCOPED_TRACE(segment.typed);
        window.userType(IDC_FLAP_SEGMENT_EDIT, segment.typed);
        EXPECT_THAT(clicked(237, IDC_FLAP_SEGMENT_SET),
                    ElementsAre(formatText("SetAnalogDisplaySegment(0, %d, 0, %d)", ANALOG_DISPLAY_FLAPS_GAUGE,
                                           segment.sent)));
    }
    // The lamp has a command that does nothing, so even a handled click must leave the library
    // untouched.
    EXPECT_THAT(clicked(237, 1993), IsEmpty());
}

}  // namespace
}  // namespace axo::testgui
