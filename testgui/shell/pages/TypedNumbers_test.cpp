/*
 * Checks the number readers against two tables of texts and expected values, one for integers and
 * one for scaled, rounded reals. Each failure prints the text of its case, so a new case needs
 * only a new table entry.
 */
#include "testgui/shell/pages/TypedNumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace axo::testgui {
namespace {

TEST(TypedNumbers, IntegersReadAsTheCRuleAndSaturate) {
    struct Case {
        const char* text;
        long long value;
    };
    // The 20-digit texts lie beyond long long, whose largest value has 19 digits, and so reach
    // both limits.
    const Case cases[] = {
        {"", 0},          {"abc", 0},      {"  42", 42},   {"+7", 7},         {"-5", -5},
        {"12ab", 12},     {"\t\n-0", 0},   {"+-3", 0},     {"3.9", 3},
        {"99999999999999999999", std::numeric_limits<long long>::max()},
        {"-99999999999999999999", std::numeric_limits<long long>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(typedInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(TypedNumbers, RealsScaleRoundHalfUpAndSaturate) {
    struct Case {
        const char* text;
        double scale;
        int value;
    };
    // 45.04 x 10 is 450.4, and the added half makes it 450.9, cut to 450. 1e400 is too large for a
    // double and reaches the int limit by way of infinity.
    const Case cases[] = {
        {"12.5", 100, 1250},  {"3.333", 100, 333}, {"45.04", 10, 450}, {" +1e1", 10, 100},
        {"x", 100, 0},        {"-0.004", 100, 0},  {"-1", 100, -99},   {"1e400", 100, std::numeric_limits<int>::max()},
        {"-1e400", 100, std::numeric_limits<int>::min()},           {"1e-400", 100, 0},
        {"nan", 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(scaledTypedReal(c.text, c.scale), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace axo::testgui
