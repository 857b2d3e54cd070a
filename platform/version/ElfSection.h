#pragma once
// Reads one named section of an ELF64 little-endian file.
//
// Every offset and size read from the file is checked against the file's
// length before use, so a truncated or malformed file gives Malformed, never
// a crash or a read past the end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace axo::version {

enum class SectionStatus {
    Found,      // the section's bytes are in `bytes`
    Absent,     // no such file, not an ELF64 little-endian file, or no such section
    Malformed,  // the headers point outside the file, or the section is too big or empty
};

SectionStatus readElfSection(const std::filesystem::path& file, std::string_view sectionName,
                             std::size_t maxSize, std::vector<std::uint8_t>& bytes);

}  // namespace axo::version
