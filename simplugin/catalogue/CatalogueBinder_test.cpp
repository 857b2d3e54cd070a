// The binding catalogue bound against the test simulator, in process.

#include "simplugin/catalogue/CatalogueBinder.h"

#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/testsupport/CataloguePreload.h"
#include "xplm/DataRefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::Contains;
using ::testing::UnorderedElementsAre;

// Each step marks a change in the names below: 9410 for the lamp tests, 10000 for the transponder
// and failure names, 10300 for the g430 names. 12000 checks that the last set stays in force.
constexpr int32_t kVersions[] = {9000, 9410, 10000, 10300, 12000};

// Owns the bindings through a pointer so that a test can create and destroy them at a chosen
// moment, before the simulator is reset.
class CatalogueBinderTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    void TearDown() override {
        bindings.reset();  // unregisters before the simulator forgets its state
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
    }

    // Starts from a fresh set of objects, and the assignment destroys any earlier set before
    // binding begins. Failure lines are appended to the log, so a test that binds more than once
    // must clear it in between.
    CatalogueOutcome bind(int32_t version, uint32_t remoteFlags = 1) {
        bindings = std::make_unique<PluginBindings>();
        return bindCatalogue(*bindings, version, remoteFlags, [this](const std::string& line) { log.push_back(line); });
    }

    // The simulator knows every dataref and command the catalogue finds,
    // except the GPS add-on's.
    void preloadSimulator() { testing::preloadCatalogue(sim, false); }

    simhost::Simulator& sim = simhost::simulator();
    std::unique_ptr<PluginBindings> bindings;
    std::vector<std::string> log;
};

TEST(BindingCatalogueTable, HoldsTheVersionVariantsAndFlagsOfItsRows) {
    struct Case {
        const char* name;
        std::set<int32_t> versions;  // the versions that bind this name
    };
    // The version sets are built from the same array that the loop walks, so "all" follows when a
    // version is added. The two split sets are written out and must be extended by hand.
    const std::set<int32_t> all(std::begin(kVersions), std::end(kVersions));
    const std::set<int32_t> before10000{9000, 9410}, from10000{10000, 10300, 12000};
    const Case cases[] = {
        {"sim/radios/transponder_thousands_down", before10000},
        {"sim/radios/transponder_ones_up", before10000},
        {"sim/transponder/transponder_thousands_down", from10000},
        {"sim/transponder/transponder_ones_up", from10000},
        {"sim/radios/transponder_ident", all},
        {"sim/operation/failures/rel_g_comrad1", before10000},
        {"sim/operation/failures/rel_com1", from10000},
        {"sim/operation/failures/rel_g_comrad2", before10000},
        {"sim/operation/failures/rel_com2", from10000},
        {"sim/operation/failures/rel_g_navrad1", before10000},
        {"sim/operation/failures/rel_nav1", all},
        {"sim/operation/failures/rel_g_navrad2", before10000},
        {"sim/operation/failures/rel_nav2", all},
        {"sim/operation/failures/rel_g_gps2", before10000},
        {"sim/operation/failures/rel_gps2", from10000},
        {"sim/operation/failures/rel_g_xpndr", before10000},
        {"sim/operation/failures/rel_xpndr", all},
        {"sim/cockpit/warnings/autopilot_test_all_on", {9000}},
        {"sim/cockpit/warnings/autopilot_test_modes_lit", {9410, 10000, 10300, 12000}},
        {"sim/cockpit/warnings/autopilot_test_trim_lit", {9410, 10000, 10300, 12000}},
        {"sim/cockpit/warnings/autopilot_test_ap_lit", {9410, 10000, 10300, 12000}},
        {"sim/GPS/g430n1_cursor", {10300, 12000}},
        {"sim/GPS/g430n2_cursor", {10300, 12000}},
        {"RXP/operation/override/rel_integrity1", all},
        {"AXO/OPERATION/GPS/RCVR2_FAIL_LVL4", all},
    };
    for (const Case& c : cases) {
        // Collects the versions in which some row resolves to this name. Comparing whole sets
        // catches a name bound in a version too many as well as one that is missing.
        std::set<int32_t> binding;
        // A row may have no name in a version, so the pointer is tested before a string is built
        // from it.
        for (int32_t version : kVersions)
            for (const CatalogueRow& row : kBindingCatalogue)
                if (const char* name = catalogueName(row, version); name && std::string(name) == c.name)
                    binding.insert(version);
        EXPECT_EQ(binding, c.versions) << c.name;
    }
    // The lamp test's "modes" name replaces the single lamp on its binding.
    EXPECT_EQ(catalogueRow("sim/cockpit/warnings/autopilot_test_modes_lit"),
              catalogueRow("sim/cockpit/warnings/autopilot_test_all_on"));

    struct Flags {
        const char* name;
        bool remote;
        BindingGroup group;
    };
    const Flags flags[] = {
        {"sim/operation/failures/rel_trim_elv", false, BindingGroup::kMandatory},
        {"sim/operation/failures/rel_fadec_1", true, BindingGroup::kMandatory},
        {"sim/operation/failures/rel_g_comrad1", true, BindingGroup::kMandatory},
        {"sim/operation/pause_toggle", true, BindingGroup::kMandatory},
        {"sim/operation/reset_to_runway", true, BindingGroup::kMandatory},
        {"sim/operation/failures/rel_engfir0", false, BindingGroup::kMandatory},
        {"RXP/operation/override/rel_integrity2", false, BindingGroup::kGpsReceiverFailure},
        {"AXO/OPERATION/GPS/RCVR1_FAIL_NONE", false, BindingGroup::kGpsReceiverFailure},
        {"AXO/cmd/sim/flight_controls/pitch_trim_up", false, BindingGroup::kMandatory},
    };
    for (const Flags& f : flags) {
        // An unknown name gives an index that is not below the row count. The assertion stops the
        // test there, before the table is indexed.
        const size_t row = catalogueRow(f.name);
        ASSERT_LT(row, kCatalogueRowCount) << f.name;
        EXPECT_EQ(kBindingCatalogue[row].remoteFlags, f.remote) << f.name;
        EXPECT_EQ(kBindingCatalogue[row].group, f.group) << f.name;
    }
}

