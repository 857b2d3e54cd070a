/*
 * Answers the avionics blocks' questions about one pass: device readings, bindings, menu settings
 * and loop state all come from the PlovanePass handed in, and no helper keeps anything of its own.
 * Helpers that return a reference let the caller change the pass or its shared state in place,
 * while the others hand back a copy or a yes or no. The self-test step at the end combines several
 * of these reads, stores them in the autopilot outputs and then runs the shared test.
 */
#include "aircraftprofile/loop/avionics/AvionicsReads.h"

#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/loop/pass/EitherSelectorReads.h"
#include "simplugin/menus/PluginMenus.h"

namespace axo::plovane {

namespace {

// The G1000 Type setting's value "Garmin".
constexpr int kGarminG1000 = 6;

}  // namespace

SimData& dataAt(PlovanePass& pass, std::size_t row) { return *pass.bindings().data(row); }
SimCommand& commandAt(PlovanePass& pass, std::size_t row) { return *pass.bindings().command(row); }

// The steps come first, from the counts as the device gave them, because the lines below overwrite
// those counts with bounded ones. A count1 of 2 with a count2 of 1 gives 7 steps.
Knob knobOn(PlovanePass& pass, std::uint8_t selector, std::uint16_t item) {
    Knob knob;
    knob.result = pass.devices().getDigitalEncoder(selector, item, knob.count1, knob.count2);
    knob.steps = knobStep(knob.count1, knob.count2);
    // The counts feed products of their own: bounded like the steps.
    knob.count1 = knobStep(knob.count1, 0);
    knob.count2 = knobStep(knob.count2, 0) / 5;
    return knob;
}

// The call must report a change and leave an odd number in presses: 1 or 3 counts as a press, 0 or
// 2 does not.
bool buttonOnEither(PlovanePass& pass, std::uint16_t item) {
    std::uint8_t presses = 0;
    return getButtonChangeEitherSelector(pass.devices(), item, presses) == kChanged && (presses & 1) != 0;
}

std::uint32_t& audioStatus(PlovanePass& pass) { return pass.audioStatus(); }
std::uint32_t& audioMemory(PlovanePass& pass) { return pass.shared().audioMemory; }

RadioSpacing radioSpacing(PlovanePass& pass) {
    const PlovaneState& shared = pass.shared();
    return RadioSpacing{static_cast<std::uint8_t>(shared.comIs50kHz ? 1 : 0),
                        static_cast<std::uint8_t>(shared.navIs50kHz ? 1 : 0)};
}

// The mask keeps any drawn integer, even a negative one, within 15 bits. Without a random source
// the answer is fixed at the top of the range.
int drawRandom(PlovanePass& pass) { return pass.context.random ? (pass.context.random() & 0x7FFF) : 32767; }
std::int32_t simulatorVersion(PlovanePass& pass) { return pass.shared().simulatorVersion; }
std::int32_t autopilotOwner(PlovanePass& pass) { return pass.state.frame.autopilotOwner; }
std::int32_t& autopilotMode(PlovanePass& pass) { return pass.state.autopilot.autopilotMode; }
bool hasFlightDirector(PlovanePass& pass) { return pass.state.frame.hasFlightDirector != 0; }
bool cwsActive(PlovanePass& pass) { return pass.state.autopilot.cwsActive != 0; }
std::int32_t cwsPassCount(PlovanePass& pass) { return pass.state.autopilot.cwsPassCount; }

bool attitudeKnobActive(PlovanePass& pass) {
    // A missing menu counts as not 1, which leaves the knob working. The one combination that
    // disables it is menu value 1 in an aircraft with a flight director.
    const bool allAircraft = pass.context.menus && pass.context.menus->value(SingleMenu::AiReference) == 1;
    return !allAircraft || !hasFlightDirector(pass);
}

bool airspeedKnobCalibrates(PlovanePass& pass) {
    // Without menus the knob calibrates, and the null test has to stay first because the second
    // half dereferences the pointer.
    return !pass.context.menus || pass.context.menus->value(SingleMenu::AirspeedKnob) == 1;
}

bool garminAutopilot(PlovanePass& pass) { return pass.shared().settings.g1000Type == kGarminG1000; }
void stopRefreshing(PlovanePass& pass) { pass.state.frame.refreshPasses = 0; }
void resendGearWords(PlovanePass& pass) { pass.state.cockpit.gearWord.last.reset(); }

std::int32_t autopilotTestStep(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    OutputsState& outputs = pass.state.autopilot.outputs;
    // Power, mode and flight director presence are refreshed before the port is built, so the test
    // step works from this pass's values and not from those of an earlier step.
    outputs.autopilot.powered = powered(pass, CB_AUTO_PILOT) ? 1 : 0;
    outputs.autopilot.autopilotMode = autopilotMode(pass);
    outputs.autopilot.flightDirectorPresent = hasFlightDirector(pass) ? 1 : 0;
    // The lamp dataref depends on the simulator version: 9410 and later bind the AP lamp's own
    // dataref, 9409 and earlier the one for all lamps.
    SimDataInt& apLit = simulatorVersion(pass) >= 9410 ? boundInt<"sim/cockpit/warnings/autopilot_test_ap_lit">(b)
                                                       : boundInt<"sim/cockpit/warnings/autopilot_test_all_on">(b);
    const SelfTestPort port{pass.devices(),
                            outputs,
                            boundCommand<"sim/autopilot/test_auto_annunciators">(b),
                            boundInt<"sim/cockpit/warnings/autopilot_test_modes_lit">(b),
                            apLit,
                            boundInt<"sim/cockpit/warnings/autopilot_test_trim_lit">(b),
                            simulatorVersion(pass),
                            pass.player(1),
                            pass.state.frame.refreshPasses};
    // The new state is returned and not stored here, so the caller has to keep it and pass it back
    // in on the next step.
    return runAutopilotTest(port, state);
}

}  // namespace axo::plovane
