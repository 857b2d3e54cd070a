#include "consoletester/ConsoleTester.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "consoletester/TerminalEscapes.h"
#include "consoletester/TypedCommandChecks.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/device/HidIOMgr.h"
#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/base/TextFormat.h"
#include "hidlib/library/VersionInfo.h"
#include "platform/paths/Paths.h"

namespace axo {

namespace {

constexpr std::string_view kAsteriskLine = "*************************************************************\n";
static_assert(kAsteriskLine.size() == 61 + 1);

constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;

}  // namespace

ConsoleTester::ConsoleTester(std::shared_ptr<console::ConsoleInput> input, std::ostream& output,
                             std::filesystem::path programFile)
    : out_(output), reader_(std::move(input)), programFile_(std::move(programFile)) {
    reportStop_.init(0);
    pingStop_.init(0);
    pauseEnd_.init(0);
}

ConsoleTester::~ConsoleTester() { shutDown(); }

int ConsoleTester::run() {
    if (!start()) {
        shutDown();
        return kExitFailure;
    }
    while (!quitting_) {
        out_.print("\n>");
        const std::optional<TypedLine> line = waitForLine();
        if (!line) {
            // The input has ended: nothing more can be typed, so leave as the quit command does.
            quit();
            break;
        }
        runLine(*line);
        if (stopping_) quit();
    }
    shutDown();
    return kExitSuccess;
}

// ---------------------------------------------------------------------------
// Start and exit

bool ConsoleTester::start() {
    createDebugFile();
    reader_.allocate(kLineLength);
    printBanner();
    if (!openDevices()) return false;
    // The open saves the configuration: a damaged one was kept aside then.
    for (const std::string& kept : takeKeptAsideFiles()) out_.print("\n" + kept + "\n");

    devices_->addAllVormelDevices(1);
    for (int productId : kLegacyProductIds) addLegacyDevices(productId);
    printOpenRefusals();
    devices_->startPolling();

    deviceCountAtStart_ = devices_->getDeviceCount();
    for (int index = 0; index < deviceCountAtStart_; ++index) setReports(index, false, false);

    printDeviceList();
    out_.printf(deviceCountAtStart_ == 1 ? "\n%ld device has been connected.\n"
                                         : "\n%ld devices have been connected.\n",
                static_cast<long>(deviceCountAtStart_));
    if (deviceCountAtStart_ <= 0 && refusedShown_.empty()) out_.print("\n" + std::string(kNoDeviceFound) + "\n");
    out_.print("\nAll HID reports are off.\n");
    out_.print("\nFor help, press 'h'\n");

    reader_.notifyOnReadEnd(devices_->inputSignal());
    reportThread_.start(reportOutputThread, this, &reportStop_);
    stopWatch_ = std::make_unique<process::StopSignalWatch>([this] { onStopSignal(); });
    return true;
}

// The line reader sees the signal as the end of the input, but only once
// the command under way has returned: a full report would hold it for up to
// 5 s a device.
void ConsoleTester::onStopSignal() {
    stopping_ = true;
    devices_->abandonFullReports();
    pauseEnd_.set();
}

// The debug file is made (or emptied) for the user to find; nothing else
// writes to it. It is held while Consolo runs: one started beside it makes
// its own numbered file, saying so, and leaves this one alone; so does one
// that finds a name it cannot write (a folder in its place).
void ConsoleTester::createDebugFile() {
    std::error_code ignored;
    std::filesystem::create_directories(paths::nativePath("C:\\AXO"), ignored);
    const std::filesystem::path debugFile = paths::nativePath("C:\\AXO\\ConsoloDebug.txt");
    if (!debugFile_.take(debugFile)) return;
    if (const std::string notice = debugFile_.notice("program"); !notice.empty()) {
        std::ofstream(debugFile_.path(), std::ios::app) << notice << '\n';
    }
}

void ConsoleTester::printBanner() {
    out_.print("\n");
    out_.print(kAsteriskLine);
    out_.print("\tAXO USB HID Test Console\n");
    VersionInfo version;
    if (!programFile_.empty() && version.readFile(programFile_) == 0 && version.versionText() != nullptr) {
        out_.printf("\tVersion %s (%s at %s)\n", version.versionText(), kBuildDate, kBuildTime);
    } else {
        out_.printf("\tBuilt on %s at %s\n", kBuildDate, kBuildTime);
    }
    out_.print(kAsteriskLine);
    out_.print("\n");
}

bool ConsoleTester::openDevices() {
    try {
        devices_.reset(new (std::nothrow) VormelText());
    } catch (const std::bad_alloc&) {  // the object's own tables
        devices_.reset();
    }
    if (!devices_) {
        out_.print("Cannot allocate memory for a VormelText object.\n");
        return false;
    }
    capacity_ = devices_->open(kMaxDevices, nullptr);
    try {
        if (capacity_ < 0) throw std::bad_alloc();
        reportsEnabled_.assign(static_cast<std::size_t>(capacity_), 0);
    } catch (const std::bad_alloc&) {
        out_.print("Cannot allocate memory for a hid_reports_enabled.\n");
        return false;
    }
    return true;
}

void ConsoleTester::addLegacyDevices(int productId) {
    std::array<int, kMaxDevices> slots{};
    const int opened = devices_->addAllDevices(kLegacyVendorId, productId, slots);
    for (int i = 0; i < opened; ++i) {
        setReports(slots[i], false, true);
        if (isValidIndex(slots[i])) reportsEnabled_[slots[i]] = 0;
    }
    devices_->addEnumerationRequest(kLegacyVendorId, productId);
}

// Why devices could not be opened (a missing udev rule, say): each device's
// reason once, however often it is tried again.
void ConsoleTester::printOpenRefusals() {
    for (const OpenRefusal& refusal : takeOpenRefusals()) {
        if (refusedShown_.size() >= kOpenRefusalLimit || !refusedShown_.insert(refusal.path).second) continue;
        out_.print("\nCannot open a device: " + refusal.reason + "\n");
    }
}

// Also serves a start that failed half-way and a second call.
void ConsoleTester::shutDown() {
    stopWatch_.reset();  // before the devices go: it uses them
    pingThread_.stop();
    stopReports();
    if (devices_) {
        devices_->close();
        devices_.reset();
    }
}

// ---------------------------------------------------------------------------
// Command loop

// Passes 10 ms apart while something happens; with nothing new after a pass
// the loop sleeps until a line, an arrival, a removal or a record comes.
std::optional<ConsoleTester::TypedLine> ConsoleTester::waitForLine() {
    std::string line;
    ChangeSignal& news = *devices_->inputSignal();
    for (;;) {
        const std::uint64_t seen = news.generation();
        const int result = reader_.getLine(line);
        if (result == ConsoleLineReader::kLineReady || result == ConsoleLineReader::kLineTooLong) {
            return TypedLine{std::move(line), result == ConsoleLineReader::kLineTooLong};
        }
        if (result != ConsoleLineReader::kNoLine) return std::nullopt;  // ended, or no buffer to read into
        const bool handled = watchDevices();
        if (reader_.waitWhileReading(std::chrono::milliseconds(kPollMs)) || handled) continue;
        news.waitPast(seen, std::chrono::milliseconds(kIdleWakeMs));
    }
}

// At most one removal or one arrival per pass, every queued removal before
// an arrival: the library frees a slot at an unplug and may give it to the
// next arrival at once. True when one was handled.
bool ConsoleTester::watchDevices() {
    int vendorId = 0, productId = 0, instance = 0, slot = -1;
    if (devices_->checkForDeviceRemoval(slot)) {
        onRemoval(slot);
    } else if (devices_->checkForDeviceEnumeration(vendorId, productId, instance)) {
        onArrival(vendorId, productId, instance);
    } else {
        return false;
    }
    printDeviceList();
    out_.print("\n>");
    return true;
}

// The slot was empty when its removal was queued: a panel in it now came
// since, and keeps its flags.
void ConsoleTester::onRemoval(int slot) {
    if (isValidIndex(slot) && !hasDevice(slot)) reportsEnabled_[slot] = 0;
}

void ConsoleTester::onArrival(int vendorId, int productId, int instance) {
    const int slot = devices_->addDevice(vendorId, productId, instance);
    printOpenRefusals();
    if (!isValidIndex(slot)) return;
    setReports(slot, autoEnable_, true);
    reportsEnabled_[slot] = autoEnable_ ? 1 : 0;
}

// A line longer than the reader takes is refused whole, as one with a NUL
// is: run in part, its start or its rest would be another command.
void ConsoleTester::runLine(const TypedLine& line) {
    if (line.tooLong) return out_.print(longLineRefusal(kLineLength) + "\n");
    if (const std::string refusal = lineRefusal(line.text); !refusal.empty()) return out_.print(refusal + "\n");
    // An arrow key typed into the line is no part of the command.
    const std::vector<CommandToken> tokens = tokenizer_.tokenize(withoutTerminalEscapes(line.text));
    if (!tokens.empty()) runCommand(tokens);
}

void ConsoleTester::runCommand(std::span<const CommandToken> tokens) {
    // A number too large for 32 bits never runs on a wrapped value: as an
    // index, a byte, a class or a selector it is out of range; anywhere else
    // it makes the whole command invalid. An index that is a word is named
    // as typed, not by its token's value.
    if (const CommandToken* index = unusableIndex(tokens)) return refuseIndex(index->text);
    // A byte, class or selector outside its range, or a byte that is no
    // number, is refused by the token as typed, rather than run on its low bits.
    if (const std::string refusal = argumentRefusal(tokens); !refusal.empty()) return out_.print(refusal + "\n");
    if (const CommandToken* overflowed = overflowedToken(tokens)) return invalidCommand(*overflowed);
    // Whatever its kind, the second token's value is the argument.
    const std::optional<long> argument =
        tokens.size() > 1 ? std::optional<long>(tokens[1].value) : std::nullopt;
    switch (tokens.front().kind) {
        case COMMAND_CLASS_FILTER: return classFilter(argument);
        case COMMAND_DISABLE_REPORTS: return disableReports(argument);
        case COMMAND_ENABLE_REPORTS: return enableReports(argument);
        case COMMAND_FULL_REPORT: return fullReports(argument);
        case COMMAND_HID_REPORT_OUTPUT: return toggleReportOutput();
        case COMMAND_HELP: return printHelp();
        case COMMAND_JOYSTICK_OUTPUT: return toggleJoystickOutput();
        case COMMAND_LIST: return listDevices(argument);
        case COMMAND_QUIT: return quit();
        case COMMAND_SELECTOR_FILTER: return selectorFilter(argument);
        case COMMAND_TYPE_FILTER: return typeFilter(argument);
        case COMMAND_HID_COMMAND: return sendHidCommand(tokens);
        case COMMAND_AUTO_ENABLE: return toggleAutoEnable();
        case COMMAND_PING: return togglePing();
        default: return invalidCommand(tokens.front());
    }
}

// ---------------------------------------------------------------------------
// Devices and reports

bool ConsoleTester::hasDevice(int index) { return devices_->getPid(index) != HidIOMgr::kBadSlot; }

std::string ConsoleTester::deviceLine(int index) {
    if (index < 0) return {};
    const int productId = devices_->getPid(index);
    if (productId == HidIOMgr::kBadSlot) return {};
    // The product id once, in the form the model names show it.
    return formatText("Index %2ld: %s%s\n", static_cast<long>(index),
                      deviceNameWithId(productId).c_str(),
                      autoEnable_ ? " (Auto Enabled)" : " ");
}

void ConsoleTester::printDevice(int index) { out_.print(deviceLine(index)); }

void ConsoleTester::printDeviceList() {
    std::string list = "\n********** Current Device List: **********\n";
    for (int index = 0; index < capacity_; ++index) list += deviceLine(index);
    out_.print(list);
}

bool ConsoleTester::checkIndex(long index) {
    if (isValidIndex(index) && hasDevice(static_cast<int>(index))) return true;
    refuseIndex(std::to_string(index));
    return false;
}

// The range named is that of the devices open now (arrivals may have
// widened it since the start), not the table's.
void ConsoleTester::refuseIndex(const std::string& index) {
    out_.print(indexRangeText(index, lastOpenIndex()) + "\n");
    printDeviceList();
}

int ConsoleTester::lastOpenIndex() {
    for (int index = capacity_ - 1; index >= 0; --index) {
        if (hasDevice(index)) return index;
    }
    return -1;
}

int ConsoleTester::setReports(int index, bool enable, bool verbose) {
    if (!devices_ || !isValidIndex(index)) return 0;
    if (!hasDevice(index)) return -1;
    if (verbose) out_.print((enable ? "\nENABLE reports for " : "\nDISABLE reports for ") + deviceLine(index));
    return enable ? devices_->queueInput(index) : devices_->discardInput(index);
}

void ConsoleTester::setJoystick(int index, bool enable) {
    if (!isValidIndex(index)) return;
    if (enable) {
        devices_->queueJoystickInput(index);
    } else {
        devices_->discardJoystickInput(index);
    }
}

// ---------------------------------------------------------------------------
// Threads

std::uint32_t ConsoleTester::reportOutputThread(void* argument) {
    auto* tester = static_cast<ConsoleTester*>(argument);
    if (tester == nullptr || !tester->devices_) return static_cast<std::uint32_t>(-1);
    std::string rawText, decodedText;
    ChangeSignal& news = *tester->devices_->inputSignal();
    while (tester->reportStop_.wait(kPollMs) == AXOEvent::kTimeout) {
        const std::uint64_t seen = news.generation();
        // A pass prints one record per device: sleep only when none is left,
        // until a record comes.
        const bool printed = tester->printReports(rawText, decodedText);
        if (!printed && !tester->devices_->inputDataWaiting())
            news.waitPast(seen, std::chrono::milliseconds(kIdleWakeMs));
        if (tester->reportStopAsked_.load()) break;
    }
    return 0;
}

void ConsoleTester::stopReports() {
    reportStopAsked_.store(true);
    if (devices_) devices_->inputSignal()->notify();
    reportThread_.stop();
    reportStopAsked_.store(false);
}

// Every slot of the table, so that a device that arrived after the start is
// printed as well.
// True when anything was printed.
bool ConsoleTester::printReports(std::string& rawText, std::string& decodedText) {
    bool printed = false;
    for (int index = 0; index < capacity_; ++index) {
        if (devices_->getInputData(index, rawText, decodedText) == 0) {
            const std::string name = deviceModelName(static_cast<std::uint16_t>(devices_->getPid(index)));
            out_.print(formatText("\n%s Data: ", name.c_str()) + rawText + "\n" + decodedText + "\n");
            printed = true;
        }
        if (devices_->getJoystickText(index, rawText, decodedText) == 0) {
            const std::string name = deviceModelName(static_cast<std::uint16_t>(devices_->getPid(index)));
            out_.print(formatText("\n%s Joystick Data: ", name.c_str()) + rawText + "\n" + decodedText + "\n");
            printed = true;
        }
    }
    return printed;
}

std::uint32_t ConsoleTester::pingThread(void* argument) {
    auto* tester = static_cast<ConsoleTester*>(argument);
    if (tester == nullptr || !tester->devices_) return static_cast<std::uint32_t>(-1);
    tester->pingRunning_ = true;
    while (tester->pingStop_.wait(kPollMs) == AXOEvent::kTimeout) {
        if (tester->pingCounter_ == 0) tester->devices_->pingDevices();
        if (++tester->pingCounter_ >= kPingPeriodPasses) tester->pingCounter_ = 0;
    }
    tester->pingRunning_ = false;
    return 0;
}

}  // namespace axo
