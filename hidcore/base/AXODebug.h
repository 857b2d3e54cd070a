#pragma once
// The device core's debug-message sink: one level and one callback per process.
//
// Levels: 1 no output, 2 fatal errors, 3 errors, 4 warnings, 5 information.
// A message reaches the callback only while the level is above 3.

#include <cstdarg>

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

}  // namespace axo
