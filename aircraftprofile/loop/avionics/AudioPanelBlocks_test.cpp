// The audio panel, its annunciator tests and the marker beacons on an
// emulated board: transmitter and receiver choices on the status word, the
// navigation audio selection, the full annunciator test ending its passes
// without the network commit (the refresh countdown still runs), and the
// marker tones through a recording sound output.

#include "aircraftprofile/loop/avionics/AudioPanelBlocks.h"
#include "aircraftprofile/testsupport/AvionicsScenario.h"
#include "platform/sound/SilentOutput.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/testsupport/RecordingSoundPlayer.h"
#include "simplugin/sound/SoundPlayer.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "testing/OutputsLeftOn.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace axo::testing {
namespace {

class AudioPanelTest : public AvionicsScenario {
protected:
    // Marker audio, COM1 receive and transmit, remembered alike.
    EmulatedPanel& startPanel() {
        EmulatedPanel& panel = startBoard(
            {switchItem(BUTTON_AUD_COM1, 0), switchItem(BUTTON_AUD_COM2, 0), switchItem(BUTTON_AUD_COM1_MIC, 0),
             switchItem(BUTTON_AUD_COM2_MIC, 0), switchItem(BUTTON_AUD_NAV1, 0), switchItem(BUTTON_AUD_NAV2, 0),
             switchItem(BUTTON_AUD_MKR_MUTE, 0), switchItem(BUTTON_AUD_PA, 0), switchItem(BUTTON_AUD_TEST_ALL, 0),
             breakerItem(CB_COM_1, 0)});
        plugin->state().audioStatus = plugin->state().audioMemory = 0x403;
        return panel;
    }
    std::uint32_t status() { return plugin->state().audioStatus; }
    int selection(const char* radio) {
        return intRef(std::string("sim/cockpit2/radios/actuators/audio_selection_") + radio);
    }
};

TEST_F(AudioPanelTest, TransmittersTakeTheirReceiversAndGiveTheOthersBack) {
    startPanel();
    press(BUTTON_AUD_COM2_MIC);
    runPasses(1);
    EXPECT_EQ(status() & 0xC06, 0x806u);  // COM2 transmits and receives; COM1 keeps its remembered receive
    EXPECT_EQ(selection("com2"), 1);
    EXPECT_EQ(intRef("AXO/avionics/audio_panel/audio_panel_status"), static_cast<int>(status()));
    press(BUTTON_AUD_COM2);  // the transmitter's receiver stays
    runPasses(1);
    EXPECT_TRUE(status() & 0x4);
    press(BUTTON_AUD_PA);
    runPasses(1);
    EXPECT_EQ(status() & 0x80C04, 0x80000u);  // the public address took the transmitter
    press(BUTTON_AUD_PA);
    runPasses(1);
    EXPECT_EQ(status() & 0x80C04, 0x804u);
}

TEST_F(AudioPanelTest, NavigationSourcesSelectByTheirIdentModes) {
    startPanel();
    press(BUTTON_AUD_NAV1);
    runPasses(1);
    EXPECT_TRUE(status() & 0x8);
    EXPECT_EQ(intRef("AXO/avionics/radios/AXO_audio_nav_selection"), 9);  // NAV1's ident is off
    press(BUTTON_AUD_NAV1);
    runPasses(1);
    pass().state.radios.nav1AudioMode = 0;
    pass().state.radios.nav2AudioMode = 1;
    press(BUTTON_AUD_NAV2);
    press(BUTTON_AUD_NAV1);
    runPasses(1);
    EXPECT_EQ(intRef("AXO/avionics/radios/AXO_audio_nav_selection"), 0);  // NAV1 is read last
    EXPECT_EQ(selection("nav1"), 1);
    EXPECT_EQ(selection("nav2"), 1);
}

TEST_F(AudioPanelTest, TheFullAnnunciatorTestEndsItsPassesWithoutTheCommit) {
    startPanel();
    std::uint8_t powered = 0;
    const int comNode = CB_COM_1;
    pullBreaker(CB_COM_1);
    inject(board(), switchItem(BUTTON_AUD_TEST_ALL, 1));
    pass().state.frame.refreshPasses = 3;
    const int refreshedBefore = log.count("--------------- REFRESHED!!! ---------------\n");
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/gps_power", 0);
    runPasses(2);
    EXPECT_EQ(processed("sim/annunciator/test_all_annunciators", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(pass().state.frame.refreshPasses, 1);  // lowered by each pass the test ended
    EXPECT_EQ(log.count("--------------- REFRESHED!!! ---------------\n") - refreshedBefore, 2);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/gps_power"), 0);  // nothing after the test ran
    EXPECT_TRUE(network().powerChanged(comNode, powered));  // not committed yet
    inject(board(), switchItem(BUTTON_AUD_TEST_ALL, 0));
    runPasses(2);
    EXPECT_EQ(processed("sim/annunciator/test_all_annunciators", XPLM_COMMAND_END), 1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/gps_power"), 1);
    EXPECT_FALSE(network().powerChanged(comNode, powered));
    EXPECT_EQ(powered, 0);
}

// With the audio panel's power gone no panel keeps its lamps lit, neither
// one that blanks the audio panel itself nor one beside it that does not.
TEST_F(AudioPanelTest, UnpoweredItsLampsGoOutOnPanelsOfBothKinds) {
    const std::vector<OutputItem> lamps = {{CLASS_INDICATOR, INDICATOR_AUD_HI}, {CLASS_INDICATOR, INDICATOR_AUD_VOLSQ_SQ}};
    PanelSpec ownSpec = panelSpec(0xD02F, {}, lamps);
    ownSpec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, kGroupAudioPanel));
    EmulatedPanel& own = panels.add(std::move(ownSpec));
    EmulatedPanel& plain = startBoard({breakerItem(CB_AUDIO_PANEL, 0)}, lamps);
    pullBreaker(CB_AUDIO_PANEL);
    runPasses(1);
    plugin->state().audioStatus = 0x100;  // HI, and the squelch lamp without the volume bit
    pullBreaker(CB_AUDIO_PANEL, false);
    runPasses(1);
    for (EmulatedPanel* panel : {&own, &plain})
        ASSERT_EQ(outputsLeftOn(received(*panel)).size(), 2u) << std::hex << panel->productId() << " powered";
    pullBreaker(CB_AUDIO_PANEL);
    runPasses(1);
    EXPECT_THAT(outputsLeftOn(received(plain)), ::testing::IsEmpty()) << "the panel that does not blank";
    EXPECT_THAT(outputsLeftOn(received(own)), ::testing::IsEmpty()) << "the panel that blanks itself";
}

class MarkerBeaconTest : public AudioPanelTest {
protected:
    void SetUp() override {
        AudioPanelTest::SetUp();
        sounds = std::make_unique<testing::RecordingSoundPlayer>(axo, markerFiles());
    }
    void TearDown() override {
        player().stop();
        AudioPanelTest::TearDown();
    }
    void passOnIdle(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(eventually([&] { return player().isIdle(); }));
            runPasses(1);
        }
    }
    // Every marker sound file the blocks may ask for.
    static std::vector<std::string> markerFiles() {
        std::vector<std::string> files;
        for (int marker = 0; marker < 3; ++marker)
            for (bool dash : {false, true})
                for (bool audible : {false, true}) files.push_back(plovane::markerSoundFile(marker, dash, audible));
        return files;
    }
    std::vector<std::string> played() const { return sounds->played(); }
    std::unique_ptr<testing::RecordingSoundPlayer> sounds;
    SoundPlayer& player() { return sounds->player; }
};

TEST_F(MarkerBeaconTest, MarkersSoundInTurnAndAMuteSilencesOnePassage) {
    startPanel();
    pass().context.players[0] = &player();
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_outer_marker", 1);
    for (int i = 0; i < 50 && played().size() < 2; ++i) passOnIdle(1);
    press(BUTTON_AUD_MKR_MUTE);
    for (int i = 0; i < 50 && played().size() < 3; ++i) passOnIdle(1);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_outer_marker", 0);
    passOnIdle(2);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_middle_marker", 1);
    for (int i = 0; i < 50 && played().size() < 6; ++i) passOnIdle(1);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_middle_marker", 0);
    passOnIdle(2);
    sim.datarefs.setInt("sim/cockpit2/radios/indicators/over_inner_marker", 1);
    for (int i = 0; i < 50 && played().size() < 7; ++i) passOnIdle(1);
    EXPECT_EQ(played(), (std::vector<std::string>{"AXO_dash_OUTER.wav", "AXO_dash_OUTER.wav",
                                                  "AXO_dash_OUTER_silent.wav", "AXO_dot_MIDDLE.wav",
                                                  "AXO_dash_MIDDLE.wav", "AXO_dot_MIDDLE.wav", "AXO_dot_INNER.wav"}));
    EXPECT_TRUE(status() & 0x1);  // the mute was for the passage only
    EXPECT_EQ(log.count("Play OUTER MARKER SILENCE."), 1);
    EXPECT_GE(log.count("MARKER_BEACON_OUTER"), 2);
}

}  // namespace
}  // namespace axo::testing
