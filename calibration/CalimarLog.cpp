/*
 * Writes lines to the log file, while it is open, and to the standard output, with one mutex
 * guarding all state. open() takes a file name through held_ before it opens the stream, and
 * close() gives up both. A failed write closes the stream and keeps its reason in writeFailure_,
 * which the next open() that finds no stream clears.
 */
#include "calibration/CalimarLog.h"

#include <cerrno>
#include <system_error>

#include "platform/paths/Paths.h"

namespace axo {

CalimarLog& CalimarLog::instance() {
    static CalimarLog log;
    return log;
}

std::filesystem::path CalimarLog::path() { return paths::nativePath(kFileName); }

bool CalimarLog::open() {
    std::lock_guard lock(mutex_);
    if (file_) return true;
    std::error_code ignored;  // an existing folder is fine
    std::filesystem::create_directories(path().parent_path(), ignored);
    writeFailure_.clear();
    if (held_.take(path())) file_ = std::fopen(held_.path().c_str(), "w");
    if (!file_) {
        openNotice_ = held_.notWrittenNotice();
        held_.release();
        return false;
    }
    openNotice_ = held_.notice("Calimar");
    if (!openNotice_.empty()) {
        std::fprintf(file_, "%s\n", openNotice_.c_str());
        std::fflush(file_);
    }
    return true;
}

std::string CalimarLog::openNotice() const {
    std::lock_guard lock(mutex_);
    return openNotice_;
}

bool CalimarLog::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void CalimarLog::close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    held_.release();
}

std::string CalimarLog::writeFailure() const {
    std::lock_guard lock(mutex_);
    return writeFailure_;
}

void CalimarLog::onWriteFailure(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    failureHandler_ = std::move(handler);
}

// The stream's error names no reason: the failed write's errno does.
void CalimarLog::line(std::string_view text) {
    std::function<void(const std::string&)> tell;
    {
        std::lock_guard lock(mutex_);
        if (file_) {
            // Cleared so that an error left by an earlier call is not reported as this write's
            // reason.
            errno = 0;
            std::fwrite(text.data(), 1, text.size(), file_);
            std::fputc('\n', file_);
            if (std::fflush(file_) != 0 || std::ferror(file_)) {
                // Read at once, since the calls below may change errno.
                const int error = errno;
                writeFailure_ = "No log is written: " + held_.path().string() + " (" +
                                (error != 0 ? std::system_category().message(error) : "the write failed") + ")";
                std::fclose(file_);
                file_ = nullptr;
                tell = failureHandler_;
            }
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Called after the lock is released: writeFailure() takes the same mutex, which is not
    // recursive, and the handler may call back into the log. Only the line that closed the stream
    // has a handler to run.
    if (tell) tell(writeFailure());
}

}  // namespace axo
