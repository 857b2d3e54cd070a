#pragma once
// The abstract manager of an aircraft's node array and its change-detection
// state. Its one virtual operation builds the network; each plug-in derives
// its manager and builds its own network with its own node numbering.
// Main thread only.

#include "simplugin/electrical/ElecNode.h"

#include <cstdint>
#include <memory>

namespace axo {

class ConfigurationFile;
class ElecItemModel;

// Results of the electrical model.
inline constexpr int kElecOk = 0;
inline constexpr int kElecNoItemModel = -1;
inline constexpr int kElecNoConfiguration = -2;
inline constexpr int kElecNoNodes = -3;      // Create with a count of 0 (or below)
inline constexpr int kElecWalkOver = -3;     // nextLoad: the walk is over, or a bad node
inline constexpr int kElecOutOfMemory = -4;
inline constexpr int kElecBadNode = -5;
inline constexpr int kElecLinkLoops = -6;    // the link would let a node feed itself

class AXOAircraftSysMgr {
public:
    AXOAircraftSysMgr();
    AXOAircraftSysMgr(const AXOAircraftSysMgr&) = delete;
    AXOAircraftSysMgr& operator=(const AXOAircraftSysMgr&) = delete;
    // Virtual: the plug-ins delete their own managers through this base.
    virtual ~AXOAircraftSysMgr();

    virtual int buildNetwork() = 0;

    int nodeCount() const { return nodeCount_; }
    // The node of a number; null for a bad node.
    const ElecNode* node(int number) const { return isNode(number) ? &nodes_[number] : nullptr; }

protected:
    // Whether a network needs the configuration to be built.
    enum class ConfigurationUse { kRequired, kUnused };

    // Create's checks and allocation (the caller logs its own entry line and
    // then builds): -1 no item model, -2 no configuration (only when the
    // network requires it), -3 a count of 0 or below, -4 out of memory (the
    // manager is then left without nodes).
    int allocate(ElecItemModel* items, ConfigurationFile* configuration, long count,
                 ConfigurationUse use = ConfigurationUse::kRequired);

    bool isNode(int number) const { return number >= 0 && number < nodeCount_; }
    int numberOf(const ElecNode* node) const { return static_cast<int>(node - nodes_.get()); }

    std::unique_ptr<ElecNode[]> nodes_;
    ElecItemModel* items_ = nullptr;
    ConfigurationFile* configuration_ = nullptr;
    int nodeCount_ = 0;
    std::unique_ptr<std::uint8_t[]> committedPowered_;
    std::unique_ptr<std::uint8_t[]> pendingPowered_;
    std::unique_ptr<std::uint8_t[]> committedSwitch_;
    std::uint8_t statesChanged_ = 0;
    std::uint64_t poweredQuery_ = 0;  // numbers the powered checks
};

}  // namespace axo
