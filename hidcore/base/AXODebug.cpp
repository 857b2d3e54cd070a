#include "hidcore/base/AXODebug.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace axo {

namespace {
constexpr int kMessageBufferSize = 5000;
std::atomic<int> debugLevel{1};
std::atomic<DebugMessageCallback> messageCallback{nullptr};

constexpr std::size_t kMaxDeferredMessages = 64;
thread_local int deferralDepth = 0;
thread_local std::vector<std::string> deferredMessages;

void deliver(DebugMessageCallback callback, const char* message) {
    if (deferralDepth == 0) {
        callback(message);
        return;
    }
    if (deferredMessages.size() >= kMaxDeferredMessages) return;
    try {
        deferredMessages.emplace_back(message);
    } catch (const std::bad_alloc&) {}
}
}  // namespace

DebugMessageDeferral::DebugMessageDeferral() { ++deferralDepth; }

DebugMessageDeferral::~DebugMessageDeferral() {
    if (--deferralDepth != 0) return;
    std::vector<std::string> messages;
    messages.swap(deferredMessages);
    DebugMessageCallback callback = messageCallback.load();
    if (!callback) return;
    for (const std::string& message : messages) callback(message.c_str());
}

int getDebugLevel() { return debugLevel.load(); }
void setDebugLevel(int level) { debugLevel.store(level); }

DebugMessageCallback getDebugMessageCallback() { return messageCallback.load(); }
void setDebugMessageCallback(DebugMessageCallback callback) { messageCallback.store(callback); }

void debugMessageV(const char* format, std::va_list args) {
    DebugMessageCallback callback = messageCallback.load();
    if (!callback || debugLevel.load() <= 3) return;
    char buffer[kMessageBufferSize];  // one per message: emitters run on several threads
    std::vsnprintf(buffer, sizeof buffer, format, args);
    deliver(callback, buffer);
}

void debugMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    debugMessageV(format, args);
    va_end(args);
}

}  // namespace axo
