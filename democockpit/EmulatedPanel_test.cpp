#include "democockpit/EmulatedPanel.h"

#include "testing/EmulatedPanel.h"

#include <gtest/gtest.h>

#include "hidcore/device/HidDevice.h"
#include "democockpit/PanelCommandWatch.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace axo::demo {
namespace {

using testing::EmulatedPanels;

using namespace std::chrono_literals;

// The system's side: one open handle that reads records and writes commands.
class HostSide {
public:
    explicit HostSide(EmulatedPanel& panel) : handle_(hid::backend().open(panel.path()).handle) {}
    bool ok() const { return handle_ != nullptr; }
    bool send(const HidCommand& command) {
        std::array<std::uint8_t, 1 + kHidCommandSize> report{kCommandReportId};
        std::copy(command.bytes.begin(), command.bytes.end(), report.begin() + 1);
        return handle_->write(report) == hid::IoStatus::ok;
    }
    // The next item record; empty on time-out.
    std::optional<InputRecord> next() {
        std::array<std::uint8_t, 64> buffer{};
        for (;;) {
            const hid::ReadResult read = handle_->read(buffer, 5000ms);
            if (read.status != hid::IoStatus::ok) return std::nullopt;
            if (buffer[0] != kItemReportId || read.bytes < 1 + kInputRecordSize) continue;
            InputRecord record;
            std::copy_n(buffer.begin() + 1, kInputRecordSize, record.bytes.begin());
            return record;
        }
    }

private:
    std::unique_ptr<hid::Handle> handle_;
};

TEST(EmulatedPanelTest, AFullReportSendsSelectorItemsFirmwareAndCompletion) {
    EmulatedPanels panels;
    PanelSpec spec;
    spec.productId = 0xD010;
    spec.selector = 2;
    spec.items = {{CLASS_DIGITAL_CONTROL, 2, 40, 1}, {CLASS_ANALOG_CONTROL, 2, 3, 512}};
    spec.firmwareRecords = {FirmwareVersionRecord::make(0xD010, 1, 2, 3, 'a').report()};
    EmulatedPanel& panel = panels.add(spec);
    panel.setItem({CLASS_DIGITAL_CONTROL, 2, 40, 0});  // changes the first item
    HostSide host(panel);
    ASSERT_TRUE(host.ok());
    ASSERT_TRUE(host.send(metadataCommand(METADATA_FULL_REPORT)));
    std::vector<InputRecord> expected = {
        metadataRecord(METADATA_DEVICE_SELECTOR, 2), itemRecord({CLASS_DIGITAL_CONTROL, 2, 40, 0}),
        itemRecord({CLASS_ANALOG_CONTROL, 2, 3, 512}), spec.firmwareRecords[0], metadataRecord(METADATA_FULL_REPORT)};
    for (const InputRecord& record : expected) {
        const std::optional<InputRecord> got = host.next();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->bytes, record.bytes);
    }
    EXPECT_EQ(unpackDigitalControl(expected[1]).item, 40);
    EXPECT_EQ(unpackAnalogControl(expected[2]).value, 512);
}

TEST(EmulatedPanelTest, PingIsAnsweredAndEveryCommandRecorded) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD011);
    HostSide host(panel);
    ASSERT_TRUE(host.send(annunciatorCommand(0, 4, true)));
    ASSERT_TRUE(host.send(metadataCommand(METADATA_PING)));
    const std::optional<InputRecord> answer = host.next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, metadataRecord(METADATA_PING).bytes);
    ASSERT_TRUE(panel.waitForCommands(isMetadata(METADATA_PING)));
    const std::vector<HidCommand> commands = panel.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].bytes, annunciatorCommand(0, 4, true).bytes);
    panel.clearCommands();
    EXPECT_EQ(panel.commandCount(), 0u);
}

