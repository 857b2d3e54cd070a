#pragma once
// The page "Protocol Data": the library's text rendering of every input
// record (the data list), typed commands (the command box) and the answers
// (the responses list). Commands switch reports, ask for full reports, list
// devices, set the library's text filters and send raw 10-byte commands.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "consoletester/CommandTokenizer.h"
#include "platform/gui/MessageMap.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

class AXODialogMgr;
class VormelApi;

// Dialog resource 189.
extern const gui::DialogSpec kTestConsoleDialog;

enum ConsoleControlId : int {
    IDC_CONSOLE_DATA = 2185,
    IDC_CONSOLE_COMMANDS = 2186,
    IDC_CONSOLE_RESPONSES = 2187,
    IDC_CONSOLE_COPY_DATA = 2188,
    IDC_CONSOLE_CLEAR_DATA = 2189,
};

class CTestConsoleDlg : public CAXODialog {
public:
    static constexpr int kLineLimit = 999;
    static constexpr int kAllDevices = static_cast<int>(0x80000000u);
    static constexpr int kCommandBytes = 10;
    // Lines kept in each of the data and responses lists; the oldest go first.
    static constexpr int kMaxListLines = 2000;

    explicit CTestConsoleDlg(AXODialogMgr& manager);

    bool OnInitDialog() override;
    bool poll() override;
    void executeCommand(std::string_view text);
    void addResponse(const std::string& text);
    void printDevice(int index);
    void printDeviceList();
    // The highest index with a device now; -1 when none is open.
    int lastDeviceIndex();
    void setReports(int index, bool enable);
    void onCommandChange();
    void copyDataToClipboard();

    int lastLineCount() const { return lastLineCount_; }
    // The first poll of the program prints the device list; tests start afresh.
    static void resetFirstPoll();

private:
    void reportsCommand(bool hasArgument, bool enable);
    void fullReportCommand(bool hasArgument);
    // Prints the next report's line and asks for it; its answer calls again.
    void nextFullReport(int run);
    void typeFilterCommand(bool hasArgument);
    void hidCommand();
    void printHelp();
    bool hasDevice(int index);
    std::string deviceText(int index);
    void addDataLine(const std::string& text);
    void addBoundedLine(int listId, const std::string& text);
    // A batch of lines (a poll, a command): the outermost selects the newest
    // line of each list it added to when it ends.
    class NewestLineSelection {
    public:
        explicit NewestLineSelection(CTestConsoleDlg& console) : console_(console) { ++console_.batchDepth_; }
        ~NewestLineSelection();
        NewestLineSelection(const NewestLineSelection&) = delete;
        NewestLineSelection& operator=(const NewestLineSelection&) = delete;

    private:
        CTestConsoleDlg& console_;
    };

    AXODialogMgr& manager_;
    VormelApi& library_;
    CommandTokenizer tokenizer_;
    std::vector<CommandToken> tokens_;
    gui::MessageMap messages_;
    int lastLineCount_ = 1;
    int batchDepth_ = 0;
    std::vector<int> unselectedLists_;  // lists with lines added in the batch that runs
    // The reports of the latest f: its number, the slots still to ask (the
    // next last), whether the closing line follows them.
    struct FullReports {
        int run = 0;
        std::vector<int> left;
        bool closingLine = false;
    };
    FullReports fullReports_;
    // The answers of the reports under way hold it weakly: a page gone takes none.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace axo::testgui
