// Blanking every avionics display group at start and at stop.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/avionics/PanelBlanking.h"

#include <chrono>
#include <thread>

namespace axo {

namespace {

constexpr std::uint8_t kBlankOrder[] = {kGroupCom1, kGroupNav1,        kGroupCom2,      kGroupNav2,
                                        kGroupAdf,  kGroupDme,         kGroupTransponder, kGroupAutopilot,
                                        kGroupAltitudeSelector};
// Gives each device's writer time to send one group before the next.
constexpr auto kPauseAfterGroup = std::chrono::milliseconds(2);

}  // namespace

void avionicsBlank(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.avionicsBlanked || !pass.context.devices) return;
    if (!pass.avionicsStackOpen()) return;
    for (std::uint8_t group : kBlankOrder) {
        pass.devices().blankDevice(0, group);
        std::this_thread::sleep_for(kPauseAfterGroup);
        forgetRadioDisplay(pass.state.radios, group);
    }
    OutputsState& outputs = pass.state.outputs;
    outputs.autopilotTestWord = -1;
    outputs.altitudeSelector = AltitudeSelectorOutputs{};
    outputs.autopilotTest = AutopilotTest{};
    clearAutopilotLampFlags(outputs.autopilot);
    pass.state.handover.apLampHeld = 0;
    pass.state.handover.autopilotTestState = 0;
    pass.state.autopilot.blank();
    showAudioPanelLamps(pass, 0);
    frame.avionicsBlanked = 1;
    frame.passCounter = 0;
}

}  // namespace axo
