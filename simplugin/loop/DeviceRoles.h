#pragma once
// The device slots that play the plug-in's device roles, given by product
// id. A removed slot loses its roles and an arriving device takes its role
// by product id, so a role never names a slot that another device reuses.

#include <array>
#include <cstdint>

namespace axo {

enum class DeviceRole : std::uint8_t {
    kMainAvionics,   // vesk_main_device_index
    kSecondBoard,    // second_board_device_index
    kTurboMaster,    // turbo_device_index
    kJetMaster,      // jet_master_panel_device_index
    kCaravanMaster,  // skelvin_caravan_master_device_index
    kPistonMaster,   // piston_device_index
};
inline constexpr int kDeviceRoles = 6;
inline constexpr int32_t kNoDevice = -1;

struct DeviceRoleRow {
    std::uint16_t firstProductId;
    std::uint16_t lastProductId;
    DeviceRole role;
    const char* logLine;  // "%ld" the slot; null: none
};

// First match wins.
inline constexpr DeviceRoleRow kDeviceRoleTable[] = {
    {0xC200, 0xC200, DeviceRole::kMainAvionics, "vesk_main_device_index: %ld with PID 0x%04lx"},
    {0xC202, 0xC207, DeviceRole::kMainAvionics, "vesk_main_device_index: %ld with PID 0x%04lx"},
    {0xC201, 0xC201, DeviceRole::kSecondBoard, nullptr},
    {0xD001, 0xD001, DeviceRole::kTurboMaster, "turbo_device_index: %ld"},
    {0xD00E, 0xD00E, DeviceRole::kJetMaster, "jet_master_panel_device_index: %ld"},
    {0xD03C, 0xD03C, DeviceRole::kCaravanMaster, "skelvin_caravan_master_device_index: %ld"},
    {0xD05C, 0xD05C, DeviceRole::kPistonMaster, "piston_device_index: %ld"},
    {0xD000, 0xD000, DeviceRole::kPistonMaster, "piston_device_index: %ld"},
    {0xD011, 0xD011, DeviceRole::kPistonMaster, "piston_device_index: %ld"},
};
inline constexpr std::uint16_t kPistonD05C = 0xD05C;

struct DeviceRoles {
    std::array<int32_t, kDeviceRoles> slots{kNoDevice, kNoDevice, kNoDevice, kNoDevice, kNoDevice, kNoDevice};
    std::uint8_t pistonD05cPresent = 0;

    int32_t slot(DeviceRole role) const { return slots[static_cast<std::size_t>(role)]; }
    bool played(DeviceRole role) const { return slot(role) >= 0; }

    // The role of the product id goes to the slot (logged as the table says).
    void assign(int32_t slot, std::uint16_t productId);
    // Every role the slot plays becomes kNoDevice.
    void release(int32_t slot);
};

}  // namespace axo
