/*
 * Checks which built-in network the manager builds for a given set of panel items, and how power
 * flows through each one. A test places items in the fake item model, lets the manager build, then
 * compares links, order of loads and sources, and switch states. Power is tested by switching
 * nodes off one after another, and these steps add up within a test until the network is built
 * again. The items must be in place before the build, since that is when they are read.
 */
#include "simplugin/electrical/BuiltInNetworks.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/testsupport/ElecTestSupport.h"

#include <gmock/gmock.h>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The position matters for items read as a switch, such as the Caravan status, where 0 and 1 lead
// to different outcomes. For the battery switches the tests rely on presence alone.
struct PresentItem {
    std::uint8_t selector;
    std::uint16_t item;
    std::uint8_t position;
};

class BuiltInNetworkTest : public ElecTest {
protected:
    void createWith(std::initializer_list<PresentItem> present) {
        for (const PresentItem& p : present) items.add(p.selector, p.item, p.position);
        create();
    }
    // Rebuilds over a fresh set of present items.
    void rebuildWith(const std::vector<PresentItem>& present) {
        // The fake is assigned over in place, so the manager created earlier reads the new items
        // on its next build. For the same reason create() has to run before this method.
        items = FakeElecItems();
        for (const PresentItem& p : present) items.add(p.selector, p.item, p.position);
        loggedLines.clear();
        EXPECT_EQ(manager.buildNetwork(), kElecOk);
    }
};

// The choice has an order. A standby battery switch on selector 0 gives the C-172 network even
// when the Caravan status is on. Otherwise a present Caravan status decides: 1 builds that
// network, while 0 builds none and logs nothing. Without either, the general network is built. A
// battery master on selector 1 adds two links to it, 73 instead of 71, and makes EITEM_BATTERY_2
// the battery that feeds CB_EBUS2.
TEST_F(BuiltInNetworkTest, TheItemsPresentChooseTheNetwork) {
    struct Case {
        const char* what;
        std::vector<PresentItem> present;
        std::vector<std::string> lines;
        int links;
        int probe;
        std::vector<int> probeSources;
    } cases[] = {
        {"standby battery switch", {{0, SWITCH_STANDBY_BATTERY, 0}}, {"C-172 Electrical system."}, 53,
         EITEM_EMERGENCY_BUS_1, {CB_STBY_BATT, EITEM_MAIN_BUS_1, EITEM_MAIN_BUS_2}},
        {"standby battery before the Caravan status",
         {{0, SWITCH_STANDBY_BATTERY, 0}, {0, STATUS_CARAVAN_MASTER_AVAIL, 1}}, {"C-172 Electrical system."}, 53,
         CB_WARN_STALL_AP_ELT, {EITEM_CROSSFEED_BUS_1}},
        {"Caravan status on", {{0, STATUS_CARAVAN_MASTER_AVAIL, 1}}, {"Cessna Caravan 208 Electrical system."}, 48,
         CB_EBUS1, {EITEM_BATTERY_1, EITEM_BATTERY_2, EITEM_ALT_GEN_1, EITEM_ALT_GEN_2}},
        {"Caravan status 0", {{0, STATUS_CARAVAN_MASTER_AVAIL, 0}}, {}, 0, CB_EBUS1, {}},
        {"nothing known", {}, {"General purpose Electrical system."}, 71, EITEM_MAIN_BUS_1,
         {CB_EBUS1, CB_EBUS2, CB_EBUS3, CB_EBUS4}},
        {"standby battery on selector 1 only", {{1, SWITCH_STANDBY_BATTERY, 0}},
         {"General purpose Electrical system."}, 71, CB_EBUS2, {EITEM_BATTERY_1, EITEM_ALT_GEN_2}},
        {"second battery master", {{1, SWITCH_BATTERY_MASTER, 0}}, {"General purpose Electrical system."}, 73,
         CB_EBUS2, {EITEM_BATTERY_2, EITEM_ALT_GEN_2}},
    };
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuildWith(c.present);
        EXPECT_THAT(loggedLines, ElementsAreArray(c.lines));
        EXPECT_EQ(linkCount(), c.links);
        EXPECT_THAT(sourcesOf(c.probe), ElementsAreArray(c.probeSources));
    }
}

TEST_F(BuiltInNetworkTest, TheCaravanStatusIsReadThroughTheSwitchGetter) {
    createWith({{0, STATUS_CARAVAN_MASTER_AVAIL, 0}});
    // Reading a switch consumes its change mark, so the build may read the status just once. With
    // status 0 the network has no links, and the loop shows that each switch is still on.
    EXPECT_EQ(items.switchReads, 1);
    for (int node = 0; node < kUniversalNodeCount; ++node) EXPECT_EQ(switchOf(node), 1) << node;
}

