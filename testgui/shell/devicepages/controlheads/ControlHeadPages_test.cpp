// The control-head pages: a key cycles its lamp and repaints its views,
// all off then all on over every lamp of the head, the constructors that
// run all off, the audio panel's volume slider, and the GCU 475's lack of
// buttons.

#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kHeadProduct = 0xD046;

class ControlHeadTest : public DevicePageTest {
protected:
    // The product's page replaced by those of the dialog ids given, in order.
    void startWithPages(std::vector<int> dialogIds) {
        startWith({kHeadProduct}, [this, dialogIds](int) mutable -> std::unique_ptr<CAXODialog> {
            if (dialogIds.empty()) return nullptr;
            const int next = dialogIds.front();
            dialogIds.erase(dialogIds.begin());
            return makeDevicePage(next, dialog->pageServices());
        });
    }
    void addPage(int dialogId) { manager().processDialogAddition(0, "head", dialogId, -1); }
};

TEST_F(ControlHeadTest, AllOffThenAllOnSetsEveryLampOfTheHead) {
    const struct {
        int dialogId;
        std::span<const HeadKey> keys;
        int allOff, allOn;
    } heads[] = {
        {220, gcuKeys(), 2424, 2836},
        {225, gmc710Keys(), 2869, 2868},
        {227, gma350Keys(), IDC_GMA_ALL_OFF, IDC_GMA_ALL_ON},
    };
    for (const auto& head : heads) {
        SCOPED_TRACE(head.dialogId);
        dialog.reset();
        vormel.slots.fill(-1);
        startWithPages({head.dialogId});
        // Only the first key is carried by a device; every lamp takes the state all the same.
        vormel.setSupported(7, 0, head.keys[0].item->itemId());
        EXPECT_THAT(clicked(head.dialogId, head.allOff), Contains("BlankDevice(14)"));
        for (const HeadKey& key : head.keys) EXPECT_EQ(key.item->getState(), 0) << key.controlId;
        const auto calls = clicked(head.dialogId, head.allOn);
        EXPECT_EQ(calls.front(), "TestDevice(14)");
        EXPECT_THAT(calls, Contains(formatText("SetIndicator(0, %d, 1)", head.keys[0].item->itemId())));
        for (const HeadKey& key : head.keys) EXPECT_EQ(key.item->getState(), 1) << key.controlId;
    }
}

TEST_F(ControlHeadTest, ConstructorsOfTheGcu477Gmc710AndGma350RunAllOff) {
    startWithPages({222});
    const struct {
        int dialogId;
        bool blanks;
    } pages[] = {{220, true}, {222, false}, {224, false}, {223, false}, {225, true}, {227, true}};
    for (const auto& head : pages) {
        SCOPED_TRACE(head.dialogId);
        const auto calls = callsOf([&] { makeDevicePage(head.dialogId, dialog->pageServices()); });
        if (head.blanks) {
            EXPECT_EQ(calls.front(), "BlankDevice(14)");
        } else {
            EXPECT_THAT(calls, IsEmpty());
        }
    }
}

TEST_F(ControlHeadTest, AKeyCyclesItsLampAndRepaintsItsViewsOnEveryPageWithTheId) {
    vormel.setSupportedOn(0, 7, 0, INDICATOR_AUTOPILOT_ALT);
    startWithPages({225, 227});
    manager().processDialogAddition(vormel.plug(kHeadProduct), "audio", 227, -1);
    indicatorAutopilotAlt2.setState(vormel, 0);
    EXPECT_THAT(clicked(225, 2857), Contains(formatText("SetIndicator(0, %d, 1)", INDICATOR_AUTOPILOT_ALT)));
    EXPECT_EQ(indicatorAutopilotAlt2.getState(), 1);
    // 2888 is ALT's lamp box and the audio panel's AUX lamp box: ALT shows
    // on the GMC 710 only, the audio panel's box stays its AUX lamp.
    EXPECT_EQ(shownColour(page(225), 2888), red);
    EXPECT_NE(shownColour(page(227), 2888), red);
}

// On the GCU 477 the NAV key's id is COM1's lamp box: a click on the box
// is no key, while the GCU 478's NAV key at that id works.
TEST_F(ControlHeadTest, AClickOnALampBoxThatSharesAKeysIdSendsNothing) {
    vormel.setSupported(7, 0, INDICATOR_GCU_NAV);
    startWithPages({220, 222});
    addPage(222);
    EXPECT_THAT(clicked(220, 2834), IsEmpty());
    EXPECT_THAT(clicked(222, 2834), Not(IsEmpty()));
}

TEST_F(ControlHeadTest, VolumeSliderSendsTheGaugeAndShowsItsEighth) {
    startWithPages({227});
    const struct {
        int position;
        int sent;
        const char* shown;
    } cases[] = {{500, 500, "4"}, {0, 1000, "8"}, {1000, 0, "0"}, {126, 874, "6"}};
    gui::RecordingWindow& window = page(227);
    window.setSliderRange(IDC_GMA_VOLUME_SLIDER, 0, 1000);
    for (const auto& volume : cases) {
        SCOPED_TRACE(volume.position);
        window.setSliderPosition(IDC_GMA_VOLUME_SLIDER, volume.position);
        const auto calls = callsOf(
            [&] { window.fire(IDC_GMA_VOLUME_SLIDER, gui::ControlEvent::SliderReleased, volume.position); });
        EXPECT_THAT(calls, ElementsAre(formatText("SetAnalogDisplay(0, 3, %d)", volume.sent)));
        EXPECT_EQ(shownText(window, IDC_GMA_VOLUME_VALUE), volume.shown);
        EXPECT_EQ(shownColour(window, IDC_GMA_VOLUME_VALUE), white);
    }
    EXPECT_THAT(clicked(227, IDC_GMA_ALL_ON), Contains("SetAnalogDisplay(0, 3, 1000)"));
    EXPECT_EQ(window.control(IDC_GMA_VOLUME_SLIDER)->position, 0);
    EXPECT_EQ(shownText(window, IDC_GMA_VOLUME_VALUE), "8");
    EXPECT_THAT(clicked(227, IDC_GMA_ALL_OFF), Contains("SetAnalogDisplay(0, 3, 0)"));
    EXPECT_EQ(window.control(IDC_GMA_VOLUME_SLIDER)->position, 1000);
    EXPECT_EQ(shownText(window, IDC_GMA_VOLUME_VALUE), "0");
}

TEST_F(ControlHeadTest, TheGcu475ReactsToNoButton) {
    startWithPages({223});
    for (const HeadKey& key : gcuKeys()) EXPECT_THAT(clicked(223, key.controlId), IsEmpty()) << key.controlId;
    EXPECT_THAT(clicked(223, 2424), IsEmpty());
    EXPECT_THAT(clicked(223, 2836), IsEmpty());
}

}  // namespace
}  // namespace axo::testgui
