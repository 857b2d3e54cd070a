#pragma once
// Why devices could not be opened. HidDevice notes each refused open (and
// logs it through the debug callback); a program that shows them to its user
// takes them from here. A device tried again is noted again: showing each
// device once is the program's choice.

#include <cstddef>
#include <string>
#include <vector>

namespace axo {

struct OpenRefusal {
    std::string path;    // upper-cased, as HidDevice stores paths
    std::string reason;  // the HID layer's error text
    bool operator==(const OpenRefusal&) const = default;
};

// What a program tells its user, once, when it finds no device and none was refused.
inline constexpr const char* kNoDeviceFound =
    "No AXO device found: plug one in (see Real devices in the README), or try the demo cockpit with AXO_HID=emulated";

// Refusals held at most until taken; later ones are only logged.
inline constexpr std::size_t kOpenRefusalLimit = 256;

void noteOpenRefusal(const std::string& path, const std::string& reason);
// Every refusal noted since the last call, in order.
std::vector<OpenRefusal> takeOpenRefusals();

}  // namespace axo
