/*
 * Checks checkNesting and nestingWithin twice over: against tables of texts with known answers,
 * and against the tree TinyXML itself builds. The helpers nested and repeated make the deep
 * inputs, and builtDepth measures a parsed document. The last test joins them: it builds a text,
 * parses it, measures it and compares that depth with the check's answer. The loops over cases set
 * a trace, so a failure names the case or text it came from.
 */
#include "hidcore/config/XmlNesting.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace axo {
namespace {

// All the start tags come before the first end tag, so the depth equals `levels`: nested(513) is
// 513 deep and balanced. Zero levels give an empty text.
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a x=\"1\">";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
}

// The limit is inclusive: "<a></a>" passes at 1 and is refused at 0. A self-closed element takes
// no level, so "<r><a/></r>" passes at 1, and so does "<r><a", whose second tag is cut before its
// '>'.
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

// Adds no end tags of its own, so the depth depends on the unit: "<a>" goes one level deeper each
// time, "<a></a>" stays flat.
std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// Inputs found to pass the check and then overflow the parser's stack.
TEST(XmlNestingTest, RefusesWhatOnceGotThrough) {
    // In UTF-8 mode the lead byte E9 claims three bytes, itself and the next two. In "<a>\xE9</a>"
    // it swallows "</", the end tag is lost and each unit leaves one element open: 1000 units pass
    // the limit of 512. F0 claims four bytes, of which the cut text has one.
    struct Case {
        const char* what;
        std::string text;
        // The exact reason is compared, so a text refused for the wrong cause fails too. In the
        // unclosed quote cases the repeated tags lie inside the value and must not be reported as
        // depth.
        NestingCheck::Result result;
    } cases[] = {
        {"a quote TinyXML reads as unknown markup",
         "<AXOAircraftSystems><ElectricalSystem><'>" + repeated("<a>", 200000), NestingCheck::TooDeep},
        {"the same in the configuration", "<?xml version=\"1.0\" ?>\n<AXOConfigData><'>" + repeated("<a>", 60000),
         NestingCheck::TooDeep},
        {"a quote that never closes", "<r><a x=\"1>" + repeated("<a>", 1000), NestingCheck::UnterminatedQuote},
        {"a quote that never closes, single", "<r><a x='" + repeated("<a>", 1000), NestingCheck::UnterminatedQuote},
        {"UTF-8 lead bytes hiding end tags", "<?xml version=\"1.0\" ?><r>" + repeated("<a>\xE9</a>", 1000),
         NestingCheck::TooDeep},
        {"UTF-8 lead bytes hiding end tags in values",
         "<?xml version=\"1.0\" ?><r>" + repeated("<a x=\"\xE9\"></a>\" y=\"1\">", 1000), NestingCheck::TooDeep},
        {"end tags of other elements", "<r>" + repeated("<a></b>", 1000), NestingCheck::TooDeep},
        {"a lead byte cut off at the end", "<?xml version=\"1.0\" ?><r>x\xF0", NestingCheck::CutCharacter},
        {"an encoding spelt with an entity", "<?xml version=\"1.0\" encoding=\"UTF&#45;8\"?><r/>",
         NestingCheck::UnclearEncoding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These texts go to the check alone; TinyXML would recurse once per level on them.
        EXPECT_EQ(checkNesting(c.text, 512).result, c.result);
        EXPECT_FALSE(nestingWithin(c.text, 512));
    }
}

TEST(XmlNestingTest, PassesWhatTinyXmlReadsFlat) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded NUL, which a conversion from a plain literal
    // would drop.
    const std::string cases[] = {
        "<?xml version=\"1.0\" ?><r><Note Text=Caf\xE9 /></r>"s,  // an unquoted Latin-1 value
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><r><a>Caf\xE9</a><a>Caf\xE9</a><a>Caf\xE9</a></r>"s,
        "<?xml version=\"1.0\" ?><r><a>Caf\xC3\xA9</a><a x=\"\xC3\xA9\"></a><a>x</a ></r>"s,
        "<r/>\xE9"s,                  // top-level text, which TinyXML does not read
        "<r></r>\0<a><a><a><a>"s,     // TinyXML reads up to the NUL byte
        // Junk after the root, which TinyXML's document ends before.
        "<r></r>\njunk <a x=\"never closed <a><a><a>"s,
        "<r></r> x <a><a><a><a>"s,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Two levels are just enough for an r holding a's. Were the ISO-8859-1 case read as UTF-8,
        // its three end tags would be hidden and the depth would be 4.
        EXPECT_TRUE(nestingWithin(text, 2));
        TiXmlDocument document;
        document.Parse(text.c_str());
        EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    }
}

