/*
 * Checks VormelLibrary from its callers' side: what each call returns, which calls cross the
 * shared block and what state is left behind. Several library objects with one block name stand in
 * for several processes, so owner and client meet inside one test program, with emulated panels as
 * the hardware. The first shared open owns the block and serves the devices; later ones join as
 * clients and their calls travel through the mailbox, while a standalone open runs everything
 * locally. The fixtures build on each other: a base with block, panels and processes, one with an
 * owner and a client already open, and one for standalone calls. Order matters throughout: the
 * owner opens before its client and closes after it.
 */
#include "hidlib/library/VormelLibrary.h"

#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>

#include "testing/Eventually.h"
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hidcore/device/HidIOMgr.h"
#include "hidcore/names/ItemClass.h"
#include "hidlib/calls/OutputCalls.h"
#include "hidlib/library/LibraryNotices.h"
#include "hidcore/text/VormelText.h"
#include "platform/shm/SharedMemory.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::EmulatedPanel;
using testing::EmulatedPanels;
using testing::PanelSpec;
using testing::TempAxoDir;

using testing::kDevices;
using testing::kRaw;
using testing::kShared;
using testing::kStandalone;

PanelSpec panelWithSelector(std::uint16_t productId, std::uint8_t selector) {
    PanelSpec spec;
    spec.productId = productId;
    spec.selector = selector;
    return spec;
}

using testing::eventually;

// Processes of one machine: each a library state with its own mapping of
// one block, in a temporary AXO folder with emulated panels.
class LibraryTest : public ::testing::Test {
protected:
    // Creates the libraries up to index n on first use, so process(2) also makes 0 and 1, none of
    // them open. Each is built with the block name current at that moment, so a test that changes
    // the name has to clear the vector first. The references stay valid as the vector grows
    // because it holds pointers.
    VormelLibrary& process(std::size_t n) {
        while (processes.size() <= n)
            processes.push_back(std::make_unique<VormelLibrary>(block));
        return *processes[n];
    }
    // The block as a process that only looks at it sees it.
    const MailboxBlock& view() {
        // Mapped on the first look and then kept, so raw must be unmapped whenever the block name
        // changes, or this would go on showing the old block.
        if (!raw.isMapped()) raw.map(block, kMailboxSize);
        return *static_cast<const MailboxBlock*>(raw.data());
    }

    // Members are destroyed in reverse order of declaration: the libraries end while the mapping,
    // the panels and the folder they work with still exist. Keep processes last when adding a
    // member.
    TempAxoDir axo;
    EmulatedPanels panels;
    std::string block = axo::testing::uniqueBlockName();
    shm::SharedMemory raw;
    std::vector<std::unique_ptr<VormelLibrary>> processes;  // go first
};

// --- open and close -------------------------------------------------------

enum class Action { Open, Close, Call };

// One action of one process and the state expected right after it. The level field serves two
// actions, so the run loop hands the same field to open as the level and to close as the force
// flag.
struct LibraryStep {
    std::size_t who;
    Action action;
    int level;       // Open: the level; Close: force
    int standalone;  // Open only
    int result;
    // -1 while the process is not open, 1 for an owner or a standalone process, 2 and up for
    // clients in the order they joined.
    int clientNumber;  // afterwards
    int openCount;     // afterwards
};

LibraryStep open(std::size_t who, int level, int standalone, int result, int number, int count) {
    return {who, Action::Open, level, standalone, result, number, count};
}
// The force flag goes into the level field; standalone is filled with 0 and is not read for a
// close.
LibraryStep close(std::size_t who, int force, int result, int number, int count) {
    return {who, Action::Close, force, 0, result, number, count};
}
// A forwardable call (GetDeviceCount with the flag 0).
LibraryStep call(std::size_t who, int result, int number, int count) {
    // The expected number and count are those from before the call, since a call changes neither,
    // even when it is refused.
    return {who, Action::Call, 0, 0, result, number, count};
}

// A scenario run on a fresh block: its steps in order, then what the block itself must show.
// Standalone opens do not attach, so their scenarios end with 0 attached and no mark.
struct Sequence {
    const char* what;
    std::vector<LibraryStep> steps;
    int attached;  // the block's attached count at the end
    bool marked;   // whether an owner holds the block at the end
};

