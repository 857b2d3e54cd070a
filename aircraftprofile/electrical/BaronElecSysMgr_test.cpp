/*
 * Tests the Baron network in three steps: its links and the power that follows from them, the
 * result codes of Create, and the reading of systems files that replace the built-in links. The
 * network fixture creates a manager with the full Baron wiring, and the systems file fixture
 * extends it with a temporary folder and the path last read. Most checks compare the source or
 * load lists of a node with expected node numbers, so they also pin the order of the links.
 */
#include "aircraftprofile/electrical/BaronElecSysMgr.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "aircraftprofile/electrical/BaronSystemsFile.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimData.h"
#include "testing/CapturedDebugLog.h"
#include "testing/FakeElecItems.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>
#include <vector>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// EITEM_* names need baronNode to reach the Baron numbering, whereas CB_* names are used below as
// they are.
constexpr int kBat1 = baronNode(EITEM_BATTERY_1);
constexpr int kBat2 = baronNode(EITEM_BATTERY_2);
constexpr int kCross = baronNode(EITEM_CROSSFEED_BUS_1);
constexpr int kSim = baronNode(EITEM_SIM_PROG_POWER);
constexpr int kAlt1 = baronNode(EITEM_ALT_GEN_1);
constexpr int kMain1 = baronNode(EITEM_MAIN_BUS_1);
constexpr int kMain2 = baronNode(EITEM_MAIN_BUS_2);
constexpr int kAvn1 = baronNode(EITEM_AVIONICS_BUS_1);
constexpr int kAvn2 = baronNode(EITEM_AVIONICS_BUS_2);

// Starts each test from a complete Baron network, created without a configuration.
class BaronNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(manager.Create(&items, nullptr, kBaronNodeCount), kElecOk);
        manager.commitStates();
    }

    // Turns a list of node pointers into node numbers. Positions in the list count from 1, and the
    // subtraction from node 0 relies on the nodes lying in one contiguous array.
    std::vector<int> numbers(const ElecLinks<ElecNode*>& list) const {
        std::vector<int> result;
        for (int position = 1; position <= list.count(); ++position)
            result.push_back(static_cast<int>(list.getAt(position) - manager.node(0)));
        return result;
    }
    std::vector<int> sourcesOf(int node) const { return numbers(manager.node(node)->sources); }
    std::vector<int> loadsOf(int node) const { return numbers(manager.node(node)->loads); }
    bool powered(int node) {
        // 0xFF is neither on nor off, so a call that stores nothing reads as unpowered and is not
        // mistaken for power.
        std::uint8_t state = 0xFF;
        manager.powerChanged(node, state);
        return state == 1;
    }
    void off(std::initializer_list<int> nodes) {
        for (int node : nodes) manager.setSwitchOff(node);
    }

    FakeElecItems items;
    BaronElecSysMgr manager;
};

// Checks the shape of the whole network by counting, then the order of selected lists.
TEST_F(BaronNetworkTest, LinksFollowTheFeederRows) {
    int links = 0, twoFeeders = 0, roots = 0, unlinked = 0;
    for (int node = 0; node < manager.nodeCount(); ++node) {
        const int sources = manager.node(node)->sources.count();
        const int loads = manager.node(node)->loads.count();
        // A link appears once among the sources of the node it feeds, so this sum is the number of
        // links.
        links += sources;
        twoFeeders += sources == 2 ? 1 : 0;
        roots += sources == 0 && loads > 0 ? 1 : 0;
        unlinked += sources == 0 && loads == 0 ? 1 : 0;
    }
    EXPECT_EQ(manager.nodeCount(), 168);
    EXPECT_EQ(links, 77);
    // The eight are CB_BATT_1, CB_BATT_2, CB_EBUS1, CB_EBUS2, both main buses, CB_MFD and
    // CB_AFR_SENSOR_R.
    EXPECT_EQ(twoFeeders, 8);
    // Both batteries, the crossfeed bus and EITEM_SIM_PROG_POWER feed others but have no feeder.
    EXPECT_EQ(roots, 4);
    // The 77 links reach 69 different nodes, as eight have two feeders; with the four roots that
    // makes 73 linked nodes, and 168 less 73 leaves 95.
    EXPECT_EQ(unlinked, 95);
    EXPECT_THAT(sourcesOf(CB_BATT_1), ElementsAre(kBat1, kSim));
    EXPECT_THAT(sourcesOf(CB_EBUS1), ElementsAre(kBat1, kAlt1));
    // The crossfeed row links before CB_EBUS2's.
    EXPECT_THAT(sourcesOf(kMain2), ElementsAre(kCross, CB_EBUS2));
    EXPECT_THAT(sourcesOf(CB_MFD), ElementsAre(kAvn1, kAvn2));
    EXPECT_THAT(sourcesOf(CB_AFR_SENSOR_R), ElementsAre(kMain2, kAvn2));
    EXPECT_THAT(loadsOf(kSim), ElementsAre(CB_BATT_1, CB_ALT_1, CB_BATT_2, CB_ALT_2));
    EXPECT_THAT(loadsOf(kAvn1), ElementsAre(CB_MFD, CB_ADC_AHRS, CB_COM_1, CB_NAV1, CB_XPNDR, CB_ADF));
    // The unnamed gap between the breakers and the EITEM_* block: no links, and the number itself
    // serves as the name.
    for (int node = 101; node <= 106; ++node) {
        EXPECT_EQ(manager.node(node)->sources.count() + manager.node(node)->loads.count(), 0) << node;
        EXPECT_EQ(baronNodeNames().nameOf(node), std::to_string(node));
    }
}

