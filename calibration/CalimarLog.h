#pragma once
// The calibration tool's log "C:\AXO\Calimar.log": every line is written
// with its line end and flushed, and printed to the standard output too.
// One log per process, shared by the dialog, its threads and the managers.
// The first write that fails (a full disk) ends the file's part and is told.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/paths/HeldLog.h"

namespace axo {

class CalimarLog {
public:
    static constexpr const char* kFileName = "C:\\AXO\\Calimar.log";

    static CalimarLog& instance();

    // Creates the AXO folder and opens the log, emptied; true when open.
    // Nothing happens while it is open already. While another running
    // Calimar writes the log, it is left alone: this one writes
    // "Calimar.2.log" (or the next free name) and says so first; a name
    // that cannot be written (a folder in its place) is passed over likewise.
    bool open();
    // What the user is told of the open: another Calimar beside, or a name
    // that cannot be written, and the log written instead; or that none is
    // written and why. Empty when the log is the one asked.
    std::string openNotice() const;
    bool isOpen() const;
    void close();
    // The log's native path.
    static std::filesystem::path path();

    // Writes the text and a line end (also when the file is not open: then
    // to the standard output only).
    void line(std::string_view text);
    // "No log is written: <path> (No space left on device)" once a write of
    // the file failed; empty while every write went.
    std::string writeFailure() const;
    // Runs once, on the thread whose write failed, with writeFailure()'s
    // text; an empty handler none.
    void onWriteFailure(std::function<void(const std::string&)> handler);

private:
    CalimarLog() = default;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    paths::HeldLog held_;
    std::string openNotice_;
    std::string writeFailure_;
    std::function<void(const std::string&)> failureHandler_;
};

inline void calimarLog(std::string_view text) { CalimarLog::instance().line(text); }

}  // namespace axo
