/*
 * Writes time-stamped lines to a log file whose name is held while it is in use. The public calls
 * take the lock themselves, and the formatted and levelled ones end in log(), which writes and
 * flushes. checkWrite then looks at the stream and closes the file at the first failure, after
 * which further lines are dropped until the next open().
 */
#include "testgui/shell/log/Logger.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace axo::testgui {

Logger::~Logger() { close(); }

bool Logger::open(const std::filesystem::path& path) {
    std::lock_guard guard(lock_);
    // Opening a stream that already has a file would fail, so the old one is closed first.
    if (file_.is_open()) file_.close();
    openNotice_.clear();
    writeFailure_.clear();
    failureUntold_ = false;
    // The path opened is the one held_ settled on, which may differ from the one asked for. A
    // successful open also clears the error state an earlier failed write left in the stream.
    if (held_.take(path)) file_.open(held_.path(), std::ios::out | std::ios::trunc);
    if (!file_.is_open()) {
        openNotice_ = held_.notWrittenNotice();
        held_.release();
        return false;
    }
    openNotice_ = held_.notice("Tolvane");
    if (!openNotice_.empty()) {
        // Cleared so that checkWrite does not report an error left by some earlier call.
        errno = 0;
        file_ << timestamp() << " - " << openNotice_ << '\n';
        file_.flush();
        checkWrite(errno);
    }
    return true;
}

std::string Logger::openNotice() const {
    std::lock_guard guard(lock_);
    return openNotice_;
}

void Logger::close() {
    std::lock_guard guard(lock_);
    if (file_.is_open()) file_.close();
    held_.release();
}

std::filesystem::path Logger::path() const {
    std::lock_guard guard(lock_);
    return held_.path();
}

bool Logger::isOpen() const {
    std::lock_guard guard(lock_);
    return file_.is_open();
}

std::string Logger::writeFailure() const {
    std::lock_guard guard(lock_);
    return writeFailure_;
}

std::string Logger::untoldWriteFailure() {
    // The exchange hands the failure to one caller and costs no lock while there is nothing to
    // tell.
    if (!failureUntold_.exchange(false)) return {};
    return writeFailure();
}

// The stream's error names no reason: the failed write's errno does.
void Logger::checkWrite(int error) {
    if (file_) return;
    writeFailure_ = "No log is written: " + held_.path().string() + " (" +
                    (error != 0 ? std::system_category().message(error) : "the write failed") + ")";
    // With the file closed, log() and logLines() return early, so the first failure's text stays.
    file_.close();
    failureUntold_ = true;
}

void Logger::log(std::string_view text) {
    std::lock_guard guard(lock_);
    if (!file_.is_open()) return;
    errno = 0;
    file_ << timestamp() << " - " << text << '\n';
    file_.flush();
    checkWrite(errno);
}

void Logger::logLines(std::span<const std::string> lines) {
    std::lock_guard guard(lock_);
    if (!file_.is_open() || lines.empty()) return;
    // One time for the whole batch.
    const std::string time = timestamp();
    errno = 0;
    for (const std::string& line : lines) file_ << time << " - " << line << '\n';
    file_.flush();
    checkWrite(errno);
}

void Logger::logAt(Level level, std::string_view text) {
    constexpr const char* kWords[] = {"Fatal: ", "Error: ", "Warning: ", "Info: "};
    // With kWarnings (4) chosen, levels 2 to 4 are written and kInfo (5) is not; kNoOutput (1)
    // lets none through.
    if (level < kFatal || level > kInfo || level > level_.load()) return;
    log(std::string(kWords[level - kFatal]) + std::string(text));
}

void Logger::logf(const char* format, ...) {
    if (!isOpen()) return;
    va_list arguments;
    va_start(arguments, format);
    vlogf(kInitialSize, format, arguments);
    va_end(arguments);
}

void Logger::vlogf(int size, const char* format, va_list arguments) {
    for (;;) {
        std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 1));
        va_list copy;
        // vsnprintf uses up the list it is given, and a second pass needs it again.
        va_copy(copy, arguments);
        const int length = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (length < 0) {
            // Three retries with doubled sizes (1024, then 2048, 4096 and 8192), then the line is
            // dropped.
            if (retryCount_ >= 3) {
                retryCount_ = 0;
                return;
            }
            ++retryCount_;
            size *= 2;
            continue;
        }
        // The length leaves out the terminating null: 1024 characters do not fit a buffer of 1024
        // and need 1025.
        if (static_cast<std::size_t>(length) >= buffer.size()) {
            // The whole text is logged: format again into a buffer that holds it.
            size = length + 1;
            continue;
        }
        retryCount_ = 0;
        // log() takes the lock, which is not recursive, so it must not be held here.
        log(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
        return;
    }
}

std::string Logger::timestamp(std::chrono::system_clock::time_point now) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

Logger& theLogger() {
    // Built at the first call, which the language makes safe between threads.
    static Logger logger;
    return logger;
}

}  // namespace axo::testgui
