#pragma once
// The shared-memory mailbox through which processes that open the library in
// shared mode meet: the ownership fields, a ring of requests that clients post
// and the owner's server takes, and reply slots in which the server leaves
// each reply under its request's id until the client takes it.
//
// Every group of fields has its own spin lock word inside the block; every
// change is made under the group's write lock (but a caller's take of its
// own reply, which frees the slot with one compare-and-swap of its tag),
// while a single field is read with one atomic load. Results: 0 success,
// -1 no block mapped, -2 ring full, -3 ring empty, -4 the request is no
// longer in the ring, -5 no reply with that id, -6 no free reply slot, -7
// the block is already owned, -8 a lock word stayed held by a live process
// past the lock's limit, -9 the owner's session named has ended.
//
// The block is also written by other processes, so every index and count
// read from it is checked before use; a ring whose indexes make no sense is
// emptied.

#include <atomic>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hidlib/mailbox/MailboxRecords.h"
#include "platform/shm/SharedMemory.h"
#include "platform/shm/SharedWait.h"

namespace axo {

inline constexpr const char* kMailboxNameFormat = "%s-3CA3132D-F26E-4562-9771-91ACF0724E89";
inline constexpr const char* kMailboxPrefix = "Vormel";
inline constexpr std::size_t kMailboxSize = 24868;
inline constexpr int kRingCapacity = 100;
inline constexpr int kReplySlotCount = 100;
inline constexpr std::uint32_t kMailboxMark = 0xFACEF00D;

enum MailboxResult : int {
    MAILBOX_OK = 0,
    MAILBOX_NOT_MAPPED = -1,
    MAILBOX_RING_FULL = -2,
    MAILBOX_RING_EMPTY = -3,
    MAILBOX_NOT_IN_RING = -4,
    MAILBOX_NO_REPLY = -5,
    MAILBOX_NO_FREE_SLOT = -6,
    MAILBOX_ALREADY_OWNED = -7,
    MAILBOX_BUSY = -8,
    MAILBOX_SESSION_OVER = -9,
};

// The block as every process sees it; each field group is followed by its
// lock word (the ready byte's lock word comes first).
struct MailboxBlock {
    std::uint8_t ring[kRingCapacity][MailboxRequest::kSize];
    std::int32_t readIndex;      // ring position of the oldest request
    std::int32_t writeIndex;     // ring position for the next request
    std::int32_t requestCount;   // requests in the ring
    std::int32_t nextRequestId;  // the id of the next posted request; never 0
    std::uint32_t ringLock;
    std::uint8_t replies[kReplySlotCount][MailboxReply::kSize];
    std::int32_t replyTags[kReplySlotCount];  // request id of each slot's reply, 0 when free
    std::int32_t highestSlot;                  // highest slot used since the block was marked
    std::uint32_t replyLock;
    std::int32_t mode;  // the owner's library level, 0 when no owner
    std::uint32_t modeLock;
    std::int32_t ownerId;  // the owner's client number; -1 after its close
    std::uint32_t ownerLock;
    std::int32_t attachedCount;  // processes attached, the owner included
    std::uint32_t attachedLock;
    std::uint32_t readyLock;
    // One aligned word, so that a waiting client can sleep on it: the ready
    // byte (under the ready lock), the reply byte (a count of posted replies
    // in bits 0-6), the number of the owner's session (under the mark's
    // lock) and the wake byte (bit 0: the server sleeps until a request is
    // posted; bits 1-7: the number of callers asleep on this word). Each is
    // written with atomic operations of its own size.
    std::uint8_t ready;
    std::uint8_t replyCounter;
    std::uint8_t session;  // raised by each new owner's mark, 1-255; 0 before the first
    std::uint8_t wakeFlags;
    std::uint32_t markLock;
    std::uint32_t mark;  // kMailboxMark while an owner holds the block
};
static_assert(std::endian::native == std::endian::little, "the block is little-endian");
static_assert(sizeof(MailboxBlock) == kMailboxSize);
static_assert(offsetof(MailboxBlock, ring) == 0);
static_assert(offsetof(MailboxBlock, readIndex) == 4000);
static_assert(offsetof(MailboxBlock, writeIndex) == 4004);
static_assert(offsetof(MailboxBlock, requestCount) == 4008);
static_assert(offsetof(MailboxBlock, nextRequestId) == 4012);
static_assert(offsetof(MailboxBlock, ringLock) == 4016);
static_assert(offsetof(MailboxBlock, replies) == 4020);
static_assert(offsetof(MailboxBlock, replyTags) == 24420);
static_assert(offsetof(MailboxBlock, highestSlot) == 24820);
static_assert(offsetof(MailboxBlock, replyLock) == 24824);
static_assert(offsetof(MailboxBlock, mode) == 24828);
static_assert(offsetof(MailboxBlock, modeLock) == 24832);
static_assert(offsetof(MailboxBlock, ownerId) == 24836);
static_assert(offsetof(MailboxBlock, ownerLock) == 24840);
static_assert(offsetof(MailboxBlock, attachedCount) == 24844);
static_assert(offsetof(MailboxBlock, attachedLock) == 24848);
static_assert(offsetof(MailboxBlock, readyLock) == 24852);
static_assert(offsetof(MailboxBlock, ready) == 24856);
static_assert(offsetof(MailboxBlock, replyCounter) == 24857);
static_assert(offsetof(MailboxBlock, session) == 24858);
static_assert(offsetof(MailboxBlock, wakeFlags) == 24859);
static_assert(offsetof(MailboxBlock, markLock) == 24860);
static_assert(offsetof(MailboxBlock, mark) == 24864);

// The block's name for a prefix: kMailboxNameFormat with the prefix for %s.
std::string mailboxName(std::string_view prefix);
// The name of the process's mailbox: from the prefix "Vormel", or from
// $AXO_MAILBOX_PREFIX when it is set, so that tests can meet in a block of
// their own.
std::string processMailboxName();

// What a shared-mode open found (SharedMailbox::attach).
enum class Attachment {
    Owner,       // this mapping marked the block and owns it
    Client,      // joined the live owner's session
    OtherLevel,  // a live owner runs another library level; nothing changed
    Unusable,    // no block mapped, or the attached count cannot be raised
};

// A process's place in one owner's session.
struct Membership {
    int clientNumber = -1;      // 1 the owner, 2 or more a client
    std::uint16_t session = 0;  // the session joined; 0 none
};

// What a waiting caller waits for (SharedMailbox::waitFor).
enum class MailboxEvent {
    ReplyPosted,  // some reply was posted, or the owner's state changed
    RingSpace,    // a request was taken from a full ring
    RequestPosted,  // a request was posted into an empty ring (the server's wait)
};

// Where a post stands between its raise of the request count and its wake
// of a sleeping server. A poster preempted there must hold up no other
// poster's request: tests hold one at each step (setPostStepHook).
enum class PostStep {
    CountRaised,  // the request is in the ring; the server's sleep mark not read yet
    MarkRead,     // the mark was found set; the wake not made yet
};
using PostStepHook = void (*)(PostStep);
// Installs the process's hook (null: none); for tests only.
void setPostStepHook(PostStepHook hook);

// One process's mapping of the block.
class SharedMailbox {
public:
    SharedMailbox() = default;
    // Maps the block of the prefix (see open).
    explicit SharedMailbox(std::string_view prefix) { open(prefix); }
    // Flushes, unmaps and yields the processor.
    ~SharedMailbox() { close(true); }
    SharedMailbox(const SharedMailbox&) = delete;
    SharedMailbox& operator=(const SharedMailbox&) = delete;

