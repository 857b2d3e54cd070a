// The capability, raw-record, joystick and firmware calls against emulated
// panels: standalone at each level, and forwarded to an owner.
#include "hidlib/calls/InfoCalls.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "hidcore/device/HidDevice.h"
#include "testing/LibraryProcesses.h"
#include "testing/PanelItemModelAnswers.h"
#include "testing/RequestServer.h"
#include "testing/VormelOpenArguments.h"

namespace axo {
namespace {

using namespace requests;
using testing::eventually;

using testing::kItems;
using testing::kRaw;
using testing::kShared;
using testing::kStandalone;
using testing::kText;
// kPanelId is both the product id the panel is added by and the id in its main firmware records;
// kSlaveKind is the id in the slave unit's records.
constexpr std::uint16_t kPanelId = 0xD001, kSlaveKind = 0x0004;
// Fills the buffers beforehand, so a byte that still holds this value counts as not written.
constexpr std::uint8_t kUnwritten = 0xEE;

// Builds the panel that the tests here share. The expected answers further down are read off these
// numbers: the items of each class, the blank and test ids, layout 7 and the firmware figures. A
// change here has to be carried into those rows.
testing::PanelSpec announcingPanel() {
    testing::PanelSpec spec;
    spec.productId = kPanelId;
    testing::announce(
        spec,
        {testing::supportedItem(CLASS_INDICATOR, 0, 1), testing::supportedItem(CLASS_ANNUNCIATOR, 1, 5),
         testing::supportedItem(CLASS_ILLUMINATOR, 2, 4), testing::supportedItem(CLASS_DIGITAL_DISPLAY, 0, 6),
         testing::supportedItem(CLASS_ACTUATOR, 0, 2), testing::supportedGauge(0, 4, 0, 10),
         testing::supportedAction(1, METADATA_BLANK_DEVICE, 2),
         testing::supportedAction(0, METADATA_TEST_DEVICE, 3), metadataRecord(METADATA_LAYOUT_SELECTION, 7)});
    // The first unit is the main one and the second becomes slave 1. The firmware test reads back
    // 2012, 3, 14 and 2, 5 for device 0, and 2011, 1, 2 and 1, 9 for its slave.
    testing::addFirmwareUnit(spec, kPanelId, 2012, 3, 14, 2, 5);
    testing::addFirmwareUnit(spec, kSlaveKind, 2011, 1, 2, 1, 9);
    return spec;
}

// A caller's buffer with one byte to spare, which no call may write.
template <std::size_t Size>
struct Buffer {
    std::array<std::uint8_t, Size + 1> bytes;
    Buffer() { bytes.fill(kUnwritten); }
    std::uint8_t* data() { return bytes.data(); }
    bool holds(std::span<const std::uint8_t, Size> record) const {
        // Both halves matter: the first Size bytes must equal the record, and the spare byte must
        // still be 0xEE, which catches a copy that runs one byte too far.
        return std::equal(record.begin(), record.end(), bytes.begin()) && bytes[Size] == kUnwritten;
    }
    bool untouched() const {
        // Covers the spare byte too, so a failed call may not have written anything at all.
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == kUnwritten; });
    }
};

