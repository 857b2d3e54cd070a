/*
 * Runs the item model against emulated panels: a test describes what a panel announces, adds it,
 * starts the model and usually asks for a full report, then checks what the getters return and
 * which command bytes the panel received. Records are decoded on the model's polling thread, so
 * the fixture orders both directions with markers: a sentinel encoder record closes a panel's
 * input, and a ping closes the commands sent to it. The change queue belongs to the whole process
 * and is emptied before each test. Trim tests add panels that answer commands, and a clock moved
 * by hand for the requested forms.
 */
#include "hidcore/model/VormelDevices.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/DigitalDisplayEncoding.h"
#include "hidcore/base/LittleEndian.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/PanelItemModelAnswers.h"
#include "testing/TempAxoDir.h"
#include "testing/TrimRequestClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

#include "testing/Eventually.h"
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::CommandMatch;
using testing::EmulatedPanel;
using testing::EmulatedPanels;
using testing::PanelItem;
using testing::PanelSpec;
using testing::PanelTrimAnswers;

constexpr std::uint16_t kSentinelEncoder = 83;  // the last encoder id: marks "decoded up to here"
// The model looks for trim devices under these analog control ids with selector 0, so a panel must
// report them before a trim command reaches it.
constexpr std::uint16_t kElevatorTrimItem = 1, kAileronTrimItem = 2, kRudderTrimItem = 3;

using testing::eventually;

// The expected command is captured by value because callers pass temporaries. All bytes must
// match, so a wrong selector or trim id fails as surely as a wrong value.
CommandMatch is(const HidCommand& expected) {
    return [expected](const HidCommand& command) { return command.bytes == expected.bytes; };
}
CommandMatch ofClass(std::uint8_t itemClass) {
    return [itemClass](const HidCommand& command) { return command.itemClass() == itemClass; };
}

PanelSpec panelSpec(std::uint16_t productId, std::vector<PanelItem> items = {}) {
    PanelSpec spec;
    spec.productId = productId;
    spec.items = std::move(items);
    return spec;
}

// The argument order differs from that of PanelItem, which takes the selector before the id:
// item(CLASS_DIGITAL_CONTROL, 44, 0, 3) is selector 3, id 44, value 0. The selector comes last so
// that it can be left out.
PanelItem item(std::uint8_t itemClass, std::uint16_t id, std::uint16_t value = 0, std::uint8_t selector = 0) {
    return PanelItem{itemClass, selector, id, value};
}

// Panels are collected with panel() first and opened together by start(), which gives added_ and
// slots_ the same indices. A panel that joins a running model goes through addPanel() and is added
// to the model by the test itself, so it has no entry in either vector.
class VormelDevicesTest : public ::testing::Test {
protected:
    // The queue outlives the models, so entries left by an earlier test would otherwise be counted
    // or returned in the next one.
    void SetUp() override { ChangeQueue::process().clear(); }

    EmulatedPanel& addPanel(PanelSpec spec) { return panels_.add(std::move(spec)); }

    // Opens the model on every panel added so far, in order, and starts it.
    void start(int changeLimit = -1) {
        // A model already in place is kept, which lets a test install a subclass before calling
        // start().
        if (!model_) model_ = std::make_unique<VormelDevices>();
        ASSERT_GT(model_->open(8), 0);
        // The slots are recorded in the order of added_, so slots_[i] is the slot of the i-th
        // panel. Tests go through slots_ because the model chooses the number.
        for (const EmulatedPanel* panel : added_) slots_.push_back(model_->addDevice(kVormelVendorId, panel->productId(), 1));
        // An ASSERT leaves only the function it stands in, which must return void. After a failure
        // here the test body itself still runs on.
        for (int slot : slots_) ASSERT_GE(slot, 0);
        // Create comes after the devices have been added. The default limit of -1 lets even the
        // burst test's 25000 entries queue up, while 0 keeps the queue empty.
        ASSERT_EQ(model_->Create(changeLimit), 0);
    }
    EmulatedPanel& panel(PanelSpec spec) {
        EmulatedPanel& added = addPanel(std::move(spec));
        // The address is kept while further panels are added, so it relies on EmulatedPanels
        // leaving earlier panels where they are.
        added_.push_back(&added);
        return added;
    }
    // The index counts panels in the order they were added; it is not the slot number.
    void fullReport(int index) { ASSERT_EQ(model_->getFullReport(slots_[static_cast<std::size_t>(index)]), 0); }

    // Sends a sentinel record after whatever the panel sent before and
    // returns the change entries queued up to it (the panel's records are
    // decoded in order).
    std::vector<ChangeEntry> changesUpToSentinel(EmulatedPanel& from) {
        // Kept outside the lambda because eventually may call it several times, and each call goes
        // on with what the queue holds by then.
        std::vector<ChangeEntry> changes;
        EXPECT_TRUE(from.sendRecord(pack(EncoderRecord{.item = kSentinelEncoder, .count = 1})));
        const bool seen = eventually([&] {
            ChangeEntry entry;
            // This takes entries of every device, not just of the panel that sends the sentinel.
            // Reading the queue leaves the per-item change memories alone, so the getters can
            // still report the same changes afterwards.
            while (model_->getChangedDeviceItem(entry.slot, entry.itemClass, entry.selector, entry.item) == kChanged) {
                // The sentinel ends the collection and is not returned, so a count of the result
                // is a count of real changes. A test must not use this encoder id for its own
                // input.
                if (entry.itemClass == CLASS_ENCODER && entry.item == kSentinelEncoder) return true;
                changes.push_back(entry);
            }
            return false;
        });
        EXPECT_TRUE(seen);
        return changes;
    }

    // Sends a ping to every device and waits until the panel has it, so that
    // every command sent to the panel before has arrived.
    void flushCommands(EmulatedPanel& to) {
        // Pings that arrived earlier are counted first; without that an old ping would satisfy the
        // wait at once, while the commands of interest were still on their way.
        const auto commands = to.commands();
        const auto pings = static_cast<std::size_t>(
            std::count_if(commands.begin(), commands.end(), testing::isMetadata(METADATA_PING)));
        model_->setMetadata(METADATA_PING, 0);
        ASSERT_TRUE(to.waitForCommands(testing::isMetadata(METADATA_PING), pings + 1));
    }
    std::size_t commandsOfClass(EmulatedPanel& of, std::uint8_t itemClass) {
        // The flush makes the count final: a command sent before it has arrived and is counted, so
        // a test can also prove that a command was not sent. The count covers what the panel has
        // recorded so far, not just the latest step.
        flushCommands(of);
        const auto commands = of.commands();
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), ofClass(itemClass)));
    }

    // Members are destroyed from the last to the first, so the model goes before the panels it
    // talks to, and the temporary directory goes last.
    testing::TempAxoDir axo_;
    EmulatedPanels panels_;
    std::vector<EmulatedPanel*> added_;
    std::vector<int> slots_;
    std::unique_ptr<VormelDevices> model_;
};

// --- getters ------------------------------------------------------------------

TEST_F(VormelDevicesTest, GettersReportAbsentUnchangedAndChanged) {
    EmulatedPanel& device = panel(panelSpec(0xD001));
    start();
    // Starting from 9 tells an output that was written from one left alone, since none of the
    // values expected below is 9.
    std::uint8_t position = 9, presses = 9, state = 9;
    std::int32_t count1 = 9, count2 = 9;
    EXPECT_EQ(model_->getDigitalControlAsASwitch(0, 20, position), kAbsent);
    EXPECT_EQ(position, 9);  // untouched

    // A first record at position 0 still reads as a change once.
    device.operate(item(CLASS_DIGITAL_CONTROL, 20, 0));
    // Called for its wait alone: once the sentinel has come through, the record before it has been
    // decoded.
    changesUpToSentinel(device);
    EXPECT_EQ(model_->getDigitalControlAsASwitch(0, 20, position), kChanged);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(model_->getDigitalControlAsASwitch(0, 20, position), kUnchanged);

    // Two presses between reads: the button latch counts them, the switch
    // read sees its own change, and each read clears only its own memory.
    for (std::uint16_t value : {1, 0, 1}) device.operate(item(CLASS_DIGITAL_CONTROL, 20, value));
    // The positions 1, 0, 1 give three change entries but two presses, since the step back to 0 is
    // a release. The button read below therefore returns 2, while the switch read returns just the
    // last position.
    EXPECT_EQ(changesUpToSentinel(device).size(), 3u);
    EXPECT_EQ(model_->getDigitalControlAsAButton(0, 20, presses), kChanged);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(model_->getDigitalControlAsAButton(0, 20, presses), kUnchanged);
    EXPECT_EQ(presses, 0);
    // The button reads above have not used up the switch's change, which shows that the two
    // memories are separate.
    EXPECT_EQ(model_->getDigitalControlAsASwitch(0, 20, position), kChanged);
    EXPECT_EQ(position, 1);

    device.sendRecord(pack(EncoderRecord{.item = 5, .count = 3}));
    device.sendRecord(pack(EncoderRecord{.item = 5, .count = -1}));
    // The flag sends this count to the second counter. The first adds up 3 and -1 to 2, the second
    // holds 4, and a read sets the count back to 0.
    device.sendRecord(pack(EncoderRecord{.item = 5, .count = 4, .flags = 1}));
    changesUpToSentinel(device);
    EXPECT_EQ(model_->getDigitalEncoder(0, 5, count1, count2), kChanged);
    EXPECT_EQ(count1, 2);
    EXPECT_EQ(count2, 4);
    EXPECT_EQ(model_->getDigitalEncoder(0, 5, count1, count2), kUnchanged);
    EXPECT_EQ(count1, 0);

    device.operate(item(CLASS_CIRCUIT_BREAKER, 7, 1));
    device.operate(item(CLASS_ANALOG_CONTROL, 4, 700));
    InputRecord pedals = metadataRecord(METADATA_EQUIP_ADDED_REMOVED, kEquipmentRudderPedals);
    // Byte 3 carries whether the equipment came or went, and it is what getEquipmentStatus returns
    // below.
    pedals.bytes[3] = kEquipmentAdded;
    device.sendRecord(pedals);
    changesUpToSentinel(device);
    EXPECT_EQ(model_->getCircuitBreaker(0, 7, state), kChanged);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(model_->getCircuitBreaker(0, 7, state), kUnchanged);
    std::uint16_t value = 0, format = 0, min = 0, max = 0, centre1 = 0, centre2 = 0;
    EXPECT_EQ(model_->getAnalogControl(0, 4, value, format, min, max, centre1, centre2), kChanged);
    EXPECT_EQ(value, 700);
    EXPECT_EQ(max, 1023);
    // Whether an analog control changed is remembered per item too: the second read finds the same
    // 700 and reports no change.
    EXPECT_EQ(model_->getAnalogControl(0, 4, value, format, min, max, centre1, centre2), kUnchanged);
    EXPECT_EQ(model_->getEquipmentStatus(0, state), kChanged);
    EXPECT_EQ(state, kEquipmentAdded);
    EXPECT_EQ(model_->getEquipmentStatus(0, state), kUnchanged);
    EXPECT_EQ(model_->getEquipmentStatus(1, state), kAbsent);

    // The class keeps its own change memory. The reads of single items above did not clear it, and
    // this read clears it for the next line.
    EXPECT_EQ(model_->getChangeStatusForClass(CLASS_DIGITAL_CONTROL), kChanged);
    EXPECT_EQ(model_->getChangeStatusForClass(CLASS_DIGITAL_CONTROL), kUnchanged);
    EXPECT_EQ(model_->getChangeStatusForClass(CLASS_ANNUNCIATOR), 0);
    // A selector beyond the table reads as absent, as an item that was not reported does.
    EXPECT_EQ(model_->getDigitalControlAsASwitch(20, 1, position), kAbsent);
}

