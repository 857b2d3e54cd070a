/*
 * Feeds packed input records to decodeRecord and checks both the returned DecodeOutcome and what
 * the decode leaves in the item tables, trim state, firmware tables and layout fields. The records
 * go through the fixture's decode helper, which also builds and publishes a trim curve when the
 * outcome asks for one; one test calls decodeRecord directly to look at the state between those
 * two steps. All records of a test act on the same ItemModelState, so the steps form a sequence
 * and many expectations hold only because of the records before them.
 */
#include "hidcore/model/ItemDecoder.h"

#include "hidcore/base/LittleEndian.h"

#include <gtest/gtest.h>

#include <map>

namespace axo {
namespace {

// The slot records come from unless a test names another one. Tests of ownership or of several
// devices pass other slot numbers explicitly.
constexpr int kSlot = 2;

class ItemDecoderTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so no state passes from one test to the next.
    // If the firmware tables can't be created, the fatal assertion keeps the test body from
    // running.
    void SetUp() override {
        state_.tables.resetStates();
        state_.trim.setDefaults();
        // The analog tests count on values being held to the stored limits; one of them turns this
        // off halfway to compare.
        state_.clippingEnabled = true;
        ASSERT_TRUE(state_.firmware.create(4));
    }

    // As the item model decodes: a curve asked for is built and published.
    DecodeOutcome decode(const InputRecord& record, bool answering = false, int slot = kSlot, bool asked = false) {
        // The argument order differs: this helper takes answering before slot, decodeRecord takes
        // slot before answering. Both convert silently between bool and int, so a swapped pair
        // would still compile.
        DecodeOutcome outcome = decodeRecord(state_, record, slot, answering, asked);
        // A refused build yields an empty result and nothing is published, so the axis stays
        // without a curve and a later record can ask again.
        if (outcome.curveToBuild)
            if (auto curve = buildTrimCurve(*outcome.curveToBuild))
                publishTrimCurve(state_, outcome.curveToBuild->itemId, std::move(curve));
        return outcome;
    }
    // The meaning of a to d depends on the format. With 0x42 to 0x47 they are min, max and two
    // centres; with 0x21, a is the highest reading (n - 1) and c the null zone.
    static InputRecord analog(std::uint16_t item, std::uint16_t value, std::uint8_t format = 0,
                              std::uint16_t a = 0, std::uint16_t b = 0, std::uint16_t c = 0, std::uint16_t d = 0) {
        return pack(AnalogControlRecord{0, item, value, format, a, b, c, d});
    }
    // The selector comes last because most tests use 0, so digital(40, 1, 1) is item 40 at value 1
    // under selector 1.
    static InputRecord digital(std::uint16_t item, std::uint8_t value, std::uint8_t selector = 0) {
        return pack(DigitalControlRecord{.selector = selector, .item = item, .value = value});
    }
    static InputRecord encoder(std::uint16_t item, std::int8_t count, std::uint8_t flags = 0) {
        return pack(EncoderRecord{.item = item, .count = count, .flags = flags});
    }
    // Dereferences the result of devicesOf directly, so ask only for classes that have a device
    // list table.
    bool listed(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, int slot = kSlot) {
        return state_.tables.devicesOf(itemClass)->contains(itemIndex(itemClass, selector, item), slot);
    }
    // The status is kept per class, not per item: a change of one switch shows for the whole
    // digital control class.
    ChangeStatus status(std::uint8_t itemClass) {
        return state_.tables.changeStatus[static_cast<std::size_t>(changeStatusIndex(itemClass))];
    }

