/*
 * Defines what the controls of the twin-turboprop pages do: command tables that pair control ids
 * and click events with actions, and the handlers that some of those actions run. A handler gets
 * its row's parameters in CommandAction, and the page, the clicked id and the services in
 * ActionScope. The leg and annunciator handlers work on the output state in the routines'
 * OutputContext and leave that state alone when there is no context, while others go straight to
 * the library. The functions at the end hand out the tables as spans, which the page classes take
 * through template arguments.
 */
#include "testgui/shell/devicepages/turboprop/TurbopropPages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "hidcore/device/HidRecords.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/outputs/GearLights.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"

namespace axo::testgui {
namespace {

using enum PageEvents;
using Steps = TimedSequence::Steps;
using std::chrono::milliseconds;

// ---- lights

constexpr int kLightsTestButton = 1311;
constexpr milliseconds kLightsTestStart{1000};
constexpr milliseconds kLightsTestStep{600};
// An odd count leaves a leg that starts dark lit at the end: the second leg goes 0, 4, 0, 4.
constexpr int kLightsTestTogglesPerLeg = 3;

// The lights page's gear legs switch between off and one lit value.
struct LightsLeg {
    // A pointer to member, so one toggle routine serves all three words of the output state.
    std::uint16_t OutputState::*word;
    std::uint16_t lit;
};
// The index is the leg number minus one. The lights test also walks this order, and its steps keep
// references to these elements, so the table needs static storage.
constexpr LightsLeg kLightsLegs[] = {
    {&OutputState::gearLightsLeg1, 1},
    {&OutputState::gearLightsLeg2, 4},
    {&OutputState::gearLightsLeg3, 16},
};

// Only the exact lit value counts as on; a word holding anything else becomes lit. For leg 2, 4
// turns to 0, while 0 or 1 turns to 4. The state is changed first because showGearLights works
// from the whole context, not from the one leg.
void toggleLightsLeg(ModelRoutines& routines, const LightsLeg& leg) {
    OutputContext* context = routines.outputContext();
    if (!context) return;
    std::uint16_t& word = context->state.*leg.word;
    word = word == leg.lit ? 0 : leg.lit;
    showGearLights(*context);
}

// value: the leg, 1 to 3.
void lightsLegKey(const CommandAction& action, const ActionScope& scope) {
    // Legs count from 1, so 0 and 4 are both out of range. The check has to come before the table
    // is indexed with value - 1.
    if (action.value < 1 || action.value > static_cast<int>(std::size(kLightsLegs))) return;
    toggleLightsLeg(scope.services.routines, kLightsLegs[action.value - 1]);
}

// All legs dark, 1000 ms, then each leg toggled three times, 600 ms
// between toggles, on the page's timed test ("Auto" ends it while it runs).
TimedSequence::Steps lightsTestSteps(ModelRoutines& routines) {
    Steps steps;
    // The context is fetched when the step runs, not when the sequence is built, so a step that
    // finds none does nothing and the sequence goes on.
    steps.then([&routines] {
        OutputContext* context = routines.outputContext();
        if (!context) return;
        // All three words are cleared before the single showGearLights, so the legs go dark in one
        // update and every leg starts the toggling from 0.
        for (const LightsLeg& leg : kLightsLegs) context->state.*leg.word = 0;
        showGearLights(*context);
    });
    steps.pause(kLightsTestStart);
    // Declared outside both loops, so only the very first toggle goes without a pause; the change
    // from one leg to the next still gets one. Nine toggles make eight pauses, 4800 ms after the
    // opening 1000 ms.
    bool first = true;
    for (const LightsLeg& leg : kLightsLegs) {
        for (int toggle = 0; toggle < kLightsTestTogglesPerLeg; ++toggle) {
            if (!first) steps.pause(kLightsTestStep);
            first = false;
            // The reference captured for the leg is to the element in kLightsLegs, not to the loop
            // variable, so it still holds when the step runs after this function has returned. The
            // routines must likewise outlive the sequence.
            steps.then([&routines, &leg] { toggleLightsLeg(routines, leg); });
        }
    }
    return steps;
}

void lightsTest(const CommandAction&, const ActionScope& scope) {
    auto* page = dynamic_cast<DevicePage*>(&scope.page);
    // The timed test belongs to DevicePage, so the button does nothing on another kind of page or
    // before the page has its window.
    if (!page || !page->window()) return;
    ModelRoutines& routines = scope.services.routines;
    // The steps are handed over as a callable that builds them, so each new sequence starts with
    // fresh steps.
    page->timedTest().startOrStop(*page, kLightsTestButton, [&routines] { return lightsTestSteps(routines); });
}

// The J-hook is the gear lock the King Air pilot-right page drives too: one flag.
void gearLockKey(const CommandAction&, const ActionScope& scope) {
    // The flag is passed as the shared state member itself, not as a copy kept by this page.
    switchGearLock(scope.services.library, scope.services.state.panels.gearLockOn);
}

// The toggles take both events, so the second press of a quick pair toggles back. The test button
// takes Click only. The gear lamps pass their leg number as the value: 1067 is leg 1, 1083 leg 2
// and 1084 leg 3.
constexpr PageCommand kLightsCommands[] = {
    {1374, ClickAndDouble, supportedToggle(SupportQuery::Indicator, 0, INDICATOR_LOLLYPOP)},
    {1067, ClickAndDouble, pageAction(lightsLegKey, 1)},
    {1083, ClickAndDouble, pageAction(lightsLegKey, 2)},
    {1084, ClickAndDouble, pageAction(lightsLegKey, 3)},
    {kLightsTestButton, Click, pageAction(lightsTest)},
    {1739, ClickAndDouble, pageAction(gearLockKey)},
    {2006, ClickAndDouble, breakerToggle(cbLdgGearRelay)},
};

// ---- fuel: the support query asks the selector the toggle drives

constexpr PageCommand kFuelCommands[] = {
    {1378, ClickAndDouble, supportedToggle(SupportQuery::Annunciator, 0, ANN_FUEL_NO_TRANSFER)},
    {1379, ClickAndDouble, supportedToggle(SupportQuery::Annunciator, 1, ANN_FUEL_NO_TRANSFER)},
};

// ---- breakers: the breaker items carry their selectors

constexpr PageCommand kPilotBreakerCommands[] = {
    {1386, ClickAndDouble, breakerToggle(cbFirewallFuelCutoffL)},
    {1388, ClickAndDouble, breakerToggle(cbFirewallFuelCutoffR)},
    {1389, ClickAndDouble, breakerToggle(cbFuelPumpL, 1720)},
    {1390, ClickAndDouble, breakerToggle(cbFuelPumpR, 1721)},
    {1391, ClickAndDouble, breakerToggle(cbAuxFuelPumpL)},
    {1392, ClickAndDouble, breakerToggle(cbAuxFuelPumpR)},
    {3348, ClickAndDouble, breakerToggle(cbElecFlapMotor)},
    {1404, ClickAndDouble, breakerToggle(cbElecFlapControl)},
    {1413, ClickAndDouble, breakerToggle(cbInstEngTorque)},
    {1414, ClickAndDouble, breakerToggle(cbInstEngTorqueR)},
    {1417, ClickAndDouble, breakerToggle(cbN1)},
    {1418, ClickAndDouble, breakerToggle(cbN1R)},
    {1712, ClickAndDouble, breakerToggle(cbEbus3)},
    {1399, ClickAndDouble, breakerToggle(cbEbus3Sel1)},
    {1398, ClickAndDouble, breakerToggle(cbEbus4)},
    {1400, ClickAndDouble, breakerToggle(cbEbus4Sel1)},
    {1997, ClickAndDouble, annunciatorToggle(0, ANN_FUEL_NO_TRANSFER)},
};

// 1464 toggles the clock breaker and repaints its view 1735; 1466 toggles
// the stall warning breaker, whose view is 1464.
constexpr PageCommand kCopilotBreakerCommands[] = {
    {1464, ClickAndDouble, breakerToggle(cbClock, 1735)},
    {1466, ClickAndDouble, breakerToggle(cbStallWarn, 1464)},
    {1483, ClickAndDouble, breakerToggle(cbWarnsLandingGearInd)},
    {1499, ClickAndDouble, breakerToggle(cbTrimElv)},
    {1502, ClickAndDouble, breakerToggle(cbElecGenControl)},
    {1503, ClickAndDouble, breakerToggle(cbEbus1)},
    {1504, ClickAndDouble, breakerToggle(cbEbus1Sel1)},
    {1519, ClickAndDouble, breakerToggle(cbElecGenControlR)},
    {1520, ClickAndDouble, breakerToggle(cbEbus2)},
    {1521, ClickAndDouble, breakerToggle(cbEbus2Sel1)},
};

// ---- annunciators

constexpr int kReducedLayout = 1;
// Blank and test ids: the 20-lamp and the 36-lamp boards, every device.
constexpr int kTwentyLampBoard = 12;
constexpr int kThirtySixLampBoard = 13;
constexpr int kEveryDevice = 14;

// Returns a pointer into the table behind the span, or null for an id that has no annunciator. The
// span itself is only a local view.
const TurbopropAnnunciator* annunciatorOf(int controlId) {
    const std::span<const TurbopropAnnunciator> lamps = turbopropAnnunciators();
    const auto lamp = std::ranges::find(lamps, controlId, &TurbopropAnnunciator::controlId);
    return lamp == lamps.end() ? nullptr : &*lamp;
}

// An id that is not in b200Lamps counts as not blanked.
bool blankedInReducedLayout(int controlId) {
    const auto lamp = std::ranges::find(b200Lamps, controlId, &PanelLamp::controlId);
    return lamp != b200Lamps.end() && lamp->blanked;
}

// Shape D on the clicked lamp's annunciator; the lamps the reduced layout
// blanks do nothing in it.
void annunciatorLamp(const CommandAction&, const ActionScope& scope) {
    // The lamp is found by the clicked id, so one action can serve the whole range 1611 to 1985;
    // ids in it without an entry are ignored.
    const TurbopropAnnunciator* lamp = annunciatorOf(scope.controlId);
    OutputContext* context = scope.services.routines.outputContext();
    if (!lamp || !context) return;
    if (context->state.annunciatorLayoutId == kReducedLayout && blankedInReducedLayout(scope.controlId)) return;
    shapes::annunciatorToggle(annunciatorToggle(lamp->selector, lamp->item), scope);
}

// value: the first board, item: the second (0 none).
void testBoards(const CommandAction& action, const ActionScope& scope) {
    // The boards go out in argument order, so 1990 sends 12 and then 13, while 2001 sends 12 and
    // skips the 0.
    for (int board : {action.value, action.item}) {
        if (board != 0) scope.services.library.TestDevice(static_cast<std::uint8_t>(board));
    }
}

void blankBoards(const CommandAction& action, const ActionScope& scope) {
    for (int board : {action.value, action.item}) {
        if (board != 0) scope.services.library.BlankDevice(static_cast<std::uint8_t>(board));
    }
}

constexpr CommandAction boards(CommandAction::Run run, int first, int second = 0) {
    return {.run = run, .item = second, .value = first};
}

// value: the state every annunciator byte takes (all 59 that the panel reads).
void everyAnnunciator(const CommandAction& action, const ActionScope& scope) {
    // The device command below goes out even without a context; only the flags and the repaint
    // depend on it.
    OutputContext* context = scope.services.routines.outputContext();
    if (action.value != 0) scope.services.library.TestDevice(kEveryDevice);
    else scope.services.library.BlankDevice(kEveryDevice);
    if (!context) return;
    for (const PanelLamp& lamp : b200Lamps) {
        // Lamps without a flag of their own give null here and are passed over.
        if (std::uint8_t* flag = context->state.b200AnnFlags.flagFor(lamp.controlId)) {
            *flag = static_cast<std::uint8_t>(action.value);
        }
    }
    scope.services.routines.showB200Annunciators();
}

// 1988 lies outside the lamp range and has its own row, which takes Click only. The ids 1034 and
// 2872 set every annunciator here, but send metadata on the main panel.
constexpr PageCommand kAnnunciatorCommands[] = {
    {1988, Click, pageAction(annunciatorLamp)},
    {1611, 1985, ClickAndDouble, pageAction(annunciatorLamp)},
    {1990, Click, boards(testBoards, kTwentyLampBoard, kThirtySixLampBoard)},
    {1991, Click, boards(blankBoards, kTwentyLampBoard, kThirtySixLampBoard)},
    {2001, Click, boards(testBoards, kTwentyLampBoard)},
    {2002, Click, boards(blankBoards, kTwentyLampBoard)},
    {1999, Click, boards(testBoards, kThirtySixLampBoard)},
    {2000, Click, boards(blankBoards, kThirtySixLampBoard)},
    {1034, Click, pageAction(everyAnnunciator, 0)},
    {2872, Click, pageAction(everyAnnunciator, 1)},
    {2953, Click, lampTest()},
};

// ---- main panel

// value: the metadata code sent with 1.
void metadataOn(const CommandAction& action, const ActionScope& scope) {
    scope.services.library.SetMetadata(static_cast<std::uint8_t>(action.value), 1);
}

constexpr PageCommand kMainPanelOwnCommands[] = {
    {1238, ClickAndDouble, indicatorCycling(indicatorAutopilotHdg)},
    {1240, ClickAndDouble, indicatorCycling(indicatorAutopilotNav)},
    {1241, ClickAndDouble, indicatorCycling(indicatorAutopilotApr)},
    {1242, ClickAndDouble, indicatorCycling(indicatorAutopilotBc)},
    {1237, ClickAndDouble, indicatorCycling(indicatorAutopilotAlt)},
    {1243, ClickAndDouble, indicatorCycling(indicatorAutopilotAp)},
    {1690, ClickAndDouble, indicatorCycling(indicatorAutopilotSby)},
    {1688, ClickAndDouble, indicatorCycling(indicatorAutopilotIas)},
    {1686, ClickAndDouble, indicatorCycling(indicatorAutopilotVs)},
    {1682, ClickAndDouble, indicatorCycling(indicatorAutopilotAltsel)},
    {1683, ClickAndDouble, indicatorCycling(indicatorAutopilotVorapr)},
    {1698, ClickAndDouble, indicatorCycling(indicatorAutopilotPitchAscend)},
    {1699, ClickAndDouble, indicatorCycling(indicatorAutopilotPitchDescend)},
    {1696, ClickAndDouble, indicatorCycling(indicatorAutopilotSoftRide)},
    {1694, ClickAndDouble, indicatorCycling(indicatorAutopilotBankLimit)},
    {1692, ClickAndDouble, indicatorCycling(indicatorAutopilotYd)},
    {1034, Click, pageAction(metadataOn, METADATA_BLANK_DEVICE)},
    {2872, Click, pageAction(metadataOn, METADATA_TEST_DEVICE)},
    {2953, Click, lampTest()},
};

// The elevator trim keys are the main device page's own, "Set" its "Target Pos".
constexpr int kTrimKeys[] = {1312, 1314, 1317, 1313, 1315, 1316, 1319};

// Copies the trim rows out of the main device page's table, so both pages run the same actions. A
// row is matched by its firstId alone: a key covered only by a range that starts at another id
// would be left out.
std::vector<PageCommand> mainPanelCommands() {
    std::vector<PageCommand> commands(std::begin(kMainPanelOwnCommands), std::end(kMainPanelOwnCommands));
    for (const PageCommand& command : CMainDeviceDialog::commands()) {
        if (std::ranges::find(kTrimKeys, command.firstId) != std::end(kTrimKeys)) commands.push_back(command);
    }
    return commands;
}

}  // namespace

std::span<const PageCommand> turbopropLightsCommands() { return kLightsCommands; }
std::span<const PageCommand> turbopropFuelCommands() { return kFuelCommands; }
std::span<const PageCommand> pilotBreakerCommands() { return kPilotBreakerCommands; }
std::span<const PageCommand> copilotBreakerCommands() { return kCopilotBreakerCommands; }
std::span<const PageCommand> turbopropAnnunciatorCommands() { return kAnnunciatorCommands; }

std::span<const PageCommand> turbopropMainPanelCommands() {
    // Built once, at the first call, and kept for the life of the program. The returned span
    // points into this vector, so a plain local would leave it dangling.
    static const std::vector<PageCommand> commands = mainPanelCommands();
    return commands;
}

}  // namespace axo::testgui
