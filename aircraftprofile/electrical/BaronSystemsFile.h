#pragma once
// Reads an aircraft's systems file into the Baron network at a plane load.

#include <string>

namespace axo {

class AXOElecSysMgr;

enum class SystemsFileOutcome {
    kAlreadyRead,  // the path is the one last read successfully
    kNotLoaded,    // the file does not load: the network is unchanged
    kRebuilt,      // its electrical element cannot be read: the built-in network is back
    kRead,         // linked as the file says; the path is remembered
};

// `lastRead`: the path of the last file read successfully (empty at first).
SystemsFileOutcome readBaronSystemsFile(AXOElecSysMgr& manager, const std::string& path, std::string& lastRead);

}  // namespace axo
