#pragma once
// Shared-memory block names that no other test, run or process shares, so
// that tests of named blocks can run in parallel.

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace axo::testing {

// "AxoTest-<pid>-<n>-<test name>", cut to a length every block layer takes.
inline std::string uniqueBlockName() {
    static std::atomic<int> counter{0};
    std::string test = "none";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = info->name();
    std::string name = "AxoTest-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + test;
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised test names carry '/'
    return name.substr(0, 120);
}

}  // namespace axo::testing
