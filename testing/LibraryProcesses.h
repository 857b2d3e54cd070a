#pragma once
// Processes of one machine for the library's tests: each a library state
// with its own mapping of one block, in a temporary AXO folder with emulated
// panels. Users link hidlib.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hidlib/VormelLibrary.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo::testing {

// Polls a condition that another thread makes true.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class LibraryProcesses {
public:
    // Process n, loaded on first use.
    VormelLibrary& process(std::size_t n) {
        while (processes.size() <= n) processes.push_back(std::make_unique<VormelLibrary>(block));
        return *processes[n];
    }

    TempAxoDir axo;
    EmulatedPanels panels;
    std::string block = uniqueBlockName();
    std::vector<std::unique_ptr<VormelLibrary>> processes;  // go first
};

}  // namespace axo::testing
