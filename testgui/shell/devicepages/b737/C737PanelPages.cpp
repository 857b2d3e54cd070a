/*
 * Lays out four 737 dialogs and toggles the lamps on them that can be clicked. Control specs place
 * the lamps, command tables tie a control's clicks to an action, and the action works through the
 * device library and a flag kept outside the page. The two display-unit dialogs share one key
 * table, and the page's selector, not its dialog id, decides which keys act and which flag they
 * change. Refreshing a display-unit page paints its lamps from those same flags without toggling
 * them.
 */
#include "testgui/shell/devicepages/b737/C737PanelPages.h"

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/outputs/OutputToggles.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// The pages' indicator flags, by index into PanelFlags::b737Indicators.
enum IndicatorFlag : int { SpeedbrakeArmed, SpeedbrakeDoNotArm, SpeedbrakeExtended, AutoBrakeDisarm, AntiSkidInop };

// A row's position is the value its command carries, so duLampAction finds its key by index.
// Paired keys such as 1937 and 1951 name the same two flags: on selector 0 either one toggles flag
// 1937, on selector 1 either one toggles 1951. The flag of a selector the row does not act on is a
// filler 0 and is never read, because keyActsOn is asked first.
constexpr DuLampKey kDuKeys[] = {
    {1937, true, ANN_BELOW_GS_P_INHIBIT, 1937, 1951, true, true},
    {1951, true, ANN_BELOW_GS_P_INHIBIT, 1937, 1951, true, true},
    {1938, true, ANN_AP_PRST, 1938, 1948, true, true},
    {1948, true, ANN_AP_PRST, 1938, 1948, true, true},
    {1939, true, ANN_AT_PRST, 1939, 1949, true, true},
    {1949, true, ANN_AT_PRST, 1939, 1949, true, true},
    {1943, true, ANN_FMC_PRST, 1943, 1950, true, true},
    {1950, true, ANN_FMC_PRST, 1943, 1950, true, true},
    {1940, true, ANN_STAB_OUT_OF_TRIM, 1940, 0, true, false},
    {1941, false, INDICATOR_SPEEDBRAKE_ARMED, SpeedbrakeArmed, 0, true, false},
    {1942, false, INDICATOR_SPEEDBRAKE_DO_NOT_ARM, SpeedbrakeDoNotArm, 0, true, false},
    {IDC_SPEEDBRAKE_EXTENDED, false, INDICATOR_SPEEDBRAKE_EXTENDED, 0, SpeedbrakeExtended, false, true},
};

// Resource 168 holds selector 0's half, 169 selector 1's.
constexpr ControlSpec kPilotDuControls[] = {
    {1935, ControlKind::Lamp, "", 0, 0, 0},
    {1936, ControlKind::Lamp, "", 0, 0, 1},
    {1944, ControlKind::Lamp, "", 0, 0, 2},
    {1937, ControlKind::Lamp, "Below G/S P-Inhibit", 0, 1, 0},
    {1938, ControlKind::Lamp, "A/P P/RST", 0, 1, 1},
    {1939, ControlKind::Lamp, "A/T P/RST", 0, 1, 2},
    {1943, ControlKind::Lamp, "FMC P/RST", 0, 2, 0},
    {1940, ControlKind::Lamp, "STAB Out of Trim", 0, 2, 1},
    {1941, ControlKind::Lamp, "Speedbrake Armed", 0, 3, 0},
    {1942, ControlKind::Lamp, "Speedbrake Do Not Arm", 0, 3, 1},
};
constexpr ControlSpec kCopilotDuControls[] = {
    {1946, ControlKind::Lamp, "", 0, 0, 0},
    {1947, ControlKind::Lamp, "", 0, 0, 1},
    {1951, ControlKind::Lamp, "Below G/S P-Inhibit", 0, 1, 0},
    {1948, ControlKind::Lamp, "A/P P/RST", 0, 1, 1},
    {1949, ControlKind::Lamp, "A/T P/RST", 0, 1, 2},
    {1950, ControlKind::Lamp, "FMC P/RST", 0, 2, 0},
    {IDC_SPEEDBRAKE_EXTENDED, ControlKind::Lamp, "Speedbrake Extended", 0, 2, 1},
};
constexpr ControlSpec kAutoBrakeControls[] = {
    {1956, ControlKind::Lamp, "Fuel Flow", 0, 0, 0},
    {1957, ControlKind::Lamp, "Auto Brake", 0, 0, 1},
    {1960, ControlKind::Lamp, "ENG", 0, 1, 0},
    {1961, ControlKind::Lamp, "SYS", 0, 1, 1},
    {1964, ControlKind::Lamp, "N1  Set", 0, 2, 0},
    {1965, ControlKind::Lamp, "SPD Ref", 0, 2, 1},
    {1962, ControlKind::Lamp, "", 0, 3, 0},
    {1963, ControlKind::Lamp, "", 0, 3, 1},
    {IDC_AUTO_BRAKE_DISARM, ControlKind::Lamp, "Auto Brake Disarm", 0, 4, 0},
    {IDC_ANTI_SKID_INOP, ControlKind::Lamp, "Anti Skid INOP", 0, 4, 1},
};
// The stick shaker's last four numbers are row 2, column 0, one row high and three columns wide,
// so it fills the width of the three lamps in row 0.
constexpr ControlSpec kGroundProximityControls[] = {
    {1952, ControlKind::Lamp, "Sys Test", 0, 0, 0},
    {1953, ControlKind::Lamp, "Flap Inhibit", 0, 0, 1},
    {1954, ControlKind::Lamp, "Gear Inhibit", 0, 0, 2},
    {1291, ControlKind::Lamp, "", 0, 1, 0},
    {1292, ControlKind::Lamp, "", 0, 1, 1},
    {IDC_STICK_SHAKER, ControlKind::Lamp, "Stick Shaker", 0, 2, 0, 1, 3},
};

