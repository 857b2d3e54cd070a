#pragma once
// The Baron G58 electrical network: 168 nodes in the Baron numbering
// (BaronNodes.h) and its fixed feeder links. The network reads neither the
// item model nor the configuration, so Create does without a configuration.
// Main thread only.

#include "simplugin/electrical/AXOElecSysMgr.h"

namespace axo {

class BaronElecSysMgr : public AXOElecSysMgr {
public:
    // Logs its entry, allocates `count` nodes and builds the network: 0, or
    // -1 no item model, -3 a count of 0 or below, -4 out of memory.
    int Create(ElecItemModel* devices, ConfigurationFile* config, long count);

    // Every node reset, then the Baron links in their fixed order; 0.
    int buildNetwork() override;
};

// The Baron links, in link order (node fed by feeder).
const BuiltInNetwork& baronNetwork();

}  // namespace axo
