#include "hidcore/config/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace axo {
namespace {

// A text shortened to a byte count keeps its start and ends in "...",
// never inside a UTF-8 sequence; one that fits stays whole.
TEST(ShortenedText, KeepsWholeCharactersWithinTheCount) {
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string shortened;
    } cases[] = {
        {"CB_COM_1", 8, "CB_COM_1"},
        {"CB_COM_12", 8, "CB_CO..."},
        {"Caf\xC3\xA9-Bar", 7, "Caf..."},       // é would be cut
        {"Caf\xC3\xA9-Bar", 8, "Caf\xC3\xA9..."},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "..."},  // no whole euro sign fits
        {"abcdef", 3, "..."},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortenedText(c.text, c.maxBytes), c.shortened);
    }
}

}  // namespace
}  // namespace axo
