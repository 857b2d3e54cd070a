// The pages the program opens on the library's own demo cockpit (real
// panels behind the emulated HID layer), in every setting, on real widgets
// offscreen: no tab opens blank.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/LibraryDemoCockpit.h"
#include "testgui/shell/main/QtEvents.h"
#include "testing/TempAxoDir.h"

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
        // The panels arrive one after another.
        EXPECT_TRUE(pumpUntil([&] {
            return devicesWithPages(dialog).size() == panelsOf(group) && !dialog.dialogMgr().pageWorkQueued();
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

}  // namespace
}  // namespace axo::testgui
