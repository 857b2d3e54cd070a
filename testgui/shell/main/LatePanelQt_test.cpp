// The main dialog on real widgets (offscreen) with a panel of the library's
// demo cockpit that answers late, as a real panel may (up to the library's
// 5 s for a full report): the GUI thread waits on it nowhere, the other
// panels get their pages, and Close ends the dialog at once.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// Far beyond any wait of the library: the panel answers only when let go.
constexpr int kHeldMs = 600000;
constexpr std::uint16_t kYoke = 0xD014;  // the cockpit's panel that acknowledges the trim settings

// Holds a panel's answers for the test's life.
class LatePanel {
public:
    LatePanel(std::uint16_t productId, int fullReportMs, int acknowledgementMs) : productId_(productId) {
        control_ = libraryDemoCockpit();
        held_ = control_ && control_->delayAnswers(control_->cockpit, productId, fullReportMs, acknowledgementMs) == 1;
    }
    ~LatePanel() {
        if (held_) control_->delayAnswers(control_->cockpit, productId_, 0, 0);
    }
    LatePanel(const LatePanel&) = delete;
    LatePanel& operator=(const LatePanel&) = delete;
    bool held() const { return held_; }

private:
    const AXODemoCockpitControl* control_ = nullptr;
    std::uint16_t productId_;
    bool held_ = false;
};

class LatePanelQt : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::processEvents();
        theLogger().close();
    }
    std::unique_ptr<CMainAXODlg> startDialog() {
        auto dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines,
                                                    ProgramFiles{version::ownExecutable(), {}});
        if (!dialog->start() || !awaitStartPages(*dialog)) return nullptr;
        dialog->window()->show();
        return dialog;
    }

    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
};

std::vector<std::string> responsesOf(CTestConsoleDlg& console) {
    auto& page = dynamic_cast<gui::QtWindow&>(*console.window());
    std::vector<std::string> lines;
    for (int line = 0; line < page.listCount(IDC_CONSOLE_RESPONSES); ++line)
        lines.push_back(page.listItemText(IDC_CONSOLE_RESPONSES, line));
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// `f` asks every panel's report off the GUI thread: the command returns
// while the first (late) panel has not answered, and the lines come with
// the answers, one BEGIN line per panel in slot order, the closing line last.
TEST_F(LatePanelQt, TheConsolesFullReportsWaitOffTheGuiThread) {
    CTestConsoleDlg::resetFirstPoll();
    ASSERT_NE(libraryDemoCockpit(), nullptr) << "AXO_HID must be emulated";
    std::unique_ptr<CMainAXODlg> dialog = startDialog();
    ASSERT_NE(dialog, nullptr);
    CTestConsoleDlg* console = dialog->dialogMgr().consolePage();
    ASSERT_NE(console, nullptr);
    std::vector<int> slots;
    for (int index = 0; index < CMainAXODlg::kMaxDevices; ++index)
        if (library.GetPid(index) != -1) slots.push_back(index);
    ASSERT_GE(slots.size(), 2u);
    auto late = std::make_unique<LatePanel>(static_cast<std::uint16_t>(library.GetPid(slots.front())), kHeldMs, 0);
    ASSERT_TRUE(late->held());

    console->executeCommand("f");
    const std::string completed = "*** ALL full reports completed.";
    const std::vector<std::string> atOnce = responsesOf(*console);
    EXPECT_FALSE(contains(atOnce, completed)) << "the GUI thread waited for the reports";
    EXPECT_EQ(std::count_if(atOnce.begin(), atOnce.end(), [](const std::string& line) {
                  return line.starts_with("BEGIN Full Report for ");
              }),
              1);
    // The late panel's report ends with the library's time-out.
    ASSERT_TRUE(pumpUntil([&] { return responsesOf(*console).back() == completed; }));
    std::vector<int> begun;
    for (const std::string& line : responsesOf(*console)) {
        int index = -1;
        if (std::sscanf(line.c_str(), "BEGIN Full Report for Index %d:", &index) == 1) begun.push_back(index);
    }
    EXPECT_EQ(begun, slots);
    late.reset();
    // The panel answers again: a report asked now comes whole.
    console->executeCommand("f 0");
    ASSERT_TRUE(pumpUntil([&] { return dialog->deviceRequests().outstanding() == 0; }));
    dialog->OnCancel();
}

// The all-pages panels arrive while the first of them answers late and the
// yoke acknowledges the trim settings late: every other panel gets its pages
// meanwhile, and Close ends the dialog while the late report is under way;
// the library closes when the dialog goes.
TEST_F(LatePanelQt, ALatePanelHoldsOnlyItsOwnPagesAndTheCloseGoesAtOnce) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "AXO_HID must be emulated";
    const std::size_t ownPanels = demo::demoPanelRows().size();
    const auto group = demo::allPagesRowsOfGroup(1, demo::DemoCockpit::kTestGuiDeviceSlots - ownPanels);
    ASSERT_GE(group.size(), 2u);
    std::set<int> groupProducts;
    for (const auto& row : group) groupProducts.insert(row.productId);
    const std::uint16_t lateProduct = group.front().productId;
    {
        std::unique_ptr<CMainAXODlg> dialog = startDialog();
        ASSERT_NE(dialog, nullptr);
        // Held before a tick can see them arrive.
        ASSERT_EQ(cockpit->plugAllPagesGroup(cockpit->cockpit, 1), static_cast<int>(group.size()));
        const LatePanel lateReport(lateProduct, kHeldMs, 0);
        const LatePanel lateYoke(kYoke, 0, 1000);
        ASSERT_TRUE(lateReport.held() && lateYoke.held());

        const auto hasPages = [&](int index) {
            const auto& pages = dialog->dialogMgr().pages();
            return std::any_of(pages.begin(), pages.end(), [&](const auto& page) {
                const std::vector<int>& devices = page->deviceIndices();
                return std::find(devices.begin(), devices.end(), index) != devices.end();
            });
        };
        int lateIndex = -1;
        std::vector<int> waiting;  // the products still without pages
        std::size_t arrivedCount = 0;
        const auto othersHavePages = [&] {
            std::size_t arrived = 0;
            waiting.clear();
            for (int index = 0; index < CMainAXODlg::kMaxDevices; ++index) {
                const int product = library.GetPid(index);
                if (!groupProducts.contains(product)) continue;
                ++arrived;
                if (product == lateProduct) lateIndex = index;
                else if (!hasPages(index)) waiting.push_back(product);
            }
            arrivedCount = arrived;
            // Not every panel of the group is one the library opens.
            return arrived > group.size() / 2 && lateIndex >= 0 && waiting.empty();
        };
        const bool allCame = pumpUntil(othersHavePages);
        if (!allCame) cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        ASSERT_TRUE(allCame) << arrivedCount << " of " << group.size() << " arrived, without pages "
                             << ::testing::PrintToString(waiting);
        EXPECT_FALSE(hasPages(lateIndex));

        auto& window = dynamic_cast<gui::QtWindow&>(*dialog->window());
        QWidget* close = window.controlWidget(IDC_MAIN_CLOSE);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        EXPECT_FALSE(window.isShown());
        EXPECT_FALSE(dialog->pacer().running());
    }  // the late panel is let go, then the dialog joins its requests and closes the library
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
}

