#pragma once
// The device core's debug-message sink: one level and one callback per process.
//
// Levels: 1 no output, 2 fatal errors, 3 errors, 4 warnings, 5 information.
// A message reaches the callback only while the level is above 3.

#include <cstdarg>
#include <string>
#include <vector>

namespace axo {

using DebugMessageCallback = void (*)(const char* message);

int getDebugLevel();
void setDebugLevel(int level);

DebugMessageCallback getDebugMessageCallback();
void setDebugMessageCallback(DebugMessageCallback callback);

// Formats printf-style into a buffer of its own (5000 characters with the
// terminator) and hands it to the callback on the calling thread.
void debugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debugMessageV(const char* format, std::va_list args);

// While one lives on a thread, that thread's messages are kept (up to 64,
// later ones dropped) and reach the callback when the outermost one ends:
// made before a lock is taken, it lets code under the lock log without
// calling the callback with the lock held.
class DebugMessageDeferral {
public:
    DebugMessageDeferral();
    ~DebugMessageDeferral();
    DebugMessageDeferral(const DebugMessageDeferral&) = delete;
    DebugMessageDeferral& operator=(const DebugMessageDeferral&) = delete;

    void keep(const char* message);

private:
    bool outermost_ = false;
    std::vector<std::string> messages_;
};

}  // namespace axo
