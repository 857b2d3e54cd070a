#include "testgui/shell/console/CTestConsoleDlg.h"

#include <algorithm>
#include <array>

#include "consoletester/TypedCommandChecks.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/names/DeviceModelNames.h"
#include "testgui/shell/main/DeviceRequests.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

constexpr gui::ControlSpec kConsoleControls[] = {
    {0, ControlKind::Label, "Data", 0, 0, 0, 1, 2},
    {IDC_CONSOLE_DATA, ControlKind::ListBox, "", 0, 1, 0, 1, 2},
    {0, ControlKind::Label, "Commands", 0, 2, 0},
    {0, ControlKind::Label, "Responses", 0, 2, 1},
    {IDC_CONSOLE_COMMANDS, ControlKind::MultiLineEdit, "", 0, 3, 0},
    {IDC_CONSOLE_RESPONSES, ControlKind::ListBox, "", 0, 3, 1},
    {IDC_CONSOLE_COPY_DATA, ControlKind::Button, "Copy Data to Clipboard", 0, 4, 0},
    {IDC_CONSOLE_CLEAR_DATA, ControlKind::Button, "Clear Data", 0, 4, 1},
};

// The text filters of the type command, in the order they are answered.
struct TypeFilter {
    int itemClass;
    const char* name;
    int (VormelApi::*reset)();
    int (VormelApi::*set)(int);
};

constexpr TypeFilter kTypeFilters[] = {
    {1, "CLASS_ANALOG_CONTROL", &VormelApi::ResetAnalogControlFilter, &VormelApi::SetAnalogControlFilter},
    {2, "CLASS_DIGITAL_CONTROL", &VormelApi::ResetDigitalControlFilter, &VormelApi::SetDigitalControlFilter},
    {3, "CLASS_ENCODER", &VormelApi::ResetEncoderFilter, &VormelApi::SetEncoderFilter},
    {6, "CLASS_ANNUNCIATOR", &VormelApi::ResetAnnunciatorFilter, &VormelApi::SetAnnunciatorFilter},
    {7, "CLASS_INDICATOR", &VormelApi::ResetIndicatorFilter, &VormelApi::SetIndicatorFilter},
    {8, "CLASS_ILLUMINATOR", &VormelApi::ResetIlluminatorFilter, &VormelApi::SetIlluminatorFilter},
    {9, "CLASS_ACTUATOR", &VormelApi::ResetActuatorFilter, &VormelApi::SetActuatorFilter},
    {10, "CLASS_CIRCUIT_BREAKER", &VormelApi::ResetCircuitBreakerFilter, &VormelApi::SetCircuitBreakerFilter},
    {12, "CLASS_DIGITAL_DISPLAY", &VormelApi::ResetDigitalDisplayFilter, &VormelApi::SetDigitalDisplayFilter},
    {11, "CLASS_ANALOG_DISPLAY", &VormelApi::ResetAnalogDisplayFilter, &VormelApi::SetAnalogDisplayFilter},
    {254, "CLASS_CALIBRATE", &VormelApi::ResetCalibrationFilter, &VormelApi::SetCalibrationFilter},
    {255, "CLASS_METADATA", &VormelApi::ResetMetadataFilter, &VormelApi::SetMetadataFilter},
};
constexpr int kMetadataClass = 255;

constexpr const char* kHelpLines[] = {
    "---------",
    "Main Menu",
    "---------",
    "Commands:",
    "  c [<val>]    - Add the item specified by <val> to the Class Filter.",
    "  class [<val>]",
    "  cmd [<index] [<byte0>] ... [<byte9>]",
    "  hidcmd [<index] [<byte0>] ... [<byte9>]",
    "               - Send the HID command described by the bytes",
    "                 to the device specified by <index>.",
    "                 Unspecified bytes will be set to \"0x00",
    "  d [<index>]  - Disable HID Reports for the device specified by <index>.",
    "  disable [<index>]",
    "  e [<index>]  - Enable HID Reports for the device specified by <index>.",
    "  enable [<index>]",
    "  f [<index>]  - Get a full report for the device specified by <index>.",
    "  full [<index>]",
    "  h            - Generate this help message.",
    "  ?",
    "  l [<index>]  - List the device specified by <index>.",
    "  list [<index>]",
    "  s [<val>]    - Add the item specified by <val> to the Selector Filter.",
    "  selector [<val>]",
    "  t [<val>]    - Add the item specified by <val> to the Type Filter.",
    "  type [<val>]",
};

