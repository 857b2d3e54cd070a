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
    const HeldAutopilotModes held{autopilot.navArmed, autopilot.approachArmed, autopilot.altitudeHoldActive != 0,
                                  autopilot.altitudeArmed != 0};
    return axo::autopilotDisconnect(link, held, engage, pass.state.frame.autopilotOwner != 0,
                                    tone ? pass.player(2) : nullptr);
}

}  // namespace axo::plovane
