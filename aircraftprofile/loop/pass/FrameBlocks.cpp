/*
 * Runs the general steps of one flight-loop pass around the shared frame state: device comings and
 * goings, the flight-control check, bus voltages, avionics and simulator power, refresh work and
 * the closing bookkeeping. Each block takes the same pass, works mostly through pass.state.frame
 * and says whether the pass goes on. Order matters: the voltages are copied before simulatorPower
 * judges or replaces them, and the engine count is read before followEngineCount compares it.
 * commitNetwork and countDownRefresh belong at the end, because they clear the first-pass mark,
 * the removed slots and one refresh that earlier blocks still test.
 */
#include "aircraftprofile/loop/pass/FrameBlocks.h"

#include "aircraftprofile/loop/pass/PassReads.h"
#include "aircraftprofile/loop/pass/RoleDeviceRefresh.h"
#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/pass/OpenedArrivals.h"
#include "simplugin/loop/pass/PresenceCheck.h"
#include "simplugin/loop/systems/BreakerBlocks.h"

#include <algorithm>

namespace axo::plovane {

namespace {

// State callback of the simulator power node. The argument is the address of frame.simPowered, so
// the node follows that byte without being set again.
std::uint8_t readNodeArgument(void* argument) { return *static_cast<const std::uint8_t*>(argument); }

// Roll is written both ways at each check, so it drops to 0 when the ailerons go. The other axes
// are only ever set to 1, and only on the first pass: a rudder unplugged later leaves
// has_certified_heading as it was.
void certifyControl(PlovanePass& pass, std::uint8_t bit, bool present) {
    if (bit == kCheckAilerons) {
        baronInt<"sim/joystick/has_certified_roll">(pass).setInt(present ? 1 : 0);
        return;
    }
    if (!present || !pass.firstPass()) return;
    switch (bit) {
    case kCheckElevators: baronInt<"sim/joystick/has_certified_pitch">(pass).setInt(1); break;
    case kCheckRudder: baronInt<"sim/joystick/has_certified_heading">(pass).setInt(1); break;
    case kCheckToeBrakes: baronInt<"sim/joystick/has_certified_brakes">(pass).setInt(1); break;
    case kCheckThrottles: baronInt<"sim/joystick/has_certified_throttle">(pass).setInt(1); break;
    case kCheckProps: baronInt<"sim/joystick/has_certified_prop">(pass).setInt(1); break;
    case kCheckMixtures: baronInt<"sim/joystick/has_certified_mixture">(pass).setInt(1); break;
    default: break;
    }
}

void writeComAudioSelections(PlovanePass& pass) {
    const std::uint32_t status = pass.audioStatus();
    baronInt<"sim/cockpit2/radios/actuators/audio_selection_com1">(pass).setInt((status & 0x02) ? 1 : 0);
    baronInt<"sim/cockpit2/radios/actuators/audio_selection_com2">(pass).setInt((status & 0x04) ? 1 : 0);
}

// Unlike the COM selections, each value here is written only when its status bit is set; a clear
// bit leaves the simulator's value alone. With status 0x08 and nav1AudioMode 0, nav1 becomes 1
// while nav2 and adf1 stay untouched.
void writeNavAudioSelections(PlovanePass& pass) {
    const std::uint32_t status = pass.audioStatus();
    const RadioState& radios = pass.state.radios;
    if (status & 0x08) baronInt<"sim/cockpit2/radios/actuators/audio_selection_nav1">(pass).setInt(radios.nav1AudioMode == 0);
    if (status & 0x10) baronInt<"sim/cockpit2/radios/actuators/audio_selection_nav2">(pass).setInt(radios.nav2AudioMode == 1);
    if (status & 0x40) baronInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(pass).setInt(radios.adfAudioMode == 2);
}

void initialiseRadios(PlovanePass& pass) {
    pass.state.radios.switchedOn.fill(1);
    baronInt<"sim/cockpit2/radios/actuators/com1_power">(pass).setInt(1);
    baronInt<"sim/cockpit2/radios/actuators/nav1_power">(pass).setInt(1);
    baronInt<"sim/cockpit2/radios/actuators/com2_power">(pass).setInt(1);
    baronInt<"sim/cockpit2/radios/actuators/nav2_power">(pass).setInt(1);
    writeComAudioSelections(pass);
    debugMessage("NAV1 audio initially OFF.\n");
    baronInt<"sim/cockpit2/radios/actuators/audio_selection_nav1">(pass).setInt(0);
    baronInt<"sim/cockpit2/radios/actuators/audio_selection_nav2">(pass).setInt(0);
    baronInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(pass).setInt(0);
    baronInt<"sim/cockpit2/radios/actuators/adf1_power">(pass).setInt(2);
    baronInt<"sim/cockpit2/radios/actuators/adf2_power">(pass).setInt(2);
}

// Writes the rounded values back so that the simulator and the shown numbers start out equal.
// 4449.6 ft becomes 4500, not the 4400 that rounding straight to the nearest hundred would give,
// and -651 fpm becomes -700.
void initialisePreselector(PlovanePass& pass) {
    AltitudeSelectorState& selector = pass.state.altitudeSelector;
    SimDataFloat& altitude = baronFloat<"sim/cockpit2/autopilot/altitude_dial_ft">(pass);
    selector.shownAltitude = roundToHundreds(altitude.getFloat());
    altitude.setFloat(static_cast<float>(selector.shownAltitude));
    SimDataFloat& verticalSpeed = baronFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(pass);
    selector.shownVerticalSpeed = roundToHundreds(verticalSpeed.getFloat());
    verticalSpeed.setFloat(static_cast<float>(selector.shownVerticalSpeed));
}

void initialiseFirstPass(PlovanePass& pass) {
    pass.devices().blankDevice(0, 6);
    initialiseRadios(pass);
    initialisePreselector(pass);
    FrameState& frame = pass.state.frame;
    // Set before the callback can read it. simulatorPower skips the first pass, so the node starts
    // out powered whatever the bus voltages are.
    frame.simPowered = 1;
    pass.network().setStateCallback(baronNode(EITEM_SIM_PROG_POWER), readNodeArgument);
    // The network keeps this address, so the frame state must stay in place for as long as the
    // callback is registered.
    pass.network().setStateCallbackArg(baronNode(EITEM_SIM_PROG_POWER), &frame.simPowered);
}

void readEngines(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    frame.engineCount = clampEngineCount(baronInt<"sim/aircraft/engine/acf_num_engines">(pass).getInt());
    // Only the first engine's type is read, and it stands for the whole aircraft. With no engines
    // the previous type is kept.
    if (frame.engineCount > 0) frame.engineType = baronIntArray<"sim/aircraft/prop/acf_en_type">(pass).getIntArray()[0];
}

}  // namespace

// The owner is read even when the pass then ends. Without devices the later blocks do not run, so
// the first-pass mark and the pending refresh wait until devices exist.
PassFlow readAutopilotOwner(PlovanePass& pass) {
    pass.state.frame.autopilotOwner = baronInt<"AXO/avionics/autopilot/admin/autopilot_owner">(pass).getInt();
    return pass.context.devices ? PassFlow::kContinue : PassFlow::kEndPass;
}

PassFlow followDeviceEvents(PlovanePass& pass) {
    VormelDevices& devices = pass.devices();
    FrameState& frame = pass.state.frame;
    dropRefilledSlots(devices, frame.goneSlots);
    int slot = -1;
    while (devices.checkForDeviceRemoval(slot)) {
        logRemoval(frame.replugs, slot);
        // Every removal or arrival restarts the count at 1, so a hub that brings several events
        // leads to one presence check after the last of them.
        frame.deviceChangeCountdown = 1;
        // The two sets live differently: removedSlots is emptied by commitNetwork at the end of
        // this pass, while goneSlots carries over to dropRefilledSlots on later passes.
        addSlot(frame.removedSlots, slot);
        addSlot(frame.goneSlots, slot);
    }
    // The full report's values count as changed when the blocks next read them.
    takeOpenedArrivals(devices, frame.replugs, [&frame](int added, std::uint16_t) {
        frame.deviceChangeCountdown = 1;
        addSlot(frame.awaitingReport, added);
    });
    frame.replugs.endWindows(ReplugLog::Clock::now());
    // An arrival whose full report is in is shown what the cockpit shows:
    // the blocks send only what changes.
    devices.showOutputsToReportedDevices(frame.awaitingReport);
    return PassFlow::kContinue;
}

void checkFlightControls(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    // Taken before the new result overwrites it, since the spoken message depends on both the old
    // and the new state.
    const bool wasMissing = frame.missingControls != 0;
    frame.runPresenceCheck = 0;
    frame.missingControls = findMissingControls(
        pass.devices(), static_cast<std::uint8_t>(pass.controlChecks()), pass.firstPass(),
        [&pass](std::uint8_t bit, bool present) { certifyControl(pass, bit, present); });
    speakControlsChange(frame.missingControls, wasMissing);
}

// A countdown of 0 means idle. Otherwise it grows by one per pass, and the check runs on the pass
// that finds it at kDeviceChangeCheckAt, which leaves time for a replugged device to report. A
// runPresenceCheck request is served at once and does not stop a running countdown, so a second
// check can follow.
PassFlow checkFlightControlsWhenDue(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    bool due = frame.runPresenceCheck != 0;
    if (frame.deviceChangeCountdown == kDeviceChangeCheckAt) {
        frame.deviceChangeCountdown = 0;
        due = true;
    } else if (frame.deviceChangeCountdown > 0) {
        ++frame.deviceChangeCountdown;
    }
    if (due) checkFlightControls(pass);
    return PassFlow::kContinue;
}

PassFlow readBusVoltsAndInitialise(PlovanePass& pass) {
    const float* volts = baronFloatArray<"sim/cockpit2/electrical/bus_volts">(pass).getFloatArray();
    FrameState& frame = pass.state.frame;
    // The frame keeps its own copy because simulatorPower may put saved voltages in its place.
    std::copy_n(volts, kBusCount, frame.busVolts.begin());
    if (pass.firstPass()) initialiseFirstPass(pass);
    return PassFlow::kContinue;
}

PassFlow avionicsMaster(PlovanePass& pass) {
    for (std::uint16_t breaker : {CB_AVIONICS_MASTER, CB_BUS_AVN_1, CB_BUS_AVN_2}) handleBreaker(pass, breaker);
    axo::applyBreakerFailures(pass.network(), baronNode(EITEM_AVIONICS_BUS_2));
    SimDataInt& avionicsOn = baronInt<"sim/cockpit/electrical/avionics_on">(pass);
    SwitchReading master = readSwitch(pass, 0, SWITCH_AVIONICS_MASTER);
    if (!master.present()) {
        // Without a switch the simulator's own value stands in as an unchanged reading: no bus
        // node is set from it, and a write on a refresh gives the same state back.
        master = {kUnchanged, static_cast<std::uint8_t>(avionicsOn.getInt() != 0)};
    } else if (pass.acts(master.result)) {
        axo::setNode(pass.network(), baronNode(EITEM_AVIONICS_BUS_1), master.position != 0);
        axo::setNode(pass.network(), baronNode(EITEM_AVIONICS_BUS_2), master.position != 0);
    }
    // Must follow setNode, which may just have switched on a bus whose breaker is out.
    axo::applyBreakerFailures(pass.network(), baronNode(EITEM_AVIONICS_BUS_1));
    axo::applyBreakerFailures(pass.network(), baronNode(EITEM_AVIONICS_BUS_2));
    // Both nodes are read up front; inside the || below, a change on bus 1 would skip the read of
    // bus 2.
    const NodePower bus1 = nodePower(pass, baronNode(EITEM_AVIONICS_BUS_1)), bus2 = nodePower(pass, baronNode(EITEM_AVIONICS_BUS_2));
    // A change in bus power overrides the switch position. If bus 1 dies while bus 2 is still
    // powered, avionics_on stays 1; it becomes 0 when both are dead.
    if (bus1.changed || bus2.changed) master = {kChanged, static_cast<std::uint8_t>(bus1.powered || bus2.powered)};
    if (pass.acts(master.result)) avionicsOn.setInt(master.position);
    return PassFlow::kContinue;
}

PassFlow simulatorPower(PlovanePass& pass) {
    if (pass.firstPass()) return PassFlow::kContinue;
    FrameState& frame = pass.state.frame;
    // One bus at 10 V or more is enough: 28, 0, 0, 0 counts as power, 9, 9, 9, 9 does not.
    const bool power = std::any_of(frame.busVolts.begin(), frame.busVolts.end(), [](float v) { return v >= 10.0f; });
    frame.simPowered = power ? 1 : 0;
    if (power) {
        frame.savedBusVolts = frame.busVolts;
        frame.powerHoldPending = 0;
    } else if (frame.powerHoldPending) {
        // During a hold, later blocks see the last good voltages instead of the drop. The hold
        // lasts until a bus really reaches 10 V again.
        frame.busVolts = frame.savedBusVolts;
        frame.simPowered = 1;
        // A refresh already pending is left to run; otherwise one is requested, and this same pass
        // runs as a refresh.
        if (frame.refreshPasses == 0) {
            debugMessage("Power change refresh.\n");
            frame.refreshPasses = 1;
        }
    }
    nodePower(pass, baronNode(EITEM_SIM_PROG_POWER));
    return PassFlow::kContinue;
}

PassFlow refreshHousekeeping(PlovanePass& pass) {
    if (!pass.refreshing()) return PassFlow::kContinue;
    pass.devices().resendShownOutputs();  // a refresh sends every output, not only the changed ones
    writeComAudioSelections(pass);
    writeNavAudioSelections(pass);
    // The marker is muted when bit 0x01 is clear, so status 0x06 selects both COMs and mutes the
    // marker.
    pass.shared().markerMuted = (pass.audioStatus() & 0x01) == 0;
    readEngines(pass);
    updateRoleDevices(pass.devices(), pass.roleDevices());
    return PassFlow::kContinue;
}

PassFlow followEngineCount(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.engineCount == frame.engineCountSeen) return PassFlow::kContinue;
    if (pass.context.levers) pass.context.levers->updateLeverMasks(frame.engineCount);
    // Half the engines, rounded up: 1 and 2 give 1, 3 and 4 give 2.
    frame.engineSplit = (frame.engineCount + 1) / 2;
    frame.engineCountSeen = frame.engineCount;
    return PassFlow::kContinue;
}

PassFlow commitNetwork(PlovanePass& pass) {
    pass.network().commitStates();
    pass.state.frame.removedSlots.reset();  // every block has seen the removals
    // Cleared only here, so all blocks before this one still see the first pass.
    pass.state.frame.firstPass = 0;
    return PassFlow::kContinue;
}

// Counting down at the end lets a value of 1 cover one whole pass as a refresh.
PassFlow countDownRefresh(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.refreshPasses > 0) {
        debugMessage("--------------- REFRESHED!!! ---------------\n");
        --frame.refreshPasses;
    }
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
