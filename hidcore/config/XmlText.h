#pragma once
// Parses the text of one of the system's XML files (the configuration, an
// aircraft's systems file) and says why one is refused and where: the
// nesting bound's refusal, TinyXML's error at its place, or, where TinyXML
// ran out of text and names no place, where the text stops and what it
// leaves open (a file cut short).

#include <optional>
#include <string>
#include <string_view>
#include <utility>

class TiXmlDocument;

namespace axo {

struct XmlRefusal {
    std::string text;  // the reason with its place: "... at line L, column C"
    int line = 0;
    int column = 0;
};

// Line and column (from 1) of a byte offset, lines ending as TinyXML ends
// them ("\r\n", "\r" or "\n").
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset);

// Parses `text` (its line ends made LF, as TinyXML's file loading makes
// them) into `document`, after the nesting bound; nothing when it parses.
std::optional<XmlRefusal> parseXmlText(TiXmlDocument& document, std::string text, int nestingLimit);

// What a text that parsed leaves unfinished at its end ("the file ends at
// line 5, column 3, inside a comment begun at line 2, column 1"); empty
// when nothing.
std::string unfinishedEnd(std::string_view text, int nestingLimit);

}  // namespace axo
