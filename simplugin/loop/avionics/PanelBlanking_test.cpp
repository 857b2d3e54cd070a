// Lamp tests, group blanking and the audio-panel lamps on a board that
// carries every avionics lamp: the lamps a group switches itself when no
// device tests or blanks it, the device's own command when one does, and
// the audio-panel lamps of a status word. Both plug-ins' passes call these.

#include "simplugin/loop/avionics/PanelBlanking.h"

#include "hidcore/model/DigitalDisplayEncoding.h"
#include "democockpit/PanelRecords.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "testing/OutputsLeftOn.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <utility>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::OutputItem;

using testing::kMainAvionics;

using Lamp = std::pair<std::uint8_t, std::uint16_t>;  // selector, indicator
using LampValues = std::map<Lamp, std::uint8_t>;      // the last value sent

std::set<std::uint16_t> lampRange(std::uint16_t first, std::uint16_t last) {
    std::set<std::uint16_t> lamps;
    for (std::uint16_t id = first; id <= last; ++id) lamps.insert(id);
    return lamps;
}

const std::set<std::uint16_t> kDmeLamps = lampRange(INDICATOR_DME_NM, INDICATOR_DME_MIN);
const std::set<std::uint16_t> kAdfLamps = lampRange(INDICATOR_ADF_ADF, INDICATOR_ADF_BFO);
const std::set<std::uint16_t> kAltitudeSelectorLamps = lampRange(INDICATOR_ALT_VS, INDICATOR_ALT_DN_ARROW);
const std::set<std::uint16_t> kAutopilotLamps = [] {
    std::set<std::uint16_t> lamps = lampRange(INDICATOR_AUTOPILOT_AP, INDICATOR_AUTOPILOT_APR);
    lamps.insert({INDICATOR_AUTOPILOT_TRIM, INDICATOR_AUTOPILOT_YD});
    return lamps;
}();
const std::set<std::uint16_t> kAudioTestLamps = [] {
    std::set<std::uint16_t> lamps = lampRange(INDICATOR_AUD_MKR_MUTE, INDICATOR_AUD_LO);
    lamps.erase(INDICATOR_AUD_SENS);
    return lamps;
}();
const std::set<std::uint16_t> kAudioLamps = [] {
    std::set<std::uint16_t> lamps = kAudioTestLamps;
    lamps.erase(std::uint16_t{INDICATOR_AUD_TEST});
    lamps.erase(std::uint16_t{INDICATOR_AUD_TEST_ALL});
    lamps.insert({INDICATOR_AUD_COM3, INDICATOR_AUD_COM3_MIC, INDICATOR_AUD_VOLSQ_VOL, INDICATOR_AUD_VOLSQ_SQ,
                  INDICATOR_AUD_TEL, INDICATOR_AUD_PA, INDICATOR_AUD_AUX, INDICATOR_AUD_MAN_SQ, INDICATOR_AUD_PLAY});
    return lamps;
}();

// Every indicator from 1 to 90 on both selectors, so a lamp sent that the
// routine should not send shows too; and the transponder display.
std::vector<OutputItem> everyAvionicsOutput() {
    std::vector<OutputItem> outputs = {{CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_TRANSPONDER}};
    for (std::uint8_t selector = 0; selector <= 1; ++selector)
        for (std::uint16_t lamp : lampRange(1, 90)) outputs.push_back({CLASS_INDICATOR, lamp, selector});
    return outputs;
}

class PanelBlankingTest : public FlightPassScenario {
protected:
    // The board, opened with its full report in the item model; `own` are
    // the groups it blanks and tests itself.
    EmulatedPanel& startBoard(std::initializer_list<std::uint8_t> own = {}) {
        testing::PanelSpec spec = testing::panelSpec(kMainAvionics, {}, everyAvionicsOutput());
        for (std::uint8_t group : own) {
            spec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, group));
            spec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_TEST_DEVICE, group));
        }
        EmulatedPanel& panel = panels.add(std::move(spec));
        start();
        awaitOpenPanelsReports();
        panel.clearCommands();
        return panel;
    }
    LampValues lamps(EmulatedPanel& panel) {
        LampValues values;
        for (const HidCommand& c : received(panel))
            if (c.itemClass() == CLASS_INDICATOR && c.itemId() != INDICATOR_MARKER_BEACON_STATUS)
                values[{c.selector(), c.itemId()}] = c.bytes[4];
        return values;
    }
    std::vector<std::uint8_t> markerValues(EmulatedPanel& panel) {
        std::vector<std::uint8_t> values;
        for (const HidCommand& c : receivedFor(panel, CLASS_INDICATOR, INDICATOR_MARKER_BEACON_STATUS))
            values.push_back(c.bytes[4]);
        return values;
    }
    std::vector<std::uint8_t> groupCommands(EmulatedPanel& panel, std::uint8_t subCode) {
        std::vector<std::uint8_t> groups;
        for (const HidCommand& c : received(panel))
            if (demo::isMetadata(subCode)(c)) groups.push_back(c.bytes[2]);
        return groups;
    }
};

