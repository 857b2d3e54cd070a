/*
 * Drives SharedMailbox against a real shared memory block and checks both what its calls return
 * and what they leave in memory. Every fixture test gets a block under its own name, mapped once
 * as a mailbox and once raw, so that a test can read or spoil fields behind the mailbox's back.
 * Other participants are further SharedMailbox views in the same process, threads with views of
 * their own, or forked children that are killed to leave an owner's traces behind. A session
 * starts with initMailbox or attach and ends with clearMailboxMagic or release; requests then
 * travel through a ring and replies through tagged slots. The last tests need no session: they
 * cover views without a usable block and the byte layout of the records.
 */
#include "hidlib/mailbox/Mailbox.h"

#include "hidlib/mailbox/MailboxLock.h"

#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/UniqueBlockName.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <gtest/gtest.h>
#include <vector>

namespace axo {
namespace {

// The id is left alone here: postRequest writes it into the caller's record, which is why tests
// read id() only after posting and why the record is passed as a variable.
MailboxRequest requestWithCode(int code) {
    MailboxRequest request;
    request.setCode(code);
    request.setDevice(-1);
    return request;
}

// The result doubles as a marker: tests give each reply a different one to tell whose reply came
// back.
MailboxReply replyWithResult(int result) {
    MailboxReply reply;
    reply.setResult(result);
    return reply;
}

// Both views reach the same bytes, so a change made through one is seen at once through the other.
// Members are destroyed in reverse order: the two views go first, then the removal guard, and the
// name it was built from last.
class MailboxTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests may use block() without
    // checking it. The two map calls take their arguments in opposite order and report
    // differently: true means success for the mailbox, 0 for the raw view.
    void SetUp() override {
        ASSERT_TRUE(mailbox.map(kMailboxSize, name));
        ASSERT_EQ(raw.map(name, kMailboxSize), 0);  // a second view, to look inside
    }
    // This is the live block, not a copy, and access through it takes no lock. Tests use it while
    // no other thread is touching the same fields.
    MailboxBlock& block() { return *static_cast<MailboxBlock*>(raw.data()); }
    // Copies every byte of the block, so comparing two copies also catches a changed lock word or
    // counter. It is unrelated to mailbox.snapshot, which reads the counter of one event.
    std::vector<std::uint8_t> snapshot() {
        auto* bytes = static_cast<std::uint8_t*>(raw.data());
        return {bytes, bytes + kMailboxSize};
    }
    // The ASSERT leaves only this helper, not the test that called it; the calling test goes on
    // with fewer requests in the ring. The ids given are dropped with the local record, so callers
    // work them out from the counter.
    void postRequests(int count) {
        for (int i = 0; i < count; ++i) {
            MailboxRequest request = requestWithCode(4);
            ASSERT_EQ(mailbox.postRequest(request), MAILBOX_OK) << "request " << i;
        }
    }

    // The name has to be declared before the guard below, whose initializer reads it.
    std::string name = axo::testing::uniqueBlockName();
    axo::testing::RemovedBlock removed{name};  // a killed owner's hold lingers a moment
    SharedMailbox mailbox;
    shm::SharedMemory raw;
};

// Processes meet by mapping the same name, so the exact text is pinned: a change in formatting
// would send them to different blocks.
TEST(MailboxName, IsFormattedFromThePrefix) {
    EXPECT_EQ(mailboxName(kMailboxPrefix), "Vormel-3CA3132D-F26E-4562-9771-91ACF0724E89");
}

// No initMailbox comes first: the getters must work on a block nobody has set up. An owner id of 0
// therefore means untouched, whereas initMailbox leaves -1.
TEST_F(MailboxTest, ANewBlockIsAllZero) {
    auto bytes = snapshot();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(mailbox.getOwnerId(), 0);
    EXPECT_EQ(mailbox.getMailboxMode(), 0);
    EXPECT_EQ(mailbox.getClientCount(), 0);
    EXPECT_EQ(mailbox.isServerReady(), 0);
}

// The fields live in the block and not in the SharedMailbox object, so a view mapped later reads
// what the first one wrote. attachClient returns the raised count: from 1 it gives 2, and the
// first view then reads 2 as well.
TEST_F(MailboxTest, ASecondMappingSeesTheFirstOnesFields) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    mailbox.setOwnerId(1);
    mailbox.setMailboxMode(3);
    mailbox.setClientCount(1);
    mailbox.setServerReady(1);
    MailboxRequest request = requestWithCode(9);
    ASSERT_EQ(mailbox.postRequest(request), MAILBOX_OK);

    SharedMailbox second;
    ASSERT_TRUE(second.map(kMailboxSize, name));
    EXPECT_EQ(second.getOwnerId(), 1);
    EXPECT_EQ(second.getMailboxMode(), 3);
    EXPECT_EQ(second.getClientCount(), 1);
    EXPECT_EQ(second.isServerReady(), 1);
    EXPECT_EQ(second.attachClient(), 2);
    EXPECT_EQ(mailbox.getClientCount(), 2);
    MailboxRequest taken;
    ASSERT_EQ(second.takeRequest(taken), MAILBOX_OK);
    EXPECT_EQ(taken.code(), 9);
    EXPECT_EQ(taken.id(), request.id());
}

