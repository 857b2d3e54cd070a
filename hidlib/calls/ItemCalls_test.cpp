/*
 * Drives emulated panels through the item getters and change readers, first in a standalone
 * process, then as a client of a shared session. A test attaches its panels before it opens the
 * library, so the full report already supplies changes to read. The order of reads matters
 * throughout, because a read clears the item's change and a change reader takes its entry out of
 * the queue. Outputs are preset to odd values such as 9 or 99 so that an unwritten one shows. One
 * table of calls serves the two tests that expect every call to be refused.
 */
#include "hidlib/calls/ItemCalls.h"

#include <functional>
#include <gtest/gtest.h>

#include "testing/ItemModelLibrary.h"

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::PanelItem;
using testing::PanelSpec;

// The absent item's number lies between the switch's and the button's, so a lookup that settled
// for a neighbour would be noticed.
constexpr std::uint16_t kSwitch = 20, kButton = 22, kAbsentItem = 21, kAnalog = 5, kEncoder = 7, kBreaker = 30;

// Takes the items by value and moves them into the spec, so a braced list can be passed directly.
PanelSpec panelWith(std::uint16_t productId, std::vector<PanelItem> items) {
    PanelSpec spec;
    spec.productId = productId;
    spec.items = std::move(items);
    return spec;
}

// A panel that reports a switch at 1, an analog control at 300 and a
// breaker at 1 in its full report, and carries a button and an encoder.
PanelSpec cockpitPanel(std::uint16_t productId = 0xD001) {
    // Each entry gives class, selector, item and starting value. All selectors are 0, and the item
    // numbers differ across the classes.
    return panelWith(productId, {{CLASS_DIGITAL_CONTROL, 0, kSwitch, 1},
                                 {CLASS_DIGITAL_CONTROL, 0, kButton, 0},
                                 {CLASS_ANALOG_CONTROL, 0, kAnalog, 300},
                                 {CLASS_ENCODER, 0, kEncoder, 0},
                                 {CLASS_CIRCUIT_BREAKER, 0, kBreaker, 1}});
}

// Builds the raw record for the switch, because the short item form given to operate has no place
// for the extra byte, row and column.
InputRecord switchWithRowColumn(std::uint8_t position, std::uint8_t extra, std::uint8_t row, std::uint8_t column) {
    return pack(DigitalControlRecord{
        .selector = 0, .item = kSwitch, .value = position, .extra = extra, .flags = 1, .row = row, .column = column});
}

using ItemCallsTest = testing::ItemModelLibrary;

