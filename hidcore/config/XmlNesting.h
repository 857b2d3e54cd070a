#pragma once
// A bound on the element nesting of an XML text, checked before the text is
// parsed: the parser and the document's destructor recurse once per level,
// so a file nested a hundred thousand deep would overflow the stack.

#include <string_view>

namespace axo {

// False when some element opens more than `limit` levels deep. Comments,
// CDATA, declarations and quoted attribute values are skipped; anything
// malformed is left to the parser (the count only ever errs upwards).
bool nestingWithin(std::string_view text, int limit);

}  // namespace axo
