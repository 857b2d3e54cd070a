/*
 * Fetches the version section through readElfSection, with a limit on its size, and decodes the
 * record at its start.
 */
#include "platform/version/VersionRecord.h"

#include <algorithm>

namespace axo::version {

namespace {

// Room for the record and whatever padding a linker might add.
constexpr std::size_t kMaxVersionSection = 4096;

// Works byte by byte, so alignment and the host's byte order do not matter: 0x02, 0x01 gives
// 0x0102.
std::uint16_t loadLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::optional<FileVersion> decodeVersionRecord(std::span<const std::uint8_t> section) {
    // The size is tested first, so the comparison cannot run past a short section.
    if (section.size() < kVersionRecordSize ||
        !std::equal(kVersionMagic.begin(), kVersionMagic.end(), section.begin()))
        return std::nullopt;
    const std::uint8_t* parts = section.data() + kVersionMagic.size();
    return FileVersion{loadLE16(parts), loadLE16(parts + 2), loadLE16(parts + 4),
                       loadLE16(parts + 6)};
}

SectionStatus readVersionSection(const std::filesystem::path& file,
                                 std::vector<std::uint8_t>& bytes) {
    return readElfSection(file, kVersionSection, kMaxVersionSection, bytes);
}

}  // namespace axo::version