// Puts the report id first and then one record's worth of bytes, each the seed plus its position,
// cut to 8 bits. Seed 3 gives 4, 5, 6 and so on, so neighbouring bytes differ and a shifted copy
// shows up.
std::vector<std::uint8_t> joystickReport(std::uint8_t seed) {
    std::vector<std::uint8_t> report(1 + kJoystickRecordSize);
    report[0] = kJoystickReportId;
    for (std::size_t i = 1; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(seed + i);
    return report;
}

// Gives each test one emulated panel and the library processes that talk to it. Tests either call
// openWithPanel for a ready library or open process(0) themselves when they need to control the
// steps before the full report.
class InfoCallsTest : public ::testing::Test, protected testing::LibraryProcesses {
protected:
    // A fresh process at the level with the panel as device 0; at the item
    // levels polling runs and the panel's full report is in.
    VormelLibrary& openWithPanel(int level, int standalone = kStandalone) {
        // Drops the libraries of earlier rounds, so a reference from a previous call must not be
        // used after this one.
        processes.clear();
        VormelLibrary& library = process(0);
        EXPECT_EQ(library.open(level, standalone, 10), VORMEL_OK);
        EXPECT_EQ(library.addDevice(kPanelId, 0), 0);
        // Polling has to run before the full report is asked for, and the report has to be in
        // before a test asks about items, layout or firmware, as those answers come from what it
        // carried. Level 1 has no item model and skips both steps.
        if (level == kText || level == kItems) {
            EXPECT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
            EXPECT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_OK);
        }
        return library;
    }

    // openWithPanel clears the processes but not the panels, so each library a test opens meets
    // this same panel.
    testing::EmulatedPanel& panel = panels.add(announcingPanel());
};

// One capability question and its expected answer. At level 1 the answer is not used, as each row
// must give VORMEL_WRONG_LEVEL there.
struct Answer {
    const char* what;
    std::function<int(VormelLibrary&)> call;
    int answer;  // at the item levels
};

// Runs the same rows at all three levels. The rows that expect 0 mostly change one number of a row
// that expects 1, so a query that ignored the selector or the item would fail. Blank id 17 is id 2
// at selector 1, while a bare 2 means selector 0, for which the panel lists nothing. The layout
// row calls the local function directly.
TEST_F(InfoCallsTest, CapabilitiesAnswerWhatSomeDeviceAnnounced) {
    const Answer answers[] = {
        {"indicator", [](VormelLibrary& l) { return l.call<IsIndicatorSupported>(0, 0, 1); }, 1},
        {"indicator, other selector", [](VormelLibrary& l) { return l.call<IsIndicatorSupported>(0, 1, 1); },
         0},
        {"annunciator", [](VormelLibrary& l) { return l.call<IsAnnunciatorSupported>(0, 1, 5); }, 1},
        {"annunciator, other item", [](VormelLibrary& l) { return l.call<IsAnnunciatorSupported>(0, 1, 6); },
         0},
        {"illuminator", [](VormelLibrary& l) { return l.call<IsIlluminatorSupported>(0, 2, 4); }, 1},
        {"digital display", [](VormelLibrary& l) { return l.call<IsDigitalDisplaySupported>(0, 0, 6); }, 1},
        {"actuator", [](VormelLibrary& l) { return l.call<IsActuatorSupported>(0, 0, 2); }, 1},
        {"analog display", [](VormelLibrary& l) { return l.call<IsAnalogDisplaySupported>(0, 0, 4); }, 1},
        {"analog display, not announced",
         [](VormelLibrary& l) { return l.call<IsAnalogDisplaySupported>(0, 0, 5); }, 0},
        {"blank id 2 at selector 1",
         [](VormelLibrary& l) { return l.call<IsBlankingSupported>(0, 1 * 15 + 2); }, 1},
        {"blank id that no device lists", [](VormelLibrary& l) { return l.call<IsBlankingSupported>(0, 2); },
         0},
        {"test id 3", [](VormelLibrary& l) { return l.call<IsTestingSupported>(0, 3); }, 1},
        {"test id beyond the table", [](VormelLibrary& l) { return l.call<IsTestingSupported>(0, 0xFFFF); },
         0},
        {"layout", [](VormelLibrary& l) { return local::getDeviceLayout(l); }, 7},
    };
    for (int level : {kRaw, kText, kItems}) {
        SCOPED_TRACE(level);
        VormelLibrary& library = openWithPanel(level);
        for (const Answer& row : answers) {
            SCOPED_TRACE(row.what);
            EXPECT_EQ(row.call(library), level == kRaw ? VORMEL_WRONG_LEVEL : row.answer);
        }
    }
}

