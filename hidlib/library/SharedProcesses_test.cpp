// Shared mode across real processes: the owner is a forked child with
// emulated panels (they exist in its process only, as real devices would be
// opened by the owner alone); clients load the built libVormel, in this
// process or in forked children, and call its exported functions.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"
#include "platform/shm/SharedMemory.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/ForkedChild.h"
#include "testing/LoadedLibrary.h"
#include "testing/RemovedBlock.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::ForkedChild;

using testing::kDevices;
using testing::kShared;
// The owner's devices: 0 and 1 answer full reports (selectors 4 and 5), 2 never does.
constexpr int kDeviceCount = 3, kSilentDevice = 2;
// Device 0 carries this digital control, set.
constexpr std::uint16_t kSwitchItem = 5;

using testing::eventually;

// --- the owner, in a process of its own -------------------------------------

struct Owner {
    explicit Owner(const std::string& block) : library(block) {}
    testing::EmulatedPanels panels;
    std::vector<testing::EmulatedPanel*> panel;
    VormelLibrary library;
};
Owner* theOwner = nullptr;  // in the owner's process only; it lives until killed

testing::PanelSpec panelSpec(std::uint16_t productId, std::uint8_t selector) {
    testing::PanelSpec spec;
    spec.productId = productId;
    spec.selector = selector;
    return spec;
}

bool startOwner(const std::string& block) {
    theOwner = new Owner(block);
    Owner& owner = *theOwner;
    for (auto [product, selector] : {std::pair{0xD001, 4}, {0xD001, 5}, {0xD003, 6}})
        owner.panel.push_back(&owner.panels.add(panelSpec(product, selector)));
    owner.panel[0]->setItem({CLASS_DIGITAL_CONTROL, 4, kSwitchItem, 1});
    owner.panel[kSilentDevice]->answerFullReports(false);
    int indices[VORMEL_MAX_ADDED_INDICES];
    return owner.library.open(kDevices, kShared, 10) == VORMEL_OK &&
           owner.library.addAllDevices(0xD001, indices, 0) == 2 &&
           owner.library.addDevice(0xD003, 0) == kSilentDevice;
}

int ownerCommand(char letter) {
    switch (letter) {
        case 'c': return theOwner->library.close(0);
        case 'f': return theOwner->library.close(1);
        case 'u': theOwner->panel[1]->unplug(); return 0;
        case 'U':  // the silent device, once its full report was asked for
            if (!theOwner->panel[kSilentDevice]->waitForCommands(testing::isMetadata(METADATA_FULL_REPORT))) return 1;
            theOwner->panel[kSilentDevice]->unplug();
            return 0;
        default: return ForkedChild::kNoAnswer;
    }
}

// --- clients: the exports of a loaded libVormel -------------------------------

template <typename Function>
Function* exported(testing::LoadedLibrary& library, const char* name) {
    return library.function<Function>(name);
}

struct Exports {
    explicit Exports(testing::LoadedLibrary& l)
        : open(exported<decltype(::OpenVormel)>(l, "OpenVormel")),
          close(exported<decltype(::CloseVormel)>(l, "CloseVormel")),
          deviceCount(exported<decltype(::GetDeviceCount)>(l, "GetDeviceCount")),
          pid(exported<decltype(::GetPid)>(l, "GetPid")),
          selector(exported<decltype(::GetDeviceSelector)>(l, "GetDeviceSelector")),
          fullReport(exported<decltype(::GetFullReportFromDevice)>(l, "GetFullReportFromDevice")),
          discardInput(exported<decltype(::DiscardInput)>(l, "DiscardInput")),
          queueInput(exported<decltype(::QueueInput)>(l, "QueueInput")),
          removal(exported<decltype(::CheckForDeviceRemoval)>(l, "CheckForDeviceRemoval")),
          startPolling(exported<decltype(::StartPollingDevices)>(l, "StartPollingDevices")),
          switchRowCol(exported<decltype(::GetDigitalControlAsASwitchRowCol)>(l, "GetDigitalControlAsASwitchRowCol")),
          turnOnIndicator(exported<decltype(::TurnOnIndicator)>(l, "TurnOnIndicator")) {}
    decltype(&::OpenVormel) open;
    decltype(&::CloseVormel) close;
    decltype(&::GetDeviceCount) deviceCount;
    decltype(&::GetPid) pid;
    decltype(&::GetDeviceSelector) selector;
    decltype(&::GetFullReportFromDevice) fullReport;
    decltype(&::DiscardInput) discardInput;
    decltype(&::QueueInput) queueInput;
    decltype(&::CheckForDeviceRemoval) removal;
    decltype(&::StartPollingDevices) startPolling;
    decltype(&::GetDigitalControlAsASwitchRowCol) switchRowCol;
    decltype(&::TurnOnIndicator) turnOnIndicator;
};

