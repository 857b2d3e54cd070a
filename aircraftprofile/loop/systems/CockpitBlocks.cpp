/*
 * Runs the four cockpit routines in a fixed order, and the pass goes on whatever they did.
 */
#include "aircraftprofile/loop/systems/CockpitBlocks.h"

#include "aircraftprofile/loop/systems/FuelGearAndFlaps.h"
#include "aircraftprofile/loop/systems/LightsAndIce.h"

namespace axo::plovane {

PassFlow cockpitSystems(PlovanePass& pass) {
    fireAndWarnings(pass);
    lightsAndIce(pass);
    fuelAndGear(pass);
    flapsAndLevers(pass);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
