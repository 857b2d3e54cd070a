/*
 * Exercises HidDevice against an emulated backend, and in one test against the hidraw backend over
 * a fake device tree. The fixture installs the emulated backend, openDevice opens a fresh device
 * on an empty path table, and inject feeds it reports that its reader thread takes on its own
 * time. Since the reader handles reports one after another, a sentinel injected last shows by its
 * arrival that the earlier ones were dealt with, so the queues can be checked without guessing a
 * delay. Output is observed from the emulated side through readOutput. Separate tables cover
 * instance numbering and the joystick layout.
 */
#include "hidcore/device/HidDevice.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/device/OpenRefusals.h"
#include "platform/hid/EmulatedBackend.h"
#include "platform/hid/HidrawBackend.h"
#include "testing/FakeHidrawTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace axo {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kVendor = 0x0689;
constexpr std::uint16_t kProduct = 0xD001;
// An upper bound, not a delay: waitUntil returns as soon as its condition holds, so the full time
// is spent only when the condition stays false.
constexpr auto kDeviceWait = 30s;

// A report of the given id and length (id included), bytes 1.. set to fill.
Bytes report(std::uint8_t id, std::size_t length, std::uint8_t fill) {
    // Fills the whole report first and then overwrites byte 0 with the id, so length must be at
    // least 1.
    Bytes bytes(length, fill);
    bytes[0] = id;
    return bytes;
}
// One id byte plus the 20-byte record gives 21 bytes, the shortest item report handleReport
// accepts, since it asks for a size greater than kInputRecordSize.
Bytes itemReport(std::uint8_t fill) { return report(kItemReportId, 1 + kInputRecordSize, fill); }
Bytes joystickReport(std::uint8_t fill) { return report(kJoystickReportId, 1 + kJoystickRecordSize, fill); }
// Records that tell apart up to 65536 reports.
Bytes numbered(Bytes bytes, int number) {
    // Low byte first: 19999 is 0x4E1F and gives bytes 0x1F, 0x4E. Byte 0 is left alone because it
    // holds the report id, so the input needs at least three bytes.
    bytes[1] = static_cast<std::uint8_t>(number);
    bytes[2] = static_cast<std::uint8_t>(number >> 8);
    return bytes;
}
// Drops the report id, since the queues hold the payload without it.
Bytes recordOf(const Bytes& report) { return Bytes(report.begin() + 1, report.end()); }

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDeviceWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so it runs at least once. It may have effects
    // of its own: callers pop records inside it, and it is not run again after it has returned
    // true.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class HidDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { hid::installBackend(backend_); }
    // The device goes first: its destructor stops the reader and writer threads and releases the
    // handle while the backend it came from is still installed.
    void TearDown() override {
        device_.reset();
        hid::installBackend(nullptr);
    }

    std::shared_ptr<hid::EmulatedDevice> addDevice(hid::EmulatedDeviceSpec spec = {}) {
        // A product id of 0 counts as not given, so a test can set just the trait it needs and the
        // device still matches kProduct.
        if (spec.productId == 0) spec.productId = kProduct;
        return backend_->addDevice(spec);
    }

    // Opens instance 1 of a new default device.
    HidDevice& openDevice(hid::EmulatedDeviceSpec spec = {}, std::shared_ptr<ChangeSignal> recordQueued = nullptr) {
        // The old HidDevice is closed before its emulated counterpart is removed. The path table
        // is emptied as well: a path left at position 1 would make claimPosition refuse that
        // instance to the new device, and the open below would return 1.
        device_.reset();
        if (emulated_) backend_->removeDevice(emulated_);
        emulated_ = addDevice(spec);
        paths_.clear();
        device_ = std::make_unique<HidDevice>(std::move(recordQueued));
        EXPECT_EQ(device_->open(kVendor, emulated_->spec().productId, paths_, 1), 0);
        return *device_;
    }

    // A failed ASSERT in this helper returns from the helper only; the calling test is marked
    // failed but runs on.
    void inject(const Bytes& bytes) { ASSERT_TRUE(emulated_->injectInput(bytes)); }

    // Injects a fresh record after everything injected so far and pops the
    // queue until it comes out: the records queued before it, in order.
    std::vector<Bytes> itemsUpToSentinel() {
        // The counter makes each sentinel differ from those before it, so one left over from an
        // earlier call cannot be taken for the new one.
        return upToSentinel(numbered(itemReport(0xEE), ++sentinels_), kInputRecordSize,
                            [this](std::span<std::uint8_t> out) { return device_->popInputRecord(out); });
    }
    std::vector<Bytes> joysticksUpToSentinel() {
        // Uniqueness matters twice here: a joystick report equal to the last queued one is dropped
        // as a repeat, so a sentinel with constant bytes would not arrive the second time.
        // Joystick queueing must be on, or the wait runs into its time-out.
        return upToSentinel(numbered(joystickReport(0xEE), ++sentinels_), kJoystickRecordSize,
                            [this](std::span<std::uint8_t> out) { return device_->popJoystickRecord(out); });
    }

    std::shared_ptr<hid::EmulatedBackend> backend_ = std::make_shared<hid::EmulatedBackend>();
    std::shared_ptr<hid::EmulatedDevice> emulated_;
    DevicePathTable paths_;
    std::unique_ptr<HidDevice> device_;

    // Every record queued now, without waiting.
    std::vector<Bytes> popAll(bool joystick) {
        // The loop stops at the first result other than 0, which is an empty queue as well as a
        // failed device. It sees what the reader has queued so far, so the caller needs a sentinel
        // through the other queue first.
        std::vector<Bytes> records;
        Bytes record(joystick ? kJoystickRecordSize : kInputRecordSize);
        while ((joystick ? device_->popJoystickRecord(record) : device_->popInputRecord(record)) == 0) {
            records.push_back(record);
        }
        return records;
    }