struct Client {
    explicit Client(const std::string& prefix) : library(VORMEL_LIBRARY, prefix), api(library) {}
    testing::LoadedLibrary library;
    Exports api;
};

// What a client does while others do the same: the owner's devices, an item
// getter, an output, the input queues and hot-plug, and (on `reportDevice`,
// 0 or -1 for none) full reports.
// The number of calls that gave a wrong result.
int workload(Exports& api, int rounds, int reportDevice) {
    int failures = 0;
    auto expect = [&failures](bool ok) { failures += ok ? 0 : 1; };
    for (int i = 0; i < rounds; ++i) {
        expect(api.deviceCount(0) == kDeviceCount);
        expect(api.pid(0, 0) == 0xD001);
        expect(api.pid(kSilentDevice, 0) == 0xD003);
        expect(api.selector(1, 0) == 5);
        unsigned char position = 0, row = 0, column = 0;
        expect(api.switchRowCol(4, kSwitchItem, &position, &row, &column, 0) >= 1 && position == 1);
        expect(api.turnOnIndicator(0, 4, 7, 0) == 0);  // carried by no device: nothing to send
        int removed = -7;
        expect(api.removal(&removed, 0) == VORMEL_NOTHING_THERE);
        // Not on the device of the full reports: a queued device's records
        // bypass the item model, the end of its report included.
        expect(api.discardInput(1, 0) == VORMEL_OK);
        expect(api.queueInput(1, 0) == VORMEL_OK);
        if (reportDevice >= 0 && i % 50 == 0) expect(api.fullReport(reportDevice, 0) == VORMEL_OK);
    }
    return failures;
}

// Polling started in the owner (by this call or an earlier one) and the
// answering devices' full reports done, as the workload expects.
bool prepare(Exports& api) {
    int started = api.startPolling(0, 10);
    return (started == VORMEL_OK || started == VORMEL_NO_MAILBOX) && api.fullReport(0, 0) == VORMEL_OK &&
           api.fullReport(1, 0) == VORMEL_OK;
}

// Each of `threads` threads makes one call; how many got the right result.
int oneCallEach(Exports& api, int threads) {
    std::atomic<int> right{0};
    {
        std::vector<std::jthread> callers;
        for (int i = 0; i < threads; ++i)
            callers.emplace_back([&] { right += api.deviceCount(0) == kDeviceCount ? 1 : 0; });
    }
    return right;
}

Client* theClient = nullptr;  // in a client's process only

int clientCommand(char letter) {
    Exports& api = theClient->api;
    switch (letter) {
        case 'w': return workload(api, 200, -1);
        case 'm': return oneCallEach(api, 40);
        case 'd': return api.deviceCount(0);
        case 'o': return api.open(kDevices, kShared, 10);
        case 'r': return api.open(VORMEL_LEVEL_RAW, kShared, 10);
        case 'x': return api.close(0);
        case 'h':  // calls without end, until the process is killed
            for (int i = 0; i < 4; ++i)
                std::thread([&api] {
                    for (;;) api.deviceCount(0);
                }).detach();
            return 0;
        default: return ForkedChild::kNoAnswer;
    }
}

class SharedProcessesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startOwnerProcess()); }

    bool startOwnerProcess() {
        owner = std::make_unique<ForkedChild>([this] { return startOwner(block); }, ownerCommand);
        return owner->waitReady();
    }
    // Client processes, each with its own loaded library, opened in shared mode.
    bool startClientProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<ForkedChild>(
                [this] {
                    theClient = new Client(prefix);
                    return theClient->library.loaded() &&
                           theClient->api.open(kDevices, kShared, 10) == VORMEL_OK;
                },
                clientCommand));
            if (!clients.back()->waitReady()) return false;
        }
        return true;
    }
    // This process as a client; loaded after every fork, so that no child
    // inherits its library state.
    Exports& self() {
        if (!me) me = std::make_unique<Client>(prefix);
        return me->api;
    }
    // A killed process's hold on the block can outlast its reaping by a few
    // milliseconds (its mapping's teardown); the owner's plain close
    // succeeds once it has gone.
    bool ownerClosesOnceTheKilledAreGone() {
        return eventually([&] { return owner->command('c') == VORMEL_OK; });
    }
    const MailboxBlock& view() {
        if (!raw.isMapped()) raw.map(block, kMailboxSize);
        return *static_cast<const MailboxBlock*>(raw.data());
    }
    bool ownerAlive() {
        SharedMailbox look;
        return look.map(kMailboxSize, block) && look.isOwnerAlive() == 1;
    }
    int loadShared(const std::int32_t& field) {
        return std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(field)).load();
    }

    testing::TempAxoDir axo;
    std::string prefix = testing::uniqueBlockName();
    std::string block = mailboxName(prefix);
    // The owner is killed, and a killed process drops its hold on the block a
    // moment after its end: the block is removed by name.
    testing::RemovedBlock removed{block};
    shm::SharedMemory raw;
    std::unique_ptr<ForkedChild> owner;
    std::vector<std::unique_ptr<ForkedChild>> clients;
    std::unique_ptr<Client> me;
};

TEST_F(SharedProcessesTest, SeveralClientsUseTheOwnersDevicesAtOnce) {
    ASSERT_TRUE(startClientProcesses(3));
    Exports& api = self();
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    int removed = -7;
    EXPECT_EQ(api.removal(&removed, 0), VORMEL_NOT_READY);  // the owner does not poll yet
    EXPECT_EQ(view().ready, 0);
    ASSERT_EQ(api.startPolling(0, 10), VORMEL_OK);
    EXPECT_EQ(view().ready, 1);
    EXPECT_EQ(api.startPolling(0, 10), VORMEL_NO_MAILBOX);  // polling already
    ASSERT_TRUE(prepare(api));
    EXPECT_EQ(api.selector(0, 0), 4);

    for (auto& client : clients) ASSERT_TRUE(client->send('w'));
    EXPECT_EQ(workload(api, 200, 0), 0);
    for (auto& client : clients) EXPECT_EQ(client->answer(), 0);

    ASSERT_EQ(owner->command('u'), 0);
    EXPECT_TRUE(eventually([&] { return api.removal(&removed, 0) == VORMEL_OK; }));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(api.deviceCount(0), kDeviceCount - 1);

    EXPECT_EQ(owner->command('c'), VORMEL_CLIENTS_ATTACHED);
    EXPECT_EQ(owner->command('f'), VORMEL_OWNER_FORCED);
    EXPECT_EQ(view().ready, 0);
    EXPECT_EQ(view().mark, 0u);
    EXPECT_EQ(api.deviceCount(0), VORMEL_NO_MAILBOX);
    EXPECT_EQ(api.close(0), VORMEL_OK);
}

TEST_F(SharedProcessesTest, AClientOfAnotherLevelIsRefused) {
    Exports& api = self();
    EXPECT_EQ(api.open(VORMEL_LEVEL_RAW, kShared, 10), VORMEL_OTHER_LEVEL);
    EXPECT_EQ(view().attachedCount, 1);
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    EXPECT_EQ(view().attachedCount, 2);
    EXPECT_EQ(api.deviceCount(0), kDeviceCount);
}

