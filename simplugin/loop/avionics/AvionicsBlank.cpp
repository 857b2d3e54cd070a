// Blanking every avionics display group at start and at stop.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/avionics/AvionicsGroupsBlank.h"
#include "simplugin/loop/avionics/PanelBlanking.h"

namespace axo {

// Does its work once: the flag is set only at the end, so a call that returned early for want of
// devices or an open avionics stack leaves the blank to be done by a later call.
void avionicsBlank(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.avionicsBlanked || !pass.context.devices) return;
    if (!pass.avionicsStackOpen()) return;
    blankAvionicsGroups(pass.devices());
    for (std::uint8_t group = kGroupCom1; group <= kGroupAltitudeSelector; ++group)
        forgetRadioDisplay(pass.state.radios, group);
    OutputsState& outputs = pass.state.outputs;
    outputs.autopilotTestWord = -1;
    // What was last shown is forgotten too, since showAltitudeSelectorDisplays sends only what
    // differs from it.
    outputs.altitudeSelector = AltitudeSelectorOutputs{};
    outputs.autopilotTest = AutopilotTest{};
    clearAutopilotLampFlags(outputs.autopilot);
    pass.state.handover.apLampHeld = 0;
    pass.state.handover.autopilotTestState = 0;
    pass.state.autopilot.blank();
    darkenAudioPanelLamps(pass);
    frame.avionicsBlanked = 1;
    frame.passCounter = 0;
}

}  // namespace axo
