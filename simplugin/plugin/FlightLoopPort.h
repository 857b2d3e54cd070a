#pragma once
// What the start, stop and message routines do to the flight loop's state.
// The flight loop implements it; IdleFlightLoop keeps the values as plain
// data until a pass is plugged in, and tests read them there.

#include <cstdint>

namespace axo {

class FlightLoopPort {
public:
    virtual ~FlightLoopPort() = default;

    // One pass, with the seconds since load truncated to whole seconds.
    virtual void runPass(int wholeSeconds) = 0;

    // Start: every state of the loop to its start value.
    virtual void resetToStartValues() = 0;
    // Blanks the avionics displays unless already blanked or no avionics
    // stack is open; marks them blanked.
    virtual void avionicsBlank() = 0;
    // Start, after its blank: the blanked mark cleared, the autopilot panel ready.
    virtual void readyAfterBlank() = 0;
    // Start: the PFD and MFD were switched on.
    virtual void displaysSwitchedOn() = 0;
    // Start: the engine-starting and continuous-ignition lamps were turned off.
    virtual void ignitionLampsOff() = 0;
    // The loop's copies of the power, simulator-power and avionics-master
    // illuminators, and (when lit) of the hour meter running.
    virtual void powerLampsSet(bool lit) = 0;
    virtual void hourMeterStarted() = 0;
    virtual void setBacklightLevel(int level) = 0;
    // Start: the controls to check (bits as the settings give them).
    virtual void setCheckedControls(uint32_t bits) = 0;
    // Start: the GPS receiver-failure group could not be bound.
    virtual void disableGpsFailureGroup() = 0;
    // Start: the audio panel's mirror word and the marker-audio flag.
    virtual void setAudioPanelMirror(uint32_t mirrorWord) = 0;
    virtual void setMarkerAudio(bool on) = 0;

    // Stop: the engine-fire lamp word; then every annunciator state cleared.
    virtual uint32_t engineFireLamps() const = 0;
    virtual void clearAnnunciatorState() = 0;

    // Messages: the next pass is a full refresh (bus volts held while the
    // simulator supplies power, so a reload does not read as a power loss).
    virtual void requestRefresh() = 0;
    virtual void clearAutopilotNavApproach() = 0;
    virtual void clearAutopilotLampLatch() = 0;
    // An aircraft with an HSI follows one without: the gyro drifts zeroed.
    virtual void clearGyroDrift() = 0;
};

// The loop's state as plain values, with an empty pass.
class IdleFlightLoop : public FlightLoopPort {
public:
    void runPass(int wholeSeconds) override { lastPassSeconds = wholeSeconds; ++passes; }
    void resetToStartValues() override { *this = IdleFlightLoop(); }
    void avionicsBlank() override { avionicsBlanked = true; ++blanks; }
    void readyAfterBlank() override { avionicsBlanked = false; autopilotTestState = 1; }
    void displaysSwitchedOn() override { pfdOn = mfdOn = true; }
    void ignitionLampsOff() override { ignitionLamps = 0; }
    void powerLampsSet(bool lit) override { powerLamps = lit; }
    void hourMeterStarted() override { hourMeterRunning = true; }
    void setBacklightLevel(int level) override { backlightLevel = level; }
    void setCheckedControls(uint32_t bits) override { checkedControls = bits; }
    void disableGpsFailureGroup() override { gpsFailureGroupOn = false; }
    void setAudioPanelMirror(uint32_t word) override { audioMirrorWord = word; }
    void setMarkerAudio(bool on) override { markerAudio = on; }
    uint32_t engineFireLamps() const override { return annunciatorLamps; }
    void clearAnnunciatorState() override { annunciatorLamps = 0; }
    void requestRefresh() override { refreshCounter = 1; }
    void clearAutopilotNavApproach() override { autopilotNavApproach = 0; }
    void clearAutopilotLampLatch() override { autopilotLampLatch = 0; }
    void clearGyroDrift() override { ++gyroDriftClears; }

    int passes = 0;
    int lastPassSeconds = 0;
    int blanks = 0;
    bool avionicsBlanked = false;
    int autopilotTestState = 0;
    bool pfdOn = false;
    bool mfdOn = false;
    uint32_t ignitionLamps = 0xF;
    bool powerLamps = false;
    bool hourMeterRunning = false;
    int backlightLevel = 0;
    uint32_t checkedControls = 0;
    bool gpsFailureGroupOn = true;
    uint32_t audioMirrorWord = 0;
    bool markerAudio = false;
    uint32_t annunciatorLamps = 0;
    int refreshCounter = 0;
    uint32_t autopilotNavApproach = 0;
    uint32_t autopilotLampLatch = 0;
    int gyroDriftClears = 0;
};

}  // namespace axo