// The indices of the present panels that have pages of their own.
std::set<int> pagedIndices(CMainAXODlg& dialog) {
    std::set<int> paged;
    for (const auto& page : dialog.dialogMgr().pages()) {
        for (int index : page->deviceIndices()) paged.insert(index);
    }
    return paged;
}

// Panels that never answer their full report, present at the start: the
// window shows at once, every other panel's pages stand within a second,
// and a close right after ends the dialog at once, the silent reports
// abandoned. The bounds are generous for busy machines; the silent reports
// would take 5 s each.
TEST_F(LatePanelQt, SilentPanelsAtTheStartHoldNeitherTheWindowNorTheClose) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    ASSERT_NE(libraryDemoCockpit(), nullptr) << "AXO_HID must be emulated";
    std::map<int, int> paged;  // index: product, as a start without silent panels gives them
    {
        std::unique_ptr<CMainAXODlg> dialog = startDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return !dialog->hotPlugUnderWay(); }));
        for (int index : pagedIndices(*dialog)) paged[index] = library.GetPid(index);
        dialog->OnCancel();
    }
    const std::vector<std::uint16_t> cases[] = {{0xD057}, {0xD057, 0xD001, 0xD02F}};
    for (const std::vector<std::uint16_t>& silentProducts : cases) {
        SCOPED_TRACE(::testing::Message() << silentProducts.size() << " silent");
        std::vector<std::unique_ptr<LatePanel>> silent;
        for (std::uint16_t product : silentProducts) {
            silent.push_back(std::make_unique<LatePanel>(product, kHeldMs, 0));
            ASSERT_TRUE(silent.back()->held());
        }
        const auto isSilent = [&](int product) {
            return std::find(silentProducts.begin(), silentProducts.end(), product) != silentProducts.end();
        };
        CTestConsoleDlg::resetFirstPoll();
        const Clock::time_point begun = Clock::now();
        std::unique_ptr<CMainAXODlg> dialog = startDialog();
        ASSERT_NE(dialog, nullptr);
        const auto shown = Clock::now() - begun;
        const auto othersPaged = [&] {
            const std::set<int> now = pagedIndices(*dialog);
            return std::all_of(paged.begin(), paged.end(), [&](const auto& each) {
                return isSilent(each.second) || now.contains(each.first);
            });
        };
        ASSERT_TRUE(pumpUntil(othersPaged));
        const auto pagesStood = Clock::now() - begun;
        for (const auto& [index, product] : paged) {
            if (!isSilent(product)) continue;
            EXPECT_FALSE(pagedIndices(*dialog).contains(index)) << index;
        }
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog->window());
        QWidget* close = window.controlWidget(IDC_MAIN_CLOSE);
        const Clock::time_point closing = Clock::now();
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        dialog.reset();  // the silent panels are still held
        const auto closed = Clock::now() - closing;
        EXPECT_LT(shown, std::chrono::seconds(2));
        EXPECT_LT(pagesStood, std::chrono::seconds(2));
        EXPECT_LT(closed, std::chrono::seconds(2));
        std::printf("%zu silent: window %lld ms, other pages %lld ms, close %lld ms\n", silentProducts.size(),
                    static_cast<long long>(std::chrono::duration_cast<milliseconds>(shown).count()),
                    static_cast<long long>(std::chrono::duration_cast<milliseconds>(pagesStood).count()),
                    static_cast<long long>(std::chrono::duration_cast<milliseconds>(closed).count()));
    }
}

}  // namespace
}  // namespace axo::testgui
