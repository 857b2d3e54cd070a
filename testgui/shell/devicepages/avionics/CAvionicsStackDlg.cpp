/*
 * Runs the avionics stack page: it binds each control to its action, carries out the Set buttons
 * at once from the typed numbers, and plays unit tests through sequence_. All notifications pass
 * through command, which lets them wait while a single test runs but not during the automatic
 * test. That test is a loop of steps in which runRound plays one unit and its last step starts the
 * next. autoTest_ moves from Idle to Running to Stopping and back to Idle, and autoTestRunning
 * tells the unit steps to leave buttons and general repaints alone.
 */
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/outputs/DigitalDisplays.h"
#include "testgui/shell/devicepages/avionics/AvionicsStackResource.h"
#include "testgui/shell/devicepages/base/PageCommands.h"
#include "testgui/shell/manager/AXODialogMgr.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

// The colours of Start Auto: orange while the test runs, magenta while it is stopping, neutral
// once it is idle again.
constexpr gui::ColourRef kOrange = gui::rgb(255, 165, 0);
constexpr gui::ColourRef kMagenta = gui::rgb(255, 0, 255);
constexpr gui::ColourRef kNeutral = gui::rgb(235, 235, 210);

// The buttons of every unit, disabled while the automatic test runs.
constexpr int kUnitButtons[] = {1098, 1142, 1166, 1165, 1168, 1167, 1175, 1174, 1185, 1184,
                                1192, 1191, 1730, 1202, 1201, 1216, 1215, 1229, 1228, 1270};

// The lamps: each cycles its indicator item (shape E).
constexpr PageEvents kBoth = PageEvents::ClickAndDouble;
// Used twice: bindCommands binds the clicks from it, and ownOutputEntry looks up which item a view
// shows. Lamp 1124 is missing because its click switches the ALT/VS mode instead of cycling an
// item.
const PageCommand kLampCommands[] = {
    {1132, kBoth, indicatorCycling(indicatorAltVs)},
    {1137, kBoth, indicatorCycling(indicatorAltAlert)},
    {1128, kBoth, indicatorCycling(indicatorAltUpArrow)},
    {1130, kBoth, indicatorCycling(indicatorAltDnArrow)},
    {1134, kBoth, indicatorCycling(indicatorAltArm)},
    {1136, kBoth, indicatorCycling(indicatorAltCapt)},
    {1138, kBoth, indicatorCycling(indicatorAltFtPerMin)},
    {1254, kBoth, indicatorCycling(indicatorAudMkrMute)},
    {1255, kBoth, indicatorCycling(indicatorAudCom1)},
    {1256, kBoth, indicatorCycling(indicatorAudCom2)},
    {1257, kBoth, indicatorCycling(indicatorAudNav1)},
    {1258, kBoth, indicatorCycling(indicatorAudNav2)},
    {1259, kBoth, indicatorCycling(indicatorAudDme)},
    {1260, kBoth, indicatorCycling(indicatorAudAdf)},
    {1261, kBoth, indicatorCycling(indicatorAudTest)},
    {1262, kBoth, indicatorCycling(indicatorAudPilot)},
    {1263, kBoth, indicatorCycling(indicatorAudSens)},
    {1264, kBoth, indicatorCycling(indicatorAudCom1Mic)},
    {1265, kBoth, indicatorCycling(indicatorAudCom2Mic)},
    {1266, kBoth, indicatorCycling(indicatorAudCom1Com2Split)},
    {1267, kBoth, indicatorCycling(indicatorAudSpkr)},
    {1268, kBoth, indicatorCycling(indicatorAudCopilot)},
    {1269, kBoth, indicatorCycling(indicatorAudTestAll)},
    {1288, kBoth, indicatorCycling(indicatorAudHi)},
    {1289, kBoth, indicatorCycling(indicatorAudLo)},
    {1219, kBoth, indicatorCycling(indicatorDmeNm)},
    {1220, kBoth, indicatorCycling(indicatorDmeKt)},
    {1221, kBoth, indicatorCycling(indicatorDmeMhz)},
    {1222, kBoth, indicatorCycling(indicatorDmeMin)},
    {1173, kBoth, indicatorCycling(indicatorAdfBfo)},
    {1207, kBoth, indicatorCycling(indicatorAdfAdf)},
    {1208, kBoth, indicatorCycling(indicatorAdfAnt)},
    {1235, kBoth, indicatorCycling(indicatorTransponderIdent)},
    {1236, kBoth, indicatorCycling(indicatorAutopilotFd)},
    {1237, kBoth, indicatorCycling(indicatorAutopilotAlt)},
    {1238, kBoth, indicatorCycling(indicatorAutopilotHdg)},
    {1239, kBoth, indicatorCycling(indicatorAutopilotGs)},
    {1240, kBoth, indicatorCycling(indicatorAutopilotNav)},
    {1241, kBoth, indicatorCycling(indicatorAutopilotApr)},
    {1242, kBoth, indicatorCycling(indicatorAutopilotBc)},
    {1243, kBoth, indicatorCycling(indicatorAutopilotAp)},
    {1306, kBoth, indicatorCycling(indicatorAutopilotTrim)},
    {1692, kBoth, indicatorCycling(indicatorAutopilotYd)},
};

