/*
 * Serves three panel layouts from one table of six gauges, each layout placing only some of them.
 * Three mode bytes choose which of two items a switchable gauge stands for. A radio click finds
 * its row in kModeRadios, marks the radio, sets the byte, then reads that gauge's limits and shows
 * its sent value. The constructors set the starting modes and run the same steps, so a page begins
 * in the state a click would leave.
 */
#include "testgui/shell/devicepages/kingair/CKingAirOverheadGauges.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Gauges = CKingAirOverheadGauges;

// Rows follow the Gauge enum. Where a row has a mode, a byte of 1 selects .item and 0 selects
// .itemModeOff: mode 0 at 1 makes the first gauge GEN_LOAD, at 0 GEN_VOLT. Some ids appear both
// here and among the radios, so no single layout may place both uses.
constexpr GaugeControls kGauges[] = {
    {.selector = 0, .item = ANALOG_DISPLAY_GEN_LOAD_GAUGE, .slider = 3269, .button = 3264, .edit = 3257,
     .valueBox = 3256, .minLabel = 3255, .maxLabel = 3254, .mode = 0, .itemModeOff = ANALOG_DISPLAY_GEN_VOLT_GAUGE},
    {.selector = 1, .item = ANALOG_DISPLAY_GEN_LOAD_GAUGE, .slider = 2977, .button = 3270, .edit = 3263,
     .valueBox = 3260, .minLabel = 3261, .maxLabel = 3262, .mode = 1, .itemModeOff = ANALOG_DISPLAY_GEN_VOLT_GAUGE},
    {.selector = 0, .item = ANALOG_DISPLAY_BATT_AMP_GAUGE, .slider = 2978, .button = 2979, .edit = 3268,
     .valueBox = 3265, .minLabel = 3266, .maxLabel = 3267},
    {.selector = 0, .item = ANALOG_DISPLAY_KINGAIR_VOLT_METER, .slider = 2980, .button = 2981, .edit = 3274,
     .valueBox = 3271, .minLabel = 3272, .maxLabel = 3273},
    {.selector = 0, .item = ANALOG_DISPLAY_PROP_AMPS_GAUGE, .slider = 2966, .button = 2969, .edit = 2970,
     .valueBox = 1381, .minLabel = 2968, .maxLabel = 2967},
    {.selector = 0, .item = ANALOG_DISPLAY_AC_FREQ, .slider = 2976, .button = 2985, .edit = 2984, .valueBox = 1383,
     .minLabel = 2983, .maxLabel = 2982, .mode = 2, .itemModeOff = ANALOG_DISPLAY_AC_VOLTS},
};

// A mode radio: the radios it is marked among, the mode byte it sets and its gauge.
struct ModeRadio {
    int controlId;
    // First and last bound the group in which checking one radio unchecks the others, so a group's
    // ids must be consecutive.
    int firstId;
    int lastId;
    // This is the index of the mode byte, and must equal the .mode of the gauge's row in kGauges.
    int mode;
    std::uint8_t value;
    int gauge;
};

// For example, 3272 marks itself within 3271 to 3272 and sets mode 0 to 0, which turns LoadMeter1
// into a voltmeter.
constexpr ModeRadio kModeRadios[] = {
    {3271, 3271, 3272, 0, 1, Gauges::LoadMeter1}, {3272, 3271, 3272, 0, 0, Gauges::LoadMeter1},
    {3273, 3273, 3274, 1, 1, Gauges::LoadMeter2}, {3274, 3273, 3274, 1, 0, Gauges::LoadMeter2},
    {3275, 3275, 3276, 2, 1, Gauges::AcFreqVolts}, {3276, 3275, 3276, 2, 0, Gauges::AcFreqVolts},
};

constexpr std::array<GaugePlace, 3> kB200Places{{
    {Gauges::LoadMeter1, "Load/Volt Meter 1"}, {Gauges::LoadMeter2, "Load/Volt Meter 2"},
    {Gauges::BatteryAmps, "BAT/AMPS"},
}};
// Ids 3271 to 3274 are free for radios here only because this layout does not place the VoltMeter
// gauge, which uses them for its own controls.
constexpr std::array<ControlSpec, 4> kB200Radios{{
    {3271, ControlKind::Radio, "Load Meter", 1, kGaugeRows, 0},
    {3272, ControlKind::Radio, "Volt Meter", 1, kGaugeRows + 1, 0},
    {3273, ControlKind::Radio, "Load Meter", 2, kGaugeRows, 2},
    {3274, ControlKind::Radio, "Volt Meter", 2, kGaugeRows + 1, 2},
}};
constexpr std::array<GaugePlace, 5> kC90Places{{
    {Gauges::LoadMeter1, "Load Meter 1"}, {Gauges::LoadMeter2, "Load Meter 2"}, {Gauges::BatteryAmps, "BAT/AMPS"},
    {Gauges::VoltMeter, "BAT/VOLTS"}, {Gauges::PropAmps, "Prop Amps"},
}};
constexpr std::array<GaugePlace, 6> kC90BPlaces{{
    {Gauges::LoadMeter1, "Load Meter 1"}, {Gauges::LoadMeter2, "Load Meter 2"}, {Gauges::BatteryAmps, "BAT AMPS"},
    {Gauges::VoltMeter, "VOLTS"}, {Gauges::PropAmps, "PROP AMPS"}, {Gauges::AcFreqVolts, "AC FREQ/VOLTS"},
}};
constexpr std::array<ControlSpec, 2> kC90BRadios{{
    {3275, ControlKind::Radio, "AC Freq", 3, kGaugeRows, 10},
    {3276, ControlKind::Radio, "AC Volt", 3, kGaugeRows + 1, 10},
}};

