#include "hidlib/mailbox/Mailbox.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hidlib/mailbox/MailboxLock.h"
#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

// Ids run 1, 2, ... INT_MAX, INT_MIN, ... -1, 1: 0 never occurs.
std::int32_t idAfter(std::int32_t id) {
    std::uint32_t next = static_cast<std::uint32_t>(id) + 1;
    return static_cast<std::int32_t>(next == 0 ? 1 : next);
}

// Fields of the block that a waiter reads without their lock.
template <typename T>
T loadShared(const T& field) {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_acquire);
}
template <typename T>
void storeShared(T& field, T value) {
    std::atomic_ref<T>(field).store(value, std::memory_order_release);
}

bool isRingPosition(std::int32_t index) { return index >= 0 && index < kRingCapacity; }

// Indexes and count as one consistent ring; anything else was written by a
// process that did not follow the ring's rules.
bool ringIsSane(const MailboxBlock& b) {
    return isRingPosition(b.readIndex) && isRingPosition(b.writeIndex) && b.requestCount >= 0 &&
           b.requestCount <= kRingCapacity &&
           (b.readIndex + b.requestCount) % kRingCapacity == b.writeIndex;
}

void emptyRing(MailboxBlock& b) {
    b.readIndex = 0;
    b.writeIndex = 0;
    storeShared(b.requestCount, 0);
}

// The word that holds the ready byte, the reply counter, the session and the wake byte.
const std::uint32_t* readyWord(const MailboxBlock& b) {
    return reinterpret_cast<const std::uint32_t*>(&b.ready);
}

std::uint32_t readyWordValue(const MailboxBlock& b) {
    return std::atomic_ref<const std::uint32_t>(*readyWord(b)).load(std::memory_order_seq_cst);
}

// The ready word without its wake byte, which sleepers and the server change
// for themselves: a change here is a posted reply or a new owner state.
constexpr std::uint32_t kEventBits = 0x00FFFFFFu;

// Posters of a full ring and the server of an empty one both sleep on the
// request count: they wait for different values of it.
const std::uint32_t* eventWord(const MailboxBlock& b, MailboxEvent event) {
    return event == MailboxEvent::ReplyPosted
               ? readyWord(b)
               : reinterpret_cast<const std::uint32_t*>(&b.requestCount);
}

void wakeWaiters(const std::uint32_t* word) { shm::wakeWord(word, INT_MAX); }

constexpr std::uint8_t kReplyCountMask = 0x7F;
constexpr std::uint8_t kServerSleeps = 0x01;
constexpr std::uint8_t kOneSleeper = 0x02;
constexpr std::uint8_t kSleeperMask = 0xFE;

