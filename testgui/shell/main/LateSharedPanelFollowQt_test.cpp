// Boxes follow their inputs whatever order a page's panels come in: on the
// library's own demo cockpit, with a panel of a shared page that comes
// after the pages were made for the other (a copy plugged in later, a full
// report answered past the start's grace, the all-pages panels plugged in
// after the start), every input of every panel still changes a control on
// that panel's pages when the panel moves it, as it does when all answer at once.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/model/poll/ReportedInputs.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/manager/PageInputs.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testgui/shell/testsupport/StartPages.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

// A box follows its input within a few ticks; one that has not within this has stayed.
constexpr std::chrono::milliseconds kFollowBound{1000};

// Values a panel sends for an input: a switch's positions, a lever's places.
constexpr std::uint16_t kValues[] = {1, 0, 2, 300, 700};

using Look = std::tuple<std::string, int, gui::ColourRef>;

std::vector<CAXODialog*> pagesOf(CMainAXODlg& dialog, int index) {
    std::vector<CAXODialog*> pages;
    for (const auto& page : dialog.dialogMgr().pages()) {
        if (page->hasDevice(index)) pages.push_back(page.get());
    }
    return pages;
}

// The controls that may show the input on a page: its poll rows' and bound
// items', the page's own for the item, and the boxes added for it.
std::vector<int> controlsOf(const CAXODialog& page, const PageInput& each) {
    std::vector<int> ids;
    for (const PolledControl& control : each.controls) ids.push_back(control.controlId);
    for (int id : page.controlsShowing({each.input.itemClass, each.input.item})) ids.push_back(id);
    ids.push_back(reportedInputBox(each.input).controlId);
    ids.push_back(boundInputBox(each.input));
    return ids;
}

std::vector<Look> looksOf(CMainAXODlg& dialog, int index, const PageInput& each) {
    std::vector<Look> looks;
    for (CAXODialog* page : pagesOf(dialog, index)) {
        auto* window = dynamic_cast<gui::QtWindow*>(page->window());
        for (int id : controlsOf(*page, each)) {
            if (!window || !window->hasControl(id)) continue;
            const auto* lamp = dynamic_cast<const gui::LampWidget*>(window->controlWidget(id));
            looks.emplace_back(window->text(id), window->progressPosition(id), lamp ? lamp->colour() : 0);
        }
    }
    return looks;
}

struct Walk {
    int inputs = 0;
    std::string still;
};

// Whether a page of the panel is shared with another panel.
bool onASharedPage(CMainAXODlg& dialog, int index) {
    const std::vector<CAXODialog*> pages = pagesOf(dialog, index);
    return std::ranges::any_of(pages, [](const CAXODialog* page) { return page->deviceIndices().size() > 1; });
}

// Every input of the first panel of each product (the one the cockpit's
// hook moves) that stands on a shared page, moved through a few values: one
// of its controls changes.
Walk walkInputs(CMainAXODlg& dialog, VormelApi& library, const AXODemoCockpitControl& cockpit) {
    std::set<int> products;  // those walked
    Walk walk;
    for (int index = 0; index < CMainAXODlg::kMaxDevices; ++index) {
        const int product = library.GetPid(index);
        if (product == -1 || !products.insert(product).second || !onASharedPage(dialog, index)) continue;
        for (const PageInput& each : inputsOfDevice(library, index)) {
            ++walk.inputs;
            bool follows = false;
            for (const std::uint16_t value : kValues) {
                const std::vector<Look> before = looksOf(dialog, index, each);
                if (cockpit.operate(cockpit.cockpit, static_cast<std::uint16_t>(product), each.input.itemClass,
                                    each.input.selector, each.input.item, value) != 1)
                    break;
                follows = testing::eventually([&] {
                    dialog.OnTimer(0);
                    QCoreApplication::processEvents();
                    return looksOf(dialog, index, each) != before;
                }, kFollowBound);
                if (follows) break;
            }
            cockpit.operate(cockpit.cockpit, static_cast<std::uint16_t>(product), each.input.itemClass,
                            each.input.selector, each.input.item, 0);
            if (!follows)
                walk.still += " " + std::to_string(product) + ":" + inputCaption(each.input) + " (selector " +
                              std::to_string(each.input.selector) + ")";
        }
    }
    return walk;
}

bool settled(CMainAXODlg& dialog) { return !dialog.hotPlugUnderWay() && !dialog.dialogMgr().pageWorkQueued(); }

