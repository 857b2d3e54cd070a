// Boxes follow their inputs whatever order a page's panels come in: on the
// library's own demo cockpit, with a panel plugged in after the start that
// joins the pages of one already there (as an arrival, after the pages were
// made for the other), every
// input of every panel still changes a control on that panel's pages when
// the panel moves it, as it does when all answer at once.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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
        if (cockpit) cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        theLogger().close();
    }
    // The setting's start, every page made.
    void start(int group) {
        dialog.reset();
        CTestConsoleDlg::resetFirstPoll();
        cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        dialog->pacer().stop();  // the walk ticks
        ASSERT_TRUE(pumpUntil([&] {
            dialog->OnTimer(0);
            return settled(*dialog);
        }));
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
        dialog.reset();
        cockpit->setPlugged(cockpit->cockpit, product, 1, 0);
    }
    EXPECT_GT(walked, 0);
}

}  // namespace
}  // namespace axo::testgui
