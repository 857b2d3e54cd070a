// Writes the simulator's own datarefs and commands that Skelvin finds at
// start, in the simhost objects format (simhost/SimulatorObjects.h), so that
// the simhost program can run the plug-in: every row the catalogue finds in
// the simulator, under each of its names. Add-ons' objects are left out, as
// a bare simulator lacks them.

#include "simplugin/catalogue/BindingCatalogue.h"

#include <cstdio>

namespace {

constexpr int kArrayLength = 8;

void writeObject(axo::BindingClass bindingClass, const char* name) {
    using axo::BindingClass;
    switch (bindingClass) {
    case BindingClass::kInt: std::printf("int %s\n", name); break;
    case BindingClass::kFloat: std::printf("float %s\n", name); break;
    case BindingClass::kIntArray: std::printf("intarray %s %d\n", name, kArrayLength); break;
    case BindingClass::kFloatArray: std::printf("floatarray %s %d\n", name, kArrayLength); break;
    case BindingClass::kCommand: std::printf("command %s\n", name); break;
    }
}

}  // namespace

int main() {
    std::printf("# The simulator objects Skelvin finds at start.\n");
    for (const axo::CatalogueRow& row : axo::kBindingCatalogue) {
        if (row.call != axo::BindingCall::kCreate || row.group != axo::BindingGroup::kMandatory) continue;
        writeObject(row.bindingClass, row.name);
        if (row.nameFrom) writeObject(row.bindingClass, row.nameFrom);
    }
    return 0;
}