TEST_F(LibraryTest, OpenAndCloseSequences) {
    // The numbers follow from the joins. In the refused-level scenario process 0 owns as 1,
    // process 1 is turned away without using up a number, process 2 becomes 2 and process 1, now
    // at the right level, becomes 3, which leaves 3 attached. In the ended-session scenario
    // process 2 is the new owner with 1 attached; the old client's close must not lower that, so
    // process 0 joins as 2 and the end count is 2.
    const Sequence sequences[] = {
        {"standalone: opens are counted",
         {open(0, kDevices, kStandalone, 0, 1, 1), open(0, kRaw, kStandalone, 0, 1, 2),
          close(0, 0, 0, 1, 1), close(0, 0, 0, -1, 0), close(0, 0, VORMEL_NOT_OPEN, -1, 0)},
         0, false},
        {"close before any open", {close(0, 0, VORMEL_NOT_OPEN, -1, 0), close(0, 1, VORMEL_NOT_OPEN, -1, 0)}, 0, false},
        {"owner: the first of two closes leaves the devices open",
         {open(0, kDevices, kShared, 0, 1, 1), open(0, kDevices, kShared, 0, 1, 2),
          close(0, 0, VORMEL_OPENS_REMAIN, 1, 1), call(0, 0, 1, 1), close(0, 0, 0, -1, 0),
          close(0, 0, VORMEL_NOT_OPEN, -1, 0)},
         0, false},
        {"owner: a forced close without clients",
         {open(0, kRaw, kShared, 0, 1, 1), close(0, 1, 0, -1, 0)}, 0, false},
        {"client joins and leaves; the owner waits for it",
         {open(0, kDevices, kShared, 0, 1, 1), open(1, kDevices, kShared, 0, 2, 1),
          close(0, 0, VORMEL_CLIENTS_ATTACHED, 1, 1), close(1, 0, 0, -1, 0),
          close(1, 0, VORMEL_NOT_OPEN, -1, 0), close(0, 0, 0, -1, 0)},
         0, false},
        {"a client of another level is refused; the next one gets the next number",
         {open(0, kDevices, kShared, 0, 1, 1), open(1, kRaw, kShared, VORMEL_OTHER_LEVEL, -1, 0),
          open(2, kDevices, kShared, 0, 2, 1), open(1, kDevices, kShared, 0, 3, 1)},
         3, true},
        {"forced close of the owner: its client finds no owner and leaves",
         {open(0, kDevices, kShared, 0, 1, 1), open(1, kDevices, kShared, 0, 2, 1),
          close(0, 1, VORMEL_OWNER_FORCED, -1, 0), call(1, VORMEL_NO_MAILBOX, 2, 1),
          close(1, 0, 0, -1, 0)},
         0, false},
        {"a client of an ended session leaves the next owner's count alone",
         {open(0, kDevices, kShared, 0, 1, 1), open(1, kDevices, kShared, 0, 2, 1),
          close(0, 1, VORMEL_OWNER_FORCED, -1, 0), open(2, kRaw, kShared, 0, 1, 1),
          close(1, 0, 0, -1, 0), open(0, kRaw, kShared, 0, 2, 1)},
         2, true},
        {"forced close of a client with other opens",
         {open(0, kDevices, kShared, 0, 1, 1), open(1, kDevices, kShared, 0, 2, 1),
          open(1, kDevices, kShared, 0, 2, 2), close(1, 1, VORMEL_CLIENT_FORCED, -1, 0)},
         1, true},
        {"the owner's last close frees the block for the next owner",
         {open(0, kDevices, kShared, 0, 1, 1), close(0, 0, 0, -1, 0),
          open(1, kRaw, kShared, 0, 1, 1), call(1, 0, 1, 1)},
         1, true},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        // The old libraries go before the name changes, since process() would otherwise hand out
        // objects tied to the previous block. Unmapping raw makes view() map the new block at the
        // end of the scenario.
        processes.clear();
        block = axo::testing::uniqueBlockName();
        raw.unmap();
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            const LibraryStep& step = sequence.steps[i];
            SCOPED_TRACE(::testing::Message() << "step " << i + 1);
            VormelLibrary& library = process(step.who);
            // A Call step adds no device first, so a served call returns the count 0, which also
            // equals its expected result; a refused one returns an error code.
            int result = step.action == Action::Open    ? library.open(step.level, step.standalone, 10)
                         : step.action == Action::Close ? library.close(step.level)
                                                        : library.getDeviceCount(0);
            EXPECT_EQ(result, step.result);
            EXPECT_EQ(library.clientNumber(), step.clientNumber);
            EXPECT_EQ(library.openCount(), step.openCount);
        }
        // Read from the block rather than from a library, so this checks what other processes
        // would find there.
        EXPECT_EQ(view().attachedCount, sequence.attached);
        EXPECT_EQ(view().mark == kMailboxMark, sequence.marked);
    }
}

// A refused shared open leaves the object as if never opened: number -1, and a forwardable call is
// refused for the same reason. The same object can still be opened standalone afterwards.
TEST_F(LibraryTest, ASharedOpenWithoutAMailboxIsRefused) {
    VormelLibrary unmapped("");  // a name no block can have
    EXPECT_EQ(unmapped.open(kDevices, kShared, 10), VORMEL_NO_MAILBOX);
    EXPECT_EQ(unmapped.clientNumber(), -1);
    EXPECT_EQ(unmapped.getDeviceCount(0), VORMEL_NO_MAILBOX);
    EXPECT_EQ(unmapped.open(kDevices, kStandalone, 10), VORMEL_OK);  // standalone needs none
}

TEST_F(LibraryTest, TheLogFileIsCreatedByTheFirstOpenAndKeptByLaterNames) {
    VormelLibrary& library = process(0);
    ASSERT_EQ(library.setLogfileName("First.txt"), VORMEL_OK);
    // The refused name does not replace the earlier one: the open below still creates First.txt.
    EXPECT_EQ(library.setLogfileName("../First.txt"), VORMEL_BAD_LOG_NAME);
    ASSERT_EQ(library.open(kRaw, kStandalone, 10), VORMEL_OK);
    EXPECT_TRUE(axo.exists("First.txt"));
    ASSERT_EQ(library.close(0), VORMEL_OK);
    // The name is accepted even though a log file exists already, but the next open does not
    // create a file for it.
    ASSERT_EQ(library.setLogfileName("Second.txt"), VORMEL_OK);
    ASSERT_EQ(library.open(kRaw, kStandalone, 10), VORMEL_OK);
    EXPECT_FALSE(axo.exists("Second.txt"));
}

TEST_F(LibraryTest, TheTextLevelOpensAndStartsItsTextManager) {
    panels.add(0xD001);
    VormelLibrary& library = process(0);
    for (int round = 0; round < 2; ++round) {  // a close leaves the manager to reopen
        SCOPED_TRACE(round);
        ASSERT_EQ(library.open(VORMEL_LEVEL_TEXT, kStandalone, 10), VORMEL_OK);
        ASSERT_NE(library.textManager(), nullptr);
        // The text manager is also the item manager: both getters give one object, compared
        // through its VormelDevices base. This is why raw and item calls work at the text level
        // too.
        EXPECT_EQ(library.itemManager(), static_cast<VormelDevices*>(library.textManager()));
        EXPECT_EQ(library.addDevice(0xD001, 0), 0);  // the raw and item calls are served too
        EXPECT_EQ(library.getDeviceCount(0), 1);
        EXPECT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
        EXPECT_TRUE(library.pollingStarted());
        EXPECT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_OK);
        EXPECT_EQ(library.close(0), VORMEL_OK);
        EXPECT_EQ(library.textManager(), nullptr);
    }
    // The same library reopened one level lower must not keep a text manager from the earlier
    // opens.
    ASSERT_EQ(library.open(kDevices, kStandalone, 10), VORMEL_OK);
    EXPECT_EQ(library.textManager(), nullptr);
}