    // Tests also write to it directly, to set owners or clipping before they decode.
    ItemModelState state_;
};

// --- changes per class ------------------------------------------------------

TEST_F(ItemDecoderTest, ItemRecordsQueueAChangeOnlyWhenTheirStateChanges) {
    struct Step {
        const char* what;
        InputRecord record;
        bool changes;
    };
    // Each row builds on the rows above it. The second analog record is no change only because the
    // first one stored 300, and the switch stays at 1 only after the row that moved it there.
    const Step steps[] = {
        {"analog new value", analog(5, 300), true},
        {"analog same value", analog(5, 300), false},
        {"switch first record at 0", digital(7, 0), false},  // position 0 is stored already
        {"switch moves", digital(7, 1), true},
        {"switch stays", digital(7, 1), false},
        {"encoder count 0", encoder(4, 0), true},  // every encoder record is a change
        {"encoder count", encoder(4, -2), true},
        {"breaker trips", pack(CircuitBreakerRecord{.item = 9, .state = 1}), true},
        {"breaker stays", pack(CircuitBreakerRecord{.item = 9, .state = 1}), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const DecodeOutcome outcome = decode(step.record);
        EXPECT_TRUE(outcome.accepted);
        // Fatal, because the entry is dereferenced below; a missing change has to end the test
        // here.
        ASSERT_EQ(outcome.change.has_value(), step.changes);
        if (!step.changes) continue;
        EXPECT_EQ(*outcome.change, (ChangeEntry{step.record.itemId(), step.record.itemClass(), kSlot, 0}));
        EXPECT_EQ(status(step.record.itemClass()), ChangeStatus::kChanged);
        EXPECT_TRUE(listed(step.record.itemClass(), 0, step.record.itemId()));
    }
}

TEST_F(ItemDecoderTest, RecordsOutsideTheTablesOrFromAForeignOwnerAreRejected) {
    // The records below come from kSlot, which is 2, so an owner of 1 makes the one for item 8
    // foreign although its item number is valid.
    state_.tables.digital.at(0, 8).owner = 1;
    const InputRecord rejected[] = {
        digital(8, 1),  // owned by slot 1
        pack(DigitalControlRecord{.selector = 20, .item = 1, .value = 1}),
        digital(487, 1),
        encoder(84, 1),
        pack(CircuitBreakerRecord{.item = 234, .state = 1}),
        analog(29, 1),
        pack(SupportedReport{.announcedClass = CLASS_ANNUNCIATOR, .selector = 20, .itemId = 1}),
        pack(SupportedReport{.announcedClass = CLASS_ANNUNCIATOR, .itemId = 144}),
        pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .itemId = 30}),
        pack(SupportedReport{.announcedClass = CLASS_METADATA, .itemId = METADATA_BLANK_DEVICE, .actionParameter = 15}),
        pack(SupportedReport{.announcedClass = CLASS_METADATA, .itemId = METADATA_PING}),
        [] {
            // Only the class byte is filled in, so the class alone has to be enough for the
            // refusal.
            InputRecord calibration;
            calibration.bytes[0] = CLASS_CALIBRATE;
            return calibration;
        }(),
    };
    for (const InputRecord& record : rejected) {
        // The casts to int matter: a uint8_t would be streamed as a character and the trace would
        // be unreadable.
        SCOPED_TRACE(::testing::Message() << int(record.bytes[0]) << "/" << int(record.bytes[1]) << "/"
                                          << record.itemId());
        const DecodeOutcome outcome = decode(record);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_FALSE(outcome.change);
    }
    // A rejected record must leave no trace, neither its slot in the item's list nor a status for
    // its class. Both checks have to come before the owner's record below, which is accepted.
    EXPECT_FALSE(listed(CLASS_DIGITAL_CONTROL, 0, 8));
    EXPECT_EQ(status(CLASS_DIGITAL_CONTROL), ChangeStatus::kNeverChanged);
    EXPECT_TRUE(decode(digital(8, 1), false, 1).accepted);  // the owner itself
}

// A switch pinned to several devices follows the rule of its kind among
// them; another device's record is not taken.
TEST_F(ItemDecoderTest, ASwitchPinnedToSeveralDevicesFollowsTheLastMoverAmongThem) {
    constexpr std::uint16_t kMaster = 40;  // SWITCH_BATTERY_MASTER: latching
    // A reference into the table, so each decode below shows through it without another lookup.
    DigitalItemState& master = state_.tables.digital.at(0, kMaster);
    master.owner = 1;
    // Together with the owner this lets slots 1 and 3 report the switch, and slot 5 is turned
    // away.
    master.coOwners = {3};
    EXPECT_TRUE(decode(digital(kMaster, 1), false, 1).accepted);
    EXPECT_TRUE(decode(digital(kMaster, 2), false, 3).accepted);
    EXPECT_EQ(master.position, 2);
    EXPECT_FALSE(decode(digital(kMaster, 0), false, 5).accepted) << "not among them";
    EXPECT_EQ(master.position, 2);
    // Slot 1 reports the 1 it already had, while the item shows 2 from slot 3. The item must keep
    // 2, since a full report doesn't count as a move.
    EXPECT_FALSE(decode(digital(kMaster, 1), true, 1).change) << "a full report of one of them is no move";
    EXPECT_EQ(master.position, 2);
    // Slot 1 goes from its own 1 to 0, which is a move, so the item follows from 2 to 0. Comparing
    // with the shown position alone could not tell this from a repeat.
    EXPECT_TRUE(decode(digital(kMaster, 0), false, 1).change);
    EXPECT_EQ(master.position, 0);
}