// Follows one record from the panel to the caller's buffer at level 1, then checks that levels 2
// and 3 refuse the call.
TEST_F(InfoCallsTest, RawRecordsAreTakenAtLevelOneOnly) {
    VormelLibrary& raw = openWithPanel(kRaw);
    Buffer<kInputRecordSize> record;
    EXPECT_EQ(raw.call<GetHidControl>(0, 0, record.data()), VORMEL_FAILED);  // nothing queued
    EXPECT_TRUE(record.untouched());
    const InputRecord sent = testing::itemRecord({CLASS_DIGITAL_CONTROL, 2, 40, 1});
    ASSERT_TRUE(panel.sendRecord(sent));
    // The record may reach the queue only after sendRecord has returned, so the take is repeated
    // until one succeeds. That success also fills the buffer for the check below.
    ASSERT_TRUE(eventually([&] { return raw.call<GetHidControl>(0, 0, record.data()) == VORMEL_OK; }));
    EXPECT_TRUE(record.holds(sent.bytes));
    // Slot 5 holds no device; the code is the same as for an empty queue.
    EXPECT_EQ(raw.call<GetHidControl>(0, 5, record.data()), VORMEL_FAILED);

    for (int level : {kText, kItems}) {
        SCOPED_TRACE(level);
        VormelLibrary& library = openWithPanel(level);
        EXPECT_EQ(library.call<GetHidControl>(0, 0, record.data()), VORMEL_WRONG_LEVEL);
    }
}

TEST_F(InfoCallsTest, CommandsAreSentAtLevelsOneAndTwo) {
    const HidCommand lamp = annunciatorCommand(1, 5, true);
    // Compares the whole command, so waitForCommands can pick the lamp out from among other
    // commands the panel receives.
    auto isLamp = [&](const HidCommand& command) { return command.bytes == lamp.bytes; };
    for (int level : {kRaw, kText, kItems}) {
        SCOPED_TRACE(level);
        VormelLibrary& library = openWithPanel(level);
        // Each round sends the same lamp command. Without this, level 2 could pass on the command
        // left over from level 1.
        panel.clearCommands();
        const bool serves = level != kItems;
        EXPECT_EQ(library.call<SetHidCommand>(0, 0, lamp.bytes.data()),
                  serves ? VORMEL_OK : VORMEL_WRONG_LEVEL);
        // Slot 4 is empty. Serving levels report a failed send, while level 3 refuses by its level
        // before the device counts.
        EXPECT_EQ(library.call<SetHidCommand>(0, 4, lamp.bytes.data()),
                  serves ? VORMEL_FAILED : VORMEL_WRONG_LEVEL);
        if (serves) {
            EXPECT_TRUE(panel.waitForCommands(isLamp));
        }
    }
}

// Joystick calls depend on the HID manager and not on the item model, so the same checks hold at
// levels 1, 2 and 3.
TEST_F(InfoCallsTest, JoystickRecordsAndLayoutAtEveryLevel) {
    const std::vector<std::uint8_t> report = joystickReport(3);
    // The record is the report without its leading id byte, hence data() + 1. The span only points
    // into report, which has to outlive it.
    const std::span<const std::uint8_t, kJoystickRecordSize> sent(report.data() + 1, kJoystickRecordSize);
    for (int level : {kRaw, kText, kItems}) {
        SCOPED_TRACE(level);
        VormelLibrary& library = openWithPanel(level);
        Buffer<kJoystickRecordSize> record;
        EXPECT_EQ(library.call<GetJoystick>(0, 0, record.data()), VORMEL_FAILED);
        // Queueing is turned on before the report goes in, so that the record is there for
        // GetJoystick to take.
        ASSERT_EQ(library.queueJoystickInput(0, 0), 0);
        ASSERT_TRUE(panel.device().injectInput(report));
        ASSERT_TRUE(eventually([&] { return library.call<GetJoystick>(0, 0, record.data()) == VORMEL_OK; }));
        EXPECT_TRUE(record.holds(sent));
        EXPECT_EQ(library.call<GetJoystickAxisCount>(0, 0), 8);
        EXPECT_EQ(library.call<GetJoystickAxisSize>(0, 0), 2);
        EXPECT_EQ(library.call<GetJoystickButtonCount>(0, 0), 32);
        // The empty slot 3 gives two different codes: the layout calls have -700 of their own,
        // while taking a record reports VORMEL_FAILED.
        EXPECT_EQ(library.call<GetJoystickAxisCount>(0, 3), VORMEL_NO_JOYSTICK_INFO);
        EXPECT_EQ(library.call<GetJoystick>(0, 3, record.data()), VORMEL_FAILED);
    }
    // Opened by hand, because no device is added here: level 9 opens with VORMEL_OK, yet the
    // joystick calls answer with their usual failure codes and not with VORMEL_WRONG_LEVEL.
    processes.clear();
    VormelLibrary& nothing = process(0);
    ASSERT_EQ(nothing.open(9, kStandalone, 10), VORMEL_OK);  // a level that serves nothing
    Buffer<kJoystickRecordSize> record;
    EXPECT_EQ(nothing.call<GetJoystick>(0, 0, record.data()), VORMEL_FAILED);
    EXPECT_EQ(nothing.call<GetJoystickButtonCount>(0, 0), VORMEL_NO_JOYSTICK_INFO);
}

