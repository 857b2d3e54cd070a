// Writes the simulator's own datarefs and commands that Skelvin finds at
// start, in the simhost objects format (simhost/SimulatorObjects.h), so that
// the simhost program can run the plug-in. Add-ons' objects are left out, as
// a bare simulator lacks them.

#include "simplugin/catalogue/SimulatorObjectsText.h"

int main() {
    std::printf("# The simulator objects Skelvin finds at start.\n");
    axo::printSimulatorObjects(axo::kBindingCatalogue, [](const axo::CatalogueRow& row) {
        return row.group == axo::BindingGroup::kMandatory;
    });
    return 0;
}