// Counts a posted reply; true when a caller sleeps on the word and must be woken.
// The counter's change and the sleepers' count meet as in Dekker's pattern:
// either the poster sees the sleeper, or the sleeper sees the changed count.
// One add, not a look and an exchange (which would fetch the word's line
// twice); the rare step past the count's 7 bits is cut back by a second one.
bool countReply(MailboxBlock& b) {
    std::atomic_ref<std::uint8_t> counter(b.replyCounter);
    if (counter.fetch_add(1, std::memory_order_seq_cst) >= kReplyCountMask)
        counter.fetch_and(kReplyCountMask, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return (std::atomic_ref<std::uint8_t>(b.wakeFlags).load(std::memory_order_seq_cst) & kSleeperMask) != 0;
}

// A caller's wake bit: one of 32, from its request id, so that a reply wakes
// its own caller and not every sleeper; 0 for a waiter of any reply.
std::uint32_t wakeBitOf(int requestId) { return 1u << (static_cast<std::uint32_t>(requestId) % 32); }
constexpr std::uint32_t kAnyReply = 0xFFFFFFFFu;

// Counts the caller among the sleepers; false when 127 sleep already.
bool joinSleepers(MailboxBlock& b) {
    std::atomic_ref<std::uint8_t> flags(b.wakeFlags);
    std::uint8_t old = flags.load(std::memory_order_relaxed);
    do {
        if ((old & kSleeperMask) == kSleeperMask) return false;
    } while (!flags.compare_exchange_weak(old, static_cast<std::uint8_t>(old + kOneSleeper),
                                          std::memory_order_seq_cst));
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return true;
}

void leaveSleepers(MailboxBlock& b) {
    std::atomic_ref<std::uint8_t>(b.wakeFlags).fetch_sub(kOneSleeper, std::memory_order_seq_cst);
}

std::int64_t ticksNow() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
constexpr std::chrono::milliseconds kAnswerCounts{100};  // how long a sign of the owner's life counts

std::atomic<PostStepHook> postStepHook{nullptr};

void reachPostStep(PostStep step) {
    if (PostStepHook hook = postStepHook.load(std::memory_order_relaxed)) hook(step);
}

int highestSlotOf(const MailboxBlock& b) {
    return std::clamp(b.highestSlot, 0, kReplySlotCount - 1);
}

// A slot's tag, read without a lock; 0 for a slot out of range.
std::int32_t tagAt(const MailboxBlock& b, int slot) {
    return slot >= 0 && slot < kReplySlotCount ? loadShared(b.replyTags[slot]) : 0;
}

// The first slot up to `highest` (the highest in use, as read from the
// block) tagged `tag`; -1 when none.
int findSlot(const MailboxBlock& b, std::int32_t tag, int highest) {
    highest = std::clamp(highest, 0, kReplySlotCount - 1);
    for (int slot = 0; slot <= highest; ++slot)
        if (tagAt(b, slot) == tag) return slot;
    return -1;
}

// Frees the slot if it still holds the reply tagged `tag`: its caller and a
// server dropping stale replies may both try, and only one succeeds.
bool freeSlotOf(MailboxBlock& b, int slot, std::int32_t tag) {
    return std::atomic_ref<std::int32_t>(b.replyTags[slot])
        .compare_exchange_strong(tag, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
}

}  // namespace

std::string mailboxName(std::string_view prefix) {
    std::string text(prefix);
    int length = std::snprintf(nullptr, 0, kMailboxNameFormat, text.c_str());
    std::string name(static_cast<std::size_t>(length), '\0');
    std::snprintf(name.data(), name.size() + 1, kMailboxNameFormat, text.c_str());
    return name;
}

std::string processMailboxName() {
    const char* prefix = std::getenv("AXO_MAILBOX_PREFIX");
    return mailboxName(prefix && *prefix ? prefix : kMailboxPrefix);
}

void setPostStepHook(PostStepHook hook) { postStepHook.store(hook); }

SharedMailbox& processMailbox() {
    static SharedMailbox mailbox;
    return mailbox;
}

bool SharedMailbox::map(std::size_t size, std::string_view name) {
    if (memory_.isMapped()) return true;
    close(false);
    error_ = memory_.map(name, size);
    if (error_ != 0) return close(true);
    return true;
}

bool SharedMailbox::close(bool yield) {
    memory_.flush();
    memory_.unmap();
    if (yield) shm::yieldProcessor();
    return false;
}

MailboxBlock* SharedMailbox::block() const {
    if (!memory_.isMapped() || memory_.size() < sizeof(MailboxBlock)) return nullptr;
    return static_cast<MailboxBlock*>(memory_.data());
}

// One aligned field needs no lock to be read whole; its lock keeps the
// changes of its group in one piece, and a read lock would name no holder.
int SharedMailbox::readField(std::int32_t MailboxBlock::*field, std::uint32_t MailboxBlock::*) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    return loadShared(b->*field);
}

int SharedMailbox::writeField(std::int32_t MailboxBlock::*field,
                              std::uint32_t MailboxBlock::*lock, int value) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->*lock);
    if (!held) return MAILBOX_BUSY;
    storeShared(b->*field, value);
    return MAILBOX_OK;
}