// COM1, COM2, NAV1 and NAV2: the display that must be there, the blank id,
// the left and right edits and the drawing.
struct RadioSet {
    int setId;
    // Only the left display is asked; without it Set does nothing for the radio.
    std::uint16_t guard;
    std::uint8_t blank;
    int leftEdit;
    int rightEdit;
    // A plain function pointer, so a lambda in the table may not capture anything.
    int (*draw)(VormelApi&, int, int);
};
// The NAV drawings take a fourth argument; the lambdas fix it at 0 so that they fit the same
// pointer type as the COM ones.
constexpr RadioSet kRadioSets[] = {
    {1167, DIGITAL_DISPLAY_COM1_LEFT, 0, 1144, 1160, guiShowCom1Frequencies},
    {1184, DIGITAL_DISPLAY_COM2_LEFT, 1, 1179, 1091, guiShowCom2Frequencies},
    {1174, DIGITAL_DISPLAY_NAV1_LEFT, 2, 1169, 1170,
     [](VormelApi& library, int left, int right) { return guiShowNav1Frequencies(library, left, right, 0); }},
    {1191, DIGITAL_DISPLAY_NAV2_LEFT, 3, 1187, 1188,
     [](VormelApi& library, int left, int right) { return guiShowNav2Frequencies(library, left, right, 0); }},
};

// The same ids that the unit tests pass to BlankDevice for these units.
constexpr std::uint8_t kDmeBlank = 4, kAdfBlank = 5, kTransponderBlank = 7;

// The marker radio buttons and the lamps each lights.
struct MarkerButton {
    int controlId;
    std::uint8_t value;
};
constexpr MarkerButton kMarkerButtons[] = {{1139, 1}, {1140, 2}, {1141, 3}};
// The ends of the id range searched for the checked radio; a marker button with an id outside it
// would not be found.
constexpr int kFirstMarker = 1139, kLastMarker = 1141;

// A number the device's displays take: typed values beyond int stop at its ends.
int narrowed(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

bool supportsDisplay(VormelApi& library, std::uint16_t display) {
    return library.IsDigitalDisplaySupported(0, display) != 0;
}

}  // namespace

// services_ comes out of own_, and library_ and routines_ out of services_, so the members have to
// be declared in that order. manager_ and the sequence's toolkit come straight from the caller's
// services.
CAvionicsStackDlg::CAvionicsStackDlg(PageServices& services)
    : CAXODialog(kAvionicsStackDialog),
      own_(services, *this),
      services_(own_.services()),
      library_(services_.library),
      routines_(services_.routines),
      manager_(services.manager),
      sequence_(services.manager.toolkit()) {}

// Nothing outlives the page: what waits of a test is dropped with it.
CAvionicsStackDlg::~CAvionicsStackDlg() { sequence_.clear(); }

// Every notification goes through command, so that it waits behind a unit test.
bool CAvionicsStackDlg::OnInitDialog() {
    // The bindings are made first, so that the first notification already finds its handler.
    bindCommands();
    window()->setNotificationHandler([this](const gui::Notification& notification) {
        // The notification is copied into the closure because it may run only after a test, long
        // after this call has returned.
        command([this, notification] { messages_.dispatch(notification); });
    });
    return true;
}

// Also true while stopping, since the last unit is then still playing.
bool CAvionicsStackDlg::isAutoTestRunning() const { return autoTest_ != AutoTest::Idle; }

std::optional<int> CAvionicsStackDlg::ownOutputEntry(const GuiControlView& view) const {
    // A view that shows none of the lamps in the table gives no item, and so no entry.
    const GuiIndicatorItem* item = cycledItemShownBy(kLampCommands, view);
    return item ? own_.sentState(*item) : std::nullopt;
}