    // Maps `size` bytes of the block `name`; a process that is the block's
    // first user finds it all zero. True when mapped.
    bool map(std::size_t size, std::string_view name);
    // Maps the whole block of the name formatted from `prefix`.
    bool open(std::string_view prefix) { return map(kMailboxSize, mailboxName(prefix)); }
    // Unmaps, then yields the processor when asked; returns false (not mapped).
    bool close(bool yield);
    bool isMapped() const { return memory_.isMapped(); }
    // The errno value of the last failed map, 0 after a successful one.
    int mappingError() const { return error_; }

    // Ownership fields, each under its own lock.
    int getOwnerId();
    int getMailboxMode();
    int getClientCount();
    int isServerReady();  // 1 when the ready byte is not 0, else 0
    int setOwnerId(int value);
    int setMailboxMode(int value);
    int setClientCount(int value);
    int setServerReady(int value);  // stores the low byte
    // A joining client: raises the attached count by one under one hold of
    // its lock and returns the new count, the client's number; -1 also for a
    // count that cannot be raised.
    int attachClient();

    // Marks the block as owned by this mapping after clearing the ring, the
    // reply slots and the ownership fields; -7 while a live owner holds it.
    // A block still marked by an owner that died is taken over.
    int initMailbox();
    // Removes the mark and gives up the ownership.
    int clearMailboxMagic();
    // 1 while some mapping (this one or another process's) owns the block.
    int isOwnerAlive();

    // A shared-mode open as one step under the mark's lock, so that no other
    // opener ever sees half-written ownership fields: a block without a live
    // owner (never marked, released, or left by an owner that died) gets a
    // new session number (from then on the ended session's clients are
    // refused: postRequest), is cleared and marked with owner id 1, attached
    // count 1 and `level` as its mode, all written before the mark; a block of a live owner of the same
    // level is joined by raising its attached count.
    Attachment attach(int level, Membership& member);
    // The owner's look at its clients: the attached count, first set back to
    // 1 when no process attached to this session is left (clients that died
    // while attached, whose count nothing else lowers); below 0 on failure.
    int getLiveClientCount();
    // A client's leave: lowers the attached count when the client's session
    // is still the live one. 0 left; 1 the session is over (nothing written,
    // so that a later owner's count stays right); -1 no block.
    int detach(const Membership& member);
    // The owner's close, under the mark's lock: owner id -1, attached count
    // 0, mode 0, ready byte 0, no mark, ownership given up.
    int release();
    // True while `member`'s session is the block's live one.
    bool sessionIsLive(const Membership& member);
    // The block's session number, read without a lock (a hint); 0 unmapped.
    std::uint16_t currentSession() const;

