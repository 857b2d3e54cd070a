#pragma once
// Whether the AXO folder can hold the programs' logs and configuration.

#include "platform/paths/Paths.h"

#include <string>

namespace axo::paths {

// Empty when axoDir() is a folder this process can write (it is created when
// missing), found through AXO_DIR or a home folder; otherwise one line naming
// the folder, where it came from and what is wrong, for a program to show
// once at start before it goes on without its log and configuration. The
// last resort, the current folder, is named even when it can be written.
std::string axoFolderProblem();
// The same for a given choice.
std::string axoFolderProblem(const AxoFolderChoice& choice);

}  // namespace axo::paths