// The deepest element level of what TinyXML built, walked without recursion.
int builtDepth(const TiXmlNode& root) {
    int deepest = 0;
    // The root passed in is the document, not an element, so it starts at 0 and the outermost
    // element gets 1, as the limit counts.
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        // Copies the pair, since pop_back destroys the entry it came from.
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
            pending.push_back({child, depth + 1});
        }
    }
    return deepest;
}

// Against the parser itself, on shapes that read differently as bytes and
// as UTF-8: whatever TinyXML nests deeper than the bound is refused, and
// what it reads whole within the bound passes.
TEST(XmlNestingTest, NeverPassesWhatTinyXmlNestsDeeper) {
    constexpr int kLimit = 20;
    // Without a named encoding the declaration puts TinyXML in UTF-8 mode. With ISO-8859-1, or
    // with no declaration, it reads single bytes, and the same E9 unit stays flat.
    const std::string utf8 = "<?xml version=\"1.0\" ?>";
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";
    struct Shape {
        const char* what;
        std::string head, unit, tail;
    } shapes[] = {
        {"plain", utf8 + "<r>", "<a x=\"1\">", "</r>"},
        {"lead byte in text", utf8 + "<r>", "<a>\xE9</a>", "</r>"},
        {"lead byte in text, Latin-1 file", latin1 + "<r>", "<a>\xE9</a>", "</r>"},
        {"lead byte in text, no declaration", "<r>", "<a>\xE9</a>", "</r>"},
        {"lead byte in a value", utf8 + "<r>", "<a x=\"\xE9\"></a>\" y=\"1\">", "</r>"},
        {"lead byte in a single-quoted value", utf8 + "<r>", "<a x='\xE9'></a>' y='1'>", "</r>"},
        {"stray quote markup", utf8 + "<r>", "<'><a>", "</r>"},
        {"unknown markup with a quote", utf8 + "<r>", "<!x \"><a>\">", "</r>"},
        {"processing instruction with a quote", utf8 + "<r>", "<?p \"><a>\"?>", "</r>"},
        {"declaration with a quoted '>'", utf8 + "<r>", "<?xml version=\"><a>\"?><a>", "</r>"},
        {"declaration with another quoted attribute", utf8 + "<r>", "<?xml foo=\" ?><a>\"?>", "</r>"},
        {"comment", utf8 + "<r>", "<!-- <a> --><a>", "</r>"},
        {"CDATA", utf8 + "<r>", "<![CDATA[</a>]]><a>", "</r>"},
        {"end tag with space", utf8 + "<r>", "<a></a ><a>", "</r>"},
        {"end tag of a longer name", utf8 + "<r>", "<a></ab><a>", "</r>"},
        {"unquoted values", utf8 + "<r>", "<a x=1 y=2>", "</r>"},
        {"byte-order mark in a tag", utf8 + "<r>", "<a \xEF\xBB\xBF x=\"1\">", "</r>"},
    };
    for (const Shape& shape : shapes) {
        // The head opens r, so a unit that leaves one element open reaches times + 1 levels: 19,
        // 21, 22 and 61, on both sides of the limit of 20.
        for (int times : {kLimit - 2, kLimit, kLimit + 1, 3 * kLimit}) {
            const std::string text = shape.head + repeated(shape.unit, times) + shape.tail;
            SCOPED_TRACE(std::string(shape.what) + " x" + std::to_string(times));
            TiXmlDocument document;
            // The same arguments as parseXmlText uses, so both read the text in the same mode.
            document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
            const int depth = builtDepth(document);
            // A text that TinyXML reports an error for, but nests within the limit, may be passed
            // or refused.
            if (depth > kLimit) {
                EXPECT_FALSE(nestingWithin(text, kLimit)) << "TinyXML nests " << depth;
            } else if (!document.Error()) {
                EXPECT_TRUE(nestingWithin(text, kLimit)) << depth;
            }
        }
    }
}

}  // namespace
}  // namespace axo
