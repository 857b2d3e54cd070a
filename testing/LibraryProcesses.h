#pragma once
// Processes of one machine for the library's tests: each a library state
// with its own mapping of one block, in a temporary AXO folder with emulated
// panels. Users link hidlib.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hidlib/library/VormelLibrary.h"
#include "hidlib/mailbox/Mailbox.h"
#include "platform/shm/SharedMemory.h"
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
    // The block as another owner at `level` would leave it: that mode and a
    // new session. A process that has not opened forwards at that level; a
    // client of the session before is refused until it opens again.
    void ownerRunsAt(int level) {
        if (!raw.isMapped()) raw.map(block, kMailboxSize);
        auto& view = *static_cast<MailboxBlock*>(raw.data());
        std::atomic_ref<std::int32_t>(view.mode).store(level);
        std::atomic_ref<std::uint8_t> session(view.session);
        session.store(static_cast<std::uint8_t>(session.load() % 255 + 1));
    }

    TempAxoDir axo;
    EmulatedPanels panels;
    std::string block = uniqueBlockName();
    shm::SharedMemory raw;
    std::vector<std::unique_ptr<VormelLibrary>> processes;  // go first
};

}  // namespace axo::testing
