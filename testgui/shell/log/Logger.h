#pragma once
// The test GUI's text log: one line per call, led by the UTC time of day.
// Best effort: while the file is not open every call does nothing. The
// first write that fails (a full disk) ends the log and is kept to be told.

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/paths/HeldLog.h"

namespace axo::testgui {

class Logger {
public:
    static constexpr const char* kFileName = "C:\\AXO\\AXO_Test_GUI_LOG.txt";
    static constexpr int kInitialSize = 1024;
    // The levels of "Logfile Output Level", as the library's debug levels.
    enum Level : int { kNoOutput = 1, kFatal = 2, kErrors = 3, kWarnings = 4, kInfo = 5 };

    Logger() = default;
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Opens (truncating) the file; the folder is not created. Whether it is
    // open. While another running Tolvane writes that log, it is left alone:
    // this one writes "<stem>.2<ext>" (or the next free name) and says so
    // in its first line.
    // A name that cannot be written (a folder in its place) is passed over
    // likewise, and the first line says so.
    bool open(const std::filesystem::path& path);
    // What the user is told of the last open: that another Tolvane runs
    // beside, that the name cannot be written and the log written instead,
    // or that no log is written and why; empty when the log is the one asked.
    std::string openNotice() const;
    void close();
    bool isOpen() const;
    // The file written; empty before open.
    std::filesystem::path path() const;
    // "No log is written: <path> (No space left on device)" once a write of
    // the log failed; empty while every write went.
    std::string writeFailure() const;
    // The write failure the first time it is asked for after it came (for
    // the status line); empty else. Cheap: a tick may ask.
    std::string untoldWriteFailure();

    void log(std::string_view text);
    // Lines as log() writes each, flushed once: a page whose making logs
    // hundreds of lines would otherwise write and flush each on its own.
    void logLines(std::span<const std::string> lines);
    void logf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vlogf(int size, const char* format, va_list arguments);
    // The level chosen (kNoOutput at start; any thread may log meanwhile).
    void setLevel(int level) { level_.store(level); }
    int level() const { return level_.load(); }
    // A line of that level ("Fatal: ", "Error: ", "Warning: " or "Info: "
    // before the text), written only while the chosen level names it.
    void logAt(Level level, std::string_view text);

    // "HH:MM:SS.mmm" of the time in UTC.
    static std::string timestamp(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

private:
    // With the lock held, after a write and its flush.
    void checkWrite(int error);

    mutable std::mutex lock_;
    std::ofstream file_;
    paths::HeldLog held_;
    std::string openNotice_;
    std::string writeFailure_;
    std::atomic<bool> failureUntold_ = false;
    int retryCount_ = 0;
    std::atomic<int> level_ = kNoOutput;
};

// The program's one log.
Logger& theLogger();

}  // namespace axo::testgui
