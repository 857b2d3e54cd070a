#include "platform/paths/HeldLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/paths/PreviousLog.h"

namespace axo::paths {

namespace {

// Enough for every program a tester runs side by side.
constexpr int kNames = 9;

std::filesystem::path numberedName(const std::filesystem::path& log, int number) {
    if (number == 1) return log;
    std::filesystem::path name = log;
    name.replace_filename(log.stem().string() + "." + std::to_string(number) + log.extension().string());
    return name;
}

constexpr int kHeld = -2;  // another running program holds the name
// Opens of a name whose file a start beside this one keeps replacing.
constexpr int kTries = 5;

std::function<void()>& beforeLock() {
    static std::function<void()> hook;
    return hook;
}

std::string identityOf(int fd) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return {};
    return std::to_string(opened.st_dev) + ":" + std::to_string(opened.st_ino);
}

bool standsAt(int fd, const std::filesystem::path& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The open file, held and still the one at the name; kHeld, or -1 with
// errno for a name that cannot be opened. A start beside this one may keep
// the file aside, or put a fresh one at the name, between the open and the
// lock: the lock is then on a file no longer at the name, and the name is
// opened again. No blocking open: a pipe at the name is no log.
int openHeld(const std::filesystem::path& name, int flags) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) return -1;
        if (beforeLock()) std::exchange(beforeLock(), {})();
        // A file system without locks cannot tell; the log is written as before.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            return kHeld;
        }
        if (standsAt(fd, name)) return fd;
        ::close(fd);
    }
    return kHeld;  // still changing hands: another start is at it
}

}  // namespace

bool HeldLog::take(const std::filesystem::path& log) {
    release();
    asked_ = log;
    path_.clear();
    identity_.clear();
    unwritable_.clear();
    besideAnother_ = false;
    for (int number = 1; number <= kNames; ++number) {
        const Taken taken = takeName(numberedName(log, number));
        if (taken == Taken::Yes) return true;
        if (number == 1) besideAnother_ = taken == Taken::Held;
    }
    return false;
}

// An existing log is held while it is kept aside, so that no other start
// moves it meanwhile; a log another running program holds is left alone.
// The fresh file is held before it is emptied: a start that got to it
// first keeps it, and this one tries the next name.
HeldLog::Taken HeldLog::takeName(const std::filesystem::path& name) {
    const int old = openHeld(name, O_WRONLY);
    if (old == kHeld) return Taken::Held;
    if (old >= 0) {
        keepPreviousLog(name);
        ::close(old);
    } else if (const int error = errno; error != ENOENT) {
        const Taken aside = keepAsideUnwritable(name);
        if (aside == Taken::No) noteUnwritable(name, error);
        if (aside != Taken::Yes) return aside;
    }
    const int fd = openHeld(name, O_WRONLY | O_CREAT);
    if (fd == kHeld) return Taken::Held;
    if (fd < 0) {
        noteUnwritable(name, errno);
        return Taken::No;
    }
    if (::ftruncate(fd, 0) != 0) {
        noteUnwritable(name, errno);
        ::close(fd);
        return Taken::No;
    }
    fd_ = fd;
    path_ = name;
    identity_ = identityOf(fd);
    return Taken::Yes;
}

// Whether a program holds it is asked of a descriptor for reading, which
// another user's log mostly still gives; a name that cannot be read either
// is left alone, as a folder in its place is.
HeldLog::Taken HeldLog::keepAsideUnwritable(const std::filesystem::path& name) {
    const int fd = openHeld(name, O_RDONLY);
    if (fd == kHeld) return Taken::Held;
    if (fd < 0) return errno == ENOENT ? Taken::Yes : Taken::No;
    keepPreviousLog(name);
    ::close(fd);
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() == std::filesystem::file_type::not_found
               ? Taken::Yes
               : Taken::No;
}

void HeldLog::noteUnwritable(const std::filesystem::path& name, int error) {
    if (!unwritable_.empty()) return;  // the first name's reason tells the most
    unwritable_ = name.string() + " cannot be written (" + std::error_code(error, std::generic_category()).message() + ")";
}

bool HeldLog::takeAgain(const std::filesystem::path& log) {
    if (fd_ >= 0) return path_ == log || asked_ == log;
    if (asked_ != log || path_.empty()) return false;
    // No O_CREAT: a log that is gone is no log of this run's to go on with.
    const int fd = openHeld(path_, O_WRONLY);
    if (fd < 0) return false;  // held by another, or gone out of reach
    if (identity_.empty() || identityOf(fd) != identity_) {
        ::close(fd);  // another program's log now, which it may still write
        return false;
    }
    fd_ = fd;
    return true;
}

std::string HeldLog::notice(std::string_view program) const {
    if (path_.empty()) {
        return "No log is written: " +
               (unwritable_.empty() ? asked_.string() + " and every name beside it are held" : unwritable_);
    }
    if (besideAnother_) {
        return "Another " + std::string(program) + " runs beside this one and writes " + asked_.string() +
               "; this one logs to " + path_.string();
    }
    if (unwritable_.empty()) return {};
    return unwritable_ + "; this one logs to " + path_.string();
}

std::string HeldLog::notWrittenNotice() const {
    if (path_.empty()) return notice({});
    return "No log is written: " + path_.string() + " cannot be opened";
}

std::string HeldLog::besideAnotherLine(const std::filesystem::path& log) const {
    return "Another program runs beside this one and writes " + log.string() + "; this one logs to " +
           path_.string();
}

void HeldLog::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void beforeNextLogLock(std::function<void()> hook) { beforeLock() = std::move(hook); }

}  // namespace axo::paths
