#pragma once
// A log a running program writes is held with a lock on the file (flock),
// so that a second start of the program beside it neither keeps it aside
// as "<log>.previous" nor empties it, and writes a log of its own instead.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace axo::paths {

class HeldLog {
public:
    HeldLog() = default;
    ~HeldLog() { release(); }
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    // Takes the first of `log`, "<stem>.2<ext>", "<stem>.3<ext>", ... that
    // no running program holds: the one before it of this run is kept aside
    // as "<path>.previous" (keepPreviousLog), and the file is created empty
    // and held until release. A file at a name that cannot be written (left
    // by another user) is kept aside likewise when no program holds it; a
    // name that still cannot be written (a folder in its place) is passed
    // over for the next. False when none could be taken (a folder that
    // cannot be written, or every name held or unwritable).
    bool take(const std::filesystem::path& log);
    // Holds again, as it stands (neither kept aside nor emptied), the file an
    // earlier take of `log` gave and release let go; false when there was no
    // such take, another program holds the file now, or the file at the name
    // is another one (another program took the name meanwhile, and may
    // still run).
    bool takeAgain(const std::filesystem::path& log);
    // The same for `taken`, the file an earlier take of `log` in this
    // process gave, which this object did not make (a module loaded again);
    // `identity` is what fileIdentity() said of it then.
    bool takeAgain(const std::filesystem::path& log, const std::filesystem::path& taken, std::string_view identity) {
        if (fd_ >= 0) return asked_ == log && path_ == taken;
        if (taken.empty()) return false;
        asked_ = log;
        path_ = taken;
        identity_ = std::string(identity);
        besideAnother_ = false;
        return takeAgain(log);
    }
    // The file taken, as text that tells it from a file made later at its
    // name (device and inode); empty before take.
    const std::string& fileIdentity() const { return identity_; }
    void release();

    // The log taken; empty before take.
    const std::filesystem::path& path() const { return path_; }
    // Whether another running program holds `log` itself, so this one logs beside it.
    bool besideAnother() const { return besideAnother_; }
    // The line a log taken beside another begins with, `log` being the name asked for.
    std::string besideAnotherLine(const std::filesystem::path& log) const;
    // Why the name asked for is not the log: "<log> cannot be written (<reason>)",
    // or empty when it was taken or another program holds it.
    const std::string& unwritable() const { return unwritable_; }
    // What `program` tells its user of the last take: that another one runs
    // beside it, or that the name cannot be written, and the log written
    // instead; or that none is written and why. Empty when the log is the
    // name asked for.
    std::string notice(std::string_view program) const;
    // The notice of a program that could not open the log taken, or had none
    // to open: that no log is written, and why.
    std::string notWrittenNotice() const;

private:
    enum class Taken { Yes, Held, No };
    Taken takeName(const std::filesystem::path& name);
    // Keeps aside the file at a name that cannot be written, unless a running
    // program holds it: Held, Yes when the name is free now, No when it is not.
    Taken keepAsideUnwritable(const std::filesystem::path& name);
    void noteUnwritable(const std::filesystem::path& name, int error);

    int fd_ = -1;
    std::filesystem::path asked_;
    std::filesystem::path path_;
    std::string identity_;
    bool besideAnother_ = false;
    std::string unwritable_;
};

// For tests: runs once, between the next open of a log's name and its lock,
// where a start beside this one may move the file.
void beforeNextLogLock(std::function<void()> hook);

}  // namespace axo::paths
