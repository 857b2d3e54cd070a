#pragma once
// Tests: the test simulator knowing the datarefs and commands that a binding
// table's Create rows find (both names of a version pair; int and float
// arrays of 8 elements), except the rows or names a test leaves out.

#include "simhost/Simulator.h"
#include "simplugin/catalogue/BindingCatalogue.h"

#include <functional>
#include <span>
#include <vector>

namespace axo::testing {

inline void preloadCreatedRows(simhost::Simulator& sim, std::span<const CatalogueRow> rows,
                               const std::function<bool(const CatalogueRow&, const char* name)>& leaveOut = {}) {
    for (const CatalogueRow& row : rows) {
        if (row.call != BindingCall::kCreate) continue;
        for (const char* name : {row.name, row.nameFrom}) {
            if (!name || (leaveOut && leaveOut(row, name))) continue;
            switch (row.bindingClass) {
            case BindingClass::kInt: sim.datarefs.addInt(name, 0); break;
            case BindingClass::kFloat: sim.datarefs.addFloat(name, 0); break;
            case BindingClass::kIntArray: sim.datarefs.addIntArray(name, std::vector<int>(8)); break;
            case BindingClass::kFloatArray: sim.datarefs.addFloatArray(name, std::vector<float>(8)); break;
            case BindingClass::kCommand: sim.commands.add(name); break;
            }
        }
    }
}

// Skelvin's catalogue, optionally without the GPS receiver-failure group's names.
inline void preloadCatalogue(simhost::Simulator& sim, bool withGpsReceiverFailures = true) {
    preloadCreatedRows(sim, kBindingCatalogue, [withGpsReceiverFailures](const CatalogueRow& row, const char*) {
        return !withGpsReceiverFailures && row.group != BindingGroup::kMandatory;
    });
}

}  // namespace axo::testing