private:
    // Takes the sentinel out of the queue and leaves it out of the result. It must find room
    // there: a full queue drops the newest record, which would be the sentinel itself.
    std::vector<Bytes> upToSentinel(const Bytes& sentinel, std::size_t size,
                                    const std::function<int(std::span<std::uint8_t>)>& pop) {
        inject(sentinel);
        // Declared outside the condition so that records popped in one poll are kept when the
        // sentinel comes in a later one.
        std::vector<Bytes> before;
        Bytes record(size);
        const bool found = waitUntil([&] {
            while (pop(record) == 0) {
                if (record == recordOf(sentinel)) return true;
                before.push_back(record);
            }
            return false;
        });
        EXPECT_TRUE(found) << "sentinel record never arrived";
        return before;
    }

    int sentinels_ = 0;
};

// The consumers of the records sleep on the device's record signal: each
// queued record advances it, so the record is taken without a polling step.
TEST_F(HidDeviceTest, EveryQueuedRecordAdvancesTheRecordSignal) {
    auto recordQueued = std::make_shared<ChangeSignal>();
    HidDevice& device = openDevice({}, recordQueued);
    device.queueJoystickInput();
    const struct {
        const char* name;
        Bytes report;
        std::function<int(std::span<std::uint8_t>)> pop;
    } cases[] = {
        {"item", itemReport(0x11), [&](std::span<std::uint8_t> out) { return device.popInputRecord(out); }},
        {"joystick", joystickReport(0x22), [&](std::span<std::uint8_t> out) { return device.popJoystickRecord(out); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Read before the injection. Read afterwards, the generation could already include this
        // record's advance, and the wait would look for a second one that never comes.
        const std::uint64_t seen = recordQueued->generation();
        inject(each.report);
        ASSERT_NE(recordQueued->waitPast(seen, kDeviceWait), seen);
        Bytes record(each.report.size() - 1);
        // One pop without a retry is enough, because the reader appends the record before it
        // notifies the signal.
        ASSERT_EQ(each.pop(record), 0);
        EXPECT_EQ(record, recordOf(each.report));
    }
}

TEST_F(HidDeviceTest, SortsReportsByTheirId) {
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    const Bytes itemA = itemReport(0xA1), itemB = itemReport(0xB2);
    const Bytes joyA = joystickReport(0x11), joyB = joystickReport(0x22);
    // The ids 9, 0 and 3 fall into handleReport's default branch and are dropped. Id 3 is the
    // command report, which has a meaning for output only. All three are long enough to be queued,
    // so the id alone decides.
    for (const Bytes& bytes : {report(9, 41, 0x99), itemA, joyA, report(0, 41, 0x55), report(3, 21, 0x33), itemB,
                               joyB}) {
        inject(bytes);
    }
    EXPECT_EQ(itemsUpToSentinel(), (std::vector<Bytes>{recordOf(itemA), recordOf(itemB)}));
    EXPECT_EQ(joysticksUpToSentinel(), (std::vector<Bytes>{recordOf(joyA), recordOf(joyB)}));
}

// The limits are 21 bytes for an item and 41 for a joystick report. With 20 or 40 bytes, id
// included, the payload is one byte short and the whole report is dropped instead of being filled
// up.
TEST_F(HidDeviceTest, ReportsShorterThanTheirRecordAreDropped) {
    struct Case { std::uint8_t id; std::size_t length; bool queued; } cases[] = {
        {kItemReportId, 21, true},     {kItemReportId, 20, false},     {kItemReportId, 2, false},
        {kItemReportId, 1, false},     {kJoystickReportId, 41, true},  {kJoystickReportId, 40, false},
        {kJoystickReportId, 21, false},
    };
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    // Advanced for every report, so that no joystick probe equals the record before it; the filter
    // for repeats would otherwise drop it and hide the effect of its length.
    std::uint8_t fill = 0x40;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << int(c.id) << ", " << c.length << " bytes");
        // A full report first, so that a short one could only be padded with stale bytes.
        const Bytes full = report(c.id, c.id == kItemReportId ? 21 : 41, ++fill);
        const Bytes probe = report(c.id, c.length, ++fill);
        inject(full);
        inject(probe);
        std::vector<Bytes> expected{recordOf(full)};
        if (c.queued) expected.push_back(recordOf(probe));
        EXPECT_EQ(c.id == kItemReportId ? itemsUpToSentinel() : joysticksUpToSentinel(), expected);
    }
}

