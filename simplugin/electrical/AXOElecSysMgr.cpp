/*
 * Builds the electrical network as a graph of numbered nodes and answers the flight loop's
 * questions about it. Create allocates the nodes, and buildNetwork resets them and links them
 * through addSource, which keeps the graph free of loops and both ends of a link in step. Power
 * and switch queries compare a node with the committed arrays, which commitStates brings up to
 * date at the end of a pass.
 */
#include "simplugin/electrical/AXOElecSysMgr.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/ElecItemModel.h"
#include "simplugin/electrical/ElecNodeNames.h"

#include <cstddef>
#include <new>

namespace axo {

int AXOElecSysMgr::Create(ElecItemModel* items, ConfigurationFile* configuration, long count) {
    debugMessage("Enter AXOElecSysMgr::Create(%08zX, %08zX, %ld)", reinterpret_cast<std::size_t>(items),
                 reinterpret_cast<std::size_t>(configuration), count);
    const int result = allocate(items, configuration, count);
    return result == kElecOk ? buildNetwork() : result;
}

// Without an item model every item counts as absent, which leads buildNetwork to the general
// network with one battery.
bool AXOElecSysMgr::hasItem(std::uint8_t selector, std::uint16_t item) const {
    return items_ && items_->hasDigitalControl(selector, item);
}

// The first match decides, so the standby battery switch wins over the Caravan item. The reset
// comes first because buildBuiltIn only adds links and would otherwise stack them on those of an
// earlier build.
int AXOElecSysMgr::buildNetwork() {
    resetNodes();
    if (hasItem(0, SWITCH_STANDBY_BATTERY)) {
        buildBuiltIn(kC172Network, false);
    } else if (hasItem(0, STATUS_CARAVAN_MASTER_AVAIL)) {
        std::uint8_t position = 0;
        items_->getDigitalControlAsASwitch(0, STATUS_CARAVAN_MASTER_AVAIL, position);
        // At position 0 the nodes stay without links, and the result is still kElecOk.
        if (position != 0) buildBuiltIn(kCaravanNetwork, false);
    } else {
        buildBuiltIn(kGeneralNetwork, hasItem(1, SWITCH_BATTERY_MASTER));
    }
    return kElecOk;
}

void AXOElecSysMgr::buildBuiltIn(const BuiltInNetwork& network, bool secondBattery) {
    debugMessage("%s", network.logLine);
    // Stands in for kSecondBatteryFeeder below, so a link with that feeder hangs on battery 1 when
    // there is no second battery.
    const int secondFeeder = secondBattery ? EITEM_BATTERY_2 : EITEM_BATTERY_1;
    for (const ElecLink& link : network.links) {
        if (link.condition == LinkCondition::kSecondBattery && !secondBattery) continue;
        addSource(link.node, link.feeder == kSecondBatteryFeeder ? secondFeeder : link.feeder);
    }
    // Must follow resetNodes, which turns every switch on. The committed switch is still 1 here,
    // so switchChanged reports these nodes until the first commitStates.
    for (std::int16_t node : network.switchedOff) setSwitchOff(node);
}

void AXOElecSysMgr::resetNodes() {
    for (int number = 0; number < nodeCount_; ++number) {
        ElecNode& node = nodes_[number];
        node.sources.clear();
        node.loads.clear();
        node.sourceCursor = 0;
        node.loadCursor = 0;
        node.id = number;
        node.switchOn = 1;
        // Starting at 1 makes a node that turns out unpowered show up as a change in the first
        // powerChanged.
        committedPowered_[number] = 1;
        pendingPowered_[number] = 1;
        committedSwitch_[number] = 1;
    }
}

int AXOElecSysMgr::addSource(int a, int b) {
    if (!isNode(a) || !isNode(b)) return kElecBadNode;
    ElecNode& fed = nodes_[a];
    ElecNode& feeder = nodes_[b];
    try {
        // Asks whether a already feeds b, directly or through other nodes. If 1 feeds 2 and 2
        // feeds 3, addSource(1, 3) is refused, since 3 would then feed itself through 1.
        if (a == b || fed.feeds(feeder)) return kElecLinkLoops;
    } catch (const std::bad_alloc&) {  // the check's own bookkeeping
        return kElecOutOfMemory;
    }
    const int sources = fed.sources.count();
    // An append that returns the old count has added nothing.
    if (fed.sources.append(&feeder) == sources) return kElecOutOfMemory;
    const int loads = feeder.loads.count();
    if (feeder.loads.append(&fed) == loads) {  // no half links: the walks rely on both sides
        // List positions start at 1, so with 2 sources before the call the new one sits at 3.
        fed.sources.removeAt(sources + 1);
        return kElecOutOfMemory;
    }
    return kElecOk;
}

int AXOElecSysMgr::addLoad(int a, int b) { return addSource(b, a); }

void AXOElecSysMgr::addInfo(int node, SimDataInt* binding) {
    if (isNode(node) && binding) nodes_[node].infos.append(binding);
}

SimDataInt* AXOElecSysMgr::nextInfo(int node) {
    if (!isNode(node)) return nullptr;
    ElecNode& walked = nodes_[node];
    // The cursor moves before it reads, as positions start at 1. With two bindings the calls give
    // the first, the second, then null, and the cursor is back at 0.
    if (++walked.infoCursor <= walked.infos.count()) return walked.infos.getAt(walked.infoCursor);
    walked.infoCursor = 0;
    return nullptr;
}

int AXOElecSysMgr::nextLoad(int node) {
    if (!isNode(node)) return kElecWalkOver;
    const ElecNode* next = nodes_[node].nextLoad();
    return next ? numberOf(next) : kElecWalkOver;
}

// Marks each node with this walk's number, so no marks need clearing between walks. If 1 feeds 2
// and 3 and both feed 4, the answer is 1, 2, 3, 4: node 4 is added through 2 and passed over
// through 3.
const std::vector<int>& AXOElecSysMgr::nodesBelow(int node) {
    below_.clear();
    if (!isNode(node)) return below_;
    const std::uint64_t walk = ++belowQuery_;
    try {
        below_.push_back(node);
        nodes_[node].reachedInWalk = walk;
        // below_ is its own queue: every node reached is appended once.
        for (std::size_t next = 0; next < below_.size(); ++next) {
            const ElecNode& fed = nodes_[below_[next]];
            for (int position = 1; position <= fed.loads.count(); ++position) {
                ElecNode* load = fed.loads.getAt(position);
                if (!load || load->reachedInWalk == walk) continue;
                load->reachedInWalk = walk;
                below_.push_back(numberOf(load));
            }
        }
    } catch (const std::bad_alloc&) {
        // An empty answer rather than a partial one, which a caller could not tell from a complete
        // walk.
        below_.clear();
    }
    return below_;
}

// For a good node `powered` is filled even when the result is false. The committed state is not
// touched, so with 1 committed and the node unpowered, each call returns true until commitStates.
bool AXOElecSysMgr::powerChanged(int node, std::uint8_t& powered) {
    if (!isNode(node)) return false;
    powered = nodes_[node].isPowered(++poweredQuery_) ? 1 : 0;
    if (powered == committedPowered_[node]) return false;
    pendingPowered_[node] = powered;
    statesChanged_ = 1;
    return true;
}

bool AXOElecSysMgr::switchChanged(int node, std::uint8_t& switchOn) {
    if (!isNode(node)) return false;
    switchOn = nodes_[node].switchOn;
    return switchOn != committedSwitch_[node];
}

void AXOElecSysMgr::commitStates() {
    // The switch snapshot is refreshed on every pass, not only after a
    // powered change: otherwise a breaker pulled on an unpowered node would
    // be reported, and its failures applied, on every pass.
    statesChanged_ = 0;
    for (int number = 0; number < nodeCount_; ++number) {
        // A node that was not queried in this pass keeps its earlier pending state.
        committedPowered_[number] = pendingPowered_[number];
        committedSwitch_[number] = nodes_[number].switchOn;
    }
}

int AXOElecSysMgr::setSwitch(int node, std::uint8_t on) {
    if (!isNode(node)) return kElecBadNode;
    nodes_[node].switchOn = on;
    return kElecOk;
}

int AXOElecSysMgr::setSwitchOn(int node) { return setSwitch(node, 1); }
int AXOElecSysMgr::setSwitchOff(int node) { return setSwitch(node, 0); }

int AXOElecSysMgr::setFailedFlag(int node, std::uint8_t failed) {
    if (!isNode(node)) return kElecBadNode;
    nodes_[node].failed = failed;
    return kElecOk;
}

int AXOElecSysMgr::setFailed(int node) { return setFailedFlag(node, 1); }
int AXOElecSysMgr::clearFailed(int node) { return setFailedFlag(node, 0); }

// A bad node reads as 0, the same as a node that has not failed.
std::uint8_t AXOElecSysMgr::isFailed(int node) const { return isNode(node) ? nodes_[node].failed : 0; }

int AXOElecSysMgr::setStateCallback(int node, ElecNode::StateCallback callback) {
    if (!isNode(node)) return kElecBadNode;
    nodes_[node].stateCallback = callback;
    return kElecOk;
}

// The pointer is only stored; the caller keeps ownership of what it points to.
int AXOElecSysMgr::setStateCallbackArg(int node, void* argument) {
    if (!isNode(node)) return kElecBadNode;
    nodes_[node].callbackArg = argument;
    return kElecOk;
}

}  // namespace axo
