// A box for an item none of the page's panels carries is shown as not there
// (disabled, its tooltip saying why) and follows the page's panels as they
// come and go: here a key lamp of the audio panel page, which two panels of
// the product share, that only the second panel carries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "hidcore/names/ItemClass.h"
#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

constexpr int kAudioPanel = 0xD00F;
constexpr int kAudioPage = 161;

class CarriedBoxesTest : public DevicePageTest {
protected:
    const CAXODialog& audioPage() {
        for (const auto& held : manager().pages()) {
            if (held->getDialogId() == kAudioPage) return *held;
        }
        throw std::logic_error("no audio panel page");
    }
};

TEST_F(CarriedBoxesTest, ABoxNoPanelOfThePageCarriesIsDisabledUntilAPanelCarryingItArrives) {
    startWith({kAudioPanel});  // slot 0
    const AudioLamp& lamp = audioLamps().front();
    const std::uint16_t item = lamp.item->itemId();  // the program's item, set up by the start
    vormel.setSupportedOn(1, CLASS_INDICATOR, 0, item);  // only the panel that comes later carries it
    manager().deviceReported(0);
    gui::RecordingWindow& window = page(kAudioPage);
    EXPECT_FALSE(window.isEnabled(lamp.controlId));
    EXPECT_EQ(window.toolTip(lamp.controlId), CAXODialog::kNotCarriedTip);
    EXPECT_THAT(clicked(kAudioPage, lamp.controlId), IsEmpty());

    arriveAndTick(vormel, kAudioPanel);  // slot 1, on the same page
    ASSERT_TRUE(audioPage().hasDevice(1));
    EXPECT_TRUE(window.isEnabled(lamp.controlId));
    EXPECT_EQ(window.toolTip(lamp.controlId), "");
    EXPECT_THAT(clicked(kAudioPage, lamp.controlId),
                Contains("SetIndicator(0, " + std::to_string(item) + ", 1)"));

    vormel.queueRemoval(1);
    ASSERT_TRUE(tickUntil([&] { return !audioPage().hasDevice(1); }));
    EXPECT_FALSE(window.isEnabled(lamp.controlId));
    EXPECT_EQ(window.toolTip(lamp.controlId), CAXODialog::kNotCarriedTip);
}

}  // namespace
}  // namespace axo::testgui
