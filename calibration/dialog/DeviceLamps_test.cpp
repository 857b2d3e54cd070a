/*
 * Checks setDevicesLamps on three emulated panels, with a counter in place of the sleep, so that
 * the pauses are counted and not timed.
 */
#include "calibration/dialog/DeviceLamps.h"

#include <gtest/gtest.h>

#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace axo::calimar {
namespace {

// Several devices share the sequence's 15 pauses: lighting them all takes
// as long as lighting one, and each still gets its whole sequence in order.
TEST(DeviceLamps, TheDevicesSequencesShareTheirPauses) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    std::vector<testing::EmulatedPanel*> lit;
    for (int i = 0; i < 3; ++i) lit.push_back(&panels.add(0xD001));
    HidIOMgr io;
    io.open(50);
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) slots.push_back(io.addDevice(kVormelVendorId, 0xD001, i + 1));
    int steps = 0;
    // With test false the sequence is the blank one, which the filter on bytes[1] below picks out.
    setDevicesLamps(io, slots, true, false, [&] { ++steps; });
    EXPECT_EQ(steps, 15);
    for (testing::EmulatedPanel* panel : lit) {
        // The panel's commands are read only after this wait; ASSERT ends the test here if the 15
        // do not arrive.
        ASSERT_TRUE(panel->waitForCommands(testing::isMetadata(METADATA_BLANK_DEVICE), 15));
        std::vector<int> ids;
        for (const HidCommand& command : panel->commands()) {
            if (command.itemClass() == CLASS_METADATA && command.bytes[1] == METADATA_BLANK_DEVICE) {
                ids.push_back(command.bytes[2]);
            }
        }
        std::vector<int> expected(15);
        for (int id = 0; id < 15; ++id) expected[id] = id;
        EXPECT_EQ(ids, expected);
        // An illuminator command in front shows that the lamps were sent before the sequence.
        EXPECT_EQ(panel->commands().front().itemClass(), CLASS_ILLUMINATOR);
    }
}

}  // namespace
}  // namespace axo::calimar
