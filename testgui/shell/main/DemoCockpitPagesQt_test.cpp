// The pages the program opens on the library's own demo cockpit (real
// panels behind the emulated HID layer), in every setting, on real widgets
// offscreen: no tab opens blank, the window opens on a page with a control
// and a note's button shows the page it names, a lamp's caption of two lines shows both,
// and the outside-air panel's encoder stands on its page and follows a turn
// there, beside buttons that keep their captions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/manager/PageInputs.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

std::size_t allPagesRoom() { return demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size(); }

// The panels of the setting: the cockpit's own and the group's.
std::size_t panelsOf(int group) {
    return demo::demoPanelRows().size() + (group == 0 ? 0 : demo::allPagesRowsOfGroup(group, allPagesRoom()).size());
}

std::set<int> devicesWithPages(CMainAXODlg& dialog) {
    std::set<int> devices;
    for (const auto& page : dialog.dialogMgr().pages())
        devices.insert(page->deviceIndices().begin(), page->deviceIndices().end());
    return devices;
}

// The program on the setting's cockpit, every panel with its pages and
// every box laid out, handed to check.
void onSetting(int group, const std::function<void(CMainAXODlg&, LinkedVormel&)>& check) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    cockpit->plugAllPagesGroup(cockpit->cockpit, group);
    {
        LinkedVormel library;
        ItemModelRoutines routines;
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        // The panels arrive one after another.
        EXPECT_TRUE(pumpUntil([&] {
            return devicesWithPages(dialog).size() == panelsOf(group) && !dialog.hotPlugUnderWay();
        })) << devicesWithPages(dialog).size() << " of " << panelsOf(group) << " panels have pages";
        check(dialog, library);
        dialog.OnCancel();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    theLogger().close();
}

// The texts of the page's captions and notes.
std::vector<std::string> labelsOf(const CAXODialog& page) {
    std::vector<std::string> texts;
    auto* window = dynamic_cast<gui::QtWindow*>(page.window());
    if (!window) return texts;
    for (const QLabel* label : window->widget()->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
    return texts;
}

constexpr std::string_view kNamesItsPage =
    "This page holds nothing of its own: the panel's inputs and lamps stand on its page \"";
constexpr std::string_view kReportsNothing =
    "This page holds nothing of its own, and the panel reports no inputs or lamps.";

bool holdsNote(const CAXODialog& page, std::string_view note) {
    const std::vector<std::string> labels = labelsOf(page);
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& text) { return text.starts_with(note); });
}

// Each tab shows a control, or the sentence that names the page where its
// panel's controls stand, which shows one; a panel that carries no input
// and no lamp at all says so.
TEST(DemoCockpitPages, NoTabOpensBlankInAnySetting) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        onSetting(group, [](CMainAXODlg& dialog, LinkedVormel& library) {
            for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
                if (page->showsControl()) continue;
                const int panel = page->deviceIndices().empty() ? -1 : page->deviceIndices().front();
                SCOPED_TRACE(::testing::Message() << "page " << page->getDialogId() << " of panel 0x" << std::hex
                                                  << library.GetPid(panel));
                if (holdsNote(*page, kReportsNothing)) {
                    for (int index : page->deviceIndices()) EXPECT_TRUE(itemsOfDevice(library, index).empty());
                    continue;
                }
                ASSERT_TRUE(holdsNote(*page, kNamesItsPage)) << "the page shows nothing and names no page";
                auto* window = dynamic_cast<gui::QtWindow*>(page->window());
                ASSERT_TRUE(window->hasControl(kShowNamedPageButton));
                const std::string button = window->text(kShowNamedPageButton);
                const std::string named = button.substr(6, button.size() - 7);  // Show "..."
                const CAXODialog* shown = nullptr;
                for (int other = 0; const CAXODialog* each = dialog.dialogMgr().pageAt(other); ++other) {
                    if (dialog.window()->listItemText(IDC_TABS, other) == named) shown = each;
                }
                ASSERT_NE(shown, nullptr) << "no tab \"" << named << "\"";
                EXPECT_TRUE(shown->showsControl()) << named;
            }
        });
    }
}

