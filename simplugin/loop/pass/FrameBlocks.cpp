/*
 * Carries the shared work at the edges of a simulator pass: taking device removals and arrivals,
 * one-off setup, power, refresh work and closing the pass. The functions pass data to one another
 * through the frame state, so a slot, voltage or flag set by one is read by a later one. The one
 * that reads the autopilot owner ends the pass when there are no devices, and the others let it
 * continue. Bus voltages must be read before simulator power is judged. Committing the electrical
 * states clears the first-pass mark and the removed slots, so it belongs after their readers.
 */
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/pass/DeviceRolePinning.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"
#include "simplugin/loop/pass/OpenedArrivals.h"
#include "simplugin/loop/systems/EngineArrays.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"

#include <cmath>

namespace axo {

namespace {

// Reads the byte at the moment of the call, so the node follows the variable behind the pointer
// without being registered again.
std::uint8_t readNodeArgument(void* argument) { return *static_cast<const std::uint8_t*>(argument); }

// A dataref that can't be bound only costs a log line; the remaining ones are still bound.
void bindAddOn(SimData& binding, const AddOnDataref& addOn) {
    if (binding.Create(addOn.name, 1) != 1) debugMessage("%s", addOn.notFoundLine);
}

// Bit 0x02 selects COM1 and bit 0x04 selects COM2. A status of 0x402 therefore writes 1 and 0, and
// a missing status pointer counts as 0 and switches both off.
void writeComAudioSelections(FlightPass& pass) {
    const std::uint32_t status = pass.context.audioPanelStatus ? *pass.context.audioPanelStatus : 0;
    PluginBindings& b = pass.bindings();
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com1">(b).setInt((status & 0x02) ? 1 : 0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_com2">(b).setInt((status & 0x04) ? 1 : 0);
}

void readEngines(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    PluginBindings& b = pass.bindings();
    const std::int32_t reported = boundInt<"sim/aircraft/engine/acf_num_engines">(b).getInt();
    frame.engineCount = clampEngineCount(reported);
    // The count goes on clamped on every call, but the line is logged once, since a wrong count
    // would otherwise repeat it at each refresh.
    if (frame.engineCount != reported && !frame.engineCountClampLogged) {
        frame.engineCountClampLogged = 1;
        debugMessage("Engine count %d out of range, taken as %d.\n", reported, frame.engineCount);
    }
    // Read before the early return below, because another aircraft can have the same engine count
    // but a different type. With no engines the previous type stays.
    if (frame.engineCount > 0) frame.engineType = boundIntArray<"sim/aircraft/prop/acf_en_type">(b).getIntArray()[0];
    if (frame.engineCount == frame.engineCountSeen) return;
    frame.engineCountSeen = frame.engineCount;
    if (pass.context.levers) pass.context.levers->updateLeverMasks(frame.engineCount);
    // Rounds up, so three engines give 2 and one engine gives 1.
    frame.halfEngines = (frame.engineCount + 1) / 2;
}

}  // namespace

// For example 1249.4 becomes 1249.9, truncates to 1249 and gives 1200, while 1250 stays 1250,
// divides to 12.5 and gives 1300.
std::int32_t roundToHundreds(float value) {
    const std::int32_t truncated = saturatedInt(static_cast<double>(value) + 0.5);
    return static_cast<std::int32_t>(std::round(truncated / 100.0) * 100.0);
}

// The device check here is what lets later blocks use the devices without testing the pointer.
PassFlow readAutopilotOwner(FlightPass& pass) {
    pass.state.frame.autopilotOwner = boundInt<"AXO/avionics/autopilot/admin/autopilot_owner">(pass.bindings()).getInt();
    return pass.context.devices ? PassFlow::kContinue : PassFlow::kEndPass;
}

// Removals are handled before arrivals, so a role given up by an unplugged panel is already
// released when a new panel is assigned.
PassFlow followHotPlug(FlightPass& pass) {
    VormelDevices& devices = pass.devices();
    FrameState& frame = pass.state.frame;
    // Slots past the table read as empty.
    const OpenSlots open{HidIOMgr::kMaxDevices, [&devices](int slot) { return devices.getPid(slot); }};
    bool rolesChanged = false;
    dropRefilledSlots(devices, frame.goneSlots);
    int slot = -1;
    while (devices.checkForDeviceRemoval(slot)) {
        logRemoval(frame.replugs, slot);
        frame.deviceChangeCounter = 1;
        // The two sets live for different times: this one is emptied when the pass commits, the
        // next one carries over to later passes.
        addSlot(frame.removedSlots, slot);
        addSlot(frame.goneSlots, slot);
        if (pass.context.roles) rolesChanged |= releaseDeviceRoles(*pass.context.roles, slot, open);
    }
    takeOpenedArrivals(devices, frame.replugs, [&](int added, std::uint16_t productId) {
        frame.deviceChangeCounter = 1;
        addSlot(frame.awaitingReport, added);
        if (added >= 0 && pass.context.roles) rolesChanged |= assignDeviceRole(*pass.context.roles, added, productId);
    });
    // The pinned switches still name the slots they were pinned for: give
    // them back now and pin the roles again once the device change has
    // settled (the arrivals' reports are in when the presence check runs).
    if (rolesChanged) {
        releaseRolePinning(pass);
        // Picked up by the refresh housekeeping, which waits until the device change counter is
        // back at zero.
        frame.rolesChanged = 1;
    }
    frame.replugs.endWindows(ReplugLog::Clock::now());
    // An arrival whose full report is in is shown what the cockpit shows:
    // the blocks send only what changes.
    devices.showOutputsToReportedDevices(frame.awaitingReport);
    return PassFlow::kContinue;
}

PassFlow bindAddOnDatarefs(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.addOnDatarefsBound) return PassFlow::kContinue;
    // Marked before binding, so a dataref that wasn't found is not tried again on each pass.
    frame.addOnDatarefsBound = 1;
    AddOnBindings& addOns = pass.state.addOns;
    for (std::size_t i = 0; i < kBrightnessDatarefs.size(); ++i) bindAddOn(addOns.brightness[i], kBrightnessDatarefs[i]);
    bindAddOn(addOns.mode, kBrightnessMode);
    addOns.mode.setInt(1);
    return PassFlow::kContinue;
}

