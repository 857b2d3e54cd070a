#include "simplugin/plugin/SkelvinGlobals.h"

namespace axo {

void DeviceRoles::clearIndices() {
    vesk_main_device_index = -1;
    second_board_device_index = -1;
    turbo_device_index = -1;
    jet_master_panel_device_index = -1;
    skelvin_caravan_master_device_index = -1;
    piston_device_index = -1;
}

SkelvinGlobals::SkelvinGlobals()
    : menus(levers, [this] {
          if (airportLoaded) airportLoaded();
      }),
      flightLoop(std::make_unique<IdleFlightLoop>()) {}

// The device model goes first, while the views and the electrical model
// that read it still exist; everything else in reverse declaration order.
SkelvinGlobals::~SkelvinGlobals() { setDevices(nullptr); }

void SkelvinGlobals::setDevices(std::unique_ptr<VormelDevices> devices) {
    elecItems.attach(devices.get());
    analogControls.attach(devices.get());
    theAXODevices = std::move(devices);
}

}  // namespace axo
