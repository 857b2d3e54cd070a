#pragma once
// A scripted session of the simhost program: load one plug-in, start and
// enable it, run the script's steps, then disable, stop and unload it,
// printing what the simulator observed.
//
// The steps are listed by sessionHelp() (what `simhost --help` prints).

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

class Simulator;

// What the program does and every step it takes, one per line (after
// its usage line).
std::string_view sessionHelp();

// Returns the program's exit status: 0 when the session ran, 1 when the
// plug-in could not be loaded or refused to start, 2 for a bad step.
int runSession(Simulator& simulator, const std::string& pluginPath, const std::vector<std::string>& steps,
               std::ostream& out);

}  // namespace simhost