// The window opens on the first tab whose page shows a control, and a
// note's button shows the page it names, whose tab stays shown.
TEST(DemoCockpitPages, TheWindowOpensOnTheFirstPageWithAControlAndANotesButtonShowsThePageItNames) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        onSetting(group, [](CMainAXODlg& dialog, LinkedVormel&) {
            AXODialogMgr& manager = dialog.dialogMgr();
            const CAXODialog* opened = manager.selectedPage();
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(opened->showsControl()) << "the window opens on page " << opened->getDialogId();
            for (int tab = 0; manager.pageAt(tab) != opened; ++tab)
                EXPECT_FALSE(manager.pageAt(tab)->showsControl()) << "tab " << tab << " comes first";
            auto& main = dynamic_cast<gui::QtWindow&>(*dialog.window());
            main.show();
            for (int tab = 0; CAXODialog* page = manager.pageAt(tab); ++tab) {
                auto* window = dynamic_cast<gui::QtWindow*>(page->window());
                if (!window || !window->hasControl(kShowNamedPageButton)) continue;
                main.setCurrentTab(IDC_TABS, tab);
                manager.onTabChange();
                const std::string button = window->text(kShowNamedPageButton);
                QWidget* widget = window->controlWidget(kShowNamedPageButton);
                QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
                EXPECT_EQ("Show \"" + main.listItemText(IDC_TABS, main.currentTab(IDC_TABS)) + "\"", button);
                ASSERT_NE(manager.selectedPage(), nullptr);
                EXPECT_TRUE(manager.selectedPage()->showsControl());
                EXPECT_TRUE(manager.selectedPage()->window()->isShown());
            }
        });
    }
}

// Whether the lamp's caption takes two lines or more: a line break, or
// words wider together than the lamp (a caption wraps between words only).
bool captionWraps(const gui::LampWidget& lamp) {
    const QString& caption = lamp.caption();
    return caption.contains(QLatin1Char('\n')) ||
           (caption.contains(QLatin1Char(' ')) && lamp.fontMetrics().horizontalAdvance(caption) > lamp.width() - 2);
}

// Each tab of every setting in turn, shown in the window at its size on a
// 1366 x 768 screen: each of the page's widgets handed to check.
void onEveryShownPage(const std::function<void(const CAXODialog&, const QWidget&)>& check) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        onSetting(group, [&](CMainAXODlg& dialog, LinkedVormel&) {
            auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
            window.show();
            window.widget()->resize(1366, 768);
            for (int tab = 0; CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
                window.setCurrentTab(IDC_TABS, tab);
                dialog.dialogMgr().onTabChange();
                QCoreApplication::processEvents();
                // A caption the poll painted meanwhile lays its page out anew.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                auto* pageWindow = dynamic_cast<gui::QtWindow*>(page->window());
                ASSERT_NE(pageWindow, nullptr);
                for (const QWidget* child : pageWindow->widget()->findChildren<QWidget*>()) check(*page, *child);
            }
        });
    }
}

TEST(DemoCockpitPages, ALampCaptionOfTwoLinesShowsBothOnEveryPage) {
    int wrapped = 0;
    // (LampWidget has no meta-object of its own: findChildren cannot pick it out.)
    onEveryShownPage([&](const CAXODialog& page, const QWidget& child) {
        const auto* lamp = dynamic_cast<const gui::LampWidget*>(&child);
        if (!lamp || !captionWraps(*lamp)) return;
        ++wrapped;
        EXPECT_GE(lamp->height(), 2 * lamp->fontMetrics().lineSpacing())
            << "page " << page.getDialogId() << ": \"" << lamp->caption().toStdString() << "\" in " << lamp->width()
            << " x " << lamp->height();
    });
    EXPECT_GT(wrapped, 0);
}

// On every page of every setting a lamp and a button are as wide as their
// caption asks (one-lamp pages, "B200 Fuel", the first key of each row of
// "Joystick Info").
TEST(DemoCockpitPages, EveryLampAndButtonKeepsItsNaturalWidth) {
    int checked = 0;
    onEveryShownPage([&](const CAXODialog& page, const QWidget& child) {
        const auto* lamp = dynamic_cast<const gui::LampWidget*>(&child);
        const auto* button = dynamic_cast<const QPushButton*>(&child);
        if ((!lamp && !button) || !child.isVisible()) return;
        ++checked;
        EXPECT_LE(child.width(), std::max(child.sizeHint().width(), child.minimumWidth()))
            << "page " << page.getDialogId() << ": \"" << (lamp ? lamp->caption() : button->text()).toStdString()
            << "\" " << child.width() << " wide";
    });
    EXPECT_GT(checked, 0);
}

