// Several programs on one cockpit, each in a process of its own: the owner
// (a forked child with emulated panels) and clients (forked children with a
// library state of their own). Each program gets every hot-plug news, a
// notice about its own forwarded call, and never a panel other than the one
// it knows behind an index.
#include "hidlib/library/AttachedPrograms.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hidlib/Vormel.h"
#include "hidlib/calls/OutputCalls.h"
#include "hidlib/library/LibraryNotices.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/requests/ServedCaller.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::ForkedChild;
using testing::kDevices;
using testing::kShared;

// The group that is re-plugged (slots 0-4 at the start: three identical
// panels and two others), and a silent panel beside it (slot 5).
constexpr std::array<std::uint16_t, 5> kGroup{0xD001, 0xD001, 0xD001, 0xD003, 0xD004};
constexpr std::uint16_t kSilentProduct = 0xD017;
constexpr int kSilentSlot = 5, kPanelCount = 6;
constexpr int kHeldSlot = 3;                  // 0xD003's at the start
constexpr std::uint16_t kNewcomer = 0xD00C;  // takes the held slot once 0xD003 has left
constexpr int kListedSlots = 20;

// A program that follows the hot-plug news on a thread of its own; one that
// opens what arrives (the owner) adds each arrival.
class NewsFollower {
public:
    enum class OnArrival { Nothing, Opens, Lists };
    NewsFollower(VormelLibrary& library, OnArrival onArrival)
        : library_(library), onArrival_(onArrival), thread_([this](std::stop_token stop) { run(stop); }) {}
    int arrivals() const { return arrivals_; }
    int removals() const { return removals_; }
    // How many panels its last list after an arrival held (Lists).
    int listed() const { return listed_; }

private:
    void run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            int product = 0, instance = 0, slot = -1;
            bool news = false;
            while (library_.checkForDeviceEnumeration(&product, &instance, 0) == VORMEL_OK) {
                if (onArrival_ == OnArrival::Opens) library_.addDeviceInstance(product, instance, 0);
                if (onArrival_ == OnArrival::Lists) listed_ = countPanels();
                ++arrivals_;
                news = true;
            }
            while (library_.checkForDeviceRemoval(&slot, 0) == VORMEL_OK) {
                ++removals_;
                news = true;
            }
            if (!news) std::this_thread::sleep_for(1ms);
        }
    }

    int countPanels() {
        int count = 0;
        for (int slot = 0; slot < kListedSlots; ++slot) count += library_.getPid(slot, 0) > 0 ? 1 : 0;
        return count;
    }

    VormelLibrary& library_;
    const OnArrival onArrival_;
    std::atomic<int> arrivals_{0}, removals_{0}, listed_{0};
    std::jthread thread_;  // last: it stops before the rest goes
};

// A program that sends outputs and never takes the news: the held trim and
// a lamp, sent over and over on a thread of its own, with device 0 as their
// (unused) device argument.
// One that `reopens` opens the library again when its owner has gone, as
// the README asks.
class OutputSender {
public:
    OutputSender(VormelLibrary& library, bool reopens)
        : library_(library), reopens_(reopens), thread_([this](std::stop_token stop) { run(stop); }) {}
    int sent() const { return sent_; }
    // Sends whose result was not 0.
    int failed() const { return failed_; }
    int reopened() const { return reopened_; }

private:
    void run(std::stop_token stop) {
        for (std::uint16_t value = 0; !stop.stop_requested(); value = static_cast<std::uint16_t>(value + 7)) {
            const int trim = setElevatorTrim(library_, 0, value, 0);
            const int lamp = turnOnIndicator(library_, 0, 0, 1, 0);
            sent_ += 2;
            failed_ += (trim != VORMEL_OK ? 1 : 0) + (lamp != VORMEL_OK ? 1 : 0);
            if (reopens_ && trim == VORMEL_NO_MAILBOX && library_.open(kDevices, kShared, kListedSlots) == VORMEL_OK)
                ++reopened_;
        }
    }

    VormelLibrary& library_;
    const bool reopens_;
    std::atomic<int> sent_{0}, failed_{0}, reopened_{0};
    std::jthread thread_;  // last
};

