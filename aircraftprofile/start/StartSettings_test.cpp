/*
 * Checks the start's settings, the audio status words and the station address filter. The settings
 * tests load a small configuration from a temporary directory, read it as the start does and
 * inspect both the resulting values and the configuration's text. One of them also runs the stop's
 * write-back, to show what a start and stop together leave behind.
 */
#include "aircraftprofile/start/StartSettings.h"

#include "aircraftprofile/start/StationAddress.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

namespace axo::plovane {
namespace {

TEST(AudioPanelStart, StatusAndMemoryFromTheSavedStatus) {
    struct Case {
        std::optional<std::uint32_t> saved;
        std::uint32_t status;
        std::uint32_t memory;
    };
    // Each row gives the saved word, the completed start status and the receivers to remember. The
    // 0x806 row has COM1 and COM2 on with COM2 MIC, so no transmitter is added and only HI joins.
    const Case cases[] = {
        {std::nullopt, 0x402, 0x400},       // COM1 and COM1 MIC
        {0x102, 0x502, 0x500},              // COM1 gets its transmitter
        {0x204, 0xA04, 0xA00},              // COM2, LO kept
        {0x10000, 0x30100, 0x20100},        // COM3, HI set
        {0x806, 0x906, 0x902},              // a transmitter already chosen
        {0x0, 0x100, 0x100},
    };
    for (const Case& test : cases) {
        // The empty row is labelled 0xFFFFFFFF in a failure message, since it has no saved value
        // to print.
        EXPECT_EQ(startAudioStatus(test.saved), test.status) << test.saved.value_or(0xFFFFFFFF);
        EXPECT_EQ(audioMemoryFor(test.status), test.memory) << test.status;
    }
}

TEST(StartSettings, MissingChecksAreWrittenFalseAndEachAltitudeLimitKeepsItsValue) {
    testing::TempAxoDir axo;
    // Only the minimum is present, so the maximum must fall back alone and all seven control
    // checks count as missing.
    axo.write("AXOConfiguration.xml",
              "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n<CabinAltitude Minimum=\"1000\" />\n</AXOConfigData>\n");
    ConfigurationFile config(kPluginConfiguration);
    ASSERT_EQ(config.load(), 0);
    PlovaneSettings settings;
    readStartSettings(config, settings);
    EXPECT_EQ(settings.altitudeMin, 1000);
    EXPECT_EQ(settings.altitudeMax, 35000);
    EXPECT_EQ(settings.controlChecks, 0u);
    std::string text;
    for (int id = 4500; id <= 4506; ++id) {
        ASSERT_TRUE(config.getStringById(id, 1, text)) << id;
        EXPECT_EQ(text, "false") << id;
    }
}

// A text of the wrong type gets its default alone: the valid neighbour is
// kept, and the stop writes back only what was replaced.
TEST(StartSettings, AValueOfTheWrongTypeLeavesItsValidNeighbourAsTheFileHasIt) {
    testing::TempAxoDir axo;
    axo.write("AXOConfiguration.xml", "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n"
                                      "<CabinAltitude Minimum=\"0\" Maximum=\"high\" />\n"
                                      "<Backlighting ScaleFactor=\"bright\" />\n</AXOConfigData>\n");
    ConfigurationFile config(kPluginConfiguration);
    ASSERT_EQ(config.load(), 0);
    PlovaneState state;
    readStartSettings(config, state.settings);
    // Zero is a value like any other here and must not be taken for a missing setting.
    EXPECT_EQ(state.settings.altitudeMin, 0);
    EXPECT_EQ(state.settings.altitudeMax, 35000);
    EXPECT_EQ(state.settings.backlightScale, 1000);
    writeStopSettings(config, state);
    std::string text;
    // Read by element and attribute name, which also shows that occurrences 1 and 2 of the limits'
    // id reach Minimum and Maximum.
    ASSERT_TRUE(config.getString("CabinAltitude", "Minimum", text));
    EXPECT_EQ(text, "0");
    ASSERT_TRUE(config.getString("CabinAltitude", "Maximum", text));
    // The default equals the value in use, yet it is written because the file's "high" was never
    // accepted as a number.
    EXPECT_EQ(text, "35000");
}

TEST(StationAddress, OnlyShortDottedIpv4AddressesAreTaken) {
    struct Case {
        const char* address;
        bool taken;
    };
    // The refused rows cover an empty text, three parts instead of four, a host name, IPv6, a
    // trailing space and 28 characters, one over the limit.
    const Case cases[] = {
        {"192.168.1.20", true},     {"127.0.0.1", true},
        {"", false},                {"192.168.1", false},
        {"station.local", false},   {"::1", false},
        {"192.168.001.020 ", false}, {"1234567890123456789012345678", false},
    };
    for (const Case& test : cases) EXPECT_EQ(acceptableStationAddress(test.address), test.taken) << test.address;
}

}  // namespace
}  // namespace axo::plovane
