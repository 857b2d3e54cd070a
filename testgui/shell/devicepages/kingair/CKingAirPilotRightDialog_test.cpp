// The King Air pilot-right page: its constructor's trace, the gear-lamp
// words and the gear-lock colour, all on and all off, the breaker and the
// lollipop lamp.

#include "testgui/shell/devicepages/kingair/CKingAirPilotRightDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/names/ItemIds.h"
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

constexpr int kPilotRightProduct = 0xD052;  // dialog 226

// The words as the device takes them: left, right, nose.
std::string gearWords(int left, int right, int nose) {
    return "SetLandingGearIndicators(" + std::to_string(left) + ", " + std::to_string(right) + ", " +
           std::to_string(nose) + ")";
}

class PilotRightTest : public DevicePageTest {
protected:
    gui::RecordingWindow& window() { return page(226); }
    // Only the gear words: the light routine sends them combined.
    std::vector<std::string> gearCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : vormel.calls()) {
            if (call.starts_with("SetLandingGearIndicators") || call.starts_with("SetActuator") ||
                call.starts_with("BlankDevice") || call.starts_with("TestDevice")) {
                calls.push_back(call);
            }
        }
        return calls;
    }
};

TEST_F(PilotRightTest, ConstructorSwitchesEverythingOff) {
    const struct {
        bool gearLockSupported;
        std::vector<std::string> calls;
        gui::ColourRef lockColour;
        std::uint8_t lockFlag;
    } cases[] = {
        {false,
         {"BlankDevice(14)", gearWords(0, 0, 0), gearWords(0, 0, 0), gearWords(0, 0, 0), gearWords(0, 0, 0)},
         gui::ColourRef{},
         1},
        {true,
         {"BlankDevice(14)", gearWords(0, 0, 0), "SetActuator(0, 4, 0)", gearWords(0, 0, 0), gearWords(0, 0, 0),
          gearWords(0, 0, 0)},
         red,
         0},
    };
    for (const auto& construction : cases) {
        SCOPED_TRACE(construction.gearLockSupported);
        dialog.reset();
        vormel.slots.fill(-1);
        if (construction.gearLockSupported) vormel.setSupported(9, 0, ACTUATOR_GEAR_LOCK);
        startWith({kPilotRightProduct});
        vormel.clearCalls();
        makeDevicePage(226, dialog->pageServices());
        EXPECT_EQ(gearCalls(), construction.calls);
        const PanelFlags& flags = dialog->pageServices().state.panels;
        EXPECT_EQ(flags.gearLockOn, construction.lockFlag);
        EXPECT_EQ(flags.noseGearLampOn + flags.leftGearLampOn + flags.rightGearLampOn, 0);
        // The page made at the start shows its own lamps as its constructor painted them.
        if (construction.gearLockSupported) {
            EXPECT_EQ(shownColour(window(), IDC_GEAR_LOCK_LAMP), red);
        }
        EXPECT_EQ(shownColour(window(), IDC_NOSE_GEAR_LAMP), offGrey);
    }
}

TEST_F(PilotRightTest, GearLampsKeepTheirWordsAcrossAllOffAndAllOn) {
    startWith({kPilotRightProduct});
    EXPECT_THAT(clicked(226, 2770), Contains(gearWords(0, 0, 257)));
    EXPECT_EQ(shownColour(window(), IDC_NOSE_GEAR_LAMP), green);
    EXPECT_THAT(clicked(226, 2875), Contains(gearWords(1028, 0, 257)));
    EXPECT_THAT(clicked(226, 2876), Contains(gearWords(1028, 4112, 257)));
    EXPECT_THAT(clicked(226, 2770), Contains(gearWords(1028, 4112, 0)));
    EXPECT_EQ(shownColour(window(), IDC_NOSE_GEAR_LAMP), offGrey);

    clicked(226, 2880);
    EXPECT_EQ(gearCalls(), (std::vector<std::string>{"TestDevice(14)", "BlankDevice(14)", gearWords(1028, 4112, 257)}));
    for (int lamp : {IDC_LEFT_GEAR_LAMP, IDC_NOSE_GEAR_LAMP, IDC_RIGHT_GEAR_LAMP}) {
        EXPECT_EQ(shownColour(window(), lamp), green);
    }
    clicked(226, 2424);
    EXPECT_EQ(gearCalls(), (std::vector<std::string>{"BlankDevice(14)", gearWords(0, 0, 0)}));
    for (int lamp : {IDC_LEFT_GEAR_LAMP, IDC_NOSE_GEAR_LAMP, IDC_RIGHT_GEAR_LAMP}) {
        EXPECT_EQ(shownColour(window(), lamp), offGrey);
    }
    // The words stayed: lighting the nose again sends the other two as they were.
    EXPECT_THAT(clicked(226, 2770), Contains(gearWords(1028, 4112, 257)));
}

