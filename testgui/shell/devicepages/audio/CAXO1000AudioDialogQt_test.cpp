// The demo cockpit's audio panel on real widgets (offscreen), with the
// model's routines: a click on a key lamp lights it, Reset darkens it.

#include <gtest/gtest.h>

#include <QTest>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/LampWidget.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// The key's item is the program's: an earlier test may have left it held,
// and a held key shows over its lamp.
void releaseCom1MicKey() {
    ScriptedVormel released;
    released.setSwitch(0, BUTTON_AUD_COM1_MIC, 0);
    released.markChanged(CLASS_DIGITAL_CONTROL, 0, BUTTON_AUD_COM1_MIC);
    buttonAudCom1Mic.poll(released);
}

TEST(AudioPageQt, DemoAudioPanelLampsAndReset) {
    releaseCom1MicKey();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    OutputState outputs;
    ItemModelRoutines routines(outputs);
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        dialog.pacer().stop();  // no tick repaints between the clicks
        CAXODialog* page = nullptr;
        for (const auto& held : dialog.dialogMgr().pages()) {
            if (held->getDialogId() == 161) page = held.get();
        }
        ASSERT_NE(page, nullptr);
        auto& window = dynamic_cast<gui::QtWindow&>(*page->window());
        auto click = [&](int id) {
            QWidget* widget = window.controlWidget(id);
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        };
        auto* lamp = dynamic_cast<gui::LampWidget*>(window.controlWidget(1264));
        ASSERT_NE(lamp, nullptr);

        click(IDC_AUDIO_RESET);
        EXPECT_EQ(lamp->colour(), offGrey);
        click(1264);
        EXPECT_EQ(lamp->colour(), green);
        EXPECT_EQ(window.text(1264), "C1Mic");
        click(IDC_AUDIO_RESET);
        EXPECT_EQ(lamp->colour(), offGrey);
        EXPECT_TRUE(window.isEnabled(IDC_AUDIO_AUTO));
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
