#include "simplugin/plugin/PluginLog.h"

#include "hidcore/base/AXODebug.h"
#include "platform/paths/Paths.h"
#include "platform/paths/PreviousLog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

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

// The lines of the pass under way on this thread; null outside one.
thread_local std::string* passLines = nullptr;

// Under the mutex: the text written whole and flushed.
void writeAndFlush(const char* text, std::size_t length) {
    if (!logFile()) return;
    std::fwrite(text, 1, length, logFile());
    std::fflush(logFile());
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
    paths::keepPreviousLog(path);
    logFile() = std::fopen(path.c_str(), "w");
    return logFile() != nullptr;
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
    if (lines_.empty()) return;
    std::lock_guard lock(logMutex());
    writeAndFlush(lines_.data(), lines_.size());
}

void logRefusedStart(RefusedStart reason) {
    debugMessage("%s", reason == RefusedStart::NoDevices
                      ? "SkelvinStart refused the start: no AXO device could be opened (the lines above say "
                        "where it stopped)"
                      : "SkelvinStart refused the start: the simulator lacks datarefs or commands the plug-in "
                        "cannot run without (the \"not found\" lines above name them)");
}

void closePluginLogForTest() {
    std::lock_guard lock(logMutex());
    if (logFile()) std::fclose(logFile());
    logFile() = nullptr;
}

}  // namespace axo
