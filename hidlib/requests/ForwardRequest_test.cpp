#include "hidlib/requests/ForwardRequest.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "hidlib/Vormel.h"
#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A call that nobody serves waits this long at most, so a test that expects
// an early end fails plainly (rather than hanging) when it does not come.
constexpr auto kLong = 30s;

class ForwardRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.map(kMailboxSize, name));
        ASSERT_TRUE(client.map(kMailboxSize, name));
        ASSERT_EQ(owner.attach(3, ownerMember), Attachment::Owner);
    }
    MailboxRequest request(int code) {
        MailboxRequest r;
        r.setCode(code);
        r.setDevice(-1);
        return r;
    }
    // Times one call.
    template <typename Call>
    Clock::duration timed(Call call) {
        auto start = Clock::now();
        call();
        return Clock::now() - start;
    }

    std::string name = axo::testing::uniqueBlockName();
    axo::testing::RemovedBlock removed{name};  // a killed owner's hold lingers a moment
    SharedMailbox owner, client;
    Membership ownerMember;
};

TEST_F(ForwardRequestTest, TheReplyWithTheRequestsIdComesBack) {
    std::jthread server([this](std::stop_token stop) {
        MailboxRequest taken;
        while (!stop.stop_requested()) {
            if (owner.takeRequest(taken) != MAILBOX_OK) {
                std::this_thread::sleep_for(1ms);  // a server's idle turn
                continue;
            }
            MailboxReply reply;
            reply.setResult(taken.code() * 10);
            reply.setInt32At(4, taken.argument(0) + 1);
            owner.postReply(taken.id(), reply);
        }
    });
    for (int code : {4, 31, 70}) {
        SCOPED_TRACE(code);
        MailboxRequest r = request(code);
        r.setArgument(0, code);
        MailboxReply reply;
        ASSERT_EQ(forwardRequest(client, r, reply, kLong), VORMEL_OK);
        EXPECT_EQ(reply.result(), code * 10);
        EXPECT_EQ(reply.int32At(4), code + 1);
    }
}

// Its owner lives (held up, not gone): the time-out has a result of its
// own, and the request is withdrawn, so nobody acts on it later.
TEST_F(ForwardRequestTest, ACallThatNobodyServesGivesUpAfterItsTimeOut) {
    MailboxRequest r = request(4);
    MailboxReply reply;
    EXPECT_EQ(forwardRequest(client, r, reply, 200ms), VORMEL_OWNER_BUSY);
    MailboxRequest taken;
    while (owner.takeRequest(taken) == MAILBOX_OK) EXPECT_TRUE(taken.isWithdrawn());
}

TEST_F(ForwardRequestTest, AFullRingThatNobodyEmptiesCannotBePostedTo) {
    for (int i = 0; i < kRingCapacity; ++i) {
        MailboxRequest r = request(4);
        ASSERT_EQ(client.postRequest(r), MAILBOX_OK);
    }
    MailboxRequest r = request(4);
    MailboxReply reply;
    EXPECT_EQ(forwardRequest(client, r, reply, 200ms), VORMEL_NOT_POSTED);
}

TEST_F(ForwardRequestTest, AWaitingCallEndsAtOnceWhenTheOwnerCloses) {
    std::thread closer([this] {
        // Closes once the call is waiting for its reply.
        while (owner.getRequestCount() == 0) std::this_thread::yield();
        owner.release();
    });
    MailboxRequest r = request(4);
    MailboxReply reply;
    int result = 0;
    auto took = timed([&] { result = forwardRequest(client, r, reply, kLong); });
    closer.join();
    EXPECT_EQ(result, VORMEL_NO_REPLY);
    EXPECT_LT(took, kLong / 2);
}