int SharedMailbox::getOwnerId() { return readField(&MailboxBlock::ownerId, &MailboxBlock::ownerLock); }
int SharedMailbox::getMailboxMode() { return readField(&MailboxBlock::mode, &MailboxBlock::modeLock); }
int SharedMailbox::getClientCount() {
    return readField(&MailboxBlock::attachedCount, &MailboxBlock::attachedLock);
}
int SharedMailbox::setOwnerId(int value) {
    return writeField(&MailboxBlock::ownerId, &MailboxBlock::ownerLock, value);
}
int SharedMailbox::setMailboxMode(int value) {
    return writeField(&MailboxBlock::mode, &MailboxBlock::modeLock, value);
}
int SharedMailbox::setClientCount(int value) {
    return writeField(&MailboxBlock::attachedCount, &MailboxBlock::attachedLock, value);
}

int SharedMailbox::isServerReady() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    return loadShared(b->ready) != 0 ? 1 : 0;
}

int SharedMailbox::setServerReady(int value) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    {
        WriteLocked held(b->readyLock);
        if (!held) return MAILBOX_BUSY;
        storeShared(b->ready, static_cast<std::uint8_t>(value));
    }
    wakeWaiters(readyWord(*b));
    return MAILBOX_OK;
}

int SharedMailbox::attachClient() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->attachedLock);
    if (!held || b->attachedCount < 0 || b->attachedCount == INT_MAX) return MAILBOX_NOT_MAPPED;
    storeShared(b->attachedCount, b->attachedCount + 1);
    return b->attachedCount;
}

int SharedMailbox::initMailbox() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked markHeld(b->markLock);
    if (!markHeld) return MAILBOX_BUSY;
    // A mark without a live owner is what an owner that died leaves behind.
    bool marked = b->mark == kMailboxMark;
    if ((marked && memory_.holdsOwnership()) || !memory_.claimOwnership())
        return MAILBOX_ALREADY_OWNED;
    if (!clearForNewOwner(*b)) {
        memory_.releaseOwnership();
        return MAILBOX_BUSY;
    }
    storeShared(b->mark, kMailboxMark);
    return MAILBOX_OK;
}

bool SharedMailbox::clearForNewOwner(MailboxBlock& b) {
    {
        WriteLocked held(b.ringLock);
        if (!held) return false;
        emptyRing(b);
        // Ids go on from the last session, so that a client still waiting for
        // a reply of an earlier owner never takes a reply meant for another.
        if (b.nextRequestId == 0) b.nextRequestId = 1;
    }
    {
        WriteLocked held(b.replyLock);
        if (!held) return false;
        for (std::int32_t& tag : b.replyTags) storeShared(tag, 0);
        storeShared(b.highestSlot, 0);
    }
    if (writeField(&MailboxBlock::mode, &MailboxBlock::modeLock, 0) != MAILBOX_OK ||
        writeField(&MailboxBlock::ownerId, &MailboxBlock::ownerLock, -1) != MAILBOX_OK ||
        writeField(&MailboxBlock::attachedCount, &MailboxBlock::attachedLock, 0) != MAILBOX_OK)
        return false;
    // An earlier server's sleep mark: every post would make a needless wake.
    std::atomic_ref<std::uint8_t>(b.wakeFlags).fetch_and(static_cast<std::uint8_t>(~kServerSleeps));
    WriteLocked held(b.readyLock);
    if (!held) return false;
    storeShared(b.ready, std::uint8_t{0});
    return true;
}

void SharedMailbox::beginSession(MailboxBlock& b) {
    std::uint8_t session = static_cast<std::uint8_t>(b.session + 1);
    storeShared(b.session, session != 0 ? session : std::uint8_t{1});
}

bool SharedMailbox::markForOwner(MailboxBlock& b, int level) {
    if (setMailboxMode(level) != MAILBOX_OK || setOwnerId(1) != MAILBOX_OK || setClientCount(1) != MAILBOX_OK)
        return false;
    storeShared(b.mark, kMailboxMark);
    return true;
}

