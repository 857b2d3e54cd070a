/*
 * Exercises the life of a shared block: zeroed for its first user, shared by later ones, removed
 * with the last. Several SharedMemory objects in one process stand for several users, because each
 * opens the block itself and so holds locks of its own. Forked children that are killed show what
 * happens when a holder never unmaps: its locks go, while the names stay until a later user or
 * removeBlock deals with them.
 */
#include "platform/shm/SharedMemory.h"

#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/UniqueBlockName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace axo::shm {
namespace {

constexpr std::size_t kSize = 24868;

// Opens without O_CREAT and takes no flock, so the probe neither creates the block nor counts as a
// user of it.
bool objectExists(const std::string& name) {
    int fd = ::shm_open(("/" + name).c_str(), O_RDONLY, 0);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

bool allZero(const SharedMemory& block) {
    auto* bytes = static_cast<const unsigned char*>(block.data());
    return std::all_of(bytes, bytes + block.size(), [](unsigned char b) { return b == 0; });
}

class SharedMemoryTest : public ::testing::Test {
protected:
    // Declared before removed, which is built from it: members are initialised in order of
    // declaration.
    std::string name = axo::testing::uniqueBlockName();
    axo::testing::RemovedBlock removed{name};  // a killed child's hold lingers a moment
};

TEST_F(SharedMemoryTest, FirstMappingFindsTheBlockZeroedAndLaterOnesShareIt) {
    SharedMemory first, second;
    ASSERT_EQ(first.map(name, kSize), 0);
    EXPECT_TRUE(first.createdAnew());
    EXPECT_TRUE(allZero(first));
    std::memset(first.data(), 0x5A, kSize);

    ASSERT_EQ(second.map(name, kSize), 0);
    EXPECT_FALSE(second.createdAnew());
    // The last byte, at offset 24867, shows that the sharing reaches the end of the block.
    EXPECT_EQ(static_cast<unsigned char*>(second.data())[kSize - 1], 0x5A);
}

TEST_F(SharedMemoryTest, BlockGoesAwayWithTheLastMapping) {
    {
        SharedMemory first, second;
        ASSERT_EQ(first.map(name, kSize), 0);
        ASSERT_EQ(second.map(name, kSize), 0);
        std::memset(first.data(), 0x11, kSize);
        // second still holds its shared flock, so this unmap cannot get the exclusive one and
        // leaves both names in place.
        first.unmap();
        EXPECT_TRUE(objectExists(name));
        EXPECT_EQ(static_cast<unsigned char*>(second.data())[0], 0x11);
    }
    // The end of the scope destroyed second, the last user, whose unmap removed the block and its
    // lock object.
    EXPECT_FALSE(objectExists(name));
    EXPECT_FALSE(objectExists(name + ".lock"));

    SharedMemory again;
    ASSERT_EQ(again.map(name, kSize), 0);
    EXPECT_TRUE(again.createdAnew());
    EXPECT_TRUE(allZero(again));
}

TEST_F(SharedMemoryTest, OnlyTheCreatingUserMayOpenTheBlock) {
    SharedMemory block;
    ASSERT_EQ(block.map(name, kSize), 0);
    int fd = ::shm_open(("/" + name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    // joinBlock sets the mode with fchmod, so the umask of the process does not alter it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(SharedMemoryTest, BlockLeftByAKilledLastUserIsClearedForTheNext) {
    axo::testing::ForkedChild child([&] {
        auto* block = new SharedMemory;  // never unmapped: the process dies holding it
        if (block->map(name, kSize) != 0) return false;
        std::memset(block->data(), 0xAB, kSize);
        return true;
    });
    ASSERT_TRUE(child.waitReady());
    child.kill();

    SharedMemory block;
    ASSERT_EQ(block.map(name, kSize), 0);
    // With the child's flock gone, map gets the exclusive one and truncates the block to 0 and
    // back, which discards the 0xAB bytes.
    EXPECT_TRUE(block.createdAnew());
    EXPECT_TRUE(allZero(block));
}

TEST_F(SharedMemoryTest, ABlockOfKilledUsersIsRemovedByName) {
    axo::testing::ForkedChild child([&] {
        auto* block = new SharedMemory;  // never unmapped: the process dies holding it
        return block->map(name, kSize) == 0;
    });
    ASSERT_TRUE(child.waitReady());
    child.kill();
    // The killed child ran no unmap, so both names are still there for removeBlock to unlink.
    ASSERT_TRUE(objectExists(name));
    removeBlock(name);
    EXPECT_FALSE(objectExists(name));
    EXPECT_FALSE(objectExists(name + ".lock"));
    SharedMemory next;
    ASSERT_EQ(next.map(name, kSize), 0);
    EXPECT_TRUE(next.createdAnew());
}

TEST_F(SharedMemoryTest, RefusesBadNamesAndABlockSmallerThanAsked) {
    SharedMemory block;
    // Empty, with a slash, and 300 characters against a limit of 240; each is refused before an
    // object is opened.
    for (std::string bad : {std::string(), std::string("a/b"), std::string(300, 'x')}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(block.map(bad, kSize), EINVAL);
        EXPECT_FALSE(block.isMapped());
    }
    EXPECT_EQ(block.map(name, 0), EINVAL);

    SharedMemory small, large;
    ASSERT_EQ(small.map(name, 4096), 0);
    // The block has 4096 bytes, fewer than 8192. The failed map then tries for the exclusive
    // flock, which small's shared one denies, so small's block keeps its names.
    EXPECT_EQ(large.map(name, 8192), EINVAL);
    EXPECT_FALSE(large.isMapped());
    EXPECT_EQ(large.map(name, 1024), 0);  // a view of the first part is fine
}

TEST_F(SharedMemoryTest, OneMappingAtATimeHoldsTheOwnership) {
    SharedMemory owner, other;
    ASSERT_EQ(owner.map(name, kSize), 0);
    ASSERT_EQ(other.map(name, kSize), 0);
    EXPECT_FALSE(other.ownerAlive());

    EXPECT_TRUE(owner.claimOwnership());
    EXPECT_TRUE(owner.ownerAlive());
    // owner answers from its own flag, whereas other has to ask the kernel whether the ownership
    // byte is locked.
    EXPECT_TRUE(other.ownerAlive());
    EXPECT_FALSE(other.claimOwnership());

    owner.releaseOwnership();
    EXPECT_FALSE(other.ownerAlive());
    EXPECT_TRUE(other.claimOwnership());
    // Unmapping without a release is enough, as closing the descriptor drops the write lock.
    other.unmap();
    EXPECT_FALSE(owner.ownerAlive());
}

TEST_F(SharedMemoryTest, OwnershipDiesWithTheOwnersProcess) {
    SharedMemory watcher;
    ASSERT_EQ(watcher.map(name, kSize), 0);
    axo::testing::ForkedChild child([&] {
        // The child claims through a mapping of its own. A fork shares open file descriptions, so
        // a lock taken through the inherited watcher would count as the watcher's.
        auto* block = new SharedMemory;  // kept until the process is killed
        return block->map(name, kSize) == 0 && block->claimOwnership();
    });
    ASSERT_TRUE(child.waitReady());
    EXPECT_TRUE(watcher.ownerAlive());
    EXPECT_FALSE(watcher.claimOwnership());

    child.kill();
    EXPECT_FALSE(watcher.ownerAlive());
    EXPECT_TRUE(watcher.claimOwnership());
}

TEST_F(SharedMemoryTest, AGroupsMembershipLastsWhileAMemberLives) {
    constexpr std::uint8_t kGroup = 7;
    SharedMemory watcher, member;
    ASSERT_EQ(watcher.map(name, kSize), 0);
    ASSERT_EQ(member.map(name, kSize), 0);
    axo::testing::ForkedChild child([&] {
        auto* block = new SharedMemory;  // kept until the process is killed
        return block->map(name, kSize) == 0 && block->holdMembership(kGroup);
    });
    ASSERT_TRUE(child.waitReady());
    EXPECT_TRUE(member.holdMembership(kGroup));  // members share it
    // Group 0 is refused before the present membership is dropped, so member stays in group 7.
    EXPECT_FALSE(member.holdMembership(0));
    EXPECT_TRUE(watcher.othersAreMembers(kGroup));
    // Group 8 has its own byte, on which nobody holds a lock.
    EXPECT_FALSE(watcher.othersAreMembers(kGroup + 1));

    member.dropMembership();
    // The child's read lock on byte 7 remains, so one member's leaving does not end the group.
    EXPECT_TRUE(watcher.othersAreMembers(kGroup));
    child.kill();
    EXPECT_FALSE(watcher.othersAreMembers(kGroup));
    EXPECT_TRUE(member.holdMembership(kGroup));
    member.unmap();
    EXPECT_FALSE(watcher.othersAreMembers(kGroup));
}

}  // namespace
}  // namespace axo::shm
