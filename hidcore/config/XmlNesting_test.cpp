#include "hidcore/config/XmlNesting.h"

#include <gtest/gtest.h>
#include <string>

namespace axo {
namespace {

std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a x=\"1\">";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
}

TEST(XmlNestingTest, CountsOnlyOpenElements) {
    struct Case {
        const char* what;
        std::string text;
        int limit;
        bool within;
    } cases[] = {
        {"empty", "", 0, true},
        {"one element", "<a></a>", 1, true},
        {"one element, limit 0", "<a></a>", 0, false},
        {"siblings do not add up", "<r><a/><b></b><c x='/'></c></r>", 2, true},
        {"self-closed", "<r><a/></r>", 1, true},
        {"declaration and comment", "<?xml version=\"1.0\"?><!-- <a><b><c> --><r/>", 1, true},
        {"CDATA", "<r><![CDATA[<a><b><c>]]></r>", 1, true},
        {"quoted '>' and '/>'", "<r x=\"/>\"><a y='>'></a></r>", 2, true},
        {"quoted '>' still opens", "<r x=\"/>\"><a y='>'></a></r>", 1, false},
        {"deep at the limit", nested(512), 512, true},
        {"one deeper", nested(513), 512, false},
        {"unterminated tag", "<r><a", 1, true},
        {"unterminated comment", "<r><!-- <a><b>", 1, true},
        {"lone '<' at the end", "<r></r><", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nestingWithin(c.text, c.limit), c.within);
    }
}

}  // namespace
}  // namespace axo