bool SharedMailbox::ownedBySession(const MailboxBlock& b, std::uint16_t session) const {
    return loadShared(b.mark) == kMailboxMark && session != 0 && loadShared(b.session) == session &&
           memory_.ownerAlive();
}

int SharedMailbox::joinOwner(int level) {
    if (getMailboxMode() != level) return -1;
    int number = attachClient();
    if (number == 1) setClientCount(0);  // an owned block always counts its owner
    return number >= 2 ? number : 0;
}

Attachment SharedMailbox::attach(int level, Membership& member) {
    MailboxBlock* b = block();
    if (!b) return Attachment::Unusable;
    WriteLocked markHeld(b->markLock);
    if (!markHeld) return Attachment::Unusable;
    if (b->mark == kMailboxMark && memory_.ownerAlive()) {
        int number = joinOwner(level);
        if (number < 0) return Attachment::OtherLevel;
        if (number == 0) return Attachment::Unusable;
        // The membership lets the owner tell a client's death from its stay.
        if (!memory_.holdMembership(b->session)) {
            lowerClientCount(*b);
            return Attachment::Unusable;
        }
        member = {number, b->session};
        return Attachment::Client;
    }
    // Unmarked, or marked by an owner that died. The ended session's clients
    // are served no more: their posts are refused from the new session on,
    // and those waiting for a reply look again (wakeWaiters).
    if (!memory_.claimOwnership()) return Attachment::Unusable;
    beginSession(*b);
    if (!clearForNewOwner(*b) || !markForOwner(*b, level)) {
        storeShared(b->mark, 0u);
        memory_.releaseOwnership();
        wakeWaiters(readyWord(*b));
        return Attachment::Unusable;
    }
    member = {1, b->session};
    wakeWaiters(readyWord(*b));
    return Attachment::Owner;
}

int SharedMailbox::detach(const Membership& member) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked markHeld(b->markLock);
    memory_.dropMembership();
    if (!markHeld) return MAILBOX_BUSY;
    if (!ownedBySession(*b, member.session)) return 1;
    return lowerClientCount(*b) ? MAILBOX_OK : MAILBOX_BUSY;
}

bool SharedMailbox::lowerClientCount(MailboxBlock& b) {
    WriteLocked held(b.attachedLock);
    if (!held) return false;
    if (b.attachedCount > 1) storeShared(b.attachedCount, b.attachedCount - 1);
    return true;
}

int SharedMailbox::getLiveClientCount() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    // Under the mark's lock no client is between its count and its membership.
    WriteLocked markHeld(b->markLock);
    if (!markHeld) return MAILBOX_BUSY;
    WriteLocked held(b->attachedLock);
    if (!held) return MAILBOX_BUSY;
    if (b->attachedCount > 1 && !memory_.othersAreMembers(loadShared(b->session)))
        storeShared(b->attachedCount, 1);  // every client counted has died
    return b->attachedCount;
}

int SharedMailbox::release() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    int result = MAILBOX_OK;
    {
        // Given up whatever happens: a lock held too long keeps a field
        // stale, which the next owner clears, but never the ownership.
        WriteLocked markHeld(b->markLock);
        for (int written : {setOwnerId(-1), setClientCount(0), setMailboxMode(0), setServerReady(0)})
            if (written != MAILBOX_OK) result = written;
        if (markHeld)
            storeShared(b->mark, 0u);
        else
            result = MAILBOX_BUSY;
        memory_.releaseOwnership();
    }
    wakeWaiters(readyWord(*b));  // waiting clients look again and find no owner
    return result;
}

bool SharedMailbox::sessionIsLive(const Membership& member) {
    MailboxBlock* b = block();
    if (!b) return false;
    WriteLocked markHeld(b->markLock);
    return markHeld && ownedBySession(*b, member.session);
}