TEST_F(HidDeviceTest, DiscardedItemInputEmptiesTheItemQueue) {
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    inject(itemReport(0x01));
    // The sentinel goes through the joystick queue because an item sentinel would pop item 0x01,
    // which has to stay queued for the discard to remove.
    joysticksUpToSentinel();  // item 0x01 is queued now
    device.discardInput();
    // discardInput only sets a flag; the reader acts on it at its next report. This one empties
    // the queue of 0x01 and is itself not queued, while joystick records still pass.
    inject(itemReport(0x02));
    joysticksUpToSentinel();
    std::uint8_t record[kInputRecordSize];
    EXPECT_EQ(device.popInputRecord(record), 1);
    device.queueInput();
    inject(itemReport(0x03));
    // Queueing resumes with the next report: 0x01 and 0x02 do not come back, and 0x03 is the only
    // record before the sentinel.
    EXPECT_EQ(itemsUpToSentinel(), (std::vector<Bytes>{recordOf(itemReport(0x03))}));
}

TEST_F(HidDeviceTest, JoystickInputIsQueuedOnlyWhenAskedFor) {
    HidDevice& device = openDevice();
    std::uint8_t record[kJoystickRecordSize];
    inject(joystickReport(0x01));
    // An item sentinel shows that the joystick report has been handled, so the empty result below
    // means that it was dropped and not that it is still on its way.
    itemsUpToSentinel();
    EXPECT_EQ(device.popJoystickRecord(record), 1);  // not queued by default

    device.queueJoystickInput();
    inject(joystickReport(0x02));
    inject(joystickReport(0x03));
    itemsUpToSentinel();  // both queued now
    device.discardJoystickInput();
    EXPECT_EQ(device.popJoystickRecord(record), 1);  // at once, though records wait
    itemsUpToSentinel();  // the next report empties the joystick queue
    // Switching the flag back on would bring out 0x02 and 0x03 if the reader had not cleared them;
    // popJoystickRecord alone merely hides them while the flag is off.
    device.queueJoystickInput();
    EXPECT_EQ(device.popJoystickRecord(record), 1);
}

// Each report is compared with the last one queued, not with all earlier ones. So a, a, b, b, b, a
// leaves a, b, a: the final a differs from the b before it.
TEST_F(HidDeviceTest, RepeatedJoystickReportsAreDropped) {
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    const Bytes a = joystickReport(0x0A), b = joystickReport(0x0B);
    for (const Bytes& bytes : {a, a, b, b, b, a}) inject(bytes);
    itemsUpToSentinel();
    EXPECT_EQ(joysticksUpToSentinel(), (std::vector<Bytes>{recordOf(a), recordOf(b), recordOf(a)}));
}

TEST_F(HidDeviceTest, TooSmallOutBuffersAreRefused) {
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    inject(itemReport(0x01));
    inject(joystickReport(0x01));
    std::uint8_t record[kJoystickRecordSize];
    // popInto checks the buffer's size before it touches the queue, so the result is 1 whether or
    // not the reader has queued the records yet.
    EXPECT_EQ(device.popInputRecord(std::span(record, kInputRecordSize - 1)), 1);
    EXPECT_EQ(device.popJoystickRecord(std::span(record, kJoystickRecordSize - 1)), 1);
    // Nothing was taken by the refusals.
    EXPECT_EQ(itemsUpToSentinel(), (std::vector<Bytes>{recordOf(itemReport(0x01))}));
    EXPECT_EQ(joysticksUpToSentinel(), (std::vector<Bytes>{recordOf(joystickReport(0x01))}));
}

