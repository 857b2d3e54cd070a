#include "hidcore/config/XmlText.h"

#include "hidcore/config/Utf8Text.h"
#include "hidcore/config/XmlNesting.h"

#include <algorithm>
#include <cstdio>
#include <tinyxml.h>

namespace axo {
namespace {

// Line ends as TinyXML's own file loading leaves them: CR LF and CR become LF.
void normaliseLineEnds(std::string& text) {
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r') {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
        } else {
            text[out++] = text[in];
        }
    }
    text.resize(out);
}

std::string place(int line, int column) {
    char text[48];
    std::snprintf(text, sizeof text, "line %d, column %d", line, column);
    return text;
}

XmlRefusal refusalAt(const std::string& reason, std::string_view text, std::size_t offset) {
    const auto [line, column] = lineAndColumn(text, offset);
    return {reason + " at " + place(line, column), line, column};
}

// A name quoted from the file: enough to find it, so that a damaged file's
// long name never crowds out the rest of what the user is told.
constexpr std::size_t kQuotedNameBytes = 40;

// "inside the element "CB_COM_1" begun at line 19, column 17"
std::string inside(std::string_view text, const NestingCheck& check) {
    const auto [line, column] = lineAndColumn(text, check.unfinishedOffset);
    std::string what = unfinishedText(check.unfinished);
    if (!check.unfinishedName.empty())
        what += " \"" + shortenedText(check.unfinishedName, kQuotedNameBytes) + "\"";
    return "inside " + what + " begun at " + place(line, column);
}

// "the file ends at line 23, column 7, inside ..."
XmlRefusal endsInside(std::string_view text, const NestingCheck& check) {
    const auto [line, column] = lineAndColumn(text, text.size());
    return {"the file ends at " + place(line, column) + ", " + inside(text, check), line, column};
}

// TinyXML names no place when it ran out of text, and blames whatever it
// was reading then; the same holds when it stopped in the last markup of
// a cut text (nothing after its place closes a tag). Then the text's end is
// the place and what it leaves open the reason.
bool stoppedAtTheEnd(std::string_view text, const TiXmlDocument& document, const NestingCheck& check) {
    if (check.unfinished == NestingCheck::Complete) return false;
    if (document.ErrorRow() <= 0) return true;
    std::size_t offset = 0;
    for (int line = 1; line < document.ErrorRow() && offset < text.size(); ++offset)
        if (text[offset] == '\n') ++line;
    offset += static_cast<std::size_t>(std::max(document.ErrorCol() - 1, 0));
    return offset >= text.size() || text.find('>', offset) == std::string_view::npos;
}

}  // namespace

std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(offset - lineStart) + 1};
}

std::optional<XmlRefusal> parseXmlText(TiXmlDocument& document, std::string text, int nestingLimit) {
    normaliseLineEnds(text);
    const NestingCheck check = checkNesting(text, nestingLimit);
    if (!check.within()) return refusalAt(nestingRefusalText(check.result), text, check.offset);
    // A tab counts one column, as in the nesting bound's places (0 would
    // turn TinyXML's places off).
    document.SetTabSize(1);
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!document.Error()) return std::nullopt;
    const std::string_view parsed = std::string_view(text).substr(0, text.find('\0'));
    if (document.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        // TinyXML found no markup at all: blank, or plain text.
        const std::size_t first = parsed.find_first_not_of(" \t\n");
        return first == std::string_view::npos ? refusalAt("the file is empty", parsed, 0)
                                               : refusalAt("the file holds no XML markup", parsed, first);
    }
    if (stoppedAtTheEnd(parsed, document, check)) return endsInside(parsed, check);
    std::string reason = document.ErrorDesc();
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    if (document.ErrorRow() <= 0) return refusalAt(reason, parsed, parsed.size());
    return XmlRefusal{reason + " at " + place(document.ErrorRow(), document.ErrorCol()), document.ErrorRow(),
                      document.ErrorCol()};
}

std::string unfinishedEnd(std::string_view text, int nestingLimit) {
    const NestingCheck check = checkNesting(text, nestingLimit);
    return check.within() && check.unfinished != NestingCheck::Complete ? endsInside(text, check).text : std::string();
}

}  // namespace axo
