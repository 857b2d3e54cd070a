/*
 * Reads versions from real files: the test program itself, a copy of it cut in half, a plain text
 * file and a probe shared object. The tests use both ways in, a given path and an address inside a
 * loaded file, and check that a failed read leaves no earlier version behind.
 */
#include "hidlib/library/VersionInfo.h"

#include "platform/version/OwnFile.h"
#include "platform/version/probe/VersionProbe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace axo {
namespace {

void codeOfThisProgram() {}

// This test program carries the version 1.2.3.4, the probe shared object 5.6.7.8.
TEST(VersionInfo, ReadsTheVersionOfABuiltFile) {
    VersionInfo info;
    ASSERT_EQ(info.readFile(version::ownExecutable()), 0);
    ASSERT_NE(info.versionText(), nullptr);
    EXPECT_STREQ(info.versionText(), "1.2.3.4");
    std::uint32_t most = 0, least = 0;
    ASSERT_EQ(info.fileVersion(most, least), 0);
    EXPECT_EQ(most, (1u << 16) | 2);
    EXPECT_EQ(least, (3u << 16) | 4);
}

TEST(VersionInfo, GivesNothingBeforeASuccessfulRead) {
    VersionInfo info;
    // Starting from 7 rather than 0 shows that a failed query leaves the caller's word as it was.
    std::uint32_t most = 7, least = 7;
    EXPECT_EQ(info.versionText(), nullptr);
    EXPECT_EQ(info.fileVersion(most, least), 1);
    EXPECT_EQ(most, 7u);

    ASSERT_EQ(info.readFile(version::ownExecutable()), 0);
    EXPECT_EQ(info.readFile("/nonexistent/Vormel.so"), 1);
    EXPECT_EQ(info.versionText(), nullptr);  // the failed read dropped the earlier one
}

TEST(VersionInfo, TellsAFileWithoutAVersionFromADamagedOne) {
    auto folder = std::filesystem::temp_directory_path();
    auto text = folder / ("axo-version-text-" + std::to_string(::getpid()));
    auto cut = folder / ("axo-version-cut-" + std::to_string(::getpid()));
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // readFile opens it.
    std::ofstream(text) << "not a program\n";
    // The section headers sit at the end of the file: half of it points past its end.
    std::filesystem::copy_file(version::ownExecutable(), cut,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);

    VersionInfo info;
    EXPECT_EQ(info.readFile(text), 1);
    EXPECT_EQ(info.readFile(cut), 3);
    EXPECT_EQ(info.versionText(), nullptr);
    std::filesystem::remove(text);
    std::filesystem::remove(cut);
}

TEST(VersionInfo, ReadsTheLoadedFileOfAnAddressWhateverTheCurrentFolder) {
    auto before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_EQ(leastSignificantVersionOf(reinterpret_cast<const void*>(&codeOfThisProgram)),
              (3u << 16) | 4);
    EXPECT_EQ(leastSignificantVersionOf(reinterpret_cast<const void*>(&axoVersionProbe)),
              (7u << 16) | 8);
    // A stack address belongs to no loaded file, so the lookup finds no version and gives 0.
    int onTheStack = 0;
    EXPECT_EQ(leastSignificantVersionOf(&onTheStack), 0u);
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace axo