TEST_F(VormelDevicesTest, AFullReportIsABaselineWithoutChanges) {
    // Position 0 and position 1 are both present, so a baseline that treated 0 as nothing to
    // report would show.
    EmulatedPanel& device = panel(panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, 30, 0),
                                                     item(CLASS_DIGITAL_CONTROL, 31, 1),
                                                     item(CLASS_CIRCUIT_BREAKER, 12, 2),
                                                     item(CLASS_ENCODER, 2, 5)}));
    start();
    fullReport(0);
    EXPECT_TRUE(changesUpToSentinel(device).empty());
    EXPECT_EQ(model_->getChangeStatusForClass(CLASS_DIGITAL_CONTROL), 0);  // nothing detected

    std::uint8_t position = 0, state = 0;
    for (std::uint16_t id : {30, 31}) {
        SCOPED_TRACE(id);
        // The baseline queues nothing and marks no class, yet the first read of each switch still
        // returns it as changed, so a caller can pick up the initial positions.
        EXPECT_EQ(model_->getDigitalControlAsASwitch(0, id, position), kChanged);
        EXPECT_EQ(model_->getDigitalControlAsASwitch(0, id, position), kUnchanged);
    }
    EXPECT_EQ(model_->getCircuitBreaker(0, 12, state), kChanged);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(model_->getCircuitBreaker(0, 12, state), kUnchanged);
    std::int32_t count1 = 0, count2 = 0;
    // The panel reported a count of 5. Turns are movements, not a position, so a full report must
    // not hand them to the caller as if the knob had just been turned.
    EXPECT_EQ(model_->getDigitalEncoder(0, 2, count1, count2), kUnchanged);  // counts are not a baseline
}

// Each panel answers its own full report: while two panels answer at once
// (two threads, as Tolvane's lanes ask), neither's answer becomes live input.
TEST_F(VormelDevicesTest, TwoFullReportsAtOnceQueueNoChangeAndAddNoCount) {
    constexpr int kRounds = 30;
    const auto answerItems = [](std::uint16_t firstEncoder) {
        std::vector<PanelItem> items;
        // The encoder ids differ between the panels, 1 to 4 and 11 to 14, so a stray count shows
        // whose report leaked. The switches 10 to 39 are the same on both, so the two answers also
        // meet on shared items.
        for (std::uint16_t id = 0; id < 4; ++id) items.push_back(item(CLASS_ENCODER, firstEncoder + id, 5));
        for (std::uint16_t id = 10; id < 40; ++id) items.push_back(item(CLASS_DIGITAL_CONTROL, id, 1));
        return items;
    };
    panel(panelSpec(0xC200, answerItems(1)));
    panel(panelSpec(0xD00C, answerItems(11)));
    start();
    std::vector<std::thread> lanes;
    // The index is captured by copy because the loop variable is gone before the thread may run.
    // The rest is captured by reference, which holds because both threads are joined in this test.
    for (int index : {0, 1})
        lanes.emplace_back([&, index] {
            for (int round = 0; round < kRounds; ++round)
                EXPECT_EQ(model_->getFullReport(slots_[static_cast<std::size_t>(index)]), 0);
        });
    for (std::thread& lane : lanes) lane.join();

    // An answer taken for live input would leave entries here, and its count of 5 would appear in
    // the encoder reads below.
    EXPECT_EQ(ChangeQueue::process().count(), 0);
    for (std::uint16_t encoder : {1, 2, 3, 4, 11, 12, 13, 14}) {
        std::int32_t count1 = 0, count2 = 0;
        EXPECT_EQ(model_->getDigitalEncoder(0, encoder, count1, count2), kUnchanged) << encoder;
        EXPECT_EQ(count1, 0) << encoder;
    }
}

TEST_F(VormelDevicesTest, ChangeEntriesCarryTheirDevice) {
    EmulatedPanel& first = panel(panelSpec(0xD001));
    EmulatedPanel& second = panel(panelSpec(0xD002));
    start();
    // Ids 1 and 3 come from the first panel with id 2 from the second in between, so a read for
    // one device has to pass over entries of the other.
    first.operate(item(CLASS_DIGITAL_CONTROL, 1, 1));
    second.operate(item(CLASS_DIGITAL_CONTROL, 2, 1));
    first.operate(item(CLASS_DIGITAL_CONTROL, 3, 1));
    second.sendRecord(pack(EncoderRecord{.item = kSentinelEncoder, .count = 1}));
    // Both sentinels (one per panel) follow the three switches.
    std::uint8_t itemClass = 0, selector = 0;
    std::uint16_t id = 0;
    // Three switches and the second panel's sentinel make four entries. The two panels may
    // interleave in any way, so the count is awaited and no order between them is assumed.
    ASSERT_TRUE(eventually([&] { return ChangeQueue::process().count() >= 4; }));
    // Entries of one device keep their order; those of others stay behind.
    ASSERT_EQ(model_->getChangedItemForDevice(slots_[1], itemClass, selector, id), kChanged);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(model_->getChangedItemForDevice(slots_[0], itemClass, selector, id), kChanged);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(model_->getChangedItemForDevice(slots_[0], itemClass, selector, id), kChanged);
    EXPECT_EQ(id, 3);
    // Nothing is left for the first device, although the second device's sentinel is still queued;
    // the unfiltered read that follows then finds it.
    EXPECT_EQ(model_->getChangedItemForDevice(slots_[0], itemClass, selector, id), 0);
    ASSERT_EQ(model_->getChangedItem(itemClass, selector, id), kChanged);
    EXPECT_EQ(id, kSentinelEncoder);
    first.operate(item(CLASS_DIGITAL_CONTROL, 1, 0));
    ASSERT_TRUE(eventually([&] { return ChangeQueue::process().count() == 1; }));
    // One entry is known to be waiting, so the empty read after this call is the work of clearing
    // and not of an entry that had not arrived yet.
    model_->clearChangeQueue();
    EXPECT_EQ(model_->getChangedItem(itemClass, selector, id), 0);
}

TEST_F(VormelDevicesTest, AZeroLimitQueuesNothingButTheClassStillChanges) {
    EmulatedPanel& device = panel(panelSpec(0xD001));
    start(0);
    device.operate(item(CLASS_DIGITAL_CONTROL, 1, 1));
    std::uint8_t position = 0;
    // The getter itself is polled here. The sentinel method would wait in vain, because with a
    // limit of 0 its entry is not queued either.
    ASSERT_TRUE(eventually([&] { return model_->getDigitalControlAsASwitch(0, 1, position) == kChanged; }));
    EXPECT_EQ(model_->getChangeStatusForClass(CLASS_DIGITAL_CONTROL), kChanged);
    EXPECT_EQ(ChangeQueue::process().count(), 0);
}

// Every item model of the process reads and writes the one queue.
TEST_F(VormelDevicesTest, TheChangeQueueIsSharedByEveryModel) {
    start();
    VormelDevices other;
    // The second model is opened without any device, so what it reads below can have come only
    // through the shared queue.
    ASSERT_GT(other.open(2), 0);
    ASSERT_EQ(other.Create(-1), 0);
    model_->queueChange(1, CLASS_ENCODER, 4, 9);
    std::uint8_t slot = 0, itemClass = 0, selector = 0;
    std::uint16_t id = 0;
    ASSERT_EQ(other.getChangedDeviceItem(slot, itemClass, selector, id), kChanged);
    // The arguments of queueChange run slot, class, selector, item, while a ChangeEntry is written
    // item, class, slot, selector. Slot 1, selector 4 and item 9 therefore appear here as 9,
    // class, 1, 4.
    EXPECT_EQ((ChangeEntry{id, itemClass, slot, selector}), (ChangeEntry{9, CLASS_ENCODER, 1, 4}));
}

// One record per device and pass would drain 100 records a second and lose
// what overflows the device's queue of 20000.
TEST_F(VormelDevicesTest, ABurstLargerThanTheDeviceQueueLosesNothing) {
    EmulatedPanel& device = panel(panelSpec(0xD001));
    start();
    // 5000 more than the device's queue can hold, so the polling thread must drain it while the
    // panel is still sending. With a limit of 20000 this makes 25000 records.
    constexpr int kBurst = kItemQueueLimit + 5000;
    for (int i = 0; i < kBurst; ++i)
        ASSERT_TRUE(device.sendRecord(pack(EncoderRecord{.item = static_cast<std::uint16_t>(1 + i % 80), .count = 1})));
    // The ids run from 1 to 80 and stay clear of the sentinel's 83, so the collection cannot end
    // early and the size must equal the number sent.
    EXPECT_EQ(changesUpToSentinel(device).size(), static_cast<std::size_t>(kBurst));
}

