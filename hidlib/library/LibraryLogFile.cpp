#include "hidlib/library/LibraryLogFile.h"

#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "hidcore/base/AXODebug.h"
#include "hidlib/Vormel.h"
#include "platform/paths/Paths.h"
#include "platform/paths/HeldLog.h"

namespace axo {

namespace {

// The file that has the core's debug messages (one per process), guarded,
// so that a message does not meet the file's end.
std::mutex sinkLock;
LibraryLogFile* sink = nullptr;

void writeToSink(const char* message) {
    std::lock_guard lock(sinkLock);
    if (sink) sink->writeLine(message);
}

std::mutex noticeLock;
std::vector<std::string> logNotices;
std::string lastLogNotice;  // an open tried again notes nothing new

void noteLogNotice(std::string text) {
    std::lock_guard lock(noticeLock);
    if (text.empty() || text == lastLogNotice) return;
    lastLogNotice = text;
    logNotices.push_back(std::move(text));
}

bool staysInTheFolder(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace

int LibraryLogFile::setName(const char* name) {
    if (!name) return VORMEL_BAD_LOG_NAME;
    std::string_view text(name, ::strnlen(name, kPathBufferSize));
    std::string full = std::string(kFolder) + std::string(text);
    if (!staysInTheFolder(text) || full.size() + 1 > kPathBufferSize) return VORMEL_BAD_LOG_NAME;
    name_ = std::move(full);
    return VORMEL_OK;
}

std::filesystem::path LibraryLogFile::path() const {
    return paths::nativePath(name_.empty() ? kDefaultName : name_);
}

void LibraryLogFile::openIfClosed() {
    if (stream_.is_open()) return;
    std::error_code ignored;
    std::filesystem::create_directories(paths::nativePath(kFolder), ignored);
    if (held_.take(path())) stream_.open(held_.path(), std::ios::out | std::ios::trunc);
    if (!stream_.is_open()) {
        if (held_.path().empty() && !held_.besideAnother()) noteLogNotice(held_.notice("program"));
        stream_.clear();
        held_.release();
        return;
    }
    const std::string notice = held_.notice("program");
    if (!notice.empty()) stream_ << notice << std::endl;
    // Beside another the program runs as it should; a name that cannot be written is the user's to mend.
    if (!held_.besideAnother()) noteLogNotice(notice);
}

std::vector<std::string> takeLogNotices() {
    std::lock_guard lock(noticeLock);
    return std::exchange(logNotices, {});
}

LibraryLogFile::~LibraryLogFile() {
    std::lock_guard lock(sinkLock);
    if (sink != this) return;
    sink = nullptr;
    if (getDebugMessageCallback() == writeToSink) setDebugMessageCallback(nullptr);
}

void LibraryLogFile::takeDebugMessages() {
    std::lock_guard lock(sinkLock);
    if (!stream_.is_open()) return;
    const DebugMessageCallback current = getDebugMessageCallback();
    if (current != nullptr && current != writeToSink) return;  // the program's own sink
    sink = this;
    setDebugMessageCallback(writeToSink);
}

void LibraryLogFile::writeLine(const char* text) {
    std::lock_guard lock(writing_);
    if (!stream_.is_open()) return;
    stream_ << text << '\n';
    stream_.flush();  // a program that dies leaves every line before it
}

}  // namespace axo
