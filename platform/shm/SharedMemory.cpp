#include "platform/shm/SharedMemory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Lifetime by file locks. Every user of a block holds a shared flock on the
// block's object. Mapping and unmapping run under an exclusive flock on a
// companion lock object, so that a user that then gets an exclusive flock on
// the block knows it is the only one: on mapping it clears the block, on
// unmapping it removes the block and the lock object. The kernel drops the
// locks of a process that dies.
//
// Ownership is a write lock on the block's first byte, held through the open
// file description (F_OFD_SETLK), so that it belongs to one mapping rather
// than to a whole process and vanishes with the holder. A group's membership
// is a read lock on the byte of the group's number, held the same way, so
// its members share it.

namespace axo::shm {

namespace {

constexpr std::size_t kMaxNameLength = 240;  // leaves room for "/" and ".lock"
constexpr mode_t kUserOnly = 0600;

bool isValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           name.find('/') == std::string_view::npos;
}

std::string lockNameOf(const std::string& objectName) { return objectName + ".lock"; }

int flockRetrying(int fd, int operation) {
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

bool ownedByThisUser(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

// True when `name` still names the object that `fd` has open.
bool stillNamed(int fd, const std::string& name) {
    int current = ::shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (current < 0) return false;
    struct stat a {}, b {};
    bool same = ::fstat(fd, &a) == 0 && ::fstat(current, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino;
    ::close(current);
    return same;
}

// The exclusive lock on the companion lock object, held for one map or unmap.
class MapGuard {
public:
    explicit MapGuard(std::string name) : name_(std::move(name)) {}
    ~MapGuard() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    }
    MapGuard(const MapGuard&) = delete;
    MapGuard& operator=(const MapGuard&) = delete;

    int acquire() {
        for (;;) {
            int fd = ::shm_open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kUserOnly);
            if (fd < 0) return errno;
            int error = ownedByThisUser(fd) ? flockRetrying(fd, LOCK_EX) : EACCES;
            if (error == 0 && stillNamed(fd, name_)) {
                fd_ = fd;
                return 0;
            }
            ::close(fd);
            if (error != 0) return error;
            // The last user removed this lock object meanwhile: take the new one.
        }
    }

    // Called by the block's last user; later mappers create a fresh lock object.
    void removeName() { ::shm_unlink(name_.c_str()); }

private:
    std::string name_;
    int fd_ = -1;
};

// Takes this user's shared flock, first clearing the block when no other user
// holds one. Returns 0 or an errno value.
int joinBlock(int fd, std::size_t size, bool& createdAnew) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (st.st_uid != ::geteuid()) return EACCES;
    createdAnew = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (createdAnew) {
        // Truncating to 0 and back gives fresh zero pages.
        if (::fchmod(fd, kUserOnly) != 0 || ::ftruncate(fd, 0) != 0 ||
            ::ftruncate(fd, static_cast<off_t>(size)) != 0)
            return errno;
    } else if (errno != EWOULDBLOCK) {
        return errno;
    } else if (static_cast<std::size_t>(st.st_size) < size) {
        return EINVAL;  // mapping past the end would fault on access
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK ? EBUSY : errno;
    return 0;
}

struct flock lockedByte(short type, off_t offset) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = 1;
    return range;
}

constexpr off_t kOwnershipByte = 0;

bool setByteLock(int fd, short type, off_t offset) {
    struct flock range = lockedByte(type, offset);
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// True when another open file description holds a lock on the byte that a
// write lock would meet.
bool otherHoldsByte(int fd, off_t offset) {
    struct flock range = lockedByte(F_WRLCK, offset);
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

}  // namespace

SharedMemory::~SharedMemory() { unmap(); }

int SharedMemory::map(std::string_view name, std::size_t size) {
    unmap();
    if (!isValidName(name) || size == 0) return EINVAL;
    std::string objectName = "/" + std::string(name);
    MapGuard guard(lockNameOf(objectName));
    if (int error = guard.acquire()) return error;

    int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kUserOnly);
    if (fd < 0) return errno;
    bool createdAnew = false;
    int error = joinBlock(fd, size, createdAnew);
    void* view = MAP_FAILED;
    if (error == 0) {
        view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED) error = errno;
    }
    if (error != 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {  // nobody else uses it: leave nothing behind
            ::shm_unlink(objectName.c_str());
            guard.removeName();
        }
        ::close(fd);
        return error;
    }
    name_ = std::move(objectName);
    fd_ = fd;
    view_ = view;
    size_ = size;
    createdAnew_ = createdAnew;
    return 0;
}

void SharedMemory::unmap() {
    if (fd_ < 0) return;
    MapGuard guard(lockNameOf(name_));
    bool guarded = guard.acquire() == 0;
    ::munmap(view_, size_);
    if (guarded && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        ::shm_unlink(name_.c_str());
        guard.removeName();
    }
    ::close(fd_);  // also drops the ownership lock
    fd_ = -1;
    view_ = nullptr;
    size_ = 0;
    createdAnew_ = false;
    ownsBlock_ = false;
    memberOf_ = 0;
    name_.clear();
}

void SharedMemory::flush() {
    if (view_) ::msync(view_, size_, MS_SYNC);
}

void removeBlock(std::string_view name) {
    if (!isValidName(name)) return;
    std::string objectName = "/" + std::string(name);
    ::shm_unlink(objectName.c_str());
    ::shm_unlink(lockNameOf(objectName).c_str());
}

bool SharedMemory::claimOwnership() {
    if (fd_ < 0) return false;
    if (!ownsBlock_) ownsBlock_ = setByteLock(fd_, F_WRLCK, kOwnershipByte);
    return ownsBlock_;
}

void SharedMemory::releaseOwnership() {
    if (fd_ < 0 || !ownsBlock_) return;
    setByteLock(fd_, F_UNLCK, kOwnershipByte);
    ownsBlock_ = false;
}

bool SharedMemory::ownerAlive() const {
    if (ownsBlock_) return true;
    return fd_ >= 0 && otherHoldsByte(fd_, kOwnershipByte);
}

bool SharedMemory::holdMembership(std::uint8_t group) {
    if (fd_ < 0 || group == 0) return false;
    if (memberOf_ == group) return true;
    dropMembership();
    if (setByteLock(fd_, F_RDLCK, group)) memberOf_ = group;
    return memberOf_ == group;
}

void SharedMemory::dropMembership() {
    if (fd_ < 0 || memberOf_ == 0) return;
    setByteLock(fd_, F_UNLCK, memberOf_);
    memberOf_ = 0;
}

bool SharedMemory::othersAreMembers(std::uint8_t group) const {
    return fd_ >= 0 && group != 0 && otherHoldsByte(fd_, group);
}

}  // namespace axo::shm