// Records answering a full report store where the controls stand without queueing changes. For a
// switch lastRead is set along with the position, so the next read finds no difference.
TEST_F(ItemDecoderTest, FullReportRecordsSetTheBaseline) {
    EXPECT_FALSE(decode(digital(3, 1), true).change);
    EXPECT_FALSE(decode(encoder(3, 5), true).change);
    EXPECT_FALSE(decode(pack(CircuitBreakerRecord{.item = 3, .state = 2}), true).change);
    const DigitalItemState& sw = state_.tables.digital.at(0, 3);
    EXPECT_EQ(sw.position, 1);
    EXPECT_EQ(sw.lastRead, 1);
    EXPECT_EQ(sw.flags & kFromFullReport, kFromFullReport);
    EXPECT_EQ(state_.tables.encoders.at(0, 3).count1, 0);  // counts untouched
    EXPECT_TRUE(listed(CLASS_ENCODER, 0, 3));
    EXPECT_EQ(state_.tables.breakers.at(0, 3).flags & kFromFullReport, kFromFullReport);
    EXPECT_EQ(status(CLASS_DIGITAL_CONTROL), ChangeStatus::kNeverChanged);

    // The value is the same 1 as before, so the mark goes with any ordinary record and not just
    // with a move.
    decode(digital(3, 1));  // an ordinary record clears the mark
    EXPECT_EQ(sw.flags & kFromFullReport, 0);
}