LampValues allAt(const std::set<std::uint16_t>& lamps, std::uint8_t value, std::uint8_t selectors = 1) {
    LampValues values;
    for (std::uint8_t selector = 0; selector < selectors; ++selector)
        for (std::uint16_t lamp : lamps) values[{selector, lamp}] = value;
    return values;
}

struct GroupCase {
    std::uint8_t group;
    LampValues lamps;  // what the group switches itself
};

// Without a device that tests the group, each test lights the group's lamps;
// the transponder also shows 8888, the audio panel tests on both selectors.
TEST_F(PanelBlankingTest, ALampTestLightsTheGroupsLampsWhenNoDeviceTestsTheGroup) {
    EmulatedPanel& panel = startBoard();
    LampValues altitudeSelector = allAt(kAltitudeSelectorLamps, 1);
    const GroupCase cases[] = {
        {kGroupCom1, {}},
        {kGroupNav2, {}},
        {kGroupDme, allAt(kDmeLamps, 1)},
        {kGroupAdf, allAt(kAdfLamps, 1)},
        {kGroupAutopilot, allAt(kAutopilotLamps, 1)},
        {kGroupTransponder, allAt({INDICATOR_TRANSPONDER_IDENT}, 1)},
        {kGroupAltitudeSelector, altitudeSelector},  // feet per minute set to 1 with the rest lit
        {kGroupAudioPanel, allAt(kAudioTestLamps, 1, 2)},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        testGroup(*devices, c.group);
        EXPECT_EQ(lamps(panel), c.lamps);
        const auto transponder = receivedFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_TRANSPONDER);
        if (c.group == kGroupTransponder) {
            ASSERT_EQ(transponder.size(), 1u);
            EXPECT_EQ(transponder[0].bytes, digitalDisplayNumberCommand(0, DIGITAL_DISPLAY_TRANSPONDER, 8888, 4, -1,
                                                                        false).bytes);
        } else {
            EXPECT_TRUE(transponder.empty());
        }
        EXPECT_EQ(markerValues(panel), c.group == kGroupAudioPanel ? std::vector<std::uint8_t>{4}
                                                                   : std::vector<std::uint8_t>{});
        panel.clearCommands();
    }
}

// Without a device that blanks the group, blanking puts the group's lamps out.
TEST_F(PanelBlankingTest, BlankingPutsTheGroupsLampsOutWhenNoDeviceBlanksTheGroup) {
    EmulatedPanel& panel = startBoard();
    const GroupCase cases[] = {
        {kGroupCom2, {}},
        {kGroupNav1, {}},
        {kGroupDme, allAt(kDmeLamps, 0)},
        {kGroupAdf, allAt(kAdfLamps, 0)},
        {kGroupAutopilot, allAt(kAutopilotLamps, 0)},
        {kGroupTransponder, allAt({INDICATOR_TRANSPONDER_IDENT}, 0)},
        {kGroupAltitudeSelector, allAt(kAltitudeSelectorLamps, 0)},
        // Every audio lamp out, the volume and squelch lamps too.
        {kGroupAudioPanel, allAt(kAudioLamps, 0, 2)},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        blankPanelGroup(*devices, c.group);
        EXPECT_EQ(lamps(panel), c.lamps);
        panel.clearCommands();
    }
}

// A device that tests and blanks the groups itself gets the group's command
// and no lamp one by one; the audio panel's test still sets the marker lamps.
TEST_F(PanelBlankingTest, ADeviceThatTestsAndBlanksAGroupGetsTheGroupCommandInstead) {
    const std::uint8_t groups[] = {kGroupCom1,      kGroupDme,         kGroupAdf,
                                   kGroupAutopilot, kGroupTransponder, kGroupAltitudeSelector};
    EmulatedPanel& panel = startBoard({kGroupCom1, kGroupDme, kGroupAdf, kGroupAutopilot, kGroupTransponder,
                                       kGroupAltitudeSelector, kGroupAudioPanel});
    for (std::uint8_t group : groups) {
        SCOPED_TRACE(static_cast<int>(group));
        testGroup(*devices, group);
        EXPECT_EQ(groupCommands(panel, METADATA_TEST_DEVICE), std::vector<std::uint8_t>{group});
        blankPanelGroup(*devices, group);
        EXPECT_EQ(groupCommands(panel, METADATA_BLANK_DEVICE), std::vector<std::uint8_t>{group});
        EXPECT_TRUE(lamps(panel).empty());
        panel.clearCommands();
    }
    testGroup(*devices, kGroupAudioPanel);
    EXPECT_TRUE(lamps(panel).empty());
    EXPECT_EQ(markerValues(panel), std::vector<std::uint8_t>{4});
}

