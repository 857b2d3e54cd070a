#include "hidcore/base/AXODebug.h"

#include <atomic>
#include <cstdio>

namespace axo {

namespace {
constexpr int kMessageBufferSize = 5000;
std::atomic<int> debugLevel{1};
std::atomic<DebugMessageCallback> messageCallback{nullptr};
}  // namespace

int getDebugLevel() { return debugLevel.load(); }
void setDebugLevel(int level) { debugLevel.store(level); }

DebugMessageCallback getDebugMessageCallback() { return messageCallback.load(); }
void setDebugMessageCallback(DebugMessageCallback callback) { messageCallback.store(callback); }

void debugMessageV(const char* format, std::va_list args) {
    DebugMessageCallback callback = messageCallback.load();
    if (!callback || debugLevel.load() <= 3) return;
    char buffer[kMessageBufferSize];  // one per message: emitters run on several threads
    std::vsnprintf(buffer, sizeof buffer, format, args);
    callback(buffer);
}

void debugMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    debugMessageV(format, args);
    va_end(args);
}

}  // namespace axo
