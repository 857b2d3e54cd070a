#include "hidlib/mailbox/MailboxServer.h"

#include <array>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "hidcore/device/HidIOMgr.h"
#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/library/VormelLibrary.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kShared = 0, kDevices = VORMEL_LEVEL_DEVICES;

using testing::eventually;

// An owner with one panel, and a bare mapping of its block through which the
// test posts requests as any process could, well-formed or not.
class MailboxServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::PanelSpec spec;
        spec.selector = 4;
        panel = &panels.add(spec);
        ASSERT_EQ(owner.open(kDevices, kShared, 10), VORMEL_OK);
        ASSERT_EQ(owner.addDevice(0xD001, 0), 0);
        ASSERT_TRUE(peer.map(kMailboxSize, block));
    }
    int post(int code, int device, std::array<int, 3> arguments = {}) {
        MailboxRequest request;
        request.setCode(code);
        request.setDevice(device);
        for (std::size_t i = 0; i < arguments.size(); ++i) request.setArgument(i, arguments[i]);
        EXPECT_EQ(peer.postRequest(request), MAILBOX_OK);
        return request.id();
    }
    bool replyCame(int id, MailboxReply& reply) {
        return eventually([&] { return peer.takeReply(id, reply) == MAILBOX_OK; });
    }

    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel* panel = nullptr;
    std::string block = testing::uniqueBlockName();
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
    ASSERT_EQ(client.close(0), VORMEL_OK);
    ASSERT_EQ(owner.close(0), VORMEL_OK);
    EXPECT_FALSE(owner.server().isRunning());
    ASSERT_EQ(owner.open(kDevices, kShared, 10), VORMEL_OK);  // owner again
    EXPECT_TRUE(owner.server().isRunning());
}

struct Crafted {
    const char* what;
    int code, device;
    std::array<int, 3> arguments;
    bool answered;
    int result;
    std::array<int, 2> outputs;  // A+4, A+8
};

TEST_F(MailboxServerTest, EachRequestGetsTheReplyOfItsCodeOrNoneAtAll) {
    const Crafted rows[] = {
        {"code 0", 0, -1, {}, false, 0, {}},
        {"code 111", 111, -1, {}, false, 0, {}},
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
    EXPECT_EQ(client.getFullReportFromDevice(7, 0), VORMEL_FAILED);

    // A device that does not answer: the report ends when the owner's wait
    // runs out, and the caller hears so (the full report's own result), not
    // of a lost reply after its own, longer, time-out.
    panel->answerFullReports(false);
    owner.ioManager()->setFullReportWait(200);
    const auto start = Clock::now();
    EXPECT_EQ(client.getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_LT(Clock::now() - start, kForwardTimeout);
    ASSERT_EQ(client.close(0), VORMEL_OK);
    EXPECT_EQ(owner.close(0), VORMEL_OK);  // its report threads are joined
}

TEST_F(MailboxServerTest, TheServerStopsWhileEveryReplySlotIsTaken) {
    MailboxReply unclaimed;
    for (int i = 0; i < kReplySlotCount; ++i) ASSERT_EQ(peer.postReply(1000000 + i, unclaimed), MAILBOX_OK);
    post(4, -1);
    ASSERT_TRUE(eventually([&] { return peer.getRequestCount() == 0; }));  // taken; its reply waits
    auto closed = std::async(std::launch::async, [&] { return owner.close(0); });
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(closed.get(), VORMEL_OK);
}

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
        ledger.record(slot, id, id == 8 ? now + 10s : now - 1s);
    }
    ASSERT_EQ(mailbox.takeReply(9, reply), MAILBOX_OK);  // its caller took it in time
    EXPECT_EQ(ledger.dropStale(mailbox, now), 1);
    EXPECT_EQ(mailbox.takeReply(7, reply), MAILBOX_NO_REPLY);
    EXPECT_EQ(mailbox.takeReply(8, reply), MAILBOX_OK);
    EXPECT_EQ(ledger.dropStale(mailbox, now + 1h), 0);  // a reply its caller took is not counted
}

}  // namespace
}  // namespace axo
