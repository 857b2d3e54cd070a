#include "hidlib/library/LibraryLogFile.h"

#include <cstring>
#include <string_view>
#include <system_error>

#include "hidlib/Vormel.h"
#include "platform/paths/Paths.h"
#include "platform/paths/PreviousLog.h"

namespace axo {

namespace {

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
    paths::keepPreviousLog(path());
    stream_.open(path(), std::ios::out | std::ios::trunc);
    if (!stream_.is_open()) stream_.clear();
}

}  // namespace axo
