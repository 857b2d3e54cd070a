/*
 * Checks the poll's table as data and then by one run: two tests walk the item list and the rows
 * without a poll, and the last drives a whole pass over the scripted library and counts its reads.
 * The fixed numbers mirror the table, so they change along with it.
 */
#include "testgui/model/poll/PollTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/poll/PollTestFixture.h"

namespace axo::testgui {
namespace {

TEST(PollTable, ListsEveryPolledItemOnceWithTheKnobsAndBreakerThatWereLeftOut) {
    std::vector<PolledItemRef> items = polledItems();
    std::set<PolledItemRef> unique(items.begin(), items.end());
    // The set compares kind first and then id, so one id under two kinds counts as two items and
    // only an exact repeat makes the sizes differ.
    EXPECT_EQ(unique.size(), items.size());
    for (PolledItemRef expected : {PolledItemRef{PolledKind::Encoder, 78}, PolledItemRef{PolledKind::Encoder, 79},
                                   PolledItemRef{PolledKind::Breaker, CB_ENG_AFM_INST},
                                   PolledItemRef{PolledKind::Encoder, ENCODER_CABIN_ALT},
                                   PolledItemRef{PolledKind::Encoder, ENCODER_430_530_FINE_SELECT},
                                   PolledItemRef{PolledKind::Switch, SWITCH_RMI_2},
                                   PolledItemRef{PolledKind::Switch, BUTTON_AUD_SENS},
                                   PolledItemRef{PolledKind::Button, BUTTON_RMI_1}}) {
        EXPECT_TRUE(unique.contains(expected)) << expected.itemId;
    }
}

TEST(PollTable, RowsAreWellFormed) {
    EXPECT_EQ(keyRows().size(), 51u);
    // With 51 key rows and 2 of them for selector 1 only, selector 0 is left with 49.
    EXPECT_EQ(std::count_if(keyRows().begin(), keyRows().end(), [](const KeyRow& k) { return k.selectorOneOnly; }),
              2);
    EXPECT_EQ(annunciatorRows().size(), 9u);
    for (const PollSegment& segment : pollPass()) {
        for (const PollEntry& row : segment.entries) {
            if (row.form == Form::Switch || row.form == Form::SwitchThenOther) {
                EXPECT_GT(row.paintCount, 0) << row.item;
                // Item 0 is the default of PollEntry, so it marks a row whose item was not filled
                // in.
                EXPECT_NE(row.item, 0) << "a row without an item";
            }
        }
    }
}

// One quiet pass reads every single input once: the key rows, the
// annunciator buttons and every row's getter, counting the looped rows
// for each of their runs (no item is bound, so item polls read nothing).
TEST(PollTable, AQuietPassMakesItsSingleReads) {
    PollRig rig;
    rig.poll.pollInputs();
    // A row added to a segment that runs for two selectors raises this by two or more.
    EXPECT_EQ(rig.library.reads(), 597);
    EXPECT_TRUE(rig.painter.log.empty());
}

}  // namespace
}  // namespace axo::testgui