TEST(BindingCatalogueTable, EveryFailureLineKindNamesItsRow) {
    struct Case {
        FailureLine kind;
        const char* line;
    };
    const Case cases[] = {
        {FailureLine::kAxoDatarefNotMade, "AXO Dataref x/y not made!!\n"},
        {FailureLine::kDatarefNotMade, "Dataref x/y not made!!\n"},
        {FailureLine::kAxoCommandNotMade, "AXO Command x/y not made!!\n"},
        {FailureLine::kCommandNotMade, "Command x/y not made!!\n"},
        {FailureLine::kDatarefNotFound, "Dataref x/y not found!!\n"},
        {FailureLine::kCommandNotFound, "Command x/y not found!!\n"},
    };
    // The comparison is exact, including both exclamation marks and the line feed, because the
    // sink receives the finished line.
    for (const Case& c : cases) EXPECT_EQ(catalogueFailureLine(c.kind, "x/y"), c.line);

    struct RowKind {
        const char* name;
        FailureLine kind;
    };
    // The prefix of a name does not settle its line: among the AXO names here, some rows use the
    // AXO wording and others the plain one. The names must exist in the catalogue, since the
    // result of the lookup indexes the table directly.
    const RowKind rows[] = {
        {"AXO/test/annunciator", FailureLine::kAxoDatarefNotMade},
        {"AXO/cockpit/warnings/annunciators/master_caution", FailureLine::kDatarefNotMade},
        {"AXO/cockpit/warnings/annunciators/master_warning_state", FailureLine::kDatarefNotMade},
        {"AXO/avionics/audio_panel/buttons/test_all", FailureLine::kAxoCommandNotMade},
        {"AXO/cmd/sim/flight_controls/pitch_trim_down", FailureLine::kCommandNotMade},
        {"AXO/OPERATION/GPS/RCVR2_FAIL_LVL1", FailureLine::kCommandNotMade},
        {"sim/time/paused", FailureLine::kDatarefNotFound},
        {"RXP/operation/override/rel_integrity1", FailureLine::kDatarefNotFound},
        {"sim/pressurization/test", FailureLine::kCommandNotFound},
    };
    for (const RowKind& r : rows) EXPECT_EQ(kBindingCatalogue[catalogueRow(r.name)].failureLine, r.kind) << r.name;
}

TEST_F(CatalogueBinderTest, LooksUpExactlyTheNamesOfEachVersion) {
    for (int32_t version : kVersions) {
        SCOPED_TRACE(version);
        // The simulator is left empty on purpose. Every lookup fails, but each name asked for is
        // still recorded.
        const CatalogueOutcome outcome = bind(version);
        EXPECT_TRUE(outcome.mandatoryFailed);  // an empty simulator knows none of its names
        std::set<std::string> expected;
        for (const CatalogueRow& row : kBindingCatalogue)
            if (const char* name = catalogueName(row, version)) expected.insert(name);
        // A set drops order and repeats, so the comparison is only about which names were asked
        // for.
        const std::set<std::string> looked(sim.lookups.begin(), sim.lookups.end());
        EXPECT_EQ(looked, expected);
        EXPECT_THAT(log, Contains("Dataref sim/time/paused not found!!\n"));
        EXPECT_THAT(log, Contains("Command sim/pressurization/test not found!!\n"));
        // Called by hand to destroy the bindings, check the registry and reset the simulator, so
        // that the next version starts with no recorded lookups. The framework calls it once more
        // at the end, when there are no bindings left to destroy.
        TearDown();
        log.clear();
    }
}

