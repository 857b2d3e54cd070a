// Writes the simulator's own datarefs and commands that Plovane finds at
// start, in the simhost objects format, so that the simhost program can run it.

#include "aircraftprofile/bindings/BaronBindingTable.h"
#include "simplugin/catalogue/SimulatorObjectsText.h"

int main() {
    std::printf("# The simulator objects Plovane finds at start.\n");
    axo::printSimulatorObjects(axo::kBaronBindingTable);
    return 0;
}