// The group that brings the product, and its row there.
const demo::AllPagesPanelRow* allPagesRowOf(int productId, int& group) {
    for (group = 1; group <= demo::allPagesGroupCount(); ++group) {
        for (const demo::AllPagesPanelRow& row : demo::allPagesRowsOfGroup(group, allPagesRoom())) {
            if (row.productId == productId) return &row;
        }
    }
    return nullptr;
}

std::vector<const CAXODialog*> pagesOfProduct(CMainAXODlg& dialog, LinkedVormel& library, int productId) {
    std::vector<const CAXODialog*> pages;
    for (const auto& page : dialog.dialogMgr().pages()) {
        for (int index : page->deviceIndices()) {
            if (library.GetPid(index) == productId) pages.push_back(page.get());
        }
    }
    return pages;
}

TEST(DemoCockpitPages, TheOutsideAirPanelsEncoderStandsOnItsPageAndFollowsATurn) {
    constexpr int kOutsideAirPanel = 0xD066;
    int group = 0;
    const demo::AllPagesPanelRow* row = allPagesRowOf(kOutsideAirPanel, group);
    ASSERT_NE(row, nullptr);
    // Each encoder on its lowest selector: the one the library names for the panel.
    std::map<std::uint16_t, demo::PanelItem> lowest;
    for (const demo::PanelItem& input : demo::allPagesPanelInputs(*row)) {
        if (input.itemClass != CLASS_ENCODER) continue;
        auto [at, added] = lowest.try_emplace(input.item, input);
        if (!added && input.selector < at->second.selector) at->second = input;
    }
    std::vector<demo::PanelItem> encoders;
    for (const auto& [item, input] : lowest) encoders.push_back(input);
    ASSERT_FALSE(encoders.empty()) << "the panel reports no encoder";
    onSetting(group, [&](CMainAXODlg& dialog, LinkedVormel& library) {
        const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
        const std::vector<const CAXODialog*> pages = pagesOfProduct(dialog, library, kOutsideAirPanel);
        ASSERT_FALSE(pages.empty());
        for (const demo::PanelItem& encoder : encoders) {
            SCOPED_TRACE("encoder " + std::to_string(encoder.item) + " selector " + std::to_string(encoder.selector));
            const CAXODialog* shown = nullptr;
            int control = 0;
            for (const CAXODialog* page : pages) {
                const std::vector<int> controls = page->controlsShowing({CLASS_ENCODER, encoder.item});
                if (!controls.empty()) std::tie(shown, control) = std::pair{page, controls.front()};
            }
            ASSERT_NE(shown, nullptr) << "no page of the panel shows the encoder";
            const std::string before = shown->window()->text(control);
            std::map<int, std::string> buttons;  // the page's own, which keep their captions
            for (const gui::ControlSpec& spec : shown->resource().controls) {
                if (spec.kind == gui::ControlKind::Button) buttons[spec.id] = shown->window()->text(spec.id);
            }
            for (std::uint16_t count : {1, 2, 3}) {
                ASSERT_EQ(cockpit->operate(cockpit->cockpit, kOutsideAirPanel, CLASS_ENCODER, encoder.selector,
                                           encoder.item, count),
                          1);
            }
            EXPECT_TRUE(pumpUntil([&] { return shown->window()->text(control) != before; }))
                << "control " << control << " still reads \"" << before << "\"";
            for (const auto& [id, caption] : buttons) EXPECT_EQ(shown->window()->text(id), caption) << "button " << id;
        }
    });
}

// The avionics stack's GPS unit: its push squelch stands on the monitor page
// made for that key's selector, not on the stack's own page (134).
TEST(DemoCockpitPages, TheStacksPushSquelchStandsOnItsGpsPage) {
    constexpr int kAvionicsStack = 0xC201;
    constexpr int kGpsPageOfThePushSquelch = 167;
    int group = 0;
    ASSERT_NE(allPagesRowOf(kAvionicsStack, group), nullptr);
    onSetting(group, [&](CMainAXODlg& dialog, LinkedVormel& library) {
        std::vector<int> showing;
        for (const CAXODialog* page : pagesOfProduct(dialog, library, kAvionicsStack)) {
            if (page->showsItem({CLASS_DIGITAL_CONTROL, BUTTON_430_530_PUSH_SQUELCH}))
                showing.push_back(page->getDialogId());
        }
        EXPECT_EQ(showing, std::vector<int>{kGpsPageOfThePushSquelch});
    });
}

}  // namespace
}  // namespace axo::testgui