TEST_F(CatalogueBinderTest, WithoutTheGpsAddOnOnlyItsGroupFails) {
    preloadSimulator();
    const CatalogueOutcome outcome = bind(12000);
    // Two rows fail in this run, but they belong to the receiver group and so leave the mandatory
    // result alone.
    EXPECT_FALSE(outcome.mandatoryFailed);
    EXPECT_TRUE(outcome.gpsGroupFailed);
    // The matcher also rejects extra lines, so every other row must have bound without a message.
    EXPECT_THAT(log, UnorderedElementsAre("Dataref RXP/operation/override/rel_integrity1 not found!!\n",
                                          "Dataref RXP/operation/override/rel_integrity2 not found!!\n"));
}

TEST_F(CatalogueBinderTest, PublishedDatarefsServeOtherPluginsAsTheTableSays) {
    preloadSimulator();
    bind(12000);
    for (const CatalogueRow& row : kBindingCatalogue) {
        // Leaves only the rows that publish a dataref. Rows that look up a name and rows for
        // commands have no accessor to test here.
        if (row.call != BindingCall::kMake || row.bindingClass == BindingClass::kCommand) continue;
        SCOPED_TRACE(row.name);
        XPLMDataRef ref = XPLMFindDataRef(row.name);
        ASSERT_NE(ref, nullptr);
        // Checks the table's writable column as another plug-in sees it, before the writes below
        // check that it is enforced.
        EXPECT_EQ(XPLMCanWriteDataRef(ref), row.writable ? 1 : 0);
        // A row without a start value must read 0, as a newly published integer does.
        const int32_t start = row.startValue == kNoStartValue ? 0 : row.startValue;
        if (row.bindingClass == BindingClass::kInt) {
            EXPECT_EQ(XPLMGetDatai(ref), start);
            XPLMSetDatai(ref, 77);
            // For a read-only row the write of 77 must be ignored, so the start value is expected
            // again.
            EXPECT_EQ(XPLMGetDatai(ref), row.writable ? 77 : start);
        } else if (row.bindingClass == BindingClass::kFloat) {
            // No start value is considered for floats: a read-only one is expected to hold 0 after
            // the refused write.
            XPLMSetDataf(ref, 2.5f);
            EXPECT_EQ(XPLMGetDataf(ref), row.writable ? 2.5f : 0.0f);
        } else {
            // The remaining published rows are all treated as integer arrays. One element at index
            // 3 is written and read back, which also exercises a non-zero offset.
            const int value = 5;
            XPLMSetDatavi(ref, &value, 3, 1);
            // Starts at -1 so that a read which copies nothing cannot pass for the expected 0.
            int read = -1;
            EXPECT_EQ(XPLMGetDatavi(ref, &read, 3, 1), 1);
            EXPECT_EQ(read, row.writable ? 5 : 0);
        }
    }
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/radios/AXO_audio_nav_selection"), 77);  // writable, written above
    // Both power values read 1 after the loop and not 77.
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/axo_1000/mfd_power"), 1);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/axo_1000/pfd_power"), 1);
}

TEST_F(CatalogueBinderTest, UnboundObjectsReadZeroAndTakeNoWrites) {
    // Created without calling bind, so the objects are as their constructors left them.
    bindings = std::make_unique<PluginBindings>();
    for (size_t row = 0; row < kCatalogueRowCount; ++row) {
        // data() gives null for a row that has no dataref object, and those rows are skipped.
        if (SimData* data = bindings->data(row)) {
            data->setInt(5);
            EXPECT_EQ(data->getInt(), 0) << kBindingCatalogue[row].name;
            EXPECT_EQ(data->getFloat(), 0.0f) << kBindingCatalogue[row].name;
        }
    }
    EXPECT_EQ(bindings->failureDatarefs[0].getInt(), 0);
    EXPECT_EQ(bindings->audioPanelCommands().size(), 16u);
    // Compares addresses: the last of the 16 panel commands must be the very object that the
    // lookup by row returns, not a copy.
    EXPECT_EQ(&bindings->audioPanelCommands()[15],
              bindings->command(catalogueRow("AXO/avionics/audio_panel/buttons/test_all")));
    // Neither constructing the set nor using its unbound objects asked the simulator for a name.
    EXPECT_TRUE(sim.lookups.empty());
    // The first index past the table gives null, so an unknown name's row can be passed on and
    // tested afterwards.
    EXPECT_EQ(bindings->data(kCatalogueRowCount), nullptr);
    // Asking for a command on a dataref row gives null as well, and not an object of the wrong
    // kind.
    EXPECT_EQ(bindings->command(catalogueRow("sim/time/paused")), nullptr);
}

}  // namespace
}  // namespace axo
