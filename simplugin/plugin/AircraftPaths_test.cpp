// Paths and texts of the plane-loaded handling and the start's checks.

#include "simplugin/plugin/AircraftPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace axo {
namespace {

TEST(AircraftPaths, TheFolderIsCutAfterTheLastSlashOfEitherKind) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // The mixed row ends in "/" after an earlier "\", so a search for the backslash alone would
    // cut too early, after "Aircraft\". The last two rows hold no slash and come back whole, the
    // empty path included.
    const Case cases[] = {
        {"/sim/Aircraft/C172/Cessna_172SP.acf", "/sim/Aircraft/C172/"},
        {"C:\\X-Plane\\Aircraft\\C172\\Cessna_172SP.acf", "C:\\X-Plane\\Aircraft\\C172\\"},
        {"C:\\X-Plane/Aircraft\\mixed/plane.acf", "C:\\X-Plane/Aircraft\\mixed/"},
        {"plane.acf", "plane.acf"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(aircraftFolder(c.path), c.folder) << c.path;
}

TEST(AircraftPaths, OnlyAPathWithAThreeLetterExtensionHasASystemsFile) {
    struct Case {
        const char* path;
        const char* systemsFile;  // null: none
    };
    // The refusals each stop at a different check: ".acf", "acf" and "" are too short, "Cessna"
    // and "plane.acfx" have no dot four characters from the end, and "a1f" holds a digit.
    const Case cases[] = {
        {"/sim/C172/Cessna_172SP.acf", "/sim/C172/Cessna_172SP_AXOSystems.xml"},
        {"a.ACF", "a_AXOSystems.xml"},
        {".acf", nullptr},  // nothing but the extension
        {"acf", nullptr},
        {"", nullptr},
        {"/sim/C172/Cessna", nullptr},
        {"/sim/C172/plane.a1f", nullptr},
        {"/sim/C172/plane.acfx", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = systemsFilePath(c.path);
        if (c.systemsFile) {
            // ASSERT leaves the test here, so the next line never dereferences an empty optional.
            ASSERT_TRUE(path.has_value()) << c.path;
            EXPECT_EQ(*path, c.systemsFile);
        } else {
            EXPECT_FALSE(path.has_value()) << c.path;
        }
    }
    // The longest path the simulator hands on still forms its systems file.
    const std::string longest = std::string(507, 'p') + ".acf";
    // The 511 characters lose the 4 of ".acf" and gain the 15 of "_AXOSystems.xml".
    EXPECT_EQ(systemsFilePath(longest)->size(), 507u + 15u);
}

TEST(AircraftPaths, VersionsAndStationAddresses) {
    EXPECT_EQ(normalisedSimulatorVersion(860), 8600);
    // 8999 is the last value that is still multiplied by ten; 9000 is the first kept as it is.
    EXPECT_EQ(normalisedSimulatorVersion(8999), 89990);
    EXPECT_EQ(normalisedSimulatorVersion(9000), 9000);
    EXPECT_EQ(normalisedSimulatorVersion(12000), 12000);
    EXPECT_TRUE(stationAddressFits("192.168.100.200"));
    // 27 characters is exactly kMaxStationAddress, so the limit itself is accepted and one more is
    // refused.
    EXPECT_TRUE(stationAddressFits(std::string(27, '1')));
    EXPECT_FALSE(stationAddressFits(std::string(28, '1')));
}

}  // namespace
}  // namespace axo