TEST_F(MailboxTest, InitClearsTheBlockAndASecondInitIsRefused) {
    // Each field gets a value that differs from the one expected after the init, so a field the
    // init skipped would show.
    block().ownerId = 5;
    block().attachedCount = 7;
    block().replyTags[3] = 44;
    block().highestSlot = 9;
    block().ready = 1;
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    EXPECT_EQ(block().mark, kMailboxMark);
    EXPECT_EQ(block().ownerId, -1);
    EXPECT_EQ(block().attachedCount, 0);
    EXPECT_EQ(block().replyTags[3], 0);
    EXPECT_EQ(block().highestSlot, 0);
    EXPECT_EQ(block().ready, 0);
    // The counter stood at 0 in the new block and comes out as 1, because 0 is not used as an id.
    // An init does not set a used counter back to 1, as the test on owners' sessions shows.
    EXPECT_EQ(block().nextRequestId, 1);

    mailbox.setOwnerId(1);
    postRequests(2);
    // Two requests and an owner id are in place first, so that a refused init which cleared
    // anything would alter the copy.
    auto before = snapshot();
    SharedMailbox other;
    ASSERT_TRUE(other.map(kMailboxSize, name));
    // Even the view that holds the block is refused a second init; holding it is no excuse for
    // wiping a running session.
    EXPECT_EQ(mailbox.initMailbox(), MAILBOX_ALREADY_OWNED);
    EXPECT_EQ(other.initMailbox(), MAILBOX_ALREADY_OWNED);
    EXPECT_EQ(snapshot(), before);

    // Giving up the mark ends the ownership, and only then does the other view's init go through.
    EXPECT_EQ(mailbox.clearMailboxMagic(), MAILBOX_OK);
    EXPECT_EQ(other.isOwnerAlive(), 0);
    EXPECT_EQ(other.initMailbox(), MAILBOX_OK);
}

// Taking the first 60 moves both indexes to 60, so the next hundred fill places 60 to 99 and then
// 0 to 59. Order has to hold across that jump.
TEST_F(MailboxTest, RingHoldsAHundredRequestsInPostingOrder) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    postRequests(60);
    MailboxRequest request;
    for (int i = 0; i < 60; ++i) ASSERT_EQ(mailbox.takeRequest(request), MAILBOX_OK);
    EXPECT_EQ(mailbox.takeRequest(request), MAILBOX_RING_EMPTY);

    // The next hundred wrap round the end of the ring.
    postRequests(100);
    MailboxRequest extra = requestWithCode(4);
    // A refused post must use up no id. Ids 1 to 60 and 61 to 160 are gone by now, so when the
    // same record is accepted after one take it gets 161, not 162.
    EXPECT_EQ(mailbox.postRequest(extra), MAILBOX_RING_FULL);
    EXPECT_EQ(mailbox.getRequestCount(), 100);
    ASSERT_EQ(mailbox.takeRequest(request), MAILBOX_OK);
    EXPECT_EQ(request.id(), 61);
    EXPECT_EQ(mailbox.postRequest(extra), MAILBOX_OK);
    EXPECT_EQ(extra.id(), 161);
    for (int id = 62; id <= 161; ++id) {
        ASSERT_EQ(mailbox.takeRequest(request), MAILBOX_OK);
        EXPECT_EQ(request.id(), id);
    }
}

// Takes a batch that spans the ring's end. Starting at place 97, five requests fill 97, 98, 99, 0
// and 1, so the first batch of three ends exactly at the edge and the second starts at the bottom.
TEST_F(MailboxTest, WaitingRequestsAreTakenTogetherInPostingOrder) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    block().nextRequestId = 10;
    // Both indexes move together because the count is 0: indexes that disagree with the count are
    // treated as garbage and would not be used.
    block().readIndex = block().writeIndex = 97;  // the batch wraps round the ring's end
    postRequests(5);
    std::array<MailboxRequest, 3> three;
    ASSERT_EQ(mailbox.takeRequests(three), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(three[i].id(), 10 + i);
    EXPECT_EQ(mailbox.getRequestCount(), 2);
    // There is room for 16 but only two wait: the call returns how many it took and does not wait
    // for more. On an empty ring it returns 0, where takeRequest reports MAILBOX_RING_EMPTY.
    std::array<MailboxRequest, 16> rest;
    ASSERT_EQ(mailbox.takeRequests(rest), 2);
    EXPECT_EQ(rest[0].id(), 13);
    EXPECT_EQ(rest[1].id(), 14);
    EXPECT_EQ(mailbox.takeRequests(rest), 0);
    // 97 + 5 = 102, which wraps to 2 in a ring of 100.
    EXPECT_EQ(block().readIndex, 2);
}