TEST_F(BuiltInNetworkTest, C172Network) {
    createWith({{0, SWITCH_STANDBY_BATTERY, 0}});
    EXPECT_THAT(loadsOf(EITEM_SIM_PROG_POWER), ElementsAre(EITEM_BATTERY_1, CB_ALT_1, EITEM_EMERGENCY_BATTERY_1));
    EXPECT_THAT(sourcesOf(CB_EBUS2), ElementsAre(EITEM_BATTERY_1, EITEM_ALT_GEN_1));
    EXPECT_THAT(loadsOf(EITEM_EMERGENCY_BUS_1),
                ElementsAre(CB_PFD_ESS, CB_ADC_AHRS_ESS, CB_NAV1_ESS, CB_COM_1, CB_STDBY_IND_LTS));
    EXPECT_THAT(loadsOf(EITEM_AVIONICS_BUS_2),
                ElementsAre(CB_MFD, CB_XPNDR, CB_NAV2, CB_COM_2, CB_AUDIO_PANEL, CB_AUTO_PILOT));
    EXPECT_EQ(loadsOf(EITEM_MAIN_BUS_1).size(), 13u);  // 11 breakers, the crossfeed and the emergency bus
    EXPECT_THAT(sourcesOf(CB_FADEC_B), ElementsAre(EITEM_MAIN_BUS_1));
    // The standby battery keeps the emergency bus powered with both main buses dark.
    manager.setSwitchOff(CB_EBUS1);
    manager.setSwitchOff(CB_EBUS2);
    // The emergency bus has three sources: CB_STBY_BATT and the two main buses. One live source is
    // enough, so it stays powered until CB_STBY_BATT goes off as well, which then darkens
    // CB_NAV1_ESS below it.
    EXPECT_EQ(powered(EITEM_EMERGENCY_BUS_1), 1);
    EXPECT_EQ(powered(CB_WARN_STALL_AP_ELT), 0);
    manager.setSwitchOff(CB_STBY_BATT);
    EXPECT_EQ(powered(CB_NAV1_ESS), 0);
}

TEST_F(BuiltInNetworkTest, CaravanNetwork) {
    createWith({{0, STATUS_CARAVAN_MASTER_AVAIL, 1}});
    EXPECT_EQ(switchOf(CB_ADC_AHRS_ESS), 0);
    EXPECT_EQ(powered(CB_ADC_AHRS_ESS), 0);
    // A node without sources counts as powered while its own switch is on. That is why CB_COM_2
    // below keeps its power after CB_EBUS1 is off, and loses it when the bus itself is switched
    // off.
    EXPECT_THAT(sourcesOf(EITEM_AVIONICS_BUS_2), IsEmpty());
    EXPECT_EQ(loadsOf(EITEM_AVIONICS_BUS_2).size(), 8u);
    EXPECT_EQ(loadsOf(EITEM_MAIN_BUS_1).size(), 16u);
    EXPECT_EQ(loadsOf(EITEM_AVIONICS_BUS_1).size(), 10u);
    // The second avionics bus follows its own switch only.
    manager.setSwitchOff(CB_EBUS1);
    EXPECT_EQ(powered(CB_COM_1), 0);
    EXPECT_EQ(powered(CB_COM_2), 1);
    manager.setSwitchOff(EITEM_AVIONICS_BUS_2);
    EXPECT_EQ(powered(CB_COM_2), 0);
}

TEST_F(BuiltInNetworkTest, GeneralNetworkWithAndWithoutTheSecondBattery) {
    struct Case {
        const char* what;
        bool secondBattery;
        std::vector<int> powerLoads;
        // The expected state of CB_EBUS2 once CB_BATT_1 and CB_ALT_2 are both off. With one
        // battery it hangs on EITEM_BATTERY_1 and the second alternator, so it is 0. With two it
        // is fed by EITEM_BATTERY_2 and stays 1.
        std::uint8_t ebus2WithoutBattery1AndAlternator2;
    } cases[] = {
        {"one battery", false, {CB_BATT_1, CB_ALT_1, CB_ALT_2}, 0},
        {"two batteries", true, {CB_BATT_1, CB_BATT_2, CB_ALT_1, CB_ALT_2}, 1},
    };
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Building again also turns the switches back on. The second case depends on this, because
        // the first one ends with both alternator breakers and the simulator power off.
        if (c.secondBattery) rebuildWith({{1, SWITCH_BATTERY_MASTER, 0}});
        else rebuildWith({});
        EXPECT_THAT(loadsOf(EITEM_SIM_PROG_POWER), ElementsAreArray(c.powerLoads));
        for (int off : {CB_PFD_ESS, CB_ADC_AHRS_ESS, CB_NAV1_ESS}) EXPECT_EQ(powered(off), 0) << off;
        EXPECT_EQ(loadsOf(EITEM_MAIN_BUS_1).size(), 31u);
        EXPECT_EQ(loadsOf(EITEM_AVIONICS_BUS_1).size(), 21u);
        // Without its battery the second bus breaker lives on the second alternator.
        manager.setSwitchOff(CB_BATT_1);
        EXPECT_EQ(powered(CB_EBUS2), 1);
        EXPECT_EQ(powered(CB_EBUS1), 1);  // the first alternator
        manager.setSwitchOff(CB_ALT_2);
        EXPECT_EQ(powered(CB_EBUS2), c.ebus2WithoutBattery1AndAlternator2);
        manager.setSwitchOff(CB_ALT_1);
        // CB_EBUS1 is dark by now, so the main bus shares the fate of CB_EBUS2: it lives in the
        // case with the second battery and is dead in the other.
        EXPECT_EQ(powered(EITEM_MAIN_BUS_1), c.ebus2WithoutBattery1AndAlternator2);
        manager.setSwitchOff(EITEM_SIM_PROG_POWER);
        EXPECT_EQ(powered(CB_COM_1), 0);
    }
}

TEST_F(BuiltInNetworkTest, EveryOtherNodeIsAPoweredRoot) {
    create();
    int roots = 0;
    for (int node = 0; node < kUniversalNodeCount; ++node) {
        const ElecNode* n = manager.node(node);
        // Nodes that the general network links to nothing have no feeder to lose, so they must
        // report power for as long as their switch is on.
        if (n->sources.isEmpty() && n->loads.isEmpty()) {
            ++roots;
            EXPECT_EQ(powered(node), 1) << node;
        }
    }
    // Guards against a loop that passes because it found hardly any unlinked nodes to check.
    EXPECT_GT(roots, 150);
}

}  // namespace
}  // namespace axo::testing