TEST_F(HidDeviceTest, FullInputQueuesDropTheNewestRecords) {
    struct Case { bool joystick; int limit; } cases[] = {{false, kItemQueueLimit}, {true, kJoystickQueueLimit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joystick ? "joystick queue" : "item queue");
        HidDevice& device = openDevice();
        device.queueJoystickInput();
        const Bytes shape = c.joystick ? joystickReport(0) : itemReport(0);
        // The range includes the limit, so 20001 reports go in and number 20000 finds the queue
        // full. The numbers also keep joystick reports distinct, since equal neighbours would be
        // dropped as repeats and the queue would not fill.
        for (int n = 0; n <= c.limit; ++n) inject(numbered(shape, n));
        // The sentinel goes through the other queue, which has room.
        c.joystick ? itemsUpToSentinel() : joysticksUpToSentinel();
        const std::vector<Bytes> records = popAll(c.joystick);
        ASSERT_EQ(static_cast<int>(records.size()), c.limit);
        // Number n at place n shows that the oldest records were kept and the late one was lost.
        // The ASSERT stops at the first mismatch instead of reporting thousands.
        for (int n = 0; n < c.limit; ++n) ASSERT_EQ(records[n], recordOf(numbered(shape, n)));
    }
}

TEST_F(HidDeviceTest, CommandsAreSentInOrderAsReportThree) {
    struct Case { Bytes command; Bytes report; } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{0xFF, 0xFE}, {3, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}},  // the rest is 0
        {{}, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // cut to the report
    };
    HidDevice& device = openDevice();
    // All commands are queued before any output is read, so the reads below check the order as
    // well as the padding and the cut to 10 bytes.
    for (const Case& c : cases) EXPECT_EQ(device.send(c.command), 0);
    for (const Case& c : cases) {
        const auto written = emulated_->readOutput(kDeviceWait);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, c.report);
    }
}

// A command has no id byte, so the number lands in its second and third bytes and the first stays
// 0x5A. In outputOf the inserted report id moves the number on to bytes 2 and 3.
Bytes command(int number) { return numbered(Bytes(kHidCommandSize, 0x5A), number); }
Bytes outputOf(int number) {
    Bytes bytes = command(number);
    bytes.insert(bytes.begin(), kCommandReportId);
    return bytes;
}

TEST_F(HidDeviceTest, AFailedWriteIsWrittenAgainAndNothingIsLost) {
    HidDevice& device = openDevice();
    // One write still succeeds and the later ones fail, so command 0 goes out and command 1
    // becomes the report the writer holds and tries again.
    emulated_->failWrites(true, 1);
    for (int n = 0; n < 4; ++n) ASSERT_EQ(device.send(command(n)), 0);
    EXPECT_EQ(emulated_->readOutput(kDeviceWait), outputOf(0));
    // At one attempt per 10 ms, 200 ms means about 20 consecutive failures, far below the 1024 a
    // device may have before it is marked failed. A much longer pause here would fail the device
    // and lose the commands.
    EXPECT_EQ(emulated_->readOutput(200ms), std::nullopt);  // writes fail meanwhile
    emulated_->failWrites(false);
    for (int n = 1; n < 4; ++n) EXPECT_EQ(emulated_->readOutput(kDeviceWait), outputOf(n));
}

TEST_F(HidDeviceTest, AFullOutputQueueRefusesUntilTheWriterTakesOne) {
    HidDevice& device = openDevice();
    emulated_->failWrites(true);
    // Counts the accepted commands, which also numbers them. The bound of twice the limit in the
    // loop ends it even if no send is refused.
    int queued = 0;
    while (queued < 2 * kOutputQueueLimit && device.send(command(queued)) == 0) ++queued;
    // 250 wait; one more may already be the writer's current report.
    EXPECT_GE(queued, kOutputQueueLimit);
    // The writer takes a report off the queue before it writes it, and keeps it while the write
    // fails. That frees one place, so 250 queued and 1 held make 251 accepted at most.
    EXPECT_LE(queued, kOutputQueueLimit + 1);
    EXPECT_EQ(device.send(command(queued)), 1);

    emulated_->failWrites(false);
    // Two outputs have to be seen before there is surely room. With 251 accepted, command 0 was
    // the one held, and its write alone leaves 250 queued; once command 1 is out as well, at most
    // 249 remain.
    EXPECT_EQ(emulated_->readOutput(kDeviceWait), outputOf(0));
    EXPECT_EQ(emulated_->readOutput(kDeviceWait), outputOf(1));
    EXPECT_EQ(device.send(command(queued)), 0);
    // The end is inclusive because the send above added one more command, numbered queued.
    for (int n = 2; n <= queued; ++n) ASSERT_EQ(emulated_->readOutput(kDeviceWait), outputOf(n));
}

