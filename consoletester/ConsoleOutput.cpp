/*
 * Formats a message in full before locking, so that printf, which ends in print, takes the mutex
 * once and writes in one piece.
 */
#include "consoletester/ConsoleOutput.h"

#include <cstdarg>

#include "hidcore/base/TextFormat.h"

namespace axo {

void ConsoleOutput::print(std::string_view text) {
    std::lock_guard lock(mutex_);
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_.flush();
}

void ConsoleOutput::printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    print(text);
}

}  // namespace axo
