#pragma once
// A library session over emulated panels for the tests of the item-model
// exports: one standalone process, or an owner and a client side by side in
// one process with the owner's mailbox served (RequestServer). Either way
// the panels are open, polled and fully reported. Header only; users link
// hidlib.

#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hidcore/model/ChangeQueue.h"
#include "hidlib/calls/ItemCalls.h"
#include "hidlib/library/VormelLibrary.h"
#include "testing/EmulatedPanel.h"
#include "testing/PanelItemModelAnswers.h"
#include "testing/RequestServer.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo::testing {

class ItemModelLibrary : public ::testing::Test {
protected:
    static constexpr std::chrono::seconds kWait{10};

    // The change queue is the process's: nothing of an earlier test stays in it.
    ItemModelLibrary() { ChangeQueue::process().clear(); }

    VormelLibrary& process(std::size_t n) {
        while (processes.size() <= n) processes.push_back(std::make_unique<VormelLibrary>(block));
        return *processes[n];
    }
    VormelLibrary& owner() { return process(0); }
    VormelLibrary& client() { return process(1); }

    // Announces the panel's items and adds it; panels are added before the session starts.
    EmulatedPanel& panel(PanelSpec spec, std::initializer_list<InputRecord> announcements = {}) {
        announceItems(spec);
        announce(spec, announcements);
        return panels.add(std::move(spec));
    }

    // Process 0, standalone at the level, with every panel.
    VormelLibrary& standalone(int level = VORMEL_LEVEL_DEVICES) {
        VormelLibrary& library = process(0);
        EXPECT_EQ(library.open(level, 1, 10), VORMEL_OK);
        if (level != VORMEL_LEVEL_RAW) startOn(library);
        return library;
    }

    // Process 0 owns the devices and serves its mailbox, process 1 is its
    // client; the owner opens every panel. Returns the client.
    VormelLibrary& shared(int level = VORMEL_LEVEL_DEVICES) {
        EXPECT_EQ(owner().open(level, 0, 10), VORMEL_OK);
        EXPECT_EQ(client().open(level, 0, 10), VORMEL_OK);
        server.emplace(owner());
        if (level != VORMEL_LEVEL_RAW) startOn(owner());
        return client();
    }

    // Polls a condition that another thread makes true.
    static bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Takes changes until the item's comes (the panel's records are decoded in order).
    bool waitForChange(VormelLibrary& library, std::uint8_t itemClass, std::uint16_t item) {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            std::uint8_t changedClass = 0, selector = 0;
            std::uint16_t changed = 0;
            if (getChangedItem(library, &changedClass, &selector, &changed, 0) != 2) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (changedClass == itemClass && changed == item) return true;
        }
        return false;
    }
    // Operates an item of a panel and waits until the model has it.
    void operate(VormelLibrary& library, EmulatedPanel& on, const PanelItem& item) {
        ASSERT_TRUE(on.operate(item));
        ASSERT_TRUE(waitForChange(library, item.itemClass, item.item));
    }

    TempAxoDir axo;
    EmulatedPanels panels;
    std::string block = uniqueBlockName();
    std::vector<std::unique_ptr<VormelLibrary>> processes;  // go before the panels
    std::optional<RequestServer> server;                    // goes first

private:
    void startOn(VormelLibrary& library) {
        ASSERT_GE(library.addAllVormelDevices(0, 0), 0);
        ASSERT_EQ(library.startPollingDevices(0, -1), VORMEL_OK);
        const int count = library.getDeviceCount(0);
        for (int device = 0; device < count; ++device) ASSERT_EQ(library.getFullReportFromDevice(device, 0), 0);
    }
};

}  // namespace axo::testing