TEST_F(SharedProcessesTest, AWaitingCallEndsWhenItsOwnerIsKilled) {
    Exports& api = self();
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    const int before = loadShared(view().nextRequestId);
    // The silent device keeps the owner's full report waiting for 5 s.
    auto call = std::async(std::launch::async, [&] { return api.fullReport(kSilentDevice, 0); });
    ASSERT_TRUE(eventually([&] {
        return loadShared(view().nextRequestId) != before && loadShared(view().requestCount) == 0;
    }));
    EXPECT_EQ(call.wait_for(0s), std::future_status::timeout);
    owner->kill();
    // Before its own time-out of 10 s.
    ASSERT_EQ(call.wait_for(8s), std::future_status::ready);
    EXPECT_EQ(call.get(), VORMEL_NO_REPLY);
    EXPECT_EQ(api.deviceCount(0), VORMEL_NO_MAILBOX);
}

// The owner's wait for the silent device ends when the device is unplugged,
// and the client's forwarded call with it: a failure, not the time-out's 0.
TEST_F(SharedProcessesTest, AForwardedFullReportFailsWhenItsDeviceLeavesDuringIt) {
    Exports& api = self();
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    auto call = std::async(std::launch::async, [&] { return api.fullReport(kSilentDevice, 0); });
    ASSERT_EQ(owner->command('U'), 0);
    EXPECT_EQ(call.get(), VORMEL_FAILED);
}

TEST_F(SharedProcessesTest, RequestIdsGoOnAcrossOwners) {
    Exports& api = self();
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    ASSERT_EQ(api.deviceCount(0), kDeviceCount);
    const int next = loadShared(view().nextRequestId);
    owner->kill();
    // The dead owner's hold on the block goes a moment after its process.
    ASSERT_TRUE(eventually([&] { return !ownerAlive(); }));
    ASSERT_TRUE(startOwnerProcess());
    EXPECT_EQ(api.deviceCount(0), VORMEL_NO_MAILBOX);  // the owner it joined is gone
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    EXPECT_EQ(api.deviceCount(0), kDeviceCount);  // served by the new owner it joined
    EXPECT_EQ(loadShared(view().nextRequestId), next + 2);  // the open's introduction, then the call
}

// A new owner serves no client of the owner before it: each fails on its own
// until it opens again, and is then counted and judged by its level as any
// open is; the new owner's plain close waits for the clients it serves.
TEST_F(SharedProcessesTest, ClientsOfAnEndedOwnerAreServedOnlyOnceTheyOpenAgain) {
    ASSERT_TRUE(startClientProcesses(2));
    ForkedChild& kept = *clients[0];  // opens again at the owner's level
    ForkedChild& other = *clients[1];
    EXPECT_EQ(owner->command('c'), VORMEL_CLIENTS_ATTACHED);
    EXPECT_EQ(owner->command('f'), VORMEL_OWNER_FORCED);
    EXPECT_EQ(kept.command('d'), VORMEL_NO_MAILBOX);
    ASSERT_TRUE(startOwnerProcess());
    EXPECT_EQ(view().attachedCount, 1);
    for (ForkedChild* client : {&kept, &other}) {
        EXPECT_EQ(client->command('d'), VORMEL_NO_MAILBOX);  // not served by the new owner
        EXPECT_EQ(client->command('d'), VORMEL_NO_MAILBOX);
    }
    EXPECT_EQ(kept.command('o'), VORMEL_OK);
    EXPECT_EQ(view().attachedCount, 2);
    EXPECT_EQ(kept.command('d'), kDeviceCount);
    EXPECT_EQ(other.command('r'), VORMEL_OTHER_LEVEL);  // as its first open would be
    EXPECT_EQ(other.command('d'), VORMEL_NO_MAILBOX);
    EXPECT_EQ(view().attachedCount, 2);
    EXPECT_EQ(owner->command('c'), VORMEL_CLIENTS_ATTACHED);
    EXPECT_EQ(kept.command('x'), VORMEL_OPENS_REMAIN);  // its open before the new owner
    EXPECT_EQ(kept.command('x'), VORMEL_OK);
    EXPECT_EQ(view().attachedCount, 1);
    EXPECT_EQ(owner->command('c'), VORMEL_OK);
    EXPECT_EQ(other.command('x'), VORMEL_OK);
}

