// Plovane's binding table bound against the test simulator, in process.

#include "aircraftprofile/bindings/BaronBindings.h"

#include "aircraftprofile/testsupport/BaronTestSupport.h"
#include "aircraftprofile/electrical/BaronElecSysMgr.h"
#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimRegistry.h"
#include "testing/FakeElecItems.h"
#include "xplm/DataRefs.h"

#include <gmock/gmock.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;

// These sit around the two version limits tested below: 9000 is under both, 9410 and 10000 each
// fall exactly on one, and 12000 is above both.
constexpr int32_t kVersions[] = {9000, 9410, 10000, 12000};

// The comparison yields a bool, which adds 1 for a matching row and 0 for another.
size_t countRows(BindingClass bindingClass, BindingCall call) {
    size_t count = 0;
    for (const CatalogueRow& row : kBaronBindingTable) count += row.bindingClass == bindingClass && row.call == call;
    return count;
}

// Pins the number of rows for each kind and call, so a row dropped from the table or given the
// wrong call shows up here. The 20, 34 and 1 made datarefs add up to the 55 that the published
// dataref test counts.
TEST(BaronBindingTable, HoldsTheObjectsOfEachKind) {
    EXPECT_EQ(countRows(BindingClass::kInt, BindingCall::kMake), 20u);
    EXPECT_EQ(countRows(BindingClass::kIntArray, BindingCall::kMake), 34u);
    EXPECT_EQ(countRows(BindingClass::kFloat, BindingCall::kMake), 1u);
    EXPECT_EQ(countRows(BindingClass::kCommand, BindingCall::kMakeAfterPrevious), 2u);
    EXPECT_EQ(countRows(BindingClass::kInt, BindingCall::kCreate), 166u);
    EXPECT_EQ(countRows(BindingClass::kFloat, BindingCall::kCreate), 77u);
    EXPECT_EQ(countRows(BindingClass::kIntArray, BindingCall::kCreate), 13u);
    EXPECT_EQ(countRows(BindingClass::kFloatArray, BindingCall::kCreate), 16u);
    EXPECT_EQ(countRows(BindingClass::kCommand, BindingCall::kCreate), 162u);
    // A row made "after previous" depends on its place: the published AXO/cmd/ twin must directly
    // follow the row of the simulator command it doubles.
    for (const char* twin : {"sim/flight_controls/pitch_trim_up", "sim/flight_controls/pitch_trim_down"}) {
        const size_t row = baronRow(twin);
        EXPECT_EQ(std::string(kBaronBindingTable[row + 1].name), std::string("AXO/cmd/") + twin);
    }
    EXPECT_NE(baronRow("sim/GPS/g430n1_proc"), baronRow("sim/GPS/coarse_select_up"));
}

// Gives each test a freshly reset simulator and, through bind, a new set of binding objects whose
// log lines are collected. The simulator is one shared instance, so whatever a test registers has
// to be gone before the next one starts.
class BaronBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    // May run more than once for a test, as the version loop calls it directly: resetting an empty
    // pointer does nothing.
    void TearDown() override {
        bindings.reset();  // unregisters before the simulator forgets its state
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
    }
    // The log is emptied before binding because the callback appends to it during the call.
    CatalogueOutcome bind(int32_t version, uint32_t remoteFlags = 1) {
        bindings = std::make_unique<BaronBindings>();
        log.clear();
        return bindings->bind(version, remoteFlags, [this](const std::string& line) { log.push_back(line); });
    }

    simhost::Simulator& sim = simhost::simulator();
    std::unique_ptr<BaronBindings> bindings;
    std::vector<std::string> log;
};