// Follows each item through its answers in turn: absent 0, changed 2, unchanged 1. The short forms
// and the row-and-column forms alternate on the same item to show that they share one changed
// state.
TEST_F(ItemCallsTest, GettersReadAbsentChangedAndUnchangedItems) {
    EmulatedPanel& device = panel(cockpitPanel());
    VormelLibrary& library = standalone();
    std::uint8_t position = 9, extra = 9, presses = 9, state = 9, row = 9, column = 9;
    std::int32_t count1 = 9, count2 = 9;
    std::uint16_t value = 9, format = 9, minimum = 9, maximum = 9, centre1 = 9, centre2 = 9;

    // The answer 0 alone could also be taken for a position, so the checks on the preset 9s below
    // prove that nothing was read.
    EXPECT_EQ(getDigitalControlAsASwitch(library, 0, kAbsentItem, &position), 0);
    EXPECT_EQ(getCircuitBreaker(library, 0, kAbsentItem, &state), 0);
    EXPECT_EQ(position, 9);  // nothing written for an absent item
    EXPECT_EQ(state, 9);

    // The full report made every item read as changed once.
    EXPECT_EQ(getDigitalControlAsASwitchXtra(library, 0, kSwitch, &position, &extra), 2);
    EXPECT_EQ(position, 1);
    // Second read of the same switch through another form: the change was taken by the call
    // before, so the answer drops to 1 while the position stays readable.
    EXPECT_EQ(getDigitalControlAsASwitch(library, 0, kSwitch, &position), 1);
    EXPECT_EQ(getCircuitBreaker(library, 0, kBreaker, &state), 2);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(getCircuitBreakerRowCol(library, 0, kBreaker, &state, &row, &column, 0), 1);
    EXPECT_EQ(getAnalogControl(library, 0, kAnalog, &value, &format, &minimum, &maximum, &centre1, &centre2, 0), 2);
    EXPECT_EQ(value, 300);
    // Only the value is asked for; the five null outputs must not disturb the call.
    EXPECT_EQ(getAnalogControl(library, 0, kAnalog, &value, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);

    operate(library, device, {CLASS_DIGITAL_CONTROL, 0, kButton, 1});
    EXPECT_EQ(getDigitalControlAsAButton(library, 0, kButton, &presses), 2);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(getDigitalControlAsAButtonRowCol(library, 0, kButton, &presses, &row, &column, 0), 1);
    // The press was handed out by the read before, so the count is back to 0 although the button
    // has not been operated again.
    EXPECT_EQ(presses, 0);

    // The encoder's movement travels as one byte in two's complement: -3 & 0xFF is 253, and it
    // must come back as -3 after widening to 32 bits.
    operate(library, device, {CLASS_ENCODER, 0, kEncoder, static_cast<std::uint16_t>(-3 & 0xFF)});
    EXPECT_EQ(getDigitalEncoder(library, 0, kEncoder, &count1, &count2), 2);
    EXPECT_EQ(count1, -3);
    EXPECT_EQ(count2, 0);
    EXPECT_EQ(getDigitalEncoderRowCol(library, 0, kEncoder, &count1, &count2, &row, &column, 0), 1);
    // A count is movement since the last read, not a running total, so the second read gives 0.
    EXPECT_EQ(count1, 0);

    // The switch stood at 1, so position 0 is a real change. The extra byte, row and column all
    // differ, which would expose any two outputs that were swapped.
    ASSERT_TRUE(device.sendRecord(switchWithRowColumn(0, 0x5A, 3, 4)));
    ASSERT_TRUE(waitForChange(library, CLASS_DIGITAL_CONTROL, kSwitch));
    EXPECT_EQ(getDigitalControlAsASwitchRowColXtra(library, 0, kSwitch, &position, &extra, &row, &column, 0), 2);
    EXPECT_EQ((std::array{position, extra, row, column}), (std::array<std::uint8_t, 4>{0, 0x5A, 3, 4}));
    // A caller that passes no outputs still reads (and clears) the change.
    ASSERT_TRUE(device.sendRecord(switchWithRowColumn(1, 0, 3, 4)));
    // Without this wait the next read could come before the record has been taken in and return 1.
    ASSERT_TRUE(waitForChange(library, CLASS_DIGITAL_CONTROL, kSwitch));
    EXPECT_EQ(getDigitalControlAsASwitchRowCol(library, 0, kSwitch, nullptr, nullptr, nullptr, 0), 2);
    // The read with null outputs above used up the change but not the stored position, which is
    // still 1.
    EXPECT_EQ(getDigitalControlAsASwitch(library, 0, kSwitch, &position), 1);
    EXPECT_EQ(position, 1);

    EXPECT_EQ(getEquipmentStatus(library, 1, &state, 0), 0);
    EXPECT_EQ(getSelectorForItem(library, 0, CLASS_DIGITAL_CONTROL, kSwitch, 0), 0);
    // Here 0 is the selector found, so an absent item needs the separate answer -1.
    EXPECT_EQ(getSelectorForItem(library, 0, CLASS_DIGITAL_CONTROL, kAbsentItem, 0), -1);
    // The getters above have already read the changes of the switch and the button, yet the class
    // still reports one: its mark is cleared only by this call, as the next line shows.
    EXPECT_EQ(getChangeStatusForClass(library, CLASS_DIGITAL_CONTROL, 0), 2);
    EXPECT_EQ(getChangeStatusForClass(library, CLASS_DIGITAL_CONTROL, 0), 1);
    EXPECT_EQ(getChangeStatusForClass(library, CLASS_ANNUNCIATOR, 0), 0);
}

// Queues four changes from two panels in a known order, then takes them with all four readers to
// show which entry each one removes.
TEST_F(ItemCallsTest, ChangeReadersTakeTheOldestEntry) {
    EmulatedPanel& first = panel(cockpitPanel(0xD001));
    EmulatedPanel& second = panel(cockpitPanel(0xD002));
    VormelLibrary& library = standalone();
    // The loop ends at the first answer other than 2, which here is the 0 of an empty queue.
    while (getChangedItem(library, nullptr, nullptr, nullptr, 0) == 2) {}  // the full reports' changes

    std::uint8_t device = 99, itemClass = 99, selector = 99;
    std::uint16_t item = 999;
    EXPECT_EQ(getChangedItem(library, &itemClass, &selector, &item, 0), 0);
    EXPECT_EQ(getChangedDeviceItem(library, &device, &itemClass, &selector, &item), 0);
    EXPECT_EQ((std::array{device, itemClass, selector}), (std::array<std::uint8_t, 3>{99, 99, 99}));
    EXPECT_EQ(item, 999);  // a local call leaves its outputs alone

    // One after the other, so that the queue holds them in this order:
    // device 0 button, device 1 switch, device 1 encoder, device 0 encoder.
    // The getters do not touch the queue.
    auto pressed = [&] { return getDigitalControlAsAButton(library, 0, kButton, nullptr) == 2; };
    // The getters name no device, so this sees a switch change from either panel. Each successful
    // poll also clears the change, which makes the helper usable again for the next one.
    auto switched = [&] { return getDigitalControlAsASwitch(library, 0, kSwitch, nullptr) == 2; };
    // This old change has to be read first; otherwise the wait for the second panel's switch would
    // succeed at once and the queue order would no longer be certain.
    ASSERT_TRUE(switched());  // the full report's change
    auto turned = [&] { return getDigitalEncoder(library, 0, kEncoder, nullptr, nullptr) == 2; };
    ASSERT_TRUE(first.operate({CLASS_DIGITAL_CONTROL, 0, kButton, 1}));
    ASSERT_TRUE(eventually(pressed));
    // The first panel holds its copy of the switch at 1, so the second's
    // moves to 2 (a move to rest would leave the shared switch at 1).
    ASSERT_TRUE(second.operate({CLASS_DIGITAL_CONTROL, 0, kSwitch, 2}));
    ASSERT_TRUE(eventually(switched));
    ASSERT_TRUE(second.operate({CLASS_ENCODER, 0, kEncoder, 1}));
    ASSERT_TRUE(eventually(turned));
    ASSERT_TRUE(first.operate({CLASS_ENCODER, 0, kEncoder, 1}));
    // The encoder's previous change was read by the wait before, so this 2 can only come from the
    // first panel's turn.
    ASSERT_TRUE(eventually(turned));

    // Takes the second entry and skips the older one of device 0. The queue is then device 0
    // button, device 1 encoder, device 0 encoder.
    EXPECT_EQ(getChangedItemForDevice(library, 1, &itemClass, &selector, &item), 2);
    EXPECT_EQ(item, kSwitch);
    EXPECT_EQ(getChangedDeviceItem(library, &device, &itemClass, &selector, &item), 2);
    EXPECT_EQ(device, 0);
    EXPECT_EQ(item, kButton);
    EXPECT_EQ(getNextChangedItem(library, &itemClass, &selector, &item, 0), 2);  // device 1's encoder
    EXPECT_EQ(itemClass, CLASS_ENCODER);
    // Device 1 has nothing left, so the answer is 0 although an entry of device 0 still waits; the
    // next call takes that one.
    EXPECT_EQ(getChangedItemForDevice(library, 1, &itemClass, &selector, &item), 0);
    EXPECT_EQ(getChangedDeviceItem(library, &device, &itemClass, &selector, &item), 2);
    EXPECT_EQ(device, 0);
    EXPECT_EQ(item, kEncoder);
    EXPECT_EQ(getChangedItem(library, &itemClass, &selector, &item, 0), 0);
}

// Every call of the family, as a table: at level 1 none is served.
const std::vector<std::pair<const char*, std::function<int(VormelLibrary&)>>> kEveryCall = {
    {"GetChangedItem", [](VormelLibrary& l) { return getChangedItem(l, nullptr, nullptr, nullptr, 0); }},
    {"GetNextChangedItem", [](VormelLibrary& l) { return getNextChangedItem(l, nullptr, nullptr, nullptr, 0); }},
    {"GetChangedDeviceItem",
     [](VormelLibrary& l) { return getChangedDeviceItem(l, nullptr, nullptr, nullptr, nullptr); }},
    {"GetChangedItemForDevice",
     [](VormelLibrary& l) { return getChangedItemForDevice(l, 0, nullptr, nullptr, nullptr); }},
    {"GetChangeStatusForClass", [](VormelLibrary& l) { return getChangeStatusForClass(l, 2, 0); }},
    {"GetAnalogControl",
     [](VormelLibrary& l) {
         // Item 1 is on no panel of these tests. A call that reached the item model would
         // therefore answer 0 for absent, which cannot be confused with the refusals expected.
         return getAnalogControl(l, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
     }},
    {"GetDigitalControlAsAButton", [](VormelLibrary& l) { return getDigitalControlAsAButton(l, 0, 1, nullptr); }},
    {"GetDigitalControlAsASwitchXtra",
     [](VormelLibrary& l) { return getDigitalControlAsASwitchXtra(l, 0, 1, nullptr, nullptr); }},
    {"GetDigitalEncoder", [](VormelLibrary& l) { return getDigitalEncoder(l, 0, 1, nullptr, nullptr); }},
    {"GetCircuitBreaker", [](VormelLibrary& l) { return getCircuitBreaker(l, 0, 1, nullptr); }},
    {"GetEquipmentStatus", [](VormelLibrary& l) { return getEquipmentStatus(l, 0, nullptr, 0); }},
    {"GetSelectorForItem", [](VormelLibrary& l) { return getSelectorForItem(l, 0, 2, 1, 0); }},
    {"GetSelectorForOutput", [](VormelLibrary& l) { return getSelectorForOutput(l, 0, 7, 1, 0); }},
};

// Level 1 has no item model, so each call must be refused before it looks at its arguments, null
// outputs included.
TEST_F(ItemCallsTest, TheRawLevelServesNone) {
    VormelLibrary& library = standalone(VORMEL_LEVEL_RAW);
    for (const auto& [name, call] : kEveryCall) {
        // Names the table entry in a failure message, since all calls share one assertion.
        SCOPED_TRACE(name);
        EXPECT_EQ(call(library), VORMEL_WRONG_LEVEL);
    }
}

// Checks that a client's calls reach the owner's item model and that the values survive the reply:
// single bytes, 16-bit values and signed counts.
TEST_F(ItemCallsTest, AClientReadsTheOwnersItems) {
    EmulatedPanel& device = panel(cockpitPanel());
    VormelLibrary& library = shared();
    std::uint8_t position = 9, extra = 9, state = 9, row = 9, column = 9;
    std::int32_t count1 = 9, count2 = 9;
    std::uint16_t value = 9;

    EXPECT_EQ(getCircuitBreaker(library, 0, kBreaker, &state), 2);  // forwarded as code 52
    EXPECT_EQ(state, 1);
    // The client's read has already cleared the change in the owner, hence 1: there is one changed
    // state for the whole session, not one per process.
    EXPECT_EQ(getCircuitBreaker(owner(), 0, kBreaker, &state), 1);  // the owner's own item model
    EXPECT_EQ(getAnalogControl(library, 0, kAnalog, &value, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 2);
    EXPECT_EQ(value, 300);
    EXPECT_EQ(getSelectorForItem(library, 0, CLASS_CIRCUIT_BREAKER, kBreaker, 0), 0);

    operate(library, device, {CLASS_ENCODER, 0, kEncoder, static_cast<std::uint16_t>(-2 & 0xFF)});
    EXPECT_EQ(getDigitalEncoder(library, 0, kEncoder, &count1, &count2), 2);
    EXPECT_EQ(count1, -2);  // signed through the reply

    ASSERT_TRUE(device.sendRecord(switchWithRowColumn(0, 0xA5, 6, 7)));
    ASSERT_TRUE(waitForChange(library, CLASS_DIGITAL_CONTROL, kSwitch));
    EXPECT_EQ(getDigitalControlAsASwitchRowColXtra(library, 0, kSwitch, &position, &extra, &row, &column, 0), 2);
    // Passes only if the extra byte is taken from its own place behind the column; in plain order
    // it would land in the row or column.
    EXPECT_EQ((std::array{position, extra, row, column}), (std::array<std::uint8_t, 4>{0, 0xA5, 6, 7}));

    // An empty queue: a forwarded reader's outputs arrive as 0.
    std::uint8_t itemClass = 99, selector = 99;
    std::uint16_t item = 999;
    while (getChangedItem(library, nullptr, nullptr, nullptr, 0) == 2) {}
    EXPECT_EQ(getChangedItem(library, &itemClass, &selector, &item, 0), 0);
    // Unlike the local call, which kept the 99s and the 999, the forwarded one overwrites all
    // three outputs although it found nothing.
    EXPECT_EQ((std::array<int, 3>{itemClass, selector, item}), (std::array<int, 3>{0, 0, 0}));

    // Never forwarded: no process of a shared session is served.
    EXPECT_EQ(getChangedDeviceItem(library, nullptr, &itemClass, &selector, &item), VORMEL_WRONG_LEVEL);
    // The owner holds the item model, yet it is refused too: what counts is that the process is
    // not standalone.
    EXPECT_EQ(getChangedItemForDevice(owner(), 0, &itemClass, &selector, &item), VORMEL_WRONG_LEVEL);
}

// Withdraws the ready mark after the session is up and expects a client's forwardable calls to
// fail without touching the model.
TEST_F(ItemCallsTest, ForwardedReadersWaitForTheReadyMailbox) {
    panel(cockpitPanel());
    VormelLibrary& library = shared();
    owner().mailbox().setServerReady(0);
    std::uint8_t state = 9;
    for (const auto& [name, call] : kEveryCall) {
        SCOPED_TRACE(name);
        // The two device readers are never sent, so the mailbox state cannot affect them and they
        // keep their own refusal.
        const bool neverForwarded = std::string_view(name).starts_with("GetChangedDeviceItem") ||
                                    std::string_view(name).starts_with("GetChangedItemForDevice");
        EXPECT_EQ(call(library), neverForwarded ? VORMEL_WRONG_LEVEL : VORMEL_NOT_READY);
    }
    EXPECT_EQ(getCircuitBreaker(library, 0, kBreaker, &state), VORMEL_NOT_READY);
    // A call that was not sent leaves its outputs alone, unlike one that was answered with nothing
    // found.
    EXPECT_EQ(state, 9);
    // The change is still there to be read, which proves that none of the refused calls reached
    // the owner's model.
    EXPECT_EQ(getCircuitBreaker(owner(), 0, kBreaker, &state), 2);  // local in the owner
}

}  // namespace
}  // namespace axo
