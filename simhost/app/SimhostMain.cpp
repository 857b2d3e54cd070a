// simhost [--objects FILE] PLUGIN.xpl [STEP...]: runs one plug-in in the
// test simulator (`simhost --help` lists the steps) and prints what the
// simulator observed. FILE lists the simulator's own datarefs and commands
// (simhost/SimulatorObjects.h).

#include "platform/paths/AxoFolder.h"
#include "platform/process/CommandLine.h"
#include "platform/process/StopSignals.h"
#include "simhost/Session.h"
#include "simhost/Simulator.h"
#include "simhost/SimulatorObjects.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

// [--objects FILE] PLUGIN.xpl [STEP...]: a plug-in that looks like an option
// is an option simhost does not take.
bool takesArguments(axo::process::Arguments arguments) {
    const std::size_t plugin = !arguments.empty() && arguments[0] == "--objects" ? 2 : 0;
    return arguments.size() > plugin && !arguments[plugin].starts_with('-');
}

}  // namespace

int main(int argc, char** argv) {
    const axo::process::CommandLineForm form{"simhost", "[--objects FILE] PLUGIN.xpl [STEP...]", takesArguments,
                                             simhost::sessionHelp(), true};
    if (const auto exit = axo::process::checkCommandLine(form, argc, argv, std::cout, std::cerr)) return *exit;
    int first = 1;
    if (std::string(argv[1]) == "--objects") {
        std::ifstream file(argv[2]);
        std::string error;
        if (!file || simhost::loadSimulatorObjects(simhost::simulator(), file, error) < 0) {
            std::cerr << "simhost: cannot read the objects in " << argv[2] << " " << error << "\n";
            return 2;
        }
        first = 3;
    }
    // The plug-in then runs without its log and configuration.
    if (const std::string problem = axo::paths::axoFolderProblem(); !problem.empty())
        std::cerr << "simhost: " << problem << ".\n";
    // SIGTERM, SIGINT and SIGHUP end the steps; the plug-in is then disabled, stopped and unloaded as at the end.
    axo::process::catchStopSignals();
    simhost::simulator().stopRequested = [] { return axo::process::stopSignal() != 0; };
    const std::vector<std::string> steps(argv + first + 1, argv + argc);
    return simhost::runSession(simhost::simulator(), argv[first], steps, std::cout);
}