TEST_F(MailboxTest, RepliesArePostedTogetherUntilTheSlotsRunOut) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    // Ids 1 to 97 land in slots 0 to 96, one below their id, which leaves 97, 98 and 99 free above
    // them.
    for (int id = 1; id <= 97; ++id) ASSERT_EQ(mailbox.postReply(id, replyWithResult(id)), MAILBOX_OK);
    MailboxReply reply;
    ASSERT_EQ(mailbox.takeReply(40, reply), MAILBOX_OK);  // frees slot 39 among the taken ones
    // Read before the batch, so that the later comparison shows the batch moved the counter that
    // sleeping callers watch.
    const std::uint32_t before = mailbox.snapshot(MailboxEvent::ReplyPosted);
    std::array<MailboxReply, 6> replies;
    std::array<SharedMailbox::ReplyToPost, 6> posts;
    for (int i = 0; i < 6; ++i) {
        replies[i] = replyWithResult(1000 + i);
        // Each entry only points at its reply, so the replies array has to stay alive and
        // unchanged until postReplies returns. The call writes the slot it chose into the entry,
        // or -1 when none was left.
        posts[i] = {1000 + i, &replies[i]};
    }
    // Slot 39 and the three above the highest; the last two find none.
    ASSERT_EQ(mailbox.postReplies(posts), 4);
    EXPECT_EQ((std::array{posts[0].slot, posts[1].slot, posts[2].slot, posts[3].slot}), (std::array{39, 97, 98, 99}));
    EXPECT_EQ(posts[4].slot, -1);
    EXPECT_EQ(block().highestSlot, 99);
    EXPECT_NE(mailbox.snapshot(MailboxEvent::ReplyPosted), before);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(mailbox.takeReply(1000 + i, reply), MAILBOX_OK);
        EXPECT_EQ(reply.result(), 1000 + i);
    }
    // A reply that found no slot must leave no trace: its caller sees no reply, not a partial one.
    EXPECT_EQ(mailbox.takeReply(1004, reply), MAILBOX_NO_REPLY);
}

// Callers take their replies without the lock while the server drops stale
// ones and posts new ones into the freed slots: every reply is taken whole
// and at most once, or dropped.
TEST_F(MailboxTest, AReplyTakenWithoutTheLockIsWholeAndTakenOnceWhileOthersAreDropped) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    constexpr int kTakers = 6, kPerTaker = 20000;
    // Every four bytes depend on both id and offset, so a reply mixed from two ids cannot match.
    // Id 2 holds 2 * 31 + 8 = 70 at offset 8, while id 3 holds 101 there.
    auto filled = [](int id) {
        MailboxReply reply;
        for (std::size_t offset = 0; offset + 4 <= MailboxReply::kSize; offset += 4)
            reply.setInt32At(offset, id * 31 + static_cast<int>(offset));
        return reply;
    };
    std::atomic<int> torn{0}, twice{0}, taken{0};
    std::atomic<bool> done{false};
    // Counts the takes of each id, indexed by the id itself. Ids start at 1, hence the extra
    // element.
    std::vector<std::atomic<int>> takes(kTakers * kPerTaker + 1);
    std::thread dropper([&] {
        SharedMailbox server;
        server.map(kMailboxSize, name);
        // Each of the six takers has at most one reply posted at a time and slots fill from the
        // bottom, so looking at the first eight slots reaches them. The tag just read goes along
        // with the drop, naming the reply that is meant, as the slot may have a new one by then.
        while (!done)
            for (int slot = 0; slot < 8; ++slot)
                if (std::int32_t tag = server.replyTagAt(slot)) server.dropReply(slot, tag);
    });
    std::vector<std::thread> takers;
    for (int t = 0; t < kTakers; ++t)
        takers.emplace_back([&, t] {
            SharedMailbox caller;
            caller.map(kMailboxSize, name);
            for (int n = 0; n < kPerTaker; ++n) {
                // Each taker has a range of its own: taker 0 uses 1 to 20000, taker 1 uses 20001
                // to 40000. No id is posted twice, so a second take of one is an error.
                const int id = 1 + t * kPerTaker + n;
                MailboxReply reply = filled(id), out;
                while (caller.postReply(id, reply) != MAILBOX_OK) std::this_thread::yield();
                if (caller.takeReply(id, out) != MAILBOX_OK) continue;  // dropped first
                ++taken;
                if (!std::equal(out.bytes().begin(), out.bytes().end(), reply.bytes().begin())) ++torn;
                // Checks for a double take in two ways: the count catches an id already taken
                // before, and the repeated call catches a reply that is still there after its own
                // taker got it.
                if (takes[static_cast<std::size_t>(id)]++ != 0 || caller.takeReply(id, out) == MAILBOX_OK) ++twice;
            }
        });
    // The takers are joined before the dropper is told to stop, so drops compete with takes for
    // the whole run.
    for (std::thread& taker : takers) taker.join();
    done = true;
    dropper.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(twice, 0);
    // Without this the test would pass even if every reply had been dropped and nothing was
    // compared.
    EXPECT_GT(taken, 0);
}

