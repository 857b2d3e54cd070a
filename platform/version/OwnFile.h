#pragma once
// Finding the file that a piece of running code was loaded from.

#include <filesystem>

namespace axo::version {

// The running program's own file; empty when it cannot be found.
std::filesystem::path ownExecutable();

// The file (program or shared object) whose loaded image holds `address`;
// empty when the address lies in no loaded file.
std::filesystem::path fileContaining(const void* address);

}  // namespace axo::version