TEST_F(PilotRightTest, GearLockShowsRedWhileSwitchedOff) {
    vormel.setSupported(9, 0, ACTUATOR_GEAR_LOCK);
    startWith({kPilotRightProduct});
    window().setControlColorText(IDC_GEAR_LOCK_LAMP, white, "LOCK");
    EXPECT_THAT(clicked(226, 2795), ElementsAre("SetActuator(0, 4, 1)"));
    EXPECT_EQ(shownColour(window(), IDC_GEAR_LOCK_LAMP), offGrey);
    EXPECT_EQ(shownText(window(), IDC_GEAR_LOCK_LAMP), "LOCK");
    EXPECT_THAT(clicked(226, 2795), ElementsAre("SetActuator(0, 4, 0)"));
    EXPECT_EQ(shownColour(window(), IDC_GEAR_LOCK_LAMP), red);
}

TEST_F(PilotRightTest, BreakerAndLollipop) {
    vormel.setSupported(7, 0, INDICATOR_LOLLYPOP);
    vormel.setBreaker(0, CB_LDG_GEAR_RELAY, 0);
    startWith({kPilotRightProduct});
    EXPECT_THAT(clicked(226, 2006), Contains("TripCircuitBreaker(0, " + std::to_string(CB_LDG_GEAR_RELAY) + ")"));
    EXPECT_THAT(clicked(226, 2872), Contains("SetIndicator(0, " + std::to_string(INDICATOR_LOLLYPOP) + ", 1)"));
    window().clearRecords();
    clicked(226, 2872);
    EXPECT_TRUE(window().control(2885)->painted);
    EXPECT_THAT(clicked(226, 2874), Not(IsEmpty()));
}

// The twin-turboprop lights page's J-hook drives the same gear lock: one
// flag, so the lock switched on here is released there, and back.
// Both panels carry the lock, so each page's command goes to its own panel.
TEST_F(PilotRightTest, TheLightsPagesJHookIsTheSameGearLock) {
    vormel.setSupported(9, 0, ACTUATOR_GEAR_LOCK);
    startWith({kPilotRightProduct, 0xB200});  // the B200 set brings the lights page 148 (slots 0 and 1)
    const auto sentBy = [&](int dialogId, int controlId) {
        vormel.sent.clear();
        EXPECT_THAT(clicked(dialogId, controlId), IsEmpty());  // no command to every carrier
        return vormel.sent;
    };
    const auto lock = [](int slot, int on) {
        const HidCommand command = actuatorCommand(0, ACTUATOR_GEAR_LOCK, static_cast<std::uint16_t>(on));
        return std::pair{slot, std::vector<std::uint8_t>(command.bytes.begin(), command.bytes.end())};
    };
    EXPECT_THAT(sentBy(226, 2795), ElementsAre(lock(0, 1)));
    EXPECT_THAT(sentBy(148, 1739), ElementsAre(lock(1, 0)));
    EXPECT_THAT(sentBy(226, 2795), ElementsAre(lock(0, 1)));
    EXPECT_EQ(shownColour(window(), IDC_GEAR_LOCK_LAMP), offGrey);
}

}  // namespace
}  // namespace axo::testgui
