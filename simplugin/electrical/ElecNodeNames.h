#pragma once
// The node names of an electrical network: the CB_* breaker names (node =
// breaker item id) and the EITEM_* names of the buses, batteries, alternators
// and the simulator's power. Each plug-in numbers its own network, so the
// names a manager or a systems file uses come as tables, not as constants.

#include "hidcore/names/IdNameTable.h"
#include "simplugin/electrical/ElecItemNodeList.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace axo {

#define AXO_ELEC_NODE_ENUMERATOR(name, node) name = node,
enum ElecItemNode : int { AXO_ELEC_ITEM_NODES(AXO_ELEC_NODE_ENUMERATOR) };
#undef AXO_ELEC_NODE_ENUMERATOR

inline constexpr int kElecItemCount = 61;
inline constexpr int kFirstElecItemNode = EITEM_MAIN_BUS_1;
// The universal plug-in's network: breakers 0-183, then the EITEM_* block.
inline constexpr int kUniversalNodeCount = EITEM_SIM_PROG_POWER + 1;
// The breakers a universal systems file may name: ids 0 to 147.
inline constexpr int kUniversalFileBreakerCount = 148;

// The EITEM_* names in list order, numbered from firstNode.
constexpr std::array<IdName, kElecItemCount> elecItemNameEntries(int firstNode) {
    std::array<IdName, kElecItemCount> entries{};
    int index = 0;
#define AXO_ELEC_NAME_ENTRY(name, node) entries[index++] = {firstNode + (node - kFirstElecItemNode), #name};
    AXO_ELEC_ITEM_NODES(AXO_ELEC_NAME_ENTRY)
#undef AXO_ELEC_NAME_ENTRY
    return entries;
}

// Every CB_* name with its item id, in id order (index = id).
std::span<const IdName> breakerNameEntries();

// The names one network accepts, with their node numbers.
struct ElecNodeNames {
    IdNameTable breakers;
    IdNameTable elecItems;

    // Looks the breakers up first, then the EITEM_* names; exact match.
    bool nodeForName(std::string_view name, int& node) const;
    // The node's name, or its number when neither table names it.
    std::string nameOf(int node) const;
};

// The universal plug-in's names: CB_* 0-147 and EITEM_* 184-244.
const ElecNodeNames& universalNodeNames();

}  // namespace axo
