#include "simplugin/plugin/PluginLog.h"

#include "hidcore/base/AXODebug.h"
#include "platform/hid/HidBackend.h"
#include "platform/paths/Paths.h"
#include "platform/paths/HeldLog.h"
#include "platform/process/ProcessNote.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace axo {

namespace {

constexpr size_t kLineBufferSize = 1024;

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

std::FILE*& logFile() {
    static std::FILE* file = nullptr;
    return file;
}

// Holds the log's file while it is open, so that a plug-in started beside
// this one (another simulator) neither keeps it aside nor empties it.
paths::HeldLog& heldLog() {
    static paths::HeldLog held;
    return held;
}

// The lines of the pass under way on this thread; null outside one.
thread_local std::string* passLines = nullptr;

// Under the mutex: the text written whole and flushed.
void writeAndFlush(const char* text, std::size_t length) {
    if (!logFile()) return;
    std::fwrite(text, 1, length, logFile());
    std::fflush(logFile());
}

// How long ended passes' lines may wait for the writer, and how much text
// wakes it before that: a pass only appends, so most passes make no system
// call; a crash loses at most the lines of this wait.
constexpr auto kWriterPeriod = std::chrono::milliseconds(100);
constexpr std::size_t kWakeWriterBytes = 64 * 1024;

// The lines of ended passes, written and flushed by the log's own thread so
// that the simulator's thread never waits for the disk. Lock order: the log's
// mutex, then this one.
class QueuedPassLines {
public:
    ~QueuedPassLines() { stopWriter(); }

    // Under the log's mutex; false when no thread could be had.
    bool startWriter() {
        std::lock_guard lock(mutex_);
        if (running_) return true;
        ending_ = false;
        try {
            writer_ = std::thread([this] { writeUntilTheEnd(); });
        } catch (const std::system_error&) {
            return false;
        }
        running_ = true;
        return true;
    }

    // Not under the log's mutex, which the writer takes: ends the writer
    // once it has written what is queued.
    void stopWriter() {
        std::thread writer;
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
            running_ = false;
            writer.swap(writer_);
        }
        queued_.notify_one();
        if (writer.joinable()) writer.join();
    }

    // Takes the pass's lines; false (the lines left as they are) without a writer.
    bool queue(std::string& lines) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            if (!running_) return false;
            try {
                if (text_.empty()) {
                    text_.swap(lines);
                } else {
                    text_.append(lines);
                }
            } catch (const std::bad_alloc&) {
                return false;
            }
            wake = text_.size() >= kWakeWriterBytes;
        }
        if (wake) queued_.notify_one();
        return true;
    }

    // Under the log's mutex: what is queued, written and flushed, so that a
    // line written directly follows the passes before it.
    void writeQueued() {
        std::string text;
        {
            std::lock_guard lock(mutex_);
            text.swap(text_);
        }
        if (!text.empty()) writeAndFlush(text.data(), text.size());
    }

private:
    void writeUntilTheEnd() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait_for(lock, kWriterPeriod, [this] { return text_.size() >= kWakeWriterBytes || ending_; });
            const bool last = ending_;
            if (!text_.empty()) {
                lock.unlock();
                {
                    std::lock_guard file(logMutex());
                    writeQueued();
                }
                lock.lock();
            }
            if (last) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable queued_;
    std::string text_;
    bool ending_ = false;
    bool running_ = false;
    std::thread writer_;
};

// Made after the log's mutex (openPluginLog takes it first), so ended before it.
QueuedPassLines& queuedPassLines() {
    static QueuedPassLines lines;
    return lines;
}

