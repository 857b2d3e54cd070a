#pragma once
// The reader of an aircraft's systems file: an XML file whose
// "AXOAircraftSystems" root holds an "ElectricalSystem" element, inside
// which every element is named by a node and an element nested in another
// is fed by it. Made for one aircraft load and discarded afterwards.
//
//   <AXOAircraftSystems><ElectricalSystem>
//     <EITEM_SIM_PROG_POWER><EITEM_BATTERY_1><CB_EBUS1 initially="on">
//       <EITEM_MAIN_BUS_1/>
//     </CB_EBUS1></EITEM_BATTERY_1></EITEM_SIM_PROG_POWER>
//   </ElectricalSystem></AXOAircraftSystems>

#include "simplugin/electrical/ElecNodeNames.h"

#include <memory>
#include <map>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace axo {

class AXOElecSysMgr;

// Results of load and readElectricalSystem.
inline constexpr int kSystemsFileOk = 0;
inline constexpr int kSystemsFileNotLoaded = -1;       // cannot be read or parsed
inline constexpr int kSystemsFileParseError = -2;
inline constexpr int kSystemsFileOutOfMemory = -3;
inline constexpr int kSystemsFileNoRoot = -4;          // load: no "AXOAircraftSystems"
inline constexpr int kSystemsFileNothingLoaded = -4;   // read: load has not succeeded
inline constexpr int kSystemsFileNoElectricalSystem = -5;
inline constexpr int kSystemsFileLoop = -6;            // a node would feed itself
inline constexpr int kSystemsFileTooLarge = -7;        // more elements than kMaxElements
inline constexpr int kSystemsFileUnknownName = -8;
inline constexpr int kSystemsFileBadSwitch = -9;       // "initially" neither "on" nor "off"

class AircraftSystemsReader {
public:
    // Elements nested deeper than this are refused before parsing; a sound
    // file nests no deeper than its distinct node names.
    static constexpr int kMaxNesting = 512;
    // At most this many elements inside "ElectricalSystem": a whole network
    // of every node with two feeders each needs under 500, and the link
    // checks grow with the square of the links.
    static constexpr int kMaxElements = 1024;
    // The downstream walk visits a node once per path to it, which parallel
    // paths multiply: a network whose walk from any node would visit more
    // nodes than this is refused (the built-in ones stay under 1000).
    static constexpr long kMaxWalk = 100000;

    // `names`: the node names this plug-in's network accepts.
    explicit AircraftSystemsReader(const ElecNodeNames& names = universalNodeNames());
    ~AircraftSystemsReader();
    AircraftSystemsReader(const AircraftSystemsReader&) = delete;
    AircraftSystemsReader& operator=(const AircraftSystemsReader&) = delete;

    // Parses the file: 0 when the root element is found; -1 the file cannot
    // be read or parsed (also when nested too deeply; logged with the
    // reason, line and column), -3 out of memory, -4 no
    // "AXOAircraftSystems" (logged with what stands there instead).
    int load(const char* path);

    // Resets the manager's network and links it as the file says: 0; -4
    // nothing loaded and -5 no "ElectricalSystem" (network untouched); -8 an
    // unknown name or a node the manager lacks, -9 an "initially" other
    // than exactly "on" or "off", -6 a link that would let a node feed
    // itself (logged with both names), -7 more than kMaxElements elements
    // or a walk longer than kMaxWalk, -3 out of memory: the links made
    // before stay until the caller rebuilds. Each refusal is logged with
    // the element's line and column.
    int readElectricalSystem(AXOElecSysMgr& manager);

    // load, then readElectricalSystem; logs the file and its outcome: loaded
    // with its node count, no file there (-1), or not used with the first
    // failing result. Either plug-in flies its built-in network when the
    // file is not used, and the log says so.
    int readFile(const char* path, AXOElecSysMgr& manager);

private:
    int readChildren(const TiXmlElement& element, int parent, AXOElecSysMgr& manager);
    int link(AXOElecSysMgr& manager, const TiXmlElement& element, int node, int feeder) const;
    int refuseLoop(int node, int feeder, const TiXmlElement& element) const;
    int refuseSwitch(const TiXmlElement& element, const char* initially) const;
    int refuseChild(const TiXmlElement& parent, const TiXmlNode& child) const;
    int checkWalks(const AXOElecSysMgr& manager) const;
    void discard();

    ElecNodeNames names_;
    std::unique_ptr<TiXmlDocument> document_;
    TiXmlElement* root_ = nullptr;
    TiXmlElement* electricalSystem_ = nullptr;
    std::vector<int> path_;  // the nodes above the element being read
    int elementsRead_ = 0;
    std::map<int, const TiXmlElement*> nodesNamed_;  // the distinct nodes the file names, at their first place
};

}  // namespace axo