bool firstPoll = true;

int lineCountOf(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

std::string lineOf(const std::string& text, int line) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

// "Invalid device index: %d" with the range of the devices open now, then
// the device list; an index beyond 32 bits or a word is named as typed.
void invalidIndex(CTestConsoleDlg& page, const std::string& index) {
    page.addResponse("Invalid device index: " + index + " " + deviceIndexRange(page.lastDeviceIndex()));
    page.printDeviceList();
}
void invalidIndex(CTestConsoleDlg& page, int index) { invalidIndex(page, std::to_string(index)); }

}  // namespace

const gui::DialogSpec kTestConsoleDialog{AXODialogMgr::kConsoleDialog, "Protocol Data", kConsoleControls};

CTestConsoleDlg::CTestConsoleDlg(AXODialogMgr& manager)
    : CAXODialog(kTestConsoleDialog), manager_(manager), library_(manager.library()) {}

void CTestConsoleDlg::resetFirstPoll() { firstPoll = true; }

bool CTestConsoleDlg::OnInitDialog() {
    messages_.on(IDC_CONSOLE_COMMANDS, gui::ControlEvent::EditChanged, [this](const auto&) { onCommandChange(); })
        .on(IDC_CONSOLE_COPY_DATA, gui::ControlEvent::Clicked, [this](const auto&) { copyDataToClipboard(); })
        .on(IDC_CONSOLE_CLEAR_DATA, gui::ControlEvent::Clicked,
            [this](const auto&) { resetListBox(IDC_CONSOLE_DATA); });
    window()->setNotificationHandler(messages_.handler());
    return true;
}

bool CTestConsoleDlg::hasDevice(int index) { return library_.GetPid(index) != -1; }

int CTestConsoleDlg::lastDeviceIndex() {
    for (int index = kDeviceSlots - 1; index >= 0; --index) {
        if (hasDevice(index)) return index;
    }
    return -1;
}

std::string CTestConsoleDlg::deviceText(int index) {
    const int productId = library_.GetPid(index);
    return formatText("Index %2d: %s", index, deviceNameWithId(productId).c_str());
}

void CTestConsoleDlg::addResponse(const std::string& text) { addBoundedLine(IDC_CONSOLE_RESPONSES, text); }

void CTestConsoleDlg::addDataLine(const std::string& text) { addBoundedLine(IDC_CONSOLE_DATA, text); }

// A text of several lines takes a list line each, as a terminal shows it (a
// final newline ends its last line). When the batch ends, the oldest lines
// go, all in one step, so a long run costs no more per line than a short
// one, and the newest line is selected: removing and selecting lay out the
// whole list, so once per batch, not per line.
void CTestConsoleDlg::addBoundedLine(int listId, const std::string& text) {
    const NewestLineSelection select(*this);  // a line alone is a batch of its own
    const std::string_view all = text;
    const std::size_t end = all.ends_with('\n') ? all.size() - 1 : all.size();
    for (std::size_t start = 0;;) {
        const std::size_t next = std::min(all.find('\n', start), end);
        addListLine(listId, std::string(all.substr(start, next - start)).c_str(), 0);
        if (next >= end) break;
        start = next + 1;
    }
    if (std::find(unselectedLists_.begin(), unselectedLists_.end(), listId) == unselectedLists_.end()) {
        unselectedLists_.push_back(listId);
    }
}

CTestConsoleDlg::NewestLineSelection::~NewestLineSelection() {
    if (--console_.batchDepth_ > 0) return;
    gui::Window& window = *console_.window();
    for (int listId : console_.unselectedLists_) {
        const int over = window.listCount(listId) - kMaxListLines;
        if (over > 0) window.removeListItems(listId, 0, over);
        window.setListSelection(listId, window.listCount(listId) - 1);
    }
    console_.unselectedLists_.clear();
}

// A record per device and tick at most; every slot is walked, so a device
// above a freed slot is still read.
bool CTestConsoleDlg::poll() {
    const NewestLineSelection select(*this);
    bool took = false;
    if (firstPoll) {
        firstPoll = false;
        printDeviceList();
    }
    char raw[1024];
    char decoded[1024];
    for (int index = 0; index < kDeviceSlots; ++index) {
        const int productId = library_.GetPid(index);
        if (productId == -1) continue;
        raw[0] = decoded[0] = '\0';
        if (library_.GetInputData(index, raw, decoded) != 0) continue;
        took = true;
        raw[sizeof raw - 1] = decoded[sizeof decoded - 1] = '\0';
        addDataLine(" ");
        addDataLine(formatText("%s Data: %s", deviceModelName(static_cast<std::uint16_t>(productId)).c_str(), raw));
        addDataLine(decoded);
    }
    return took;
}

