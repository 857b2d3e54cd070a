/*
 * Tests the object-file loader on the process-wide simulator: one text with each kind of line,
 * then a set of lines it must refuse. Results are read back partly through the plug-in API and
 * partly from the dataref store. The fixture resets the simulator around each test, so no object
 * reaches the next one.
 */
#include "simhost/SimulatorObjects.h"

#include "simhost/Simulator.h"
#include "xplm/Commands.h"
#include "xplm/DataRefs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace simhost {
namespace {

class SimulatorObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    void TearDown() override { sim.reset(); }
    Simulator& sim = simulator();
};

TEST_F(SimulatorObjectsTest, EveryKindOfLineAddsItsObject) {
    std::istringstream in("# the simulator\nint a/i\n\nfloat a/f\nintarray a/ia 3\nfloatarray a/fa 2\ncommand a/c\n");
    std::string error;
    // Seven lines, less the comment and the empty one, give 5.
    EXPECT_EQ(loadSimulatorObjects(sim, in, error), 5);
    EXPECT_NE(XPLMFindDataRef("a/i"), nullptr);
    EXPECT_NE(XPLMFindDataRef("a/f"), nullptr);
    EXPECT_EQ(sim.datarefs.getIntArray("a/ia").size(), 3u);
    EXPECT_EQ(sim.datarefs.getFloatArray("a/fa").size(), 2u);
    EXPECT_NE(XPLMFindCommand("a/c"), nullptr);
}

TEST_F(SimulatorObjectsTest, ABadLineStopsTheFileAndSaysWhere) {
    // The counts 0 and 1025 lie just outside the accepted range.
    const char* bad[] = {"double x", "int", "intarray x", "intarray x 0", "intarray x 1025", "int x extra"};
    for (const char* line : bad) {
        std::istringstream in(std::string("int before\n") + line + "\nint after\n");
        std::string error;
        EXPECT_EQ(loadSimulatorObjects(sim, in, error), -1) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(XPLMFindDataRef("after"), nullptr) << line;
        sim.reset();
    }
}

}  // namespace
}  // namespace simhost