TEST_F(HidDeviceTest, PersistentReadFailureMarksTheDeviceAlsoWithRecordsQueued) {
    HidDevice& device = openDevice();
    device.queueJoystickInput();
    // The marker is set by failure number 1025, and the reader waits 10 ms after each failure, so
    // this takes at least about 10 seconds. That is why the wait below has a longer bound than
    // kDeviceWait.
    emulated_->failReads(true, 2);  // these two reads succeed, every later one fails
    inject(itemReport(0x01));
    inject(joystickReport(0x01));
    // A refused pop takes nothing but shows the marker once it is set.
    EXPECT_TRUE(waitUntil([&] { return device.popInputRecord({}) == kDeviceFailed; }, 120s));
    std::uint8_t record[kJoystickRecordSize];
    // The pops test the marker before they look at their queues, so records that arrived before
    // the failure are no longer handed out.
    EXPECT_EQ(device.popInputRecord(record), kDeviceFailed);
    EXPECT_EQ(device.popJoystickRecord(record), kDeviceFailed);
    EXPECT_EQ(device.send(command(0)), kDeviceFailed);
}

TEST_F(HidDeviceTest, ADeviceWhoseCapabilitiesCannotBeReadFailsFromTheStart) {
    hid::EmulatedDeviceSpec spec;
    spec.capabilitiesReadable = false;
    // The open itself still returns 0, as openDevice expects: the path is recorded and the handle
    // held, but openIfMatching sets the marker and returns before the threads start. The layout is
    // not filled in either, which leaves the axis count at 0.
    HidDevice& device = openDevice(spec);
    std::uint8_t record[kJoystickRecordSize];
    EXPECT_EQ(device.send(command(0)), kDeviceFailed);
    EXPECT_EQ(device.popInputRecord(record), kDeviceFailed);
    EXPECT_EQ(device.popJoystickRecord(record), kDeviceFailed);
    EXPECT_EQ(device.getJoystickAxisCount(), 0);
}

TEST_F(HidDeviceTest, JoystickCountsComeFromTheOpenedDevice) {
    hid::Capabilities caps;
    caps.inputReportByteLength = 41;
    caps.outputReportByteLength = 11;
    // The range 0x30 to 0x35 holds 0x35 - 0x30 + 1 = 6 axes, and 12 bits round up to (12 + 7) / 8
    // = 2 bytes. The buttons 1 to 24 count 24.
    caps.inputValueCaps = {{.reportId = 1, .usagePage = 1, .isRange = true, .usageMin = 0x30, .usageMax = 0x35,
                            .bitSize = 12}};
    caps.inputButtonCaps = {{.reportId = 1, .usagePage = 9, .isRange = true, .usageMin = 1, .usageMax = 24}};
    hid::EmulatedDeviceSpec spec;
    spec.capabilities = caps;
    HidDevice& device = openDevice(spec);
    EXPECT_EQ(device.getJoystickAxisCount(), 6);
    EXPECT_EQ(device.getJoystickAxisSize(), 2);
    EXPECT_EQ(device.getJoystickButtonCount(), 24);
    EXPECT_EQ(device.getPath(), upperCased(emulated_->path()));
}