void CAvionicsStackDlg::bindCommands() {
    // With doubleClicks the same handler answers both events; without it a double click event on
    // that control is not bound.
    auto on = [this](int id, bool doubleClicks, std::function<void()> handler) {
        auto run = [handler](const gui::Notification&) { handler(); };
        messages_.on(id, gui::ControlEvent::Clicked, run);
        if (doubleClicks) messages_.on(id, gui::ControlEvent::DoubleClicked, run);
    };
    on(kStartAutoId, false, [this] { onStartAuto(); });
    on(kResetId, false, [this] { reset(); });
    on(1124, true, [this] { onAltVsMode(); });
    bindPageCommands(messages_, kLampCommands, services_, *this);
    // Covers the Auto button of each unit; the Set buttons differ from unit to unit and are bound
    // one by one below.
    for (StackUnit unit : automaticTestRound()) on(autoButtonOf(unit), false, [this, unit] { onUnitTest(unit); });
    for (const RadioSet& radio : kRadioSets) on(radio.setId, false, [this, id = radio.setId] { setRadio(id); });
    on(1215, false, [this] { setDme(); });
    on(1201, false, [this] { setAdf(); });
    on(1228, false, [this] { setTransponder(); });
    on(1165, false, [this] { setAltVs(); });
    on(1142, false, [this] { onMarkerSet(); });
}

// A click during a single test is appended behind it and takes effect when the test is over. In
// the automatic test it runs at once: the round refills the sequence without end, so a waiting
// click, the one on Stop included, would never get its turn.
void CAvionicsStackDlg::command(const std::function<void()>& handler) {
    if (autoTest_ == AutoTest::Idle && sequence_.busy()) {
        sequence_.then(TimedSequence::Steps().then(handler));
        return;
    }
    handler();
}

// ---- the automatic test

void CAvionicsStackDlg::onStartAuto() {
    // The same button starts and stops. A further click while stopping sets the same state and
    // text again.
    if (autoTest_ == AutoTest::Idle) {
        startAutomaticTest();
        return;
    }
    // The unit that runs ends first; the round goes no further.
    autoTest_ = AutoTest::Stopping;
    manager_.setControlColorText(kStartAutoId, kMagenta, std::string_view("Stopping"));
}

void CAvionicsStackDlg::startAutomaticTest() {
    enableUnitButtons(false);
    manager_.setControlColorText(kStartAutoId, kOrange, std::string_view("Stop AUTO"));
    // Comes before autoTestRunning is set, so this reset passes 0 to resetAvionicsStackItems,
    // while the one in the start step below passes 1.
    reset();
    autoTestRunning = true;
    autoTest_ = AutoTest::Running;
    TimedSequence::Steps start;
    start.then([this] {
        // Stop may be clicked before this step runs; the test then ends without playing a unit.
        if (autoTest_ == AutoTest::Stopping) return finishStop();
        reset();
        runRound(0);
    });
    sequence_.then(std::move(start));
}

// One unit, then (unless stopped meanwhile) the next, round after round.
void CAvionicsStackDlg::runRound(std::size_t position) {
    const std::span<const StackUnit> round = automaticTestRound();
    // Built anew on each visit, so a display that has come or gone since the last round is taken
    // into account. A missing unit gives no steps, and the step appended below moves on straight
    // away.
    TimedSequence::Steps steps = unitTestSteps(round[position], scope());
    // With 11 units position 10 is followed by (10 + 1) % 11 = 0, so the round begins again. The
    // stop is looked at only here, between units.
    steps.then([this, next = (position + 1) % round.size()] {
        if (autoTest_ == AutoTest::Stopping) return finishStop();
        runRound(next);
    });
    sequence_.runNext(std::move(steps));
}

// Clears both states before anything else, so that clicks wait behind tests again. The repaint
// makes up for the general refreshes left out during the test.
void CAvionicsStackDlg::finishStop() {
    autoTest_ = AutoTest::Idle;
    autoTestRunning = false;
    routines_.refreshAllControlViews();
    enableUnitButtons(true);
    manager_.setControlColorText(kStartAutoId, kNeutral, std::string_view("Start AUTO"));
}

void CAvionicsStackDlg::enableUnitButtons(bool enable) {
    for (int id : kUnitButtons) {
        if (enable) enableControl(id);
        else disableControl(id);
    }
}