// Includes the 95 nodes without links, which count as powered while their own switch is on.
TEST_F(BaronNetworkTest, EveryNodeIsPoweredWithAllSwitchesOn) {
    for (int node = 0; node < manager.nodeCount(); ++node) EXPECT_TRUE(powered(node)) << node;
}

// Switches off a few nodes at a time and asks whether one other node still has power. One powered
// feeder is enough, and a node whose own switch is off has none.
TEST_F(BaronNetworkTest, PowerFollowsTheFeeders) {
    struct Case {
        const char* what;
        std::vector<int> switchedOff;
        int node;
        bool powered;
    };
    // For the alternator, power runs from EITEM_SIM_PROG_POWER through CB_ALT_1 to
    // EITEM_ALT_GEN_1, so cutting either of the first two unpowers it. Main bus 1 has two ways in,
    // CB_EBUS1 and the crossfeed, so the cases that test CB_EBUS1 switch the crossfeed off first.
    const Case cases[] = {
        {"crossfeed holds main bus 1", {kBat1, kBat2, CB_ALT_1, CB_ALT_2}, kMain1, true},
        {"without crossfeed main bus 1 follows CB_EBUS1", {kCross, CB_EBUS1}, kMain1, false},
        {"CB_EBUS1 on battery 1 alone", {kCross, CB_ALT_1}, kMain1, true},
        {"CB_EBUS1 on alternator 1 alone", {kCross, kBat1}, kMain1, true},
        {"CB_EBUS1 without battery and alternator", {kCross, kBat1, CB_ALT_1}, kMain1, false},
        {"alternator 1 needs CB_ALT_1", {CB_ALT_1}, kAlt1, false},
        {"alternator 1 needs the simulator's power", {kSim}, kAlt1, false},
        {"CB_MFD on the second avionics bus", {CB_BUS_AVN_1}, CB_MFD, true},
        {"CB_MFD without either avionics bus", {CB_BUS_AVN_1, CB_BUS_AVN_2}, CB_MFD, false},
        {"CB_AFR_SENSOR_R on the second avionics bus", {CB_EBUS2, kCross, CB_BUS_AVN_2}, CB_AFR_SENSOR_R, false},
        {"CB_AFR_SENSOR_R without its avionics bus", {CB_BUS_AVN_2}, CB_AFR_SENSOR_R, true},
        {"an unlinked node follows its switch", {CB_GPS}, CB_GPS, false},
    };
    for (const Case& test : cases) {
        // Rebuilding turns the switches of the previous case back on; without it the cases would
        // add up.
        manager.buildNetwork();
        for (int node : test.switchedOff) manager.setSwitchOff(node);
        EXPECT_EQ(powered(test.node), test.powered) << test.what;
    }
}

TEST_F(BaronNetworkTest, TheFirstAvionicsBusBreakerUnpowersItsLoadsButNotTheSharedOnes) {
    off({CB_BUS_AVN_1});
    // The int casts give the braced list a single element type, which the range-for needs to
    // deduce it.
    for (int node : {kAvn1, int(CB_COM_1), int(CB_NAV1), int(CB_XPNDR), int(CB_ADF), int(CB_ADC_AHRS)})
        EXPECT_FALSE(powered(node)) << node;
    // CB_MFD is also fed by the second avionics bus, which still has power.
    EXPECT_TRUE(powered(CB_MFD));
}

