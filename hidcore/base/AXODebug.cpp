/*
 * Formats debug messages and hands them to one process-wide callback, or keeps them while the
 * calling thread has a DebugMessageDeferral alive. The level and callback are atomics shared by
 * all threads, whereas deferral is per thread. Kept messages go out in order when the outermost
 * deferral ends.
 */
#include "hidcore/base/AXODebug.h"

#include <atomic>
#include <cstdio>
#include <new>

namespace axo {

namespace {
constexpr int kMessageBufferSize = 5000;
std::atomic<int> debugLevel{1};
std::atomic<DebugMessageCallback> messageCallback{nullptr};

constexpr std::size_t kMaxDeferredMessages = 64;
// The thread's outermost deferral. A plain pointer: a thread-local object
// with a destructor would keep the shared library from ever unloading.
thread_local DebugMessageDeferral* activeDeferral = nullptr;

void deliver(DebugMessageCallback callback, const char* message) {
    if (activeDeferral) {
        activeDeferral->keep(message);
    } else {
        callback(message);
    }
}
}  // namespace

DebugMessageDeferral::DebugMessageDeferral() {
    // A nested deferral stays passive, so its end delivers nothing early.
    if (activeDeferral) return;
    activeDeferral = this;
    outermost_ = true;
}

DebugMessageDeferral::~DebugMessageDeferral() {
    if (!outermost_) return;
    // Cleared before delivery: a message the callback itself emits then goes straight out instead
    // of growing messages_ during the loop.
    activeDeferral = nullptr;
    // Loaded anew, so the messages reach the callback set at this moment, or are dropped if there
    // is none.
    DebugMessageCallback callback = messageCallback.load();
    if (!callback) return;
    for (const std::string& message : messages_) callback(message.c_str());
}

void DebugMessageDeferral::keep(const char* message) {
    // The first 64 messages are kept and later ones dropped.
    if (messages_.size() >= kMaxDeferredMessages) return;
    try {
        messages_.emplace_back(message);
    } catch (const std::bad_alloc&) {}
}

int getDebugLevel() { return debugLevel.load(); }
void setDebugLevel(int level) { debugLevel.store(level); }

DebugMessageCallback getDebugMessageCallback() { return messageCallback.load(); }
void setDebugMessageCallback(DebugMessageCallback callback) { messageCallback.store(callback); }

void debugMessageV(const char* format, std::va_list args) {
    DebugMessageCallback callback = messageCallback.load();
    // Messages need level 4 or higher, so at the initial level of 1 none are formatted.
    if (!callback || debugLevel.load() <= 3) return;
    char buffer[kMessageBufferSize];  // one per message: emitters run on several threads
    // Longer text is cut to 4999 characters and the terminator.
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