// Controls that several devices carry, by kind: a momentary one is held
// while any present device holds it; a latching one follows the device
// that moved it last, a move to 0 included, and after its removal shows
// what the present devices report; a breaker is out while any present
// device reports it out. A record is a move when it changes its device's
// position or is its first; an arrival, a repeat, a full report (awaited
// or only asked for) and a removal are never a move. A device that arrives
// with a latching control elsewhere than the item shows is noticed.
TEST_F(ItemDecoderTest, ControlsSeveralDevicesCarryFollowTheRuleOfTheirKind) {
    constexpr int kA = 2, kB = 5, kC = 7;
    constexpr std::uint16_t kTalk = 31;  // BUTTON_PUSH_TO_TALK
    constexpr std::uint16_t kFlaps = 11;  // SWITCH_FLAPS: 0 up, 1 down, 2 hold
    constexpr std::uint16_t kBreaker = 7;
    // kFullReport decodes with answering set, kAskedReport with only asked set, and kMove with
    // neither. A kMove step may still repeat the old value, which the decoder has to recognise by
    // itself.
    enum class Act { kMove, kFullReport, kAskedReport, kRemove };
    struct Step {
        const char* what;
        std::uint8_t itemClass;
        std::uint16_t item;
        int slot;
        Act act;
        std::uint8_t value;
        std::uint8_t position;  // what the item shows after the step
        // The slot whose report the item currently shows, or -1 once no device is left.
        int shownSlot;
        bool change;  // a change entry queued
        bool noticed;  // an arrival elsewhere than the item shows
    };
    constexpr std::uint8_t kSwitch = CLASS_DIGITAL_CONTROL, kCb = CLASS_CIRCUIT_BREAKER;
    // Three sequences on three separate items, each ending with its devices removed. Switches and
    // breakers differ in when they queue a change. A switch does so for each move of a device: A
    // letting go of talk while B holds gives a change though the item stays at 1. A breaker does
    // so only when the shown state changes: B pulling it after A leaves it at 1 and queues
    // nothing, even though the shown slot becomes B.
    const Step steps[] = {
        {"talk: A arrives at rest", kSwitch, kTalk, kA, Act::kFullReport, 0, 0, kA, false, false},
        {"talk: A presses", kSwitch, kTalk, kA, Act::kMove, 1, 1, kA, true, false},
        {"talk: B arrives at rest", kSwitch, kTalk, kB, Act::kFullReport, 0, 1, kA, false, false},
        {"talk: B presses too", kSwitch, kTalk, kB, Act::kMove, 1, 1, kB, true, false},
        {"talk: A lets go while B holds", kSwitch, kTalk, kA, Act::kMove, 0, 1, kB, true, false},
        {"talk: A presses again", kSwitch, kTalk, kA, Act::kMove, 1, 1, kA, true, false},
        {"talk: A is removed while B holds", kSwitch, kTalk, kA, Act::kRemove, 0, 1, kB, false, false},
        {"talk: B lets go", kSwitch, kTalk, kB, Act::kMove, 0, 0, kB, true, false},
        {"talk: B is removed", kSwitch, kTalk, kB, Act::kRemove, 0, 0, -1, false, false},

        {"flaps: A arrives at hold", kSwitch, kFlaps, kA, Act::kFullReport, 2, 2, kA, false, false},
        {"flaps: B arrives at hold", kSwitch, kFlaps, kB, Act::kFullReport, 2, 2, kA, false, false},
        {"flaps: C arrives at hold", kSwitch, kFlaps, kC, Act::kFullReport, 2, 2, kA, false, false},
        {"flaps: A moves down", kSwitch, kFlaps, kA, Act::kMove, 1, 1, kA, true, false},
        {"flaps: B moves up while A stays down", kSwitch, kFlaps, kB, Act::kMove, 0, 0, kB, true, false},
        {"flaps: A's full report is no move", kSwitch, kFlaps, kA, Act::kFullReport, 1, 0, kB, false, false},
        {"flaps: A's asked report is no move", kSwitch, kFlaps, kA, Act::kAskedReport, 1, 0, kB, false, false},
        {"flaps: A repeats down, no move", kSwitch, kFlaps, kA, Act::kMove, 1, 0, kB, false, false},
        {"flaps: C moves down", kSwitch, kFlaps, kC, Act::kMove, 1, 1, kC, true, false},
        {"flaps: B repeats up, no move", kSwitch, kFlaps, kB, Act::kMove, 0, 1, kC, false, false},
        {"flaps: A moves to hold", kSwitch, kFlaps, kA, Act::kMove, 2, 2, kA, true, false},
        {"flaps: A is removed, C moved after B", kSwitch, kFlaps, kA, Act::kRemove, 0, 1, kC, false, false},
        {"flaps: A arrives again at hold, noticed", kSwitch, kFlaps, kA, Act::kFullReport, 2, 1, kC, false, true},
        {"flaps: A's asked report is not noticed again", kSwitch, kFlaps, kA, Act::kAskedReport, 2, 1, kC, false,
         false},
        {"flaps: C is removed: B moved, A only arrived", kSwitch, kFlaps, kC, Act::kRemove, 0, 0, kB, false, false},
        {"flaps: B is removed, A is the one left", kSwitch, kFlaps, kB, Act::kRemove, 0, 2, kA, false, false},
        {"flaps: A is removed", kSwitch, kFlaps, kA, Act::kRemove, 0, 0, -1, false, false},

        {"breaker: A arrives in", kCb, kBreaker, kA, Act::kFullReport, 0, 0, kA, false, false},
        {"breaker: B arrives in", kCb, kBreaker, kB, Act::kFullReport, 0, 0, kA, false, false},
        {"breaker: B pulls it", kCb, kBreaker, kB, Act::kMove, 1, 1, kB, true, false},
        {"breaker: B is removed, A's is in", kCb, kBreaker, kB, Act::kRemove, 0, 0, kA, false, false},
        {"breaker: B arrives again pulled", kCb, kBreaker, kB, Act::kFullReport, 1, 1, kB, false, false},
        {"breaker: B's asked report keeps it out", kCb, kBreaker, kB, Act::kAskedReport, 1, 1, kB, false, false},
        {"breaker: B pushes it in", kCb, kBreaker, kB, Act::kMove, 0, 0, kB, true, false},
        {"breaker: A pulls it", kCb, kBreaker, kA, Act::kMove, 1, 1, kA, true, false},
        {"breaker: B's push in overrules no pull", kCb, kBreaker, kB, Act::kMove, 0, 1, kA, false, false},
        {"breaker: B pulls it too", kCb, kBreaker, kB, Act::kMove, 1, 1, kB, false, false},
        {"breaker: A pushes its own in, B's is out", kCb, kBreaker, kA, Act::kMove, 0, 1, kB, false, false},
        {"breaker: B pushes it in", kCb, kBreaker, kB, Act::kMove, 0, 0, kB, true, false},
        {"breaker: A pulls it again", kCb, kBreaker, kA, Act::kMove, 1, 1, kA, true, false},
        {"breaker: A is removed, its pull goes", kCb, kBreaker, kA, Act::kRemove, 0, 0, kB, false, false},
        {"breaker: B is removed", kCb, kBreaker, kB, Act::kRemove, 0, 0, -1, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Stays empty for a removal, which decodes no record, so those rows expect neither a
        // change nor a notice.
        DecodeOutcome outcome;
        const bool fullReport = step.act == Act::kFullReport, asked = step.act == Act::kAskedReport;
        const InputRecord record = step.itemClass == kSwitch
                                       ? digital(step.item, step.value)
                                       : pack(CircuitBreakerRecord{.item = step.item, .state = step.value});
        // A removal takes two calls: one drops the positions the slot reported, the other takes
        // the slot out of the device lists. forgetSlot alone keeps the stored states, as a later
        // test checks.
        if (step.act == Act::kRemove) {
            state_.tables.forgetPositionsOf(step.slot);
            state_.tables.forgetSlot(step.slot);
        } else {
            outcome = decode(record, fullReport, step.slot, asked);
        }
        EXPECT_EQ(outcome.change.has_value(), step.change);
        EXPECT_EQ(outcome.arrivedElsewhere.has_value(), step.noticed);
        if (step.itemClass == kSwitch) {
            const DigitalItemState& sw = state_.tables.digital.at(0, step.item);
            EXPECT_EQ(sw.position, step.position);
            EXPECT_EQ(sw.lastSlot, step.shownSlot);
        } else {
            const BreakerItemState& breaker = state_.tables.breakers.at(0, step.item);
            EXPECT_EQ(breaker.state, step.position);
            EXPECT_EQ(breaker.lastSlot, step.shownSlot);
        }
    }
}

// --- class details ------------------------------------------------------------

TEST_F(ItemDecoderTest, DigitalControlsCountPressesAndKeepRowAndColumn) {
    decode(digital(10, 0));
    // Position 0 is what the table starts with, so lastRead is set to a value that differs from
    // it.
    EXPECT_EQ(state_.tables.digital.at(0, 10).lastRead, 1);  // the first read reports a change
    // Four moves make two presses: the count follows press and release pairs, not records.
    for (std::uint8_t value : {1, 0, 1, 0}) decode(digital(10, value));
    const DigitalItemState& button = state_.tables.digital.at(0, 10);
    EXPECT_EQ(button.pressCount, 2);
    // The position stays at 0, so this also shows that extra, row and column are taken from a
    // record that moves nothing.
    decode(pack(DigitalControlRecord{.item = 10, .value = 0, .extra = 9, .flags = 0x02, .row = 4, .column = 6}));
    EXPECT_EQ(button.extra, 9);
    EXPECT_EQ(button.row, 4);
    EXPECT_EQ(button.column, 6);

    // lastRead has to differ from the position for the first read to report a change. For 0 that
    // is 1, but no byte value lies above 0xFF, so here it is 0xFE.
    decode(digital(11, 0xFF));
    EXPECT_EQ(state_.tables.digital.at(0, 11).lastRead, 0xFE);
}

// Counts are signed and add up: 3 and -1 leave 2 in the first counter. The record with flag 0x01
// puts its 4 in the second counter and leaves the first alone.
TEST_F(ItemDecoderTest, EncoderFlagsPickTheSecondCounter) {
    decode(encoder(6, 3));
    decode(encoder(6, -1));
    decode(encoder(6, 4, 0x01));
    const EncoderItemState& knob = state_.tables.encoders.at(0, 6);
    EXPECT_EQ(knob.count1, 2);
    EXPECT_EQ(knob.count2, 4);
}

// The comparison is made after clipping. With an upper limit of 1023 both 2000 and 1500 are stored
// as 1023, so only the first is a change, and 1000 then is one again.
TEST_F(ItemDecoderTest, ClippedAnalogValuesChangeOnlyWhenTheClippedValueDoes) {
    EXPECT_TRUE(decode(analog(5, 2000)).change);
    EXPECT_EQ(state_.tables.analog.at(0, 5).value, 1023);
    EXPECT_FALSE(decode(analog(5, 2000)).change);  // still clipped to 1023
    EXPECT_FALSE(decode(analog(5, 1500)).change);
    EXPECT_TRUE(decode(analog(5, 1000)).change);

    // Without clipping the value is stored as sent, past the limit of 1023.
    state_.clippingEnabled = false;
    EXPECT_TRUE(decode(analog(5, 2000)).change);
    EXPECT_EQ(state_.tables.analog.at(0, 5).value, 2000);
}

TEST_F(ItemDecoderTest, AnalogCalibrationIsTakenDuringAFullReport) {
    struct Case {
        const char* what;
        InputRecord record;
        AnalogItemState expected;  // value, format, min, max, centre1, centre2
    };
    // Covers how limits are put in order before the value is clipped to them. Bounds of 900 and
    // 100 are swapped, and 7 and 7 become 7 and 8 so that the range isn't empty. With limits 100
    // to 900 a value of 50 becomes 100 and a centre of 950 becomes 900. Format 0x47 is the
    // exception: 9 and 3 stay reversed and 500 ends up as 9. The two readings without limits get a
    // range from 0 and are stored with format 0x42; 12 bits give 4095.
    const Case cases[] = {
        {"min max, reversed", analog(5, 150, 0x42, 900, 100), {150, 0x42, 100, 900, 0, 0}},
        {"equal bounds widened", analog(5, 7, 0x42, 7, 7), {7, 0x42, 7, 8, 0, 0}},
        {"centre clamped", analog(5, 50, 0x43, 100, 900, 950), {100, 0x43, 100, 900, 900, 0}},
        {"two centres", analog(5, 500, 0x45, 0, 1000, 400, 600), {500, 0x45, 0, 1000, 400, 600}},
        {"type kept as sent, then clipped", analog(5, 500, 0x47, 9, 3, 4, 5), {9, 0x47, 9, 3, 4, 5}},
        {"12-bit reading", analog(5, 4000, 12), {4000, 0x42, 0, 4095, 0, 0}},
        {"16-bit reading", analog(5, 65535, 0), {65535, 0x42, 0, 65535, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passed as an answer to a full report, since item 5's limits are otherwise not taken from
        // the record.
        decode(c.record, true);
        const AnalogItemState& s = state_.tables.analog.at(0, 5);
        EXPECT_EQ(s.value, c.expected.value);
        EXPECT_EQ(s.format, c.expected.format);
        EXPECT_EQ(s.min, c.expected.min);
        EXPECT_EQ(s.max, c.expected.max);
        EXPECT_EQ(s.centre1, c.expected.centre1);
        EXPECT_EQ(s.centre2, c.expected.centre2);
    }
    // Had the limits been taken, max would be 10; it keeps the 65535 of the last case.
    decode(analog(5, 500, 0x42, 0, 10));  // not answering: calibration ignored
    EXPECT_EQ(state_.tables.analog.at(0, 5).max, 65535);
}

TEST_F(ItemDecoderTest, TrimWheelsBuildTheirCurveOnce) {
    // The null zone grows with the resolution: 36 of 1024 positions at 10 bits, 144 of 4096 at 12
    // bits, 9 at 8 bits. A bit count of 0 gives the same null zone as 10.
    EXPECT_EQ(defaultTrimCurve(10).n, 1024);
    EXPECT_EQ(defaultTrimCurve(0).nullZone, 36);
    EXPECT_EQ(defaultTrimCurve(12).n, 4096);
    EXPECT_EQ(defaultTrimCurve(12).nullZone, 144);
    EXPECT_EQ(defaultTrimCurve(8).nullZone, 9);

    decode(analog(3, 100, 0x00), true);  // rudder wheel, default curve
    ASSERT_TRUE(state_.trim.rudderCurve);
    EXPECT_EQ(state_.trim.rudderCurve->size(), 1024);
    // The record came with format 0x00 but is stored as 0x20, with the 10-bit limit of 1023, one
    // less than the curve's size.
    EXPECT_EQ(state_.tables.analog.at(0, 3).format, 0x20);
    EXPECT_EQ(state_.tables.analog.at(0, 3).max, 1023);

    // The first parameter is the highest reading, so 2047 makes a curve of 2048 entries. With no
    // null zone the middle entry, 1024, is halfway.
    decode(analog(2, 100, 0x21, 2047, 0, 0), true);  // aileron wheel, curve parameters
    ASSERT_TRUE(state_.trim.aileronCurve);
    EXPECT_EQ(state_.trim.aileronCurve->size(), 2048);
    EXPECT_FLOAT_EQ(state_.trim.aileronCurve->valueAt(1024), 0.5f);

    decode(analog(2, 100, 0x21, 99, 0, 0), true);  // limits follow, the curve stays
    EXPECT_EQ(state_.tables.analog.at(0, 2).max, 99);
    EXPECT_EQ(state_.trim.aileronCurve->size(), 2048);
}

// The decode under the model's mutex only asks for the curve; it is built
// outside and published, and a curve published meanwhile is kept.
TEST_F(ItemDecoderTest, ADecodeAsksForTheCurveWhichIsPublishedOnce) {
    // Calls decodeRecord directly, because the fixture's helper would build and publish the curve
    // at once and hide the state in between.
    const DecodeOutcome outcome = decodeRecord(state_, analog(2, 100, 0x21, 65535, 0, 0), true, kSlot);
    EXPECT_FALSE(state_.trim.aileronCurve);
    ASSERT_TRUE(outcome.curveToBuild);
    EXPECT_EQ(outcome.curveToBuild->itemId, 2);
    // One more than a 16-bit value can hold: n is 65535 + 1, so it must be computed and kept in a
    // wider type.
    EXPECT_EQ(outcome.curveToBuild->parameters.n, 65536);
    EXPECT_EQ(state_.tables.analog.at(0, 2).max, 65535);  // the record itself is in the tables

    decode(analog(2, 100, 0x21, 1023, 0, 0), true);  // a later record's curve is published first
    ASSERT_TRUE(state_.trim.aileronCurve);
    // The earlier request arrives late. If publishing replaced the curve, the size would become
    // 65536 instead of staying at 1024.
    publishTrimCurve(state_, 2, buildTrimCurve(*outcome.curveToBuild));
    EXPECT_EQ(state_.trim.aileronCurve->size(), 1024);
    // With a curve in place the decode no longer asks for one, which spares building it for
    // nothing.
    EXPECT_FALSE(decodeRecord(state_, analog(2, 100, 0x21, 65535, 0, 0), true, kSlot).curveToBuild);
}

TEST_F(ItemDecoderTest, ABadNullZoneLeavesTheCurveToALaterRecord) {
    // The highest reading of 99 gives n = 100, so a null zone of 100 would cover the whole range.
    // The next record's 10 fits.
    decode(analog(2, 0, 0x21, 99, 3, 100), true);  // null zone n: refused
    EXPECT_FALSE(state_.trim.aileronCurve);
    decode(analog(2, 0, 0x21, 99, 3, 10), true);
    EXPECT_TRUE(state_.trim.aileronCurve);
}

TEST_F(ItemDecoderTest, TrimLimitsOpenTheWheelForCalibrationAndAskForTheTakeoffRange) {
    // Sent as an ordinary record, not as an answer to a full report; the limits are stored and the
    // axis is acknowledged either way the range is set.
    const DecodeOutcome outcome = decode(TrimLimits::make(100, 900, 0, 0, kRudderTrimId).report());
    ASSERT_TRUE(outcome.acknowledgedAxis);
    EXPECT_EQ(*outcome.acknowledgedAxis, kRudderAxis);
    EXPECT_FALSE(outcome.resendTakeoffRange);  // only the elevator has one
    EXPECT_EQ(state_.trim.axes[kRudderAxis].limits.max(), 900);
    EXPECT_EQ(state_.trim.axes[kRudderAxis].recalibrationCountdown, kRecalibrationRecords);

    // Outside a full report limits are normally ignored. Here the countdown started by the limits
    // report lets them in, and each record let through uses up one.
    decode(analog(3, 10, 0x42, 5, 500));  // let through by the countdown
    EXPECT_EQ(state_.tables.analog.at(0, 3).max, 500);
    EXPECT_EQ(state_.trim.axes[kRudderAxis].recalibrationCountdown, kRecalibrationRecords - 1);

    // A take-off range with a bound of 0 counts as not set, so it has to be sent again. The same
    // report inside a full report asks for nothing, and neither does a complete range of 500 to
    // 600.
    EXPECT_TRUE(decode(TrimLimits::make(0, 1023, 0, 600, kElevatorTrimId).report()).resendTakeoffRange);
    EXPECT_FALSE(decode(TrimLimits::make(0, 1023, 0, 600, kElevatorTrimId).report(), true).resendTakeoffRange);
    EXPECT_FALSE(decode(TrimLimits::make(0, 1023, 500, 600, kElevatorTrimId).report()).resendTakeoffRange);
}

TEST_F(ItemDecoderTest, TakeoffRangeReports) {
    InputRecord report = metadataRecord(METADATA_ELEVATOR_TAKEOFF_RANGE);
    // The lower bound sits in bytes 2 and 3 and the upper in bytes 4 and 5, low byte first. An
    // upper bound of 0 leaves the range incomplete, hence the resend.
    le::putU16(report.bytes, 2, 400);
    le::putU16(report.bytes, 4, 0);
    const DecodeOutcome outcome = decode(report);
    EXPECT_TRUE(outcome.takeoffAcknowledged);
    EXPECT_TRUE(outcome.resendTakeoffRange);
    EXPECT_EQ(state_.trim.axes[kElevatorAxis].limits.takeoffMin(), 400);
    // Only the upper bound is rewritten; the record still carries the 400 from above, so the range
    // is now complete.
    le::putU16(report.bytes, 4, 450);
    EXPECT_FALSE(decode(report).resendTakeoffRange);
    EXPECT_EQ(state_.trim.axes[kElevatorAxis].limits.takeoffMax(), 450);
}

// --- announcements and other metadata -------------------------------------------

TEST_F(ItemDecoderTest, SupportedReportsListTheDevice) {
    // An announcement alone is enough to list the device; none of these items has sent a state.
    for (std::uint8_t itemClass : {CLASS_DIGITAL_CONTROL, CLASS_ENCODER, CLASS_ANNUNCIATOR, CLASS_INDICATOR,
                                   CLASS_ILLUMINATOR, CLASS_ACTUATOR, CLASS_CIRCUIT_BREAKER, CLASS_DIGITAL_DISPLAY}) {
        SCOPED_TRACE(int(itemClass));
        EXPECT_TRUE(decode(pack(SupportedReport{.announcedClass = itemClass, .selector = 4, .itemId = 5})).accepted);
        EXPECT_TRUE(listed(itemClass, 4, 5));
    }
    decode(pack(SupportedReport{.announcedClass = CLASS_METADATA, .selector = 1, .itemId = METADATA_BLANK_DEVICE,
                                .actionParameter = 3}));
    decode(pack(SupportedReport{.announcedClass = CLASS_METADATA, .selector = 1, .itemId = METADATA_TEST_DEVICE,
                                .actionParameter = 14}));
    // Each selector takes 15 places, one per action parameter from 0 to 14: 1 * 15 + 3 = 18, and 1
    // * 15 + 14 = 29 for the test list. A parameter of 15 would run into the next selector's
    // places, and an announcement with it is rejected.
    EXPECT_TRUE(state_.tables.blankLists.contains(18, kSlot));
    EXPECT_TRUE(state_.tables.testLists.contains(29, kSlot));

    // The announcement names the control to watch in operatedControl, and the mark is set on the
    // digital item under the same selector, not on the illuminator.
    decode(pack(SupportedReport{.announcedClass = CLASS_ILLUMINATOR, .selector = 1,
                                .itemId = MODE_DIGITAL_CONTROL_OPERATED, .operatedControl = 40}));
    EXPECT_TRUE(state_.tables.digital.at(1, 40).notifyOperated);
    // Moves the control to 1 first, so that the following 0 counts as operating it.
    decode(digital(40, 1, 1));
    const DecodeOutcome notice = decode(digital(40, 0, 1));
    ASSERT_TRUE(notice.operatedNotice);
    EXPECT_EQ(notice.operatedNotice->bytes, digitalControlOperatedCommand(1, 9, 0, 40).bytes);
    EXPECT_FALSE(decode(digital(40, 0, 1)).operatedNotice);  // not operated
    EXPECT_TRUE(decode(digital(40, 0, 1), true).operatedNotice);  // full reports always tell
}

TEST_F(ItemDecoderTest, AGaugeAnnouncedTwiceIsKeptOncePerDevice) {
    decode(pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .itemId = 4, .rawMin = 0, .rawMax = 10}));
    decode(pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .itemId = 4, .rawMin = 100, .rawMax = 300}));
    decode(pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .itemId = 4, .rawMin = -5, .rawMax = 5}),
           false, 3);
    // The second announcement replaces the range 0 to 10 of kSlot with 100 to 300, and slot 3 is
    // appended after it. The comparison covers the order too.
    const AnalogDisplayList entries = state_.tables.analogDisplays.snapshot(itemIndex(CLASS_ANALOG_DISPLAY, 0, 4));
    EXPECT_EQ(entries, (AnalogDisplayList{{kSlot, 100, 300}, {3, -5, 5}}));
}