// The log this process took for the name asked for, since the last test
// close: a start after a stop goes on with the same file, and so does a
// load of the module again in the same process, whose statics are new (the
// note is the process's): "<asked>\n<taken>\n<file identity>" under the
// file's name.
struct TakenLog {
    std::filesystem::path path;
    std::string identity;
};
TakenLog logTakenEarlier(const std::filesystem::path& asked) {
    const std::string note = process::processNote(asked.filename().string());
    const std::string prefix = asked.string() + "\n";
    if (note.compare(0, prefix.size(), prefix) != 0) return {};
    const std::string rest = note.substr(prefix.size());
    const std::size_t end = rest.rfind('\n');
    if (end == std::string::npos) return {};
    return {rest.substr(0, end), rest.substr(end + 1)};
}
void noteLogTaken(const std::filesystem::path& asked, const paths::HeldLog& log) {
    process::setProcessNote(asked.filename().string(),
                            asked.string() + "\n" + log.path().string() + "\n" + log.fileIdentity());
}

// The name the last open asked for, whose note a test close forgets.
std::filesystem::path& lastAsked() {
    static std::filesystem::path asked;
    return asked;
}

// Keeps the line for the pass's end; false when it could not be kept.
bool keepForThePass(const char* line) {
    if (!passLines) return false;
    try {
        passLines->append(line);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool openPluginLog(const char* file) {
    std::lock_guard lock(logMutex());
    if (logFile()) return true;
    const std::filesystem::path path = paths::nativePath(file);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // A start after a stop in this process goes on with its own log, unless
    // another program took the name meanwhile.
    const TakenLog earlier = logTakenEarlier(path);
    const bool again = heldLog().takeAgain(path, earlier.path, earlier.identity);
    if (!again && !heldLog().take(path)) return false;
    logFile() = std::fopen(heldLog().path().c_str(), again ? "a" : "w");
    if (!logFile()) {
        heldLog().release();
        return false;
    }
    // Beside another program, or under the next name when this one cannot be written.
    if (const std::string notice = heldLog().notice("program"); !again && !notice.empty()) {
        const std::string line = notice + "\n";
        writeAndFlush(line.data(), line.size());
    }
    if (!again) noteLogTaken(path, heldLog());
    lastAsked() = path;
    queuedPassLines().startWriter();
    return true;
}

void closePluginLog() {
    queuedPassLines().stopWriter();
    std::lock_guard lock(logMutex());
    queuedPassLines().writeQueued();
    if (logFile()) std::fclose(logFile());
    logFile() = nullptr;
    heldLog().release();
}

bool pluginLogOpen() {
    std::lock_guard lock(logMutex());
    return logFile() != nullptr;
}

void writeDebugLog(const char* text) {
    char line[kLineBufferSize];
    const int length = std::snprintf(line, sizeof line, "%.1022s\n", text ? text : "");
    if (keepForThePass(line)) return;
    std::lock_guard lock(logMutex());
    queuedPassLines().writeQueued();
    writeAndFlush(line, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1)));
}

PassLogLines::PassLogLines() {
    if (passLines) return;
    outermost_ = true;
    passLines = &lines_;
}

PassLogLines::~PassLogLines() {
    if (!outermost_) return;
    passLines = nullptr;
    if (lines_.empty() || queuedPassLines().queue(lines_)) return;
    std::lock_guard lock(logMutex());
    queuedPassLines().writeQueued();
    writeAndFlush(lines_.data(), lines_.size());
}

void logRefusedStart(RefusedStart reason, const char* lead) {
    // A mistyped AXO_HID is told as the programs tell it: the value and the two taken.
    const std::string backendRefused = reason == RefusedStart::NoDevices ? hid::backendRefusal() : std::string();
    if (!backendRefused.empty()) {
        debugMessage("%s: no AXO device could be opened: %s", lead, backendRefused.c_str());
        return;
    }
    debugMessage("%s: %s", lead,
                 reason == RefusedStart::NoDevices
                     ? "no AXO device could be opened (the lines above say where it stopped)"
                     : "the simulator lacks datarefs or commands the plug-in cannot run without (the \"not found\" "
                       "lines above name them)");
}

void closePluginLogForTest() {
    closePluginLog();
    std::lock_guard lock(logMutex());
    if (!lastAsked().empty()) process::clearProcessNote(lastAsked().filename().string());
}

}  // namespace axo
