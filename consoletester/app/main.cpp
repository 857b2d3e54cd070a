// Consolo: the console tester. With AXO_HID=emulated it runs on the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include <iostream>
#include <memory>
#include <string>

#include "consoletester/ConsoleTester.h"
#include "democockpit/DemoCockpit.h"
#include "platform/console/ConsoleInput.h"
#include "platform/hid/HidBackend.h"
#include "platform/paths/AxoFolder.h"
#include "platform/process/CommandLine.h"
#include "platform/process/StopSignals.h"

int main(int argc, char** argv) {
    const axo::process::CommandLineForm form{"Consolo", "", axo::process::takesNoArguments};
    if (const auto exit = axo::process::checkCommandLine(form, argc, argv, std::cout, std::cerr)) return *exit;
    // Taken first, while a closed standard input is still seen as closed.
    const std::shared_ptr<axo::console::ConsoleInput> input = axo::console::standardInput();
    // SIGTERM, SIGINT and SIGHUP end the input, so the tester leaves as its quit command does.
    axo::process::catchStopSignals();
    const std::unique_ptr<axo::demo::DemoCockpit> demo = axo::demo::plugInDemoCockpit();
    // An AXO_HID value that names no backend is refused rather than taken for real devices.
    if (const std::string refusal = axo::hid::backendRefusal(); !refusal.empty()) {
        std::cerr << "Consolo: " << refusal << ".\n";
        return axo::ConsoleTester::kExitFailure;
    }
    // Without a usable AXO folder the tester runs on, with no debug file.
    if (const std::string problem = axo::paths::axoFolderProblem(); !problem.empty())
        std::cerr << "Consolo: " << problem << ".\n";
    axo::ConsoleTester tester(input, std::cout);
    return tester.run();
}