TEST_F(ForwardRequestTest, AWaitingCallEndsWhenTheOwnersProcessDies) {
    owner.release();
    std::string block = name;
    axo::testing::ForkedChild dying([block] {
        auto* view = new SharedMailbox;  // held until the process is killed
        Membership member;
        return view->map(kMailboxSize, block) && view->attach(3, member) == Attachment::Owner;
    });
    ASSERT_TRUE(dying.waitReady());
    std::thread killer([&] {
        while (owner.getRequestCount() == 0) std::this_thread::yield();
        dying.kill();
    });
    MailboxRequest r = request(4);
    MailboxReply reply;
    int result = 0;
    auto took = timed([&] { result = forwardRequest(client, r, reply, kLong); });
    killer.join();
    EXPECT_EQ(result, VORMEL_NO_REPLY);
    EXPECT_LT(took, kLong / 2);
}

// An owner process that is held (stopped) lives: its client's call runs out
// of time with the result that says so, and the next call, once the owner
// goes on, is served.
TEST_F(ForwardRequestTest, AnOwnerThatIsHeldUpIsToldApartFromOneThatIsGone) {
    owner.release();
    std::string block = name;
    axo::testing::ForkedChild held(
        [block] {
            auto* view = new SharedMailbox;  // held until the process is killed
            Membership member;
            if (!view->map(kMailboxSize, block) || view->attach(3, member) != Attachment::Owner) return false;
            std::thread([view] {
                MailboxRequest taken;
                for (;;) {
                    if (view->takeRequest(taken) != MAILBOX_OK) {
                        std::this_thread::sleep_for(1ms);
                        continue;
                    }
                    MailboxReply reply;
                    reply.setResult(7);
                    view->postReply(taken.id(), reply);
                }
            }).detach();
            return true;
        });
    ASSERT_TRUE(held.waitReady());
    ASSERT_TRUE(held.stop());
    MailboxRequest r = request(4);
    MailboxReply reply;
    EXPECT_EQ(forwardRequest(client, r, reply, 300ms), VORMEL_OWNER_BUSY);
    held.resume();
    r = request(4);
    ASSERT_EQ(forwardRequest(client, r, reply, kLong), VORMEL_OK);
    EXPECT_EQ(reply.result(), 7);
    held.kill();
    r = request(4);
    EXPECT_NE(forwardRequest(client, r, reply, kLong), VORMEL_OWNER_BUSY);
}

// An owner that goes without its close (its process died) and a new owner at
// once: a call of the first owner's client ends when the new session begins
// (which empties the ring), and its next call is never posted to the new owner.
TEST_F(ForwardRequestTest, ACallOfAnEndedSessionIsServedByNoLaterOwner) {
    Membership joined;
    ASSERT_EQ(client.attach(3, joined), Attachment::Client);
    SharedMailbox next;
    ASSERT_TRUE(next.map(kMailboxSize, name));
    Membership nextOwner;
    std::thread handOver([&] {
        while (owner.getRequestCount() == 0) std::this_thread::yield();
        owner.close(false);  // as its process's end: the mark stays, the ownership goes
        ASSERT_EQ(next.attach(1, nextOwner), Attachment::Owner);
    });
    MailboxRequest r = request(4);
    MailboxReply reply;
    int result = 0;
    auto took = timed([&] { result = forwardRequest(client, r, reply, kLong, joined.session); });
    handOver.join();
    EXPECT_EQ(result, VORMEL_NO_REPLY);
    EXPECT_LT(took, kLong / 2);
    MailboxRequest again = request(4);
    EXPECT_EQ(forwardRequest(client, again, reply, kLong, joined.session), VORMEL_NO_MAILBOX);
    EXPECT_EQ(next.getRequestCount(), 0);
}

TEST(ForwardRequestUnmapped, NothingCanBePosted) {
    SharedMailbox unmapped;
    MailboxRequest r;
    MailboxReply reply;
    EXPECT_EQ(forwardRequest(unmapped, r, reply), VORMEL_NOT_POSTED);
}

}  // namespace
}  // namespace axo