// One program's process: its library state, what it follows and, in the
// owner, the panels.
struct Program {
    explicit Program(const std::string& block) : library(block) {}
    testing::EmulatedPanels panels;
    std::vector<testing::EmulatedPanel*> group;
    testing::EmulatedPanel* newcomer = nullptr;
    VormelLibrary library;
    std::optional<NewsFollower> follower;
    std::optional<OutputSender> sender;
    int slot = 0;  // the slot the per-slot commands ask about
};
Program* program = nullptr;  // in each child's process only; it lives until killed

int takeNoticeKind() {
    static LibraryNotices notices;
    int kind = 0;
    char text[VORMEL_NOTICE_SIZE];
    return notices.take(&kind, text, VORMEL_NOTICE_SIZE) > 0 ? kind : 0;
}

// A child starts with none of the notices its parent had noted.
void forgetInheritedNotices() {
    while (takeNoticeKind() != 0) {
    }
}

// The panels, as every process on the machine sees them; only the owner
// opens them.
void plugPanels() {
    for (std::uint16_t product : kGroup) program->group.push_back(&program->panels.add(product));
    program->panels.add(kSilentProduct).answerFullReports(false);
}

bool startOwner(const std::string& block) {
    forgetInheritedNotices();
    program = new Program(block);
    plugPanels();
    VormelLibrary& library = program->library;
    if (library.open(kDevices, kShared, kListedSlots) != VORMEL_OK) return false;
    library.ioManager()->setFullReportWait(200);
    return library.addAllVormelDevices(1, 0) == kPanelCount && library.startPollingDevices(0, 10) == VORMEL_OK;
}

bool startClient(const std::string& block, bool seesPanels = false) {
    forgetInheritedNotices();
    program = new Program(block);
    if (seesPanels) plugPanels();
    return program->library.open(kDevices, kShared, kListedSlots) == VORMEL_OK;
}

// The slots that hold a panel, as the program sees them, printed with its
// name; how many there are.
int listPanels(const char* name) {
    std::string listed;
    int count = 0;
    for (int slot = 0; slot < kListedSlots; ++slot) {
        const int product = program->library.getPid(slot, 0);
        if (product <= 0) continue;
        char entry[24];
        std::snprintf(entry, sizeof entry, " %d:0x%04X", slot, static_cast<unsigned>(product));
        listed += entry;
        ++count;
    }
    std::printf("%s lists %d panels (device count %d):%s\n", name, count, program->library.getDeviceCount(0),
                listed.c_str());
    std::fflush(stdout);
    return count;
}

// The panel in slot 0 unplugged and plugged back; the owner, following the
// news, opens it again into the slot it freed. 0 once it is there.
int replugFirstSlot() {
    VormelLibrary& library = program->library;
    const std::uint64_t before = library.ioManager()->panelAt(0);
    program->group[0]->unplug();
    if (!eventually([&] { return library.ioManager()->panelAt(0) != before; })) return -1;
    program->group[0]->plug();
    return eventually([&] { return library.ioManager()->panelAt(0) != 0; }) ? 0 : -1;
}

// Commands every program answers: '0'-'9' choose the slot that the slot
// commands ask about.
int commonCommand(char letter, bool owner) {
    VormelLibrary& library = program->library;
    if (letter >= '0' && letter <= '9') return program->slot = letter - '0';
    switch (letter) {
        case 'F':  // follow the news; met by the owner before the answer
            program->follower.emplace(library, owner ? NewsFollower::OnArrival::Opens : NewsFollower::OnArrival::Nothing);
            return library.getDeviceCount(0);
        case 'L':  // follow the news, listing the panels after each arrival
            program->follower.emplace(library, NewsFollower::OnArrival::Lists);
            return library.getDeviceCount(0);
        case 'c': return program->follower->listed();
        case 'I': return library.addDeviceInstance(kGroup[0], 1, 0);  // slot 0's panel at the start
        case 'A': {
            int product = 0, instance = 0;
            const int taken = library.checkForDeviceEnumeration(&product, &instance, 0);
            return taken == VORMEL_OK ? product : taken;
        }
        case 'a': return program->follower->arrivals();
        case 'd': return program->follower->removals();
        case 'n': return library.getDeviceCount(0);
        case 'l': return listPanels(owner ? "owner" : "client");
        case 'N': return takeNoticeKind();
        case 'P': return replugFirstSlot();  // in the owner
        case 'O': program->sender.emplace(library, false); return 0;
        case 'W': program->sender.emplace(library, true); return 0;
        case 'o': return program->sender->sent();
        case 'e': return program->sender->failed();
        case 'k': return program->sender->reopened();
        case 'V': return library.role();
        case 'x': return library.close(0);
        case 'p': return library.getPid(program->slot, 0);
        case 's': return library.getDeviceSelector(program->slot, 0);
        case 'f': return library.getFullReportFromDevice(program->slot, 0);
        case 'r': {
            int slot = -1;
            const int taken = library.checkForDeviceRemoval(&slot, 0);
            return taken == VORMEL_OK ? slot : taken;
        }
        default: return ForkedChild::kNoAnswer;
    }
}