// --- support queries ------------------------------------------------------------

TEST_F(VormelDevicesTest, SupportQueriesAndFailureMessages) {
    // The callback is a lambda without captures, as a plain function pointer needs, so it can
    // reach only static storage. Being static, the list has to be cleared for a repeated run, and
    // the mutex is there because messages may come from the model's threads as well.
    static std::vector<std::string> messages;
    static std::mutex messagesMutex;
    messages.clear();
    setDebugMessageCallback([](const char* message) {
        std::lock_guard lock(messagesMutex);
        messages.emplace_back(message);
    });
    setDebugLevel(5);

    PanelSpec spec = panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, 44, 0, 3)});
    // Announcements tell which outputs and actions the panel supports, while the item in the spec
    // is an input it carries. The queries below tell the two apart.
    testing::announce(spec, {testing::supportedItem(CLASS_ANNUNCIATOR, 0, 5),
                             testing::supportedAction(1, METADATA_BLANK_DEVICE, 2),
                             testing::supportedAction(0, METADATA_TEST_DEVICE, 4),
                             testing::supportedGauge(0, 3, 0, 10)});
    panel(std::move(spec));
    start();
    fullReport(0);
    const int slot = slots_[0];
    EXPECT_TRUE(model_->deviceHasItem(slot, CLASS_DIGITAL_CONTROL, 3, 44));
    EXPECT_FALSE(model_->deviceHasItem(slot, CLASS_ANNUNCIATOR, 0, 5));  // classes 1, 2, 3, 10 only
    // The caller gives the class and id, and the device's own selector comes back: id 44 was
    // reported under selector 3. An id the device lacks gives -1, since 0 is a valid selector.
    EXPECT_EQ(model_->getSelectorForItem(slot, CLASS_DIGITAL_CONTROL, 44), 3);
    EXPECT_EQ(model_->getSelectorForItem(slot, CLASS_DIGITAL_CONTROL, 45), -1);
    EXPECT_TRUE(model_->isItemSupported(CLASS_DIGITAL_CONTROL, 3, 44));
    EXPECT_TRUE(model_->isAnnunciatorSupported(0, 5));
    EXPECT_FALSE(model_->isAnnunciatorSupported(0, 6));
    EXPECT_TRUE(model_->isAnalogDisplaySupported(0, 3));
    // The blank announced with 1 and 2 is found under 17 and not under 2, while the test announced
    // with 0 and 4 is found under plain 4. The first number of an announced action thus takes part
    // in the id that callers use.
    EXPECT_TRUE(model_->isBlankingSupported(17));
    EXPECT_FALSE(model_->isBlankingSupported(2));
    EXPECT_TRUE(model_->isTestingSupported(4));
    EXPECT_FALSE(model_->isTestingSupported(300));
    EXPECT_EQ(model_->itemDeviceList(CLASS_ANALOG_DISPLAY, 0, 3), ItemDeviceList{slot});
    std::int32_t mins[2] = {}, maxs[2] = {};
    // The return value counts the entries written, and the last argument is the room in the
    // arrays. With room for none it returns 0, although the gauge exists.
    EXPECT_EQ(model_->getAnalogDisplayLimits(0, 3, mins, maxs, 2), 1);
    EXPECT_EQ(maxs[0], 10);
    EXPECT_EQ(model_->getAnalogDisplayLimits(0, 3, mins, maxs, 0), 0);

    // Index 99 lies outside the device table, and slot + 1 lies inside it but is empty. Both
    // answer false, each with a message of its own, checked below.
    EXPECT_FALSE(model_->deviceHasItem(99, CLASS_DIGITAL_CONTROL, 3, 44));
    EXPECT_FALSE(model_->deviceHasItem(slot + 1, CLASS_DIGITAL_CONTROL, 3, 44));
    EXPECT_EQ(model_->getSelectorForItem(-1, CLASS_DIGITAL_CONTROL, 44), -1);
    setDebugLevel(1);
    // The callback is taken out before the checks, so messages of later tests no longer land in
    // this list.
    setDebugMessageCallback(nullptr);
    std::lock_guard lock(messagesMutex);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "deviceHasItem: FAILURE: device index: 99"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "deviceHasItem: FAILURE: hid_device[" + std::to_string(slot + 1) + "] = NULL"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "getSelectorForItem: FAILURE: device index: -1"),
              messages.end());
}

// Two devices may share a selector, so the support queries cannot say which
// of them shows an output; the output selector query answers per device,
// while the item selector query keeps to inputs.
TEST_F(VormelDevicesTest, TheOutputSelectorQueryTellsWhichDeviceAnnouncedAnOutput) {
    PanelSpec lamps = panelSpec(0xD001);
    testing::announce(lamps, {testing::supportedItem(CLASS_ANNUNCIATOR, 2, 5),
                              testing::supportedItem(CLASS_INDICATOR, 0, 9), testing::supportedGauge(0, 3, 0, 10)});
    panel(std::move(lamps));
    PanelSpec other = panelSpec(0xD002);
    testing::announce(other, {testing::supportedItem(CLASS_INDICATOR, 0, 8),
                              testing::supportedAction(0, METADATA_BLANK_DEVICE, 4)});
    panel(std::move(other));
    start();
    fullReport(0);
    fullReport(1);
    struct Case {
        int device;
        std::uint8_t itemClass;
        std::uint16_t item;
        int selector;
    };
    // The device column counts panels, not slots. Each output is also asked of the panel that did
    // not announce it, and selector 0 appears as a real answer beside -1 for none.
    const Case cases[] = {
        {0, CLASS_ANNUNCIATOR, 5, 2}, {0, CLASS_INDICATOR, 9, 0}, {0, CLASS_ANALOG_DISPLAY, 3, 0},
        {0, CLASS_INDICATOR, 8, -1},  {1, CLASS_INDICATOR, 8, 0},  {1, CLASS_INDICATOR, 9, -1},
        {1, CLASS_ANNUNCIATOR, 5, -1}, {1, CLASS_ANALOG_DISPLAY, 3, -1},
        // a group blank, by its id
        {1, CLASS_METADATA, 4, 0},    {0, CLASS_METADATA, 4, -1},  {1, CLASS_METADATA, 2, -1},
    };
    for (const Case& each : cases) {
        const int slot = slots_[static_cast<std::size_t>(each.device)];
        EXPECT_EQ(model_->getSelectorForOutput(slot, each.itemClass, each.item), each.selector)
            << "device " << each.device << " class " << int{each.itemClass} << " item " << each.item;
        // The input query must give -1 even where the output query has just found a selector, or a
        // caller could take a lamp for a switch with the same id.
        EXPECT_EQ(model_->getSelectorForItem(slot, each.itemClass, each.item), -1);
    }
    EXPECT_EQ(model_->getSelectorForOutput(slots_[1] + 1, CLASS_INDICATOR, 8), -1);  // an empty slot
    EXPECT_EQ(model_->getSelectorForOutput(-1, CLASS_INDICATOR, 8), -1);             // outside the table
}

// Two devices move one gauge between their own ends: each device's ends
// come back for it, none for another device, selector or item.
TEST_F(VormelDevicesTest, EachDeviceTellsItsOwnGaugeEnds) {
    PanelSpec first = panelSpec(0xD001);
    testing::announce(first, {testing::supportedGauge(0, 3, 100, 300)});
    panel(std::move(first));
    PanelSpec second = panelSpec(0xD002);
    // The ends are given as 500 and then -500, and the table below expects them back in that
    // order: min may exceed max when a gauge runs backwards.
    testing::announce(second, {testing::supportedGauge(0, 3, 500, -500), testing::supportedGauge(2, 3, 0, 10)});
    panel(std::move(second));
    start();
    fullReport(0);
    fullReport(1);
    struct Case {
        int slot;
        std::uint8_t selector;
        std::uint16_t item;
        int result;
        std::int32_t min, max;
    };
    const Case cases[] = {
        {slots_[0], 0, 3, 1, 100, 300}, {slots_[1], 0, 3, 1, 500, -500}, {slots_[1], 2, 3, 1, 0, 10},
        {slots_[0], 2, 3, 0, 0, 0},     {slots_[0], 0, 4, 0, 0, 0},      {slots_[1] + 1, 0, 3, 0, 0, 0},
        {-1, 0, 3, 0, 0, 0},            {slots_[0], 20, 3, 0, 0, 0},     {slots_[0], 0, 30, 0, 0, 0},
    };
    for (const Case& each : cases) {
        // Neither -7 occurs in the table, so the rows that find nothing prove that both ends are
        // set to 0 rather than left as they were.
        std::int32_t min = -7, max = -7;
        EXPECT_EQ(model_->getAnalogDisplayLimitsForDevice(each.slot, each.selector, each.item, &min, &max), each.result)
            << "slot " << each.slot << " selector " << int{each.selector} << " item " << each.item;
        EXPECT_EQ(min, each.min);
        EXPECT_EQ(max, each.max);
    }
}

// --- outputs --------------------------------------------------------------------