std::uint16_t SharedMailbox::currentSession() const {
    MailboxBlock* b = block();
    return b ? loadShared(b->session) : 0;
}

std::uint32_t SharedMailbox::snapshot(MailboxEvent event) {
    MailboxBlock* b = block();
    if (!b) return 0;
    // Sleepers coming and going change only the wake byte, which is left out.
    return event == MailboxEvent::ReplyPosted ? readyWordValue(*b) & kEventBits
                                              : static_cast<std::uint32_t>(loadShared(b->requestCount));
}

shm::WaitResult SharedMailbox::waitFor(MailboxEvent event, std::uint32_t seen,
                                       std::chrono::nanoseconds timeout) {
    MailboxBlock* b = block();
    if (!b) return shm::WaitResult::Changed;
    if (event == MailboxEvent::ReplyPosted) return waitForReply(0, seen, timeout);
    return shm::waitOnWord(eventWord(*b, event), seen, timeout);
}

shm::WaitResult SharedMailbox::waitForReply(int requestId, std::uint32_t seen,
                                            std::chrono::nanoseconds timeout) {
    MailboxBlock* b = block();
    if (!b) return shm::WaitResult::Changed;
    // 127 sleepers already: this one looks again soon instead.
    if (!joinSleepers(*b))
        return shm::waitOnWord(readyWord(*b), seen, std::min<std::chrono::nanoseconds>(timeout, std::chrono::milliseconds(1)));
    // Counted among the sleepers now, so a reply posted from here on wakes
    // this caller; one posted since the snapshot moved the counter, and a
    // state change moved the rest of the word. The counter has 7 bits, so
    // 128 posts bring it back to the snapshot: the caller's own reply is
    // looked for as well.
    std::uint32_t now = readyWordValue(*b);
    shm::WaitResult result = shm::WaitResult::Changed;
    if (((now ^ seen) & kEventBits) == 0 && (requestId == 0 || !hasReply(requestId)))
        result = shm::waitOnWordBits(readyWord(*b), now, timeout,
                                     requestId != 0 ? wakeBitOf(requestId) : kAnyReply);
    leaveSleepers(*b);
    return result;
}

void SharedMailbox::waitForRequest(std::chrono::nanoseconds timeout) {
    MailboxBlock* b = block();
    if (!b) return;
    std::atomic_ref<std::uint8_t> flags(b->wakeFlags);
    flags.fetch_or(kServerSleeps, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A post after the mark wakes us; one before it is seen here, and one
    // between this look and the sleep fails the sleep (the count is no
    // longer 0). The mark is ours alone to clear, once awake.
    if (loadShared(b->requestCount) == 0) shm::waitOnWord(eventWord(*b, MailboxEvent::RequestPosted), 0, timeout);
    flags.fetch_and(static_cast<std::uint8_t>(~kServerSleeps), std::memory_order_seq_cst);
}

bool SharedMailbox::hasRequest() const {
    MailboxBlock* b = block();
    return b && loadShared(b->requestCount) != 0;
}

bool SharedMailbox::hasReply(int requestId) const {
    MailboxBlock* b = block();
    return b && requestId != 0 && replySlotOf(*b, requestId) >= 0;
}

int SharedMailbox::replySlotOf(const MailboxBlock& b, int requestId) const {
    const int hint = replyHint_.load(std::memory_order_relaxed);
    return tagAt(b, hint) == requestId ? hint : findSlot(b, requestId, loadShared(b.highestSlot));
}

void SharedMailbox::wakeAll(MailboxEvent event) {
    if (MailboxBlock* b = block()) wakeWaiters(eventWord(*b, event));
}

int SharedMailbox::clearMailboxMagic() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->markLock);
    if (held) storeShared(b->mark, 0u);
    memory_.releaseOwnership();
    return held ? MAILBOX_OK : MAILBOX_BUSY;
}

int SharedMailbox::isOwnerAlive() {
    if (!block()) return MAILBOX_NOT_MAPPED;
    return memory_.ownerAlive() ? 1 : 0;
}

