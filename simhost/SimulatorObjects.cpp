/*
 * Fills a simulator's dataref and command stores from a text stream. The loader walks the lines
 * and counts the objects, while a helper splits one line into words and tells whether it was
 * understood. The first line refused ends the load.
 */
#include "simhost/SimulatorObjects.h"

#include "simhost/Simulator.h"

#include <istream>
#include <sstream>
#include <vector>

namespace simhost {

namespace {

bool addObject(Simulator& simulator, const std::string& line) {
    std::istringstream words(line);
    std::string kind, name;
    if (!(words >> kind >> name)) return false;
    if (kind == "int") simulator.datarefs.addInt(name, 0);
    else if (kind == "float") simulator.datarefs.addFloat(name, 0.0f);
    else if (kind == "command") simulator.commands.add(name);
    else if (kind == "intarray" || kind == "floatarray") {
        int count = 0;
        // A count that is absent, not a number or outside 1 to 1024 fails before an array is made.
        if (!(words >> count) || count < 1 || count > kMaxObjectArray) return false;
        if (kind == "intarray") simulator.datarefs.addIntArray(name, std::vector<int>(count));
        else simulator.datarefs.addFloatArray(name, std::vector<float>(count));
    } else {
        return false;
    }
    std::string rest;
    return !(words >> rest);
}

}  // namespace

int loadSimulatorObjects(Simulator& simulator, std::istream& in, std::string& error) {
    int added = 0;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Skipped lines count too, so the number in the error is the one an editor shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (!addObject(simulator, line)) {
            error = "line " + std::to_string(number) + ": \"" + line + "\"";
            return -1;
        }
        ++added;
    }
    return added;
}

}  // namespace simhost
