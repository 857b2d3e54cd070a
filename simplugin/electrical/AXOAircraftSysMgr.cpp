/*
 * Checks the arguments and allocates the node array with its three parallel state arrays, all of
 * the same length and indexed by node number. It makes no links; a derived manager does that in
 * buildNetwork afterwards.
 */
#include "simplugin/electrical/AXOAircraftSysMgr.h"

#include <climits>
#include <new>

namespace axo {

AXOAircraftSysMgr::AXOAircraftSysMgr() = default;
AXOAircraftSysMgr::~AXOAircraftSysMgr() = default;

int AXOAircraftSysMgr::allocate(ElecItemModel* items, ConfigurationFile* configuration, long count,
                                ConfigurationUse use) {
    if (!items) return kElecNoItemModel;
    if (!configuration && use == ConfigurationUse::kRequired) return kElecNoConfiguration;
    if (count <= 0) return kElecNoNodes;
    // Refused arguments have returned by now and left the earlier network whole. From here on the
    // old one is gone, and with a count of 0 isNode refuses every number.
    nodes_.reset();
    committedPowered_.reset();
    pendingPowered_.reset();
    committedSwitch_.reset();
    nodeCount_ = 0;
    if (count > INT_MAX) return kElecOutOfMemory;  // nodes are numbered by int
    // The members are set only once all four allocations have succeeded, so a throw leaves them
    // null.
    try {
        auto nodes = std::make_unique<ElecNode[]>(static_cast<std::size_t>(count));
        auto committedPowered = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count));
        auto pendingPowered = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count));
        auto committedSwitch = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count));
        nodes_ = std::move(nodes);
        committedPowered_ = std::move(committedPowered);
        pendingPowered_ = std::move(pendingPowered);
        committedSwitch_ = std::move(committedSwitch);
    } catch (const std::bad_alloc&) {  // what was allocated is freed on the way out
        return kElecOutOfMemory;
    }
    items_ = items;
    configuration_ = configuration;
    nodeCount_ = static_cast<int>(count);
    statesChanged_ = 0;
    return kElecOk;
}

}  // namespace axo
