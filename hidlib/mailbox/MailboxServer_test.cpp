/*
 * Checks the mailbox server from the outside: requests go into an owner's block through a bare
 * second mapping, and their replies are taken back by id. In the fixture the owner's shared open
 * starts the server. Tests that need to hold requests back stop it first, then call
 * dispatchRequest themselves, start it again, or run a second server with short timings on the
 * same library. Where a test must show that no reply came, it relies on posting order: once a
 * later request is answered, the earlier ones have been dealt with. The ledger tests use no server
 * and pass in their own times, so they never wait for a reply to grow stale.
 */
#include "hidlib/mailbox/MailboxServer.h"

#include <array>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "hidcore/device/HidIOMgr.h"
#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidlib/calls/ItemCalls.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testing::kDevices;
using testing::kShared;

using testing::eventually;

// An owner with one panel, and a bare mapping of its block through which the
// test posts requests as any process could, well-formed or not.
class MailboxServerTest : public ::testing::Test {
protected:
    // The tests build on two values set here: selector 4, which a full report brings back, and
    // device index 0, which the requests name.
    void SetUp() override {
        testing::PanelSpec spec;
        spec.selector = 4;
        panel = &panels.add(spec);
        ASSERT_EQ(owner.open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(owner.addDevice(0xD001, 0), 0);
        ASSERT_TRUE(peer.map(kMailboxSize, block));
    }
    // Returns the id under which the reply will be posted. The check on the post is an EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    int post(int code, int device, std::array<int, 3> arguments = {}) {
        MailboxRequest request;
        request.setCode(code);
        request.setDevice(device);
        for (std::size_t i = 0; i < arguments.size(); ++i) request.setArgument(i, arguments[i]);
        EXPECT_EQ(peer.postRequest(request), MAILBOX_OK);
        return request.id();
    }
    // Taking a reply empties its slot, so success uses the reply up: a second call with the same
    // id would wait in vain.
    bool replyCame(int id, MailboxReply& reply) {
        return eventually([&] { return peer.takeReply(id, reply) == MAILBOX_OK; });
    }

    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel* panel = nullptr;
    std::string block = testing::uniqueBlockName();
    // Declared after the block name it is built from and after the panels and the directory, so it
    // is destroyed, and its threads joined, while those still exist.
    VormelLibrary owner{block};
    SharedMailbox peer;
};

TEST_F(MailboxServerTest, RunsWithTheOwnersSharedOpenOnly) {
    EXPECT_TRUE(owner.server().isRunning());
    VormelLibrary client(block), standalone(block);
    ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
    ASSERT_EQ(standalone.open(kDevices, 1, 10), VORMEL_OK);
    EXPECT_FALSE(client.server().isRunning());
    EXPECT_FALSE(standalone.server().isRunning());
    // The client leaves before the owner does, so that the owner's second open finds no client
    // still attached and makes it owner again.
    ASSERT_EQ(client.close(0), VORMEL_OK);
    ASSERT_EQ(owner.close(0), VORMEL_OK);
    EXPECT_FALSE(owner.server().isRunning());
    ASSERT_EQ(owner.open(kDevices, kShared, 10), VORMEL_OK);  // owner again
    EXPECT_TRUE(owner.server().isRunning());
}

// One request as posted and what must come of it. When answered is false, the result and outputs
// are not looked at.
struct Crafted {
    const char* what;
    int code, device;
    std::array<int, 3> arguments;
    bool answered;
    int result;
    std::array<int, 2> outputs;  // A+4, A+8
};

