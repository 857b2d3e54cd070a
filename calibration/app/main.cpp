// Calimar: the calibration tool. With AXO_HID=emulated it runs on the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include <string>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialog.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidIOMgr.h"
#include "platform/gui/qt/QtToolkit.h"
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

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<axo::demo::DemoCockpit> cockpit = axo::demo::plugInDemoCockpit();
    axo::CalimarLog::instance().open();
    axo::gui::QtToolkit toolkit;
    axo::HidIOMgr theHidIOMgr(axo::kLibraryConfiguration, axo::kCalibrationToolPidRanges);
    axo::calimar::CalimarDialog dialog(toolkit, theHidIOMgr, commandLineOf(argc, argv),
                                       axo::version::ownExecutable());
    dialog.initDialog();
    dialog.run();
    return 0;
}