// A pointer into the program-wide flags, so a toggle changes the stored value itself and the
// caller can read the new state back through it.
std::uint8_t* indicatorFlag(const ActionScope& scope, int index) {
    return &scope.services.state.panels.b737Indicators.at(static_cast<std::size_t>(index));
}

// The clicked lamp shows its new state at once: an annunciator lamp as the
// panel's annunciator routine paints it, an indicator lamp with its caption.
void paintDuLamp(const ActionScope& scope, bool lit) {
    const ControlSpec* control = nullptr;
    for (const ControlSpec& held : scope.page.resource().controls) {
        if (held.id == scope.controlId) control = &held;
    }
    // A key's command exists on both display-unit pages, but its control may be on only one of
    // them; without the control there is no caption to paint.
    if (!control) return;
    std::string_view caption = control->caption;
    gui::ColourRef colour = yellow;
    // An entry for this control in ann737Lamps replaces both the spec's caption and the default
    // yellow. An indicator lamp without an entry keeps those two.
    for (const PanelLamp& lamp : ann737Lamps) {
        if (lamp.controlId != scope.controlId) continue;
        caption = lamp.caption;
        colour = lamp.lit;
    }
    scope.page.setControlColorText(scope.controlId, lit ? colour : offGrey, caption);
}

// The key's toggle on the page's selector; nothing on a selector it does
// not name, nor where no device carries the item (its flag stays).
bool keyActsOn(const DuLampKey& key, int selector) {
    return (selector == 0 && key.onSelector0) || (selector == 1 && key.onSelector1);
}

// The flag a key toggles on the selector; null where the output state is not there yet.
std::uint8_t* keyFlag(const DuLampKey& key, int selector, const ActionScope& scope) {
    // The number means different things by kind: a control id such as 1951 for an annunciator, an
    // index into b737Indicators for an indicator. Key 1945 on selector 1 gives index 2,
    // SpeedbrakeExtended.
    const int flag = selector == 0 ? key.flagSelector0 : key.flagSelector1;
    if (!key.annunciator) return indicatorFlag(scope, flag);
    OutputContext* context = scope.services.routines.outputContext();
    return context ? context->state.ann737Flags.flagFor(flag) : nullptr;
}

void duLampAction(const CommandAction& action, const ActionScope& scope) {
    const DuLampKey& key = kDuKeys[action.value];
    const int selector = scope.page.getSelector();
    if (!keyActsOn(key, selector)) return;
    VormelApi& library = scope.services.library;
    // keyActsOn has let only selectors 0 and 1 through, so the narrowing loses nothing.
    const auto onSelector = static_cast<std::uint8_t>(selector);
    const auto item = static_cast<std::uint8_t>(key.item);
    // Support is asked here although the toggle helpers ask too: toggleIndicatorIfSupported flips
    // the flag even when it sends nothing, and this page must leave the flag alone in that case.
    const bool carried = key.annunciator ? library.IsAnnunciatorSupported(onSelector, item) != 0
                                         : library.IsIndicatorSupported(onSelector, item) != 0;
    if (!carried) return;
    std::uint8_t* on = keyFlag(key, selector, scope);
    if (!on) return;
    if (key.annunciator) {
        toggleAnnunciatorIfSupported(library, onSelector, on, item);
    } else {
        toggleIndicatorIfSupported(library, onSelector, on, item);
    }
    // The flag is read again after the toggle, so the lamp shows the new state. Painting earlier
    // would show the old one.
    paintDuLamp(scope, *on != 0);
}

// The action's selector field carries the index of the flag here, not a device selector; the
// library is always addressed on selector 0. An item that is not supported still has its flag
// flipped, unlike on the display-unit pages.
void autoBrakeAction(const CommandAction& action, const ActionScope& scope) {
    toggleIndicatorIfSupported(scope.services.library, 0, indicatorFlag(scope, action.selector),
                               static_cast<std::uint8_t>(action.item));
}

