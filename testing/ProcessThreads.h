#pragma once
// The threads of the process, as the system counts them: a test of a
// start and a stop compares the counts before and after.

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace axo::testing {

inline std::size_t processThreads() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

}  // namespace axo::testing