// A rebuild must keep what addInfo attached, since the failure objects are attached once, but must
// remove a link the Baron wiring does not have.
TEST_F(BaronNetworkTest, RebuildingKeepsAttachmentsAndDropsOtherLinks) {
    SimDataInt failure;
    manager.addInfo(CB_BATT_1, &failure);
    ASSERT_EQ(manager.addSource(CB_GPS, kMain1), kElecOk);
    manager.buildNetwork();
    EXPECT_EQ(manager.node(CB_GPS)->sources.count(), 0);
    EXPECT_EQ(manager.nextInfo(CB_BATT_1), &failure);
}

// Runs Create with good and bad arguments and checks the result, the node count and the log
// together.
TEST(BaronNetworkCreate, CodesAndTheEnterLine) {
    CapturedDebugLog log;
    FakeElecItems items;
    ConfigurationFile configuration;
    struct Case {
        ElecItemModel* devices;
        ConfigurationFile* config;
        long count;
        int result;
    };
    const Case cases[] = {
        {nullptr, &configuration, kBaronNodeCount, kElecNoItemModel},
        {&items, &configuration, 0, kElecNoNodes},
        {&items, nullptr, kBaronNodeCount, kElecOk},  // the Baron network never reads the configuration
        {&items, &configuration, kBaronNodeCount, kElecOk},
    };
    for (const Case& test : cases) {
        // A new manager for each case, so that a refused Create is seen with no nodes left from an
        // earlier one.
        BaronElecSysMgr manager;
        log.clear();
        EXPECT_EQ(manager.Create(test.devices, test.config, test.count), test.result);
        EXPECT_EQ(manager.nodeCount(), test.result == kElecOk ? kBaronNodeCount : 0);
        // Stops here on an empty log, because front() below needs a line.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_THAT(log.lines().front(), ::testing::StartsWith("Enter BaronElecSysMgr::Create("));
        // The network's title is logged only when the links are built, so a refused call shows the
        // entry line without it.
        EXPECT_EQ(log.count("Baron G58 Electrical system."), test.result == kElecOk ? 1 : 0);
    }
}

// Uses the nearest ids on either side of the valid range 0 to 167.
TEST(BaronNetworkCreate, NodeOperationsRefuseIdsOutsideTheNetwork) {
    FakeElecItems items;
    BaronElecSysMgr manager;
    ASSERT_EQ(manager.Create(&items, nullptr, kBaronNodeCount), kElecOk);
    std::uint8_t state = 7;
    for (int node : {-1, kBaronNodeCount}) {
        EXPECT_EQ(manager.setSwitchOff(node), kElecBadNode);
        EXPECT_EQ(manager.setFailed(node), kElecBadNode);
        EXPECT_FALSE(manager.powerChanged(node, state));
        EXPECT_EQ(manager.nextLoad(node), kElecWalkOver);
    }
    // The refused powerChanged calls must leave the caller's variable at the 7 it started with.
    EXPECT_EQ(state, 7);
}

// Wraps the given elements in the root and ElectricalSystem elements that the reader looks for.
std::string systemsFile(const std::string& electrical) {
    return "<?xml version=\"1.0\"?>\n<AXOAircraftSystems><ElectricalSystem>" + electrical +
           "</ElectricalSystem></AXOAircraftSystems>\n";
}

// The manager already holds the Baron links here, so a test can tell whether a file replaced them
// or they were rebuilt.
class BaronSystemsFileTest : public BaronNetworkTest {
protected:
    // Uses one file name throughout, so a new text replaces the last one under the same path.
    std::string write(const std::string& text) {
        folder.write("Baron_AXOSystems.xml", text);
        return folder.file("Baron_AXOSystems.xml").string();
    }
    TempAxoDir folder;
    // Passed to each read and kept between them; the reader uses it to recognise a path it has
    // already read.
    std::string lastRead;
};

// In the file an outer element feeds the one inside it, so here battery 1 feeds CB_GEN_RESET,
// which feeds EITEM_SIM_PROG_POWER.
TEST_F(BaronSystemsFileTest, ReadsTheBaronNamesIntoTheBaronNumbering) {
    const std::string path = write(systemsFile(
        "<EITEM_BATTERY_1><CB_GEN_RESET initially=\"off\"><EITEM_SIM_PROG_POWER/></CB_GEN_RESET></EITEM_BATTERY_1>"));
    EXPECT_EQ(readBaronSystemsFile(manager, path, lastRead), SystemsFileOutcome::kRead);
    EXPECT_EQ(lastRead, path);
    EXPECT_THAT(sourcesOf(CB_GEN_RESET), ElementsAre(kBat1));
    EXPECT_THAT(sourcesOf(kSim), ElementsAre(int(CB_GEN_RESET)));
    EXPECT_EQ(manager.node(CB_GEN_RESET)->switchOn, 0);
    EXPECT_THAT(sourcesOf(CB_BATT_1), IsEmpty());  // the Baron links are replaced
    // The path equals lastRead, so the second call reports kAlreadyRead.
    EXPECT_EQ(readBaronSystemsFile(manager, path, lastRead), SystemsFileOutcome::kAlreadyRead);
}