int SharedMailbox::isOwnerAnswering() {
    if (!block()) return MAILBOX_NOT_MAPPED;
    const auto counts = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kAnswerCounts).count();
    if (ticksNow() - ownerSeenAt_.load(std::memory_order_relaxed) < counts) return 1;
    if (isOwnerAlive() != 1) return 0;
    noteOwnerAnswered();
    return 1;
}

void SharedMailbox::noteOwnerAnswered() { ownerSeenAt_.store(ticksNow(), std::memory_order_relaxed); }

void SharedMailbox::noteOwnerAnswered(std::chrono::steady_clock::time_point callStart) {
    ownerSeenAt_.store(callStart.time_since_epoch().count(), std::memory_order_relaxed);
}

int SharedMailbox::postRequest(MailboxRequest& request, int* position, std::uint16_t session) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    {
        WriteLocked held(b->ringLock);
        if (!held) return MAILBOX_BUSY;
        // A new owner raises the session before it empties the ring under
        // this lock: a request of the ended session is refused here, or
        // emptied with the ring.
        if (session != 0 && loadShared(b->session) != session) return MAILBOX_SESSION_OVER;
        if (!ringIsSane(*b)) emptyRing(*b);
        if (b->requestCount == kRingCapacity) return MAILBOX_RING_FULL;
        std::int32_t id = b->nextRequestId != 0 ? b->nextRequestId : 1;
        request.setId(id);
        b->nextRequestId = idAfter(id);
        std::memcpy(b->ring[b->writeIndex], request.bytes().data(), MailboxRequest::kSize);
        if (position) *position = b->writeIndex;
        b->writeIndex = (b->writeIndex + 1) % kRingCapacity;
        storeShared(b->requestCount, b->requestCount + 1);
    }
    // Only the server waits for an empty ring to fill, and only while it has
    // marked itself asleep: a busy server costs the poster no system call.
    // The mark and the count meet as in Dekker's pattern: the server sees
    // this request, or this post sees the mark. Every post that sees it
    // wakes, whether or not the ring was empty, and only the server clears
    // it: a poster preempted before its wake (or one whose wake came before
    // the server's sleep) then never leaves a sleeping server unmarked for
    // the posts after it.
    reachPostStep(PostStep::CountRaised);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (std::atomic_ref<std::uint8_t>(b->wakeFlags).load(std::memory_order_seq_cst) & kServerSleeps) {
        reachPostStep(PostStep::MarkRead);
        wakeWaiters(eventWord(*b, MailboxEvent::RequestPosted));
    }
    return MAILBOX_OK;
}

int SharedMailbox::withdrawRequest(int position, int requestId) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    if (!isRingPosition(position) || requestId == 0) return MAILBOX_NOT_IN_RING;
    WriteLocked held(b->ringLock);
    if (!held) return MAILBOX_BUSY;
    if (!ringIsSane(*b)) return MAILBOX_NOT_IN_RING;
    // Still waiting in the ring: between the oldest request and the next place.
    const int age = (position - b->readIndex + kRingCapacity) % kRingCapacity;
    MailboxRequest there;
    std::memcpy(there.bytes().data(), b->ring[position], MailboxRequest::kSize);
    if (age >= b->requestCount || there.id() != requestId) return MAILBOX_NOT_IN_RING;
    b->ring[position][MailboxRequest::kWithdrawnByte] |= MailboxRequest::kWithdrawnMark;
    return MAILBOX_OK;
}

int SharedMailbox::takeRequest(MailboxRequest& request) {
    int taken = takeRequests({&request, 1});
    return taken == 0 ? MAILBOX_RING_EMPTY : taken < 0 ? taken : MAILBOX_OK;
}