// The id counter runs through the whole int32 range and steps over 0, the tag of a free reply
// slot. After INT_MAX comes INT_MIN, and after -1 comes 1. A stored 0, as in a block that was not
// initialized, gives 1 first.
TEST_F(MailboxTest, RequestIdsSkipZeroWhenTheyWrap) {
    struct Case { std::int32_t next, first, second; } cases[] = {
        {1, 1, 2}, {INT_MAX, INT_MAX, INT_MIN}, {-1, -1, 1}, {0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        block().nextRequestId = c.next;
        MailboxRequest a = requestWithCode(4), b = requestWithCode(4), out;
        ASSERT_EQ(mailbox.postRequest(a), MAILBOX_OK);
        ASSERT_EQ(mailbox.postRequest(b), MAILBOX_OK);
        EXPECT_EQ(a.id(), c.first);
        EXPECT_EQ(b.id(), c.second);
        // Empties the ring again, so that each case starts with no requests waiting.
        mailbox.takeRequest(out);
        mailbox.takeRequest(out);
    }
}

// A caller of the ended session may still be waiting for its id. If ids started over, the new
// owner's first request would get the same id 1 and the old caller would take a stranger's reply;
// going on from the counter gives it 2.
TEST_F(MailboxTest, RequestIdsGoOnAcrossOwnersSessions) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    MailboxRequest old = requestWithCode(4);
    ASSERT_EQ(mailbox.postRequest(old), MAILBOX_OK);  // its caller waits on
    ASSERT_EQ(mailbox.clearMailboxMagic(), MAILBOX_OK);

    SharedMailbox nextOwner;
    ASSERT_TRUE(nextOwner.map(kMailboxSize, name));
    ASSERT_EQ(nextOwner.initMailbox(), MAILBOX_OK);
    MailboxRequest fresh = requestWithCode(4);
    ASSERT_EQ(nextOwner.postRequest(fresh), MAILBOX_OK);
    EXPECT_EQ(fresh.id(), old.id() + 1);
    // This also depends on the init having emptied the ring: were the old request still there, it
    // would come out here, and the reply below would go to the old id.
    ASSERT_EQ(nextOwner.takeRequest(fresh), MAILBOX_OK);
    ASSERT_EQ(nextOwner.postReply(fresh.id(), replyWithResult(7)), MAILBOX_OK);
    MailboxReply reply;
    EXPECT_EQ(mailbox.takeReply(old.id(), reply), MAILBOX_NO_REPLY);
}

TEST_F(MailboxTest, ReplySlotsFillFromTheBottomAndAreReused) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    // The negative result has to come back as posted, in the reply record, and not be confused
    // with the status that takeReply returns.
    ASSERT_EQ(mailbox.postReply(500, replyWithResult(-100)), MAILBOX_OK);
    EXPECT_EQ(block().replyTags[0], 500);
    // Ids 500 to 599 now fill slots 0 to 99, so the post of 600 is refused until one is taken.
    // Taking 510 frees slot 10, and that is where 600 then goes.
    for (int id = 501; id < 600; ++id) ASSERT_EQ(mailbox.postReply(id, replyWithResult(id)), MAILBOX_OK);
    EXPECT_EQ(block().highestSlot, 99);
    EXPECT_EQ(mailbox.postReply(600, replyWithResult(0)), MAILBOX_NO_FREE_SLOT);

    MailboxReply reply;
    ASSERT_EQ(mailbox.takeReply(510, reply), MAILBOX_OK);
    EXPECT_EQ(reply.result(), 510);
    ASSERT_EQ(mailbox.postReply(600, replyWithResult(600)), MAILBOX_OK);
    EXPECT_EQ(block().replyTags[10], 600);
    ASSERT_EQ(mailbox.takeReply(500, reply), MAILBOX_OK);
    EXPECT_EQ(reply.result(), -100);
}

// Compares the whole block, so a failed look must leave lock words and event counters as they
// were, too. Asking for id 0 must not match one of the many slots whose tag is 0.
TEST_F(MailboxTest, TakingAReplyThatIsNotThereChangesNothing) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    ASSERT_EQ(mailbox.postReply(3, replyWithResult(1)), MAILBOX_OK);
    auto before = snapshot();
    MailboxReply reply;
    EXPECT_EQ(mailbox.takeReply(4, reply), MAILBOX_NO_REPLY);
    EXPECT_EQ(mailbox.takeReply(0, reply), MAILBOX_NO_REPLY);  // 0 tags the free slots
    EXPECT_EQ(snapshot(), before);
}

