#pragma once
// The flight loop of the universal plug-in on its global objects: the pass
// behind the port the start, stop and message routines talk to.

#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/plugin/FlightLoopPort.h"
#include "simplugin/plugin/SkelvinGlobals.h"

namespace axo {

class SkelvinFlightPass : public FlightLoopPort {
public:
    explicit SkelvinFlightPass(SkelvinGlobals& globals);

    void runPass(int wholeSeconds) override;
    void resetToStartValues() override;
    void avionicsBlank() override;
    void readyAfterBlank() override;
    void displaysSwitchedOn() override;
    void ignitionLampsOff() override;
    void powerLampsSet(bool lit) override;
    void hourMeterStarted() override;
    void setBacklightLevel(int level) override;
    void setCheckedControls(uint32_t bits) override;
    void disableGpsFailureGroup() override;
    void setAudioPanelMirror(uint32_t mirrorWord) override;
    void setMarkerAudio(bool on) override;
    uint32_t engineFireLamps() const override;
    void clearAnnunciatorState() override;
    void requestRefresh() override;
    void clearAutopilotNavApproach() override;
    void clearAutopilotLampLatch() override;
    void clearGyroDrift() override;

    FlightPass& pass() { return pass_; }

private:
    // The context follows the globals (the device model comes and goes).
    void refreshContext();

    SkelvinGlobals& globals_;
    FlightPass pass_;
    int32_t failureBindingsUsed_ = 0;
};

}  // namespace axo
