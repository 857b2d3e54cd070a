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

// The word that holds the ready byte, the reply counter and the session.
const std::uint32_t* readyWord(const MailboxBlock& b) {
    return reinterpret_cast<const std::uint32_t*>(&b.ready);
}

std::uint32_t readyWordValue(const MailboxBlock& b) {
    return std::uint32_t{loadShared(b.ready)} | std::uint32_t{loadShared(b.replyCounter)} << 8 |
           std::uint32_t{loadShared(b.session)} << 16;
}

// Posters of a full ring and the server of an empty one both sleep on the
// request count: they wait for different values of it.
const std::uint32_t* eventWord(const MailboxBlock& b, MailboxEvent event) {
    return event == MailboxEvent::ReplyPosted
               ? readyWord(b)
               : reinterpret_cast<const std::uint32_t*>(&b.requestCount);
}

void wakeWaiters(const std::uint32_t* word) { shm::wakeWord(word, INT_MAX); }

constexpr std::uint8_t kReplyCountMask = 0x7F;
constexpr std::uint8_t kSomeoneWaits = 0x80;

// Counts a posted reply; true when a waiter sleeps on the word and must be woken.
bool countReply(MailboxBlock& b) {
    std::atomic_ref<std::uint8_t> counter(b.replyCounter);
    std::uint8_t old = counter.load(std::memory_order_relaxed);
    while (!counter.compare_exchange_weak(old, static_cast<std::uint8_t>((old + 1) & kReplyCountMask),
                                          std::memory_order_seq_cst)) {
    }
    return (old & kSomeoneWaits) != 0;
}

int highestSlotOf(const MailboxBlock& b) {
    return std::clamp(b.highestSlot, 0, kReplySlotCount - 1);
}

// The slot of the reply tagged `tag` among the slots in use; -1 when none.
int findSlot(const MailboxBlock& b, std::int32_t tag) {
    const int highest = highestSlotOf(b);
    for (int slot = 0; slot <= highest; ++slot)
        if (b.replyTags[slot] == tag) return slot;
    return -1;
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

int SharedMailbox::readField(std::int32_t MailboxBlock::*field,
                             std::uint32_t MailboxBlock::*lock) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    ReadLocked held(b->*lock);
    return b->*field;
}

int SharedMailbox::writeField(std::int32_t MailboxBlock::*field,
                              std::uint32_t MailboxBlock::*lock, int value) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->*lock);
    b->*field = value;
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
    ReadLocked held(b->readyLock);
    return b->ready != 0 ? 1 : 0;
}

int SharedMailbox::setServerReady(int value) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    {
        WriteLocked held(b->readyLock);
        storeShared(b->ready, static_cast<std::uint8_t>(value));
    }
    wakeWaiters(readyWord(*b));
    return MAILBOX_OK;
}

int SharedMailbox::attachClient() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->attachedLock);
    if (b->attachedCount < 0 || b->attachedCount == INT_MAX) return MAILBOX_NOT_MAPPED;
    return ++b->attachedCount;
}

int SharedMailbox::initMailbox() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked markHeld(b->markLock);
    // A mark without a live owner is what an owner that died leaves behind.
    bool marked = b->mark == kMailboxMark;
    if ((marked && memory_.holdsOwnership()) || !memory_.claimOwnership())
        return MAILBOX_ALREADY_OWNED;
    clearForNewOwner(*b);
    b->mark = kMailboxMark;
    return MAILBOX_OK;
}

void SharedMailbox::clearForNewOwner(MailboxBlock& b) {
    {
        WriteLocked held(b.ringLock);
        emptyRing(b);
        // Ids go on from the last session, so that a client still waiting for
        // a reply of an earlier owner never takes a reply meant for another.
        if (b.nextRequestId == 0) b.nextRequestId = 1;
    }
    {
        WriteLocked held(b.replyLock);
        std::fill(std::begin(b.replyTags), std::end(b.replyTags), 0);
        b.highestSlot = 0;
    }
    {
        WriteLocked held(b.modeLock);
        b.mode = 0;
    }
    {
        WriteLocked held(b.ownerLock);
        b.ownerId = -1;
    }
    {
        WriteLocked held(b.attachedLock);
        b.attachedCount = 0;
    }
    WriteLocked held(b.readyLock);
    storeShared(b.ready, std::uint8_t{0});
}

void SharedMailbox::markForOwner(MailboxBlock& b, int level) {
    setMailboxMode(level);
    setOwnerId(1);
    setClientCount(1);
    std::uint16_t session = static_cast<std::uint16_t>(b.session + 1);
    storeShared(b.session, session != 0 ? session : std::uint16_t{1});
    b.mark = kMailboxMark;
}

bool SharedMailbox::ownedBySession(const MailboxBlock& b, std::uint16_t session) const {
    return b.mark == kMailboxMark && session != 0 && b.session == session && memory_.ownerAlive();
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
    if (b->mark == kMailboxMark && memory_.ownerAlive()) {
        int number = joinOwner(level);
        if (number < 0) return Attachment::OtherLevel;
        if (number == 0) return Attachment::Unusable;
        member = {number, b->session};
        return Attachment::Client;
    }
    // Unmarked, or marked by an owner that died.
    if (!memory_.claimOwnership()) return Attachment::Unusable;
    clearForNewOwner(*b);
    markForOwner(*b, level);
    member = {1, b->session};
    return Attachment::Owner;
}