class LateSharedPanel : public ::testing::Test {
protected:
    void TearDown() override {
        close();
        if (cockpit && delayed) cockpit->delayAnswers(cockpit->cockpit, delayed, 0, 0);
        if (cockpit) cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        theLogger().close();
    }
    // As the tester closes the program: the library closes with it, so that
    // the next start's library hears nothing of what was unplugged after it.
    void close() {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }
    void plugGroup(int group) {
        if (group == pluggedGroup) return;
        allPagesPanels = cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        pluggedGroup = group;
    }
    // The setting's start, every page made; `late` answers its full report
    // past the start's grace.
    void start(int group, std::uint16_t late = 0) {
        close();
        CTestConsoleDlg::resetFirstPoll();
        plugGroup(group);
        if (late) {
            constexpr int kPastTheGrace = 3 * static_cast<int>(CMainAXODlg::kStartGrace.count());
            ASSERT_EQ(cockpit->delayAnswers(cockpit->cockpit, late, kPastTheGrace, 0), 1);
            delayed = late;
        }
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        dialog->pacer().stop();  // the walk ticks
        awaitEveryPanelsPages();
    }
    // Panels plugged in just now may come as arrivals after the start.
    void awaitEveryPanelsPages() {
        const std::size_t panels = demo::demoPanelRows().size() + static_cast<std::size_t>(allPagesPanels);
        ASSERT_TRUE(pumpUntil([&] {
            dialog->OnTimer(0);
            return settled(*dialog) && presentPanels() == panels && pagedPanels() == panels;
        })) << presentPanels() << " of " << panels << " panels present, " << pagedPanels() << " with pages";
    }
    // The setting's start, then a copy of the product's panel plugged in: it
    // joins the pages of the first.
    void startWithACopyLater(int group, int product) {
        start(group);
        if (HasFatalFailure()) return;
        const auto paged = pagedPanels();
        ASSERT_EQ(cockpit->plugCopies(cockpit->cockpit, static_cast<std::uint16_t>(product), 1), 1);
        ASSERT_TRUE(pumpUntil([&] {
            dialog->OnTimer(0);
            return settled(*dialog) && pagedPanels() > paged;
        }));
    }
    std::size_t presentPanels() {
        std::size_t present = 0;
        for (int index = 0; index < CMainAXODlg::kMaxDevices; ++index) present += library.GetPid(index) != -1;
        return present;
    }
    std::size_t pagedPanels() {
        std::set<int> paged;
        for (const auto& page : dialog->dialogMgr().pages()) paged.insert(page->deviceIndices().begin(), page->deviceIndices().end());
        return paged.size();
    }
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    std::unique_ptr<CMainAXODlg> dialog;
    std::uint16_t delayed = 0;
    int pluggedGroup = -1;
    int allPagesPanels = 0;
};

// A second panel of a product joins its pages after the start: the first
// panel's boxes go on following it. (On the plain cockpit: the all-pages
// settings leave no slot for another panel.)
TEST_F(LateSharedPanel, APanelsBoxesFollowItAfterAnIdenticalPanelJoinsItsPages) {
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    constexpr int kPlainCockpit = 0;
    int walked = 0;
    for (const std::uint16_t product : {0xD00F, 0xD02F}) {
        SCOPED_TRACE(::testing::Message() << "a copy of " << std::hex << product);
        startWithACopyLater(kPlainCockpit, product);
        if (HasFatalFailure()) return;
        const Walk walk = walkInputs(*dialog, library, *cockpit);
        std::printf("a copy of %04X later: %d inputs, still:%s\n", product, walk.inputs, walk.still.c_str());
        EXPECT_EQ(walk.still, "") << "inputs whose boxes do not follow the panel";
        walked += walk.inputs;
        close();
        cockpit->setPlugged(cockpit->cockpit, product, 1, 0);
    }
    EXPECT_GT(walked, 0);
}

// The all-pages setting whose panels share pages with the cockpit's own
// (the stack page with 0xC201, the audio page with a second 0xD00F), each of
// them answering its full report past the start's grace: the late panel
// gets its pages, and every input of every panel on a shared page follows.
TEST_F(LateSharedPanel, EveryInputFollowsWhenAPanelOfASharedPageAnswersPastTheGrace) {
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    constexpr int kAllPages = 1;  // AXO_DEMO=all and all:1
    for (const std::uint16_t late : {0xC201, 0xD02F, 0xD00F}) {
        SCOPED_TRACE(::testing::Message() << std::hex << late << " answers late");
        start(kAllPages, late);
        if (HasFatalFailure()) return;
        for (int index = 0; index < CMainAXODlg::kMaxDevices; ++index) {
            if (library.GetPid(index) != late) continue;
            EXPECT_FALSE(pagesOf(*dialog, index).empty()) << "no page for slot " << index;
        }
        const Walk walk = walkInputs(*dialog, library, *cockpit);
        std::printf("%04X late: %d inputs, still:%s\n", late, walk.inputs, walk.still.c_str());
        EXPECT_EQ(walk.still, "") << "inputs whose boxes do not follow the panel";
        EXPECT_GT(walk.inputs, 0);
        cockpit->delayAnswers(cockpit->cockpit, late, 0, 0);
        delayed = 0;
    }
}

// The same setting's panels plugged in after the start of the cockpit's
// own: 0xC201 joins the stack page and the second 0xD00F the audio page as
// arrivals, each after those pages were made and boxed for the first panel.
TEST_F(LateSharedPanel, EveryInputFollowsWhenTheSharingPanelsArriveAfterTheStart) {
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    constexpr int kPlainCockpit = 0;
    constexpr int kAllPages = 1;
    start(kPlainCockpit);
    if (HasFatalFailure()) return;
    plugGroup(kAllPages);
    awaitEveryPanelsPages();
    if (HasFatalFailure()) return;
    const Walk walk = walkInputs(*dialog, library, *cockpit);
    std::printf("all-pages panels after the start: %d inputs, still:%s\n", walk.inputs, walk.still.c_str());
    EXPECT_EQ(walk.still, "") << "inputs whose boxes do not follow the panel";
    EXPECT_GT(walk.inputs, 0);
}

}  // namespace
}  // namespace axo::testgui
