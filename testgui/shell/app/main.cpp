// Tolvane: the test GUI. With AXO_HID=emulated the library serves the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include <iostream>
#include <string>

#include "democockpit/DemoCockpit.h"
#include "hidlib/Vormel.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/qt/QtToolkit.h"
#include "platform/hid/HidBackend.h"
#include "platform/paths/AxoFolder.h"
#include "platform/process/CommandLine.h"
#include "platform/process/StopSignals.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"

int main(int argc, char** argv) {
    const axo::process::CommandLineForm form{"Tolvane", "", axo::process::takesNoArguments};
    if (const auto exit = axo::process::checkCommandLine(form, argc, argv, std::cout, std::cerr)) return *exit;
    if (const std::string problem = axo::gui::displayProblem(); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    // SIGTERM, SIGINT and SIGHUP close the dialog as the user's close does.
    axo::process::catchStopSignals();
    axo::hid::sharedBackend();  // the choice by AXO_HID, as the library makes it
    const std::string problems[] = {axo::paths::axoFolderProblem(), axo::hid::backendRefusal(),
                                    axo::demo::demoSettingProblem()};
    axo::gui::QtToolkit toolkit;
    axo::testgui::LinkedVormel library;
    axo::testgui::ItemModelRoutines routines;
    axo::testgui::CMainAXODlg dialog(
        toolkit, library, routines,
        {axo::version::ownExecutable(), axo::version::fileContaining(reinterpret_cast<const void*>(&OpenVormel))});
    dialog.start();
    for (const std::string& problem : problems) dialog.showStartProblem(problem);
    dialog.run();
    return 0;
}