TEST_F(VormelDevicesTest, OutputsReachExactlyTheDevicesThatCarryTheItem) {
    PanelSpec carrier = panelSpec(0xD001);
    testing::announce(carrier, {testing::supportedItem(CLASS_ANNUNCIATOR, 1, 5),
                                testing::supportedItem(CLASS_INDICATOR, 0, 1),
                                testing::supportedItem(CLASS_INDICATOR, 1, 1),
                                testing::supportedItem(CLASS_INDICATOR, 0, 3),
                                testing::supportedItem(CLASS_ILLUMINATOR, 2, 4),
                                testing::supportedItem(CLASS_ACTUATOR, 0, 2),
                                testing::supportedItem(CLASS_CIRCUIT_BREAKER, 3, 9),
                                testing::supportedItem(CLASS_DIGITAL_DISPLAY, 0, 6),
                                testing::supportedAction(0, METADATA_BLANK_DEVICE, 2),
                                testing::supportedAction(0, METADATA_TEST_DEVICE, 3)});
    EmulatedPanel& a = panel(std::move(carrier));
    // The second panel shares class and selector with the first but carries item 6 instead of 5,
    // so a send that looked only at the selector would reach the wrong panel.
    PanelSpec other = panelSpec(0xD002);
    testing::announce(other, {testing::supportedItem(CLASS_ANNUNCIATOR, 1, 6)});
    EmulatedPanel& b = panel(std::move(other));
    start();
    fullReport(0);
    fullReport(1);

    struct Case {
        const char* what;
        std::function<int()> send;
        HidCommand expected;
    };
    const int anyDevice = 7;  // ignored
    // Each row pairs a call with the exact bytes the first panel must receive. The gear's three
    // words are joined into one, 0x0100 | 0x0002 | 0 = 0x0102, and setIndicatorByItem takes the
    // item before the selector, so its 3, 0 becomes selector 0, item 3.
    const Case cases[] = {
        {"annunciator on", [&] { return model_->turnOnAnnunciator(anyDevice, 1, 5); }, annunciatorCommand(1, 5, true)},
        {"annunciator off", [&] { return model_->turnOffAnnunciator(anyDevice, 1, 5); }, annunciatorCommand(1, 5, false)},
        {"indicator on", [&] { return model_->turnOnIndicator(anyDevice, 0, 3); }, indicatorCommand(0, 3, 1)},
        {"indicator value", [&] { return model_->setIndicator(anyDevice, 0, 3, 77); }, indicatorCommand(0, 3, 77)},
        {"indicator word", [&] { return model_->setIndicatorByItem(anyDevice, 3, 0, 0x1234); },
         indicatorCommand(0, 3, 0x1234)},
        {"landing gear", [&] { return model_->setLandingGearIndicators(anyDevice, 0x0100, 0x0002, 0); },
         indicatorCommand(1, 1, 0x0102)},
        {"marker beacons", [&] { return model_->setMarkerBeaconIndicators(anyDevice, 5); }, indicatorCommand(0, 3, 5)},
        {"illuminator", [&] { return model_->setIlluminator(anyDevice, 2, 4, 200); }, illuminatorCommand(2, 4, 200)},
        {"elevator trim servo", [&] { return model_->setElevatorTrim(anyDevice, 512); }, actuatorCommand(0, 2, 512)},
        {"breaker trip", [&] { return model_->tripCircuitBreaker(anyDevice, 3, 9); },
         circuitBreakerCommand(3, 9, kBreakerTrip)},
        {"breaker reset", [&] { return model_->resetCircuitBreaker(anyDevice, 3, 9); },
         circuitBreakerCommand(3, 9, kBreakerReset)},
        {"display number", [&] { return model_->encodeDigitalDisplay(anyDevice, 0, 6, 12345, 5, -1, 0); },
         digitalDisplayNumberCommand(0, 6, 12345, 5, -1, false)},
        {"display text", [&] { return model_->encodeDigitalDisplayString(anyDevice, 0, 6, "1-2", -1, 1); },
         digitalDisplayTextCommand(0, 6, "1-2", -1, true)},
        {"blank", [&] { return model_->blankDevice(anyDevice, 2); }, metadataCommand(METADATA_BLANK_DEVICE, 2)},
        {"test", [&] { return model_->testDevice(anyDevice, 3); }, metadataCommand(METADATA_TEST_DEVICE, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.send(), 0);
        // The wait looks for the bytes among the commands received, so a row proves that its
        // command arrived but not that it arrived alone. The counts after the loop cover that for
        // the annunciators.
        EXPECT_TRUE(a.waitForCommands(is(c.expected)));
    }
    EXPECT_TRUE(a.waitForCommands(is(indicatorCommand(0, 1, 0x0102))));  // the gear's other selector

    EXPECT_EQ(model_->turnOnAnnunciator(anyDevice, 1, 7), 0);   // nobody carries it
    // A selector outside the table behaves like an item nobody carries: nothing is sent, and the
    // call is no failure.
    EXPECT_EQ(model_->setActuator(anyDevice, 20, 2, 1), 0);     // no such selector
    EXPECT_EQ(model_->turnOnAnnunciator(anyDevice, 1, 6), 0);   // only b
    EXPECT_TRUE(b.waitForCommands(is(annunciatorCommand(1, 6, true))));
    // Exactly one: the annunciator commands for items 5 and 7 must not have reached this panel.
    EXPECT_EQ(commandsOfClass(b, CLASS_ANNUNCIATOR), 1u);
    EXPECT_EQ(commandsOfClass(b, CLASS_INDICATOR) + commandsOfClass(b, CLASS_DIGITAL_DISPLAY), 0u);
    // Two, from the on and the off row. The sends to items 6 and 7 added none here.
    EXPECT_EQ(commandsOfClass(a, CLASS_ANNUNCIATOR), 2u);
}

// The outputs a panel carries that were sent before it came, as they
// stand, in the order sent; no breaker command and no test.
PanelSpec outputsPanel(std::uint16_t productId, std::int32_t gaugeMin, std::int32_t gaugeMax) {
    // Both panels of the replay test announce the same outputs and differ only in their gauge
    // ends, so one stored per-mille value must come out as a different raw value on each. The
    // breaker is announced too, so its absence from a replay is not for want of a carrier.
    PanelSpec spec = panelSpec(productId);
    testing::announce(spec, {testing::supportedItem(CLASS_ANNUNCIATOR, 0, 5), testing::supportedItem(CLASS_ACTUATOR, 0, 2),
                             testing::supportedItem(CLASS_CIRCUIT_BREAKER, 0, 9),
                             testing::supportedItem(CLASS_DIGITAL_DISPLAY, 0, 6), testing::supportedGauge(0, 4, gaugeMin, gaugeMax),
                             testing::supportedAction(0, METADATA_BLANK_DEVICE, 2),
                             testing::supportedAction(0, METADATA_TEST_DEVICE, 3)});
    return spec;
}

TEST_F(VormelDevicesTest, APanelThatComesLaterIsSentWhatTheOutputsShowInTheOrderSent) {
    EmulatedPanel& a = panel(outputsPanel(0xD001, 0, 10));
    start();
    fullReport(0);
    // The completion record ends the full-report wait before the polling
    // thread has decoded it: the slot is served on a call soon after.
    VormelDevices::SlotSet awaiting;
    const auto showOnceReported = [&](int awaited) {
        // The bit is set once and cleared by the model when the slot's report has been decoded and
        // its outputs sent. An empty set therefore means the slot was served, whereas a result of
        // 0 alone could also mean that no report was in yet.
        awaiting.set(static_cast<std::size_t>(awaited));
        return eventually([&] { return model_->showOutputsToReportedDevices(awaiting) == 0 && awaiting.none(); });
    };
    EXPECT_TRUE(showOnceReported(slots_[0]));  // nothing sent yet

    const int anyDevice = 7;
    // This lamp is sent first here and again at the end. An output keeps one entry, which moves to
    // the place of its latest send, so it comes last in the expected replay.
    model_->turnOnAnnunciator(anyDevice, 0, 5);
    model_->encodeDigitalDisplay(anyDevice, 0, 6, 123, 3, -1, 0);
    model_->blankDevice(anyDevice, 2);
    model_->setActuator(anyDevice, 0, 2, 7);
    model_->setAnalogDisplay(0, 4, 500);
    model_->tripCircuitBreaker(anyDevice, 0, 9);
    model_->testDevice(anyDevice, 3);
    model_->turnOffAnnunciator(anyDevice, 0, 5);
    model_->turnOnAnnunciator(anyDevice, 0, 5);  // sent last now
    model_->turnOnAnnunciator(anyDevice, 0, 77);  // carried by nobody: kept all the same
    flushCommands(a);
    // Taken after the flush, so the number covers all that was sent so far, and anything from here
    // on was sent later.
    const std::size_t before = a.commandCount();

    // The second panel joins the running model, so it bypasses panel() and start() and is added by
    // hand with its own slot variable.
    EmulatedPanel& b = addPanel(outputsPanel(0xD002, 100, 300));
    const int slot = model_->addDevice(kVormelVendorId, 0xD002, 1);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(model_->getFullReport(slot), 0);
    fullReport(0);  // a's too, though it does not await one
    EXPECT_TRUE(showOnceReported(slot));
    // Five outputs in the order of their latest send. The gauge was set to 500 per mille and this
    // panel's ends are 100 and 300, so it receives 100 + 200 x 500 / 1000 = 200.
    const std::vector<HidCommand> shown = {digitalDisplayNumberCommand(0, 6, 123, 3, -1, false),
                                           metadataCommand(METADATA_BLANK_DEVICE, 2), actuatorCommand(0, 2, 7),
                                           analogDisplayCommand(0, 4, 200), annunciatorCommand(0, 5, true)};
    // The panel's outputs from the command numbered `from` on, once `count`
    // of them are in and a ping sent after them came back.
    const auto outputsOf = [&](EmulatedPanel& panel, std::size_t from, std::size_t count) {
        const auto outputs = [&] {
            std::vector<HidCommand> sent = panel.commandsFrom(from);
            // Metadata other than a blank is dropped, so the pings and other housekeeping commands
            // do not disturb the comparison. The blank stays because it is part of what the
            // outputs show.
            std::erase_if(sent, [](const HidCommand& c) {
                return c.itemClass() == CLASS_METADATA && c.subCode() != METADATA_BLANK_DEVICE;
            });
            return sent;
        };
        // Waiting for the minimum and then flushing catches both errors: a missing output fails
        // this wait, and a surplus one appears in the list returned after the ping.
        EXPECT_TRUE(eventually([&] { return outputs().size() >= count; }));
        flushCommands(panel);
        return outputs();
    };
    const auto bytesOf = [](const std::vector<HidCommand>& commands) {
        std::vector<std::array<std::uint8_t, kHidCommandSize>> bytes;
        for (const HidCommand& c : commands) bytes.push_back(c.bytes);
        return bytes;
    };
    EXPECT_EQ(bytesOf(outputsOf(b, 0, shown.size())), bytesOf(shown));
    // The first panel sent a new full report as well, but its slot was not in the awaiting set, so
    // the report alone must not cause a replay.
    EXPECT_TRUE(outputsOf(a, before, 0).empty()) << "the panel that was there already";
    awaiting.set(static_cast<std::size_t>(slot));
    // The slot is awaited again but has sent no new report. Nothing goes out, and its bit stays
    // set for the next one.
    EXPECT_EQ(model_->showOutputsToReportedDevices(awaiting), 0);
    EXPECT_EQ(outputsOf(b, 0, 0).size(), shown.size()) << "once per full report";
    EXPECT_TRUE(awaiting.test(static_cast<std::size_t>(slot))) << "awaiting its next";
    awaiting.reset();

    // A refresh: every carrier, its gauge between its own ends.
    const std::size_t bBefore = b.commandCount();
    EXPECT_EQ(model_->resendShownOutputs(), 0);
    std::vector<HidCommand> shownOnA = shown;
    // Entry 3 is the gauge, the one command that differs between the panels: 500 per mille between
    // 0 and 10 is 5.
    shownOnA[3] = analogDisplayCommand(0, 4, 5);
    EXPECT_EQ(bytesOf(outputsOf(a, before, shownOnA.size())), bytesOf(shownOnA));
    EXPECT_EQ(bytesOf(outputsOf(b, bBefore, shown.size())), bytesOf(shown));
    // Five outputs shown on the panels plus lamp 77, which no panel carries. The breaker trip and
    // the test are not kept.
    EXPECT_EQ(model_->shownOutputCount(), 6u);
}

TEST_F(VormelDevicesTest, AListedSlotWithoutADeviceFailsButTheOthersAreServed) {
    EmulatedPanel& device = panel(panelSpec(0xD001));
    start();
    // One device was added, so the next slot is inside the table but empty.
    const int empty = slots_[0] + 1;
    // The unusable slots stand before and after the good one, so neither may end the loop early.
    // The failure remains in the result although the device in the middle was served.
    const std::vector<int> slots{empty, slots_[0], 99};
    EXPECT_EQ(model_->sendCommandToList(slots, annunciatorCommand(0, 1, true)), kDeviceFailed);
    EXPECT_TRUE(device.waitForCommands(is(annunciatorCommand(0, 1, true))));
}

TEST_F(VormelDevicesTest, GaugesMoveBetweenEachDevicesOwnEnds) {
    PanelSpec twice = panelSpec(0xD001);
    // Gauge 4 is announced twice, and the expected 200 is the middle of 100 and 300: the later
    // ends replace the earlier ones, which would have given 5.
    testing::announce(twice, {testing::supportedGauge(0, 4, 0, 10), testing::supportedGauge(0, 4, 100, 300),
                              testing::supportedGauge(0, 5, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max())});
    EmulatedPanel& a = panel(std::move(twice));
    PanelSpec second = panelSpec(0xD002);
    testing::announce(second, {testing::supportedGauge(0, 4, -1000, 1000)});
    EmulatedPanel& b = panel(std::move(second));
    start();
    fullReport(0);
    fullReport(1);

    EXPECT_EQ(model_->setAnalogDisplay(0, 4, 500), 0);
    EXPECT_TRUE(a.waitForCommands(is(analogDisplayCommand(0, 4, 200))));
    // The same 500 per mille is the middle of -1000 and 1000 on this panel, hence 0.
    EXPECT_TRUE(b.waitForCommands(is(analogDisplayCommand(0, 4, 0))));
    EXPECT_EQ(commandsOfClass(a, CLASS_ANALOG_DISPLAY), 1u);  // announced twice, one command

    // Device ranges as wide as 32 bits do not overflow the arithmetic.
    for (auto [perMille, raw] : {std::pair{0, std::numeric_limits<std::int32_t>::min()},
                                 {1000, std::numeric_limits<std::int32_t>::max()},
                                 {500, -1},
                                 {2000, std::numeric_limits<std::int32_t>::max()}}) {
        SCOPED_TRACE(perMille);
        // The span is 4294967295, and half of it is 2147483647 once truncated; added to the
        // minimum of -2147483648 that gives -1. The product does not fit 32 bits, and 2000 per
        // mille is held at the upper end.
        EXPECT_EQ(model_->setAnalogDisplay(0, 5, perMille), 0);
        EXPECT_TRUE(a.waitForCommands(is(analogDisplayCommand(0, 5, raw))));
    }

    // The segment picks one device from the gauge's list, counted from 0, and the value is sent
    // raw: 55 arrives as 55 although this panel's ends are -1000 and 1000.
    EXPECT_EQ(model_->setAnalogDisplaySegment(0, 4, 1, 55), 0);  // the second device of the gauge
    EXPECT_TRUE(b.waitForCommands(is(analogDisplayCommand(0, 4, 55))));
    EXPECT_EQ(model_->setAnalogDisplaySegment(0, 4, 9, 66), 0);  // beyond the entries: the first
    EXPECT_TRUE(a.waitForCommands(is(analogDisplayCommand(0, 4, 66))));
    EXPECT_EQ(model_->setAnalogDisplaySegment(0, 6, 0, 1), 0);   // nobody
}

TEST_F(VormelDevicesTest, DigitalControlsThatAskForItAreReportedToTheirIlluminator) {
    PanelSpec spec = panelSpec(0xD001);
    // The panel asks for the notice with this announcement, so its full report must be in before
    // the switch is operated.
    testing::announce(spec, {testing::supportedOperatedNotice(0, 40)});
    EmulatedPanel& device = panel(std::move(spec));
    start();
    fullReport(0);
    device.operate(item(CLASS_DIGITAL_CONTROL, 40, 1));
    EXPECT_TRUE(device.waitForCommands(is(digitalControlOperatedCommand(0, MODE_DIGITAL_CONTROL_OPERATED, 1, 40))));
}

TEST_F(VormelDevicesTest, MetadataAndPingGoToEveryOpenDevice) {
    EmulatedPanel& a = panel(panelSpec(0xD001));
    EmulatedPanel& b = panel(panelSpec(0xD002));
    start();
    // These panels announced nothing and no full report was asked for: metadata goes to the open
    // devices themselves and not through the lists of carriers.
    EXPECT_EQ(model_->setMetadata(METADATA_LAMP_TEST, 1), 0);
    EXPECT_EQ(model_->pingDevices(), 0);
    for (EmulatedPanel* device : {&a, &b}) {
        EXPECT_TRUE(device->waitForCommands(is(metadataCommand(METADATA_LAMP_TEST, 1))));
        EXPECT_TRUE(device->waitForCommands(testing::isMetadata(METADATA_PING)));
    }
}

// --- trim ---------------------------------------------------------------------------

class VormelDevicesTrimTest : public VormelDevicesTest {
protected:
    // Two panels with the three trim wheels, each answering trim commands.
    void startTrimPanels() {
        // The wheels matter only as items that the full report brings in: they put both panels on
        // the device lists that the trim commands use.
        for (std::uint16_t productId : {0xD001, 0xD002}) {
            EmulatedPanel& device = panel(panelSpec(productId, {item(CLASS_ANALOG_CONTROL, kElevatorTrimItem),
                                                                item(CLASS_ANALOG_CONTROL, kAileronTrimItem),
                                                                item(CLASS_ANALOG_CONTROL, kRudderTrimItem)}));
            // Added in step with added_, so answers_[i] controls the answers of added_[i].
            answers_.push_back(std::make_unique<PanelTrimAnswers>(device));
        }
        start();
        // Without the full reports the wheel lists would be empty, and the trim setters would
        // return 0 without having sent anything.
        fullReport(0);
        fullReport(1);
    }
    // A derived class's members are destroyed before those of its base, so the answers go while
    // the panels they refer to still exist.
    std::vector<std::unique_ptr<PanelTrimAnswers>> answers_;
};

TEST_F(VormelDevicesTrimTest, HandTurnsWaitForEachDevicesLimitsReport) {
    startTrimPanels();
    EXPECT_EQ(model_->setAileronTrimHandTurns(350), 0);
    std::uint16_t turns = 0;
    EXPECT_EQ(model_->getAileronTrimHandTurns(turns), 0);
    EXPECT_EQ(turns, 350);
    const HidCommand expected = pack(TrimSensitivity{350, kAileronTrimId});
    EXPECT_EQ(expected.bytes[1], METADATA_TRIM_CONTROL_SENSITIVITY);
    for (EmulatedPanel* device : added_) EXPECT_TRUE(device->waitForCommands(is(expected)));

    // The second panel still receives commands but no longer acknowledges hand turns, so the next
    // call has to wait out its bound.
    answers_[1]->answer(PanelTrimAnswers::kHandTurns, false);
    EXPECT_EQ(model_->setAileronTrimHandTurns(400), 1);  // one device missed its acknowledgement
    EXPECT_TRUE(added_[0]->waitForCommands(is(pack(TrimSensitivity{400, kAileronTrimId}))));
    EXPECT_TRUE(added_[1]->waitForCommands(is(pack(TrimSensitivity{400, kAileronTrimId}))));
}

TEST_F(VormelDevicesTrimTest, LimitsAreConfirmedByTheDevicesReplies) {
    startTrimPanels();
    EXPECT_EQ(model_->setElevatorTrimLimits(100, 900), 0);
    EXPECT_EQ(model_->getElevatorTrimLimits().min(), 100);
    EXPECT_EQ(model_->getElevatorTrimLimits().max(), 900);

    // The takeoff range is converted with the limits the devices reported.
    EXPECT_EQ(model_->setElevatorTrimTakeoffRange(0, 1000), 0);
    for (EmulatedPanel* device : added_) EXPECT_TRUE(device->waitForCommands(is(pack(TakeoffRange{100, 900}))));
    int low = 0, high = 0;
    EXPECT_EQ(model_->getElevatorTrimTakeoffRange(low, high), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1000);

    for (auto& answers : answers_) answers->answer(PanelTrimAnswers::kLimits, false);
    // With no reply the stored limits stay at 100 and 900. They differ from the 200 and 800 asked
    // for, and that alone makes the setter return 1.
    EXPECT_EQ(model_->setElevatorTrimLimits(200, 800), 1);  // nobody confirmed
    for (auto& answers : answers_) answers->answer(PanelTrimAnswers::kTakeoffRange, false);
    EXPECT_EQ(model_->setElevatorTrimTakeoffRange(400, 600), 1);
}

TEST_F(VormelDevicesTrimTest, TravelTimesAndPresetsAreSentWithoutAcknowledgement) {
    startTrimPanels();
    EXPECT_EQ(model_->setRudderTrimTravelTime(2000), 0);
    std::uint16_t time = 0;
    model_->getRudderTrimTravelTime(time);
    EXPECT_EQ(time, 2000);
    // Asks another axis than the one just set, which shows that the times are kept per axis.
    model_->getElevatorTrimTravelTime(time);
    EXPECT_EQ(time, 1000);  // the default
    EXPECT_EQ(model_->setAileronTrimPreset(0, 300), 0);
    for (EmulatedPanel* device : added_) {
        // The one time given appears twice in the record, as the switch time and as the servo
        // time.
        EXPECT_TRUE(device->waitForCommands(is(pack(TrimTravelTime{2000, 2000, kRudderTrimId}))));
        EXPECT_TRUE(device->waitForCommands(is(trimPresetCommand(300, kAileronTrimId))));
    }
}

// The requested forms of the elevator's settings, on a test clock: the call
// returns with the acknowledgement still due (a waiting call would have
// come back with nothing left), and a later call takes it or its absence.
class VormelDevicesTrimRequestTest : public VormelDevicesTrimTest {
protected:
    void SetUp() override {
        VormelDevicesTrimTest::SetUp();
        // The panels come before the clock, because the clock is attached to the model that
        // startTrimPanels creates.
        startTrimPanels();
        clock_ = std::make_unique<testing::TrimRequestClock>(*model_);
        // The sends follow this list, so the tests take the first and second device from it rather
        // than from the order in which the panels were added.
        const ItemDeviceList wheels = model_->itemDeviceList(CLASS_ANALOG_CONTROL, 0, kElevatorTrimItem);
        ASSERT_EQ(wheels.size(), 2u);
        // The panels in the order the sends serve them.
        for (int slot : wheels)
            served_.push_back(added_[static_cast<std::size_t>(std::find(slots_.begin(), slots_.end(), slot) - slots_.begin())]);
    }
    // Returns the three kinds of trim settings in the order received and leaves out pings and
    // other metadata. The flush makes the list complete, so an empty one proves that nothing was
    // sent.
    std::vector<HidCommand> trimSettingsOf(EmulatedPanel& panel) {
        flushCommands(panel);
        std::vector<HidCommand> settings;
        for (const HidCommand& command : panel.commands())
            if (command.itemClass() == CLASS_METADATA && (command.subCode() == METADATA_TRIM_CONTROL_SENSITIVITY ||
                                                          command.subCode() == METADATA_TRIM_CONTROL_TIME ||
                                                          command.subCode() == METADATA_ELEVATOR_TAKEOFF_RANGE))
                settings.push_back(command);
        return settings;
    }
    // Turns a panel from served_ back into its place in added_, which is also its place in
    // answers_. The panel must be one of the two added by startTrimPanels.
    PanelTrimAnswers& answersOf(const EmulatedPanel* panel) {
        return *answers_[static_cast<std::size_t>(std::find(added_.begin(), added_.end(), panel) - added_.begin())];
    }
    // Destroyed before the base class's model_, which the clock was built on.
    std::unique_ptr<testing::TrimRequestClock> clock_;
    std::vector<EmulatedPanel*> served_;
};

TEST_F(VormelDevicesTrimRequestTest, ASilentDeviceHoldsNoCallAndTheNextIsServedAfterItsBound) {
    answersOf(served_[0]).answer(PanelTrimAnswers::kHandTurns, false);
    // These are the limits the second panel reports. They reach the model with its acknowledgement
    // of the hand turns, and the takeoff range queued behind must already be converted with them.
    answersOf(served_[1]).setLimits(TrimLimits::make(100, 900, 511, 562, kElevatorTrimId));
    model_->requestElevatorTrimHandTurns(700);
    model_->requestElevatorTrimTravelTime(1500);
    // Only the hand turns can go out now. The other two requests wait behind them, since a queue
    // entry is finished for all its devices before the next begins.
    model_->requestElevatorTrimTakeoffRange(0, 1000);
    std::uint16_t turns = 0;
    model_->getElevatorTrimHandTurns(turns);
    EXPECT_EQ(turns, 700);  // stored at once, as by the setter

    const HidCommand handTurns = pack(TrimSensitivity{700, kElevatorTrimId});
    // True means that a request is still waiting. The call came back although the first device has
    // not answered, which is the point of the requested form.
    EXPECT_TRUE(model_->serviceTrimRequests());
    EXPECT_TRUE(served_[0]->waitForCommands(is(handTurns)));
    // One millisecond short of the bound the first device may still answer, so the second must not
    // have been served.
    clock_->advance(std::chrono::milliseconds(kAcknowledgementTimeoutMs - 1));
    EXPECT_TRUE(model_->serviceTrimRequests());
    EXPECT_TRUE(trimSettingsOf(*served_[1]).empty());  // still the first device's turn

    // At exactly the bound the wait counts as missed, because the deadline test asks whether the
    // time is still below it.
    clock_->advance(std::chrono::milliseconds(1));
    // The second device answers in real time through the polling thread, so the service call is
    // repeated until the queue is empty. The test clock stands still meanwhile, so its own bound
    // cannot run out.
    EXPECT_TRUE(eventually([&] { return !model_->serviceTrimRequests(); }));
    EXPECT_EQ(model_->takeTrimRequestResults(), 1);  // the first device missed its acknowledgement
    // Taking the results sets them back to 0, so a missed acknowledgement is reported once.
    EXPECT_EQ(model_->takeTrimRequestResults(), 0);

    // Each device in the setters' order; the range converted with the limits
    // the second device's acknowledgement reported: 100 + 800 x 0 / 1000 and
    // 100 + 800 x 1000 / 1000.
    const std::vector<HidCommand> expected = {handTurns, pack(TrimTravelTime{1500, 1500, kElevatorTrimId}),
                                              pack(TakeoffRange{100, 900})};
    for (EmulatedPanel* panel : served_) {
        const std::vector<HidCommand> settings = trimSettingsOf(*panel);
        ASSERT_EQ(settings.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(settings[i].bytes, expected[i].bytes) << i;
    }
}

TEST_F(VormelDevicesTrimRequestTest, RequestsRepeatedWhileOneWaitsSendTheLatestValueOnce) {
    // With both panels silent, each step of the queue depends on the test clock alone, and the
    // number of service calls below is exact.
    for (auto& answers : answers_) answers->answer(PanelTrimAnswers::kTakeoffRange, false);
    // The queue is empty, so this request begins at once and its command is fixed with 1000. The
    // three that follow share one waiting entry, which is built when it begins and so carries the
    // last value, 700.
    model_->requestElevatorTrimTakeoffRange(0, 1000);
    for (int high : {900, 800, 700}) model_->requestElevatorTrimTakeoffRange(0, high);
    // Two sends of two devices, each answered by its bound alone.
    for (int turn = 0; turn < 4; ++turn) {
        // Each turn finds one device still due; advancing by the full bound lets the next call
        // give it up and move on. Two commands for two devices make the four turns.
        EXPECT_TRUE(model_->serviceTrimRequests());
        clock_->advance(std::chrono::milliseconds(kAcknowledgementTimeoutMs));
    }
    EXPECT_FALSE(model_->serviceTrimRequests());
    EXPECT_EQ(model_->takeTrimRequestResults(), 1);
    // Limits 0..1023: 1023 x 1000 / 1000 and 1023 x 700 / 1000, truncated.
    for (EmulatedPanel* panel : served_) {
        const std::vector<HidCommand> settings = trimSettingsOf(*panel);
        // Two commands, not four: 900 and 800 were overwritten while the entry waited.
        ASSERT_EQ(settings.size(), 2u);
        EXPECT_EQ(settings[0].bytes, pack(TakeoffRange{0, 1023}).bytes);
        EXPECT_EQ(settings[1].bytes, pack(TakeoffRange{0, 716}).bytes);
    }
}

TEST_F(VormelDevicesTrimTest, TrimCurvesAreBuiltFromTheWheelsRecords) {
    startTrimPanels();
    // The full report carried default-curve records of the aileron and
    // rudder wheels.
    EXPECT_FLOAT_EQ(model_->rudderTrimCurveValue(0), 0.0f);
    // Position 1024 gives 1 and 512 on the other wheel gives one half, so the default curve is
    // straight at the points tested.
    EXPECT_FLOAT_EQ(model_->rudderTrimCurveValue(1024), 1.0f);
    EXPECT_FLOAT_EQ(model_->aileronTrimCurveValue(512), 0.5f);
}

TEST_F(VormelDevicesTest, TrimWithoutDevicesStoresAndSendsNothing) {
    // Started without a panel, so each device list is empty and the polling thread has no wheel
    // record to build a curve from.
    start();
    EXPECT_FLOAT_EQ(model_->rudderTrimCurveValue(700), 0.0f);  // no rudder record yet
    EXPECT_EQ(model_->setElevatorTrimHandTurns(250), 0);
    std::uint16_t turns = 0;
    model_->getElevatorTrimHandTurns(turns);
    EXPECT_EQ(turns, 250);
    EXPECT_EQ(model_->setElevatorTrimLimits(1, 2), 0);
    // The limits are not stored by the setter, so the default of 1023 stands. The hand turns
    // above, in contrast, are stored without any device.
    EXPECT_EQ(model_->getElevatorTrimLimits().max(), 1023);
}

TEST_F(VormelDevicesTrimTest, AZeroTakeoffBoundIsAnsweredWithTheStoredRange) {
    startTrimPanels();
    added_[0]->clearCommands();
    // With limits 0 and 1000 a raw unit equals one per mille, so the reply shows the stored range
    // directly: 500 and 550, which no call in this test has set.
    added_[0]->sendRecord(TrimLimits::make(0, 1000, 0, 0, kElevatorTrimId).report());
    EXPECT_TRUE(added_[0]->waitForCommands(is(pack(TakeoffRange{500, 550}))));
}

// An answer with a zero bound makes the polling thread send the range again;
// that re-send must not take the acknowledgement a caller waits for.
TEST_F(VormelDevicesTest, ARangeResentByThePollerLeavesTheCallersAcknowledgement) {
    EmulatedPanel& device = panel(panelSpec(0xD001, {item(CLASS_ANALOG_CONTROL, kElevatorTrimItem)}));
    start();
    fullReport(0);
    const auto isTakeoffRange = testing::isMetadata(METADATA_ELEVATOR_TAKEOFF_RANGE);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Emptying the list in each round makes the first takeoff command the caller's and the
        // second the poller's; otherwise commands of earlier rounds would satisfy both waits.
        device.clearCommands();
        int result = -1;
        // The setter blocks until it is acknowledged, so it runs on its own thread while the test
        // plays the panel's side.
        std::thread caller([&] { result = model_->setElevatorTrimTakeoffRange(400, 600); });
        EXPECT_TRUE(device.waitForCommands(isTakeoffRange));
        InputRecord answer = metadataRecord(METADATA_ELEVATOR_TAKEOFF_RANGE);
        // Only the high bound is filled in. The low one stays 0 from the fresh record, and that
        // makes the poller send the range again.
        le::putU16(answer.bytes, 4, 600);  // low bound 0
        EXPECT_TRUE(device.sendRecord(answer));
        EXPECT_TRUE(device.waitForCommands(isTakeoffRange, 2));  // the poller's re-send
        caller.join();
        // Read after the join, which makes the plain int visible here. A re-send that took the
        // acknowledgement would leave the caller waiting until its bound, and the result would be
        // 1.
        EXPECT_EQ(result, 0);
    }
}

// The polling thread alone decodes acknowledgements, so it never waits for
// one: an acknowledged send on it that nobody answers still reports no
// missed acknowledgement (a wait would have timed out and added 1).
class ProbingModel : public VormelDevices {
public:
    // Written on the polling thread and read by the test, hence atomic. The starting -1 means the
    // probe has not run, which neither 0 nor 1 could be told from.
    std::atomic<int> probeResult{-1};
    std::vector<int> probeSlots;

protected:
    void recordTaken(int slot, const InputRecord& record) override {
        // A vendor name record serves as the trigger, because it lets the test run code on the
        // polling thread at a moment of its choosing.
        if (record.itemClass() == CLASS_METADATA && record.subCode() == METADATA_VENDOR_NAME) {
            AXOEvent neverSet;
            neverSet.init(0);
            // Nobody sets the event, so any wait on it could end only by its bound and would add 1
            // to the result.
            probeResult = sendEventCommandToList(probeSlots, neverSet, metadataCommand(METADATA_PING));
        }
        // The record still goes to the base class, so the model's own handling of it is kept.
        VormelDevices::recordTaken(slot, record);
    }
};

TEST_F(VormelDevicesTest, ThePollingThreadNeverWaitsForAnAcknowledgement) {
    EmulatedPanel& device = panel(panelSpec(0xD001));
    auto probing = std::make_unique<ProbingModel>();
    // The reference is taken before the pointer is moved into model_. Moving the pointer does not
    // move the object, so it stays valid and gives access to the probe's members.
    ProbingModel& probe = *probing;
    model_ = std::move(probing);
    start();
    // Set before the record that triggers the probe is sent, so the polling thread does not read
    // the list while it is being filled.
    probe.probeSlots = {slots_[0]};
    device.sendRecord(metadataRecord(METADATA_VENDOR_NAME));
    // The sentinel is decoded after the vendor name record, so the probe has finished once this
    // returns.
    changesUpToSentinel(device);
    EXPECT_EQ(probe.probeResult.load(), 0);
    // The same call on another thread waits and misses the acknowledgement.
    AXOEvent neverSet;
    neverSet.init(0);
    EXPECT_EQ(probe.sendEventCommandToList(probe.probeSlots, neverSet, metadataCommand(METADATA_PING)), 1);
}

// --- decoding beside readers -----------------------------------------------------------

// Records are decoded while other threads read and send: each read sees one
// record's fields together, and an announcement decoded meanwhile reaches the
// senders whole (the sanitizer build checks the memory).
TEST_F(VormelDevicesTest, ReadersSeeEveryRecordWholeWhileRecordsAreDecoded) {
    constexpr std::uint16_t kSwitch = 12;
    constexpr int kRecords = 2000;
    constexpr std::uint16_t kAnnunciators = 40;
    EmulatedPanel& device = panel(panelSpec(0xD001));
    start();

    // Ends both helper threads. It is cleared after the last record has been decoded, so they keep
    // running for the whole of the decoding.
    std::atomic<bool> decoding{true};
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        while (decoding) {
            std::uint8_t position = 0, row = 0, column = 0;
            if (model_->getDigitalControlAsASwitchRowCol(0, kSwitch, position, row, column) == kAbsent) continue;
            ++reads;
            // The sender gives all three fields the same value, so any difference means that the
            // read mixed two records.
            if (row != position || column != position) ++torn;
        }
    });
    // Each lamp is lit once, as soon as its announcement is in.
    std::thread sender([&] {
        // Ids start at 1, so one extra place lets the id serve as the index.
        std::vector<bool> lit(kAnnunciators + 1);
        while (decoding)
            for (std::uint16_t id = 1; id <= kAnnunciators; ++id) {
                const ItemDeviceList slots = model_->itemDeviceList(CLASS_ANNUNCIATOR, 0, id);
                // An empty list means that the announcement has not been decoded yet; the id is
                // tried again on the next pass.
                if (lit[id] || slots.empty()) continue;
                lit[id] = true;
                EXPECT_EQ(slots, ItemDeviceList{slots_[0]});
                EXPECT_EQ(model_->turnOnAnnunciator(0, 0, id), 0);
            }
    });
    // Each switch record carries its position as its row and column too.
    // The rest follow once the reader reads the first, so that reads and
    // decoding overlap however the threads are scheduled.
    for (int i = 0; i < kRecords; ++i) {
        // The values run from 1 to 250 and start again, so they fit the 8-bit fields, and
        // neighbouring records differ, which is what makes a mixed read visible.
        const auto value = static_cast<std::uint8_t>(i % 250 + 1);
        device.sendRecord(pack(DigitalControlRecord{
            .item = kSwitch, .value = value, .flags = 0x03, .row = value, .column = value}));
        if (i == 0 && !eventually([&] { return reads.load() > 0; })) {
            // Recorded without leaving the test, because a return here would destroy two threads
            // that are still joinable and end the program.
            ADD_FAILURE() << "the reader never read the first record";
            break;
        }
        // 2000 / 40 = 50, so every 50th record is followed by an announcement: record 0 brings
        // lamp 1 and record 1950 brings lamp 40.
        if (i % (kRecords / kAnnunciators) == 0)
            device.sendRecord(testing::supportedItem(CLASS_ANNUNCIATOR, 0, static_cast<std::uint16_t>(
                                                                               1 + i / (kRecords / kAnnunciators))));
    }
    changesUpToSentinel(device);
    decoding = false;
    reader.join();
    sender.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    std::uint8_t position = 0, row = 0, column = 0;
    ASSERT_NE(model_->getDigitalControlAsASwitchRowCol(0, kSwitch, position, row, column), kAbsent);
    // The last record has i = 1999, and 1999 % 250 + 1 = 250.
    EXPECT_EQ(position, (kRecords - 1) % 250 + 1);
    for (std::uint16_t id = 1; id <= kAnnunciators; ++id) EXPECT_TRUE(model_->isAnnunciatorSupported(0, id)) << id;
}

