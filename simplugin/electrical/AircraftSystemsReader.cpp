#include "simplugin/electrical/AircraftSystemsReader.h"

#include "hidcore/base/AXODebug.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "hidcore/config/XmlText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <tinyxml.h>

namespace axo {
namespace {

// The file's text; nothing for what is not a readable plain file (a FIFO
// must not block the simulator's thread).
std::optional<std::string> readText(const char* path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return text;
}

// False only when nothing is at the path (a dangling link included); a
// path that cannot be looked at is there as far as the reader can tell, and
// its read says why it fails.
bool isThere(const char* path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found;
}

// " at line L, column C" of a node of the file.
std::string placeOf(const TiXmlNode& node) {
    return " at line " + std::to_string(node.Row()) + ", column " + std::to_string(node.Column());
}

// Why a file that parsed has no root "AXOAircraftSystems", and where.
std::string missingRoot(const TiXmlDocument& document, const std::string& text) {
    if (const TiXmlElement* other = document.FirstChildElement())
        return "the root element is \"" + other->ValueStr() + "\"" + placeOf(*other);
    const std::string cut = unfinishedEnd(text, AircraftSystemsReader::kMaxNesting);
    if (!cut.empty()) return cut;
    const auto [line, column] = lineAndColumn(text, text.size());
    return "the file holds no element up to its end at line " + std::to_string(line) + ", column " +
           std::to_string(column);
}

}  // namespace

AircraftSystemsReader::AircraftSystemsReader(const ElecNodeNames& names) : names_(names) {}
AircraftSystemsReader::~AircraftSystemsReader() = default;

void AircraftSystemsReader::discard() {
    root_ = electricalSystem_ = nullptr;
    document_.reset();
}

int AircraftSystemsReader::load(const char* path) {
    discard();
    if (!path) path = "";
    try {
        std::optional<std::string> text = readText(path);
        auto document = std::make_unique<TiXmlDocument>(path);
        std::optional<XmlRefusal> refusal;
        if (!text) refusal = XmlRefusal{"Failed to open file"};
        if (text && !refusal) refusal = parseXmlText(*document, *text, kMaxNesting);
        if (refusal) {
            debugMessage("Could not load '%s': '%s'.", path, refusal->text.c_str());
            return kSystemsFileNotLoaded;
        }
        TiXmlElement* root = document->FirstChildElement("AXOAircraftSystems");
        if (!root) {
            debugMessage("Could not get the AXOAircraftSystems element: %s.", missingRoot(*document, *text).c_str());
            return kSystemsFileNoRoot;
        }
        document_ = std::move(document);
        root_ = root;
    } catch (const std::bad_alloc&) {
        discard();
        return kSystemsFileOutOfMemory;
    }
    return kSystemsFileOk;
}

int AircraftSystemsReader::readElectricalSystem(AXOElecSysMgr& manager) {
    if (!root_) return kSystemsFileNothingLoaded;
    electricalSystem_ = root_->FirstChildElement("ElectricalSystem");
    if (!electricalSystem_) {
        debugMessage("Could not get the ElectricalSystem element inside AXOAircraftSystems%s.",
                     placeOf(*root_).c_str());
        return kSystemsFileNoElectricalSystem;
    }
    manager.resetNodes();
    path_.clear();
    nodesNamed_.clear();
    elementsRead_ = 0;
    try {
        const int result = readChildren(*electricalSystem_, -1, manager);
        return result == kSystemsFileOk ? checkWalks(manager) : result;
    } catch (const std::bad_alloc&) {
        return kSystemsFileOutOfMemory;
    }
}

// Each child is read depth first, then made fed by `parent` (-1: the
// "ElectricalSystem" element, which is no node) and switched as it says.
int AircraftSystemsReader::readChildren(const TiXmlElement& element, int parent, AXOElecSysMgr& manager) {
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        const TiXmlElement* nested = child->ToElement();
        int node = 0;
        if (!nested || !names_.nodeForName(nested->ValueStr(), node)) return refuseChild(element, *child);
        nodesNamed_.emplace(node, nested);
        if (++elementsRead_ > kMaxElements) {
            debugMessage("Too many elements in the ElectricalSystem element (more than %d): %s%s.", kMaxElements,
                         nested->Value(), placeOf(*nested).c_str());
            return kSystemsFileTooLarge;
        }
        const char* initially = nested->Attribute("initially");
        if (initially && std::strcmp(initially, "on") != 0 && std::strcmp(initially, "off") != 0)
            return refuseSwitch(*nested, initially);
        // A node nested inside itself would feed itself: refused before its
        // children are read, which also bounds this recursion.
        if (std::find(path_.begin(), path_.end(), node) != path_.end()) return refuseLoop(node, parent, *nested);
        path_.push_back(node);
        int result = readChildren(*nested, node, manager);
        path_.pop_back();
        if (result != kSystemsFileOk) return result;
        if (parent < 0) continue;
        if ((result = link(manager, *nested, node, parent)) != kSystemsFileOk) return result;
        if (initially && std::strcmp(initially, "on") == 0) manager.setSwitchOn(node);
        if (initially && std::strcmp(initially, "off") == 0) manager.setSwitchOff(node);
    }
    return kSystemsFileOk;
}

