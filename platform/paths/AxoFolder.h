#pragma once
// Whether the AXO folder can hold the programs' logs and configuration.

#include <string>

namespace axo::paths {

// Empty when axoDir() is a folder this process can write (it is created when
// missing); otherwise one line naming the folder, where it came from
// (AXO_DIR or $HOME/AXO) and what is wrong, for a program to show once at
// start before it goes on without its log and configuration.
std::string axoFolderProblem();

}  // namespace axo::paths