// For each version, works out from the table which names should be looked up and compares them
// with the lookups the simulator recorded. A few names that change with the version are then
// checked in both directions.
TEST_F(BaronBindingsTest, EveryNameOfEachVersionIsLookedUpAndBinds) {
    struct Choice {
        const char* name;
        bool below10000;  // bound only before 10000 (else only from it)
    };
    for (int32_t version : kVersions) {
        SCOPED_TRACE(version);
        sim.reset();
        preloadBaronSimulator(sim);
        EXPECT_FALSE(bind(version).mandatoryFailed);
        // The streamed log.front() is evaluated only when the expectation fails, which is when the
        // log has a line to show.
        EXPECT_TRUE(log.empty()) << log.front();
        // Built from three sources: the created rows under the name chosen for this version, where
        // a null name means the row is not bound, the two published command twins, and the made
        // rows under their fixed name.
        std::set<std::string> expected;
        for (const CatalogueRow& row : kBaronBindingTable)
            if (const char* name = catalogueName(row, version); name && row.call == BindingCall::kCreate) expected.insert(name);
        for (const char* published : {"AXO/cmd/sim/flight_controls/pitch_trim_up", "AXO/cmd/sim/flight_controls/pitch_trim_down"})
            expected.insert(published);  // a created command is looked up first
        for (const CatalogueRow& row : kBaronBindingTable)
            if (row.call == BindingCall::kMake) expected.insert(row.name);
        std::set<std::string> looked(sim.lookups.begin(), sim.lookups.end());
        // std::includes needs sorted ranges, which the sets provide. It tolerates extra lookups,
        // so the checks below are what shows that a name of the other version was not tried.
        EXPECT_TRUE(std::includes(looked.begin(), looked.end(), expected.begin(), expected.end()));
        const bool before10000 = version < 10000;
        EXPECT_EQ(looked.contains("sim/radios/transponder_ones_up"), before10000);
        EXPECT_EQ(looked.contains("sim/transponder/transponder_ones_up"), !before10000);
        EXPECT_EQ(looked.contains("sim/operation/failures/rel_g_comrad1"), before10000);
        EXPECT_EQ(looked.contains("sim/operation/failures/rel_com1"), !before10000);
        // This pair changes over at 9410 and not at 10000, so version 9410 already uses the
        // trim_lit name while it still uses the old transponder and radio names.
        EXPECT_EQ(looked.contains("sim/cockpit/warnings/autopilot_test_all_on"), version < 9410);
        EXPECT_EQ(looked.contains("sim/cockpit/warnings/autopilot_test_trim_lit"), version >= 9410);
        EXPECT_TRUE(looked.contains("sim/radios/transponder_ident"));
        // Unregisters this version's published objects and checks the registry before the next
        // round binds a new set.
        TearDown();
    }
}

// Leaves three names out of the simulator and checks that each gives one log line while binding
// carries on.
TEST_F(BaronBindingsTest, AMissingNameIsLoggedAndTheOthersStillBind) {
    preloadBaronSimulator(sim, {"sim/time/paused", "sim/pressurization/test", "sim/flight_controls/pitch_trim_up"});
    EXPECT_TRUE(bind(12000).mandatoryFailed);
    // The lines come in the order of binding, not in the order of the list above: pitch_trim_up is
    // reported before the pressurization test.
    EXPECT_THAT(log, ElementsAre("Dataref sim/time/paused not found!!\n", "Command sim/flight_controls/pitch_trim_up not found!!\n",
                                 "Command sim/pressurization/test not found!!\n"));
    // The published twin of a missing command is not made; the other one is.
    EXPECT_EQ(XPLMFindCommand("AXO/cmd/sim/flight_controls/pitch_trim_up"), nullptr);
    EXPECT_NE(XPLMFindCommand("AXO/cmd/sim/flight_controls/pitch_trim_down"), nullptr);
    EXPECT_NE(bindings->data(baronRow("sim/time/total_running_time_sec")), nullptr);
}