PassFlow readCaravanModeAndBusVolts(FlightPass& pass) {
    const SwitchReading caravan = readSwitch(pass, 0, STATUS_CARAVAN_MASTER_AVAIL);
    FrameState& frame = pass.state.frame;
    // An absent switch counts as off.
    frame.caravanMode = caravan.present() && caravan.position ? 1 : 0;
    const float* volts = boundFloatArray<"sim/cockpit2/electrical/bus_volts">(pass.bindings()).getFloatArray();
    // Copied into the frame because the power step may replace these readings with held ones.
    std::copy_n(volts, kHeldBuses, frame.busVolts.begin());
    return PassFlow::kContinue;
}

PassFlow initialiseFirstPass(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.firstPassInitialised) return PassFlow::kContinue;
    frame.firstPassInitialised = 1;
    PluginBindings& b = pass.bindings();
    pass.devices().blankDevice(0, 6);
    boundInt<"sim/cockpit2/radios/actuators/com1_power">(b).setInt(1);
    boundInt<"sim/cockpit2/radios/actuators/nav1_power">(b).setInt(1);
    boundInt<"sim/cockpit2/radios/actuators/com2_power">(b).setInt(1);
    boundInt<"sim/cockpit2/radios/actuators/nav2_power">(b).setInt(1);
    writeComAudioSelections(pass);
    debugMessage("NAV1 audio initially OFF.\n");
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav1">(b).setInt(0);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_nav2">(b).setInt(0);
    boundInt<"sim/cockpit2/radios/actuators/adf1_power">(b).setInt(2);
    boundInt<"sim/cockpit2/radios/actuators/adf2_power">(b).setInt(2);
    boundInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(b).setInt(0);
    SimDataFloat& altitude = boundFloat<"sim/cockpit2/autopilot/altitude_dial_ft">(b);
    // The rounded altitude is written back so the dial and the remembered value agree; the
    // vertical speed below is only remembered.
    frame.lastAltShown = roundToHundreds(altitude.getFloat());
    altitude.setFloat(static_cast<float>(frame.lastAltShown));
    frame.lastVsShown = roundToHundreds(boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b).getFloat());
    frame.simPowerAvailable = 1;
    pass.electrical().setStateCallback(EITEM_SIM_PROG_POWER, readNodeArgument);
    // The model keeps a pointer into the frame state, so that state must stay in place for as long
    // as the callback can run.
    pass.electrical().setStateCallbackArg(EITEM_SIM_PROG_POWER, &frame.simPowerAvailable);
    return PassFlow::kContinue;
}

