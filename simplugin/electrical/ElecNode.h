#pragma once
// One node of the electrical network: a breaker, bus, battery, alternator or
// the simulator's own power. A plain record owned by the manager's node
// array; the links point into that array.

#include "simplugin/electrical/ElecLinks.h"

#include <cstdint>

namespace axo {

class SimDataInt;

struct ElecNode {
    using StateCallback = std::uint8_t (*)(void* argument);

    ElecLinks<ElecNode*> sources;  // the nodes that feed this one, in link order
    ElecLinks<ElecNode*> loads;    // the nodes this one feeds, in link order
    ElecLinks<SimDataInt*> infos;  // attached failure bindings, neither read nor freed here
    int sourceCursor = 0;
    int loadCursor = 0;
    int infoCursor = 0;
    StateCallback stateCallback = nullptr;  // when set, replaces the switch
    void* callbackArg = nullptr;
    std::uint8_t switchOn = 0;
    std::uint8_t failed = 0;  // kept for the flight loop; not part of the powered rule
    int id = 0;
    std::uint64_t unpoweredInQuery = 0;  // the last check that found this node unpowered
    std::uint64_t reachedInWalk = 0;     // the last nodesBelow walk that reached this node

    // The callback's answer when one is set, else the switch.
    std::uint8_t ownState() const;
    // Own state exactly 1 and no sources or a powered one, recursively; the
    // network is kept acyclic, so the recursion ends. `query` numbers the
    // check (never 0, new for each): a node found unpowered is not checked
    // again within it, so shared feeders cost once, not once per path.
    bool isPowered(std::uint64_t query);
    // True when this node feeds `other`, directly or further down.
    bool feeds(const ElecNode& other) const;
    // The next node of the depth-first walk over this node and everything it
    // feeds (this node first); null when the walk is over, which restarts it.
    ElecNode* nextLoad();
};

}  // namespace axo