// The group unplugged and plugged back within one moment.
void replugGroup() {
    for (testing::EmulatedPanel* panel : program->group) panel->unplug();
    for (testing::EmulatedPanel* panel : program->group) panel->plug();
}

// 0xD003 leaves, and a panel plugged in later is opened into its slot.
int replaceHeldPanel() {
    VormelLibrary& library = program->library;
    program->group[kHeldSlot]->unplug();
    if (!eventually([&] { return library.getDeviceCount(0) == kPanelCount - 1; })) return -1;
    program->newcomer = &program->panels.add(kNewcomer);
    return library.addDevice(kNewcomer, 0);
}

int ownerCommand(char letter) {
    switch (letter) {
        case 'C': return program->library.close(1);
        case 'R': replugGroup(); return 0;
        case 'X': return replaceHeldPanel();
        case 'Q':  // whether the newcomer was asked for a full report
            return program->newcomer->waitForCommands(testing::isMetadata(METADATA_FULL_REPORT), 1, 0ms) ? 1 : 0;
        default: return commonCommand(letter, true);
    }
}

int clientCommand(char letter) { return commonCommand(letter, false); }

class AttachedProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<ForkedChild>([this] { return startOwner(block); }, ownerCommand);
        ASSERT_TRUE(owner->waitReady());
    }
    ForkedChild& startClient(bool seesPanels = false) {
        clients.push_back(std::make_unique<ForkedChild>(
            [this, seesPanels] { return axo::startClient(block, seesPanels); }, clientCommand));
        EXPECT_TRUE(clients.back()->waitReady());
        return *clients.back();
    }
    // The owner first, then the clients.
    std::vector<ForkedChild*> programs() {
        std::vector<ForkedChild*> all{owner.get()};
        for (auto& client : clients) all.push_back(client.get());
        return all;
    }
    // Asks `program` about `slot`.
    int ask(ForkedChild& program, int slot, char letter) {
        program.command(static_cast<char>('0' + slot));
        return program.command(letter);
    }

    testing::TempAxoDir axo;
    std::string block = testing::uniqueBlockName();
    testing::RemovedBlock removed{block};  // the children are killed
    std::unique_ptr<ForkedChild> owner;
    std::vector<std::unique_ptr<ForkedChild>> clients;
};

// Each program takes every arrival of a group re-plugged three times, and
// the owner opens every arrival: every program lists every panel. The owner
// takes every removal; a client takes those of the slots it was not given
// since (it takes the arrivals first, and each arrival it takes gives it the
// slot the panel is in).
TEST_F(AttachedProgramsTest, EveryProgramGetsEveryHotPlugNewsAndEveryPanelIsOpenAfterAReplug) {
    constexpr int kRounds = 3, kGroupSize = static_cast<int>(kGroup.size());
    startClient();
    startClient();
    for (ForkedChild* follower : programs()) ASSERT_EQ(follower->command('F'), kPanelCount);
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(owner->command('R'), 0);
        // Each round's news is taken by all before the next: a slot freed
        // again before its removal was taken would be told once.
        ASSERT_TRUE(eventually([&] { return owner->command('d') >= round * kGroupSize; }, 10s));
        for (ForkedChild* follower : programs())
            ASSERT_TRUE(eventually([&] { return follower->command('a') >= round * kGroupSize; }, 10s));
        ASSERT_TRUE(eventually([&] { return owner->command('n') == kPanelCount; }, 10s));
    }
    EXPECT_EQ(owner->command('d'), kRounds * kGroupSize);
    for (ForkedChild* follower : programs()) {
        EXPECT_LE(follower->command('d'), kRounds * kGroupSize);
        EXPECT_EQ(follower->command('a'), kRounds * kGroupSize);
        EXPECT_EQ(follower->command('n'), kPanelCount);
        EXPECT_EQ(follower->command('l'), kPanelCount);
    }
}

