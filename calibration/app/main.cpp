// Calimar: the calibration tool. With AXO_HID=emulated it runs on the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include <iostream>
#include <string>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialog.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidIOMgr.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/qt/QtToolkit.h"
#include "platform/hid/HidBackend.h"
#include "platform/paths/AxoFolder.h"
#include "platform/process/CommandLine.h"
#include "platform/process/StopSignals.h"
#include "platform/version/OwnFile.h"

namespace {

// The command line as one text: the arguments after the program name.
std::string commandLineOf(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

// Nothing, or the factory-defaults option as the whole command line.
bool takesArguments(axo::process::Arguments arguments) {
    return arguments.empty() || (arguments.size() == 1 && arguments[0] == axo::calimar::kFactoryDefaultsOption);
}

}  // namespace

int main(int argc, char** argv) {
    const axo::process::CommandLineForm form{"Calimar", "[-set_axo_factory_default_values]", takesArguments};
    if (const auto exit = axo::process::checkCommandLine(form, argc, argv, std::cout, std::cerr)) return *exit;
    if (const std::string problem = axo::gui::displayProblem(); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    // SIGTERM, SIGINT and SIGHUP close the dialog as its Quit does.
    axo::process::catchStopSignals();
    const std::unique_ptr<axo::demo::DemoCockpit> cockpit = axo::demo::plugInDemoCockpit();
    const std::string problems[] = {axo::paths::axoFolderProblem(), axo::hid::backendRefusal(),
                                    axo::demo::demoSettingProblem()};
    axo::CalimarLog::instance().open();
    axo::gui::QtToolkit toolkit;
    axo::HidIOMgr theHidIOMgr(axo::kLibraryConfiguration, axo::kCalibrationToolPidRanges);
    axo::calimar::CalimarDialog dialog(toolkit, theHidIOMgr, commandLineOf(argc, argv),
                                       axo::version::ownExecutable());
    dialog.initDialog();
    for (const std::string& problem : problems) dialog.showStartProblem(problem);
    dialog.run();
    return 0;
}
