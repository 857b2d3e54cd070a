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
//   seti:NAME:VALUE      set an integer dataref (as the simulator changes its own)
//   setf:NAME:VALUE      set a float dataref
//   setfa:NAME:V,V,...   set the first elements of a float-array dataref
//   awaiti:NAME:VALUE:N  run frames of 0.1 s, one at a time, until the integer
//                        dataref reads VALUE, at most N (1..10000); prints
//                        after how many, or that it did not
//   awaitf:NAME:VALUE:N  the same for a float dataref
//   operate:PID:CLASS:SELECTOR:ITEM:VALUE
//                        move an item of the loaded module's demo cockpit
//                        (the panel of product id PID, 0x for hex)
//   lamp:PID:CLASS:ITEM:VALUE
//                        wait, up to 5 s, until that panel received a command
//                        for the item with the value; prints seen or not seen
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