// A switch word other than exactly "on" or "off" is a typing fault that
// would silently fly the wrong switch: the file is refused.
int AircraftSystemsReader::refuseSwitch(const TiXmlElement& element, const char* initially) const {
    debugMessage("Dropped the electrical system: %s has initially=\"%s\"%s; only \"on\" or \"off\" is allowed.",
                 element.Value(), initially, placeOf(element).c_str());
    return kSystemsFileBadSwitch;
}

int AircraftSystemsReader::link(AXOElecSysMgr& manager, const TiXmlElement& element, int node, int feeder) const {
    switch (manager.addSource(node, feeder)) {
    case kElecOk:
        return kSystemsFileOk;
    case kElecLinkLoops:
        return refuseLoop(node, feeder, element);
    case kElecOutOfMemory:
        return kSystemsFileOutOfMemory;
    default:  // a name the manager's network has no node for
        debugMessage("Dropped the electrical system: this network has no node %s%s.", names_.nameOf(node).c_str(),
                     placeOf(element).c_str());
        return kSystemsFileUnknownName;
    }
}

// Only node elements may stand inside the electrical system: an unknown
// name, a comment or text drops the file, with where it stands.
int AircraftSystemsReader::refuseChild(const TiXmlElement& parent, const TiXmlNode& child) const {
    const char* what = child.ToElement() ? "the unknown element" : child.ToComment() ? "a comment" : "the text";
    debugMessage("Dropped the electrical system: %s \"%s\" inside %s at line %d, column %d.", what, child.Value(),
                 parent.Value(), child.Row(), child.Column());
    return kSystemsFileUnknownName;
}

// An aircraft without a file of its own is the usual case, not a fault: it
// is told apart from a file that is there and does not read.
int AircraftSystemsReader::readFile(const char* path, AXOElecSysMgr& manager) {
    if (!path) path = "";
    if (!isThere(path)) {
        discard();
        debugMessage("no systems file beside the aircraft: the built-in network is used (\"%s\" is not there).",
                     path);
        return kSystemsFileNotLoaded;
    }
    int result = load(path);
    if (result == kSystemsFileOk) result = readElectricalSystem(manager);
    if (result == kSystemsFileOk) {
        debugMessage("Systems file \"%s\" loaded with %d nodes.", path, static_cast<int>(nodesNamed_.size()));
    } else {
        debugMessage("Systems file \"%s\" not used (error %d): the built-in network is used.", path, result);
    }
    return result;
}

// Counts each node's walk (itself plus its loads' walks) once, saturating
// above the bound; the links are acyclic, so the recursion ends.
int AircraftSystemsReader::checkWalks(const AXOElecSysMgr& manager) const {
    std::vector<long> walks(static_cast<std::size_t>(manager.nodeCount()), 0);
    auto walkOf = [&](auto& self, const ElecNode& node, int number) -> long {
        long& walk = walks[static_cast<std::size_t>(number)];
        if (walk != 0) return walk;
        walk = 1;
        for (int position = 1; ElecNode* load = node.loads.getAt(position); ++position) {
            const int loadNumber = static_cast<int>(load - manager.node(0));
            walk = std::min(walk + self(self, *load, loadNumber), kMaxWalk + 1);
        }
        return walk;
    };
    for (int number = 0; number < manager.nodeCount(); ++number) {
        if (walkOf(walkOf, *manager.node(number), number) > kMaxWalk) {
            const auto named = nodesNamed_.find(number);
            debugMessage("Refused the electrical system: the walk below %s visits more than %ld nodes (first named%s).",
                         names_.nameOf(number).c_str(), kMaxWalk,
                         named == nodesNamed_.end() ? "" : placeOf(*named->second).c_str());
            return kSystemsFileTooLarge;
        }
    }
    return kSystemsFileOk;
}

int AircraftSystemsReader::refuseLoop(int node, int feeder, const TiXmlElement& element) const {
    debugMessage("Refused the electrical link: %s cannot be fed by %s, which it feeds already (%s%s).",
                 names_.nameOf(node).c_str(), names_.nameOf(feeder).c_str(), element.Value(),
                 placeOf(element).c_str());
    return kSystemsFileLoop;
}

}  // namespace axo