// On a cockpit with panels of both kinds a dark group leaves neither lit:
// the panel that announced the group's blank gets the blank and no lamp one
// by one, the other its lamps off (the ADF, feet-per-minute and audio
// panel's lamps a dark cockpit kept lit beside a panel that blanks itself).
TEST_F(PanelBlankingTest, ABlankDarkensPanelsThatBlankThemselvesAndPanelsThatDoNot) {
    testing::PanelSpec ownSpec = testing::panelSpec(testing::kSecondBoard, {}, everyAvionicsOutput());
    for (std::uint8_t group = kGroupCom1; group <= kGroupAudioPanel; ++group)
        ownSpec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, group));
    EmulatedPanel& own = panels.add(std::move(ownSpec));
    EmulatedPanel& plain = startBoard();
    own.clearCommands();
    const std::uint16_t litLamps[] = {INDICATOR_ADF_ADF, INDICATOR_ALT_FT_PER_MIN, INDICATOR_AUD_VOLSQ_SQ,
                                      INDICATOR_AUD_HI};
    for (std::uint16_t lamp : litLamps) devices->turnOnIndicator(0, 0, lamp);
    blankPanelGroup(*devices, kGroupAdf);
    blankPanelGroup(*devices, kGroupAltitudeSelector);
    darkenAudioPanelLamps(*devices);
    EXPECT_THAT(testing::outputsLeftOn(received(plain)), ::testing::IsEmpty()) << "the panel that does not blank";
    EXPECT_THAT(testing::outputsLeftOn(received(own)), ::testing::IsEmpty()) << "the panel that blanks itself";
    EXPECT_EQ(groupCommands(own, METADATA_BLANK_DEVICE),
              (std::vector<std::uint8_t>{kGroupAdf, kGroupAltitudeSelector, kGroupAudioPanel}));
    EXPECT_EQ(lamps(own), allAt({std::begin(litLamps), std::end(litLamps)}, 1)) << "only the lamps lit before";
}

struct StatusCase {
    std::uint32_t bits;
    std::set<std::uint16_t> lit;
};

// Every audio lamp out on both selectors, then the lamps of the set bits on
// both; VOL while bit 0x800000 is set, else SQ; the marker lamps 0.
TEST_F(PanelBlankingTest, TheAudioPanelLampsFollowTheStatusWordOnBothSelectors) {
    EmulatedPanel& panel = startBoard();
    const StatusCase cases[] = {
        {0x402, {INDICATOR_AUD_COM1, INDICATOR_AUD_COM1_MIC, INDICATOR_AUD_VOLSQ_SQ}},
        {0x800001, {INDICATOR_AUD_MKR_MUTE, INDICATOR_AUD_VOLSQ_VOL}},
        {0x1000 | 0x100 | 0x40, {INDICATOR_AUD_COM1_COM2_SPLIT, INDICATOR_AUD_HI, INDICATOR_AUD_ADF,
                                 INDICATOR_AUD_VOLSQ_SQ}},
        {0x400000 | 0x200000 | 0x100000 | 0x80000 | 0x40000 | 0x20000 | 0x10000,
         {INDICATOR_AUD_PLAY, INDICATOR_AUD_MAN_SQ, INDICATOR_AUD_AUX, INDICATOR_AUD_PA, INDICATOR_AUD_TEL,
          INDICATOR_AUD_COM3_MIC, INDICATOR_AUD_COM3, INDICATOR_AUD_VOLSQ_SQ}},
        {0x8000 | 0x4000 | 0x2000 | 0x800 | 0x200 | 0x20 | 0x10 | 0x8 | 0x4,
         {INDICATOR_AUD_COPILOT, INDICATOR_AUD_PILOT, INDICATOR_AUD_SPKR, INDICATOR_AUD_COM2_MIC, INDICATOR_AUD_LO,
          INDICATOR_AUD_DME, INDICATOR_AUD_NAV2, INDICATOR_AUD_NAV1, INDICATOR_AUD_COM2, INDICATOR_AUD_VOLSQ_SQ}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.bits);
        showAudioPanelLamps(*devices, c.bits);
        LampValues expected = allAt(kAudioLamps, 0, 2);
        for (std::uint8_t selector = 0; selector <= 1; ++selector)
            for (std::uint16_t lamp : c.lit) expected[{selector, lamp}] = 1;
        EXPECT_EQ(lamps(panel), expected);
        EXPECT_EQ(markerValues(panel), std::vector<std::uint8_t>{0});
        panel.clearCommands();
    }
}

}  // namespace
}  // namespace axo
