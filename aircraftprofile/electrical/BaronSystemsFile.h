#pragma once
// Reads an aircraft's systems file into the Baron network at a plane load.

#include <optional>
#include <string>

namespace axo {

class AXOElecSysMgr;

enum class SystemsFileOutcome {
    kAlreadyRead,  // the path is the one last read successfully
    kRebuilt,      // no file, or it does not read: the Baron network is back
    kRead,         // linked as the file says; the path is remembered
};

// `path`: the aircraft's systems file (none when no path can be formed);
// `lastRead`: the path of the last file read successfully (empty at first),
// forgotten when a read fails.
SystemsFileOutcome readBaronSystemsFile(AXOElecSysMgr& manager, const std::optional<std::string>& path,
                                        std::string& lastRead);

}  // namespace axo