// A client that lists its panels once and sends outputs, but never takes the
// news: its outputs are never refused while slot 0 is re-plugged (their
// device argument is not used), and its list comes back to every panel, one
// refused look teaching it a slot's new panel.
TEST_F(AttachedProgramsTest, AClientThatNeverTakesTheNewsKeepsItsOutputsAndItsListAcrossReplugs) {
    constexpr int kReplugs = 25;
    ASSERT_EQ(owner->command('F'), kPanelCount);
    ForkedChild& client = startClient();
    ASSERT_EQ(client.command('l'), kPanelCount);
    ASSERT_EQ(client.command('O'), 0);
    for (int round = 0; round < kReplugs; ++round) {
        ASSERT_EQ(owner->command('P'), 0) << round;
        const int sent = client.command('o');
        ASSERT_TRUE(eventually([&] { return client.command('o') > sent; }));  // sends went on meanwhile
    }
    const int refused = client.command('e');
    std::printf("%d re-plugs: %d of %d output sends not 0\n", kReplugs, refused, client.command('o'));
    EXPECT_EQ(refused, 0);
    const int firstLook = client.command('l');
    EXPECT_GE(firstLook, kPanelCount - 1);  // slot 0 refused once
    EXPECT_EQ(client.command('l'), kPanelCount);
    EXPECT_EQ(ask(client, 0, 'p'), 0xD001);
}

// The owner ends (forced close, or killed) under two clients that hold the
// trim and open again on -500: one takes the panels over as a working owner
// and the other joins it, each told; every program lists every panel, the
// held trim goes on, each opened again once, and a program that opens
// later to own the panels joins knowingly and closes unrefused. A client
// that does not open again is told that its owner ended.
void handOver(ForkedChild& owner, std::vector<ForkedChild*> clients, ForkedChild& stays, bool kill,
              const std::string& block) {
    for (ForkedChild* client : clients) ASSERT_EQ(client->command('W'), 0);
    ASSERT_EQ(stays.command('O'), 0);
    for (ForkedChild* client : clients) ASSERT_TRUE(eventually([&] { return client->command('o') > 100; }));
    const auto end = std::chrono::steady_clock::now();
    if (kill)
        owner.kill();
    else
        ASSERT_EQ(owner.command('C'), VORMEL_OWNER_FORCED);
    // Told at its first call refused after the end.
    EXPECT_TRUE(eventually([&] { return stays.command('N') == VORMEL_NOTICE_OWNER_CHANGED; }));
    for (ForkedChild* client : clients)
        ASSERT_TRUE(eventually([&] { return client->command('l') == kPanelCount; }, 10s));
    const auto listed = std::chrono::steady_clock::now() - end;
    std::printf("%s: every program lists every panel %lld ms after the owner's end\n", kill ? "SIGKILL" : "forced close",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(listed).count()));
    std::fflush(stdout);  // before the next fork
    std::vector<int> roles;
    for (ForkedChild* client : clients) {
        roles.push_back(client->command('V'));
        EXPECT_EQ(client->command('N'), VORMEL_NOTICE_OWNER_CHANGED);
        EXPECT_TRUE(eventually([&] { return client->command('k') == 1; }));  // counted after its open returns
        const int failed = client->command('e'), sent = client->command('o');
        ASSERT_TRUE(eventually([&] { return client->command('o') > sent + 1000; }));
        EXPECT_EQ(client->command('e'), failed);  // the trim goes on
    }
    // One that does not open again was told once, and is refused with -500.
    EXPECT_EQ(stays.command('N'), 0);
    EXPECT_EQ(stays.command('n'), VORMEL_NO_MAILBOX);
    // The new owner opens what arrives: a panel re-plugged comes back.
    const auto newOwner = std::find(roles.begin(), roles.end(), VORMEL_ROLE_OWNER);
    ASSERT_NE(newOwner, roles.end());
    ASSERT_EQ(clients[static_cast<std::size_t>(newOwner - roles.begin())]->command('P'), 0);
    for (ForkedChild* client : clients)
        EXPECT_TRUE(eventually([&] { return client->command('l') == kPanelCount; }));
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, (std::vector<int>{VORMEL_ROLE_OWNER, VORMEL_ROLE_CLIENT}));
    ForkedChild later([&block] { return startClient(block, true); }, clientCommand);
    ASSERT_TRUE(later.waitReady());
    EXPECT_EQ(later.command('V'), VORMEL_ROLE_CLIENT);
    EXPECT_EQ(later.command('l'), kPanelCount);
    EXPECT_EQ(later.command('x'), VORMEL_OK);
    for (ForkedChild* client : clients) EXPECT_EQ(client->command('k'), 1);  // nobody loops
}

