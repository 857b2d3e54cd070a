#include "hidcore/config/XmlNesting.h"

namespace axo {
namespace {

constexpr auto npos = std::string_view::npos;

// The position of the '>' that closes the tag opened at `start`, outside
// quoted attribute values; npos when the text ends first.
std::size_t tagEnd(std::string_view text, std::size_t start) {
    char quote = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return npos;
}

// The last position of a markup that is not an element (comment, CDATA,
// declaration, processing instruction) opened at `start`; npos when open.
std::size_t otherMarkupEnd(std::string_view text, std::size_t start) {
    const std::string_view rest = text.substr(start);
    if (rest.starts_with("<!--")) {
        const std::size_t end = text.find("-->", start + 4);
        return end == npos ? npos : end + 2;
    }
    if (rest.starts_with("<![CDATA[")) {
        const std::size_t end = text.find("]]>", start + 9);
        return end == npos ? npos : end + 2;
    }
    return text.find('>', start);
}

}  // namespace

bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    for (std::size_t i = text.find('<'); i != npos && i + 1 < text.size(); i = text.find('<', i + 1)) {
        const char next = text[i + 1];
        if (next == '/') {
            if (depth > 0) --depth;
            continue;
        }
        const std::size_t end = next == '!' || next == '?' ? otherMarkupEnd(text, i) : tagEnd(text, i + 1);
        if (end == npos) return true;  // unterminated: the parser refuses it
        if (next != '!' && next != '?' && text[end - 1] != '/' && ++depth > limit) return false;
        i = end;
    }
    return true;
}

}  // namespace axo
