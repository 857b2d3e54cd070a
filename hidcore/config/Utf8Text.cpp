/*
 * Steps through text by the length sequenceLength finds at each position, 0 marking a byte that
 * starts no well-formed sequence. The check fails at the first 0, while the Latin-1 conversion
 * re-encodes that single byte and goes on. Shortening looks only at continuation bits, so it
 * relies on UTF-8 input.
 */
#include "hidcore/config/Utf8Text.h"

namespace axo {

namespace {

// The length of the well-formed sequence at `i`; 0 when there is none.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    // 0 past the end, which no lead or continuation byte matches.
    const auto byte = [&](std::size_t k) -> unsigned char { return k < text.size() ? text[k] : 0; };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte has a narrowed range: E0 80 fails because 80 is below A0. A sequence
    // cut off by the end reads 0 here and fails too.
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string utf8FromLatin1Bytes(std::string_view text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length != 0) {
            converted.append(text.substr(i, length));
            i += length;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(text[i++]);
        // A byte that gets here is at least 0x80, so it takes two bytes: E9 becomes C3 A9.
        converted += static_cast<char>(0xC0 | (byte >> 6));
        converted += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return converted;
}

std::string shortenedText(std::string_view text, std::size_t maxBytes) {
    constexpr std::string_view kEllipsis = "...";
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t kept = maxBytes > kEllipsis.size() ? maxBytes - kEllipsis.size() : 0;
    const auto continues = [&](std::size_t k) { return (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80; };
    // text[kept] is the first byte dropped; while it continues a sequence, the cut moves back,
    // three steps at most since a sequence has up to four bytes. With 43 61 66 C3 A9 and a cut at
    // 4, A9 moves it to 3.
    for (int back = 0; back < 3 && kept > 0 && continues(kept); ++back) --kept;
    return std::string(text.substr(0, kept)) + std::string(kEllipsis);
}

}  // namespace axo
