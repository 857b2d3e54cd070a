/*
 * Builds the breaker and EITEM_* name lists at compile time from macro lists and converts between
 * names and node numbers at run time. Static assertions check the numbering first, because the
 * tables are cut and offset by position. Both lookups ask the breaker table, then the item table.
 */
#include "simplugin/electrical/ElecNodeNames.h"

#include "hidcore/names/ItemIdLists.h"

namespace axo {
namespace {

#define AXO_BREAKER_NAME_ENTRY(name, id) {id, #name},
constexpr IdName kBreakerNameEntries[] = {AXO_CIRCUIT_BREAKER_IDS(AXO_BREAKER_NAME_ENTRY)};
#undef AXO_BREAKER_NAME_ENTRY

constexpr auto kUniversalElecItems = elecItemNameEntries(kFirstElecItemNode);

template <std::size_t N>
constexpr bool numberedByPosition(const IdName (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (entries[i].id != static_cast<int>(i)) return false;
    return true;
}

constexpr bool contiguousFrom(const std::array<IdName, kElecItemCount>& entries, int first) {
    for (int i = 0; i < kElecItemCount; ++i)
        if (entries[i].id != first + i) return false;
    return true;
}

// Breaker nodes are addressed by item id, so the list must have no gaps.
static_assert(numberedByPosition(kBreakerNameEntries));
// The universal table takes the first 148 entries, which are ids 0 to 147 only because each index
// equals its id.
static_assert(std::size(kBreakerNameEntries) > kUniversalFileBreakerCount);
// The EITEM_* block: 61 consecutive nodes, the simulator's power last.
static_assert(contiguousFrom(kUniversalElecItems, kFirstElecItemNode));
static_assert(EITEM_SIM_PROG_POWER - kFirstElecItemNode + 1 == kElecItemCount);
static_assert(kUniversalNodeCount == 245);

}  // namespace

std::span<const IdName> breakerNameEntries() { return kBreakerNameEntries; }

// The lookup works on a local id, so node keeps its old value when neither table knows the name.
bool ElecNodeNames::nodeForName(std::string_view name, int& node) const {
    std::int32_t id = 0;
    if (!breakers.idForName(id, name) && !elecItems.idForName(id, name)) return false;
    node = id;
    return true;
}

std::string ElecNodeNames::nameOf(int node) const {
    const char* name = nullptr;
    if (breakers.nameForId(node, name) || elecItems.nameForId(node, name)) return name;
    return std::to_string(node);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const ElecNodeNames& universalNodeNames() {
    static const ElecNodeNames names{
        IdNameTable(breakerNameEntries().first(kUniversalFileBreakerCount), kUniversalFileBreakerCount),
        IdNameTable(kUniversalElecItems, kElecItemCount)};
    return names;
}

}  // namespace axo