// The block can be written by other processes, so its indexes are checked before use. Each case
// spoils one field after a good init and then sends one request and one reply through; both must
// arrive as if nothing had happened.
TEST_F(MailboxTest, GarbageIndexesInTheBlockAreNeverUsed) {
    struct Case {
        const char* what;
        std::function<void(MailboxBlock&)> spoil;
    } cases[] = {
        {"read index", [](MailboxBlock& b) { b.readIndex = 1 << 20; }},
        {"write index", [](MailboxBlock& b) { b.writeIndex = -5; }},
        {"count too big", [](MailboxBlock& b) { b.requestCount = 1000; }},
        {"count negative", [](MailboxBlock& b) { b.requestCount = -1; }},
        {"indexes disagree with count", [](MailboxBlock& b) { b.writeIndex = 3; }},
        {"highest slot too big", [](MailboxBlock& b) { b.highestSlot = INT_MAX; }},
        {"highest slot negative", [](MailboxBlock& b) { b.highestSlot = INT_MIN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
        c.spoil(block());
        MailboxRequest request = requestWithCode(4), taken;
        EXPECT_EQ(mailbox.postRequest(request), MAILBOX_OK);
        EXPECT_EQ(mailbox.takeRequest(taken), MAILBOX_OK);
        EXPECT_EQ(taken.id(), request.id());
        EXPECT_EQ(mailbox.takeRequest(taken), MAILBOX_RING_EMPTY);
        EXPECT_EQ(mailbox.postReply(request.id(), replyWithResult(5)), MAILBOX_OK);
        MailboxReply reply;
        EXPECT_EQ(mailbox.takeReply(request.id(), reply), MAILBOX_OK);
        EXPECT_EQ(reply.result(), 5);
        // Ends the session, because the next round's initMailbox would otherwise be refused as
        // already owned.
        mailbox.clearMailboxMagic();
    }
}

TEST_F(MailboxTest, AnOwnerThatDiedLeavesABlockThatANewOwnerTakesOver) {
    axo::testing::ForkedChild owner([&] {
        auto* ownerMailbox = new SharedMailbox;  // held until the process is killed
        return ownerMailbox->map(kMailboxSize, name) && ownerMailbox->initMailbox() == 0 &&
               ownerMailbox->setOwnerId(1) == 0 && ownerMailbox->setClientCount(1) == 0 &&
               ownerMailbox->setMailboxMode(3) == 0;
    });
    ASSERT_TRUE(owner.waitReady());
    // While the child lives it is the owner: this process sees its mode but may not initialize the
    // block.
    EXPECT_EQ(mailbox.isOwnerAlive(), 1);
    EXPECT_EQ(mailbox.initMailbox(), MAILBOX_ALREADY_OWNED);
    EXPECT_EQ(mailbox.getMailboxMode(), 3);

    // A killed process clears nothing, so the mark and fields stay. Whether an owner is alive is
    // therefore not judged by the mark.
    owner.kill();
    EXPECT_EQ(block().mark, kMailboxMark);  // still looks marked, but nobody owns it
    EXPECT_EQ(mailbox.isOwnerAlive(), 0);
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    EXPECT_EQ(mailbox.isOwnerAlive(), 1);
    // The dead owner had written id 1, mode 3 and count 1; the takeover starts from clean fields
    // instead of inheriting them.
    EXPECT_EQ(mailbox.getOwnerId(), -1);
    EXPECT_EQ(mailbox.getMailboxMode(), 0);
    EXPECT_EQ(mailbox.getClientCount(), 0);
}

// One more than INT_MAX would overflow, and a negative count cannot be a real one. Both are
// refused with -1, which no successful attach returns, as those give the raised count.
TEST_F(MailboxTest, ACountThatCannotBeRaisedRefusesTheClient) {
    block().attachedCount = INT_MAX;
    EXPECT_EQ(mailbox.attachClient(), -1);
    block().attachedCount = -3;
    EXPECT_EQ(mailbox.attachClient(), -1);
}

// attach decides by the state of the block: without a living owner the caller becomes the owner,
// with one of the same level it joins as a client, and with one of another level it is turned
// away. The owner counts as number 1, so the first client is 2.
TEST_F(MailboxTest, AnOwnerMarksTheBlockWithItsFieldsAndClientsJoinIt) {
    Membership owner, client, other;
    ASSERT_EQ(mailbox.attach(3, owner), Attachment::Owner);
    EXPECT_EQ(owner.clientNumber, 1);
    EXPECT_EQ(block().mark, kMailboxMark);
    EXPECT_EQ(block().mode, 3);
    EXPECT_EQ(block().ownerId, 1);
    EXPECT_EQ(block().attachedCount, 1);

    SharedMailbox second, third;
    ASSERT_TRUE(second.map(kMailboxSize, name));
    ASSERT_TRUE(third.map(kMailboxSize, name));
    // Copied after both views are mapped, so the comparison covers only the refused attach.
    auto before = snapshot();
    EXPECT_EQ(third.attach(1, other), Attachment::OtherLevel);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(second.attach(3, client), Attachment::Client);
    EXPECT_EQ(client.clientNumber, 2);
    EXPECT_EQ(client.session, owner.session);
    EXPECT_EQ(block().attachedCount, 2);
    EXPECT_TRUE(second.sessionIsLive(client));

    EXPECT_EQ(second.detach(client), MAILBOX_OK);
    EXPECT_EQ(block().attachedCount, 1);
    // release undoes what the owner's attach wrote. The id goes to -1 and not to 0, the same value
    // initMailbox leaves.
    EXPECT_EQ(mailbox.release(), MAILBOX_OK);
    EXPECT_EQ(block().mark, 0u);
    EXPECT_EQ(block().ownerId, -1);
    EXPECT_EQ(block().attachedCount, 0);
    EXPECT_EQ(block().mode, 0);
    EXPECT_EQ(mailbox.isOwnerAlive(), 0);
}

// A client whose mapping went without a detach (its process was killed)
// stays counted only while another client of the session lives.
TEST_F(MailboxTest, TheOwnerCountsOnlyClientsWhoseMappingLives) {
    Membership owner, first, second;
    ASSERT_EQ(mailbox.attach(3, owner), Attachment::Owner);
    SharedMailbox firstView, secondView;
    ASSERT_TRUE(firstView.map(kMailboxSize, name));
    ASSERT_TRUE(secondView.map(kMailboxSize, name));
    ASSERT_EQ(firstView.attach(3, first), Attachment::Client);
    ASSERT_EQ(secondView.attach(3, second), Attachment::Client);
    // Owner and two clients make 3. One vanished client does not lower it, since the other still
    // lives; once both are gone only the owner is left, and the count stored in the block is
    // brought down to 1 as well.
    EXPECT_EQ(mailbox.getLiveClientCount(), 3);
    firstView.close(false);
    EXPECT_EQ(mailbox.getLiveClientCount(), 3);
    secondView.close(false);
    EXPECT_EQ(mailbox.getLiveClientCount(), 1);
    EXPECT_EQ(block().attachedCount, 1);
}

// A membership is tied to the session it was given in. The client still holds one after the owner
// has closed; detaching with it returns 1 and leaves the count alone. Otherwise the late detach
// would lower the next owner's count from 1 to 0.
TEST_F(MailboxTest, AClientOfAnEndedSessionNeverTouchesTheNextOwnersCount) {
    SharedMailbox clientView, nextView;
    ASSERT_TRUE(clientView.map(kMailboxSize, name));
    ASSERT_TRUE(nextView.map(kMailboxSize, name));
    Membership owner, client, next;
    ASSERT_EQ(mailbox.attach(3, owner), Attachment::Owner);
    ASSERT_EQ(clientView.attach(3, client), Attachment::Client);
    ASSERT_EQ(mailbox.release(), MAILBOX_OK);
    EXPECT_FALSE(clientView.sessionIsLive(client));
    EXPECT_EQ(clientView.detach(client), 1);  // the owner closed: nothing to leave
    EXPECT_EQ(block().attachedCount, 0);

    ASSERT_EQ(nextView.attach(3, next), Attachment::Owner);
    EXPECT_NE(next.session, client.session);
    EXPECT_EQ(clientView.detach(client), 1);
    EXPECT_EQ(block().attachedCount, 1);
}

TEST_F(MailboxTest, AJoinerNeverSeesAnOwnerWithoutItsLevel) {
    // Two openers of one level keep opening and closing; neither may ever be
    // refused for another level, which a half-written owner would cause.
    auto openAndClose = [this](int rounds, int& refused) {
        // Each thread opens through its own view, so the two compete as separate participants
        // would.
        SharedMailbox view;
        if (!view.map(kMailboxSize, name)) return;
        for (int i = 0; i < rounds; ++i) {
            Membership member;
            switch (view.attach(2, member)) {
                // What was gained decides how to leave: an owner releases the block and a client
                // detaches. The detach result is ignored, because the owner may have closed in the
                // meantime.
                case Attachment::Owner: view.release(); break;
                case Attachment::Client: view.detach(member); break;
                case Attachment::OtherLevel: ++refused; break;
                case Attachment::Unusable: break;
            }
        }
    };
    // Each thread has its own counter, and the sum is read only after the join, so neither needs
    // to be atomic.
    int refusedA = 0, refusedB = 0;
    std::thread a([&] { openAndClose(3000, refusedA); });
    openAndClose(3000, refusedB);
    a.join();
    EXPECT_EQ(refusedA + refusedB, 0);
}

TEST_F(MailboxTest, ABlockLeftByAnOwnerThatDiedIsTakenOverByTheNextOpener) {
    axo::testing::ForkedChild owner([&] {
        auto* view = new SharedMailbox;  // held until the process is killed
        Membership member;
        return view->map(kMailboxSize, name) && view->attach(3, member) == Attachment::Owner;
    });
    ASSERT_TRUE(owner.waitReady());
    Membership client;
    // This client outlives the owner and stays mapped through the takeover below, so a surviving
    // client must not keep the block from a new owner.
    ASSERT_EQ(mailbox.attach(3, client), Attachment::Client);
    owner.kill();
    EXPECT_FALSE(mailbox.sessionIsLive(client));
    EXPECT_EQ(mailbox.detach(client), 1);

    SharedMailbox next;
    ASSERT_TRUE(next.map(kMailboxSize, name));
    Membership member;
    ASSERT_EQ(next.attach(1, member), Attachment::Owner);  // another level is no matter now
    EXPECT_EQ(block().mode, 1);
    EXPECT_EQ(block().attachedCount, 1);
}

TEST_F(MailboxTest, AWaiterWakesWhenAReplyIsPosted) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    // The counter is read before the first look for the reply. A post that falls between the look
    // and the sleep then differs from seen, and the wait returns at once; read after the look, the
    // counter would already include that post and the waiter would sleep on.
    std::uint32_t seen = mailbox.snapshot(MailboxEvent::ReplyPosted);
    std::thread poster([this] {
        SharedMailbox view;
        ASSERT_TRUE(view.map(kMailboxSize, name));
        ASSERT_EQ(view.postReply(9, replyWithResult(3)), MAILBOX_OK);
    });
    MailboxReply reply;
    while (mailbox.takeReply(9, reply) == MAILBOX_NO_REPLY) {
        mailbox.waitFor(MailboxEvent::ReplyPosted, seen, std::chrono::seconds(30));
        seen = mailbox.snapshot(MailboxEvent::ReplyPosted);
    }
    poster.join();
    EXPECT_EQ(reply.result(), 3);
    EXPECT_NE(mailbox.snapshot(MailboxEvent::ReplyPosted), 0u);  // the counter moved
}

// The reply counter has 7 bits: 128 posts between a caller's snapshot and
// its sleep bring it back to the snapshot's value, its own reply among them.
TEST_F(MailboxTest, ACallerWhoseReplyCameBeforeItsSleepDoesNotSleep) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    const std::uint32_t seen = mailbox.snapshot(MailboxEvent::ReplyPosted);
    SharedMailbox server;
    ASSERT_TRUE(server.map(kMailboxSize, name));
    ASSERT_EQ(server.postReply(7, replyWithResult(1)), MAILBOX_OK);
    // The first post and these 127 make 128, which is 2 to the 7th, so the counter is back where
    // it began. Each of these replies is taken at once, as 127 would not fit in 100 slots.
    for (int i = 0; i < 127; ++i) {
        ASSERT_EQ(server.postReply(100 + i, replyWithResult(0)), MAILBOX_OK);
        MailboxReply other;
        ASSERT_EQ(server.takeReply(100 + i, other), MAILBOX_OK);
    }
    // Makes sure the counter really came round; otherwise the check below would prove nothing.
    ASSERT_EQ(mailbox.snapshot(MailboxEvent::ReplyPosted), seen);
    // The counter says nothing has happened, so only a look for reply 7 itself can keep the caller
    // from sleeping out its time.
    EXPECT_NE(mailbox.waitForReply(7, seen, std::chrono::milliseconds(500)), shm::WaitResult::TimedOut);
}

