/*
 * Checks the numeric display routines and the marquee tests through the call texts that a scripted
 * library records. Most cases are table rows holding a routine and the calls it must make, in
 * order, each run against a new library so that its record starts out empty. The marquee runs take
 * a pause function, which the tests replace with one that returns at once.
 */
#include "testgui/model/outputs/DigitalDisplays.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/outputs/MarqueeTests.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;

TEST(DigitalDisplays, CountDigits) {
    // The pairs sit on both sides of the limits, such as 9999 with 4 digits and 10000 with 5.
    // 123456 shows the cap at 5, and -1 comes back as itself.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {1000, 4},
                                         {9999, 4}, {10000, 5}, {99999, 5}, {123456, 5}, {-1, -1}};
    for (auto [value, digits] : cases) EXPECT_EQ(countDigits(value), digits) << value;
}

TEST(DigitalDisplays, WhatEachRoutineSends) {
    struct Case {
        const char* name;
        std::function<int(VormelApi&)> show;
        Calls calls;
    };
    // The recorded arguments are selector, display, value, digits, decimal position and flag bit.
    // In the nav rows the right display comes first, although the left value is the first
    // argument. The last rows cover zero sent with 3 digits, a dropped sign, an empty mask that
    // sends nothing, and the lowest int, which is sent as 2147483647.
    const Case cases[] = {
        {"com1", [](VormelApi& l) { return guiShowCom1Frequencies(l, 12345, 11990); },
         {"EncodeDigitalDisplay(0, 1, 12345, 5, 2, 0)", "EncodeDigitalDisplay(0, 2, 11990, 5, 2, 0)"}},
        {"com2", [](VormelApi& l) { return guiShowCom2Frequencies(l, 1, 2); },
         {"EncodeDigitalDisplay(0, 3, 1, 5, 2, 0)", "EncodeDigitalDisplay(0, 4, 2, 5, 2, 0)"}},
        {"nav1 short", [](VormelApi& l) { return guiShowNav1Frequencies(l, 11000, 270, 1); },
         {"EncodeDigitalDisplay(0, 6, 270, 3, -1, 0)", "EncodeDigitalDisplay(0, 5, 11000, 5, 2, 0)"}},
        {"nav2 long", [](VormelApi& l) { return guiShowNav2Frequencies(l, 11000, 11250, 0); },
         {"EncodeDigitalDisplay(0, 8, 11250, 5, 2, 0)", "EncodeDigitalDisplay(0, 7, 11000, 5, 2, 0)"}},
        {"number", [](VormelApi& l) { return showDisplayNumber(l, 345, 9); },
         {"EncodeDigitalDisplay(0, 9, 345, 3, -1, 0)"}},
        {"adf fixed", [](VormelApi& l) { return showAdfRight(l, 35, 1); },
         {"EncodeDigitalDisplay(0, 12, 35, 5, -1, 0)"}},
        {"adf", [](VormelApi& l) { return showAdfRight(l, 35, 0); }, {"EncodeDigitalDisplay(0, 12, 35, 2, -1, 0)"}},
        {"dme left", [](VormelApi& l) { return showDmeLeft(l, 123); }, {"EncodeDigitalDisplay(0, 9, 123, 5, 1, 0)"}},
        {"dme combined", [](VormelApi& l) { return showDmeRight(l, 12, 5, 1); },
         {"EncodeDigitalDisplay(0, 10, 1205, 5, -1, 0)"}},
        {"dme apart", [](VormelApi& l) { return showDmeRight(l, 12, 5, 0); },
         {"EncodeDigitalDisplay(0, 10, 12, 5, 2, 0)"}},
        {"transponder", [](VormelApi& l) { return showTransponderCode(l, 1200); },
         {"EncodeDigitalDisplay(0, 13, 1200, 4, -1, 0)"}},
        {"alt vs all", [](VormelApi& l) { return showAltitudeVs(l, 0, 7); },
         {"EncodeDigitalDisplay(0, 14, 0, 3, -1, 0)", "EncodeDigitalDisplay(0, 16, 0, 3, -1, 0)",
          "EncodeDigitalDisplay(0, 17, 0, 3, -1, 0)"}},
        {"alt negative", [](VormelApi& l) { return showAltitudeVs(l, -250, 2); },
         {"EncodeDigitalDisplay(0, 16, 250, 3, -1, 0)"}},
        {"alt none", [](VormelApi& l) { return showAltitudeVs(l, 500, 0); }, {}},
        {"alt lowest int", [](VormelApi& l) { return showAltitudeVs(l, INT_MIN, 4); },
         {"EncodeDigitalDisplay(0, 17, 2147483647, 5, -1, 0)"}},
    };
    for (const Case& each : cases) {
        ScriptedVormel library;
        // The routine has to run before the calls are compared, and 0 is also what the empty mask
        // must return.
        EXPECT_EQ(each.show(library), 0) << each.name;
        EXPECT_EQ(library.calls(), each.calls) << each.name;
    }
}