TEST_F(ItemDecoderTest, FirmwareEquipmentAndLayout) {
    // Two units of one device are filed apart, the first under mainUnits and the second under
    // slaveUnits; both are read back at entry 1.
    decode(FirmwareDateRecord::make(0xD001, 1, 2010, 5, 4).report());
    decode(FirmwareVersionRecord::make(0x0003, 1, 2, 7, 0).report());
    EXPECT_EQ(state_.firmware.mainUnits(kSlot)->entryAt(1)->date.year(), 2010);
    EXPECT_EQ(state_.firmware.slaveUnits(kSlot)->entryAt(1)->version.minor(), 7);

    InputRecord pedals = metadataRecord(METADATA_EQUIP_ADDED_REMOVED, kEquipmentRudderPedals);
    // Byte 3 carries the status. As the record answers a full report, lastRead is set along with
    // it and the next read shows no change.
    pedals.bytes[3] = kEquipmentAdded;
    decode(pedals, true);
    EXPECT_EQ(state_.tables.equipment.status, kEquipmentAdded);
    EXPECT_EQ(state_.tables.equipment.lastRead, kEquipmentAdded);
    EXPECT_TRUE(state_.tables.equipmentDevices.contains(0, kSlot));

    EXPECT_TRUE(decode(metadataRecord(METADATA_LAYOUT_SELECTION, 6)).accepted);
    EXPECT_EQ(state_.deviceLayout, 6);
    // The last selection from any device becomes the layout in force, while slotLayouts remembers
    // each device's own.
    decode(metadataRecord(METADATA_LAYOUT_SELECTION, 2), false, 3);
    EXPECT_EQ(state_.deviceLayout, 2);
    EXPECT_EQ(state_.slotLayouts, (std::map<int, std::uint8_t>{{kSlot, 6}, {3, 2}}));
    EXPECT_TRUE(decode(metadataRecord(METADATA_VENDOR_NAME)).accepted);  // accepted, nothing kept
}

TEST_F(ItemDecoderTest, ForgettingASlotKeepsTheStates) {
    decode(digital(12, 1));
    decode(pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .itemId = 1, .rawMax = 10}));
    // Takes the slot out of both kinds of list, but the switch keeps its position of 1, so readers
    // still get the last known state.
    state_.tables.forgetSlot(kSlot);
    EXPECT_FALSE(listed(CLASS_DIGITAL_CONTROL, 0, 12));
    EXPECT_TRUE(state_.tables.analogDisplays.isEmpty(itemIndex(CLASS_ANALOG_DISPLAY, 0, 1)));
    EXPECT_EQ(state_.tables.digital.at(0, 12).position, 1);
}

}  // namespace
}  // namespace axo
