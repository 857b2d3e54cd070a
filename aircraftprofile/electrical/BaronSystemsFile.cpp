#include "aircraftprofile/electrical/BaronSystemsFile.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/AircraftSystemsReader.h"

namespace axo {

SystemsFileOutcome readBaronSystemsFile(AXOElecSysMgr& manager, const std::optional<std::string>& path,
                                        std::string& lastRead) {
    if (path && !lastRead.empty() && *path == lastRead) return SystemsFileOutcome::kAlreadyRead;
    if (path) {
        AircraftSystemsReader reader(baronNodeNames());
        if (reader.readFile(path->c_str(), manager) == kSystemsFileOk) {
            lastRead = *path;
            return SystemsFileOutcome::kRead;
        }
    }
    // Without a file of its own (none, unreadable or half read) the aircraft
    // flies the Baron network, not what an earlier aircraft's file linked;
    // and that earlier file is read again when its aircraft comes back.
    manager.buildNetwork();
    lastRead.clear();
    return SystemsFileOutcome::kRebuilt;
}

}  // namespace axo
