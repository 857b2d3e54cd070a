#pragma once
// The device roles by product id, for devices that arrive while the plug-in
// runs: a removed slot loses its roles and an arriving device takes its
// role by product id, so a role never names a slot another device reuses.

#include "simplugin/plugin/SkelvinGlobals.h"

#include <cstdint>
#include <functional>

namespace axo {

struct DeviceRoleRow {
    std::uint16_t firstProductId;
    std::uint16_t lastProductId;
    std::int32_t DeviceRoles::*index;
    const char* logLine;  // "%ld" the slot, then the product id; null: none
};

// First match wins.
inline constexpr DeviceRoleRow kDeviceRoleTable[] = {
    {0xC200, 0xC200, &DeviceRoles::vesk_main_device_index, "vesk_main_device_index: %ld with PID 0x%04lx"},
    {0xC202, 0xC207, &DeviceRoles::vesk_main_device_index, "vesk_main_device_index: %ld with PID 0x%04lx"},
    {0xC201, 0xC201, &DeviceRoles::second_board_device_index, nullptr},
    {0xD001, 0xD001, &DeviceRoles::turbo_device_index, "turbo_device_index: %ld"},
    {0xD00E, 0xD00E, &DeviceRoles::jet_master_panel_device_index, "jet_master_panel_device_index: %ld"},
    {0xD03C, 0xD03C, &DeviceRoles::skelvin_caravan_master_device_index, "skelvin_caravan_master_device_index: %ld"},
    {0xD05C, 0xD05C, &DeviceRoles::piston_device_index, "piston_device_index: %ld"},
    {0xD000, 0xD000, &DeviceRoles::piston_device_index, "piston_device_index: %ld"},
    {0xD011, 0xD011, &DeviceRoles::piston_device_index, "piston_device_index: %ld"},
};
inline constexpr std::uint16_t kPistonD05C = 0xD05C;

// The role a product id plays (the first row that matches); null for none.
std::int32_t DeviceRoles::*roleOfProduct(std::uint16_t productId);

// The role of the product id goes to the slot, logged as the table says.
// True when a role changed.
bool assignDeviceRole(DeviceRoles& roles, std::int32_t slot, std::uint16_t productId);

// The product id of each open slot 0..slotCount-1 (0 or less: empty).
struct OpenSlots {
    int slotCount = 0;
    std::function<int(int slot)> productIdOf;
};
// Every role the slot plays goes to another open device of that role's
// product ids (lowest slot, first row first), or becomes -1; the FADEC
// console flag is cleared when no 0xD05C console is left. True when a role
// or the flag changed.
bool releaseDeviceRoles(DeviceRoles& roles, std::int32_t slot, const OpenSlots& open);

}  // namespace axo
