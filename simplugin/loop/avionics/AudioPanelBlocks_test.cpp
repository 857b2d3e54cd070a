// The audio panel on emulated panels: buttons and their published commands
// change the status word and the simulator's selections, the out-of-range
// line is logged once per item however long the panel runs, and the marker
// beacons sound on player 5 in order.

#include "simplugin/loop/avionics/AudioPanelBlocks.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "simplugin/testsupport/RecordingSoundPlayer.h"
#include "simplugin/sound/SoundPlayer.h"
#include "platform/sound/SilentOutput.h"

namespace axo {
namespace {

using testing::breakerItem;
using testing::EmulatedPanel;
using testing::eventually;
using testing::FlightPassScenario;
using testing::switchItem;

using testing::kMainAvionics;
constexpr const char* kOutOfRange = "out of range for command processing";

class AudioPanelTest : public FlightPassScenario {
protected:
    // Every item starts at 0, so the first injected 1 counts as a change. The status word is set
    // before start(), and two passes run before the board is returned, so a test begins with the
    // start-up passes behind it.
    EmulatedPanel& startPanel() {
        EmulatedPanel& board = addPanel(
            kMainAvionics, {breakerItem(CB_AUDIO_PANEL, 0), switchItem(BUTTON_AUD_COM1, 0), switchItem(BUTTON_AUD_COM2, 0),
                            switchItem(BUTTON_AUD_COM1_MIC, 0), switchItem(BUTTON_AUD_COM2_MIC, 0),
                            switchItem(BUTTON_AUD_NAV1, 0), switchItem(BUTTON_AUD_MKR_MUTE, 0),
                            switchItem(BUTTON_AUD_TEL, 0), switchItem(BUTTON_AUD_PA, 0), switchItem(BUTTON_AUD_AUX, 0),
                            switchItem(BUTTON_AUD_TEST_ALL, 0)});
        // The bits add up as 0x001 marker audio, 0x002 COM1 audio and 0x400 COM1 microphone. The
        // expected values in the tests below build on this word.
        audioPanelStatus = 0x403;  // marker audio, COM1 audio and microphone
        start();
        pass->state.handover.audioMirrorWord = audioPanelStatus;
        runPasses(2);
        return board;
    }
    // Injects the press and the release back to back without running a pass. Nothing changes until
    // the caller runs one, which then finds both edges waiting.
    void press(EmulatedPanel& board, std::uint16_t button) {
        inject(board, switchItem(button, 1));
        inject(board, switchItem(button, 0));
    }
    int selection(const char* radio) {
        return sim.datarefs.getInt(std::string("sim/cockpit2/radios/actuators/audio_selection_") + radio);
    }
};

// COM2 audio is bit 0x004, so one press takes 0x403 to 0x407 and the next takes it back.
TEST_F(AudioPanelTest, ButtonsToggleTheStatusWordAndTheSelections) {
    EmulatedPanel& board = startPanel();
    press(board, BUTTON_AUD_COM2);
    runPasses(1);
    EXPECT_EQ(audioPanelStatus, 0x407u);
    EXPECT_EQ(selection("com2"), 1);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/audio_panel/audio_panel_status"), 0x407);
    press(board, BUTTON_AUD_COM2);
    press(board, BUTTON_AUD_COM2_MIC);  // COM1's microphone gives way; COM1 audio stays (remembered)
    runPasses(1);
    // The mask 0xC06 keeps both microphone bits and both COM audio bits. 0x806 means COM2
    // microphone on (0x800), COM1 microphone off (0x400 gone) and both audio bits set, so choosing
    // the COM2 microphone also brought COM2 audio back.
    EXPECT_EQ(audioPanelStatus & 0xC06, 0x806u);
    EXPECT_EQ(selection("com1"), 1);
    EXPECT_EQ(selection("com2"), 1);
    press(board, BUTTON_AUD_NAV1);
    runPasses(1);
    EXPECT_TRUE(audioPanelStatus & 0x8);
    EXPECT_EQ(selection("nav1"), 0);  // no NAV1 ident chosen
}

TEST_F(AudioPanelTest, ACommandHeldAcrossPassesIsOnePressAndAOneShotIsNone) {
    startPanel();
    XPLMCommandRef nav1 = XPLMFindCommand("AXO/avionics/audio_panel/buttons/nav1");
    ASSERT_NE(nav1, nullptr);
    // The one-shot begins and ends before a pass runs, so the panel, which looks at whether the
    // command is down during a pass, finds nothing.
    XPLMCommandOnce(nav1);
    runPasses(2);
    EXPECT_FALSE(audioPanelStatus & 0x8);
    XPLMCommandBegin(nav1);
    runPasses(1);
    EXPECT_TRUE(audioPanelStatus & 0x8);
    // Two more held passes and then the release follow. If the release counted as a press, the
    // NAV1 bit 0x8 would be cleared again.
    runPasses(2);
    XPLMCommandEnd(nav1);
    runPasses(2);
    EXPECT_TRUE(audioPanelStatus & 0x8);
}

// The baseline is taken after the passes of startPanel, when the items in use have been logged
// once. Any growth over the long run would mean a line written again for the same item.
TEST_F(AudioPanelTest, TheOutOfRangeLineIsLoggedOncePerItemNotPerPass) {
    startPanel();
    const int afterStart = log.count(kOutOfRange);
    EXPECT_GT(afterStart, 0);
    EXPECT_LE(afterStart, 16);
    runPasses(10000);
    EXPECT_EQ(log.count(kOutOfRange), afterStart);
}

// The COM2 press made during the hold stays queued for three passes, and the pass that sees the
// release also handles it, giving 0x407.
TEST_F(AudioPanelTest, HoldingTestAllSkipsTheRestOfThePassUntilRelease) {
    EmulatedPanel& board = startPanel();
    inject(board, switchItem(BUTTON_AUD_TEST_ALL, 1));
    runPasses(1);
    EXPECT_EQ(processed("sim/annunciator/test_all_annunciators", XPLM_COMMAND_BEGIN), 1);
    press(board, BUTTON_AUD_COM2);
    runPasses(3);
    EXPECT_EQ(audioPanelStatus, 0x403u);  // no input processed while held
    // A pass cut short by the test must still leave firstPass at 0, or the next full pass would
    // run as a first one.
    EXPECT_EQ(pass->state.frame.firstPass, 0);
    inject(board, switchItem(BUTTON_AUD_TEST_ALL, 0));
    runPasses(1);
    EXPECT_EQ(processed("sim/annunciator/test_all_annunciators", XPLM_COMMAND_END), 1);
    EXPECT_EQ(audioPanelStatus, 0x407u);  // the press waited for the release
}

// Adds a recording sound player loaded with all marker files, so a test can compare the order in
// which sounds were played.
class MarkerBeaconTest : public AudioPanelTest {
protected:
    void SetUp() override {
        AudioPanelTest::SetUp();
        sounds = std::make_unique<testing::RecordingSoundPlayer>(axo, markerFiles());
    }
    // The player is stopped before the base fixture is torn down; the player object itself lives
    // until the fixture is destroyed.
    void TearDown() override {
        player().stop();
        AudioPanelTest::TearDown();
    }
    // Waits for the player to fall idle before each pass, so a pass never meets a sound still
    // playing. A failed wait returns from this helper alone, not from the calling test.
    void passOnIdle(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(eventually([&] { return player().isIdle(); }));
            runPasses(1);
        }
    }
    // Every marker sound file the blocks may ask for.
    static std::vector<std::string> markerFiles() {
        std::vector<std::string> files;
        // Three markers, dot or dash, audible or silent: twelve names.
        for (Marker m : {kOuterMarker, kMiddleMarker, kInnerMarker})
            for (bool dash : {false, true})
                for (bool audible : {false, true}) files.push_back(markerSound(m, dash, audible));
        return files;
    }
    std::vector<std::string> played() const { return sounds->played(); }
    std::unique_ptr<testing::RecordingSoundPlayer> sounds;
    SoundPlayer& player() { return sounds->player; }
};

TEST_F(MarkerBeaconTest, MarkersSoundInTurnOnPlayerFiveAndAMuteSilencesOnePassage) {
    EmulatedPanel& board = startPanel();
    // Player 5 is index 4, as the array counts from zero.
    pass->context.soundPlayers[4] = &player();
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_outer_marker", 1);
    // The loops stop at a number of sounds rather than of passes; the limit of 50 keeps a silent
    // marker from hanging the test.
    for (int i = 0; i < 50 && played().size() < 2; ++i) passOnIdle(1);
    press(board, BUTTON_AUD_MKR_MUTE);
    for (int i = 0; i < 50 && played().size() < 3; ++i) passOnIdle(1);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_outer_marker", 0);
    // These passes with no marker active end the outer passage, and the mute with it, before the
    // middle marker begins.
    passOnIdle(2);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_middle_marker", 1);
    for (int i = 0; i < 50 && played().size() < 6; ++i) passOnIdle(1);
    // Two audible outer dashes, one silent dash after the mute, then the middle marker's dot,
    // dash, dot: six sounds, the last three audible again.
    EXPECT_EQ(played(), (std::vector<std::string>{"AXO_dash_OUTER.wav", "AXO_dash_OUTER.wav",
                                                  "AXO_dash_OUTER_silent.wav", "AXO_dot_MIDDLE.wav",
                                                  "AXO_dash_MIDDLE.wav", "AXO_dot_MIDDLE.wav"}));
    EXPECT_TRUE(audioPanelStatus & 0x1);  // the mute was for the passage only
    EXPECT_EQ(log.count("Play OUTER MARKER SILENCE."), 1);
}

}  // namespace
}  // namespace axo