// --- firmware -----------------------------------------------------------------------

TEST_F(VormelDevicesTest, FirmwareQueriesReturnCopiesOfTheReports) {
    PanelSpec main = panelSpec(0xD001);
    // The unit whose id equals the panel's product id is taken as the main unit, and 0x0004 as a
    // slave. The second panel announces the slave alone.
    testing::addFirmwareUnit(main, 0xD001, 2012, 3, 14, 2, 5);
    testing::addFirmwareUnit(main, 0x0004, 2011, 1, 2, 1, 9);
    panel(std::move(main));
    PanelSpec slaveOnly = panelSpec(0xD002);
    testing::addFirmwareUnit(slaveOnly, 0x0004, 2011, 1, 2, 1, 9);
    panel(std::move(slaveOnly));
    start();
    const int a = slots_[0], b = slots_[1];
    EXPECT_FALSE(model_->getFwDate(a));  // nothing reported yet
    fullReport(0);
    fullReport(1);

    const auto date = model_->getFwDate(a);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year(), 2012);
    EXPECT_EQ(date->day(), 14);
    ASSERT_TRUE(model_->getFwVersion(a));
    EXPECT_EQ(model_->getFwVersion(a)->minor(), 5);
    EXPECT_EQ(model_->getSlaveCount(a), 1);
    ASSERT_TRUE(model_->getSlaveFwVersion(a, 1));
    EXPECT_EQ(model_->getSlaveFwVersion(a, 1)->minor(), 9);
    // One slave was reported, so the second is none rather than a repeat of the first.
    EXPECT_FALSE(model_->getSlaveFwDate(a, 2));

    EXPECT_FALSE(model_->getFwDate(b));  // its main unit never reported
    // The slave is counted but its date is withheld on the next line, because the record queries
    // first ask for a main unit and this slot has none.
    EXPECT_EQ(model_->getSlaveCount(b), 1);
    EXPECT_FALSE(model_->getSlaveFwDate(b, 1));
    EXPECT_FALSE(model_->getFwDate(99));
    EXPECT_FALSE(model_->getFwDate(-1));

    ASSERT_EQ(model_->removeDevice(a), 0);
    EXPECT_FALSE(model_->getFwDate(a));
    EXPECT_EQ(date->year(), 2012);  // the copy outlives the entry
}

