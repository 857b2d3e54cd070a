#pragma once
// Display names of device models and of the units that devices report in
// their firmware records, keyed by USB product id or unit id.

#include <cstdint>
#include <span>
#include <string>

namespace axo {

struct DeviceModelRow {
    std::uint16_t key;
    const char* name;
};

// The name of a model or unit, or "<UNKNOWN DEVICE>" for any other key.
std::string deviceModelName(std::uint16_t key);

// The name showing the key once, as "0xD014" (four upper-case digits): the
// name itself when it shows the key already, else the name and " (0xD014)".
std::string deviceModelNameWithId(std::uint16_t key);

// Every named key, in rising key order.
std::span<const DeviceModelRow> deviceModelRows();

}  // namespace axo