TEST_F(MailboxTest, LockWordsLeftByAProcessThatDiedAreTakenOver) {
    // The child exists only to supply the pid of a process that has run and is gone.
    axo::testing::ForkedChild dead([] { return true; });
    ASSERT_TRUE(dead.waitReady());
    const int pid = dead.pid();
    dead.kill();
    // Every lock word is set as if that process had died holding it. The calls below must take the
    // locks over rather than wait for a release that cannot come.
    MailboxBlock& b = block();
    for (std::uint32_t* word : {&b.ringLock, &b.replyLock, &b.modeLock, &b.ownerLock, &b.attachedLock,
                                &b.readyLock, &b.markLock})
        *word = SpinRWLock::heldBy(pid);
    Membership owner;
    ASSERT_EQ(mailbox.attach(3, owner), Attachment::Owner);
    MailboxRequest request = requestWithCode(4);
    EXPECT_EQ(mailbox.postRequest(request), MAILBOX_OK);
    EXPECT_EQ(mailbox.release(), MAILBOX_OK);
    // Zero is a free lock, so the locks were not only taken over but let go again.
    EXPECT_EQ(b.ringLock, 0u);
    EXPECT_EQ(b.ownerLock, 0u);
}

// Withdrawing marks a request where it lies and does not pull it out, so the ring's order and
// count are kept and the taker skips it. The caller names both place and id, and the two must
// belong together. Once the request has been taken the answer is MAILBOX_NOT_IN_RING, which tells
// the caller that it came too late.
TEST_F(MailboxTest, AWithdrawnRequestIsSkippableAndOneAlreadyTakenCannotBeWithdrawn) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    MailboxRequest first = requestWithCode(74), second = requestWithCode(4), taken;
    int firstAt = -1, secondAt = -1;
    ASSERT_EQ(mailbox.postRequest(first, &firstAt), MAILBOX_OK);
    ASSERT_EQ(mailbox.postRequest(second, &secondAt), MAILBOX_OK);
    EXPECT_EQ(mailbox.withdrawRequest(secondAt, first.id()), MAILBOX_NOT_IN_RING);  // not its place
    EXPECT_EQ(mailbox.withdrawRequest(firstAt, first.id()), MAILBOX_OK);
    ASSERT_EQ(mailbox.takeRequest(taken), MAILBOX_OK);
    EXPECT_TRUE(taken.isWithdrawn());
    // The mark leaves the low sixteen bits of the code as they were, so those are compared alone.
    EXPECT_EQ(taken.code() & 0xFFFF, 74);  // the rest of the record is as posted
    EXPECT_EQ(mailbox.withdrawRequest(firstAt, first.id()), MAILBOX_NOT_IN_RING);
    ASSERT_EQ(mailbox.takeRequest(taken), MAILBOX_OK);
    EXPECT_FALSE(taken.isWithdrawn());
    EXPECT_EQ(mailbox.withdrawRequest(secondAt, second.id()), MAILBOX_NOT_IN_RING);
}