// Each device keeps the layout its own report carried, whichever report
// came last; a device whose report carried none has none, and a removed
// device's is forgotten.
TEST_F(VormelDevicesTest, EachDeviceKeepsTheLayoutItsOwnReportCarried) {
    PanelSpec first = panelSpec(0xD057);
    testing::announce(first, {metadataRecord(METADATA_LAYOUT_SELECTION, 3)});
    panel(std::move(first));
    panel(panelSpec(0xD058));
    PanelSpec third = panelSpec(0xD050);
    testing::announce(third, {metadataRecord(METADATA_LAYOUT_SELECTION, 1)});
    panel(std::move(third));
    start();
    EXPECT_FALSE(model_->getLayoutOfSlot(slots_[0]));  // nothing reported yet
    // The first panel reports last. The model-wide layout must then be its 3, while the third
    // panel keeps its own 1 although it reported earlier.
    for (int panel : {2, 1, 0}) fullReport(panel);
    EXPECT_EQ(model_->getLayoutOfSlot(slots_[0]), 3);
    // This panel's report came between the other two, so a layout kept in one shared place would
    // show up here.
    EXPECT_FALSE(model_->getLayoutOfSlot(slots_[1]));
    EXPECT_EQ(model_->getLayoutOfSlot(slots_[2]), 1);
    EXPECT_EQ(model_->getDeviceLayout(), 3);  // the one decoded last
    ASSERT_EQ(model_->removeDevice(slots_[2]), 0);
    EXPECT_FALSE(model_->getLayoutOfSlot(slots_[2]));
    EXPECT_FALSE(model_->getLayoutOfSlot(-1));
}

