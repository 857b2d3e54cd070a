/*
 * Runs the autopilot, altitude preselector, audio panel and marker beacon blocks in this order and
 * stops at the first that does not return kContinue, passing its result on.
 */
#include "aircraftprofile/loop/avionics/AutopilotBlocks.h"

#include "aircraftprofile/loop/avionics/AudioPanelBlocks.h"
#include "aircraftprofile/loop/avionics/AutopilotPanelBlocks.h"

namespace axo::plovane {

PassFlow autopilotAndAudio(PlovanePass& pass) {
    constexpr PassFlow (*kBlocks[])(PlovanePass&) = {autopilotPanel, altitudePreselector, audioPanel, markerBeacons};
    for (auto block : kBlocks)
        if (const PassFlow flow = block(pass); flow != PassFlow::kContinue) return flow;
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
