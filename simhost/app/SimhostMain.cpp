// simhost PLUGIN.xpl [STEP...]: runs one plug-in in the test simulator (see
// simhost/Session.h for the steps) and prints what the simulator observed.

#include "simhost/Session.h"
#include "simhost/Simulator.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: simhost PLUGIN.xpl [STEP...]\n";
        return 2;
    }
    const std::vector<std::string> steps(argv + 2, argv + argc);
    return simhost::runSession(simhost::simulator(), argv[1], steps, std::cout);
}
