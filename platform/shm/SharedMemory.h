#pragma once
// Named shared memory with the lifetime of a Windows mapping.
//
// Every process that maps a name sees the same bytes. A process that maps a
// block no other process has mapped finds it all zero; the block goes away
// when the last mapping of it is unmapped. A process that dies loses its
// mapping and everything it held with it, so a crashed user never keeps a
// block alive in the eyes of the next process, nor one that looks owned.
//
// Only the user who created a block can open it (mode 0600).
//
// Each SharedMemory object is one mapping; two objects of one process are two
// users of the block, just as two processes would be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace axo::shm {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Maps `size` bytes of the block `name` read-write, creating it when it
    // does not exist. Returns 0, or an errno value: EINVAL for a name that is
    // empty, too long or holds a '/', or a block that exists with fewer bytes;
    // EACCES for a block of another user. Maps nothing on failure.
    int map(std::string_view name, std::size_t size);

    // Drops the mapping; the last user's unmap removes the block.
    void unmap();

    bool isMapped() const { return view_ != nullptr; }
    void* data() const { return view_; }
    std::size_t size() const { return size_; }
    // True when this mapping found no other user and so cleared the block.
    bool createdAnew() const { return createdAnew_; }

    // Writes the block back (msync); the mapping stays.
    void flush();

    // Owner liveness: one mapping at a time may hold the block's ownership
    // while it owns the block. It is dropped by releaseOwnership, unmap, or
    // the death of the holder's process.
    // claimOwnership returns false when another mapping holds it.
    bool claimOwnership();
    void releaseOwnership();
    bool holdsOwnership() const { return ownsBlock_; }
    // True while this mapping or any other holds the ownership.
    bool ownerAlive() const;

    // Membership of a group (1-255): any number of mappings may hold one at
    // once (the users that joined one owner). A mapping holds at most one;
    // it is dropped by dropMembership, unmap, or the death of the holder's
    // process, so a member killed unawares is never counted.
    bool holdMembership(std::uint8_t group);
    void dropMembership();
    // True while a mapping other than this one holds the group's membership.
    bool othersAreMembers(std::uint8_t group) const;

private:
    std::string name_;
    int fd_ = -1;
    void* view_ = nullptr;
    std::size_t size_ = 0;
    bool createdAnew_ = false;
    bool ownsBlock_ = false;
    std::uint8_t memberOf_ = 0;  // the group held, 0 none
};

// Removes the names of the block `name` and of its lock object, so that the
// next mapper creates it anew. Only for a block nobody uses any more: a
// process that is killed drops its hold a moment after its end, so the
// survivor's last unmapping can miss that it was the last user (tests and
// benchmarks call this once their children are gone).
void removeBlock(std::string_view name);

}  // namespace axo::shm