TEST(DigitalDisplays, AFailedFirstFrequencySkipsTheSecond) {
    ScriptedVormel library;
    // Each send now answers 1, so both routines must stop after one call and return that 1. The
    // record spans both: display 1 is the left one of the first pair, display 8 the right one of
    // the second, which goes out first.
    library.setResult("EncodeDigitalDisplay", 1);
    EXPECT_EQ(guiShowCom1Frequencies(library, 12345, 11990), 1);
    EXPECT_EQ(guiShowNav2Frequencies(library, 11000, 270, 1), 1);
    EXPECT_EQ(library.calls(), (Calls{"EncodeDigitalDisplay(0, 1, 12345, 5, 2, 0)",
                                      "EncodeDigitalDisplay(0, 8, 270, 3, -1, 0)"}));
}

TEST(MarqueeTests, FramesPointsAndPauses) {
    struct Case {
        void (*run)(VormelApi&, std::uint8_t, std::uint8_t, int, const Pause&);
        std::uint8_t withPoints;
        std::size_t frames;
        std::string first, blankWithPoint, last;
    };
    // The texts hold the shown characters and the decimal position, ready to be placed in a full
    // call. Rows without points have no pointed blank frame to look for.
    const Case cases[] = {
        {runMarqueeTest5, 1, 26, "\"     \", 0", "\"     \", 1", "\"88888\", 2"},
        {runMarqueeTest5, 0, 21, "\"     \", 0", "", "\"88888\", 2"},
        {runMarqueeTest4, 1, 25, "\"    \", 0", "\"    \", 1", "\"8888\", 1"},
        {runMarqueeTest3, 1, 22, "\"   \", 0", "\"   \", 1", "\"888\", 1"},
        {runMarqueeTest3, 0, 19, "\"   \", 0", "", "\"888\", 1"},
    };
    for (const Case& each : cases) {
        ScriptedVormel library;
        std::vector<int> pauses;
        // Records the pause instead of waiting, so the test can check that 50 ms is asked for once
        // per frame without spending that time.
        each.run(library, 7, each.withPoints, 50,
                 [&](std::chrono::milliseconds pause) { pauses.push_back(static_cast<int>(pause.count())); });
        const Calls& calls = library.calls();
        // Must stop the test on a mismatch, because the first, last and indexed calls are read
        // below.
        ASSERT_EQ(calls.size(), each.frames) << each.frames;
        EXPECT_EQ(pauses, std::vector<int>(each.frames, 50));
        auto frame = [](const std::string& text) { return "EncodeDigitalDisplayString(0, 7, " + text + ", 0)"; };
        EXPECT_EQ(calls.front(), frame(each.first));
        EXPECT_EQ(calls.back(), frame(each.last));
        // The index leaves out the pointed frames and the one closing frame: 26 frames give 26 - 1
        // - 5 = 20, and 22 give 22 - 1 - 3 = 18. The call there must be the blank text with its
        // point at 1.
        if (!each.blankWithPoint.empty()) {
            // The points are walked right after the moving frames.
            const std::size_t moving = each.frames - 1 - (each.frames == 22 ? 3 : 5);
            EXPECT_EQ(calls[moving], frame(each.blankWithPoint));
        }
    }
}

TEST(MarqueeTests, TheFiveDigitFramesWalkEveryDigit) {
    ScriptedVormel library;
    runMarqueeTest5(library, 1, 0, 0, [](std::chrono::milliseconds) {});
    const Calls& calls = library.calls();
    // The text moves on by one character per frame, so five frames after \"12345\" at index 7
    // comes \"67890\" at 12, and two more bring \"890 -\" at 14.
    EXPECT_EQ(calls[7], "EncodeDigitalDisplayString(0, 1, \"12345\", 0, 0)");
    EXPECT_EQ(calls[12], "EncodeDigitalDisplayString(0, 1, \"67890\", 0, 0)");
    EXPECT_EQ(calls[14], "EncodeDigitalDisplayString(0, 1, \"890 -\", 0, 0)");
}

}  // namespace
}  // namespace axo::testgui
