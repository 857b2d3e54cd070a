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

// The program's exit status.
inline constexpr int kRan = 0;
inline constexpr int kNotStarted = 1;  // the plug-in could not be loaded or refused to start
inline constexpr int kBadStep = 2;     // refused before anything is loaded
inline constexpr int kWaitRanOut = 3;  // an await or a lamp step did not see its value (the rest still ran)

// Returns the program's exit status.
int runSession(Simulator& simulator, const std::string& pluginPath, const std::vector<std::string>& steps,
               std::ostream& out);

}  // namespace simhost
