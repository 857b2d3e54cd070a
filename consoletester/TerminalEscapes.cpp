#include "consoletester/TerminalEscapes.h"

#include <algorithm>

namespace axo {

namespace {

constexpr char kEscape = '\x1B';

bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// Where the sequence that starts at the ESC at `start` ends (one past it).
std::size_t sequenceEnd(std::string_view line, std::size_t start) {
    std::size_t at = start + 1;
    if (at >= line.size()) return at;
    const char introducer = line[at++];
    if (introducer == 'O') return std::min(at + 1, line.size());
    if (introducer != '[') return at;
    // Parameter bytes (0x30-0x3F) and intermediate bytes (0x20-0x2F) stand
    // before the final byte; a line may end before it comes.
    while (at < line.size() && !isFinalByte(line[at])) ++at;
    return std::min(at + 1, line.size());
}

}  // namespace

std::string withoutTerminalEscapes(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == kEscape) {
            at = sequenceEnd(line, at);
            continue;
        }
        text += line[at++];
    }
    return text;
}

}  // namespace axo