TEST_F(AttachedProgramsTest, ClientsThatOpenAgainAfterAForcedCloseKeepTheCockpit) {
    handOver(*owner, {&startClient(true), &startClient(true)}, startClient(true), false, block);
}

TEST_F(AttachedProgramsTest, ClientsThatOpenAgainAfterTheOwnerIsKilledKeepTheCockpit) {
    handOver(*owner, {&startClient(true), &startClient(true)}, startClient(true), true, block);
}

// A client killed, and its process id given to a new program (faked here,
// as a pid that came round): the new program starts with nothing of the dead
// one, neither a slot whose panel changed nor news from before it.
TEST_F(AttachedProgramsTest, AProgramGivenADeadClientsProcessIdInheritsNothingOfIt) {
    const int reused = static_cast<int>(::getpid());  // a live process's, as a reused pid is
    auto startAs = [&] {
        auto child = std::make_unique<ForkedChild>(
            [&] {
                setProcessCallerForTests(reused);
                return axo::startClient(block);
            },
            clientCommand);
        EXPECT_TRUE(child->waitReady());
        return child;
    };
    auto dead = startAs();
    ASSERT_EQ(ask(*dead, kHeldSlot, 'p'), 0xD003);
    ASSERT_EQ(owner->command('X'), kHeldSlot);  // slot 3's removal queued for every program
    dead->kill();
    auto next = startAs();
    EXPECT_EQ(ask(*next, kHeldSlot, 'p'), kNewcomer);
    EXPECT_EQ(next->command('r'), VORMEL_NOTHING_THERE);
}

// A client that lists its slots right after each arrival it takes, beside
// an owner that has not opened the arrivals yet (here: never): each arrival
// it is told of is open by then, so its last list holds every panel.
TEST_F(AttachedProgramsTest, AClientThatListsRightAfterEachArrivalListsEveryPanelAfterABurst) {
    constexpr int kGroupSize = static_cast<int>(kGroup.size());
    ForkedChild& client = startClient();
    ASSERT_EQ(client.command('L'), kPanelCount);
    ASSERT_EQ(owner->command('R'), 0);
    ASSERT_TRUE(eventually([&] { return client.command('a') == kGroupSize; }, 10s));
    EXPECT_EQ(client.command('c'), kPanelCount);
    EXPECT_EQ(owner->command('n'), kPanelCount);
}

// A follower's removal take and its arrival take with slot 0's old panel's
// removal and the new panel's arrival both queued between them: an add
// that returns the slot (or the arrival's take) drops that removal, which
// would take the present panel from the follower's list.
TEST_F(AttachedProgramsTest, AnAddOrAnArrivalThatGivesASlotDropsItsOldRemoval) {
    ASSERT_EQ(owner->command('F'), kPanelCount);  // the owner opens what arrives
    for (char given : {'I', 'A'}) {
        SCOPED_TRACE(given);
        ForkedChild& client = startClient();
        ASSERT_EQ(ask(client, 0, 'p'), kGroup[0]);
        ASSERT_EQ(owner->command('P'), 0);  // its removal and its arrival queued for the client
        EXPECT_EQ(client.command(given), given == 'I' ? 0 : kGroup[0]);
        EXPECT_EQ(client.command('r'), VORMEL_NOTHING_THERE);
        EXPECT_EQ(ask(client, 0, 'p'), kGroup[0]);
    }
}

