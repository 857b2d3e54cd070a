#include "simplugin/plugin/PluginLog.h"

#include "hidcore/base/AXODebug.h"
#include "platform/paths/Paths.h"
#include "platform/paths/PreviousLog.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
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
    std::snprintf(line, sizeof line, "%.1022s\n", text ? text : "");
    std::lock_guard lock(logMutex());
    if (!logFile()) return;
    std::fputs(line, logFile());
    std::fflush(logFile());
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
