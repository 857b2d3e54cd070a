/*
 * Supplies the names for the Baron node numbers by joining two tables: the first 101 breaker names
 * under their own ids, and the EITEM_* names shifted to start at 107.
 */
#include "aircraftprofile/electrical/BaronNodes.h"

#include "hidcore/names/ItemIds.h"

namespace axo {
namespace {

constexpr auto kBaronElecItems = elecItemNameEntries(kBaronFirstElecItemNode);

// These fail the build if the shared item lists change so that the fixed Baron numbers no longer
// fit.
static_assert(CB_GEN_RESET == kBaronBreakerCount - 1);
static_assert(kBaronElecItems.front().id == kBaronFirstElecItemNode);
static_assert(kBaronElecItems.back().id == kBaronNodeCount - 1);

}  // namespace

const ElecNodeNames& baronNodeNames() {
    // Built on the first call and shared by later ones.
    static const ElecNodeNames names{
        IdNameTable(breakerNameEntries().first(kBaronBreakerCount), kBaronBreakerCount),
        IdNameTable(kBaronElecItems, kElecItemCount)};
    return names;
}

}  // namespace axo
