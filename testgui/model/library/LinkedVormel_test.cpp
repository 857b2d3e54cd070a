#include "testgui/model/library/LinkedVormel.h"

#include <gtest/gtest.h>

#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

// The linked libVormel as the test GUI opens it: standalone, text mode. No
// device is open (the library's emulated backend holds none), so every item
// is absent and outputs go nowhere.
TEST(LinkedVormel, ReachesTheLibraryAsTheTestGuiOpensIt) {
    axo::testing::TempAxoDir folder;
    LinkedVormel library;
    EXPECT_EQ(library.SetVormelLogfileName("Tolvane.txt"), 0);
    ASSERT_EQ(library.OpenVormel(2, 1, 50), 0);
    EXPECT_EQ(library.StartPollingDevices(), 0);
    EXPECT_EQ(library.GetDeviceCount(), 0);
    std::uint8_t position = 0, state = 0, row = 0, column = 0;
    EXPECT_EQ(library.GetDigitalControlAsASwitch(0, 1, position), 0);
    EXPECT_EQ(library.GetCircuitBreakerRowCol(0, 1, state, row, column), 0);
    EXPECT_EQ(library.IsIndicatorSupported(0, 1), 0);
    EXPECT_EQ(library.SetIndicator(0, 1, 1), 0);
    int removed = -1;
    EXPECT_EQ(library.CheckForDeviceRemoval(&removed), -300);
    EXPECT_EQ(library.CloseVormel(1), 0);
}

}  // namespace
}  // namespace axo::testgui
