// The pages the program opens on the library's own demo cockpit (real
// panels behind the emulated HID layer), in every setting, on real widgets
// offscreen: no tab opens blank, a lamp's caption of two lines shows both,
// and the outside-air panel's encoder stands on its page and follows a turn
// there, beside buttons that keep their captions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/LampWidget.h"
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

TEST(DemoCockpitPages, NoTabOpensBlankInAnySetting) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        onSetting(group, [](CMainAXODlg& dialog, LinkedVormel& library) {
            for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
                auto* window = dynamic_cast<gui::QtWindow*>(page->window());
                ASSERT_NE(window, nullptr);
                const auto widgets = window->widget()->findChildren<QWidget*>();
                EXPECT_FALSE(widgets.isEmpty()) << "page " << page->getDialogId() << " of panel 0x" << std::hex
                                                << library.GetPid(page->deviceIndices().empty() ? -1 : page->deviceIndices().front());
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

TEST(DemoCockpitPages, ALampCaptionOfTwoLinesShowsBothOnEveryPage) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        onSetting(group, [](CMainAXODlg& dialog, LinkedVormel&) {
            auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
            window.show();
            window.widget()->resize(1366, 768);
            int wrapped = 0;
            for (int tab = 0; CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
                window.setCurrentTab(IDC_TABS, tab);
                dialog.dialogMgr().onTabChange();
                QCoreApplication::processEvents();
                auto* pageWindow = dynamic_cast<gui::QtWindow*>(page->window());
                ASSERT_NE(pageWindow, nullptr);
                // (LampWidget has no meta-object of its own: findChildren cannot pick it out.)
                for (const QWidget* child : pageWindow->widget()->findChildren<QWidget*>()) {
                    const auto* lamp = dynamic_cast<const gui::LampWidget*>(child);
                    if (!lamp || !captionWraps(*lamp)) continue;
                    ++wrapped;
                    EXPECT_GE(lamp->height(), 2 * lamp->fontMetrics().lineSpacing())
                        << "page " << page->getDialogId() << ": \"" << lamp->caption().toStdString() << "\" in "
                        << lamp->width() << " x " << lamp->height();
                }
            }
            EXPECT_GT(wrapped, 0);
        });
    }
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

}  // namespace
}  // namespace axo::testgui
