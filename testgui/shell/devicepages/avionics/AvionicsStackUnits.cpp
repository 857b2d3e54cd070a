/*
 * Builds the list of timed steps that tests one unit of the stack. unitTestSteps picks the unit's
 * function, which chains calls on a UnitSteps builder; a call only appends closures and pauses,
 * and nothing is sent to the device until the page's sequence runs them. Support for a unit's
 * display or indicator is asked while building, and a unit that is not there yields an empty list.
 * The page's autoTestRunning flag is read later, when a step runs, so the same steps serve a
 * single test and the automatic round.
 */
#include "testgui/shell/devicepages/avionics/AvionicsStackUnits.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/outputs/MarqueeTests.h"

namespace axo::testgui {
namespace {

using Steps = TimedSequence::Steps;
using Lamps = std::initializer_list<GuiIndicatorItem*>;

// Pauses in milliseconds: after a marquee frame (the transponder passes its own), between the
// lamps of a sweep and after a sweep's last lamp. One sweep over the four DME lamps pauses 100 +
// 100 + 100 + 500 = 800 ms.
constexpr int kStepMs = 175;
constexpr int kSweepMs = 100;
constexpr int kLastSweepMs = 500;

// Holds each unit once. The page walks this order in the automatic test and also binds the Auto
// buttons from it, so a unit left out here would lose its Auto handler as well as its place in the
// round.
constexpr StackUnit kRound[] = {StackUnit::AltVs, StackUnit::Markers, StackUnit::AudioPanel,
                                StackUnit::Com1,  StackUnit::Nav1,    StackUnit::Com2,
                                StackUnit::Nav2,  StackUnit::Dme,     StackUnit::Adf,
                                StackUnit::Transponder, StackUnit::Autopilot};

// Each unit's "Auto" and "Set" buttons (0: none).
struct UnitButtons {
    StackUnit unit;
    int autoId;
    // 0 for the audio panel and the autopilot, which have no Set button; the enabling step skips
    // it.
    int setId;
};
// Every unit needs a row: buttonsOf answers a missing one with the first row, and that unit's test
// would then switch the ALT/VS buttons.
constexpr UnitButtons kButtons[] = {
    {StackUnit::AltVs, 1166, 1165},       {StackUnit::Markers, 1098, 1142}, {StackUnit::AudioPanel, 1730, 0},
    {StackUnit::Com1, 1168, 1167},        {StackUnit::Com2, 1185, 1184},    {StackUnit::Nav1, 1175, 1174},
    {StackUnit::Nav2, 1192, 1191},        {StackUnit::Dme, 1216, 1215},     {StackUnit::Adf, 1202, 1201},
    {StackUnit::Transponder, 1229, 1228}, {StackUnit::Autopilot, 1270, 0},
};

// The radios: their two displays and their blank and test id.
struct RadioUnit {
    StackUnit unit;
    std::uint8_t left;
    std::uint8_t right;
    // Passed to both BlankDevice and TestDevice. The radios take 0 to 3, and the constants below
    // carry on from 4.
    std::uint8_t target;
};
constexpr RadioUnit kRadios[] = {
    {StackUnit::Com1, DIGITAL_DISPLAY_COM1_LEFT, DIGITAL_DISPLAY_COM1_RIGHT, 0},
    {StackUnit::Com2, DIGITAL_DISPLAY_COM2_LEFT, DIGITAL_DISPLAY_COM2_RIGHT, 1},
    {StackUnit::Nav1, DIGITAL_DISPLAY_NAV1_LEFT, DIGITAL_DISPLAY_NAV1_RIGHT, 2},
    {StackUnit::Nav2, DIGITAL_DISPLAY_NAV2_LEFT, DIGITAL_DISPLAY_NAV2_RIGHT, 3},
};

constexpr std::uint8_t kDmeTarget = 4, kAdfTarget = 5, kAutopilotTarget = 6, kTransponderTarget = 7,
                       kAltVsTarget = 8, kAudioTarget = 9;

// The page's edits that show a display: what a unit's test writes to the
// display is written there too, so a tester sees how far it has got. The
// transponder's four digits go one to an edit, thousands first.
struct DisplayEdits {
    std::uint16_t display;
    // Unnamed places are zero-filled, so a 0 in the second place marks a display that is shown
    // whole in one edit.
    std::array<int, 4> edits;
};
// Displays may share an edit: both ADF left displays go to 1196 and the three ALT/VS displays to
// 1122. The transponder's ids are listed by digit position, not by number, in the order the edits
// stand on the page.
constexpr DisplayEdits kDisplayEdits[] = {
    {DIGITAL_DISPLAY_COM1_LEFT, {1144}},    {DIGITAL_DISPLAY_COM1_RIGHT, {1160}},
    {DIGITAL_DISPLAY_COM2_LEFT, {1179}},    {DIGITAL_DISPLAY_COM2_RIGHT, {1091}},
    {DIGITAL_DISPLAY_NAV1_LEFT, {1169}},    {DIGITAL_DISPLAY_NAV1_RIGHT, {1170}},
    {DIGITAL_DISPLAY_NAV2_LEFT, {1187}},    {DIGITAL_DISPLAY_NAV2_RIGHT, {1188}},
    {DIGITAL_DISPLAY_DME_LEFT, {1210}},     {DIGITAL_DISPLAY_DME_RIGHT, {1211}},
    {DIGITAL_DISPLAY_ADF_LEFT, {1196}},     {DIGITAL_DISPLAY_ADF_LEFT_5, {1196}},
    {DIGITAL_DISPLAY_ADF_RIGHT, {1197}},    {DIGITAL_DISPLAY_ALT_VS_COMBO, {1122}},
    {DIGITAL_DISPLAY_ALT, {1122}},          {DIGITAL_DISPLAY_VS, {1122}},
    {DIGITAL_DISPLAY_TRANSPONDER, {1223, 1225, 1224, 1226}},
};

// Takes the first row for the display and stops there; a display without a row leaves the page as
// it is.
void mirrorDisplay(CAXODialog& page, std::uint16_t display, std::string_view text) {
    for (const DisplayEdits& row : kDisplayEdits) {
        if (row.display != display) continue;
        if (row.edits[1] == 0) {
            page.setControlText(row.edits[0], text);
            return;
        }
        // Runs over the edits rather than the text, so a short text clears the edits it does not
        // reach: "12" puts 1 in 1223 and 2 in 1225 and empties 1224 and 1226. The size check also
        // keeps substr from throwing past the end.
        for (std::size_t digit = 0; digit < row.edits.size(); ++digit) {
            page.setControlText(row.edits[digit], digit < text.size() ? text.substr(digit, 1) : std::string_view());
        }
        return;
    }
}

// While the automatic test runs the general repaint is left out; the lamp
// the test just set is repainted on its own, so the page follows the test.
void mirrorLamp(const StackUnitScope& scope, GuiIndicatorItem* lamp) {
    // In a single test the builder's refresh steps repaint instead, which is why nothing is done
    // here then.
    if (scope.page.autoTestRunning) lamp->refreshViews();
}

// The reference points into the static table and stays valid; UnitSteps copies the row all the
// same.
const UnitButtons& buttonsOf(StackUnit unit) {
    for (const UnitButtons& buttons : kButtons) {
        if (buttons.unit == unit) return buttons;
    }
    return kButtons[0];
}

bool supportsDisplay(VormelApi& library, std::uint16_t display) {
    return library.IsDigitalDisplaySupported(0, display) != 0;
}

// Builds one unit's steps; every step reads the busy flag when it runs.
class UnitSteps {
public:
    // The scope is three references, so copying it into the builder and again into each closure is
    // cheap and copies no library or page.
    UnitSteps(StackUnit unit, const StackUnitScope& scope) : buttons_(buttonsOf(unit)), scope_(scope) {}