// --- forwarding -------------------------------------------------------------

// What a forwarded call wrote into its request, and what it made of a reply
// whose result is `replyResult` and whose first outputs are 11, 12, 13.
struct Outputs {
    int a = -7, b = -7, c = -7;
    std::array<int, VORMEL_MAX_ADDED_INDICES> indices{};
    Outputs() { indices.fill(-7); }
};

// One row of the forwarding table: the call to make, the request the owner must receive, the reply
// it gives and what the caller must get from that reply.
struct Forwarded {
    const char* what;
    int ready;  // the mailbox's ready byte while the call is made
    std::function<int(VormelLibrary&, Outputs&)> call;
    // The code names the call to the owner. The device is -1 for calls that are not about one open
    // device.
    int code, device;
    std::array<int, 3> arguments;  // R+12, R+16, R+20
    // Usually equal. They differ where the client translates or limits the owner's answer before
    // returning it.
    int replyResult, result;
    std::array<int, 3> outputs;  // a, b, c afterwards
    std::array<int, 3> firstIndices;
};

TEST_F(LibraryTest, ForwardedCallsCarryTheirCodeArgumentsAndOutputs) {
    // U has to equal the -7 that Outputs starts with; the two are compared directly.
    constexpr int V = VORMEL_VENDOR_ID, U = -7;  // U: left as it was
    // Some rows show more than a plain pass-through. A reply of 2 to AddAllDevices copies two
    // indices, 11 and 12, and leaves the third at -7; a claimed 50 is cut to
    // VORMEL_MAX_VID_INSTANCES so the caller's array is not overrun. StartPollingDevices turns -2
    // into VORMEL_NO_MEMORY and -400 into VORMEL_FAILED, while AddVidDevice returns its -2
    // unchanged. CheckForDeviceEnumeration fills its outputs even when the result is -300.
    const Forwarded rows[] = {
        {"AddDevice", 0, [](VormelLibrary& l, Outputs&) { return l.addDevice(0xB200, 0); },
         1, -1, {V, 0xB200, 0}, 4, 4, {U, U, U}, {U, U, U}},
        {"AddVidDevice", 0, [](VormelLibrary& l, Outputs&) { return l.addVidDevice(0x1234, 0xB201, 0); },
         1, -1, {0x1234, 0xB201, 0}, -2, -2, {U, U, U}, {U, U, U}},
        {"AddDeviceInstance", 0, [](VormelLibrary& l, Outputs&) { return l.addDeviceInstance(0xC200, 3, 0); },
         72, -1, {V, 0xC200, 3}, 2, 2, {U, U, U}, {U, U, U}},
        {"AddVidDeviceInstance", 0,
         [](VormelLibrary& l, Outputs&) { return l.addVidDeviceInstance(0x1111, 0xC201, 2, 0); },
         72, -1, {0x1111, 0xC201, 2}, 1, 1, {U, U, U}, {U, U, U}},
        {"AddAllDevices", 0, [](VormelLibrary& l, Outputs& o) { return l.addAllDevices(0xD001, o.indices.data(), 0); },
         31, -1, {V, 0xD001, 0}, 2, 2, {U, U, U}, {11, 12, U}},
        {"AddAllVidDevices, none found", 0,
         [](VormelLibrary& l, Outputs& o) { return l.addAllVidDevices(0x2222, 0xD002, o.indices.data(), 0); },
         31, -1, {0x2222, 0xD002, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"AddAllVormelDevices", 0, [](VormelLibrary& l, Outputs&) { return l.addAllVormelDevices(1, 0); },
         75, -1, {1, 0, 0}, 3, 3, {U, U, U}, {U, U, U}},
        {"RemoveDevice", 0, [](VormelLibrary& l, Outputs&) { return l.removeDevice(4, 0); },
         2, 4, {0, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"GetDeviceCount", 0, [](VormelLibrary& l, Outputs&) { return l.getDeviceCount(0); },
         4, -1, {0, 0, 0}, 5, 5, {U, U, U}, {U, U, U}},
        {"GetPid", 0, [](VormelLibrary& l, Outputs&) { return l.getPid(3, 0); },
         34, 3, {0, 0, 0}, 0xD001, 0xD001, {U, U, U}, {U, U, U}},
        {"GetDeviceSelector", 0, [](VormelLibrary& l, Outputs&) { return l.getDeviceSelector(2, 0); },
         64, 2, {0, 0, 0}, 7, 7, {U, U, U}, {U, U, U}},
        {"GetFullReportFromDevice", 0, [](VormelLibrary& l, Outputs&) { return l.getFullReportFromDevice(5, 0); },
         5, 5, {5, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"DiscardInput", 0, [](VormelLibrary& l, Outputs&) { return l.discardInput(1, 0); },
         29, 1, {0, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"QueueInput", 0, [](VormelLibrary& l, Outputs&) { return l.queueInput(1, 0); },
         30, 1, {0, 0, 0}, -1, -1, {U, U, U}, {U, U, U}},
        {"DiscardJoystickInput", 0, [](VormelLibrary& l, Outputs&) { return l.discardJoystickInput(2, 0); },
         58, 2, {0, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"QueueJoystickInput", 0, [](VormelLibrary& l, Outputs&) { return l.queueJoystickInput(2, 0); },
         59, 2, {0, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"AddEnumerationRequest", 1, [](VormelLibrary& l, Outputs&) { return l.addEnumerationRequest(0xD003, 0); },
         68, -1, {V, 0xD003, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"RemoveVidEnumerationRequest", 1,
         [](VormelLibrary& l, Outputs&) { return l.removeVidEnumerationRequest(0x3333, 0xD004, 0); },
         69, -1, {0x3333, 0xD004, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"CheckForVidDeviceEnumeration", 1,
         [](VormelLibrary& l, Outputs& o) { return l.checkForVidDeviceEnumeration(&o.a, &o.b, &o.c, 0); },
         70, -1, {0, 0, 0}, 0, 0, {11, 12, 13}, {U, U, U}},
        {"CheckForDeviceEnumeration drops the vendor", 1,
         [](VormelLibrary& l, Outputs& o) { return l.checkForDeviceEnumeration(&o.b, &o.c, 0); },
         70, -1, {0, 0, 0}, -300, -300, {U, 12, 13}, {U, U, U}},
        {"CheckForDeviceRemoval", 1, [](VormelLibrary& l, Outputs& o) { return l.checkForDeviceRemoval(&o.a, 0); },
         71, -1, {0, 0, 0}, 0, 0, {11, U, U}, {U, U, U}},
        {"StartPollingDevices sends no limit", 0,
         [](VormelLibrary& l, Outputs&) { return l.startPollingDevices(0, 77); },
         3, -1, {0, 0, 0}, 0, 0, {U, U, U}, {U, U, U}},
        {"StartPollingDevices out of memory", 0,
         [](VormelLibrary& l, Outputs&) { return l.startPollingDevices(0, 77); },
         3, -1, {0, 0, 0}, -2, VORMEL_NO_MEMORY, {U, U, U}, {U, U, U}},
        {"AddAllVidDevices, an owner that claims 50", 0,
         [](VormelLibrary& l, Outputs& o) { return l.addAllVidDevices(V, 0xD002, o.indices.data(), 0); },
         31, -1, {V, 0xD002, 0}, 50, VORMEL_MAX_VID_INSTANCES, {U, U, U}, {11, 12, 13}},
        {"StartPollingDevices failed", 0,
         [](VormelLibrary& l, Outputs&) { return l.startPollingDevices(0, 77); },
         3, -1, {0, 0, 0}, -400, VORMEL_FAILED, {U, U, U}, {U, U, U}},
    };
    // An owner that runs no server of its own: the test answers in its place.
    SharedMailbox owner;
    Membership ownerMember;
    ASSERT_TRUE(owner.map(kMailboxSize, block));
    // The test has to attach before the client opens, or the client would become the owner itself.
    // Its level must be the client's, since a client of another level is refused.
    ASSERT_EQ(owner.attach(kDevices, ownerMember), Attachment::Owner);
    // Answers one request with the result and the outputs 11, 12 and 13.
    auto answerOne = [&owner](MailboxRequest& taken, int result) {
        // The thread writes into the caller's request by reference, so that request must outlive
        // it. It ends only after taking one request, so each one started needs exactly one
        // forwarded call to answer; joining it otherwise waits forever.
        return std::jthread([&owner, &taken, result] {
            while (owner.takeRequest(taken) != MAILBOX_OK)
                std::this_thread::sleep_for(1ms);  // a server's idle turn
            MailboxReply reply;
            reply.setResult(result);
            // The three outputs lie at the offsets 4, 8 and 12 and hold 11, 12 and 13, the values
            // the table expects in a, b, c and the indices.
            for (int i = 0; i < 3; ++i) reply.setInt32At(4 + 4 * i, 11 + i);
            // The reply carries the id of the request it answers, which ties it to the waiting
            // call.
            owner.postReply(taken.id(), reply);
        });
    };
    VormelLibrary& client = process(1);
    MailboxRequest introduction;
    {
        // The answering thread must run before the open, because a shared open of a client sends a
        // request of its own. The end of this block joins the thread, so the introduction is
        // complete when its code is read below.
        std::jthread server = answerOne(introduction, VORMEL_OK);
        ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
    }
    EXPECT_EQ(introduction.code(), 113);  // the open introduced the client
    for (const Forwarded& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the call because the client looks at it when deciding to forward: the
        // hot-plug calls need a ready mailbox, and a start of polling is refused by one that is
        // ready already.
        owner.setServerReady(row.ready);
        MailboxRequest taken;
        std::jthread server = answerOne(taken, row.replyResult);
        Outputs outputs;
        EXPECT_EQ(row.call(client, outputs), row.result);
        // The join comes before the checks on the taken request, which the server thread fills in.
        server.join();
        EXPECT_EQ(taken.code(), row.code);
        EXPECT_EQ(taken.device(), row.device);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(taken.argument(i), row.arguments[i]) << "argument " << i;
        EXPECT_EQ((std::array{outputs.a, outputs.b, outputs.c}), row.outputs);
        EXPECT_EQ((std::array{outputs.indices[0], outputs.indices[1], outputs.indices[2]}), row.firstIndices);
    }
}

// An owner and a client at the item level, with two panels of the same product plugged in but not
// yet added as devices. Tests that close both have to reopen the owner first to keep these roles.
class SharedLibraryTest : public LibraryTest {
protected:
    void SetUp() override {
        // Added first, so it becomes the first instance and gets slot 0 when a test adds the
        // product. Its selector of 4 tells it apart from the second panel.
        first = &panels.add(panelWithSelector(0xD001, 4));
        second = &panels.add(0xD001);
        // The order gives the roles: the first shared open finds no owner and takes the block, the
        // second joins it.
        ASSERT_EQ(owner().open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(client().open(kDevices, kShared, 10), VORMEL_OK);
    }
    VormelLibrary& owner() { return process(0); }
    VormelLibrary& client() { return process(1); }

    EmulatedPanel* first = nullptr;
    EmulatedPanel* second = nullptr;
};

TEST_F(SharedLibraryTest, AClientUsesTheOwnersDevices) {
    std::array<int, VORMEL_MAX_ADDED_INDICES> indices;
    indices.fill(-7);
    // Two panels match, so two indices come back through the mailbox and the third entry keeps its
    // -7.
    EXPECT_EQ(client().addAllDevices(0xD001, indices.data(), 0), 2);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], -7);
    EXPECT_EQ(client().getDeviceCount(0), 2);
    EXPECT_EQ(owner().getDeviceCount(0), 2);
    EXPECT_EQ(owner().getDeviceCount(1), 2);  // forced through its own mailbox
    EXPECT_EQ(client().getPid(1, 0), 0xD001);
    // An empty slot gives -1 as its product, forwarded just as it is locally.
    EXPECT_EQ(client().getPid(8, 0), -1);
    EXPECT_EQ(client().removeDevice(1, 0), 0);
    // The client's removal shows in the owner's own count, since the devices exist only in the
    // owner.
    EXPECT_EQ(owner().getDeviceCount(0), 1);
}

// A client routes by its own level while the owner it joined lasts (it joined
// only an owner of that level); a process that has not opened reads the
// owner's level from the block; once another owner's session has begun the
// client is refused, never served by an owner it did not join.
TEST_F(SharedLibraryTest, ACallReadsTheOwnersLevelOnlyOutsideASession) {
    // view() hands out the block read-only; the test casts that away to play another owner. The
    // stores are atomic because the owner's server thread may use the block meanwhile.
    auto& block = const_cast<MailboxBlock&>(view());
    std::atomic_ref<std::int32_t>(block.mode).store(kRaw);  // what this session's owner never writes
    EXPECT_EQ(turnOnIndicator(client(), 0, 4, 7, 0), VORMEL_OK);  // forwarded: its owner is at the item level
    EXPECT_EQ(turnOnIndicator(process(2), 0, 4, 7, 0), VORMEL_WRONG_LEVEL);  // not open
    std::atomic_ref<std::uint8_t> session(block.session);
    // The cast keeps the sum within the byte, so a session of 255 is followed by 0. What counts is
    // that the number differs from the one the client joined.
    session.store(static_cast<std::uint8_t>(session.load() + 1));  // as the mark of a new owner at the raw level
    EXPECT_EQ(turnOnIndicator(client(), 0, 4, 7, 0), VORMEL_NO_MAILBOX);
}

TEST_F(SharedLibraryTest, PollingStartsOnceInTheOwnerAndReadiesTheMailbox) {
    int removed = -7;
    // Until polling has started the mailbox is not ready, and the client is refused before
    // anything is sent: the output keeps its -7.
    EXPECT_EQ(client().checkForDeviceRemoval(&removed, 0), VORMEL_NOT_READY);
    EXPECT_EQ(removed, -7);
    // The client's request starts polling in the owner, where the devices are. The client's own
    // flag stays false, and the ready byte now tells clients that hot-plug calls can be forwarded.
    EXPECT_EQ(client().startPollingDevices(0, 3), VORMEL_OK);
    EXPECT_TRUE(owner().pollingStarted());
    EXPECT_FALSE(client().pollingStarted());
    EXPECT_EQ(owner().mailbox().isServerReady(), 1);
    EXPECT_EQ(client().startPollingDevices(0, 3), VORMEL_NO_MAILBOX);
    EXPECT_EQ(owner().startPollingDevices(0, 3), VORMEL_OK);  // local: already started

    EXPECT_EQ(client().checkForDeviceRemoval(&removed, 0), VORMEL_NOTHING_THERE);
    EXPECT_EQ(removed, 0);  // a forwarded output arrives as 0 when nothing set it
    ASSERT_EQ(client().addDevice(0xD001, 0), 0);
    EXPECT_EQ(client().getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_EQ(client().getDeviceSelector(0, 0), 4);
    first->unplug();
    // The polling thread notices the lost panel some time after the unplug, so the check is
    // repeated until the removal is reported.
    EXPECT_TRUE(eventually([&] { return client().checkForDeviceRemoval(&removed, 0) == VORMEL_OK; }));
    EXPECT_EQ(removed, 0);
}

TEST_F(SharedLibraryTest, AClientIsToldOfArrivalsItAskedFor) {
    // Comes first because the enumeration calls below are forwarded only to a ready mailbox.
    ASSERT_EQ(client().startPollingDevices(0, 3), VORMEL_OK);
    ASSERT_EQ(client().addEnumerationRequest(0xD002, 0), VORMEL_OK);
    panels.add(0xD002);
    int product = 0, instance = 0;
    EXPECT_TRUE(eventually([&] { return client().checkForDeviceEnumeration(&product, &instance, 0) == VORMEL_OK; }));
    EXPECT_EQ(product, 0xD002);
    // Instances are counted from 1, per product: this is the first 0xD002, whatever number of
    // 0xD001 panels is plugged in.
    EXPECT_EQ(instance, 1);
}

// A client's trim travel time set before the owner starts polling holds
// across that start; the owner's close takes it, and the next open starts
// from the default.
TEST_F(SharedLibraryTest, ATrimTravelTimeSetBeforePollingStartsHolds) {
    std::uint16_t time = 0;
    // 1234 differs from the default of 1000, so a start of polling that reset the time would show.
    ASSERT_EQ(setElevatorTrimTravelTime(client(), 1234, 0), VORMEL_OK);
    ASSERT_EQ(owner().startPollingDevices(0, 3), VORMEL_OK);
    EXPECT_EQ(getElevatorTrimTravelTime(client(), &time, 0), VORMEL_OK);
    EXPECT_EQ(time, 1234);
    // The client leaves first; an unforced close of the owner would otherwise return
    // VORMEL_CLIENTS_ATTACHED and keep the session, and the time with it.
    ASSERT_EQ(client().close(0), VORMEL_OK);
    ASSERT_EQ(owner().close(0), VORMEL_OK);
    ASSERT_EQ(owner().open(kDevices, kShared, 10), VORMEL_OK);
    ASSERT_EQ(owner().startPollingDevices(0, 3), VORMEL_OK);
    EXPECT_EQ(getElevatorTrimTravelTime(owner(), &time, 0), VORMEL_OK);
    EXPECT_EQ(time, 1000);
}

// The owner's own start and a client's forwarded one, run by the owner's
// server thread, met unguarded and both started the polling thread.
TEST_F(SharedLibraryTest, TheOwnersAndAClientsPollingStartsMayMeet) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Both threads leave the latch together, so the two starts overlap as closely as possible.
        // Thirty rounds give the race many chances to show.
        std::latch go(2);
        int clientResult = 0;
        // Both libraries exist since SetUp, so process() only reads the vector here and the two
        // threads may call it at once.
        std::thread clientStart([&] {
            go.arrive_and_wait();
            clientResult = client().startPollingDevices(0, 3);
        });
        go.arrive_and_wait();
        EXPECT_EQ(owner().startPollingDevices(0, 3), VORMEL_OK);
        clientStart.join();
        // Refused without forwarding when the owner was ready first.
        EXPECT_TRUE(clientResult == VORMEL_OK || clientResult == VORMEL_NO_MAILBOX) << clientResult;
        EXPECT_TRUE(owner().pollingStarted());
        // A close ends polling, so each round starts from an owner that is not polling. The client
        // closes first and the owner reopens first, which restores the roles.
        ASSERT_EQ(client().close(0), VORMEL_OK);
        ASSERT_EQ(owner().close(0), VORMEL_OK);
        ASSERT_EQ(owner().open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(client().open(kDevices, kShared, 10), VORMEL_OK);
    }
}

TEST_F(LibraryTest, AStandaloneProcessRunsEveryCallLocallyWhateverItsFlag) {
    panels.add(0xD001);
    VormelLibrary& owner = process(0);  // owns the block; nothing is forwarded to it
    VormelLibrary& standalone = process(1);
    // At the raw level on purpose: had the standalone process joined this block, its open at the
    // item level would have been refused.
    ASSERT_EQ(owner.open(kRaw, kShared, 10), VORMEL_OK);
    ASSERT_EQ(standalone.open(kDevices, kStandalone, 10), VORMEL_OK);
    // The flag 1 sends even an owner's call through the mailbox; standalone it changes nothing.
    // The request count of 0 below proves that the block was not used.
    EXPECT_EQ(standalone.addDevice(0xD001, 1), 0);
    EXPECT_EQ(standalone.getDeviceCount(1), 1);
    EXPECT_EQ(view().requestCount, 0);
}

// --- the device exports, standalone -----------------------------------------

class DeviceExportsTest : public LibraryTest {
protected:
    // Opens process 0 standalone. It expects rather than asserts because gtest's ASSERT macros
    // need a function that returns void. A test that calls it twice closes in between, as opens
    // are counted.
    VormelLibrary& open(int level) {
        VormelLibrary& library = process(0);
        EXPECT_EQ(library.open(level, kStandalone, 10), VORMEL_OK);
        return library;
    }
};

// More identical devices than a caller's array has room for: the rest
// stay closed.
TEST_F(DeviceExportsTest, AddAllVidDevicesOpensAtMostTheArraysRoom) {
    for (int i = 0; i < VORMEL_MAX_VID_INSTANCES + 3; ++i) panels.add(0xB200);
    VormelLibrary& library = process(0);
    ASSERT_EQ(library.open(kRaw, kStandalone, 40), VORMEL_OK);
    // Three entries more than the limit, so an index written past it lands in the array and shows
    // as a changed -7.
    std::array<int, VORMEL_MAX_VID_INSTANCES + 3> indices;
    indices.fill(-7);
    // The limit is reached at 20: indices[19] is the last one written and holds slot 19, and the
    // count confirms that the surplus panels were not opened behind the caller's back.
    EXPECT_EQ(library.addAllVidDevices(VORMEL_VENDOR_ID, 0xB200, indices.data(), 0), 20);
    EXPECT_EQ(indices[19], 19);
    EXPECT_EQ(indices[20], -7);
    EXPECT_EQ(library.getDeviceCount(0), 20);
    // The index array may be null. Panels already open are counted again in the result but take no
    // new slot.
    EXPECT_EQ(library.addAllDevices(0xB200, nullptr, 0), 20);  // the same 20 again
    EXPECT_EQ(library.getDeviceCount(0), 20);
}

TEST_F(DeviceExportsTest, DevicesAreAddedCountedAndRemoved) {
    panels.add(0xB200);
    panels.add(0xB200);
    panels.add(0xC205);
    for (int level : {kRaw, kDevices}) {
        SCOPED_TRACE(level);
        // A new library for each level, so slots start from 0 again; the three panels stay plugged
        // in.
        processes.clear();
        VormelLibrary& library = open(level);
        std::array<int, VORMEL_MAX_ADDED_INDICES> indices;
        indices.fill(-7);
        EXPECT_EQ(library.addAllDevices(0xB201, indices.data(), 0), 0);  // none present
        EXPECT_EQ(indices[0], -7);
        EXPECT_EQ(library.addAllVidDevices(VORMEL_VENDOR_ID, 0xB200, indices.data(), 0), 2);
        EXPECT_EQ(indices[0], 0);
        EXPECT_EQ(indices[1], 1);
        // Slots count from 0 and instances from 1: the second 0xB200 is already open in slot 1,
        // and 0xC205 below takes the next free slot, 2.
        EXPECT_EQ(library.addDeviceInstance(0xB200, 2, 0), 1);  // already open: the same slot
        EXPECT_EQ(library.addDevice(0xC205, 0), 2);
        EXPECT_EQ(library.addVidDevice(VORMEL_VENDOR_ID, 0xC206, 0), HidIOMgr::kDeviceNotOpened);
        EXPECT_EQ(library.getDeviceCount(0), 3);
        EXPECT_EQ(library.getPid(2, 0), 0xC205);
        EXPECT_EQ(library.getPid(9, 0), -1);
        EXPECT_EQ(library.discardInput(0, 0), 0);
        EXPECT_EQ(library.queueInput(0, 0), 0);
        EXPECT_EQ(library.queueJoystickInput(9, 0), HidIOMgr::kBadSlot);
        EXPECT_EQ(library.discardJoystickInput(0, 0), 0);
        // Removing slot 1 leaves a gap instead of moving slot 2 down. A second removal finds the
        // slot without a product and reports that, unlike slot 9, which was never in use.
        EXPECT_EQ(library.removeDevice(1, 0), 0);
        EXPECT_EQ(library.removeDevice(1, 0), HidIOMgr::kSlotWithoutProductId);
        EXPECT_EQ(library.getDeviceCount(0), 2);
        // Every present device again: two already open, one reopened.
        EXPECT_EQ(library.addAllVormelDevices(0, 0), 3);
        EXPECT_EQ(library.getDeviceCount(0), 3);
        EXPECT_EQ(library.close(0), VORMEL_OK);
    }
}

TEST_F(DeviceExportsTest, HotPlugServesTheItemLevelsOnly) {
    VormelLibrary& raw = open(kRaw);
    int device = -7, product = -7, instance = -7;
    // The raw level has no hot-plug service, and the refusal comes from the level alone, with no
    // panel plugged in.
    EXPECT_EQ(raw.addEnumerationRequest(0xD001, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(raw.checkForDeviceRemoval(&device, 0), VORMEL_WRONG_LEVEL);
    ASSERT_EQ(raw.close(0), VORMEL_OK);

    VormelLibrary& library = open(kDevices);
    // Unlike a forwarded check, which writes 0 when nothing is there, a local one leaves the
    // outputs untouched. Callers should go by the result, not by the outputs.
    EXPECT_EQ(library.checkForDeviceEnumeration(&product, &instance, 0), VORMEL_NOTHING_THERE);
    EXPECT_EQ(library.checkForDeviceRemoval(&device, 0), VORMEL_NOTHING_THERE);
    EXPECT_EQ(product, -7);  // a local call leaves its outputs alone
    EXPECT_EQ(device, -7);
    // The request is placed before the panel is plugged in, so what is reported is an arrival and
    // not a panel found already present.
    ASSERT_EQ(library.addEnumerationRequest(0xD001, 0), VORMEL_OK);
    EmulatedPanel& panel = panels.add(0xD001);
    int vendor = 0;
    ASSERT_TRUE(eventually(
        [&] { return library.checkForVidDeviceEnumeration(&vendor, &product, &instance, 0) == VORMEL_OK; }));
    EXPECT_EQ(vendor, VORMEL_VENDOR_ID);
    EXPECT_EQ(product, 0xD001);
    EXPECT_EQ(instance, 1);
    // The reported product and instance can be passed straight on to open the new panel; it gets
    // slot 0, the slot its removal then names.
    ASSERT_EQ(library.addDeviceInstance(product, instance, 0), 0);
    panel.unplug();
    ASSERT_TRUE(eventually([&] { return library.checkForDeviceRemoval(&device, 0) == VORMEL_OK; }));
    EXPECT_EQ(device, 0);
    EXPECT_EQ(library.removeEnumerationRequest(0xD001, 0), VORMEL_OK);
}

TEST_F(DeviceExportsTest, PollingStartsOncePerOpenAtTheItemLevel) {
    VormelLibrary& raw = open(kRaw);
    EXPECT_EQ(raw.startPollingDevices(0, 10), VORMEL_WRONG_LEVEL);
    ASSERT_EQ(raw.close(0), VORMEL_OK);

    VormelLibrary& library = open(kDevices);
    EXPECT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
    EXPECT_TRUE(library.pollingStarted());
    // A repeated start succeeds without starting anything again. The close below clears the flag,
    // so the next open can start polling anew.
    EXPECT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
    ASSERT_EQ(library.close(0), VORMEL_OK);
    EXPECT_FALSE(library.pollingStarted());
    ASSERT_EQ(library.open(kDevices, kStandalone, 10), VORMEL_OK);
    EXPECT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
    EXPECT_TRUE(library.pollingStarted());
}

// A waiter sleeps until a device queues a record; the count is served only
// where the devices are, and never while the library is closed.
TEST_F(DeviceExportsTest, DeviceNewsWakesAWaiterWhereTheDevicesAre) {
    EmulatedPanel& panel = panels.add(0xD001);
    EXPECT_EQ(process(0).waitForDeviceNews(-1, 0), VORMEL_WRONG_LEVEL);
    VormelLibrary& library = open(kDevices);
    ASSERT_EQ(library.addDevice(0xD001, 0), 0);
    // Counts are never negative here, so -1 differs from any of them and the call returns the
    // current count at once. That count is the baseline to wait on.
    const int before = library.waitForDeviceNews(-1, 0);
    ASSERT_GE(before, 0);
    int after = before;
    std::thread waiter([&] {  // in waits of the longest slice, as a watcher waits
        const auto deadline = std::chrono::steady_clock::now() + testing::kHangBound;
        // A single wait may end with nothing new, so the loop waits again until the count moves.
        // The deadline keeps a missed wake-up from hanging the test. The variable is read outside
        // the thread only after the join.
        while (after == before && std::chrono::steady_clock::now() < deadline)
            after = library.waitForDeviceNews(before, VORMEL_MAX_NEWS_WAIT_MS);
    });
    ASSERT_TRUE(panel.operate({CLASS_DIGITAL_CONTROL, 0, 12, 1}));
    waiter.join();
    EXPECT_NE(after, before);
    EXPECT_EQ(library.waitForDeviceNews(after, 0), after);  // nothing new: at once, unchanged
    // A program ending its watch ends the wait: it returns with the count moved.
    int woken = after;
    std::thread sleeper([&] {
        const auto deadline = std::chrono::steady_clock::now() + testing::kHangBound;
        while (woken == after && std::chrono::steady_clock::now() < deadline)
            woken = library.waitForDeviceNews(after, VORMEL_MAX_NEWS_WAIT_MS);
    });
    // Waking moves the count, so it works even if the sleeper has not begun to wait yet: its wait
    // on the old count then returns at once.
    EXPECT_EQ(library.wakeDeviceNewsWaiters(), VORMEL_OK);
    sleeper.join();
    EXPECT_NE(woken, after);
    ASSERT_EQ(library.close(0), VORMEL_OK);
    EXPECT_EQ(library.waitForDeviceNews(-1, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(library.wakeDeviceNewsWaiters(), VORMEL_WRONG_LEVEL);
}

TEST_F(SharedLibraryTest, OnlyTheOwnerWaitsForDeviceNews) {
    EXPECT_GE(owner().waitForDeviceNews(-1, 0), 0);
    // Refused rather than forwarded, even with a live owner.
    EXPECT_EQ(client().waitForDeviceNews(-1, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(client().wakeDeviceNewsWaiters(), VORMEL_WRONG_LEVEL);
}

TEST_F(DeviceExportsTest, AFullReportEndsWithTheDevicesAnswer) {
    panels.add(panelWithSelector(0xD001, 6));
    VormelLibrary& library = open(kDevices);
    ASSERT_EQ(library.addDevice(0xD001, 0), 0);
    ASSERT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
    // Set after the open, which provides the manager. With no time limit a lost answer would hang
    // here instead of passing as a timed-out success, so a return with success proves that the
    // device answered.
    library.ioManager()->setFullReportWait(-1);  // only the device's answer ends the wait
    EXPECT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_EQ(library.getDeviceSelector(0, 0), 6);
    // Nothing is open in slot 5, so the report fails at once even though the wait has no limit.
    EXPECT_EQ(library.getFullReportFromDevice(5, 0), VORMEL_FAILED);
}

// A panel that is there but silent: the report's time-out still returns
// success, and the notice names the panel.
TEST_F(DeviceExportsTest, ASilentPanelsFullReportSucceedsAndIsNoticed) {
    testing::EmulatedPanel& panel = panels.add(0xD001);
    // Silenced before the device is added, so no answer can slip in ahead of the time-out.
    panel.answerFullReports(false);
    VormelLibrary& library = open(kDevices);
    ASSERT_EQ(library.addDevice(0xD001, 0), 0);
    library.ioManager()->setFullReportWait(50);
    LibraryNotices notices;
    int kind = 0;
    std::array<char, VORMEL_NOTICE_SIZE> text{};
    // Notices outlive a library and are taken oldest first; emptying them makes the next one taken
    // the notice of this report.
    while (notices.take(&kind, text.data(), VORMEL_NOTICE_SIZE) > 0) {}  // earlier tests' notices
    EXPECT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_OK);
    ASSERT_GT(notices.take(&kind, text.data(), VORMEL_NOTICE_SIZE), 0);
    EXPECT_EQ(kind, VORMEL_NOTICE_NO_FULL_REPORT);
    // The 50 is the wait set above, and the path appears in upper case whatever case the panel
    // reports.
    EXPECT_EQ(std::string(text.data()), "Device index 0, PID 0xD001, path " + upperCased(panel.path()) +
                                            " did not answer its full report within 50 ms");
}

// A panel that leaves during its report, or whose request cannot be written,
// fails the report at once; only the device's answer or such an end can
// end these waits.
TEST_F(DeviceExportsTest, AFullReportFailsWhenItsPanelLeavesOrCannotBeWritten) {
    struct Case {
        const char* name;
        bool writesFail;
    };
    for (const Case& c : {Case{"unplugged", false}, Case{"writes fail", true}}) {
        SCOPED_TRACE(c.name);
        testing::EmulatedPanel& panel = panels.add(0xD001);
        // The panel never answers, and the wait set below has no limit, so neither an answer nor a
        // time-out can end the report in place of the failure under test.
        panel.answerFullReports(false);
        if (c.writesFail) panel.device().failWrites(true);
        VormelLibrary& library = open(kDevices);
        ASSERT_EQ(library.addDevice(0xD001, 0), 0);
        library.ioManager()->setFullReportWait(-1);
        // Waits until the panel has received the report request, so it is unplugged while the
        // report is pending and not before it. When writes fail no request arrives, and the thread
        // does nothing.
        std::jthread unplug([&] {
            if (!c.writesFail && panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT))) panel.unplug();
        });
        EXPECT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_FAILED);
        // The thread uses the panel, so it has to finish before the panel is removed. The library
        // closes first too, which lets go of the device and frees slot 0 for the next case.
        unplug.join();
        EXPECT_EQ(library.close(0), VORMEL_OK);
        panels.remove(panel);
    }
}

}  // namespace
}  // namespace axo
