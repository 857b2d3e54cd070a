/*
 * Formats in two passes, the first measuring the text and the second writing it into a string of
 * that length.
 */
#include "hidcore/base/TextFormat.h"

#include <cstdio>

namespace axo {

std::string formatTextV(const char* format, std::va_list args) {
    std::va_list measure;
    // Measuring uses up its argument list, so it works on a copy and leaves args for the second
    // pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An encoding error (negative) and an empty result both give an empty string.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string formatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

std::string fallbackText(const char* format, std::int32_t value) {
    return formatText(format, static_cast<unsigned>(value), static_cast<int>(value));
}

}  // namespace axo
