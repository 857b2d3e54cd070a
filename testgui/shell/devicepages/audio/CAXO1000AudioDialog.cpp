/*
 * Builds the audio panel page from one table of lamps, which gives the grid of controls, the
 * command of each key and the order of the lamp test. A key's command cycles a global indicator
 * item; the two buttons lead to the lamp test and the reset. The lamp test does not sleep: it
 * queues steps and pauses, which the page's timed test then plays. Those steps hold a pointer to
 * the page, so they may run only while it exists.
 */
#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"

#include <array>
#include <chrono>
#include <utility>

#include "testgui/model/instances/GlobalItems.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// The audio panel's blank and test id.
constexpr std::uint8_t kAudioPanelUnit = 9;
constexpr std::chrono::milliseconds kAfterBlank{800};
constexpr int kLampColumns = 6;

// The row order matters twice: it sets a lamp's place in the grid and its turn in both sweeps. One
// sweep pauses 20 x 100 + 200 + 200 + 500 = 2900 ms, so the test takes 800 + 2 x 2900 = 6600 ms.
constexpr AudioLamp kAudioLamps[] = {
    {1264, "C1Mic", &indicatorAudCom1Mic, 100},
    {1265, "C2Mic", &indicatorAudCom2Mic, 100},
    {1916, "C3Mic", &indicatorAudCom3Mic, 100},
    {1266, "C1/2", &indicatorAudCom1Com2Split, 100},
    {1919, "PA", &indicatorAudPa, 100},
    {1254, "Mute", &indicatorAudMkrMute, 100},
    {1259, "DME", &indicatorAudDme, 100},
    {1260, "ADF", &indicatorAudAdf, 100},
    {1920, "AUX", &indicatorAudAux, 100},
    {1922, "Man Sq", &indicatorAudManSq, 100},
    {1262, "Pilot", &indicatorAudPilot, 100},
    {1923, "Vol", &indicatorAudVolsqVol, 200},
    {1255, "Com1", &indicatorAudCom1, 100},
    {1256, "Com2", &indicatorAudCom2, 100},
    {1917, "Com3", &indicatorAudCom3, 100},
    {1918, "Tel", &indicatorAudTel, 100},
    {1267, "Spkr", &indicatorAudSpkr, 100},
    {1927, "Sens", &indicatorAudHi, 100},  // the avionics stack's "Hi" item
    {1257, "Nav1", &indicatorAudNav1, 100},
    {1258, "Nav2", &indicatorAudNav2, 200},
    {1921, "Play", &indicatorAudPlay, 100},
    {1268, "CoPlt", &indicatorAudCopilot, 100},
    {1924, "Sq", &indicatorAudVolsqSq, 500},
};
constexpr std::size_t kLampCount = std::size(kAudioLamps);

constexpr std::array<ControlSpec, kLampCount + 2> audioControls() {
    std::array<ControlSpec, kLampCount + 2> controls{};
    for (std::size_t i = 0; i < kLampCount; ++i) {
        const int at = static_cast<int>(i);
        controls[i] = {kAudioLamps[i].controlId, ControlKind::Lamp, kAudioLamps[i].caption, 0, at / kLampColumns,
                       at % kLampColumns};
    }
    // With 23 lamps the last one (index 22) sits at row 3, column 4, and the buttons go to row 23
    // / 6 + 1 = 4.
    const int buttonsRow = static_cast<int>(kLampCount) / kLampColumns + 1;
    controls[kLampCount] = {IDC_AUDIO_AUTO, ControlKind::Button, "Auto", 0, buttonsRow, 0};
    controls[kLampCount + 1] = {IDC_AUDIO_RESET, ControlKind::Button, "Reset", 0, buttonsRow, 1};
    return controls;
}

constexpr auto kAudioControls = audioControls();

void lampTestAction(const CommandAction&, const ActionScope& scope) {
    // The cast holds because only this class hands the command table with this action to its base.
    static_cast<CAXO1000AudioDialog&>(scope.page).runLampTest();
}

void resetAction(const CommandAction&, const ActionScope& scope) {
    static_cast<CAXO1000AudioDialog&>(scope.page).reset();
}

