#pragma once
// printf-style formatting into a std::string of whatever length the text needs.

#include <cstdarg>
#include <cstdint>
#include <string>

namespace axo {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, std::va_list args);

// Fills a fallback format "...%02X (%d)..." with one value twice: in
// hexadecimal (of the value's 32 bits) and in decimal.
std::string fallbackText(const char* format, std::int32_t value);

}  // namespace axo