    // Gives the builder's own list; the test functions return it by value, so the steps are copied
    // out before the local builder ends.
    Steps& steps() { return steps_; }

    UnitSteps& disable() { return enable(false); }
    // The direction is fixed when the step is built, but the busy flag is read when it runs.
    // During the automatic test the page has already disabled all unit buttons, and a unit that
    // enabled its own would let the user start a test in the middle of the round.
    UnitSteps& enable(bool on = true) {
        // Captures copies of the members, not this: the builder is gone by the time the step runs.
        steps_.then([scope = scope_, buttons = buttons_, on] {
            if (scope.page.autoTestRunning) return;
            for (int id : {buttons.autoId, buttons.setId}) {
                if (id == 0) continue;
                if (on) scope.page.enableControl(id);
                else scope.page.disableControl(id);
            }
        });
        return *this;
    }
    // Repaints all views, unlike mirrorLamp, which repaints one lamp and only in the automatic
    // test. Between them a lamp change is shown in either mode.
    UnitSteps& refresh() {
        steps_.then([scope = scope_] {
            if (!scope.page.autoTestRunning) scope.routines.refreshAllControlViews();
        });
        return *this;
    }
    UnitSteps& pause(int ms) {
        steps_.pause(ms);
        return *this;
    }
    // Asks no support itself; a caller that needs the check, like the audio panel, uses then
    // instead.
    UnitSteps& blank(std::uint8_t target) {
        steps_.then([&library = scope_.library, target] { library.BlankDevice(target); });
        return *this;
    }
    UnitSteps& test(std::uint8_t target) {
        steps_.then([&library = scope_.library, target] { library.TestDevice(target); });
        return *this;
    }
    // The frames are computed now and each becomes a step of its own followed by a pause, the last
    // one included, so what comes next starts stepMs after the last frame. The device and the
    // page's edit get the same text within one step.
    UnitSteps& marquee(int digits, std::uint8_t display, std::uint8_t withPoints, int stepMs) {
        for (const MarqueeFrame& frame : marqueeFrames(digits, withPoints)) {
            steps_.then([scope = scope_, display, frame] {
                // The text and the points go to the device separately, while the edit below shows
                // the text alone.
                scope.library.EncodeDigitalDisplayString(0, display, frame.text, frame.point, 0);
                mirrorDisplay(scope.page, display, frame.text);
            });
            steps_.pause(stepMs);
        }
        return *this;
    }
    UnitSteps& first(GuiIndicatorItem* lamp) {
        steps_.then([scope = scope_, lamp] {
            lamp->setFirstState(scope.library);
            mirrorLamp(scope, lamp);
        });
        return *this;
    }
    UnitSteps& last(GuiIndicatorItem* lamp) {
        steps_.then([scope = scope_, lamp] {
            lamp->setLastState(scope.library);
            mirrorLamp(scope, lamp);
        });
        return *this;
    }
    // Moves on from whatever state the lamp is in when the step runs, so the result depends on the
    // steps before it, unlike first and last.
    UnitSteps& cycle(GuiIndicatorItem* lamp) {
        steps_.then([scope = scope_, lamp] {
            lamp->cycle(scope.library);
            mirrorLamp(scope, lamp);
        });
        return *this;
    }
    // Adds no pause and no refresh, so the lamps change in one go; callers add a single refresh
    // afterwards for the views.
    UnitSteps& firstOfAll(Lamps lamps) {
        for (GuiIndicatorItem* lamp : lamps) first(lamp);
        return *this;
    }
    UnitSteps& lastOfAll(Lamps lamps) {
        for (GuiIndicatorItem* lamp : lamps) last(lamp);
        return *this;
    }
    // Repaints after every lamp, so outside the automatic test the views show the lamps changing
    // one by one even without pauses.
    UnitSteps& firstOfEachWithRefresh(Lamps lamps) {
        for (GuiIndicatorItem* lamp : lamps) first(lamp).refresh();
        return *this;
    }
    UnitSteps& lastOfEachWithRefresh(Lamps lamps) {
        for (GuiIndicatorItem* lamp : lamps) last(lamp).refresh();
        return *this;
    }
    // Each lamp in order, each followed by a refresh and a pause: 100 ms
    // (longer where given by position), 500 ms after the last.
    UnitSteps& sweep(Lamps lamps, bool toLast, const std::vector<int>& longerAfter = {}, int longerMs = 0) {
        // Positions in longerAfter count from 0. With {7, 8, 9} and 200, the pauses after the
        // eighth, ninth and tenth lamp last 200 ms and the others 100 ms, but for the last.
        std::size_t index = 0;
        for (GuiIndicatorItem* lamp : lamps) {
            (toLast ? last(lamp) : first(lamp)).refresh();
            int ms = kSweepMs;
            for (int position : longerAfter) {
                if (static_cast<std::size_t>(position) == index) ms = longerMs;
            }
            // The index moves on only here, after the positions were compared, so it now counts
            // the lamps done. The last lamp gets 500 ms even if its position is listed as longer.
            pause(++index == lamps.size() ? kLastSweepMs : ms);
        }
        return *this;
    }
    UnitSteps& lastSweep(Lamps lamps) { return sweep(lamps, true); }
    UnitSteps& firstSweep(Lamps lamps) { return sweep(lamps, false); }
    // The action runs as given in both modes; one that must not act during the automatic test has
    // to read the flag itself.
    UnitSteps& then(std::function<void()> action) {
        steps_.then(std::move(action));
        return *this;
    }

private:
    Steps steps_;
    UnitButtons buttons_;
    StackUnitScope scope_;
};

Steps radioTest(const RadioUnit& radio, const StackUnitScope& scope) {
    // The left display stands for the whole radio; the right one is not asked. The empty list is
    // harmless to the automatic test, since the page appends its own step that moves on to the
    // next unit.
    if (!supportsDisplay(scope.library, radio.left)) return {};
    UnitSteps unit(radio.unit, scope);
    unit.disable()
        .blank(radio.target)
        .marquee(5, radio.left, 1, kStepMs)
        .marquee(5, radio.right, 1, kStepMs)
        .test(radio.target)
        .enable();
    return unit.steps();
}

Steps dmeTest(const StackUnitScope& scope) {
    if (!supportsDisplay(scope.library, DIGITAL_DISPLAY_DME_LEFT)) return {};
    // The list's backing array lives only as long as this local, so steps may keep the item
    // pointers, which the builder copies one by one, but never the list itself.
    const Lamps lamps = {&indicatorDmeNm, &indicatorDmeKt, &indicatorDmeMhz, &indicatorDmeMin};
    UnitSteps unit(StackUnit::Dme, scope);
    unit.disable()
        .blank(kDmeTarget)
        .firstOfAll(lamps)
        .refresh()
        .pause(500)
        .marquee(3, DIGITAL_DISPLAY_DME_LEFT, 1, kStepMs)
        .marquee(5, DIGITAL_DISPLAY_DME_RIGHT, 1, kStepMs)
        .lastSweep(lamps)
        .firstSweep(lamps)
        .lastOfAll(lamps)
        .test(kDmeTarget)
        .refresh()
        .enable();
    return unit.steps();
}

Steps adfTest(const StackUnitScope& scope) {
    // The five-digit display wins when both are supported, and only one of the two is run. This
    // choice matches adfLeftDisplay, so Set and the test use the same left display.
    const bool fiveDigits = supportsDisplay(scope.library, DIGITAL_DISPLAY_ADF_LEFT_5);
    if (!fiveDigits && !supportsDisplay(scope.library, DIGITAL_DISPLAY_ADF_LEFT)) return {};
    const Lamps lamps = {&indicatorAdfBfo, &indicatorAdfAdf, &indicatorAdfAnt};
    UnitSteps unit(StackUnit::Adf, scope);
    unit.disable().blank(kAdfTarget).firstOfEachWithRefresh(lamps).pause(500);
    if (fiveDigits) unit.marquee(5, DIGITAL_DISPLAY_ADF_LEFT_5, 1, kStepMs);
    else unit.marquee(4, DIGITAL_DISPLAY_ADF_LEFT, 1, kStepMs);
    unit.marquee(5, DIGITAL_DISPLAY_ADF_RIGHT, 1, kStepMs)
        .lastSweep(lamps)
        .firstSweep(lamps)
        .lastOfAll(lamps)
        .test(kAdfTarget)
        .refresh()
        .enable();
    return unit.steps();
}

Steps transponderTest(const StackUnitScope& scope) {
    if (!supportsDisplay(scope.library, DIGITAL_DISPLAY_TRANSPONDER)) return {};
    GuiIndicatorItem* ident = &indicatorTransponderIdent;
    UnitSteps unit(StackUnit::Transponder, scope);
    unit.disable()
        .blank(kTransponderTarget)
        .pause(200)
        .marquee(4, DIGITAL_DISPLAY_TRANSPONDER, 0, 350)
        .last(ident).refresh().pause(500)
        .first(ident).refresh().pause(500)
        .last(ident).refresh()
        .test(kTransponderTarget)
        .enable();
    return unit.steps();
}

Steps altVsTest(const StackUnitScope& scope) {
    // The mask decides both whether there is a test at all and which marquees it holds.
    const int mask = altVsDisplayMask(scope.library);
    if (mask == 0) return {};
    // Leaves out the ft/min lamp, which is cycled three times below rather than set to its last
    // state.
    const Lamps sixLamps = {&indicatorAltVs,      &indicatorAltAlert, &indicatorAltUpArrow,
                            &indicatorAltDnArrow, &indicatorAltArm,   &indicatorAltCapt};
    const Lamps allLamps = {&indicatorAltVs,  &indicatorAltAlert, &indicatorAltUpArrow,  &indicatorAltDnArrow,
                            &indicatorAltArm, &indicatorAltCapt,  &indicatorAltFtPerMin};
    UnitSteps unit(StackUnit::AltVs, scope);
    unit.disable().blank(kAltVsTarget).pause(800);
    constexpr std::array<std::pair<int, std::uint8_t>, 3> displays{
        {{1, DIGITAL_DISPLAY_ALT_VS_COMBO}, {2, DIGITAL_DISPLAY_ALT}, {4, DIGITAL_DISPLAY_VS}}};
    for (const auto& [bit, display] : displays) {
        // Displays run one after another: mask 5 (1 + 4) gives the combined and the VS marquee and
        // skips ALT. The bits have to match those of altVsDisplayMask.
        if (mask & bit) unit.marquee(5, display, 1, kStepMs);
    }
    unit.firstOfAll(allLamps).refresh();
    for (GuiIndicatorItem* lamp : sixLamps) unit.last(lamp).refresh().pause(kSweepMs);
    unit.cycle(&indicatorAltFtPerMin).pause(500);
    unit.cycle(&indicatorAltFtPerMin).refresh().pause(500);
    unit.cycle(&indicatorAltFtPerMin).refresh().pause(500);
    // Ft/min takes part here too, so wherever the three cycles left it, it ends in its last state
    // like the others.
    unit.firstSweep(allLamps).lastOfAll(allLamps).refresh().test(kAltVsTarget).enable();
    return unit.steps();
}

// Has no support check, so its steps are built for any device. The three pauses come to 1500 ms,
// and the last value stays set when the test ends.
Steps markerTest(const StackUnitScope& scope) {
    UnitSteps unit(StackUnit::Markers, scope);
    unit.disable();
    // The first three are the values behind the page's A, O and M radios; 4 has no radio button.
    const std::uint8_t values[] = {3, 1, 2, 4};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (i > 0) unit.pause(500);
        // The value is copied into the closure because the array is local to this function.
        unit.then([&library = scope.library, value = values[i]] { library.SetMarkerBeaconIndicators(value); });
    }
    unit.enable();
    return unit.steps();
}

// Has no guard for the whole unit; only blanking and testing are asked, each in its own step. One
// sweep of the 18 lamps pauses 14 x 100 + 3 x 200 + 500 = 2500 ms.
Steps audioPanelTest(const StackUnitScope& scope) {
    const Lamps lamps = {&indicatorAudMkrMute, &indicatorAudCom1,   &indicatorAudCom2,       &indicatorAudNav1,
                         &indicatorAudNav2,    &indicatorAudDme,    &indicatorAudAdf,        &indicatorAudTest,
                         &indicatorAudHi,      &indicatorAudLo,     &indicatorAudSens,       &indicatorAudCom1Mic,
                         &indicatorAudCom2Mic, &indicatorAudCom1Com2Split, &indicatorAudSpkr, &indicatorAudPilot,
                         &indicatorAudCopilot, &indicatorAudTestAll};
    // The pauses before Hi, Lo and Sens: after Test, Hi and Lo.
    const std::vector<int> longer = {7, 8, 9};
    VormelApi& library = scope.library;
    UnitSteps unit(StackUnit::AudioPanel, scope);
    unit.disable()
        .firstOfAll(lamps)
        .refresh()
        .then([&library] {
            // Asked when the step runs, not when the test is built, and a no skips just this call
            // while the lamps go on.
            if (library.IsBlankingSupported(kAudioTarget) != 0) library.BlankDevice(kAudioTarget);
        })
        .pause(800)
        .sweep(lamps, true, longer, 200)
        .sweep(lamps, false, longer, 200)
        .then([&library] {
            if (library.IsTestingSupported(kAudioTarget) != 0) library.TestDevice(kAudioTarget);
        })
        .lastOfAll(lamps)
        .refresh()
        .enable();
    return unit.steps();
}

Steps autopilotTest(const StackUnitScope& scope) {
    // The autopilot has no display to ask for, so the AP indicator stands for the whole unit.
    if (scope.library.IsIndicatorSupported(0, INDICATOR_AUTOPILOT_AP) == 0) return {};
    const Lamps lamps = {&indicatorAutopilotFd,  &indicatorAutopilotAlt, &indicatorAutopilotHdg, &indicatorAutopilotGs,
                         &indicatorAutopilotNav, &indicatorAutopilotApr, &indicatorAutopilotBc,
                         &indicatorAutopilotTrim, &indicatorAutopilotAp, &indicatorAutopilotYd};
    UnitSteps unit(StackUnit::Autopilot, scope);
    unit.disable()
        .blank(kAutopilotTarget)
        .firstOfEachWithRefresh(lamps)
        .lastSweep(lamps)
        .firstSweep(lamps)
        .lastOfEachWithRefresh(lamps)
        .test(kAutopilotTarget)
        .enable();
    return unit.steps();
}

}  // namespace