// --- removal -----------------------------------------------------------------------

TEST_F(VormelDevicesTest, ADeviceUnpluggedWhilePollingIsForgotten) {
    PanelSpec leaving = panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, 8, 1)});
    testing::announce(leaving, {testing::supportedItem(CLASS_ANNUNCIATOR, 0, 2)});
    EmulatedPanel& a = panel(std::move(leaving));
    PanelSpec staying = panelSpec(0xD002);
    testing::announce(staying, {testing::supportedItem(CLASS_ANNUNCIATOR, 0, 2)});
    EmulatedPanel& b = panel(std::move(staying));
    start();
    fullReport(0);
    fullReport(1);
    ASSERT_EQ(model_->itemDeviceList(CLASS_ANNUNCIATOR, 0, 2).size(), 2u);

    // a streams records while it is pulled and b goes on.
    std::atomic<bool> streaming{true};
    // Sends without pause, so records of the first panel are arriving at the moment it is pulled.
    std::thread stream([&] {
        for (std::uint16_t i = 0; streaming; ++i) a.sendRecord(pack(EncoderRecord{.item = 1, .count = 1}));
    });
    ASSERT_TRUE(eventually([&] { return ChangeQueue::process().count() > 0; }));  // records flow
    a.unplug();
    int removed = -1;
    // The call hands out a removal the polling thread has noticed; until then it returns false.
    ASSERT_TRUE(eventually([&] { return model_->checkForDeviceRemoval(removed); }));
    streaming = false;
    stream.join();
    EXPECT_EQ(removed, slots_[0]);

    // The removal is queued before the model forgets the slot.
    EXPECT_TRUE(eventually([&] { return model_->itemDeviceList(CLASS_ANNUNCIATOR, 0, 2) == ItemDeviceList{slots_[1]}; }));
    // Switch 8 was reported by the removed panel alone, so support for it goes too, while the lamp
    // that both announced stays with the other slot.
    EXPECT_FALSE(model_->isItemSupported(CLASS_DIGITAL_CONTROL, 0, 8));
    // The result is 0 because the removed slot is off the list; a slot still listed without a
    // device would make the send fail.
    EXPECT_EQ(model_->turnOnAnnunciator(0, 0, 2), 0);
    EXPECT_TRUE(b.waitForCommands(is(annunciatorCommand(0, 2, true))));
    b.operate(item(CLASS_DIGITAL_CONTROL, 9, 1));
    const auto changes = changesUpToSentinel(b);
    ASSERT_FALSE(changes.empty());
    // The sentinel is left out of the result, so the last entry is the switch just operated, under
    // the slot of the panel that stayed.
    EXPECT_EQ(changes.back().slot, slots_[1]);
}

