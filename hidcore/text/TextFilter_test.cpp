/*
 * Checks the filters by what they let through. A table of steps runs against one filter, and after
 * each step the probes that pass are compared with the expected list, so every row builds on the
 * state the rows above it left. The remaining tests cover the link between class choices and
 * metadata, the size of each filter, and the lookup by item class.
 */
#include "hidcore/text/TextFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"

namespace axo {
namespace {

// Keeps the order of probes, so an expected list must name its members in that order too.
std::vector<int> passing(const TextFilter& filter, const std::vector<int>& probes) {
    std::vector<int> passed;
    for (int member : probes) {
        if (filter.isOK(static_cast<std::uint16_t>(member))) passed.push_back(member);
    }
    return passed;
}

struct FilterStep {
    std::string op;  // "set" or "reset"
    // Used by "set" and in the trace text; "reset" ignores it.
    int member;
    std::vector<int> passing;
};

void runSteps(TextFilter& filter, const std::vector<int>& probes, const std::vector<FilterStep>& steps) {
    for (const FilterStep& step : steps) {
        SCOPED_TRACE(step.op + " " + std::to_string(step.member));
        if (step.op == "reset") {
            filter.reset();
        } else {
            filter.set(static_cast<std::uint16_t>(step.member));
        }
        EXPECT_EQ(passing(filter, probes), step.passing);
    }
}

TEST(TextFilter, ChosenMembersAccumulateAndZeroRestoresAll) {
    TextFilters filters;
    const std::vector<int> probes = {0, 5, 7, 9, 83, 84, 1000};
    // After 5 and 7, setting 0 restores "all" without clearing them, so setting 9 gives 5, 7 and
    // 9. Encoders have 84 flags, 0 to 83, so setting 84 changes nothing.
    runSteps(filters.encoders, probes,
             {
                 {"reset", 0, probes},
                 {"set", 5, {5}},
                 {"set", 7, {5, 7}},
                 {"set", 0, probes},
                 {"set", 9, {5, 7, 9}},
                 {"set", 84, {5, 7, 9}},
                 {"reset", 0, probes},
             });
}

TEST(TextFilter, SelectorAllFlagIsTwenty) {
    TextFilters filters;
    const std::vector<int> probes = {0, 2, 19, 20, 25};
    // The 21 flags run from 0 to 20. Setting 21 therefore leaves "all" on, and even 25, which has
    // no flag, still passes.
    runSteps(filters.selectors, probes,
             {
                 {"set", 21, probes},
                 {"set", 2, {2}},
                 {"set", 19, {2, 19}},
                 {"set", 20, probes},
             });
}

TEST(TextFilter, ClassFilterShowsMetadataWithAnnouncedClasses) {
    TextFilters filters;
    const std::vector<int> probes = {1, 2, 11, 255};
    struct ClassStep {
        int itemClass;
        std::vector<int> passing;
    };
    // One object takes all the steps. Class 1 removes the 255 that class 2 added, and 0 restores
    // "all". Class 11 then ends "all" with 1 and 2 still chosen, and 12, which isn't a probe,
    // shows only by bringing 255 back.
    const ClassStep steps[] = {
        {2, {2, 255}}, {1, {1, 2}}, {255, {1, 2, 255}}, {0, probes}, {11, {1, 2, 11}}, {12, {1, 2, 11, 255}},
    };
    for (const ClassStep& step : steps) {
        SCOPED_TRACE(step.itemClass);
        filters.setClassFilter(static_cast<std::uint8_t>(step.itemClass));
        EXPECT_EQ(passing(filters.classes, probes), step.passing);
    }
}

TEST(TextFilter, ClassesThatShowMetadata) {
    // Starts at 1 because class 0 means "all", which lets metadata pass although 0 isn't among the
    // classes that show it.
    for (int itemClass = 1; itemClass < 256; ++itemClass) {
        SCOPED_TRACE(itemClass);
        TextFilters filters;
        filters.setClassFilter(static_cast<std::uint8_t>(itemClass));
        const bool shows = itemClass == 2 || itemClass == 3 || (itemClass >= 6 && itemClass <= 10) ||
                           itemClass == 12 || itemClass == 255;
        EXPECT_EQ(filters.classes.isOK(CLASS_METADATA), shows);
    }
}

TEST(TextFilter, MetadataFilterChoosesSubCodes) {
    TextFilters filters;
    filters.metadata.set(13);
    EXPECT_TRUE(filters.metadata.isOK(13));
    EXPECT_FALSE(filters.metadata.isOK(2));
    // Sub-codes end at 36, so 37 has no flag and fails once a choice has ended "all".
    EXPECT_FALSE(filters.metadata.isOK(37));
}

TEST(TextFilter, EveryFilterHasItsSizeAndResetsToAll) {
    TextFilters filters;
    struct Size {
        TextFilter* filter;
        int flags;
    };
    const Size sizes[] = {
        {&filters.classes, 256},         {&filters.selectors, 21},       {&filters.analogControls, 29},
        {&filters.digitalControls, 487}, {&filters.encoders, 84},        {&filters.annunciators, 144},
        {&filters.indicators, 116},      {&filters.illuminators, 11},    {&filters.actuators, 16},
        {&filters.circuitBreakers, 234}, {&filters.analogDisplays, 30},  {&filters.digitalDisplays, 22},
        {&filters.calibration, 73},      {&filters.metadata, 37},
    };
    // Ends "all" everywhere first; otherwise a filter that resetAll() skipped would still pass the
    // checks below.
    for (const Size& size : sizes) size.filter->set(1);
    filters.resetAll();
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.flags);
        EXPECT_EQ(size.filter->flagCount(), size.flags);
        EXPECT_TRUE(size.filter->isOK(2));
        // 60000 is beyond every size in the table, so only the "all" flag can let it through.
        EXPECT_TRUE(size.filter->isOK(60000));
    }
}

TEST(TextFilter, ItemFilterOfEachItemClass) {
    TextFilters filters;
    EXPECT_EQ(filters.itemFilter(CLASS_ANALOG_CONTROL), &filters.analogControls);
    EXPECT_EQ(filters.itemFilter(CLASS_DIGITAL_CONTROL), &filters.digitalControls);
    EXPECT_EQ(filters.itemFilter(CLASS_CIRCUIT_BREAKER), &filters.circuitBreakers);
    EXPECT_EQ(filters.itemFilter(CLASS_DIGITAL_DISPLAY), &filters.digitalDisplays);
    // 255 gives null too: the metadata filter works on sub-codes, not item ids, and is reached
    // through its own field.
    for (int itemClass : {0, 4, 5, 13, 254, 255}) {
        EXPECT_EQ(filters.itemFilter(static_cast<std::uint8_t>(itemClass)), nullptr) << itemClass;
    }
}

}  // namespace
}  // namespace axo