PassFlow simulatorPower(FlightPass& pass) {
    if (pass.firstPass()) return PassFlow::kContinue;
    FrameState& frame = pass.state.frame;
    // One bus at 10 V or more is enough: 0, 0, 28, 0 counts as powered.
    const bool powered = std::any_of(frame.busVolts.begin(), frame.busVolts.end(), [](float v) { return v >= 10.0f; });
    if (powered) {
        frame.simPowerAvailable = 1;
        frame.heldBusVolts.volts = frame.busVolts;
        // Real power ends the hold, so a later loss is treated as a loss.
        frame.heldBusVolts.hold = 0;
    } else if (frame.heldBusVolts.hold) {
        // While held, blocks after this one see the last powered voltages instead of the dead
        // readings.
        frame.busVolts = frame.heldBusVolts.volts;
        frame.simPowerAvailable = 1;
        if (frame.refreshCounter < 1) {
            frame.refreshCounter = 1;
            debugMessage("Power change refresh.\n");
        }
    } else {
        frame.simPowerAvailable = 0;
    }
    nodePower(pass, EITEM_SIM_PROG_POWER);
    return PassFlow::kContinue;
}

PassFlow refreshHousekeeping(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    // Pinning waits for the device change to settle, but a refresh pins at once and so clears the
    // pending mark too.
    const bool rolesSettled = frame.rolesChanged != 0 && frame.deviceChangeCounter == 0;
    if (rolesSettled || pass.refreshing()) frame.rolesChanged = 0;
    if (!pass.refreshing() && !rolesSettled) return PassFlow::kContinue;
    if (pass.refreshing()) {
        pass.devices().resendShownOutputs();  // a refresh sends every output, not only the changed ones
        writeComAudioSelections(pass);
        readEngines(pass);
    }
    if (const DeviceRoles* r = pass.context.roles)
        updateRoleDevices(pass, r->piston_device_index, r->turbo_device_index, r->jet_master_panel_device_index,
                          r->vesk_main_device_index, r->skelvin_caravan_master_device_index);
    return PassFlow::kContinue;
}

PassFlow countPass(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    ++frame.passCounter;
    pass.state.addOns.mode.setInt(1);
    if (frame.backlightCountdown > 0) --frame.backlightCountdown;
    return PassFlow::kContinue;
}

PassFlow commitElectricalStates(FlightPass& pass) {
    pass.electrical().commitStates();
    // Cleared only here, so a pass that ends early leaves the next one still counted as the first,
    // and its removals still listed.
    pass.state.frame.firstPass = 0;
    pass.state.frame.removedSlots.reset();  // every block has seen the removals
    return PassFlow::kContinue;
}

// Lowers the counter by one per call, so a value of 2 takes two passes to run out.
PassFlow countDownRefresh(FlightPass& pass) {
    FrameState& frame = pass.state.frame;
    if (frame.refreshCounter > 0) {
        debugMessage("--------------- REFRESHED!!! ---------------\n");
        --frame.refreshCounter;
    }
    return PassFlow::kContinue;
}

}  // namespace axo