TEST_F(MailboxTest, AReplyWakesOnlyItsOwnCaller) {
    ASSERT_EQ(mailbox.initMailbox(), MAILBOX_OK);
    // Two callers asleep on the reply word for requests 5 and 6.
    auto sleeper = [this](int id, std::chrono::milliseconds timeout) {
        // The async policy forces a real thread. A deferred call would start only at get(), and
        // the wait for two sleepers below would not end.
        return std::async(std::launch::async, [this, id, timeout] {
            SharedMailbox view;
            if (!view.map(kMailboxSize, name)) return shm::WaitResult::Changed;
            // As a caller does: when the word changed before the sleep began
            // and the reply is not its own, it sleeps on for the time left.
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            for (;;) {
                // Worked out anew in each round, so waking for another caller's reply does not
                // lengthen the total wait.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                const shm::WaitResult result = view.waitForReply(
                    id, view.snapshot(MailboxEvent::ReplyPosted), std::max(left, std::chrono::milliseconds(0)));
                if (result != shm::WaitResult::Changed || view.hasReply(id)) return result;
            }
        });
    };
    auto five = sleeper(5, std::chrono::seconds(30));
    // No reply to 6 is posted, so this timeout ends its wait, while the long one for 5 makes a
    // lost wake-up show as TimedOut.
    auto six = sleeper(6, std::chrono::milliseconds(600));
    // Both asleep: each counts itself in the wake byte.
    auto asleep = [this] { return std::atomic_ref<std::uint8_t>(block().wakeFlags).load() >> 1; };
    while (asleep() != 2) std::this_thread::yield();
    ASSERT_EQ(mailbox.postReply(5, replyWithResult(1)), MAILBOX_OK);
    // Counted asleep a moment before the futex wait itself, a slow caller may
    // find the word already changed: either way it does not sleep on.
    EXPECT_NE(five.get(), shm::WaitResult::TimedOut);
    EXPECT_EQ(six.get(), shm::WaitResult::TimedOut);  // slept on through the other's reply
    // Each sleeper takes itself out of the count again, whether it was woken or timed out.
    EXPECT_EQ(asleep(), 0);
}