TEST_F(HidDeviceTest, ClosingReturnsInEveryState) {
    struct Case {
        const char* name;
        std::function<void(HidDevice&, hid::EmulatedDevice&)> prepare;
    } cases[] = {
        {"idle", [](HidDevice&, hid::EmulatedDevice&) {}},
        {"output waiting while writes fail",
         [](HidDevice& device, hid::EmulatedDevice& emulated) {
             // The writer then holds a report it keeps retrying with more queued behind it. close
             // must end its wait between two attempts, and the reports not yet written are
             // discarded.
             emulated.failWrites(true);
             for (int n = 0; n < 10; ++n) device.send(command(n));
         }},
        {"reads failing", [](HidDevice&, hid::EmulatedDevice& emulated) { emulated.failReads(true); }},
        {"unplugged", [](HidDevice&, hid::EmulatedDevice& emulated) { emulated.unplug(); }},
        {"records queued",
         [](HidDevice& device, hid::EmulatedDevice& emulated) {
             device.queueJoystickInput();
             for (std::uint8_t n = 0; n < 50; ++n) {
                 emulated.injectInput(itemReport(n));
                 emulated.injectInput(joystickReport(n));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HidDevice& device = openDevice();
        c.prepare(device, *emulated_);
        // Runs close through the destructor. The test's main check is that this line returns: a
        // thread that missed its stop event or its wake would block the join here.
        device_.reset();
        EXPECT_FALSE(emulated_->isOpen());
    }
}

// Path table entries of the instance cases: a device index, or one of these.
constexpr int kFree = -1;
// Stands in a table for a recorded device that is unplugged: its position is taken although no
// enumerated path equals it.
constexpr int kAbsent = -2;  // the path of a device that is not present
const std::string kAbsentPath = "EMULATED:HID99?VID_0689&PID_D001";

// The defaults are the ids the test opens, so an empty {} in a device list is a matching device.
// The two constants below each differ in one id, which shows that both ids are compared.
struct Ids { std::uint16_t vendor = kVendor, product = kProduct; };
const Ids kOtherProduct{kVendor, 0xD002};
const Ids kOtherVendor{0x1234, kProduct};

struct InstanceCase {
    const char* name;
    std::vector<Ids> devices;  // present, in enumeration order
    // The first entry is instance 1. The numbers are indexes into devices, so {1} means that
    // instance 1 belongs to the second device listed.
    std::vector<int> table;
    int instance;
    int result;
    int opened;  // device index; -1 none
    std::vector<int> tableAfter;
};

// Some refused opens still change the table. With {0} and instance 2, claimPosition grows the
// table to two positions before it finds the only device at position 1, so {0, kFree} remains.
// Devices with other ids are skipped before that step and a negative instance returns earlier
// still, so those tables stay empty.
const InstanceCase kInstanceCases[] = {
    {"empty table: instance 1 is the first device", {{}, {}}, {}, 1, 0, 0, {0}},
    {"instance 0 means 1", {{}}, {}, 0, 0, 0, {0}},
    {"empty table: instance 2 takes the first unrecorded device", {{}}, {}, 2, 0, 0, {kFree, 0}},
    {"the only device already is instance 1", {{}}, {0}, 2, 1, -1, {0, kFree}},
    {"a recorded device keeps its instance", {{}, {}}, {1}, 1, 0, 1, {1}},
    {"instance 2 skips the device of instance 1", {{}, {}}, {0}, 2, 0, 1, {0, 1}},
    {"a free position goes to the first unrecorded device", {{}, {}, {}}, {kFree, 1}, 1, 0, 0, {0, 1}},
    {"an absent recorded device keeps others out", {{}}, {kAbsent}, 1, 1, -1, {kAbsent}},
    {"an absent recorded device leaves instance 2 free", {{}}, {kAbsent}, 2, 0, 0, {kAbsent, 0}},
    {"other ids do not match", {kOtherProduct, kOtherVendor}, {}, 1, 1, -1, {}},
    {"other ids are skipped", {kOtherVendor, kOtherProduct, {}}, {}, 1, 0, 2, {2}},
    {"negative instances match nothing", {{}}, {}, -1, 1, -1, {}},
};

TEST(HidDeviceInstances, NumbersDevicesByThePathTable) {
    for (const InstanceCase& c : kInstanceCases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_shared<hid::EmulatedBackend>();
        hid::installBackend(backend);
        std::vector<std::shared_ptr<hid::EmulatedDevice>> devices;
        for (const Ids& ids : c.devices) {
            hid::EmulatedDeviceSpec spec;
            spec.vendorId = ids.vendor;
            spec.productId = ids.product;
            devices.push_back(backend->addDevice(spec));
        }
        auto pathOf = [&](int entry) {
            if (entry == kFree) return std::string();
            if (entry == kAbsent) return kAbsentPath;
            return upperCased(devices[entry]->path());
        };
        DevicePathTable paths;
        for (int entry : c.table) paths.append(pathOf(entry));
        {
            // The inner block closes the device before the backend is replaced, while devices and
            // paths live on for the checks after it.
            HidDevice device;
            EXPECT_EQ(device.open(kVendor, kProduct, paths, c.instance), c.result);
            for (std::size_t i = 0; i < devices.size(); ++i) {
                // Checked for every device, so one that was opened on the way and not released
                // would show up too.
                EXPECT_EQ(devices[i]->isOpen(), static_cast<int>(i) == c.opened) << "device " << i;
            }
            if (c.opened >= 0) {
                EXPECT_EQ(device.getPath(), pathOf(c.opened));
            }
        }
        std::vector<std::string> expected, actual;
        for (int entry : c.tableAfter) expected.push_back(pathOf(entry));
        // Table positions count from 1, like the instances.
        for (int position = 1; position <= paths.count(); ++position) actual.push_back(paths.getAt(position));
        EXPECT_EQ(actual, expected);
        hid::installBackend(nullptr);
    }
}

// Debug messages for the test's life.
class CollectedMessages {
public:
    // The callback captures nothing, so the messages live in static storage and outlast this
    // object; clearing them first keeps an earlier test's messages out of the counts. Two
    // collectors at once would share one list.
    CollectedMessages() {
        collected().clear();
        setDebugMessageCallback([](const char* message) {
            std::lock_guard lock(mutex());
            collected().emplace_back(message);
        });
        setDebugLevel(5);
    }
    ~CollectedMessages() {
        // Sets the level to 1, not to whatever it was before the constructor ran.
        setDebugLevel(1);
        setDebugMessageCallback(nullptr);
    }
    std::vector<std::string> messages() const {
        // Returns a copy made under the lock, so a test can walk through it while further messages
        // come in.
        std::lock_guard lock(mutex());
        return collected();
    }

private:
    static std::vector<std::string>& collected() {
        static std::vector<std::string> all;
        return all;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

TEST_F(HidDeviceTest, ARefusedOpenIsLoggedAndNoted) {
    const std::string reason = "permission denied opening /dev/hidraw7: the udev rule "
                               "\"/etc/udev/rules.d/70-axo-hid.rules\" gives the logged-in user access";
    CollectedMessages log;
    // Taking the refusals also empties the list, as the last check of this test shows, so this
    // drops what earlier opens in the same process have noted.
    takeOpenRefusals();
    hid::EmulatedDeviceSpec refused;
    refused.productId = kProduct;
    refused.openError = reason;
    const std::string path = upperCased(addDevice(refused)->path());
    // Each attempt uses a new HidDevice on the same path table. A refused open frees the position
    // it claimed, and both the message and the note are made per attempt, hence two of each below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        HidDevice device;
        EXPECT_EQ(device.open(kVendor, kProduct, paths_, 1), 1);
    }
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages.front().find(reason), std::string::npos) << messages.front();
    const std::vector<OpenRefusal> noted = takeOpenRefusals();
    EXPECT_EQ(noted, (std::vector<OpenRefusal>{{path, reason}, {path, reason}}));
    EXPECT_TRUE(takeOpenRefusals().empty());
}

// On the kernel's tree: a panel whose report descriptor ends in a 0x00 pad
// delivers its records; one whose descriptor is refused for a real fault is
// a failed device, logged and noted once with its node and the reason.
TEST_F(HidDeviceTest, AHidrawPanelWithAPaddedDescriptorWorksAndARefusedOneIsNamed) {
    testing::FakeHidrawTree tree;
    tree.addNode(3, "0003:00000689:0000D001", "0003:0689:D001.0002");
    tree.addFifo(3);
    // Replaces the fixture's emulated backend for the rest of the test.
    hid::installBackend(std::make_shared<hid::HidrawBackend>(tree.sys(), tree.dev()));
    Bytes padded(hid::familyReportDescriptor().begin(), hid::familyReportDescriptor().end());
    padded.push_back(0x00);
    tree.setDescriptor("0003:0689:D001.0002", padded);
    {
        HidDevice device;
        ASSERT_EQ(device.open(kVendor, kProduct, paths_, 1), 0);
        // On Linux a FIFO opened for both reading and writing does not wait for a peer, so the
        // test can act as the device on the same node. O_NONBLOCK keeps a full pipe from blocking
        // the write.
        const int deviceSide = ::open((tree.dev() / "hidraw3").c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(deviceSide, 0);
        const Bytes sent = itemReport(0x42);
        // The 21 bytes go in with a single write; a pipe takes so short a write in one piece, so
        // the reader does not get half a report, which it would drop.
        ASSERT_EQ(::write(deviceSide, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        Bytes record(kInputRecordSize);
        EXPECT_TRUE(waitUntil([&] { return device.popInputRecord(record) == 0; }));
        EXPECT_EQ(record, recordOf(sent));
        ::close(deviceSide);
    }
    paths_.clear();
    tree.setDescriptor("0003:0689:D001.0002", Bytes{0x05, 0x01, 0xA1, 0x01});  // a collection never closed
    CollectedMessages log;
    takeOpenRefusals();
    HidDevice device;
    // Returns 0 although the device is unusable: the node could be opened, just not its
    // capabilities, so the fault shows in the marker returned by the pop below.
    EXPECT_EQ(device.open(kVendor, kProduct, paths_, 1), 0);
    std::uint8_t record[kInputRecordSize];
    EXPECT_EQ(device.popInputRecord(record), kDeviceFailed);
    const std::string node = (tree.dev() / "hidraw3").string();
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find(node + ": report descriptor: 1 collection(s) not closed"), std::string::npos)
        << messages.front();
    const std::vector<OpenRefusal> noted = takeOpenRefusals();
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_NE(noted.front().reason.find("not closed"), std::string::npos);
}

// Lists the emulated devices as they are, then unplugs the one given: a
// panel that leaves between its enumeration and its open.
class LeavesAfterEnumeration : public hid::Backend {
public:
    LeavesAfterEnumeration(std::shared_ptr<hid::EmulatedBackend> inner, std::shared_ptr<hid::EmulatedDevice> leaving)
        : inner_(std::move(inner)), leaving_(std::move(leaving)) {}
    std::vector<hid::DeviceInfo> enumerate() override {
        // The list is taken before the unplug, so the caller still gets the leaving device's path
        // and tries to open it. A null leaving_ makes this a plain pass-through.
        std::vector<hid::DeviceInfo> present = inner_->enumerate();
        if (leaving_) leaving_->unplug();
        return present;
    }
    hid::OpenResult open(const std::string& path) override { return inner_->open(path); }
    std::unique_ptr<hid::HotplugSource> hotplug() override { return inner_->hotplug(); }

private:
    std::shared_ptr<hid::EmulatedBackend> inner_;
    std::shared_ptr<hid::EmulatedDevice> leaving_;
};

// A panel gone before its open is logged as gone, never noted as refused;
// a refusal after it still is.
TEST_F(HidDeviceTest, APanelGoneBeforeItsOpenIsNoRefusal) {
    CollectedMessages log;
    takeOpenRefusals();
    const std::shared_ptr<hid::EmulatedDevice> leaving = addDevice();
    hid::installBackend(std::make_shared<LeavesAfterEnumeration>(backend_, leaving));
    EXPECT_EQ(HidDevice().open(kVendor, kProduct, paths_, 1), 1);
    // openIfMatching returns for a gone device before it reaches noteOpenRefusal, so the message
    // is the only trace.
    EXPECT_TRUE(takeOpenRefusals().empty());
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("gone before its open"), std::string::npos) << messages.front();

    hid::installBackend(backend_);
    // Leaves the refused device as the only one present, so the single note expected below can
    // come from no other.
    backend_->removeDevice(leaving);
    hid::EmulatedDeviceSpec refused;
    refused.productId = kProduct;
    refused.openError = "permission denied opening /dev/hidraw7";
    const std::string path = upperCased(addDevice(refused)->path());
    paths_.clear();
    EXPECT_EQ(HidDevice().open(kVendor, kProduct, paths_, 1), 1);
    EXPECT_EQ(takeOpenRefusals(), (std::vector<OpenRefusal>{{path, refused.openError}}));
}

TEST_F(HidDeviceTest, OpeningAnOpenDeviceChangesNothing) {
    HidDevice& device = openDevice();
    // A second matching device is free, so asking for instance 2 would succeed if open went on.
    // The unchanged path and a table of one entry show that it returned before it claimed
    // anything.
    addDevice();
    EXPECT_EQ(device.open(kVendor, kProduct, paths_, 2), 0);
    EXPECT_EQ(device.getPath(), upperCased(emulated_->path()));
    EXPECT_EQ(paths_.count(), 1);
}

TEST(JoystickLayout, CountsTheJoystickReportsUsages) {
    using hid::ButtonCap;
    using hid::ValueCap;
    // Worked sizes: 10 bits give (10 + 7) / 8 = 2 bytes, and the 32-bit value after it does not
    // change that. A value of report 2 is skipped before the first one is chosen, so the 8-bit
    // value sets size 1. A reversed range adds no axes but still sets the size, hence {0, 1, 0}.
    struct Case {
        const char* name;
        std::vector<ValueCap> values;
        std::vector<ButtonCap> buttons;
        JoystickLayout expected;
    } cases[] = {
        {"none", {}, {}, {0, 0, 0}},
        {"ranges",
         {{.reportId = 1, .isRange = true, .usageMin = 0x30, .usageMax = 0x37, .bitSize = 16}},
         {{.reportId = 1, .isRange = true, .usageMin = 1, .usageMax = 32}},
         {8, 2, 32}},
        {"single usages; the first value gives the size, rounded up",
         {{.reportId = 1, .usage = 0x30, .bitSize = 10}, {.reportId = 1, .usage = 0x31, .bitSize = 32}},
         {{.reportId = 1, .usage = 1}, {.reportId = 1, .usage = 2}},
         {2, 2, 2}},
        {"other reports do not count",
         {{.reportId = 2, .usage = 0x30, .bitSize = 32}, {.reportId = 1, .usage = 0x31, .bitSize = 8}},
         {{.reportId = 2, .isRange = true, .usageMin = 1, .usageMax = 8}, {.reportId = 1, .usage = 3}},
         {1, 1, 1}},
        {"a reversed range counts nothing",
         {{.reportId = 1, .isRange = true, .usageMin = 5, .usageMax = 4, .bitSize = 8}},
         {{.reportId = 1, .isRange = true, .usageMin = 9, .usageMax = 1}},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hid::Capabilities caps;
        caps.inputValueCaps = c.values;
        caps.inputButtonCaps = c.buttons;
        const JoystickLayout layout = joystickLayoutOf(caps);
        // Compared field by field, as JoystickLayout declares no equality; a failure then also
        // names the count that is off.
        EXPECT_EQ(layout.axisCount, c.expected.axisCount);
        EXPECT_EQ(layout.axisSize, c.expected.axisSize);
        EXPECT_EQ(layout.buttonCount, c.expected.buttonCount);
    }
}

}  // namespace
}  // namespace axo
