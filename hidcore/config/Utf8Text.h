#pragma once
// UTF-8, the encoding in which TinyXML reads the configuration file back:
// it writes other bytes as they are, and a file with them no longer loads.

#include <string>
#include <string_view>

namespace axo {

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isUtf8(std::string_view text);

// The text with every byte that is not part of a well-formed sequence taken
// as a Latin-1 character, so that a Latin-1 text keeps its letters.
std::string utf8FromLatin1Bytes(std::string_view text);

// The text whole when it has at most `maxBytes` bytes (at least 3), else its
// start and "..." in `maxBytes` bytes, never cut inside a UTF-8 sequence.
std::string shortenedText(std::string_view text, std::size_t maxBytes);

}  // namespace axo
