#pragma once
// A scripted session of the simhost program: load one plug-in, start and
// enable it, run the script's steps, then disable, stop and unload it,
// printing what the simulator observed.
//
// Steps:
//   message:N            send message N (parameter 0) to the plug-in
//   frames:N:SECONDS     run N frames of SECONDS each
//   choose:MENU|ITEM...  choose a menu item by its path
//   menus                print the plug-ins menu
//   geti:NAME            print an integer dataref
//   getf:NAME            print a float dataref
//   seti:NAME=VALUE      write an integer dataref as the simulator does
//   setf:NAME=VALUE      write a float dataref as the simulator does
//   aircraft:FILE|PATH   set the user's aircraft

#include <iosfwd>
#include <string>
#include <vector>

namespace simhost {

class Simulator;

// Returns the program's exit status: 0 when the session ran, 1 when the
// plug-in could not be loaded or refused to start, 2 for a bad step.
int runSession(Simulator& simulator, const std::string& pluginPath, const std::vector<std::string>& steps,
               std::ostream& out);

}  // namespace simhost