std::span<const StackUnit> automaticTestRound() { return kRound; }

int autoButtonOf(StackUnit unit) { return buttonsOf(unit).autoId; }

// Adds up one bit for each supported display: the combined display and VS give 1 + 4 = 5, and 0
// means there is nothing to test or set.
int altVsDisplayMask(VormelApi& library) {
    int mask = 0;
    if (supportsDisplay(library, DIGITAL_DISPLAY_ALT_VS_COMBO)) mask |= 1;
    if (supportsDisplay(library, DIGITAL_DISPLAY_ALT)) mask |= 2;
    if (supportsDisplay(library, DIGITAL_DISPLAY_VS)) mask |= 4;
    return mask;
}

// Also gives the four-digit display when neither is supported, so callers check support first, as
// setAdf does.
std::uint8_t adfLeftDisplay(VormelApi& library) {
    return supportsDisplay(library, DIGITAL_DISPLAY_ADF_LEFT_5) ? DIGITAL_DISPLAY_ADF_LEFT_5 : DIGITAL_DISPLAY_ADF_LEFT;
}

// The four radios differ only in their table row and are settled before the switch; a value that
// fits neither gets an empty list.
TimedSequence::Steps unitTestSteps(StackUnit unit, const StackUnitScope& scope) {
    for (const RadioUnit& radio : kRadios) {
        if (radio.unit == unit) return radioTest(radio, scope);
    }
    switch (unit) {
    case StackUnit::AltVs: return altVsTest(scope);
    case StackUnit::Markers: return markerTest(scope);
    case StackUnit::AudioPanel: return audioPanelTest(scope);
    case StackUnit::Dme: return dmeTest(scope);
    case StackUnit::Adf: return adfTest(scope);
    case StackUnit::Transponder: return transponderTest(scope);
    case StackUnit::Autopilot: return autopilotTest(scope);
    default: return {};
    }
}

}  // namespace axo::testgui