TEST(EmulatedPanelTest, AnUnansweringPanelOnlyRecordsTheRequest) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD012);
    panel.answerFullReports(false);
    HostSide host(panel);
    ASSERT_TRUE(host.send(metadataCommand(METADATA_FULL_REPORT)));
    ASSERT_TRUE(panel.waitForCommands(isMetadata(METADATA_FULL_REPORT)));
    EXPECT_EQ(panel.fullReportsAnswered(), 0);
}

// A panel that answers late: the full report comes only when its delay is
// let go (or over), and its answer is the whole report.
TEST(EmulatedPanelTest, ALatePanelAnswersWhenItsDelayIsLetGo) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD012);
    panel.delayAnswers(std::chrono::hours(1), 0ms);
    HostSide host(panel);
    ASSERT_TRUE(host.send(metadataCommand(METADATA_FULL_REPORT)));
    ASSERT_TRUE(host.send(metadataCommand(METADATA_PING)));
    EXPECT_FALSE(panel.waitForCommands(isMetadata(METADATA_FULL_REPORT), 1, 50ms));
    EXPECT_EQ(panel.fullReportsAnswered(), 0);
    panel.delayAnswers(0ms, 0ms);
    ASSERT_TRUE(panel.waitForCommands(isMetadata(METADATA_PING)));  // behind the report, as on a slow device
    EXPECT_EQ(panel.fullReportsAnswered(), 1);
}

// A breaker panel with breaker 7 at selector 0, in, at row 2, column 3.
PanelSpec oneBreakerPanel() {
    PanelSpec spec;
    spec.productId = 0xD00C;
    spec.items = {{CLASS_CIRCUIT_BREAKER, 0, 7, 0, 2, 3}};
    return spec;
}

// A breaker panel's breaker moves as the hardware's does: a trip pops it
// out (state 1) and holds the pop; a clear or reset releases the pop and
// the breaker stays out until a hand pushes it in; a clear or reset with no
// pop held puts an out breaker back in (what the tester's click needs). A
// command that does not move the breaker, or names one the panel does not
// carry, reports nothing.
TEST(EmulatedPanelTest, BreakerCommandsMoveTheBreakerAsTheHardwareDoes) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(oneBreakerPanel());
    HostSide host(panel);
    ASSERT_TRUE(host.ok());
    const PanelItem pushedByHand{CLASS_CIRCUIT_BREAKER, 0, 7, 0};
    const struct {
        const char* step;
        std::optional<HidCommand> command;  // none: the hand pushes it in
        std::optional<std::uint16_t> reported;
    } steps[] = {
        {"trip", circuitBreakerCommand(0, 7, kBreakerTrip), 1},
        {"trip again", circuitBreakerCommand(0, 7, kBreakerTrip), std::nullopt},
        {"clear releases the pop", circuitBreakerCommand(0, 7, kBreakerClear), std::nullopt},
        {"clear with no pop held", circuitBreakerCommand(0, 7, kBreakerClear), 0},
        {"trip after clear", circuitBreakerCommand(0, 7, kBreakerTrip), 1},
        {"reset releases the pop", circuitBreakerCommand(0, 7, kBreakerReset), std::nullopt},
        {"pushed in by hand", std::nullopt, 0},
        {"trip after the push", circuitBreakerCommand(0, 7, kBreakerTrip), 1},
        {"pushed in by hand while the pop holds", std::nullopt, 0},
        {"clear after the push", circuitBreakerCommand(0, 7, kBreakerClear), std::nullopt},
        {"breaker not carried", circuitBreakerCommand(0, 8, kBreakerTrip), std::nullopt},
        {"other selector", circuitBreakerCommand(1, 7, kBreakerTrip), std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (step.command) ASSERT_TRUE(host.send(*step.command));
        else ASSERT_TRUE(panel.operate(pushedByHand));
        // A ping behind the command: its answer comes after whatever the
        // command made the panel send.
        ASSERT_TRUE(host.send(metadataCommand(METADATA_PING)));
        std::optional<InputRecord> got = host.next();
        ASSERT_TRUE(got);
        if (step.reported) {
            EXPECT_EQ(got->bytes, itemRecord({CLASS_CIRCUIT_BREAKER, 0, 7, *step.reported, 2, 3}).bytes);
            got = host.next();
            ASSERT_TRUE(got);
        }
        EXPECT_EQ(got->bytes, metadataRecord(METADATA_PING).bytes);
    }
    EXPECT_EQ(panel.items().front().value, 0);
}