TEST_F(SharedProcessesTest, AClientKilledWithRequestsInFlightLeavesTheOthersServed) {
    ASSERT_TRUE(startClientProcesses(1));
    Exports& api = self();
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    ASSERT_TRUE(prepare(api));
    const int before = loadShared(view().nextRequestId);
    ASSERT_EQ(clients[0]->command('h'), 0);
    ASSERT_TRUE(eventually([&] { return loadShared(view().nextRequestId) - before > 500; }));
    clients[0]->kill();
    EXPECT_EQ(workload(api, 100, 0), 0);
    // The dead client's attachment ended with its process.
    EXPECT_EQ(api.close(0), VORMEL_OK);
    EXPECT_TRUE(ownerClosesOnceTheKilledAreGone());
}

TEST_F(SharedProcessesTest, OnlyClientsThatLiveKeepTheOwnerFromClosing) {
    ASSERT_TRUE(startClientProcesses(2));
    EXPECT_EQ(view().attachedCount, 3);
    clients[0]->kill();
    EXPECT_EQ(owner->command('c'), VORMEL_CLIENTS_ATTACHED);  // the other one lives
    clients[1]->kill();
    Exports& api = self();  // another client joins and leaves
    ASSERT_EQ(api.open(kDevices, kShared, 10), VORMEL_OK);
    EXPECT_EQ(api.deviceCount(0), kDeviceCount);
    EXPECT_EQ(api.close(0), VORMEL_OK);
    EXPECT_TRUE(ownerClosesOnceTheKilledAreGone());
    EXPECT_EQ(view().attachedCount, 0);
    EXPECT_EQ(view().mark, 0u);
}

TEST_F(SharedProcessesTest, ManyClientsPostingUntilTheRingIsFullAreAllServed) {
    constexpr int kProcesses = 4, kCallsEach = 40;  // more calls than the ring holds
    ASSERT_TRUE(startClientProcesses(kProcesses));
    ASSERT_TRUE(owner->stop());  // its server takes nothing meanwhile
    for (auto& client : clients) ASSERT_TRUE(client->send('m'));
    bool filled = eventually([&] { return loadShared(view().requestCount) == kRingCapacity; });
    owner->resume();
    EXPECT_TRUE(filled);
    for (auto& client : clients) EXPECT_EQ(client->answer(), kCallsEach);
}

// One poster of this process held at a step of its post (the hook is the
// process's): the thread that takes the hold next stops there until released.
struct HeldPoster {
    explicit HeldPoster(PostStep step) {
        holdAt = step;
        reached = false;
        released = false;
        setPostStepHook(hold);
    }
    ~HeldPoster() {
        release();
        setPostStepHook(nullptr);
    }
    void release() {
        released = true;
        released.notify_all();
    }
    static void hold(PostStep step) {
        if (!heldThread || step != holdAt) return;
        heldThread = false;
        reached = true;
        released.wait(false);
    }
    static inline PostStep holdAt{};
    static inline std::atomic<bool> reached{false}, released{false};
    static inline thread_local bool heldThread = false;
};

// A poster preempted between its post and its wake of the sleeping server
// (as on a busy machine) holds up no other caller: the server's idle look
// (a second) must never be what serves the next call. The client is a
// library state of this process (not the loaded one), whose posts the
// hook reaches.
TEST_F(SharedProcessesTest, APosterHeldBeforeItsWakeHoldsUpNoOtherCall) {
    auto serverAsleep = [&] {
        return (std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(view().wakeFlags)).load() & 1) != 0;
    };
    for (PostStep step : {PostStep::CountRaised, PostStep::MarkRead}) {
        SCOPED_TRACE(static_cast<int>(step));
        VormelLibrary client(block);
        ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(client.getDeviceCount(0), kDeviceCount);
        ASSERT_TRUE(eventually(serverAsleep));  // its look after a serve lasts microseconds
        HeldPoster held(step);
        auto first = std::async(std::launch::async, [&] {
            HeldPoster::heldThread = true;
            return client.getDeviceCount(0);
        });
        ASSERT_TRUE(eventually([] { return HeldPoster::reached.load(); }));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.getDeviceCount(0), kDeviceCount);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
        held.release();
        EXPECT_EQ(first.get(), kDeviceCount);
        EXPECT_EQ(client.close(0), VORMEL_OK);
    }
}

}  // namespace
}  // namespace axo
