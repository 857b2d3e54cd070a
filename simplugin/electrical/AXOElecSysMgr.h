#pragma once
// The electrical network manager: every operation on the node graph and the
// universal plug-in's built-in networks. Nodes are addressed by number; a
// bad node (below 0 or not below nodeCount) is refused without effect.
//
// Over one flight-loop pass: any number of powerChanged and switchChanged
// queries, each comparing with the last commit, then one commitStates.
// Main thread only.

#include "simplugin/electrical/AXOAircraftSysMgr.h"
#include "simplugin/electrical/BuiltInNetworks.h"

#include <cstdint>
#include <vector>

namespace axo {

class SimDataInt;

class AXOElecSysMgr : public AXOAircraftSysMgr {
public:
    // Logs its entry, allocates `count` nodes and builds the network:
    // buildNetwork's result, or -1 to -4 (see allocate).
    int Create(ElecItemModel* items, ConfigurationFile* configuration, long count);

    // The network chosen by the items present on selectors 0 and 1; 0.
    int buildNetwork() override;

    // Every node unlinked, its walk cursors 0, its id its number and its
    // switch on; every committed and pending state 1. Bindings, callbacks
    // and failed flags stay.
    void resetNodes();

    // a is fed by b (addLoad: a feeds b): 0; -5 bad node; -6 when the link
    // would let a node feed itself (a self-link, or b already fed through
    // a); -4 out of memory. A refused link changes nothing.
    int addSource(int a, int b);
    int addLoad(int a, int b);

    // Attaches a failure binding; ignored for a bad node or a null binding.
    void addInfo(int node, SimDataInt* binding);
    // The node's next attached binding; null after the last (the walk then
    // starts over) and for a bad node.
    SimDataInt* nextInfo(int node);
    // The next node of the depth-first walk over the node and everything it
    // feeds, the node first; -3 when the walk is over (it then starts over)
    // and for a bad node. Run a walk to its end before starting another.
    int nextLoad(int node);
    // The node and everything it feeds, each once however many paths reach
    // it (the walk above repeats a shared node for every path, and a path's
    // depth for every step); empty for a bad node or when no room could be
    // had. Valid until the next call; leaves the walk cursors alone.
    const std::vector<int>& nodesBelow(int node);

    // The node's powered state into `powered`; true when it differs from the
    // committed one (then kept as pending). False for a bad node, `powered`
    // untouched.
    bool powerChanged(int node, std::uint8_t& powered);
    // The node's switch into `switchOn`; true when it differs from the
    // committed one. False for a bad node.
    bool switchChanged(int node, std::uint8_t& switchOn);
    // Makes the pending powered states and the current switches the
    // committed ones, on every call: a switch change is reported once.
    void commitStates();

    int setSwitchOn(int node);
    int setSwitchOff(int node);
    int setFailed(int node);
    int clearFailed(int node);
    std::uint8_t isFailed(int node) const;
    int setStateCallback(int node, ElecNode::StateCallback callback);
    int setStateCallbackArg(int node, void* argument);

protected:
    // Resets and makes the network's links; with `secondBattery` the
    // second-battery links and feeder are EITEM_BATTERY_2's.
    void buildBuiltIn(const BuiltInNetwork& network, bool secondBattery);

private:
    bool hasItem(std::uint8_t selector, std::uint16_t item) const;
    int setSwitch(int node, std::uint8_t on);
    int setFailedFlag(int node, std::uint8_t failed);

    std::uint64_t belowQuery_ = 0;  // numbers the nodesBelow walks
    std::vector<int> below_;        // nodesBelow's answer, kept for its room
};

}  // namespace axo
