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

#include "hidlib/library/VormelLibrary.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo::testing {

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