// A caller that goes on asking about a panel gone (its pages not closed
// yet) fills no log: an absence is told once, and once more after a panel
// found in the slot left again.
TEST_F(VormelDevicesTest, AnAbsentDeviceIsToldOnceForEachAbsence) {
    static std::vector<std::string> messages;
    static std::mutex messagesMutex;
    messages.clear();
    setDebugMessageCallback([](const char* message) {
        std::lock_guard lock(messagesMutex);
        messages.emplace_back(message);
    });
    setDebugLevel(5);
    EmulatedPanel& leaving = panel(panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, 8, 1)}));
    panel(panelSpec(0xD002));
    start();
    const int slot = slots_[0];
    const std::string told = "deviceHasItem: FAILURE: hid_device[" + std::to_string(slot) + "] = NULL";
    const auto toldLines = [&] {
        std::lock_guard lock(messagesMutex);
        return std::count(messages.begin(), messages.end(), told);
    };
    const auto ask = [&] {
        EXPECT_FALSE(model_->deviceHasItem(slot, CLASS_DIGITAL_CONTROL, 0, 8));
        // The second query meets the same absence under another function name. Only lines equal to
        // the deviceHasItem message are counted.
        EXPECT_EQ(model_->getSelectorForItem(slot, CLASS_DIGITAL_CONTROL, 8), -1);
    };
    // Here told is the expected number of lines and hides the message string of the same name,
    // which toldLines uses.
    const auto leaveAndAsk = [&](EmulatedPanel& gone, long told) {
        gone.unplug();
        int removed = -1;
        ASSERT_TRUE(eventually([&] { return model_->checkForDeviceRemoval(removed); }));
        ASSERT_EQ(removed, slot);
        // The removal may be handed out before the model forgets the slot, so the question is
        // repeated until the line appears. The twenty questions after that must not add another.
        ASSERT_TRUE(eventually([&] { return ask(), toldLines() == told; }));
        for (int question = 0; question < 20; ++question) ask();
        EXPECT_EQ(toldLines(), told);
    };
    leaveAndAsk(leaving, 1);
    EmulatedPanel& next = addPanel(panelSpec(0xD003));
    // The freed slot is given to the new panel, so the second absence concerns the same slot and
    // gives the same message text.
    ASSERT_EQ(model_->addDevice(kVormelVendorId, 0xD003, 1), slot);
    // A question asked while the slot is occupied, as distinct from a panel merely having been
    // there. The answer is false because the new panel has not reported the switch.
    EXPECT_FALSE(model_->deviceHasItem(slot, CLASS_DIGITAL_CONTROL, 0, 8));  // found there
    leaveAndAsk(next, 2);
    setDebugLevel(1);
    setDebugMessageCallback(nullptr);
}

// The removed device's hold and its last slot go with it; the switch shows
// what the devices still present report.
TEST_F(VormelDevicesTest, ARemovedDevicesHoldOnASharedSwitchGoesWithIt) {
    constexpr std::uint16_t kSwitch = 31;  // BUTTON_PUSH_TO_TALK: momentary
    EmulatedPanel& a = panel(panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, kSwitch)}));
    EmulatedPanel& b = panel(panelSpec(0xD002, {item(CLASS_DIGITAL_CONTROL, kSwitch)}));
    start();
    fullReport(0);
    fullReport(1);
    // Position and slot are polled together, since both change on the polling thread and a single
    // read could come too early.
    const auto shows = [&](int position, int slot) {
        return eventually([&] {
            return model_->digitalControlPosition(0, kSwitch) == position &&
                   model_->getDigitalControlSlot(0, kSwitch) == slot;
        });
    };
    a.operate(item(CLASS_DIGITAL_CONTROL, kSwitch, 1));
    EXPECT_TRUE(shows(1, slots_[0]));
    b.operate(item(CLASS_DIGITAL_CONTROL, kSwitch, 1));
    // Both panels now hold the button. The position is the same as before, and the slot names the
    // one that pressed last.
    EXPECT_TRUE(shows(1, slots_[1]));
    // Pulled while still holding. The position stays 1 through the other panel's hold, and the
    // slot goes back to that panel.
    b.unplug();
    EXPECT_TRUE(shows(1, slots_[0])) << "a still holds it";
    a.operate(item(CLASS_DIGITAL_CONTROL, kSwitch, 0));
    EXPECT_TRUE(shows(0, slots_[0]));
}

// A panel that arrives with a latching switch elsewhere than the item
// shows moves nothing; the log names the panel and the switch, once for
// the arrival.
TEST_F(VormelDevicesTest, APanelArrivingWithALatchingSwitchElsewhereIsLoggedOnce) {
    constexpr std::uint16_t kNav = 5;  // SWITCH_NAV: latching
    // Set up before the panels, so that it is listening when the reports arrive.
    testing::CapturedDebugLog log;
    panel(panelSpec(0xD001, {item(CLASS_DIGITAL_CONTROL, kNav, 0)}));
    panel(panelSpec(0xD002, {item(CLASS_DIGITAL_CONTROL, kNav, 1)}));
    start();
    // The first report puts the switch at 0. The second panel's 1 then disagrees with it, and its
    // repeated report must not be logged again.
    fullReport(0);
    fullReport(1);
    fullReport(1);
    EXPECT_EQ(model_->digitalControlPosition(0, kNav), 0);
    EXPECT_EQ(log.count("Device 0xD002 (idx " + std::to_string(slots_[1]) + ") arrived with SWITCH_NAV at 1 where "
                        "the aircraft flies 0"),
              1);
    // Counts the phrase for any panel, so a line about the first panel would be noticed too.
    EXPECT_EQ(log.count("arrived with"), 1);
}

}  // namespace
}  // namespace axo