// One unusable element discards the whole file: the reader falls back to the built-in links and
// does not keep the part it could read.
TEST_F(BaronSystemsFileTest, UnreadableElectricalElementsRebuildTheBaronNetwork) {
    struct Case {
        const char* what;
        std::string text;
        SystemsFileOutcome outcome;
    };
    // In the nested case battery 1 would feed CB_EBUS1 and be fed by it, a loop the reader has to
    // reject.
    const Case cases[] = {
        {"a breaker above 100", systemsFile("<EITEM_BATTERY_1><CB_NIGHTSCANNER_CONT/></EITEM_BATTERY_1>"),
         SystemsFileOutcome::kRebuilt},
        {"a node nested in its own loads",
         systemsFile("<EITEM_BATTERY_1><CB_EBUS1><EITEM_BATTERY_1/></CB_EBUS1></EITEM_BATTERY_1>"),
         SystemsFileOutcome::kRebuilt},
        {"no electrical element", "<AXOAircraftSystems/>", SystemsFileOutcome::kRebuilt},
        {"no root element", "<Other/>", SystemsFileOutcome::kRebuilt},
        {"not XML", "<<<", SystemsFileOutcome::kRebuilt},
    };
    for (const Case& test : cases) {
        manager.buildNetwork();
        manager.addSource(CB_GPS, kMain1);  // stands for links an earlier aircraft's file left
        EXPECT_EQ(readBaronSystemsFile(manager, write(test.text), lastRead), test.outcome) << test.what;
        // An empty lastRead means no file is in force, so the same path is tried again on the next
        // call. The cases here rely on that, as they share one path.
        EXPECT_TRUE(lastRead.empty()) << test.what;
        EXPECT_EQ(manager.node(CB_GPS)->sources.count(), 0) << test.what;
        EXPECT_THAT(sourcesOf(CB_BATT_1), ElementsAre(kBat1, kSim)) << test.what;
    }
}

// Loads several aircraft in turn on one manager, as in a session, and checks that no links carry
// over from one to the next.
TEST_F(BaronSystemsFileTest, EachPlaneLoadFliesItsOwnFileOrTheBaronNetwork) {
    TempAxoDir planes;
    planes.write("A_AXOSystems.xml", systemsFile("<EITEM_BATTERY_1><CB_GEN_RESET/></EITEM_BATTERY_1>"));
    planes.write("B_AXOSystems.xml", systemsFile("<EITEM_BATTERY_1><CB_UNKNOWN_BREAKER/></EITEM_BATTERY_1>"));
    const std::string a = planes.file("A_AXOSystems.xml").string(), b = planes.file("B_AXOSystems.xml").string();
    const std::string c = planes.file("C_AXOSystems.xml").string();  // aircraft C has no file
    struct Load {
        const char* what;
        // An empty optional stands for a load that has no systems file path at all, which must end
        // like a path with no file behind it.
        std::optional<std::string> path;
        SystemsFileOutcome outcome;
        bool aLinks;  // CB_GEN_RESET fed by the battery, as only A's file links it
    };
    // Each later load of A follows a fallback that emptied lastRead, so the outcome must be kRead
    // and not kAlreadyRead.
    const Load loads[] = {
        {"A", a, SystemsFileOutcome::kRead, true},
        {"B, which does not read", b, SystemsFileOutcome::kRebuilt, false},
        {"A again", a, SystemsFileOutcome::kRead, true},
        {"C without a file", c, SystemsFileOutcome::kRebuilt, false},
        {"A once more", a, SystemsFileOutcome::kRead, true},
        {"an aircraft path without a systems file path", std::nullopt, SystemsFileOutcome::kRebuilt, false},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.what);
        EXPECT_EQ(readBaronSystemsFile(manager, load.path, lastRead), load.outcome);
        EXPECT_EQ(lastRead, load.aLinks ? a : "");
        EXPECT_EQ(sourcesOf(CB_GEN_RESET) == std::vector<int>{kBat1}, load.aLinks);
        // A's file does not link CB_BATT_1, so that node has sources only when the built-in
        // network is in place.
        EXPECT_EQ(sourcesOf(CB_BATT_1).empty(), load.aLinks) << "the Baron network's own links";
    }
}

}  // namespace
}  // namespace axo::testing
