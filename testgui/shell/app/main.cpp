// Tolvane: the test GUI. With AXO_HID=emulated the library serves the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include "hidlib/Vormel.h"
#include "platform/gui/qt/QtToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"

int main() {
    axo::gui::QtToolkit toolkit;
    axo::testgui::LinkedVormel library;
    axo::testgui::ItemModelRoutines routines;
    axo::testgui::CMainAXODlg dialog(
        toolkit, library, routines,
        {axo::version::ownExecutable(), axo::version::fileContaining(reinterpret_cast<const void*>(&OpenVormel))});
    dialog.start();
    dialog.run();
    return 0;
}