// All of these return int, so one table can hold them, and each must report MAILBOX_NOT_MAPPED
// instead of touching memory. attach and sessionIsLive have other return types and are checked
// after the loop.
TEST(MailboxUnmapped, EveryOperationReportsNoBlock) {
    SharedMailbox mailbox;
    MailboxRequest request;
    MailboxReply reply;
    const std::function<int()> operations[] = {
        [&] { return mailbox.getOwnerId(); },        [&] { return mailbox.getMailboxMode(); },
        [&] { return mailbox.getClientCount(); },    [&] { return mailbox.isServerReady(); },
        [&] { return mailbox.getLiveClientCount(); },
        [&] { return mailbox.setOwnerId(1); },       [&] { return mailbox.setMailboxMode(1); },
        [&] { return mailbox.setClientCount(1); },   [&] { return mailbox.setServerReady(1); },
        [&] { return mailbox.attachClient(); },      [&] { return mailbox.initMailbox(); },
        [&] { return mailbox.clearMailboxMagic(); }, [&] { return mailbox.isOwnerAlive(); },
        [&] { return mailbox.postRequest(request); }, [&] { return mailbox.takeRequest(request); },
        [&] { return mailbox.getRequestCount(); },   [&] { return mailbox.postReply(1, reply); },
        [&] { return mailbox.takeReply(1, reply); },
        [&] { return mailbox.takeRequests({&request, 1}); },
        [&] {
            SharedMailbox::ReplyToPost one{1, &reply};
            return mailbox.postReplies({&one, 1});
        },
        [&] { return mailbox.release(); },
        [&] { return mailbox.detach(Membership{2, 1}); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        // The entries have no names, so a failure is traced by its position in the table.
        SCOPED_TRACE(i);
        EXPECT_EQ(operations[i](), MAILBOX_NOT_MAPPED);
    }
    Membership member;
    EXPECT_EQ(mailbox.attach(3, member), Attachment::Unusable);
    EXPECT_FALSE(mailbox.sessionIsLive(member));
}

// Mapping 4096 bytes succeeds, yet the block does not fit in them. The operations must treat such
// a view as unmapped, or they would reach past its end.
TEST(MailboxUnmapped, AViewTooSmallForTheBlockIsNoMailbox) {
    SharedMailbox mailbox;
    ASSERT_TRUE(mailbox.map(4096, axo::testing::uniqueBlockName()));
    EXPECT_EQ(mailbox.getOwnerId(), MAILBOX_NOT_MAPPED);
    EXPECT_EQ(mailbox.initMailbox(), MAILBOX_NOT_MAPPED);
}

// Pins the byte layout that both sides of the mailbox rely on. The value 0x01020304 is stored as
// 04 03 02 01, and -2 is 0xFFFFFFFE, so its first byte is FE. Reads and writes outside the record
// are ignored or give 0.
TEST(MailboxRecords, FieldsAreLittleEndianAtTheirOffsets) {
    MailboxRequest request;
    request.setCode(0x01020304);
    request.setArgument(6, -2);
    request.setArgument(7, 99);  // there is no eighth argument
    EXPECT_EQ(request.bytes()[0], 0x04);
    EXPECT_EQ(request.bytes()[3], 0x01);
    EXPECT_EQ(request.bytes()[36], 0xFE);
    EXPECT_EQ(request.int32At(36), -2);
    EXPECT_EQ(request.argument(7), 0);
    EXPECT_EQ(request.int32At(37), 0);  // would run past the record
    MailboxReply reply;
    reply.setInt32At(200, 42);
    // Output begins four bytes into the reply, so offset 200 of the record is output byte 196.
    EXPECT_EQ(reply.outputBytes()[196], 42);
}

}  // namespace
}  // namespace axo