// Asks the same library before and after the full report, to show that the firmware records and
// the device's layout come from that report.
TEST_F(InfoCallsTest, FirmwareRecordsArriveWithTheFullReport) {
    VormelLibrary& library = process(0);
    ASSERT_EQ(library.open(kItems, kStandalone, 10), VORMEL_OK);
    // Switched off before the device is added, so that no report can fill in the records ahead of
    // the first checks.
    panel.answerFullReports(false);
    ASSERT_EQ(library.addDevice(kPanelId, 0), 0);
    ASSERT_EQ(library.startPollingDevices(0, 10), VORMEL_OK);
    Buffer<kFirmwareVersionRecordSize> version;
    Buffer<kFirmwareDateRecordSize> date;
    EXPECT_EQ(library.call<GetFwVersion>(0, version.data(), 0), VORMEL_NOTHING_THERE);
    EXPECT_EQ(library.call<GetSlaveFwDate>(0, date.data(), 0, 1), VORMEL_NOTHING_THERE);
    EXPECT_EQ(library.call<GetLayoutOfDevice>(0, 0), VORMEL_NOTHING_THERE);
    EXPECT_TRUE(version.untouched());
    EXPECT_TRUE(date.untouched());

    // From here on the panel answers, and the calls that just gave VORMEL_NOTHING_THERE must
    // succeed on the same open library.
    panel.answerFullReports(true);
    ASSERT_EQ(library.getFullReportFromDevice(0, 0), VORMEL_OK);
    EXPECT_EQ(library.call<GetFwVersion>(0, version.data(), 0), VORMEL_OK);
    EXPECT_TRUE(version.holds(FirmwareVersionRecord::make(kPanelId, 1, 2, 5, 0).bytes));
    EXPECT_EQ(library.call<GetFwDate>(0, date.data(), 0), VORMEL_OK);
    EXPECT_TRUE(date.holds(FirmwareDateRecord::make(kPanelId, 1, 2012, 3, 14).bytes));
    EXPECT_EQ(library.call<GetSlaveCount>(0, 0), 1);
    EXPECT_EQ(library.call<GetLayoutOfDevice>(0, 0), 7);
    EXPECT_EQ(library.call<GetLayoutOfDevice>(0, 1), VORMEL_NOTHING_THERE);  // an empty slot
    EXPECT_EQ(library.call<GetSlaveFwVersion>(0, version.data(), 0, 1), VORMEL_OK);
    // The buffer still held the main unit's record, so this also proves that the slave's bytes
    // replaced it.
    EXPECT_TRUE(version.holds(FirmwareVersionRecord::make(kSlaveKind, 1, 1, 9, 0).bytes));
    EXPECT_EQ(library.call<GetSlaveFwDate>(0, date.data(), 0, 1), VORMEL_OK);
    EXPECT_TRUE(date.holds(FirmwareDateRecord::make(kSlaveKind, 1, 2011, 1, 2).bytes));
    // The panel has one slave, so number 2 is the first that does not exist.
    EXPECT_EQ(library.call<GetSlaveFwDate>(0, date.data(), 0, 2), VORMEL_NOTHING_THERE);
    EXPECT_EQ(library.call<GetFwVersion>(0, version.data(), 6), VORMEL_NOTHING_THERE);

    // This closes the library used above, as openWithPanel clears the processes; only raw may be
    // used from here on.
    VormelLibrary& raw = openWithPanel(kRaw);
    EXPECT_EQ(raw.call<GetFwVersion>(0, version.data(), 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(raw.call<GetSlaveCount>(0, 0), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(raw.call<GetLayoutOfDevice>(0, 0), VORMEL_WRONG_LEVEL);
}

// --- forwarded ---------------------------------------------------------------

// A call's result and what it wrote into a caller's buffer.
struct Outcome {
    int result;
    std::vector<std::uint8_t> written;
    // Compares the result and the written bytes together, so one EXPECT_EQ covers both, including
    // bytes that stayed at 0xEE.
    bool operator==(const Outcome&) const = default;
};
using Query = std::function<Outcome(VormelLibrary&, int flag)>;

// Wraps a call for which no written bytes are recorded. The arguments are captured by value, so
// the query can run several times after plain has returned.
template <typename R, typename... Args>
Query plain(Args... args) {
    return [=](VormelLibrary& l, int flag) { return Outcome{l.call<R>(flag, args...), {}}; };
}
// Wraps a call whose first argument after the flag is the caller's buffer. Each run starts with a
// fresh buffer, so runs can be compared byte for byte, and a failed call must leave the same
// untouched bytes on every route. Size must be the size of the record that R writes.
template <typename R, std::size_t Size, typename... Args>
Query record(Args... args) {
    return [=](VormelLibrary& l, int flag) {
        Buffer<Size> out;
        int result = l.call<R>(flag, out.data(), args...);
        return Outcome{result, {out.bytes.begin(), out.bytes.end()}};
    };
}

using ForwardedInfoTest = testing::OwnerAndClient<InfoCallsTest>;

// Compares three routes for each row: the owner's local run, the client's forwarded call, and the
// owner's own call with flag 1. Only the local run is checked against the table; the other two
// must match it in result and bytes.
TEST_F(ForwardedInfoTest, AClientGetsWhatTheOwnerAnswersLocally) {
    const struct {
        const char* what;
        Query query;
        int result;  // the owner's local result
    } rows[] = {
        {"IsIndicatorSupported", plain<IsIndicatorSupported>(0, 1), 1},
        {"IsAnnunciatorSupported", plain<IsAnnunciatorSupported>(1, 5), 1},
        {"IsIlluminatorSupported", plain<IsIlluminatorSupported>(2, 4), 1},
        {"IsDigitalDisplaySupported", plain<IsDigitalDisplaySupported>(0, 6), 1},
        {"IsActuatorSupported", plain<IsActuatorSupported>(0, 3), 0},
        {"IsAnalogDisplaySupported", plain<IsAnalogDisplaySupported>(0, 4), 1},
        {"IsBlankingSupported", plain<IsBlankingSupported>(17), 1},
        {"IsTestingSupported", plain<IsTestingSupported>(4), 0},
        {"GetHidControl at a level-2 owner", plain<GetHidControl>(0, nullptr), VORMEL_WRONG_LEVEL},
        {"GetJoystickAxisCount", plain<GetJoystickAxisCount>(0), 8},
        {"GetJoystickAxisSize", plain<GetJoystickAxisSize>(0), 2},
        {"GetJoystickButtonCount of a bad device", plain<GetJoystickButtonCount>(7), VORMEL_NO_JOYSTICK_INFO},
        {"GetFwVersion", record<GetFwVersion, kFirmwareVersionRecordSize>(0), 0},
        {"GetFwDate", record<GetFwDate, kFirmwareDateRecordSize>(0), 0},
        {"GetFwDate of a bad device", record<GetFwDate, kFirmwareDateRecordSize>(-1), VORMEL_NOTHING_THERE},
        {"GetSlaveCount", plain<GetSlaveCount>(0), 1},
        {"GetLayoutOfDevice", plain<GetLayoutOfDevice>(0), 7},
        {"GetLayoutOfDevice of an empty slot", plain<GetLayoutOfDevice>(5), VORMEL_NOTHING_THERE},
        {"GetSlaveFwVersion", record<GetSlaveFwVersion, kFirmwareVersionRecordSize>(0, 1), 0},
        {"GetSlaveFwDate", record<GetSlaveFwDate, kFirmwareDateRecordSize>(0, 1), 0},
        {"GetSlaveFwDate of an unknown slave", record<GetSlaveFwDate, kFirmwareDateRecordSize>(0, 2),
         VORMEL_NOTHING_THERE},
    };
    // Level 2 has the item model that most rows need, and it is also why the GetHidControl row
    // expects a wrong level.
    start(kText);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome local = row.query(owner(), 0);
        EXPECT_EQ(local.result, row.result);
        EXPECT_EQ(row.query(client(), 0), local);
        EXPECT_EQ(row.query(owner(), 1), local);  // forced through its own mailbox
    }
}

TEST_F(ForwardedInfoTest, RawRecordsAndCommandsTravelToALevelOneOwner) {
    // GetHidControl is served at level 1 only, so the owner has to be opened raw for the record to
    // travel.
    start(kRaw);
    const InputRecord sent = testing::itemRecord({CLASS_ENCODER, 1, 7, 3});
    ASSERT_TRUE(panel.sendRecord(sent));
    Buffer<kInputRecordSize> record;
    // The owner has the device and its queue; the client's call takes the record from there, and
    // is repeated until it has arrived.
    ASSERT_TRUE(eventually([&] { return client().call<GetHidControl>(0, 0, record.data()) == VORMEL_OK; }));
    EXPECT_TRUE(record.holds(sent.bytes));

    const HidCommand lamp = annunciatorCommand(0, 9, false);
    EXPECT_EQ(client().call<SetHidCommand>(0, 0, lamp.bytes.data()), VORMEL_OK);
    EXPECT_TRUE(
        panel.waitForCommands([&](const HidCommand& command) { return command.bytes == lamp.bytes; }));

    const std::vector<std::uint8_t> report = joystickReport(40);
    // Queueing is turned on at the owner, which holds the device; the client only takes the record
    // afterwards.
    ASSERT_EQ(owner().queueJoystickInput(0, 0), 0);
    ASSERT_TRUE(panel.device().injectInput(report));
    Buffer<kJoystickRecordSize> joystick;
    ASSERT_TRUE(eventually([&] { return client().call<GetJoystick>(0, 0, joystick.data()) == VORMEL_OK; }));
    EXPECT_TRUE(joystick.holds(
        std::span<const std::uint8_t, kJoystickRecordSize>(report.data() + 1, kJoystickRecordSize)));
}

TEST_F(ForwardedInfoTest, ALevelThreeOwnerTakesNoRawCommands) {
    start(kItems);
    const HidCommand lamp = annunciatorCommand(0, 9, true);
    Buffer<kInputRecordSize> record;
    // The rules RawOrText and RawOnly are applied before anything is sent, so the owner's mailbox
    // below must count no request and the buffer must stay unwritten.
    EXPECT_EQ(client().call<SetHidCommand>(0, 0, lamp.bytes.data()), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(client().call<GetHidControl>(0, 0, record.data()), VORMEL_WRONG_LEVEL);
    EXPECT_EQ(owner().mailbox().getRequestCount(), 0);  // refused without forwarding
    EXPECT_TRUE(record.untouched());
}

}  // namespace
}  // namespace axo