TEST_F(MailboxServerTest, EachRequestGetsTheReplyOfItsCodeOrNoneAtAll) {
    // The rows run in this order against one owner, so a row that adds or removes a device could
    // change what a later row sees.
    const Crafted rows[] = {
        {"code 0", 0, -1, {}, false, 0, {}},
        {"code 115, past the last", 115, -1, {}, false, 0, {}},
        {"a negative code", -4, -1, {}, false, 0, {}},
        {"the largest code", INT_MAX, -1, {}, false, 0, {}},
        {"GetDeviceCount", 4, -1, {}, true, 1, {}},
        {"GetPid", 34, 0, {}, true, 0xD001, {}},
        {"GetPid of a device far out of range", 34, INT_MAX, {}, true, HidIOMgr::kBadSlot, {}},
        {"GetPid of a negative device", 34, INT_MIN, {}, true, HidIOMgr::kBadSlot, {}},
        {"AddAllVidDevices", 31, -1, {VORMEL_VENDOR_ID, 0xD001, 0}, true, 1, {0, 0}},
        {"RemoveDevice of a bad device", 2, -9, {}, true, HidIOMgr::kSlotBelowZero, {}},
    };
    for (const Crafted& row : rows) {
        SCOPED_TRACE(row.what);
        int id = post(row.code, row.device, row.arguments);
        // Once the marker's reply is there, a single look settles whether the row's request was
        // answered. This would not hold for a full report, whose reply comes from a thread of its
        // own.
        int marker = post(4, -1);  // served after it, in posting order
        MailboxReply reply;
        ASSERT_TRUE(replyCame(marker, reply));
        EXPECT_EQ(peer.takeReply(id, reply) == MAILBOX_OK, row.answered);
        if (!row.answered) continue;
        EXPECT_EQ(reply.result(), row.result);
        EXPECT_EQ(reply.int32At(4), row.outputs[0]);
        EXPECT_EQ(reply.int32At(8), row.outputs[1]);
    }
}