    // Waiting without spinning: snapshot() before looking, then waitFor()
    // sleeps until the event may have happened since, or the time is up.
    // The snapshot of ReplyPosted moves with every posted reply and every
    // change of the owner's state, not when callers fall asleep or wake.
    // Posting and taking make a system call only when someone sleeps.
    std::uint32_t snapshot(MailboxEvent event);
    shm::WaitResult waitFor(MailboxEvent event, std::uint32_t seen, std::chrono::nanoseconds timeout);
    // As waitFor(ReplyPosted), for the caller of one request: only the post
    // of that request's reply (or a change of the owner's state) wakes it.
    shm::WaitResult waitForReply(int requestId, std::uint32_t seen, std::chrono::nanoseconds timeout);
    // The server's sleep while the ring is empty: it marks itself asleep,
    // every post that finds the mark wakes it, and only this call clears the
    // mark (once awake), so a request posted while it sleeps always wakes it.
    void waitForRequest(std::chrono::nanoseconds timeout);
    // Wakes every waiter of the event (a server that is told to stop).
    void wakeAll(MailboxEvent event);

    // Looks without a lock (a hint, for spinning before a sleep): a request
    // in the ring; a reply of the id in a slot.
    bool hasRequest() const;
    bool hasReply(int requestId) const;

    // Posts a request, writing the id it receives into `request`; `position`,
    // when given, receives its place in the ring (for withdrawRequest). A
    // `session` other than 0 is the owner's session the request is meant
    // for: -9 once another has begun, so that no later owner serves it.
    int postRequest(MailboxRequest& request, int* position = nullptr, std::uint16_t session = 0);
    // Marks a request that is still in the ring withdrawn (its caller gave
    // up), so that the server skips it; -4 once it has been taken.
    int withdrawRequest(int position, int requestId);
    int takeRequest(MailboxRequest& request);
    // Takes up to out.size() requests, oldest first, under one hold of the
    // ring's lock: how many were taken (0 when the ring is empty), or a
    // result below 0.
    int takeRequests(std::span<MailboxRequest> out);
    int getRequestCount();
    // `slot`, when given, receives the slot the reply went into.
    int postReply(int requestId, const MailboxReply& reply, int* slot = nullptr);
    // One reply of a batch; `slot` receives the slot it went into.
    struct ReplyToPost {
        int requestId = 0;
        const MailboxReply* reply = nullptr;
        int slot = -1;
    };
    // Posts the replies in their order under one hold of the reply lock,
    // with one count of the reply word and one wake for all their callers:
    // how many were posted from the front (the rest found no free slot), or
    // a result below 0.
    int postReplies(std::span<ReplyToPost> replies);
    // Takes the reply without the reply lock: it is copied, then its tag is
    // cleared only if it still names the request, so a reply dropped (and
    // its slot reused) meanwhile is never returned.
    int takeReply(int requestId, MailboxReply& reply);
    // The tag of a slot (0 free, also for a slot out of range), read without a lock.
    std::int32_t replyTagAt(int slot) const;
    // Frees the slot when it still holds the reply tagged `tag`; -5 otherwise.
    int dropReply(int slot, std::int32_t tag);

    // 1 while the owner answered or was seen alive within the last 100 ms,
    // else as isOwnerAlive: the forwarding calls' check, which then costs no
    // system call while the owner answers.
    int isOwnerAnswering();
    // A reply was taken: the owner lived a moment ago.
    void noteOwnerAnswered();
    // As noteOwnerAnswered, for a call that began at `callStart` (a sign of
    // life at most one call old, without another look at the clock).
    void noteOwnerAnswered(std::chrono::steady_clock::time_point callStart);

private:
    // The block, or null unless one is mapped with room for every field.
    MailboxBlock* block() const;
    int readField(std::int32_t MailboxBlock::*field, std::uint32_t MailboxBlock::*lock);
    int writeField(std::int32_t MailboxBlock::*field, std::uint32_t MailboxBlock::*lock,
                   int value);
    bool clearForNewOwner(MailboxBlock& b);
    void beginSession(MailboxBlock& b);  // raises the session number, never to 0
    bool markForOwner(MailboxBlock& b, int level);
    int joinOwner(int level);  // the client number; 0 unusable; -1 another level
    bool lowerClientCount(MailboxBlock& b);  // false when its lock stayed held
    bool ownedBySession(const MailboxBlock& b, std::uint16_t session) const;
    int replySlotOf(const MailboxBlock& b, int requestId) const;  // -1 when no reply of the id

    shm::SharedMemory memory_;
    int error_ = 0;
    std::atomic<std::int64_t> ownerSeenAt_{0};  // steady-clock ticks of the last sign of life
    // The slot of the last reply taken here, looked at first: a server
    // posts into the lowest free slot, so a caller's reply is mostly where
    // its last one was, and the scan's lines stay with the server.
    std::atomic<int> replyHint_{0};
};

// The process's one mailbox object; it maps nothing by itself.
SharedMailbox& processMailbox();

}  // namespace axo