void stickShakerAction(const CommandAction&, const ActionScope& scope) {
    VormelApi& library = scope.services.library;
    // Leaves before anything changes, so without the actuator the flag stays and the control keeps
    // its caption.
    if (library.IsActuatorSupported(0, ACTUATOR_STICK_SHAKER) == 0) return;
    // The flag is the only record of whether the shaker runs, and it decides what the next click
    // sends: 0 starts the actuator, any other value stops it. Command, caption and flag have to
    // change together in both branches, or the next click would send the wrong one.
    std::uint8_t& on = scope.services.state.panels.stickShakerOn;
    if (on == 0) {
        library.SetActuator(0, ACTUATOR_STICK_SHAKER, 1);
        scope.services.manager.setControlColorText(IDC_STICK_SHAKER, yellow, std::string_view("Stick Shaker ON"));
        on = 1;
    } else {
        library.SetActuator(0, ACTUATOR_STICK_SHAKER, 0);
        scope.services.manager.setControlColorText(IDC_STICK_SHAKER, offGrey, std::string_view("Stick Shaker OFF"));
        on = 0;
    }
}

// Expands to one command per key at compile time, with the key's index as the action's value.
// Index 0 becomes the command of control 1937 with value 0, so a new row in kDuKeys gets its
// command without further changes.
template <std::size_t... Key>
constexpr std::array<PageCommand, sizeof...(Key)> duCommands(std::index_sequence<Key...>) {
    return {{{kDuKeys[Key].controlId, PageEvents::ClickAndDouble, pageAction(duLampAction, static_cast<int>(Key))}...}};
}
constexpr auto kDuCommands = duCommands(std::make_index_sequence<std::size(kDuKeys)>());

// Packs the flag's index into the selector field, where autoBrakeAction reads it back.
constexpr CommandAction autoBrakeToggle(IndicatorFlag flag, std::uint16_t item) {
    return {.run = autoBrakeAction, .selector = flag, .item = item};
}

using enum PageEvents;
constexpr PageCommand kAutoBrakeCommands[] = {
    {IDC_AUTO_BRAKE_DISARM, ClickAndDouble, autoBrakeToggle(AutoBrakeDisarm, INDICATOR_AUTO_BRAKE_DISARM)},
    {IDC_ANTI_SKID_INOP, ClickAndDouble, autoBrakeToggle(AntiSkidInop, INDICATOR_ANTI_SKID_INOP)},
};
constexpr PageCommand kGroundProximityCommands[] = {
    {IDC_STICK_SHAKER, ClickAndDouble, pageAction(stickShakerAction)},
};

const gui::DialogSpec& duResource(int dialogId) {
    return dialogId == k737PilotDuDialog.dialogId ? k737PilotDuDialog : k737CopilotDuDialog;
}

}  // namespace

std::span<const DuLampKey> duLampKeys() { return kDuKeys; }

const gui::DialogSpec k737PilotDuDialog{168, "737 Pilot DU", kPilotDuControls};
const gui::DialogSpec k737CopilotDuDialog{169, "737 Copilot DU", kCopilotDuControls};
const gui::DialogSpec k737AutoBrakeDialog{171, "737 Auto Brake", kAutoBrakeControls};
const gui::DialogSpec kGroundProximityDialog{170, "Ground Proximity", kGroundProximityControls};

// 169 is the default resource.
C737DUAndAnnunciatorsDialog::C737DUAndAnnunciatorsDialog(PageServices& services, int dialogId)
    : DevicePage(duResource(dialogId), services, kDuCommands) {}

// Each lamp of a key that acts on the page's selector shows its flag from
// the start, not only after a general refresh or its first click.
void C737DUAndAnnunciatorsDialog::refreshFromDevices() {
    const int selector = getSelector();
    for (const DuLampKey& key : kDuKeys) {
        // Both tests are needed. On dialog 169 with selector 1, key 1937 does act on the selector
        // but has no control there; its partner 1951 has one and shows the shared flag.
        if (!keyActsOn(key, selector) || !hasControl(key.controlId)) continue;
        // A scope made by hand, as if the key had been clicked, lets the refresh use the same flag
        // lookup and painter as a click.
        const ActionScope scope{services(), *this, key.controlId};
        // Where the output state is not there yet the annunciator lamps are left as they are,
        // while the indicator lamps are still painted.
        if (const std::uint8_t* on = keyFlag(key, selector, scope)) paintDuLamp(scope, *on != 0);
    }
}

C737AutoBrakeDialog::C737AutoBrakeDialog(PageServices& services)
    : DevicePage(k737AutoBrakeDialog, services, kAutoBrakeCommands) {}

CGroundProximityDialog::CGroundProximityDialog(PageServices& services)
    : DevicePage(kGroundProximityDialog, services, kGroundProximityCommands) {}

}  // namespace axo::testgui
