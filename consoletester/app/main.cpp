// Consolo: the console tester. With AXO_HID=emulated it runs on an emulated
// cockpit (DemoPanels.h) instead of the hardware.

#include <iostream>
#include <memory>
#include <optional>

#include "consoletester/ConsoleTester.h"
#include "consoletester/app/DemoPanels.h"
#include "platform/console/ConsoleInput.h"
#include "platform/hid/EmulatedBackend.h"
#include "platform/hid/HidBackend.h"

int main() {
    const std::shared_ptr<axo::hid::Backend> backend = axo::hid::sharedBackend();
    std::optional<axo::DemoPanels> demo;
    if (auto* emulated = dynamic_cast<axo::hid::EmulatedBackend*>(backend.get())) demo.emplace(*emulated);

    axo::ConsoleTester tester(axo::console::standardInput(), std::cout);
    return tester.run();
}