int SharedMailbox::takeRequests(std::span<MailboxRequest> out) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    bool wasFull = false;
    int taken = 0;
    {
        WriteLocked held(b->ringLock);
        if (!held) return MAILBOX_BUSY;
        if (!ringIsSane(*b)) emptyRing(*b);
        wasFull = b->requestCount == kRingCapacity;
        taken = std::min(b->requestCount, static_cast<int>(out.size()));
        for (int i = 0; i < taken; ++i) {
            std::memcpy(out[i].bytes().data(), b->ring[b->readIndex], MailboxRequest::kSize);
            b->readIndex = (b->readIndex + 1) % kRingCapacity;
        }
        if (taken > 0) storeShared(b->requestCount, b->requestCount - taken);
    }
    if (wasFull && taken > 0) wakeWaiters(eventWord(*b, MailboxEvent::RingSpace));  // only a poster of a full ring waits
    return taken;
}

int SharedMailbox::getRequestCount() {
    return readField(&MailboxBlock::requestCount, &MailboxBlock::ringLock);
}

int SharedMailbox::postReply(int requestId, const MailboxReply& reply, int* usedSlot) {
    ReplyToPost one{requestId, &reply};
    int posted = postReplies({&one, 1});
    if (posted < 0) return posted;
    if (posted == 0) return MAILBOX_NO_FREE_SLOT;
    if (usedSlot) *usedSlot = one.slot;
    return MAILBOX_OK;
}

int SharedMailbox::postReplies(std::span<ReplyToPost> replies) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    int posted = 0;
    std::uint32_t wakeBits = 0;
    {
        WriteLocked held(b->replyLock);
        if (!held) return MAILBOX_BUSY;
        int highest = highestSlotOf(*b);
        for (ReplyToPost& next : replies) {
            int slot = findSlot(*b, 0, highest);
            if (slot < 0) slot = highest + 1;
            if (slot >= kReplySlotCount) break;
            highest = std::max(slot, highest);
            std::memcpy(b->replies[slot], next.reply->bytes().data(), MailboxReply::kSize);
            storeShared(b->replyTags[slot], next.requestId);  // after the reply: a look without the lock may see the tag
            next.slot = slot;
            wakeBits |= wakeBitOf(next.requestId);
            ++posted;
        }
        // Written only when it changes, so that callers reading it keep their copy of its line.
        if (b->highestSlot != highest) storeShared(b->highestSlot, highest);
    }
    if (posted > 0 && countReply(*b)) shm::wakeWordBits(readyWord(*b), wakeBits);
    return posted;
}

std::int32_t SharedMailbox::replyTagAt(int slot) const {
    MailboxBlock* b = block();
    if (!b || slot < 0 || slot >= kReplySlotCount) return 0;
    return loadShared(b->replyTags[slot]);
}

int SharedMailbox::dropReply(int slot, std::int32_t tag) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    if (slot < 0 || slot >= kReplySlotCount || tag == 0) return MAILBOX_NO_REPLY;
    WriteLocked held(b->replyLock);
    if (!held) return MAILBOX_BUSY;
    // Its caller may be taking it at this moment: only one of the two frees it.
    return freeSlotOf(*b, slot, tag) ? MAILBOX_OK : MAILBOX_NO_REPLY;
}

int SharedMailbox::takeReply(int requestId, MailboxReply& reply) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    if (requestId == 0) return MAILBOX_NO_REPLY;  // 0 tags a free slot, never a reply
    const int slot = replySlotOf(*b, requestId);
    if (slot < 0) return MAILBOX_NO_REPLY;
    // The tag was read with acquire, so the reply written before it is seen.
    // A server that drops the reply meanwhile may reuse the slot; freeing
    // succeeds only while the tag still names the request (ids are never
    // reused), so a copy that may be torn is never returned.
    std::memcpy(reply.bytes().data(), b->replies[slot], MailboxReply::kSize);
    if (!freeSlotOf(*b, slot, requestId)) return MAILBOX_NO_REPLY;  // dropped meanwhile
    replyHint_.store(slot, std::memory_order_relaxed);
    return MAILBOX_OK;
}

}  // namespace axo