// Reads and writes each published dataref through the XPLM calls another plug-in would use. A
// writable one must take the value, and a read-only one must keep its initial zero.
TEST_F(BaronBindingsTest, PublishedDatarefsServeOtherPluginsAsTheTableSays) {
    preloadBaronSimulator(sim);
    bind(12000);
    int published = 0;
    for (const CatalogueRow& row : kBaronBindingTable) {
        // Published commands are made rows too, but they have no dataref to read or write.
        if (row.call != BindingCall::kMake || row.bindingClass == BindingClass::kCommand) continue;
        SCOPED_TRACE(row.name);
        ++published;
        XPLMDataRef ref = XPLMFindDataRef(row.name);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(XPLMCanWriteDataRef(ref), row.writable ? 1 : 0);
        if (row.bindingClass == BindingClass::kInt) {
            EXPECT_EQ(XPLMGetDatai(ref), 0);
            XPLMSetDatai(ref, 77);
            EXPECT_EQ(XPLMGetDatai(ref), row.writable ? 77 : 0);
        } else if (row.bindingClass == BindingClass::kFloat) {
            XPLMSetDataf(ref, 2.5f);
            EXPECT_EQ(XPLMGetDataf(ref), row.writable ? 2.5f : 0.0f);
        } else {
            const int value = 5;
            // Writes a single element at offset 3, so the array must be at least four elements
            // long. The read below returns the number of elements copied, hence 1.
            XPLMSetDatavi(ref, &value, 3, 1);
            // Starts at -1 so that a zero read from a read-only array differs from a read that
            // stored nothing.
            int read = -1;
            EXPECT_EQ(XPLMGetDatavi(ref, &read, 3, 1), 1);
            EXPECT_EQ(read, row.writable ? 5 : 0);
        }
    }
    // Also proves that the loop above did not pass by finding no rows.
    EXPECT_EQ(published, 55);
    // The plug-in's own writes reach the readers.
    bindings->intAt(baronRow("AXO/avionics/audio_panel/audio_panel_status")).setInt(0x402);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/audio_panel/audio_panel_status"), 0x402);
}

// Follows the order used at start: attach the objects to the network, then bind them. The pointers
// the network holds must be the very objects that write to the simulator afterwards.
TEST_F(BaronBindingsTest, FailureObjectsAreAttachedUnboundAndBoundLater) {
    FakeElecItems items;
    BaronElecSysMgr network;
    ASSERT_EQ(network.Create(&items, nullptr, kBaronNodeCount), kElecOk);
    bindings = std::make_unique<BaronBindings>();
    attachFailureDatarefs(network, *bindings);
    SimDataInt* first = network.nextInfo(CB_NAV1);
    SimDataInt* second = network.nextInfo(CB_NAV1);
    // A null ends the walk over a node's objects, and the next call starts it again. The count
    // further down relies on this, since it must find both CB_NAV1 objects a second time to reach
    // the total.
    EXPECT_EQ(network.nextInfo(CB_NAV1), nullptr);
    EXPECT_EQ(network.nextInfo(CB_NAV1_ESS), first);
    EXPECT_EQ(network.nextInfo(CB_NAV1_ESS), second);
    EXPECT_EQ(network.nextInfo(CB_NAV1_ESS), nullptr);
    ASSERT_NE(first, second);
    first->setInt(6);
    EXPECT_EQ(first->getInt(), 0);  // unbound before the bindings are made
    int attachments = 0;
    for (int node = 0; node < network.nodeCount(); ++node)
        while (network.nextInfo(node)) ++attachments;
    EXPECT_EQ(attachments, kBaronFailureAttachmentCount);

    preloadBaronSimulator(sim);
    // No log callback is passed, so binding has to work without one.
    bindings->bind(12000, 1, nullptr);
    // From 10000 on both objects of CB_NAV1 write the same dataref.
    first->setInt(6);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_nav1"), 6);
    // The second object's 0 replaces the 6 written by the first: with a shared dataref the last
    // write wins, whichever object made it.
    second->setInt(0);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_nav1"), 0);
    // Attached under the name rel_g_comrad1, this object writes rel_com1 because the version picks
    // the dataref at binding and the attachment stays as it was.
    network.nextInfo(CB_COM_1)->setInt(6);
    EXPECT_EQ(sim.datarefs.getInt("sim/operation/failures/rel_com1"), 6);
}

// Covers each row before any bind: data objects drop the write and read 0, and commands return 1
// when triggered.
TEST_F(BaronBindingsTest, UnboundObjectsReadZeroAndTakeNoWrites) {
    bindings = std::make_unique<BaronBindings>();
    for (size_t row = 0; row < kBaronBindingRowCount; ++row) {
        // data gives null for a command row, which sends that row to the command check.
        if (SimData* data = bindings->data(row)) {
            data->setInt(5);
            EXPECT_EQ(data->getInt(), 0) << kBaronBindingTable[row].name;
        } else {
            EXPECT_EQ(bindings->command(row)->oneTimeCommand(), 1);
        }
    }
    // Neither creating the objects nor using them unbound may reach the simulator.
    EXPECT_TRUE(sim.lookups.empty());
}

}  // namespace
}  // namespace axo::testing
