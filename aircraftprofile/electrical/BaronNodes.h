#pragma once
// The Baron G58 node numbering: the breakers CB_NONE to CB_GEN_RESET are
// nodes 0-100 (node = breaker item id), 101-106 are unnamed, and the
// EITEM_* block of the shared list is moved to 107-167.

#include "simplugin/electrical/ElecNodeNames.h"

namespace axo {

inline constexpr int kBaronNodeCount = 168;
inline constexpr int kBaronBreakerCount = 101;  // CB_NONE .. CB_GEN_RESET
inline constexpr int kBaronFirstElecItemNode = 107;

// The Baron node of an EITEM_* name of the shared list.
constexpr int baronNode(ElecItemNode node) { return node - kFirstElecItemNode + kBaronFirstElecItemNode; }

static_assert(baronNode(EITEM_SIM_PROG_POWER) == kBaronNodeCount - 1);

// The names a Baron systems file may use, with these numbers.
const ElecNodeNames& baronNodeNames();

}  // namespace axo
