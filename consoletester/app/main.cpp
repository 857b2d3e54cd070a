// Consolo: the console tester. With AXO_HID=emulated it runs on the demo
// cockpit (democockpit/DemoCockpit.h) instead of the hardware.

#include <iostream>
#include <memory>

#include "consoletester/ConsoleTester.h"
#include "democockpit/DemoCockpit.h"
#include "platform/console/ConsoleInput.h"

int main() {
    const std::unique_ptr<axo::demo::DemoCockpit> demo = axo::demo::plugInDemoCockpit();
    axo::ConsoleTester tester(axo::console::standardInput(), std::cout);
    return tester.run();
}
