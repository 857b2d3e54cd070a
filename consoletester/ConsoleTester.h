#pragma once
// The console tester Consolo: opens every device of the family, prints the
// device list, then runs typed commands while it watches for devices that
// arrive and go. A report thread prints the decoded item records and
// joystick data of the devices whose reports are on; a ping thread pings
// every device about every ten seconds while pinging is on.
//
// Threads: the caller's thread runs start, the command loop and the exit;
// the report and ping threads only call the device object (which locks
// itself) and the output. The per-slot and output flags belong to the
// caller's thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "consoletester/CommandTokenizer.h"
#include "consoletester/ConsoleLineReader.h"
#include "consoletester/ConsoleOutput.h"
#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/text/VormelText.h"
#include "platform/console/ConsoleInput.h"
#include "platform/paths/HeldLog.h"
#include "platform/process/StopSignals.h"
#include "platform/version/OwnFile.h"

namespace axo {

class ConsoleTester {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitFailure = 1;  // no memory for the device object or the slot flags; a refused AXO_HID
    static constexpr int kMaxDevices = 50;
    static constexpr int kLineLength = 201;
    static constexpr int kPollMs = 10;
    // The longest sleep of a loop that waits for news (a safety net only:
    // every line, arrival, removal and record ends it at once).
    static constexpr int kIdleWakeMs = 1000;
    static constexpr int kPingPeriodPasses = 1000;  // pingCounter runs 0 to 999
    static constexpr int kFullReportPauseMs = 400;
    static constexpr int kLegacyVendorId = 0x03EB;
    static constexpr std::array<int, 3> kLegacyProductIds{0x7307, 0x7308, 0x7316};

    // Lines come from `input`, everything is printed to `output`; the banner
    // shows the version that `programFile` carries.
    ConsoleTester(std::shared_ptr<console::ConsoleInput> input, std::ostream& output,
                  std::filesystem::path programFile = version::ownExecutable());
    // Stops the threads and closes the devices when run did not get to it.
    ~ConsoleTester();
    ConsoleTester(const ConsoleTester&) = delete;
    ConsoleTester& operator=(const ConsoleTester&) = delete;

    // The program: start, commands until quit or the end of the input, exit.
    // kExitSuccess, or kExitFailure when the start ran out of memory.
    int run();

private:
    // --- start and exit (ConsoleTester.cpp) --------------------------------
    bool start();
    void createDebugFile();
    void printBanner();
    bool openDevices();
    void addLegacyDevices(int productId);
    void printOpenRefusals();
    void shutDown();
    // A stop signal: the full reports under way are abandoned and the
    // command loop leaves as the quit command does (on the watch's thread).
    void onStopSignal();

    // --- command loop --------------------------------------------------------
    struct TypedLine {
        std::string text;
        bool tooLong = false;  // longer than kLineLength: text is its start
    };
    // The next line; empty when the input has ended.
    std::optional<TypedLine> waitForLine();
    bool watchDevices();
    void stopReports();
    void onRemoval(int slot);
    void onArrival(int vendorId, int productId, int instance);
    void runLine(const TypedLine& line);
    void runCommand(std::span<const CommandToken> tokens);

    // --- devices and reports ---------------------------------------------------
    std::string deviceLine(int index);
    void printDevice(int index);
    void printDeviceList();
    bool hasDevice(int index);
    bool isValidIndex(long index) const { return index >= 0 && index < capacity_; }
    // False, after the out-of-range message and the device list, for an
    // index outside the table or of an empty slot.
    bool checkIndex(long index);
    // The out-of-range message for the index as typed, and the device list.
    void refuseIndex(const std::string& index);
    int lastOpenIndex();  // -1: no device is open
    int setReports(int index, bool enable, bool verbose);
    void setJoystick(int index, bool enable);

    // --- commands (ConsoleTesterCommands.cpp) ----------------------------------
    void classFilter(std::optional<long> argument);
    void disableReports(std::optional<long> argument);
    void enableReports(std::optional<long> argument);
    void fullReports(std::optional<long> argument);
    void fullReport(int slot);
    void tellUnansweredFullReport(FullReportEnd end, const std::string& device);
    void toggleReportOutput();
    void printHelp();
    void toggleJoystickOutput();
    void listDevices(std::optional<long> argument);
    void quit();
    void selectorFilter(std::optional<long> argument);
    void typeFilter(std::optional<long> argument);
    void sendHidCommand(std::span<const CommandToken> tokens);
    void toggleAutoEnable();
    void togglePing();
    void invalidCommand(const CommandToken& token);

    // --- threads -----------------------------------------------------------------
    static std::uint32_t reportOutputThread(void* tester);
    static std::uint32_t pingThread(void* tester);
    bool printReports(std::string& rawText, std::string& decodedText);

    ConsoleOutput out_;
    ConsoleLineReader reader_;
    CommandTokenizer tokenizer_;
    std::filesystem::path programFile_;

    std::unique_ptr<VormelText> devices_;
    int capacity_ = 0;
    std::vector<std::uint8_t> reportsEnabled_;
    bool autoEnable_ = false;
    bool reportOutputOn_ = false;
    bool joystickOutputOn_ = false;
    int deviceCountAtStart_ = 0;
    paths::HeldLog debugFile_;  // "ConsoloDebug.txt", or its numbered name beside another Consolo
    std::set<std::string> refusedShown_;  // paths whose open refusal was printed
    bool quitting_ = false;
    std::atomic<bool> stopping_{false};
    AXOEvent pauseEnd_;  // set at a stop signal: a pause between reports ends
    std::unique_ptr<process::StopSignalWatch> stopWatch_;

    std::atomic<bool> pingRunning_{false};
    std::atomic<int> pingCounter_{0};
    AXOEvent reportStop_;
    std::atomic<bool> reportStopAsked_{false};  // with a notify, ends the report thread's sleep
    AXOThread reportThread_;
    AXOEvent pingStop_;
    AXOThread pingThread_;
};

}  // namespace axo