void CTestConsoleDlg::printDevice(int index) {
    if (index < 0 || !hasDevice(index)) return;
    addResponse(deviceText(index));
}

void CTestConsoleDlg::printDeviceList() {
    addResponse("\n********** Current Device List: **********\n");
    for (int index = 0; index < kDeviceSlots; ++index) printDevice(index);
}

void CTestConsoleDlg::setReports(int index, bool enable) {
    if (!hasDevice(index)) return invalidIndex(*this, index);
    addResponse((enable ? "ENABLE reports for " : "DISABLE reports for ") + deviceText(index));
    if (enable) library_.QueueInput(index);
    else library_.DiscardInput(index);
}

void CTestConsoleDlg::onCommandChange() {
    const NewestLineSelection select(*this);
    const std::string text = window()->text(IDC_CONSOLE_COMMANDS);
    const int lines = lineCountOf(text);
    if (lines <= lastLineCount_) return;
    const std::string line = lineOf(text, lastLineCount_ - 1).substr(0, kLineLimit);
    addResponse(line);
    executeCommand(line);
    lastLineCount_ = lines;
}

void CTestConsoleDlg::executeCommand(std::string_view text) {
    const NewestLineSelection select(*this);
    if (const std::string refusal = lineRefusal(text); !refusal.empty()) return addResponse(refusal);
    tokens_ = tokenizer_.tokenize(text);
    if (tokens_.empty()) return;
    // A number beyond 32 bits would run the command on a wrapped value: as
    // an index it is invalid, as a byte, class or selector out of range,
    // anywhere else it makes the command invalid. An index that is a word is
    // invalid by its text, not its token's value.
    if (const CommandToken* index = unusableIndex(tokens_)) {
        invalidIndex(*this, index->text);
        tokens_.clear();
        return;
    }
    // A byte, class or selector outside its range, or a byte that is no
    // number, is refused by the token as typed, in the console tester's words.
    if (const std::string refusal = argumentRefusal(tokens_); !refusal.empty()) {
        addResponse(refusal);
        tokens_.clear();
        return;
    }
    if (const CommandToken* overflowed = overflowedToken(tokens_)) {
        addResponse(invalidCommandText(*overflowed));
        printHelp();
        tokens_.clear();
        return;
    }
    const bool hasArgument = tokens_.size() > 1;
    if (hasArgument) argumentValue = tokens_[1].value;
    switch (tokens_.front().kind) {
    case COMMAND_CLASS_FILTER:
        if (hasArgument) {
            addResponse(formatText("Adding a filter for Device Class %d", argumentValue));
            library_.SetClassFilter(argumentValue);
        } else {
            addResponse("Clearing the Device Class filter");
            library_.ResetClassFilter();
        }
        break;
    case COMMAND_DISABLE_REPORTS: reportsCommand(hasArgument, false); break;
    case COMMAND_ENABLE_REPORTS: reportsCommand(hasArgument, true); break;
    case COMMAND_FULL_REPORT: fullReportCommand(hasArgument); break;
    case COMMAND_HELP: printHelp(); break;
    case COMMAND_LIST:
        // An index without a device is answered as the other commands answer it.
        if (!hasArgument) printDeviceList();
        else if (!hasDevice(argumentValue)) invalidIndex(*this, argumentValue);
        else printDevice(argumentValue);
        break;
    case COMMAND_SELECTOR_FILTER:
        if (hasArgument) {
            addResponse(formatText("Adding a filter for Device Selector %d", argumentValue));
            library_.SetSelectorFilter(argumentValue);
        } else {
            addResponse("Clearing the Device Selector filter");
            library_.ResetSelectorFilter();
        }
        break;
    case COMMAND_TYPE_FILTER: typeFilterCommand(hasArgument); break;
    case COMMAND_HID_COMMAND: hidCommand(); break;
    default:
        addResponse(invalidCommandText(tokens_.front()));
        printHelp();
        break;
    }
    tokens_.clear();
}

