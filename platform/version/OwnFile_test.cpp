/*
 * Goes from the address of a function to the file it was loaded from, and on to the version
 * embedded there. The program and the shared object carry different versions, so mixing up the two
 * files would show.
 */
#include "platform/version/OwnFile.h"

#include "platform/version/VersionRecord.h"
#include "platform/version/probe/VersionProbe.h"

#include <gtest/gtest.h>

namespace axo::version {
namespace {

// An absent or malformed section and an undecodable record all end as nullopt.
std::optional<FileVersion> versionOf(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (readVersionSection(file, bytes) != SectionStatus::Found) return std::nullopt;
    return decodeVersionRecord(bytes);
}

void codeOfThisProgram() {}

// This test program is built with the version 1.2.3.4, the probe shared
// object with 5.6.7.8.
TEST(OwnFile, TheProgramFindsItsOwnFileAndVersion) {
    auto self = ownExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fileContaining(reinterpret_cast<const void*>(&codeOfThisProgram)), self);
    auto version = versionOf(self);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->mostSignificant(), (1u << 16) | 2);
    EXPECT_EQ(version->leastSignificant(), (3u << 16) | 4);
}

TEST(OwnFile, ASharedObjectFindsItsOwnFileAndVersion) {
    ASSERT_EQ(axoVersionProbe(), 5678);
    auto file = fileContaining(reinterpret_cast<const void*>(&axoVersionProbe));
    // The folder depends on where the build put the library, so the name alone is compared.
    EXPECT_EQ(file.filename(), "libversion_probe.so");
    auto version = versionOf(file);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->leastSignificant(), (7u << 16) | 8);
}

TEST(OwnFile, AnAddressOutsideEveryFileHasNone) {
    // The stack is mapped memory, but belongs to no loaded image.
    int onTheStack = 0;
    EXPECT_TRUE(fileContaining(&onTheStack).empty());
}

}  // namespace
}  // namespace axo::version
