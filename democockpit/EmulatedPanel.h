#pragma once
// An emulated panel of the hardware family, for the demo cockpit and the
// tests: a virtual device on the emulated HID layer that carries items and firmware records and answers the
// host's metadata commands as a device of the family does. A thread reads
// the output reports the system writes, records every command and answers:
//   full report  {255, 2}:  the selector record (when set), every item, the
//                           firmware records, then the completion {255, 2};
//   ping         {255, 16}: {255, 16};
//   breaker      {10, selector, item, action} on a breaker it carries: trip
//                pops it out (state 1), reset and clear release the pop and
//                it stays out until a hand pushes it in (PanelBreakers.h),
//                and a change is reported at once, as the breaker's record
//                with its row and column.
// Everything else is only recorded.

#include "hidcore/base/BoundedTail.h"
#include "hidcore/device/HidRecords.h"
#include "platform/hid/EmulatedBackend.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace axo::demo {

// One input item as the panel reports it (record layout by class).
struct PanelItem {
    std::uint8_t itemClass = CLASS_DIGITAL_CONTROL;
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::uint16_t value = 0;
    // Where a breaker sits on its panel (1-based; 0 reports none).
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    // An analog item's format byte: the resolution of its converter in bits
    // (0: 16), which the library takes as the item's travel.
    std::uint8_t format = 0;
    bool operator==(const PanelItem&) const = default;
};
// The item record a device sends for the item.
InputRecord itemRecord(const PanelItem& item);

struct PanelSpec {
    std::uint16_t productId = 0xD001;
    std::uint16_t vendorId = 0x0689;
    // Reported first in every full report as METADATA_DEVICE_SELECTOR.
    std::optional<std::uint8_t> selector;
    std::vector<PanelItem> items;
    // FirmwareDateRecord / FirmwareVersionRecord reports, sent with every
    // full report after the items.
    std::vector<InputRecord> firmwareRecords;
    // A trim unit's answers, as a yoke sends them: hand turns and limits
    // commands of an axis whose trim control it carries are acknowledged
    // with that axis's limits report, a takeoff range with its own report.
    bool answersTrim = false;
    // A motorised elevator trim unit (PanelTrimMotor.h): its own
    // SWITCH_PITCH_TRIM and the host's ACTUATOR_PITCH_TRIM_CONTROL run its
    // motor, which turns its CONTROLS_ELEVATOR_TRIM wheel and reports it.
    bool runsTrimMotor = false;
};

class PanelBreakers;
class PanelTrimMotor;

using CommandMatch = std::function<bool(const HidCommand&)>;
// Matches a metadata command of the sub-code.
CommandMatch isMetadata(std::uint8_t subCode);

class EmulatedPanel {
public:
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    // Adds the panel's device to the backend, plugged in, and starts
    // answering.
    EmulatedPanel(hid::EmulatedBackend& backend, PanelSpec spec);
    // Stops answering and removes the device from the backend.
    ~EmulatedPanel();
    EmulatedPanel(const EmulatedPanel&) = delete;
    EmulatedPanel& operator=(const EmulatedPanel&) = delete;

    std::uint16_t productId() const { return spec_.productId; }
    const std::string& path() const;
    hid::EmulatedDevice& device() { return *device_; }

    // Changes (or adds) an item; reported with the next full report. An item
    // given without a row and column keeps the place it has. The item as held.
    PanelItem setItem(const PanelItem& item);
    // As setItem, and sends the item's record at once (an operated control).
    bool operate(const PanelItem& item);
    std::vector<PanelItem> items() const;
    // Sends any record at once.
    bool sendRecord(const InputRecord& record);

    // False: full-report requests are recorded but not answered.
    void answerFullReports(bool answer);
    // Full reports answered so far.
    int fullReportsAnswered() const;
    // A panel that answers late: its full report and its trim
    // acknowledgements go out only after these delays (0: at once), and
    // every command after them waits its turn, as on a slow device. A delay
    // under way takes the new value at once (0 releases it).
    void delayAnswers(std::chrono::milliseconds fullReport, std::chrono::milliseconds acknowledgements);

    // The newest commands received, in order: a bounded tail, so that a
    // panel left running for hours stays bounded.
    std::vector<HidCommand> commands() const;
    // The kept commands from the one numbered `first` (0-based) on (from
    // the oldest kept when that one was dropped).
    std::vector<HidCommand> commandsFrom(std::size_t first) const;
    // The same, with the number the next command will have: a reader that
    // fell behind the kept tail goes on from there, not from its own count.
    struct CommandsSince {
        std::vector<HidCommand> commands;
        std::size_t next = 0;
    };
    CommandsSince commandsSince(std::size_t first) const;
    // Every command received since the last clear, kept or not.
    std::size_t commandCount() const;
    // Waits until `count` kept commands match.
    bool waitForCommands(const CommandMatch& match, std::size_t count = 1,
                         std::chrono::milliseconds timeout = kDefaultWait) const;
    // Waits until the number of commands recorded is no longer `count` (one
    // came, or the log was cleared) or stop is requested; the number then.
    std::size_t waitWhileCommandCountIs(std::size_t count, std::stop_token stop) const;
    void clearCommands();

    // Unplugging removes the device from enumeration, fails its open
    // handles and sends a removal event; plugging sends an arrival event.
    void unplug();
    void plug();
    bool isPlugged() const;
    // True while the system holds the device open.
    bool isOpen() const;

private:
    static constexpr std::size_t kKeptCommands = 2048;

    void answerLoop(std::stop_token stop);
    void answer(const HidCommand& command, std::stop_token stop);
    void moveBreaker(const HidCommand& command);
    // The trim motor's step of the wheel, up (+1) or down (-1): false at that end.
    bool turnTrimWheel(int direction);
    void sendFullReport(std::stop_token stop);
    void answerTrim(const HidCommand& command, std::stop_token stop);
    // Waits out a delay of answers (false: stopped meanwhile).
    bool waitOut(std::chrono::milliseconds EmulatedPanel::*delay, std::stop_token stop);
    std::size_t countMatching(const CommandMatch& match) const;

    hid::EmulatedBackend& backend_;
    PanelSpec spec_;
    std::shared_ptr<hid::EmulatedDevice> device_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any received_;
    BoundedTail<HidCommand> commands_{kKeptCommands};
    std::unique_ptr<PanelBreakers> breakers_;  // under mutex_
    bool answerFullReports_ = true;
    int fullReportsAnswered_ = 0;
    std::chrono::milliseconds fullReportDelay_{0};
    std::chrono::milliseconds acknowledgementDelay_{0};
    std::condition_variable_any delayChanged_;
    // The trim state the panel reports: raw limits 0..1023, the takeoff
    // range in raw units (never 0, which would ask the host to resend it).
    std::uint16_t trimMin_ = 0, trimMax_ = 1023, takeoffMin_ = 511, takeoffMax_ = 562;
    std::jthread thread_;
    std::unique_ptr<PanelTrimMotor> trimMotor_;  // null: no motor; stopped first
};

}  // namespace axo::demo
