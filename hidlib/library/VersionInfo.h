#pragma once
// Reads the version that a built file carries and gives it as two 32-bit
// words (major << 16 | minor, build << 16 | revision) or as the text
// "major.minor.build.revision". Every deliverable compiles it in to show its
// own version.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/version/VersionRecord.h"

namespace axo {

class VersionInfo {
public:
    VersionInfo() = default;
    virtual ~VersionInfo() = default;
    VersionInfo(const VersionInfo&) = delete;
    VersionInfo& operator=(const VersionInfo&) = delete;

    // 0 read; 1 the file carries no version (or is missing, or is no program
    // or library); 2 no memory; 3 the version could not be read (a damaged file).
    int readFile(const std::filesystem::path& path);
    // The text "%d.%d.%d.%d" in a buffer of the object's; null when no
    // version has been read.
    const char* versionText();
    // 0 with both words written, 1 when no version has been read.
    int fileVersion(std::uint32_t& mostSignificant, std::uint32_t& leastSignificant);

private:
    const version::FileVersion* queryFixedInfo();

    char text_[28] = {};
    std::optional<version::FileVersion> fixedInfo_;
    std::vector<std::uint8_t> data_;
    std::size_t dataSize_ = 0;
};

// The least significant version word (build << 16 | revision) of the file
// that holds `address` (the program or a shared object, as loaded); 0 when it
// or its version cannot be read.
std::uint32_t leastSignificantVersionOf(const void* address);

}  // namespace axo
