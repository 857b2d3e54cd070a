#pragma once
// A bound on the element nesting of an XML text, checked before the text is
// parsed: TinyXML's parser and the document's destructor recurse once per
// level, so a file nested a hundred thousand deep would overflow the stack.
//
// The check reads the text as TinyXML reads it (which '<' opens an element,
// where quoted attribute values run, how its UTF-8 mode steps over a lead
// byte and the bytes it claims), so that no element TinyXML would open goes
// uncounted. Where the two could part (an end tag that does not close the
// open element, markup TinyXML would refuse) the check counts on: it may
// refuse a file TinyXML would refuse anyway, never pass one it would nest
// deeper than the bound.

#include <cstddef>
#include <string_view>

namespace axo {

struct NestingCheck {
    enum Result { Within, TooDeep, UnterminatedQuote, CutCharacter, UnclearEncoding };
    Result result = Within;
    std::size_t offset = 0;  // where a refusal was found
    bool within() const { return result == Within; }

    // What a text within the bound leaves unfinished at its end (a cut
    // file): the innermost element still open, or the markup the text ends
    // inside, with the offset of its '<' and an element's name.
    enum Unfinished { Complete, Element, StartTag, Comment, CData, Declaration, Markup };
    Unfinished unfinished = Complete;
    std::size_t unfinishedOffset = 0;
    std::string_view unfinishedName;
};

// The text up to its first NUL byte, where TinyXML's reading ends.
NestingCheck checkNesting(std::string_view text, int limit);

// False when checkNesting refuses the text.
bool nestingWithin(std::string_view text, int limit);

// "elements nested too deeply" and its siblings, for log lines.
const char* nestingRefusalText(NestingCheck::Result result);

// "the element", "a comment", ...: what NestingCheck::unfinished names.
const char* unfinishedText(NestingCheck::Unfinished unfinished);

}  // namespace axo