constexpr auto kB200Controls = gaugePanel(kGauges, kB200Places, kB200Radios);
constexpr auto kC90Controls = gaugePanel(kGauges, kC90Places, std::array<ControlSpec, 0>{});
constexpr auto kC90BControls = gaugePanel(kGauges, kC90BPlaces, kC90BRadios);

void modeRadioAction(const CommandAction&, const ActionScope& scope) {
    // The cast holds because both command tables naming this action are passed only by classes
    // derived from CKingAirOverheadGauges.
    static_cast<CKingAirOverheadGauges&>(scope.page).modeRadioClicked(scope.controlId);
}

using enum PageEvents;
// The row covers the whole id range 3271 to 3274. The C90 uses this table too, although those ids
// are not radios there; modeRadioClicked sorts that out.
constexpr PageCommand kCommands[] = {
    {3271, 3274, Click, pageAction(modeRadioAction)},
};
// The C90B's own two entries come ahead of its base's.
constexpr PageCommand kC90BCommands[] = {
    {3275, 3276, Click, pageAction(modeRadioAction)},
    {3271, 3274, Click, pageAction(modeRadioAction)},
};

constexpr std::uint8_t kLoadMeter = 1;

}  // namespace

const gui::DialogSpec kOverheadGaugesB200Dialog{250, "Overhead Gauges B200", kB200Controls};
const gui::DialogSpec kOverheadGaugesC90Dialog{252, "Overhead Gauges C90", kC90Controls};
const gui::DialogSpec kOverheadGaugesC90BDialog{258, "Overhead Gauges C90B", kC90BControls};

CKingAirOverheadGauges::CKingAirOverheadGauges(const gui::DialogSpec& resource, PageServices& services,
                                               std::span<const PageCommand> commands)
    : GaugePage(resource, services, commands, kGauges) {
    // All three modes are set whatever the layout, since each page carries the full gauge table.
    // The AC meter starts on volts (0), and the C90B constructor then changes it to frequency.
    clearLimits();
    setMode(kLoadMeter1, kLoadMeter);
    setMode(kLoadMeter2, kLoadMeter);
    setMode(kAcFreqMode, 0);
}

// On the C90 and C90B, 3271 to 3274 are gauge 4's value box, labels and
// edit, which never act as radios.
void CKingAirOverheadGauges::modeRadioClicked(int controlId) {
    // A click on 3272 passes on the B200, where it is the "Volt Meter" radio, but stops here on
    // the C90, where it is a label. Without this test it would switch LoadMeter1 to volts.
    if (!resourceHolds(controlId, gui::ControlKind::Radio)) return;
    for (const ModeRadio& radio : kModeRadios) {
        if (radio.controlId != controlId) continue;
        onOwnControls([radio](gui::ControlSurface& controls) {
            controls.checkRadioButton(radio.firstId, radio.lastId, radio.controlId);
        });
        // The mode has to be set before the limits are read, because it decides which item the
        // gauge reads them for.
        setMode(radio.mode, radio.value);
        readGaugeLimits(radio.gauge);
        showSentValue(radio.gauge);  // not the other kind's value
        return;
    }
}

// Each load meter is put in load mode before its limits are read. BatteryAmps and PropAmps are not
// read here.
void CKingAirOverheadGauges::readC90Gauges() {
    setMode(kLoadMeter1, kLoadMeter);
    readGaugeLimits(LoadMeter1);
    setMode(kLoadMeter2, kLoadMeter);
    readGaugeLimits(LoadMeter2);
    readGaugeLimits(VoltMeter);
}

CKingAirOverheadGaugesB200::CKingAirOverheadGaugesB200(PageServices& services)
    : CKingAirOverheadGauges(kOverheadGaugesB200Dialog, services, kCommands) {
    // Runs the click's own path, so that the marked radio, the mode byte and the limits agree from
    // the start.
    modeRadioClicked(3271);
    modeRadioClicked(3273);
}

CKingAirOverheadGaugesC90::CKingAirOverheadGaugesC90(PageServices& services)
    : CKingAirOverheadGauges(kOverheadGaugesC90Dialog, services, kCommands) {
    readC90Gauges();
    services.manager.logger().log("C90 Constructor");
}

CKingAirOverheadGaugesC90B::CKingAirOverheadGaugesC90B(PageServices& services)
    : CKingAirOverheadGauges(kOverheadGaugesC90BDialog, services, kC90BCommands) {
    readC90Gauges();
    setMode(kAcFreqMode, 1);
    // Marks "AC Freq" and reads the limits for ANALOG_DISPLAY_AC_FREQ. The base constructor had
    // left this mode at 0, which stands for volts.
    modeRadioClicked(3275);
    readGaugeLimits(AcFreqVolts);
    services.manager.logger().log("C90B Constructor");
}

}  // namespace axo::testgui
