/*
 * Checks the code-to-name lookup at the edges of its runs and then over the whole range, so that a
 * shifted run or a repeated name shows up.
 */
#include "testgui/model/outputs/LeverNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace axo::testgui {
namespace {

TEST(LeverNames, ShortNamesByAssignmentCode) {
    // Pairs such as 9 and 10, or 64 and 65, sit on either side of a run boundary, where a wrong
    // first code or count would show.
    const std::pair<int, const char*> cases[] = {
        {0, "U"},   {1, "U"},   {2, "T1"},  {9, "T8"},  {10, "P1"}, {17, "P8"}, {18, "M1"}, {25, "M8"},
        {26, "CA"}, {27, "CO"}, {28, "CE"}, {29, "C1"}, {36, "C8"}, {37, "S"},  {38, "RA"}, {39, "F"},
        {40, "U"},  {41, "U"},  {42, "TA"}, {44, "TE"}, {47, "PE"}, {50, "ME"}, {51, "TL"}, {52, "TR"},
        {54, "PR"}, {56, "MR"}, {58, "CR"}, {59, "WS"}, {60, "TV"}, {61, "DH"}, {62, "IN"}, {63, "RL"},
        {64, "RR"}, {65, "R1"}, {72, "R8"}, {73, "U"},  {1000, "U"}, {-5, "U"},
    };
    for (auto [code, name] : cases) EXPECT_STREQ(leverAssignmentName(code), name) << code;
}

TEST(LeverNames, SixtyNineLeverNamesEachForOneCode) {
    std::set<std::string> names;
    int named = 0;
    // The range goes past 72, the last named code, so a run that is too long is counted too.
    for (int code = 0; code <= 80; ++code) {
        const std::string name = leverAssignmentName(code);
        if (name == "U") continue;
        ++named;
        names.insert(name);
    }
    EXPECT_EQ(named, 69);
    EXPECT_EQ(names.size(), 69u);  // with "U", seventy texts
}

}  // namespace
}  // namespace axo::testgui
