// The commands of the console tester, one operation per keyword id.

#include <array>
#include <chrono>
#include <cstdint>
#include <thread>

#include "consoletester/ConsoleHelpText.h"
#include "consoletester/ConsoleTester.h"
#include "consoletester/TypedCommandChecks.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/base/TextFormat.h"

namespace axo {

namespace {

// The item classes that the type filter command touches, in its order.
struct TypeFilterClass {
    std::uint8_t itemClass;
    const char* name;
};
constexpr std::array<TypeFilterClass, 12> kTypeFilterClasses{{
    {CLASS_ANALOG_CONTROL, "CLASS_ANALOG_CONTROL"},
    {CLASS_DIGITAL_CONTROL, "CLASS_DIGITAL_CONTROL"},
    {CLASS_ENCODER, "CLASS_ENCODER"},
    {CLASS_ANNUNCIATOR, "CLASS_ANNUNCIATOR"},
    {CLASS_INDICATOR, "CLASS_INDICATOR"},
    {CLASS_ILLUMINATOR, "CLASS_ILLUMINATOR"},
    {CLASS_ACTUATOR, "CLASS_ACTUATOR"},
    {CLASS_CIRCUIT_BREAKER, "CLASS_CIRCUIT_BREAKER"},
    {CLASS_DIGITAL_DISPLAY, "CLASS_DIGITAL_DISPLAY"},
    {CLASS_ANALOG_DISPLAY, "CLASS_ANALOG_DISPLAY"},
    {CLASS_CALIBRATE, "CLASS_CALIBRATE"},
    {CLASS_METADATA, "CLASS_METADATA"},
}};

// The id filter of a class of the list above.
TextFilter& typeFilterOf(TextFilters& filters, std::uint8_t itemClass) {
    if (itemClass == CLASS_CALIBRATE) return filters.calibration;
    if (itemClass == CLASS_METADATA) return filters.metadata;
    return *filters.itemFilter(itemClass);
}

std::uint8_t lowByte(long value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

void ConsoleTester::classFilter(std::optional<long> argument) {
    if (!argument) {
        out_.print("\n Clearing the Device Class filter\n");
        devices_->withFilters([](TextFilters& filters) { filters.classes.reset(); });
        return;
    }
    out_.printf("\n Adding a filter for Device Class %ld\n", *argument);
    devices_->withFilters([&](TextFilters& filters) { filters.setClassFilter(lowByte(*argument)); });
}

void ConsoleTester::selectorFilter(std::optional<long> argument) {
    if (!argument) {
        out_.print("\n Clearing the Device Selector filter\n");
        devices_->withFilters([](TextFilters& filters) { filters.selectors.reset(); });
        return;
    }
    out_.printf("\n Adding a filter for Device Selector %ld\n", *argument);
    devices_->withFilters([&](TextFilters& filters) { filters.selectors.set(lowByte(*argument)); });
}

void ConsoleTester::typeFilter(std::optional<long> argument) {
    for (const TypeFilterClass& row : kTypeFilterClasses) {
        if (!devices_->isClassOK(row.itemClass)) continue;
        if (argument) {
            out_.printf("\n Adding a filter for %s Device Type %ld\n", row.name, *argument);
            devices_->withFilters(
                [&](TextFilters& filters) { typeFilterOf(filters, row.itemClass).set(lowByte(*argument)); });
            continue;
        }
        const std::string message = formatText("\n Clearing the Device Type filter for %s.\n", row.name);
        // The metadata filter is reset before its message, the others after.
        if (row.itemClass != CLASS_METADATA) out_.print(message);
        devices_->withFilters([&](TextFilters& filters) { typeFilterOf(filters, row.itemClass).reset(); });
        if (row.itemClass == CLASS_METADATA) out_.print(message);
    }
}

void ConsoleTester::disableReports(std::optional<long> argument) {
    if (argument) {
        if (!checkIndex(*argument)) return;
        const int index = static_cast<int>(*argument);
        reportsEnabled_[index] = 0;
        setReports(index, false, true);
        return;
    }
    if (autoEnable_) {
        out_.print("Turn off Auto Enable.\n");
        autoEnable_ = false;
    }
    for (int index = 0; index < capacity_; ++index) {
        if (!hasDevice(index)) continue;
        reportsEnabled_[index] = 0;
        setReports(index, false, true);
    }
}

void ConsoleTester::enableReports(std::optional<long> argument) {
    if (argument) {
        if (!checkIndex(*argument)) return;
        const int index = static_cast<int>(*argument);
        reportsEnabled_[index] = 1;
        if (reportOutputOn_) setReports(index, true, true);
        return;
    }
    if (!autoEnable_) {
        out_.print("Turn on Auto Enable.\n");
        autoEnable_ = true;
    }
    for (int index = 0; index < capacity_; ++index) {
        if (!hasDevice(index)) continue;
        reportsEnabled_[index] = 1;
        if (reportOutputOn_) setReports(index, true, true);
    }
}

void ConsoleTester::fullReports(std::optional<long> argument) {
    if (argument) {
        if (checkIndex(*argument)) fullReport(static_cast<int>(*argument));
        return;
    }
    for (int index = 0; index < capacity_ && !stopping_; ++index) {
        if (hasDevice(index)) fullReport(index);
    }
    if (!stopping_) out_.print("*** ALL full reports completed.\n");
}

// The report thread prints the records while the slot's reports are on,
// and during the pause those that came before they went off again. The
// device is named as it was when its report began: it may leave during it.
void ConsoleTester::fullReport(int slot) {
    const std::string device = deviceLine(slot);
    out_.print("BEGIN Full Report for " + device);
    setReports(slot, true, true);
    FullReportEnd end{};
    devices_->getFullReport(slot, end);
    if (end == FullReportEnd::kAbandoned) return;
    tellUnansweredFullReport(end, device);
    if (end == FullReportEnd::kDeviceGone) return;
    setReports(slot, reportOutputOn_ && reportsEnabled_[slot] == 1, true);
    pauseEnd_.wait(kFullReportPauseMs);
    if (stopping_) return;
    out_.print((reportsEnabled_[slot] == 1 ? "HID Reports ENABLED for " : "HID Reports DISABLED for ") + device);
}

void ConsoleTester::tellUnansweredFullReport(FullReportEnd end, const std::string& device) {
    switch (end) {
        case FullReportEnd::kTimedOut:
            out_.printf("NO full report: no answer within %d ms from ", devices_->getFullReportWait());
            return out_.print(device);
        case FullReportEnd::kDeviceGone: return out_.print("NO full report: the device was removed: " + device);
        case FullReportEnd::kUnwritten:
            return out_.print("NO full report: the request could not be written to " + device);
        case FullReportEnd::kCompleted:
        case FullReportEnd::kAbandoned: return;
    }
}

// Every slot of the table, so that devices that arrived after the start
// are switched as well.
void ConsoleTester::toggleReportOutput() {
    reportOutputOn_ = !reportOutputOn_;
    for (int index = 0; index < capacity_; ++index)
        setReports(index, reportOutputOn_ && reportsEnabled_[index] == 1, true);
    out_.print(reportOutputOn_ ? "\nStarting HID Report output.\n" : "\nHID Report output stopped.\n");
}

void ConsoleTester::toggleJoystickOutput() {
    if (!joystickOutputOn_) out_.print("\nStarting Joystick output.\n");
    joystickOutputOn_ = !joystickOutputOn_;
    for (int index = 0; index < capacity_; ++index)
        setJoystick(index, joystickOutputOn_ && reportsEnabled_[index] == 1);
    if (!joystickOutputOn_) out_.print("\nJoystick output stopped.\n");
}

void ConsoleTester::printHelp() {
    std::string text;
    for (std::string_view line : kConsoleHelpText) text += line;
    out_.print(text);
}

// An empty slot is out of range as an index beyond the table is, so that
// the command never passes without a word.
void ConsoleTester::listDevices(std::optional<long> argument) {
    if (!argument) return printDeviceList();
    if (checkIndex(*argument)) printDevice(static_cast<int>(*argument));
}

void ConsoleTester::quit() {
    out_.print("Consolo exiting...\n");
    out_.print("\n");
    quitting_ = true;
}

// cmd [slot] [byte0] ... [byte9]: a decimal second token names the slot;
// without one the command goes to every device. Its bytes were checked with
// the other arguments; one line tells where it went.
void ConsoleTester::sendHidCommand(std::span<const CommandToken> tokens) {
    const TypedHidCommand command = parseHidCommand(tokens);
    if (command.slot) {
        if (!checkIndex(*command.slot)) return;
        const bool taken = devices_->setHidCommand(*command.slot, command.bytes) == 0;
        out_.print(sentToDeviceText(command, *command.slot, taken) + "\n");
        return;
    }
    int devices = 0, taken = 0;
    for (int index = 0; index < capacity_; ++index) {
        if (!hasDevice(index)) continue;
        ++devices;
        if (devices_->setHidCommand(index, command.bytes) == 0) ++taken;
    }
    out_.print(sentToEveryDeviceText(command, taken, devices) + "\n");
}

void ConsoleTester::toggleAutoEnable() {
    out_.print(autoEnable_ ? "Turn off Auto Enable.\n" : "Turn on Auto Enable.\n");
    autoEnable_ = !autoEnable_;
}

void ConsoleTester::togglePing() {
    if (pingRunning_) {
        pingThread_.stop();
        out_.print("Device pinging stopped.\n");
        return;
    }
    out_.print("Starting to ping all connected devices.\n");
    pingStop_.reset();
    // Set here as well as by the thread, so that a second command that
    // comes before the thread runs stops it instead of starting another.
    pingRunning_ = true;
    if (pingThread_.start(pingThread, this, &pingStop_) != AXOThread::kStarted) pingRunning_ = false;
}

void ConsoleTester::invalidCommand(const CommandToken& token) {
    out_.print(invalidCommandText(token) + "\n");
    printHelp();
}

}  // namespace axo