TEST_F(MailboxServerTest, AForwardedFullReportEndsWithTheDevicesAnswer) {
    VormelLibrary client(block);
    ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
    ASSERT_EQ(client.startPollingDevices(0, 10), VORMEL_OK);
    EXPECT_EQ(client.getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_EQ(client.getDeviceSelector(0, 0), 4);
    // No device has index 7, so the call fails, unlike the silent device below, whose report still
    // returns VORMEL_OK.
    EXPECT_EQ(client.getFullReportFromDevice(7, 0), VORMEL_FAILED);

    // A device that does not answer: the report ends when the owner's wait
    // runs out, and the caller hears so (the full report's own result), not
    // of a lost reply after its own, longer, time-out.
    panel->answerFullReports(false);
    // Set on the owner, since the forwarded report runs and waits there, not in the client.
    owner.ioManager()->setFullReportWait(200);
    const auto start = Clock::now();
    EXPECT_EQ(client.getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_LT(Clock::now() - start, kForwardTimeout);
    ASSERT_EQ(client.close(0), VORMEL_OK);
    EXPECT_EQ(owner.close(0), VORMEL_OK);  // its report threads are joined
}

TEST_F(MailboxServerTest, RequestsWaitingTogetherAreAnsweredTogether) {
    // With the server thread gone, the requests pile up in the ring and the test decides when each
    // batch is taken.
    owner.server().stop();
    // GetDeviceCount, GetPid of device 0 every fifth, a code without descriptor second.
    constexpr int kWaiting = MailboxServer::kServeBatch + 4, kUnknown = 1;
    // Requests 3, 8, 13 and 18 ask for the product id; the others that get an answer ask for the
    // device count, which is 1.
    auto result = [](int i) { return i % 5 == 3 ? 0xD001 : 1; };
    std::vector<int> ids;
    for (int i = 0; i < kWaiting; ++i)
        ids.push_back(i == kUnknown ? post(200, -1) : i % 5 == 3 ? post(34, 0) : post(4, -1));
    MailboxRequest withdrawn;
    withdrawn.setCode(4);
    int position = -1;
    ASSERT_EQ(peer.postRequest(withdrawn, &position), MAILBOX_OK);
    ASSERT_EQ(peer.withdrawRequest(position, withdrawn.id()), MAILBOX_OK);
    // One batch of the oldest, then the rest.
    ASSERT_TRUE(owner.server().dispatchRequest());
    // 20 requests and the withdrawn one make 21; a batch of 16 leaves 5. The request without a
    // descriptor counts towards the 16 although it gets no reply.
    EXPECT_EQ(peer.getRequestCount(), kWaiting + 1 - MailboxServer::kServeBatch);
    // Takes the last four and the withdrawn request, which keeps its place in the ring until it is
    // reached.
    ASSERT_TRUE(owner.server().dispatchRequest());
    EXPECT_EQ(peer.getRequestCount(), 0);
    EXPECT_FALSE(owner.server().dispatchRequest());
    MailboxReply reply;
    for (int i = 0; i < kWaiting; ++i) {
        SCOPED_TRACE(i);
        // No waiting is needed: dispatchRequest posted the replies before it returned.
        ASSERT_EQ(peer.takeReply(ids[i], reply) == MAILBOX_OK, i != kUnknown);
        if (i != kUnknown) {
            EXPECT_EQ(reply.result(), result(i));
        }
    }
    EXPECT_EQ(peer.takeReply(withdrawn.id(), reply), MAILBOX_NO_REPLY);
}

TEST_F(MailboxServerTest, TheServerStopsWhileEveryReplySlotIsTaken) {
    MailboxReply unclaimed;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(peer.postReply(1000000 + i, unclaimed), MAILBOX_OK);
    post(4, -1);
    ASSERT_TRUE(eventually([&] { return peer.getRequestCount() == 0; }));  // taken; its reply waits
    // Closing runs on another thread so that the wait for it can be limited to 10 s.
    auto closed = std::async(std::launch::async, [&] { return owner.close(0); });
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(closed.get(), VORMEL_OK);
}

TEST_F(MailboxServerTest, RepliesLeftInEverySlotByAnotherProcessAreReclaimed) {
    owner.server().stop();
    ServerTiming quick;
    quick.foreignStale = 300ms;
    // Takes the place of the owner's own server, stopped above, so that only one server reads the
    // ring. As a local it ends before the fixture's owner, which it refers to.
    MailboxServer server(owner, quick);
    server.start();
    MailboxReply unclaimed;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(peer.postReply(1000000 + i, unclaimed), MAILBOX_OK);
    VormelLibrary client(block);
    ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
    // The reply finds every slot taken by ids this server never recorded. It gets a slot once they
    // have stayed unchanged for 300 ms, well before the client stops waiting.
    EXPECT_EQ(client.getDeviceCount(0), 1);  // within its 5 s
    EXPECT_EQ(client.getPid(0, 0), 0xD001);
}

TEST_F(MailboxServerTest, AReplyThatFindsNoSlotIsDroppedOnceItsCallerHasGivenUp) {
    owner.server().stop();
    ServerTiming quick;
    quick.callerWait = 100ms;
    quick.staleMargin = 100ms;
    quick.foreignStale = 1h;  // the slots stay taken
    MailboxServer server(owner, quick);
    server.start();
    MailboxReply unclaimed;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(peer.postReply(1000000 + i, unclaimed), MAILBOX_OK);
    for (int i = 0; i < 3; ++i) post(4, -1);
    // Each reply is given up after its caller's wait; the server goes on.
    EXPECT_TRUE(eventually([&] { return peer.getRequestCount() == 0; }));
    // Must return even though the slots are still full.
    server.stop();
}

TEST_F(MailboxServerTest, AWithdrawnRequestIsNeverRun) {
    owner.server().stop();
    ASSERT_EQ(owner.startPollingDevices(0, 10), VORMEL_OK);
    panel->operate({CLASS_DIGITAL_CONTROL, 4, 3, 1});
    // The change must be queued before the call is posted, or its survival at the end would prove
    // nothing.
    ASSERT_TRUE(eventually([&] { return ChangeQueue::process().count() > 0; }));
    VormelLibrary client(block);
    ASSERT_EQ(client.open(kDevices, kShared, 10), VORMEL_OK);
    std::uint8_t itemClass = 0, selector = 0;
    std::uint16_t item = 0;
    // Nobody serves meanwhile: the caller gives up and withdraws its request.
    MailboxRequest request;
    requests::GetChangedItem::fill(request, &itemClass, &selector, &item);
    MailboxReply reply;
    // VORMEL_OWNER_BUSY tells that the request was withdrawn before anyone took it.
    ASSERT_EQ(forwardRequest(client.mailbox(), request, reply, 50ms), VORMEL_OWNER_BUSY);
    // The withdrawn request is still in the ring, so the server has to pass over it to reach the
    // marker.
    owner.server().start();
    int marker = post(4, -1);
    ASSERT_TRUE(replyCame(marker, reply));
    EXPECT_EQ(peer.takeReply(request.id(), reply), MAILBOX_NO_REPLY);
    // The change that the withdrawn call would have taken is still there.
    EXPECT_NE(client.call<requests::GetChangedItem>(0, &itemClass, &selector, &item), 0);
    EXPECT_EQ(item, 3);
}

TEST_F(MailboxServerTest, ReportsOfOneDeviceRunOneAfterAnother) {
    panel->answerFullReports(false);
    owner.ioManager()->setFullReportWait(1000);
    const auto fullReportRequested = testing::isMetadata(METADATA_FULL_REPORT);
    // Forgets earlier commands, so that the counts 1, 2 and 3 below are of these reports alone.
    panel->clearCommands();
    int ids[3];
    for (int& id : ids) id = post(5, 0, {0});
    ASSERT_TRUE(panel->waitForCommands(fullReportRequested, 1));
    // The others wait their turn: a second request reaches the device only
    // once the first report has ended.
    EXPECT_FALSE(panel->waitForCommands(fullReportRequested, 2, 500ms));
    MailboxReply reply;
    // The panel never answers, so each reply comes only when its report's wait runs out, one wait
    // after another.
    for (int id : ids) EXPECT_TRUE(replyCame(id, reply));
    EXPECT_TRUE(panel->waitForCommands(fullReportRequested, 3));
}

TEST(MailboxServerAlone, JoinsItsReportThreadsWithoutItsServerThread) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    panels.add(0xD001);
    const std::string block = testing::uniqueBlockName();
    SharedMailbox peer;
    ASSERT_TRUE(peer.map(kMailboxSize, block));
    {
        auto owner = std::make_unique<VormelLibrary>(block);
        ASSERT_EQ(owner->open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(owner->addDevice(0xD001, 0), 0);
        // From here on isRunning is false, yet the stop in the destructor must still join the
        // report threads.
        owner->server().stop();
        MailboxRequest request;
        request.setCode(5);
        request.setDevice(0);
        ASSERT_EQ(peer.postRequest(request), MAILBOX_OK);
        ASSERT_TRUE(owner->server().dispatchRequest());  // a report thread, no server thread
        owner.reset();  // joins it (a thread left joinable would end the process)
    }
    SUCCEED();
}

// Times are passed in: ids 7 and 9 are already a second overdue, id 8 has ten seconds left. Only 7
// is dropped, because 9 has left its slot by then.
TEST(ReplyLedger, DropsOnlyRepliesPastTheirCallersWait) {
    std::string block = testing::uniqueBlockName();
    SharedMailbox mailbox;
    Membership member;
    ASSERT_TRUE(mailbox.map(kMailboxSize, block));
    ASSERT_EQ(mailbox.attach(kDevices, member), Attachment::Owner);
    ReplyLedger ledger;
    const auto now = Clock::now();
    MailboxReply reply;
    for (int id : {7, 8, 9}) {
        int slot = -1;
        ASSERT_EQ(mailbox.postReply(id, reply, &slot), MAILBOX_OK);
        // The ledger works by slot, so it needs the one that postReply chose, along with the id to
        // tell whether that reply is still there.
        ledger.record(slot, id, id == 8 ? now + 10s : now - 1s);
    }
    ASSERT_EQ(mailbox.takeReply(9, reply), MAILBOX_OK);  // its caller took it in time
    EXPECT_EQ(ledger.dropStale(mailbox, now), 1);
    EXPECT_EQ(mailbox.takeReply(7, reply), MAILBOX_NO_REPLY);
    EXPECT_EQ(mailbox.takeReply(8, reply), MAILBOX_OK);
    EXPECT_EQ(ledger.dropStale(mailbox, now + 1h), 0);  // a reply its caller took is not counted
}

TEST(ReplyLedger, DropsRepliesOfOthersOnceTheyStayedTheLongestWait) {
    std::string block = testing::uniqueBlockName();
    SharedMailbox owner, other;
    Membership member;
    ASSERT_TRUE(owner.map(kMailboxSize, block));
    ASSERT_TRUE(other.map(kMailboxSize, block));
    ASSERT_EQ(owner.attach(kDevices, member), Attachment::Owner);
    MailboxReply reply;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(other.postReply(500 + i, reply), MAILBOX_OK);
    // None of the replies is recorded, so each one's 10 s start when dropStale first sees it, not
    // when it was posted.
    ReplyLedger ledger(10s);
    const auto now = Clock::now();
    EXPECT_EQ(ledger.dropStale(owner, now), 0);  // first seen now
    ASSERT_EQ(other.takeReply(510, reply), MAILBOX_OK);
    // Slot 10 held id 510 and is the only free one, so 777 lands there. The look at 9 s finds a
    // changed id and starts its time afresh, making it stale at 19 s.
    ASSERT_EQ(other.postReply(777, reply), MAILBOX_OK);  // slot 10 again, another reply
    EXPECT_EQ(ledger.dropStale(owner, now + 9s), 0);
    // The others, first seen at 0 s, are stale at exactly 10 s: the limit itself counts as past.
    EXPECT_EQ(ledger.dropStale(owner, now + 10s), kReplySlotCount - 1);
    EXPECT_EQ(owner.takeReply(777, reply), MAILBOX_OK);  // seen later, so stale later
    EXPECT_EQ(owner.replyTagAt(0), 0);
}

}  // namespace
}  // namespace axo
