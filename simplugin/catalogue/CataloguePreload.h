#pragma once
// Tests: gives the test simulator every dataref and command the catalogue
// finds (int arrays and float arrays of 8 elements), optionally without the
// GPS receiver-failure group's.

#include "simhost/Simulator.h"
#include "simplugin/catalogue/BindingCatalogue.h"

#include <vector>

namespace axo::testing {

inline void preloadCatalogue(simhost::Simulator& sim, bool withGpsReceiverFailures = true) {
    for (const CatalogueRow& row : kBindingCatalogue) {
        if (row.call != BindingCall::kCreate) continue;
        if (!withGpsReceiverFailures && row.group != BindingGroup::kMandatory) continue;
        for (const char* name : {row.name, row.nameFrom}) {
            if (!name) continue;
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

}  // namespace axo::testing
