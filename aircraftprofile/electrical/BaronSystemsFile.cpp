#include "aircraftprofile/electrical/BaronSystemsFile.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/AircraftSystemsReader.h"

namespace axo {

SystemsFileOutcome readBaronSystemsFile(AXOElecSysMgr& manager, const std::string& path, std::string& lastRead) {
    if (!lastRead.empty() && path == lastRead) return SystemsFileOutcome::kAlreadyRead;
    AircraftSystemsReader reader(baronNodeNames());
    if (reader.load(path.c_str()) != kSystemsFileOk) return SystemsFileOutcome::kNotLoaded;
    if (reader.readElectricalSystem(manager) != kSystemsFileOk) {
        // A half-read file (unknown name, a loop, too large) must not stay linked.
        manager.buildNetwork();
        return SystemsFileOutcome::kRebuilt;
    }
    lastRead = path;
    return SystemsFileOutcome::kRead;
}

}  // namespace axo
