/*
 * Gathers the autopilot's simulator bindings and held modes for the shared disconnect, then stores
 * which lateral modes survived it. The result is the new mode for the caller to keep.
 */
#include "aircraftprofile/loop/avionics/AutopilotLink.h"

#include "aircraftprofile/loop/pass/PassReads.h"
#include "simplugin/loop/avionics/AlertOutputs.h"

namespace axo::plovane {

int autopilotDisconnect(PlovanePass& pass, bool engage, bool tone) {
    const AutopilotLink link{baronInt<"sim/cockpit/autopilot/autopilot_mode">(pass),
                             baronInt<"sim/cockpit/autopilot/autopilot_state">(pass),
                             baronCommand<"sim/autopilot/NAV">(pass),
                             baronCommand<"sim/autopilot/approach">(pass),
                             baronCommand<"sim/autopilot/altitude_hold">(pass),
                             baronCommand<"sim/autopilot/altitude_arm">(pass)};
    AutopilotState& autopilot = pass.state.autopilot;
    // The shared code gets the two flags as bits of one local word.
    std::uint32_t armed = (autopilot.navArmed ? kNavArmed : 0) | (autopilot.approachArmed ? kApproachArmed : 0);
    const HeldAutopilotModes held{armed, autopilot.altitudeHoldActive != 0, autopilot.altitudeArmed != 0};
    const int mode = axo::autopilotDisconnect(link, held, engage, pass.state.frame.autopilotOwner != 0,
                                              tone ? pass.player(2) : nullptr);
    // Read back after the call, since that word may have lost bits; altitude hold and arm are
    // passed as plain values and stay as they were.
    autopilot.navArmed = (armed & kNavArmed) ? 1 : 0;
    autopilot.approachArmed = (armed & kApproachArmed) ? 1 : 0;
    return mode;
}

}  // namespace axo::plovane
