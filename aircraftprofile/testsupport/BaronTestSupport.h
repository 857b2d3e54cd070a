#pragma once
// Test helper: the test simulator knowing every dataref and command the
// Baron table finds (both names of a version pair), except those named.

#include "aircraftprofile/bindings/BaronBindingTable.h"
#include "simplugin/testsupport/CataloguePreload.h"

#include <set>
#include <string>

namespace axo::testing {

inline void preloadBaronSimulator(simhost::Simulator& sim, const std::set<std::string>& missing = {}) {
    preloadCreatedRows(sim, kBaronBindingTable, [&missing](const CatalogueRow&, const char* name) { return missing.contains(name); });
}

}  // namespace axo::testing
