#pragma once
// Plovane's binding objects (one per row of its binding table) and the
// failure datarefs the start routine attaches to the Baron network's nodes.

#include "aircraftprofile/bindings/BaronBindingTable.h"
#include "simplugin/catalogue/CatalogueObjectSet.h"

namespace axo {

class AXOElecSysMgr;

using BaronBindings = CatalogueObjectSet<kBaronBindingTable>;

// One attachment: the object of the `occurrence`-th row binding `name`.
struct FailureAttachment {
    int node;
    const char* name;
    int occurrence;
};

inline constexpr int kBaronFailureNodeCount = 49;
inline constexpr int kBaronFailureAttachmentCount = 64;

// The attachments in attach order.
std::span<const FailureAttachment> baronFailureAttachments();

// Attaches every failure object to its node, before the objects are bound.
void attachFailureDatarefs(AXOElecSysMgr& network, BaronBindings& bindings);

}  // namespace axo
