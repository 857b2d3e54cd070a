#pragma once
// The simulator's own datarefs and commands, read from a text file, so that
// a plug-in that finds them by name can run in the host. One object a line:
//   int NAME | float NAME | intarray NAME COUNT | floatarray NAME COUNT | command NAME
// Values start at 0. Empty lines and lines starting with '#' are skipped.

#include <iosfwd>
#include <string>

namespace simhost {

class Simulator;

// The most elements an array of the file may have.
inline constexpr int kMaxObjectArray = 1024;

// The number of objects added, or -1 (with `error` saying where) for a
// line it does not understand; the objects before it stay added.
int loadSimulatorObjects(Simulator& simulator, std::istream& in, std::string& error);

}  // namespace simhost