// Each lamp cycles its item (shape E), then the two buttons.
template <std::size_t... Lamp>
constexpr std::array<PageCommand, kLampCount + 2> audioCommands(std::index_sequence<Lamp...>) {
    using enum PageEvents;
    // Lamps also take the double click, so the second of two quick clicks still cycles the item.
    // The buttons take single clicks only.
    return {{
        {kAudioLamps[Lamp].controlId, ClickAndDouble, indicatorCycling(*kAudioLamps[Lamp].item)}...,
        {IDC_AUDIO_AUTO, Click, pageAction(lampTestAction)},
        {IDC_AUDIO_RESET, Click, pageAction(resetAction)},
    }};
}

constexpr auto kAudioCommands = audioCommands(std::make_index_sequence<kLampCount>());

}  // namespace

std::span<const AudioLamp> audioLamps() { return kAudioLamps; }

const gui::DialogSpec kAudioPanelDialog{161, "Audio Panel", kAudioControls};

CAXO1000AudioDialog::CAXO1000AudioDialog(PageServices& services)
    : DevicePage(kAudioPanelDialog, services, kAudioCommands) {}

// The page's own buttons (the avionics stack page has a 1730 of its own).
void CAXO1000AudioDialog::disableButtons() {
    disableControl(IDC_AUDIO_AUTO);
    disableControl(IDC_AUDIO_RESET);
}

void CAXO1000AudioDialog::enableButtons() {
    enableControl(IDC_AUDIO_RESET);
    enableControl(IDC_AUDIO_AUTO);
}

// Refreshes the views once, after the last item is set, where a sweep refreshes after each lamp.
void CAXO1000AudioDialog::setAll(void (GuiIndicatorItem::*state)(VormelApi&)) {
    for (const AudioLamp& lamp : kAudioLamps) (lamp.item->*state)(services().library);
    services().routines.refreshAllControlViews();
}

void CAXO1000AudioDialog::sweep(TimedSequence::Steps& steps, void (GuiIndicatorItem::*state)(VormelApi&)) {
    for (const AudioLamp& lamp : kAudioLamps) {
        // The step runs after this function has returned. The lamp may be held by reference
        // because the table lives as long as the program, but the state is a parameter and must be
        // copied.
        steps.then([this, &lamp, state] {
            (lamp.item->*state)(services().library);
            services().routines.refreshAllControlViews();
        });
        steps.pause(lamp.pauseMs);
    }
}

// Queues 48 steps with 47 pauses between them: all dark, 23 lamps lit, 23 darkened, all lit. The
// unit is blanked or tested only if the library reports support for it.
TimedSequence::Steps CAXO1000AudioDialog::lampTestSteps() {
    TimedSequence::Steps steps;
    steps.then([this] {
        setAll(&GuiIndicatorItem::setFirstState);
        VormelApi& library = services().library;
        if (library.IsBlankingSupported(kAudioPanelUnit) != 0) library.BlankDevice(kAudioPanelUnit);
    });
    steps.pause(kAfterBlank);
    sweep(steps, &GuiIndicatorItem::setLastState);
    sweep(steps, &GuiIndicatorItem::setFirstState);
    steps.then([this] {
        VormelApi& library = services().library;
        if (library.IsTestingSupported(kAudioPanelUnit) != 0) library.TestDevice(kAudioPanelUnit);
        setAll(&GuiIndicatorItem::setLastState);
    });
    return steps;
}

// "Reset" waits while the test runs; "Auto" ends it.
void CAXO1000AudioDialog::runLampTest() {
    if (!window()) return;
    // Read before the call below, which changes the running state. On a stop this is false, so
    // Reset stays enabled as the end callback left it.
    const bool starting = !timedTest().running();
    timedTest().startOrStop(*this, IDC_AUDIO_AUTO, [this] { return lampTestSteps(); },
                            [this] { enableControl(IDC_AUDIO_RESET); });
    if (starting) disableControl(IDC_AUDIO_RESET);
}

void CAXO1000AudioDialog::reset() {
    disableButtons();
    services().routines.blankAllDisplays(0);
    services().routines.resetAvionicsStackItems(autoTestRunning ? 1 : 0);
    enableButtons();
}

}  // namespace axo::testgui