// ---- the units' commands

void CAvionicsStackDlg::reset() {
    routines_.blankAllDisplays(0);
    // The flag passed on tells whether the automatic test is running.
    routines_.resetAvionicsStackItems(autoTestRunning ? 1 : 0);
}

// Toggles between two modes: 0 becomes 1, and any other value goes back to 0.
void CAvionicsStackDlg::onAltVsMode() { routines_.showAltVsMode(routines_.getAltVsMode() == 0 ? 1 : 0); }

// Support is asked at this moment, and a missing unit adds nothing. command has already held the
// click back until an earlier single test was over.
void CAvionicsStackDlg::onUnitTest(StackUnit unit) { sequence_.then(unitTestSteps(unit, scope())); }

void CAvionicsStackDlg::onMarkerSet() {
    // Sent in every case, so that the earlier marker is off before another is lit or the method
    // returns.
    library_.SetMarkerBeaconIndicators(0);
    const int checked = window()->checkedRadioButton(kFirstMarker, kLastMarker);
    // A second Set on the same radio works as off. With A checked, the first Set sends 0 and 3 and
    // remembers 1141, the second sends only 0 and forgets it, and the third lights A again.
    if (checked == rememberedMarker_ || checked == 0) {
        rememberedMarker_ = 0;
        return;
    }
    for (const MarkerButton& button : kMarkerButtons) {
        if (button.controlId != checked) continue;
        rememberedMarker_ = checked;
        library_.SetMarkerBeaconIndicators(button.value);
    }
}

void CAvionicsStackDlg::setRadio(int setId) {
    for (const RadioSet& radio : kRadioSets) {
        // The Set ids in the table are unique, so at most one row gets past this line.
        if (radio.setId != setId || !supportsDisplay(library_, radio.guard)) continue;
        // Blanked before drawing, so that nothing of the old frequencies stays beside the new
        // ones.
        library_.BlankDevice(radio.blank);
        radio.draw(library_, narrowed(editNumber(radio.leftEdit)), narrowed(editNumber(radio.rightEdit)));
    }
}

void CAvionicsStackDlg::setDme() {
    if (!supportsDisplay(library_, DIGITAL_DISPLAY_DME_LEFT)) return;
    library_.BlankDevice(kDmeBlank);
    showDmeLeft(library_, narrowed(editNumber(1210)));
    showDmeRight(library_, narrowed(editNumber(1211)), 0, 0);
}

void CAvionicsStackDlg::setAdf() {
    // Either left display is enough; adfLeftDisplay then picks the one to write, the five-digit
    // one first.
    if (!supportsDisplay(library_, DIGITAL_DISPLAY_ADF_LEFT) && !supportsDisplay(library_, DIGITAL_DISPLAY_ADF_LEFT_5))
        return;
    library_.BlankDevice(kAdfBlank);
    showDisplayNumber(library_, narrowed(editNumber(1196)), adfLeftDisplay(library_));
    showAdfRight(library_, narrowed(editNumber(1197)), 0);
}

// The code's digits, thousands first, summed in 64 bits so that no typed
// digit overflows.
void CAvionicsStackDlg::setTransponder() {
    if (!supportsDisplay(library_, DIGITAL_DISPLAY_TRANSPONDER)) return;
    library_.BlankDevice(kTransponderBlank);
    // Each edit is held to the int range before it is weighted, so the sum stays below about 2.4
    // million million and fits 64 bits. The digits 1, 2, 0 and 0 give 1000 + 200 + 0 + 0 = 1200;
    // an edit may hold more than one digit, and 12 in the first adds 12000.
    auto digit = [this](int controlId) -> long long { return narrowed(editNumber(controlId)); };
    showTransponderCode(library_, narrowed(1000 * digit(1223) + 100 * digit(1225) + 10 * digit(1224) + digit(1226)));
}

void CAvionicsStackDlg::setAltVs() {
    // The same mask that picks the marquees in the unit's test goes to the drawing, so both
    // address the same displays.
    const int mask = altVsDisplayMask(library_);
    if (mask == 0) return;
    showAltitudeVs(library_, narrowed(editNumber(1122)), mask);
}

// Returns more than an int can hold on purpose; callers pass the result through narrowed before it
// reaches a display.
long long CAvionicsStackDlg::editNumber(int controlId) const {
    std::string text;
    getEditLine(controlId, text, kEditLineSize);
    return typedInteger(text);
}

}  // namespace axo::testgui
