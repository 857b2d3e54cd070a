#pragma once
// Writes the simulator's own datarefs and commands that a binding table's
// Create rows find, in the simhost objects format (simhost/SimulatorObjects.h),
// each under every name it has, so that the simhost program can run the
// plug-in of that table.

#include "simplugin/catalogue/BindingCatalogue.h"

#include <cstdio>
#include <functional>
#include <span>

namespace axo {

inline void printSimulatorObjects(std::span<const CatalogueRow> rows,
                                  const std::function<bool(const CatalogueRow&)>& wanted = {}) {
    constexpr int kArrayLength = 8;
    auto writeObject = [](BindingClass bindingClass, const char* name) {
        switch (bindingClass) {
        case BindingClass::kInt: std::printf("int %s\n", name); break;
        case BindingClass::kFloat: std::printf("float %s\n", name); break;
        case BindingClass::kIntArray: std::printf("intarray %s %d\n", name, kArrayLength); break;
        case BindingClass::kFloatArray: std::printf("floatarray %s %d\n", name, kArrayLength); break;
        case BindingClass::kCommand: std::printf("command %s\n", name); break;
        }
    };
    for (const CatalogueRow& row : rows) {
        if (row.call != BindingCall::kCreate || (wanted && !wanted(row))) continue;
        writeObject(row.bindingClass, row.name);
        if (row.nameFrom) writeObject(row.bindingClass, row.nameFrom);
    }
}

}  // namespace axo
