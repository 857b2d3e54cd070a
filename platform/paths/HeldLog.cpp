#include "platform/paths/HeldLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// The open file, held; kHeld, or -1 for a name that cannot be opened.
int openHeld(const std::filesystem::path& name, int flags) {
    const int fd = ::open(name.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    // A file system without locks cannot tell; the log is written as before.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return fd;
    ::close(fd);
    return kHeld;
}

}  // namespace

bool HeldLog::take(const std::filesystem::path& log) {
    release();
    asked_ = log;
    path_.clear();
    for (int number = 1; number <= kNames; ++number) {
        const Taken taken = takeName(numberedName(log, number));
        if (taken == Taken::Held) continue;
        besideAnother_ = number > 1;
        return taken == Taken::Yes;
    }
    return false;
}

// An existing log is held while it is kept aside, so that no other start
// moves it meanwhile; a log another running program holds is left alone.
// The fresh file is held before it is emptied: a start that got to it
// first keeps it, and this one tries the next name.
// A name that cannot be opened (a folder in its way, no right to write) is
// no other program's: the take fails rather than claim one runs beside.
HeldLog::Taken HeldLog::takeName(const std::filesystem::path& name) {
    std::error_code error;
    if (std::filesystem::exists(name, error)) {
        const int old = openHeld(name, 0);
        if (old == kHeld) return Taken::Held;
        if (old < 0) return Taken::No;
        keepPreviousLog(name);
        ::close(old);
    }
    const int fd = openHeld(name, O_CREAT);
    if (fd == kHeld) return Taken::Held;
    if (fd < 0) return Taken::No;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return Taken::No;
    }
    fd_ = fd;
    path_ = name;
    return Taken::Yes;
}

bool HeldLog::takeAgain(const std::filesystem::path& log) {
    if (fd_ >= 0) return path_ == log || asked_ == log;
    if (asked_ != log || path_.empty()) return false;
    const int fd = openHeld(path_, O_CREAT);
    if (fd < 0) return false;  // held by another, or gone out of reach
    fd_ = fd;
    return true;
}

std::string HeldLog::besideAnotherLine(const std::filesystem::path& log) const {
    return "Another program runs beside this one and writes " + log.string() + "; this one logs to " +
           path_.string();
}

void HeldLog::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace axo::paths
