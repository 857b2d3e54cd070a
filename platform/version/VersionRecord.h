#pragma once
// The version record that every deliverable carries in an ELF section of its
// own, written by the build (axo_embed_version in cmake/AxoVersion.cmake).
//
// Record, 16 bytes, little-endian: the magic "AXOVERS1", then major, minor,
// build and revision as 16-bit numbers. As in a Windows fixed file version,
// the most significant word is major << 16 | minor and the least significant
// one build << 16 | revision.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/version/ElfSection.h"

#define AXO_VERSION_SECTION ".axo_version"

namespace axo::version {

inline constexpr const char* kVersionSection = AXO_VERSION_SECTION;
inline constexpr std::size_t kVersionRecordSize = 16;
inline constexpr std::array<std::uint8_t, 8> kVersionMagic = {'A', 'X', 'O', 'V',
                                                              'E', 'R', 'S', '1'};

struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;

    constexpr std::uint32_t mostSignificant() const {
        return static_cast<std::uint32_t>(major) << 16 | minor;
    }
    constexpr std::uint32_t leastSignificant() const {
        return static_cast<std::uint32_t>(build) << 16 | revision;
    }
};

constexpr std::array<std::uint8_t, kVersionRecordSize> encodeVersionRecord(FileVersion v) {
    std::array<std::uint8_t, kVersionRecordSize> record{};
    for (std::size_t i = 0; i < kVersionMagic.size(); ++i) record[i] = kVersionMagic[i];
    const std::uint16_t parts[] = {v.major, v.minor, v.build, v.revision};
    for (std::size_t i = 0; i < 4; ++i) {
        record[8 + 2 * i] = static_cast<std::uint8_t>(parts[i] & 0xFF);
        record[9 + 2 * i] = static_cast<std::uint8_t>(parts[i] >> 8);
    }
    return record;
}

// The version in a section's bytes; none unless they start with a whole record.
std::optional<FileVersion> decodeVersionRecord(std::span<const std::uint8_t> section);

// Reads the version section of a file (see readElfSection for the results).
SectionStatus readVersionSection(const std::filesystem::path& file,
                                 std::vector<std::uint8_t>& bytes);

}  // namespace axo::version
