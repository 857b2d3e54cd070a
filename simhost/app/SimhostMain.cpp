// simhost [--objects FILE] PLUGIN.xpl [STEP...]: runs one plug-in in the
// test simulator (`simhost --help` lists the steps) and prints what the
// simulator observed. FILE lists the simulator's own datarefs and commands
// (simhost/SimulatorObjects.h).

#include "platform/paths/AxoFolder.h"
#include "simhost/Session.h"
#include "simhost/Simulator.h"
#include "simhost/SimulatorObjects.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << simhost::sessionHelp();
        return 0;
    }
    int first = 1;
    if (argc >= 3 && std::string(argv[1]) == "--objects") {
        std::ifstream file(argv[2]);
        std::string error;
        if (!file || simhost::loadSimulatorObjects(simhost::simulator(), file, error) < 0) {
            std::cerr << "simhost: cannot read the objects in " << argv[2] << " " << error << "\n";
            return 2;
        }
        first = 3;
    }
    if (argc < first + 1) {
        std::cerr << simhost::sessionHelp();
        return 2;
    }
    // The plug-in then runs without its log and configuration.
    if (const std::string problem = axo::paths::axoFolderProblem(); !problem.empty())
        std::cerr << "simhost: " << problem << ".\n";
    const std::vector<std::string> steps(argv + first + 1, argv + argc);
    return simhost::runSession(simhost::simulator(), argv[first], steps, std::cout);
}
