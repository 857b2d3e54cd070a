#include "simplugin/electrical/ElecNode.h"

#include <unordered_set>
#include <vector>

namespace axo {

std::uint8_t ElecNode::ownState() const { return stateCallback ? stateCallback(callbackArg) : switchOn; }

bool ElecNode::isPowered(std::uint64_t query) {
    if (unpoweredInQuery == query) return false;
    if (ownState() == 1) {
        // One list access per source tried (the first powered one ends the
        // check): this runs for every node on every flight-loop pass.
        for (int position = 1;; ++position) {
            ElecNode* source = sources.getAt(position);
            if (!source) {
                if (position == 1) return true;  // no sources at all
                break;
            }
            if (source->isPowered(query)) return true;
        }
    }
    unpoweredInQuery = query;
    return false;
}

bool ElecNode::feeds(const ElecNode& other) const {
    // Iterative, with each node visited once: a diamond-rich network must
    // not make the check exponential.
    std::vector<const ElecNode*> pending{this};
    std::unordered_set<const ElecNode*> seen{this};
    while (!pending.empty()) {
        const ElecNode* node = pending.back();
        pending.pop_back();
        const int count = node->loads.count();
        for (int position = 1; position <= count; ++position) {
            const ElecNode* load = node->loads.getAt(position);
            if (load == &other) return true;
            if (load && seen.insert(load).second) pending.push_back(load);
        }
    }
    return false;
}

ElecNode* ElecNode::nextLoad() {
    if (loadCursor == 0) {
        loadCursor = 1;
        return this;
    }
    for (; loadCursor <= loads.count(); ++loadCursor) {
        ElecNode* load = loads.getAt(loadCursor);
        if (ElecNode* next = load ? load->nextLoad() : nullptr) return next;
    }
    loadCursor = 0;
    return nullptr;
}

}  // namespace axo