// A notice about a client's forwarded full report goes to that client.
TEST_F(AttachedProgramsTest, TheNoticeOfAForwardedFullReportGoesToTheProgramThatAskedIt) {
    ForkedChild& client = startClient();
    ForkedChild& other = startClient();
    EXPECT_EQ(ask(client, kSilentSlot, 'f'), VORMEL_OK);  // after the owner's 200 ms
    EXPECT_EQ(client.command('N'), VORMEL_NOTICE_NO_FULL_REPORT);
    EXPECT_EQ(client.command('N'), 0);
    EXPECT_EQ(other.command('N'), 0);
    EXPECT_EQ(owner->command('N'), 0);
    EXPECT_EQ(ask(*owner, kSilentSlot, 'f'), VORMEL_OK);  // the owner's own report
    EXPECT_EQ(owner->command('N'), VORMEL_NOTICE_NO_FULL_REPORT);
    EXPECT_EQ(client.command('N'), 0);
}

// A client holds slot 3 while its panel leaves and another takes the slot:
// its first call on the slot is refused, and never reaches the other panel;
// from then on the slot is the newcomer's, whether or not it takes the
// removal. A client met later knows the newcomer.
TEST_F(AttachedProgramsTest, AClientsSlotThatAnotherPanelTookIsRefusedOnceThenServesTheNewcomer) {
    ForkedChild& client = startClient();
    ASSERT_EQ(ask(client, kHeldSlot, 'p'), 0xD003);
    ASSERT_EQ(owner->command('X'), kHeldSlot);
    EXPECT_EQ(ask(*owner, kHeldSlot, 'p'), kNewcomer);
    EXPECT_EQ(ask(client, kHeldSlot, 'f'), VORMEL_FAILED);
    EXPECT_EQ(owner->command('Q'), 0);  // the newcomer was asked for no full report
    EXPECT_EQ(ask(client, kHeldSlot, 's'), -1);  // the newcomer's: it reports no selector
    EXPECT_EQ(ask(client, kHeldSlot, 'p'), kNewcomer);
    EXPECT_EQ(ask(client, 0, 'p'), 0xD001);  // its other slots were served all along
    ForkedChild& later = startClient();
    EXPECT_EQ(ask(later, kHeldSlot, 'p'), kNewcomer);
    EXPECT_EQ(client.command('r'), kHeldSlot);
    EXPECT_EQ(ask(client, kHeldSlot, 'p'), kNewcomer);
    EXPECT_EQ(ask(client, kHeldSlot, 'f'), VORMEL_OK);
}

// A full report waiting its turn behind another one of its slot, whose
// panel leaves and whose slot another panel takes meanwhile, ends as a
// removed panel's report does: it never reaches the other panel. (The
// replies wait for a free slot, so that the slot changes hands before the
// second report's turn.)
TEST(AttachedProgramsServer, AQueuedFullReportOfAPanelThatLeftEndsAsARemovedPanelsDoes) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel& silent = panels.add(kSilentProduct);
    silent.answerFullReports(false);
    const std::string block = testing::uniqueBlockName();
    VormelLibrary owner(block);
    SharedMailbox peer;
    ASSERT_TRUE(peer.map(kMailboxSize, block));
    ASSERT_EQ(owner.open(kDevices, kShared, 10), VORMEL_OK);
    owner.ioManager()->setFullReportWait(1000);
    ASSERT_EQ(owner.addDevice(kSilentProduct, 0), 0);
    constexpr int kForeign = 1000000;
    const MailboxReply unclaimed;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(peer.postReply(kForeign + i, unclaimed), MAILBOX_OK);
    std::array<int, 2> reports{};
    for (int& id : reports) {
        MailboxRequest request;
        request.setCode(5);
        request.setDevice(0);
        ASSERT_EQ(peer.postRequest(request), MAILBOX_OK);
        id = request.id();
    }
    ASSERT_TRUE(silent.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
    silent.unplug();  // the first report ends; its reply waits for a slot
    ASSERT_TRUE(eventually([&] { return owner.getDeviceCount(0) == 0; }));
    testing::EmulatedPanel& newcomer = panels.add(kNewcomer);
    ASSERT_EQ(owner.addDevice(kNewcomer, 0), 0);
    MailboxReply reply;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(peer.takeReply(kForeign + i, reply), MAILBOX_OK);
    for (int id : reports) {
        ASSERT_TRUE(eventually([&] { return peer.takeReply(id, reply) == MAILBOX_OK; }));
        EXPECT_EQ(reply.result(), VORMEL_FAILED);
    }
    EXPECT_FALSE(newcomer.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT), 1, 0ms));
}

}  // namespace
}  // namespace axo
