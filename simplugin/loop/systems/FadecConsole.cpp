// The FADEC diesel console of the engine blocks: the two ECUs, the engine
// master with its glow plugs, the start button, the ECU cautions and the
// two test buttons.

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/systems/EngineBlocks.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/SentOutput.h"

namespace axo {

namespace {

constexpr std::int32_t kMasterOffPasses = 250;
constexpr std::int32_t kGlowPlugPasses = 100;
constexpr std::int32_t kCautionTestPasses = 20;
constexpr float kEcuMinimumVolts = 20.0f;
constexpr std::int8_t kNotSent = -1;

// The devices' send result, 0 taken.
int annunciator(FlightPass& pass, std::uint16_t item, bool on) {
    return on ? pass.devices().turnOnAnnunciator(0, 0, item) : pass.devices().turnOffAnnunciator(0, 0, item);
}

void setIgnition(FlightPass& pass, std::int32_t value) {
    SimDataIntArray& ignition = boundIntArray<"sim/cockpit/engine/ignition_on">(pass.bindings());
    std::int32_t* values = ignition.getIntArray();
    values[0] = value;
    ignition.setIntArray(values, 1);
}

void setPitch(FlightPass& pass, float pitch) {
    SimDataFloatArray& array = boundFloatArray<"sim/flightmodel/engine/POINT_pitch_deg_use">(pass.bindings());
    float* values = array.getFloatArray();
    values[0] = pitch;
    array.setFloatArray(values, 1);
}

// The ECUs: which is powered, and whether the console's power changed.
bool ecus(FlightPass& pass) {
    FadecState& fadec = pass.state.engines.fadec;
    const NodePower a = nodePower(pass, CB_FADEC), b = nodePower(pass, CB_FADEC_B);
    bool aPowered = a.powered != 0, aChanged = a.changed, bChanged = b.changed;
    const SwitchReading forceB = readSwitch(pass, 0, SWITCH_FADEC_FORCE_B);
    if (pass.acts(forceB.result) && aPowered) {
        if (forceB.position) aPowered = false;
        aChanged = bChanged = true;
    }
    fadec.ecuA = aPowered ? 1 : 0;
    fadec.ecuB = b.powered;
    // One powered ECU is enough, but the held bus voltage must also reach 20: at 19.9 the console
    // counts as unpowered even with both ECUs fed.
    fadec.ecuPowered = (fadec.ecuA || fadec.ecuB) && pass.state.frame.heldBusVolts.volts[0] >= kEcuMinimumVolts;
    if (aChanged) annunciator(pass, ANN_FADEC_WARN_A, !fadec.ecuA);
    if (bChanged) annunciator(pass, ANN_FADEC_WARN_B, !fadec.ecuB);
    // A change of the console's power, once: an unpowered console does not
    // re-send its lamps and ignition on every pass.
    const bool changed = fadec.ecuPowered != fadec.ecuPoweredBefore;
    fadec.ecuPoweredBefore = fadec.ecuPowered;
    return changed;
}

// Needs ecus() to have run on this pass, for ecuPowered as well as `ecuChange`. A refresh pass
// alone re-sends the lamps at the end but skips the reset, so a re-plugged console keeps its
// glowDone.
void engineMaster(FlightPass& pass, bool ecuChange) {
    FadecState& fadec = pass.state.engines.fadec;
    const SwitchReading master = readSwitch(pass, 0, SWITCH_ENGINE_MASTER);
    // A running master-off countdown is advanced on every pass.
    if (!(master.changed() || pass.refreshing() || ecuChange || fadec.masterOffCountdown > 0)) return;
    fadec.master = master.position ? 1 : 0;
    if (master.changed() || ecuChange || fadec.masterOffCountdown > 0) {
        fadec.glowActive = fadec.glowDone = 0;
        fadec.glowCounter = 0;
        if (fadec.master || !fadec.engineRunning) {
            fadec.masterOffCountdown = 0;
            // The 3 is written only when the first pass finds the master on and the engine already
            // running; otherwise the ignition waits for the start button.
            setIgnition(pass, fadec.master && fadec.engineRunning && pass.firstPass() ? 3 : 0);
        } else {
            // A running engine keeps its ignition for a while after the master goes off. The
            // counter is set to 250 and falls to 249 on the same pass, so the ignition goes to 0
            // on the 250th pass, or sooner if the engine stops.
            if (fadec.masterOffCountdown == 0) fadec.masterOffCountdown = kMasterOffPasses;
            if (--fadec.masterOffCountdown == 0) setIgnition(pass, 0);
        }
    }
    if (fadec.master && fadec.ecuPowered) {
        annunciator(pass, ANN_GLOW_PLUG, true);
        fadec.glowActive = 1;
        return;
    }
    // Reached with the master off or the ECUs unpowered. As ecus() has already run, these dark
    // commands also override a warning it lit earlier in the same pass.
    for (std::uint16_t item : {ANN_GLOW_PLUG, ANN_FADEC_WARN_A, ANN_FADEC_WARN_B, ANN_AED_CAUTION, ANN_CED_CAUTION})
        annunciator(pass, item, false);
}

void glowPlugs(FlightPass& pass) {
    FadecState& fadec = pass.state.engines.fadec;
    // The count moves only while the plugs are active, because the first test short-circuits.
    // Counting the pass that activated them, passes 1 to 100 return here and the 101st puts the
    // lamp out and sets glowDone.
    if (!fadec.glowActive || ++fadec.glowCounter <= kGlowPlugPasses) return;
    annunciator(pass, ANN_GLOW_PLUG, false);
    fadec.glowActive = 0;
    fadec.glowDone = 1;
    fadec.glowCounter = 0;
}

void startButton(FlightPass& pass) {
    FadecState& fadec = pass.state.engines.fadec;
    const SwitchReading start = readSwitch(pass, 0, BUTTON_ENGINE_START);
    if (!fadec.master || !start.present()) return;
    SimCommand& starter = boundCommand<"sim/starters/engage_starter_1">(pass.bindings());
    if (start.position && fadec.ecuPowered) {
        // Presence is tested above, not change, so a held button comes here again on later passes:
        // if the glow plugs finish during the hold, the ignition goes from 0 to 3 without another
        // press.
        setIgnition(pass, fadec.glowDone ? 3 : 0);
        if (!fadec.starterBegun) {
            starter.beginCommand();
            pass.state.engines.starterSource.add(pass.devices(), 0, BUTTON_ENGINE_START);
        }
        fadec.starterBegun = 1;
    } else if (!pass.refreshing() && fadec.starterBegun) {
        // Reached on release, and also with the button still held when the ECUs lose power.
        // starterBegun pairs this with the single begin above.
        starter.endCommand();
        fadec.starterBegun = 0;
    }
}

void cautions(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    FadecState& fadec = pass.state.engines.fadec;
    const std::int32_t generatorOff = boundIntArray<"sim/cockpit/warnings/annunciators/generator_off">(b).getIntArray()[0];
    // Sent on change, and again on a refresh pass (a re-plugged console).
    const std::int8_t alternatorWarn = generatorOff != 0 && pass.state.frame.simPowerAvailable ? 1 : 0;
    if (pass.refreshing()) fadec.alternatorWarnSent = kNotSent;
    sendOnChange(fadec.alternatorWarnSent, alternatorWarn,
                 [&] { return annunciator(pass, ANN_ALTERNATOR_WARN, alternatorWarn != 0); });
    SimDataInt& aed = boundInt<"AXO/cockpit/annunciator/AED">(b);
    SimDataInt& ced = boundInt<"AXO/cockpit/annunciator/CED">(b);
    // The latch lights the lamp once and holds even if the dataref falls back to 0; the confirm
    // button is what clears it.
    if (aed.getInt() && !fadec.aedLatched) {
        fadec.aedLatched = 1;
        annunciator(pass, ANN_AED_CAUTION, true);
    }
    if (ced.getInt() && !fadec.cedLatched) {
        fadec.cedLatched = 1;
        annunciator(pass, ANN_CED_CAUTION, true);
    }
    SimDataInt& test = boundInt<"AXO/cockpit/annunciator/AED_CED_TEST">(b);
    const SwitchReading confirm = readSwitch(pass, 0, BUTTON_AED_CED_TEST_CONFIRM);
    if (pass.acts(confirm.result)) {
        if (confirm.position && (fadec.aedLatched || fadec.cedLatched)) {
            fadec.aedLatched = fadec.cedLatched = 0;
            annunciator(pass, ANN_AED_CAUTION, false);
            annunciator(pass, ANN_CED_CAUTION, false);
            // The datarefs are zeroed along with the latches; left set, they would latch and light
            // the cautions again on the next pass.
            aed.setInt(0);
            ced.setInt(0);
        } else if (confirm.position) {
            fadec.testCounter = 1;
        } else {
            fadec.testFlag = 0;
            fadec.testCounter = 0;
            annunciator(pass, ANN_AED_CAUTION, false);
            annunciator(pass, ANN_CED_CAUTION, false);
            test.setInt(0);
        }
    }
    // The press sets the counter to 1 and this line makes it 2 on the same pass, so 21 comes on
    // the 20th pass of the hold and the test lamps light then. A shorter press never gets that
    // far, since release zeroes the counter.
    if (fadec.testCounter > 0 && ++fadec.testCounter > kCautionTestPasses) fadec.testFlag = 1;
    if (!fadec.testFlag) return;
    annunciator(pass, ANN_AED_CAUTION, true);
    annunciator(pass, ANN_CED_CAUTION, true);
    test.setInt(1);
}

// The test script: pass counts at which the warnings and the pitch change.
struct FadecTestStep {
    std::int32_t count;
    std::int8_t warnA, warnB;  // 1 lit, 0 dark, -1 unchanged
    float pitch;
};
// Each entry names only what changes: at 60 lamp A goes dark, B stays lit and the pitch becomes 3.
// The entry at 230 leaves both lamps dark and the pitch at 2, the same values that releasing the
// button sets.
constexpr FadecTestStep kFadecTestScript[] = {
    {0, 1, 1, 0.0f}, {60, 0, -1, 3.0f}, {120, 1, 0, 0.0f}, {170, -1, -1, 3.0f}, {230, 0, -1, 2.0f},
};

void fadecTest(FlightPass& pass) {
    FadecState& fadec = pass.state.engines.fadec;
    const SwitchReading button = readSwitch(pass, 0, BUTTON_FADEC_TEST);
    if (!(pass.acts(button.result) || fadec.fadecTestRunning)) return;
    PluginBindings& b = pass.bindings();
    if (!button.position) {
        annunciator(pass, ANN_FADEC_WARN_A, false);
        annunciator(pass, ANN_FADEC_WARN_B, false);
        setPitch(pass, 2.0f);
        boundInt<"sim/operation/override/override_prop_pitch">(b).setInt(0);
        fadec.fadecTestRunning = 0;
        fadec.fadecTestCounter = 0;
        return;
    }
    for (const FadecTestStep& step : kFadecTestScript) {
        // Steps match on exact equality, so the counter must rise by one per pass. Past 230
        // nothing matches, and the script stays idle until release resets the counter to 0.
        if (step.count != fadec.fadecTestCounter) continue;
        if (step.count == 0) {
            fadec.fadecTestRunning = 1;
            boundInt<"sim/operation/override/override_prop_pitch">(b).setInt(1);
        }
        if (step.warnA >= 0) annunciator(pass, ANN_FADEC_WARN_A, step.warnA);
        if (step.warnB >= 0) annunciator(pass, ANN_FADEC_WARN_B, step.warnB);
        setPitch(pass, step.pitch);
    }
    ++fadec.fadecTestCounter;
}

}  // namespace

// The order of calls matters. ecus() settles the power that the master and start button depend on,
// and engineMaster() sets the flags that glowPlugs() counts on. glowPlugs() comes before
// startButton(), so a press on the pass that completes the glow already gets ignition. fadecTest()
// is last, so its lamp commands win over those sent earlier in the pass.
void fadecConsole(FlightPass& pass) {
    FadecState& fadec = pass.state.engines.fadec;
    fadec.engineRunning = boundIntArray<"sim/flightmodel/engine/ENGN_running">(pass.bindings()).getIntArray()[0] != 0;
    const bool ecuChange = ecus(pass);
    engineMaster(pass, ecuChange);
    glowPlugs(pass);
    startButton(pass);
    cautions(pass);
    fadecTest(pass);
}

}  // namespace axo
