#include "calibration/CalimarLog.h"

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

void CalimarLog::line(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace axo