int SharedMailbox::detach(const Membership& member) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked markHeld(b->markLock);
    if (!ownedBySession(*b, member.session)) return 1;
    WriteLocked held(b->attachedLock);
    if (b->attachedCount > 1) --b->attachedCount;
    return MAILBOX_OK;
}

int SharedMailbox::release() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    {
        WriteLocked markHeld(b->markLock);
        setOwnerId(-1);
        setClientCount(0);
        setMailboxMode(0);
        setServerReady(0);
        b->mark = 0;
        memory_.releaseOwnership();
    }
    wakeWaiters(readyWord(*b));  // waiting clients look again and find no owner
    return MAILBOX_OK;
}

bool SharedMailbox::sessionIsLive(const Membership& member) {
    MailboxBlock* b = block();
    if (!b) return false;
    ReadLocked markHeld(b->markLock);
    return ownedBySession(*b, member.session);
}

std::uint32_t SharedMailbox::snapshot(MailboxEvent event) {
    MailboxBlock* b = block();
    if (!b) return 0;
    return event == MailboxEvent::ReplyPosted ? readyWordValue(*b)
                                              : static_cast<std::uint32_t>(loadShared(b->requestCount));
}

void SharedMailbox::waitFor(MailboxEvent event, std::uint32_t seen,
                            std::chrono::nanoseconds timeout) {
    MailboxBlock* b = block();
    if (!b) return;
    if (event == MailboxEvent::ReplyPosted) {
        // Tells the next poster to wake us; a reply posted since the snapshot
        // changed the word, and then the wait returns at once.
        std::atomic_ref<std::uint8_t>(b->replyCounter).fetch_or(kSomeoneWaits, std::memory_order_seq_cst);
        seen |= std::uint32_t{kSomeoneWaits} << 8;
    }
    shm::waitOnWord(eventWord(*b, event), seen, timeout);
}

void SharedMailbox::wakeAll(MailboxEvent event) {
    if (MailboxBlock* b = block()) wakeWaiters(eventWord(*b, event));
}

int SharedMailbox::clearMailboxMagic() {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    WriteLocked held(b->markLock);
    b->mark = 0;
    memory_.releaseOwnership();
    return MAILBOX_OK;
}

int SharedMailbox::isOwnerAlive() {
    if (!block()) return MAILBOX_NOT_MAPPED;
    return memory_.ownerAlive() ? 1 : 0;
}

int SharedMailbox::postRequest(MailboxRequest& request) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    bool wasEmpty = false;
    {
        WriteLocked held(b->ringLock);
        if (!ringIsSane(*b)) emptyRing(*b);
        if (b->requestCount == kRingCapacity) return MAILBOX_RING_FULL;
        wasEmpty = b->requestCount == 0;
        std::int32_t id = b->nextRequestId != 0 ? b->nextRequestId : 1;
        request.setId(id);
        b->nextRequestId = idAfter(id);
        std::memcpy(b->ring[b->writeIndex], request.bytes().data(), MailboxRequest::kSize);
        b->writeIndex = (b->writeIndex + 1) % kRingCapacity;
        storeShared(b->requestCount, b->requestCount + 1);
    }
    // Only the server waits for an empty ring to fill, and it takes every
    // request before it sleeps again.
    if (wasEmpty) wakeWaiters(eventWord(*b, MailboxEvent::RequestPosted));
    return MAILBOX_OK;
}

int SharedMailbox::takeRequest(MailboxRequest& request) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    bool wasFull = false;
    {
        WriteLocked held(b->ringLock);
        if (!ringIsSane(*b)) emptyRing(*b);
        if (b->requestCount == 0) return MAILBOX_RING_EMPTY;
        std::memcpy(request.bytes().data(), b->ring[b->readIndex], MailboxRequest::kSize);
        b->readIndex = (b->readIndex + 1) % kRingCapacity;
        wasFull = b->requestCount == kRingCapacity;
        storeShared(b->requestCount, b->requestCount - 1);
    }
    if (wasFull) wakeWaiters(eventWord(*b, MailboxEvent::RingSpace));  // only a poster of a full ring waits
    return MAILBOX_OK;
}

int SharedMailbox::getRequestCount() {
    return readField(&MailboxBlock::requestCount, &MailboxBlock::ringLock);
}

int SharedMailbox::postReply(int requestId, const MailboxReply& reply, int* usedSlot) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    bool someoneWaits = false;
    {
        WriteLocked held(b->replyLock);
        const int highest = highestSlotOf(*b);
        int slot = findSlot(*b, 0);
        if (slot < 0) slot = highest + 1;
        if (slot >= kReplySlotCount) return MAILBOX_NO_FREE_SLOT;
        b->highestSlot = std::max(slot, highest);
        b->replyTags[slot] = requestId;
        std::memcpy(b->replies[slot], reply.bytes().data(), MailboxReply::kSize);
        someoneWaits = countReply(*b);
        if (usedSlot) *usedSlot = slot;
    }
    if (someoneWaits) wakeWaiters(readyWord(*b));
    return MAILBOX_OK;
}

int SharedMailbox::takeReply(int requestId, MailboxReply& reply) {
    MailboxBlock* b = block();
    if (!b) return MAILBOX_NOT_MAPPED;
    if (requestId == 0) return MAILBOX_NO_REPLY;  // 0 tags a free slot, never a reply
    WriteLocked held(b->replyLock);
    int slot = findSlot(*b, requestId);
    if (slot < 0) return MAILBOX_NO_REPLY;
    std::memcpy(reply.bytes().data(), b->replies[slot], MailboxReply::kSize);
    b->replyTags[slot] = 0;
    return MAILBOX_OK;
}

}  // namespace axo
