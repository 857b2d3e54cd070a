#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace axo::testing {

// The fields of a record the simulator link writes, as the tests read them
// back: little-endian words at fixed offsets of the header.
inline std::uint32_t wordAt(const std::vector<std::uint8_t>& record, std::size_t at) {
    return record[at] | (record[at + 1] << 8) | (record[at + 2] << 16) |
           (static_cast<std::uint32_t>(record[at + 3]) << 24);
}
inline std::uint32_t sequenceOf(const std::vector<std::uint8_t>& record) { return wordAt(record, 4); }
inline std::uint32_t opOf(const std::vector<std::uint8_t>& record) { return wordAt(record, 8); }
inline std::int32_t objectIdOf(const std::vector<std::uint8_t>& record) {
    return static_cast<std::int32_t>(wordAt(record, 20));
}

}  // namespace axo::testing