void CTestConsoleDlg::reportsCommand(bool hasArgument, bool enable) {
    if (hasArgument) {
        setReports(argumentValue, enable);
        return;
    }
    for (int index = 0; index < kDeviceSlots; ++index) {
        if (hasDevice(index)) setReports(index, enable);
    }
}

// The reports of `f` run one after another in slot order, off the GUI
// thread; each BEGIN line comes when the report before it has answered, so
// the device's records follow its own line, and the GUI thread waits on none.
void CTestConsoleDlg::fullReportCommand(bool hasArgument) {
    std::vector<int> indices;
    if (hasArgument) {
        if (!hasDevice(argumentValue)) return invalidIndex(*this, argumentValue);
        indices.push_back(argumentValue);
    } else {
        for (int index = 0; index < kDeviceSlots; ++index) {
            if (hasDevice(index)) indices.push_back(index);
        }
    }
    resetListBox(IDC_CONSOLE_DATA);
    const int run = fullReports_.run + 1;
    fullReports_ = {run, {indices.rbegin(), indices.rend()}, !hasArgument};
    nextFullReport(run);
}

void CTestConsoleDlg::nextFullReport(int run) {
    if (run != fullReports_.run) return;  // a later f took over
    const NewestLineSelection select(*this);
    while (!fullReports_.left.empty() && !hasDevice(fullReports_.left.back())) fullReports_.left.pop_back();
    if (fullReports_.left.empty()) {
        if (fullReports_.closingLine) addResponse("*** ALL full reports completed.");
        return;
    }
    const int index = fullReports_.left.back();
    fullReports_.left.pop_back();
    const std::string line = "BEGIN Full Report for " + deviceText(index);
    addResponse(line);
    addDataLine(line);
    setReports(index, true);
    // The answer, taken in the tick, adds its lines inside a batch left open
    // for the tick's poll, which selects each list once for the whole tick.
    std::function<void()> then = [this, run, alive = std::weak_ptr<char>(alive_)] {
        if (!alive.lock()) return;
        ++batchDepth_;
        nextFullReport(run);
        --batchDepth_;
    };
    auto request = [&library = library_, index, then = std::move(then)] {
        library.GetFullReportFromDevice(index);
        return then;
    };
    if (DeviceRequests* requests = manager_.deviceRequests()) requests->ask(std::move(request), index);
    else request()();  // no dialog's requests (a page made alone): at once
}

void CTestConsoleDlg::typeFilterCommand(bool hasArgument) {
    for (const TypeFilter& filter : kTypeFilters) {
        if (library_.IsClassOK(filter.itemClass) != 1) continue;
        if (hasArgument) {
            addResponse(formatText("Adding a filter for %s Device Type %d", filter.name, argumentValue));
            (library_.*filter.set)(argumentValue);
            continue;
        }
        if (filter.itemClass == kMetadataClass) (library_.*filter.reset)();
        addResponse(formatText("Clearing the Device Type filter for %s.", filter.name));
        if (filter.itemClass != kMetadataClass) (library_.*filter.reset)();
    }
}

// A decimal first argument is the device index; anything else starts the
// bytes of a command for every device. Its bytes were checked with the other
// arguments; one line tells where it went.
void CTestConsoleDlg::hidCommand() {
    const TypedHidCommand command = parseHidCommand(tokens_);
    argumentValue = command.slot.value_or(kAllDevices);
    if (command.slot) {
        if (!hasDevice(*command.slot)) return invalidIndex(*this, *command.slot);
        const bool taken = library_.SetHidCommand(*command.slot, command.bytes.data()) == 0;
        addResponse(sentToDeviceText(command, *command.slot, taken));
        return;
    }
    int devices = 0, taken = 0;
    for (int index = 0; index < kDeviceSlots; ++index) {
        if (!hasDevice(index)) continue;
        ++devices;
        if (library_.SetHidCommand(index, command.bytes.data()) == 0) ++taken;
    }
    addResponse(sentToEveryDeviceText(command, taken, devices));
}

void CTestConsoleDlg::printHelp() {
    for (const char* line : kHelpLines) addResponse(line);
}

void CTestConsoleDlg::copyDataToClipboard() {
    const std::string text = listTextCrLf(IDC_CONSOLE_DATA);
    if (!text.empty()) manager_.toolkit().setClipboardText(text);
}

}  // namespace axo::testgui
