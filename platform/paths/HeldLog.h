#pragma once
// A log a running program writes is held with a lock on the file (flock),
// so that a second start of the program beside it neither keeps it aside
// as "<log>.previous" nor empties it, and writes a log of its own instead.

#include <filesystem>
#include <string>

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
    // and held until release. False when none could be taken (a name that
    // cannot be opened, a folder that cannot be written, or every name held).
    bool take(const std::filesystem::path& log);
    // Holds again, as it stands (neither kept aside nor emptied), the file an
    // earlier take of `log` gave and release let go; false when there was no
    // such take or another program holds the file now.
    bool takeAgain(const std::filesystem::path& log);
    // The same for `taken`, the file an earlier take of `log` in this
    // process gave, which this object did not make (a module loaded again).
    bool takeAgain(const std::filesystem::path& log, const std::filesystem::path& taken) {
        if (fd_ >= 0) return asked_ == log && path_ == taken;
        if (taken.empty()) return false;
        asked_ = log;
        path_ = taken;
        besideAnother_ = false;
        return takeAgain(log);
    }
    void release();

    // The log taken; empty before take.
    const std::filesystem::path& path() const { return path_; }
    // Whether another running program holds `log` itself, so this one logs beside it.
    bool besideAnother() const { return besideAnother_; }
    // The line a log taken beside another begins with, `log` being the name asked for.
    std::string besideAnotherLine(const std::filesystem::path& log) const;

private:
    enum class Taken { Yes, Held, No };
    Taken takeName(const std::filesystem::path& name);

    int fd_ = -1;
    std::filesystem::path asked_;
    std::filesystem::path path_;
    bool besideAnother_ = false;
};

}  // namespace axo::paths