// A hand pulling a breaker names no place (the demo cockpit's operate hook):
// the record it sends and the full reports after it keep the breaker where
// it sits on the panel.
TEST(EmulatedPanelTest, AnOperatedBreakerKeepsItsRowAndColumn) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(oneBreakerPanel());
    HostSide host(panel);
    ASSERT_TRUE(host.ok());
    ASSERT_TRUE(panel.operate({CLASS_CIRCUIT_BREAKER, 0, 7, 1}));
    const InputRecord pulledAtItsPlace = itemRecord({CLASS_CIRCUIT_BREAKER, 0, 7, 1, 2, 3});
    std::optional<InputRecord> got = host.next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, pulledAtItsPlace.bytes);
    EXPECT_EQ(panel.items().front(), (PanelItem{CLASS_CIRCUIT_BREAKER, 0, 7, 1, 2, 3}));
    ASSERT_TRUE(host.send(metadataCommand(METADATA_FULL_REPORT)));
    bool reported = false;
    while ((got = host.next()) && got->bytes != metadataRecord(METADATA_FULL_REPORT).bytes)
        reported = reported || got->bytes == pulledAtItsPlace.bytes;
    EXPECT_TRUE(reported);
}

TEST(EmulatedPanelTest, UnpluggedPanelsLeaveEnumerationAndComeBack) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD013);
    auto listed = [&] { return hid::backend().enumerate().size(); };
    EXPECT_EQ(listed(), 1u);
    panel.unplug();
    EXPECT_FALSE(panel.isPlugged());
    EXPECT_EQ(listed(), 0u);
    panel.plug();
    EXPECT_EQ(listed(), 1u);
    panels.remove(panel);
    EXPECT_EQ(listed(), 0u);
}

// The watch sleeps until a command comes or the log is cleared, and a stop
// ends it at once, with no command pending.
TEST(EmulatedPanelTest, TheCommandWatchWakesForEachCommandAndForStop) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD014);
    HostSide host(panel);
    ASSERT_TRUE(host.ok());
    std::mutex mutex;
    std::condition_variable handledOne;
    std::vector<HidCommand> handled;
    std::jthread watch([&](std::stop_token stop) {
        watchCommands(panel, stop, [&](const HidCommand& command) {
            std::lock_guard lock(mutex);
            handled.push_back(command);
            handledOne.notify_all();
        });
    });
    auto waitForHandled = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        return handledOne.wait_for(lock, EmulatedPanel::kDefaultWait, [&] { return handled.size() >= count; });
    };
    const HidCommand first = annunciatorCommand(0, 4, true), second = annunciatorCommand(0, 5, true),
                     afterClear = annunciatorCommand(0, 6, false);
    ASSERT_TRUE(host.send(first));
    ASSERT_TRUE(host.send(second));
    ASSERT_TRUE(waitForHandled(2));
    panel.clearCommands();
    ASSERT_TRUE(host.send(afterClear));
    ASSERT_TRUE(waitForHandled(3));
    watch.request_stop();
    watch.join();  // a watch that polled no stop would hang here
    ASSERT_EQ(handled.size(), 3u);
    EXPECT_EQ(handled[0].bytes, first.bytes);
    EXPECT_EQ(handled[1].bytes, second.bytes);
    EXPECT_EQ(handled[2].bytes, afterClear.bytes);
}

TEST(EmulatedPanelTest, AWaitForTheCommandCountEndsWhenStopped) {
    EmulatedPanels panels;
    EmulatedPanel& panel = panels.add(0xD015);
    std::stop_source stop;
    std::jthread stopper([&] { stop.request_stop(); });
    EXPECT_EQ(panel.waitWhileCommandCountIs(0, stop.get_token()), 0u);
}

}  // namespace
}  // namespace axo::demo
