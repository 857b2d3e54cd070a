/*
 * Builds the control-head pages from key tables. Each table feeds the click commands, and
 * headPanel turns its entries into the buttons and lamp boxes of a resource, so the two share
 * their ids; the GCU 475 alone lists its controls by hand. A key click passes through headKey to
 * the lamp shape, while ALL ON and ALL OFF go through the page to setAll, which walks the whole
 * table. The lamp state lives in the global indicator items, not in the page. The audio panel
 * hooks into setAll to bring its volume slider, gauge and number into line.
 */
#include "testgui/shell/devicepages/controlheads/ControlHeadPages.h"

#include <array>
#include <utility>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/base/LampKey.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

constexpr std::uint8_t kHeadDisplays = 14;  // the selector of these heads' displays
// Full scale of both the slider's travel and the gauge value, which lets one be had from the other
// by subtraction.
constexpr int kVolumeFull = 1000;
// Slider units per displayed step: 1000 / 125 gives the 8 shown at full volume.
constexpr int kVolumeStep = 125;

// One table for all four GCU pages, so an id can mean two things: 2834 is both COM1's lamp box and
// the NAV key. No GCU resource may draw both. The order must match the GcuKey enum below, which
// picks entries by index.
constexpr HeadKey kGcuKeys[] = {
    {2832, "FMS", &indicatorGcuFms, 2831},   {2833, "COM", &indicatorGcuCom, kNoView},
    {2837, "COM1", &indicatorGcuCom1, 2834}, {2847, "COM2", &indicatorGcuCom2, 2861},
    {2834, "NAV", &indicatorGcuNav, kNoView}, {2860, "NAV1", &indicatorGcuNav1, 2839},
    {2838, "NAV2", &indicatorGcuNav2, 2840}, {2835, "XPDR", &indicatorGcuXpdr, 2841},
};
constexpr int kGcuAllOff = 2424;
constexpr int kGcuAllOn = 2836;

// Ids are unique only within a head: 2857 is ALT here and AUX on the audio panel, so a key must be
// looked up in its own head's table.
constexpr HeadKey kGmc710Keys[] = {
    {2854, "HDG", &indicatorAutopilotHdg2, 2879},  {2855, "APR", &indicatorAutopilotApr2, 2880},
    {2849, "NAV", &indicatorAutopilotNav2, 2881},  {2856, "BC", &indicatorAutopilotBc2, 2882},
    {2838, "BANK", &indicatorAutopilotBankLimit2, 2883}, {2840, "<-", &indicatorAutopilotXfr1, 2886},
    {2839, "->", &indicatorAutopilotXfr2, 2887},   {2851, "AP", &indicatorAutopilotAp2, 2884},
    {2857, "ALT", &indicatorAutopilotAlt2, 2888},  {2853, "YD", &indicatorAutopilotYd2, 2885},
    {2837, "VS", &indicatorAutopilotVs2, 2889},    {2841, "VNAV", &indicatorAutopilotVnv, 2890},
    {2846, "FLC", &indicatorAutopilotFlc, 2891},
};
constexpr int kGmcAllOff = 2869;
constexpr int kGmcAllOn = 2868;

// The audio panel's keys, captioned after their lamps so that the page reads
// without the panel at hand.
constexpr HeadKey kGma350Keys[] = {
    {2917, "MKR MUTE", &indicatorAudMkrMute2, 2928}, {2918, "COM1", &indicatorAudCom1_2, 2927},
    {2919, "COM2", &indicatorAudCom2_2, 2929},       {2852, "COM3", &indicatorAudCom3_2, 2943},
    {2859, "NAV1", &indicatorAudNav1_2, 2944},       {2920, "NAV2", &indicatorAudNav2_2, 2930},
    {2923, "COM1 MIC", &indicatorAudCom1Mic2, 2933}, {2922, "COM2 MIC", &indicatorAudCom2Mic2, 2932},
    {2921, "COM3 MIC", &indicatorAudCom3Mic2, 2931}, {2857, "AUX", &indicatorAudAux2, 2888},
    {2850, "TEL/MUSIC", &indicatorAudTelMusic2, 2942}, {2864, "MUSIC", &indicatorAudMusic2, 2895},
    {2865, "MAN SQ", &indicatorAudManSq2, 2896},     {2861, "PILOT", &indicatorAudPilot2, 2890},
    {2839, "COPILOT", &indicatorAudCopilot2, 2892},  {2862, "PASS", &indicatorAudPass2, 2893},
    {2863, "SPKR", &indicatorAudSpkr2, 2894},
};

// The downcast holds because the command tables naming this action are handed to ControlHeadPage
// constructors only.
void allOffAction(const CommandAction&, const ActionScope& scope) {
    static_cast<ControlHeadPage&>(scope.page).allOff();
}
void allOnAction(const CommandAction&, const ActionScope& scope) { static_cast<ControlHeadPage&>(scope.page).allOn(); }

// A key acts only where the page draws a key at its id: on the GCU 477 the
// NAV key's id is COM1's lamp box.
void headKey(const CommandAction& action, const ActionScope& scope) {
    // The GCU pages share one command table, so an entry may exist for a key that the current page
    // draws as a lamp or not at all.
    if (!static_cast<ConstructedPage&>(scope.page).resourceHolds(scope.controlId, ControlKind::Button)) return;
    shapes::lampKey(action, scope);
}
constexpr CommandAction headKeyAction(GuiIndicatorItem& item, int lampBox) {
    // Keeps the item and box that lampKey stored and swaps only the function to run, so headKey
    // can check the page first and then pass the same action on.
    CommandAction action = lampKey(item, lampBox);
    action.run = headKey;
    return action;
}

// Every key cycles its lamp, then the two buttons.
template <const auto& Keys, std::size_t... Key>
constexpr std::array<PageCommand, sizeof...(Key) + 2> headCommands(int allOffId, int allOnId,
                                                                   std::index_sequence<Key...>) {
    using enum PageEvents;
    // The pack expands to one entry per key in table order, with ALL OFF and ALL ON after them:
    // the 8 GCU keys make 10 commands. Keys is a template argument because its size sets the
    // array's length.
    return {{
        {Keys[Key].controlId, Click, headKeyAction(*Keys[Key].item, Keys[Key].lampBox)}...,
        {allOffId, Click, pageAction(allOffAction)},
        {allOnId, Click, pageAction(allOnAction)},
    }};
}
template <const auto& Keys>
constexpr auto headCommands(int allOffId, int allOnId) {
    // The index sequence is taken from the table's own size, so a key added to a table gets its
    // command without a further edit.
    return headCommands<Keys>(allOffId, allOnId, std::make_index_sequence<std::size(Keys)>());
}

// Used by all four GCU pages, whichever of the keys their resources draw.
constexpr auto kGcuCommands = headCommands<kGcuKeys>(kGcuAllOff, kGcuAllOn);
constexpr auto kGmcCommands = headCommands<kGmc710Keys>(kGmcAllOff, kGmcAllOn);
constexpr auto kGmaCommands = headCommands<kGma350Keys>(IDC_GMA_ALL_OFF, IDC_GMA_ALL_ON);

// A head's resource: the keys it holds in rows of `columns` (each key above
// its lamp box), then its own controls below.
template <std::size_t Held, std::size_t Extras>
constexpr std::array<ControlSpec, Held * 2 + Extras> headPanel(std::span<const HeadKey> keys,
                                                              const std::array<int, Held>& held, int columns,
                                                              const std::array<ControlSpec, Extras>& extras) {
    // Sized for two controls per held key plus the extras; the two loops fill it exactly.
    std::array<ControlSpec, Held * 2 + Extras> controls{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < Held; ++i) {
        // The numbers in `held` are indices into the key table, not control ids. The panels are
        // constexpr, so an index past the table's end fails to compile.
        const HeadKey& key = keys[static_cast<std::size_t>(held[i])];
        // The division must come before the doubling, as each line of keys takes two grid rows. On
        // the GCU 477, with 3 columns, NAV2 is i = 4: 4 / 3 * 2 = row 2, column 1, and its lamp
        // box goes to row 3.
        const int row = static_cast<int>(i) / columns * 2;
        const int column = static_cast<int>(i) % columns;
        controls[at++] = {key.controlId, ControlKind::Button, key.caption, 0, row, column};
        // A key without a lamp box still gets an empty label below it, which keeps the count at
        // two controls per key.
        controls[at++] = {key.lampBox, key.lampBox == kNoView ? ControlKind::Label : ControlKind::Lamp, "", 0,
                          row + 1, column};
    }
    for (const ControlSpec& extra : extras) controls[at++] = extra;
    return controls;
}

// Keys of the GCU table by index.
enum GcuKey : int { Fms, Com, Com1, Com2, Nav, Nav1, Nav2, Xpdr };

// Both buttons span two columns, ALL ON from column 0 and ALL OFF from column 2. The row has to
// lie below the last lamp row, which the caller works out.
constexpr ControlSpec allButtons(int allOnId, int allOffId, int row, bool on) {
    return on ? ControlSpec{allOnId, ControlKind::Button, "ALL ON", 0, row, 0, 1, 2}
              : ControlSpec{allOffId, ControlKind::Button, "ALL OFF", 0, row, 2, 1, 2};
}

// Six keys in threes fill rows 0 to 3, so the buttons go on row 4. NAV must stay out of this list,
// since COM1's lamp box already takes its id.
constexpr auto kGcu477Controls = headPanel(kGcuKeys, std::array<int, 6>{Fms, Com1, Com2, Nav1, Nav2, Xpdr}, 3,
                                           std::array<ControlSpec, 2>{allButtons(kGcuAllOn, kGcuAllOff, 4, true),
                                                                      allButtons(kGcuAllOn, kGcuAllOff, 4, false)});
// Four keys fit one line, rows 0 and 1. NAV can be a button here because COM1, whose lamp box has
// the same id, is not held.
constexpr auto kGcu478Controls = headPanel(kGcuKeys, std::array<int, 4>{Fms, Com, Nav, Xpdr}, 4,
                                           std::array<ControlSpec, 2>{allButtons(kGcuAllOn, kGcuAllOff, 2, true),
                                                                      allButtons(kGcuAllOn, kGcuAllOff, 2, false)});
// COM and NAV have no lamp box, so this page draws no lamp, though a click still works on their
// items.
constexpr auto kGcu476Controls = headPanel(kGcuKeys, std::array<int, 2>{Com, Nav}, 2,
                                           std::array<ControlSpec, 2>{allButtons(kGcuAllOn, kGcuAllOff, 2, true),
                                                                      allButtons(kGcuAllOn, kGcuAllOff, 2, false)});
// The GCU 475 shows its knobs' pushes only (the joystick's also where it
// leans), each captioned with its knob.
constexpr ControlSpec kGcu475Controls[] = {
    {0, ControlKind::Label, "Joystick", 0, 0, 0},
    {0, ControlKind::Label, "Cursor", 0, 0, 1},
    {0, ControlKind::Label, "Alt Sync", 0, 0, 2},
    {1365, ControlKind::Lamp, "", 0, 1, 0},
    {2830, ControlKind::Lamp, "", 0, 1, 1},
    {2845, ControlKind::Lamp, "", 0, 1, 2},
};

template <std::size_t Count>
constexpr std::array<int, Count> allKeys() {
    // Yields 0 to Count - 1, for heads whose page shows the whole table in its order.
    std::array<int, Count> held{};
    for (std::size_t i = 0; i < Count; ++i) held[i] = static_cast<int>(i);
    return held;
}

// 13 keys in fives take three lines, rows 0 to 5, which leaves row 6 for the buttons. A sixteenth
// key would start a fourth line and need that row moved.
constexpr auto kGmc710Controls = headPanel(kGmc710Keys, allKeys<std::size(kGmc710Keys)>(), 5,
                                           std::array<ControlSpec, 2>{allButtons(kGmcAllOn, kGmcAllOff, 6, true),
                                                                      allButtons(kGmcAllOn, kGmcAllOff, 6, false)});
// 17 keys in sixes also end at row 5. The volume controls use column 6, right of the keys: the
// caption on row 0, the slider over rows 1 to 4 and the value on row 5.
constexpr auto kGma350Controls = headPanel(
    kGma350Keys, allKeys<std::size(kGma350Keys)>(), 6,
    std::array<ControlSpec, 5>{allButtons(IDC_GMA_ALL_ON, IDC_GMA_ALL_OFF, 6, true),
                               allButtons(IDC_GMA_ALL_ON, IDC_GMA_ALL_OFF, 6, false),
                               ControlSpec{0, ControlKind::Label, "Volume", 0, 0, 6},
                               ControlSpec{IDC_GMA_VOLUME_SLIDER, ControlKind::VerticalSlider, "", 0, 1, 6, 4, 1},
                               ControlSpec{IDC_GMA_VOLUME_VALUE, ControlKind::Lamp, "", 0, 5, 6}});

}  // namespace

std::span<const HeadKey> gcuKeys() { return kGcuKeys; }
std::span<const HeadKey> gmc710Keys() { return kGmc710Keys; }
std::span<const HeadKey> gma350Keys() { return kGma350Keys; }

// The extern declarations in the header give these constants external linkage; a plain const at
// namespace scope would be local to its file.
const gui::DialogSpec kGcu477Dialog{220, "GCU 477", kGcu477Controls};
const gui::DialogSpec kGcu478Dialog{222, "GCU 478", kGcu478Controls};
const gui::DialogSpec kGcu476Dialog{224, "GCU 476", kGcu476Controls};
const gui::DialogSpec kGcu475Dialog{223, "GCU 475", kGcu475Controls};
const gui::DialogSpec kGmc710Dialog{225, "GMC 710", kGmc710Controls};
const gui::DialogSpec kGma350Dialog{227, "GMA 350 Audio", kGma350Controls};

// Commands and keys must come from the same head, or ALL ON and ALL OFF would drive other lamps
// than the keys do. The page keeps only a span of the keys, so the table must outlive it, as the
// static ones here do.
ControlHeadPage::ControlHeadPage(const gui::DialogSpec& resource, PageServices& services,
                                 std::span<const PageCommand> commands, std::span<const HeadKey> keys)
    : ConstructedPage(resource, services, commands), keys_(keys) {}

// Walks the head's whole table, not just the keys drawn: ALL ON on the GCU 476, which draws two
// keys, sets all eight GCU items. The refresh comes last so that the views are redrawn from the
// final states.
void ControlHeadPage::setAll(int state) {
    for (const HeadKey& key : keys_) key.item->setState(services().library, state);
    afterAllLamps(state == 1);
    services().routines.refreshAllControlViews();
}

void ControlHeadPage::allOff() {
    // The device-wide blank goes out before the single lamps are set; the items still need setAll,
    // since they hold the state that the views and the next key click rely on.
    services().library.BlankDevice(kHeadDisplays);
    setAll(0);
}

void ControlHeadPage::allOn() {
    services().library.TestDevice(kHeadDisplays);
    setAll(1);
}

CGCU47XDialog::CGCU47XDialog(const gui::DialogSpec& resource, PageServices& services)
    : ControlHeadPage(resource, services, kGcuCommands, kGcuKeys) {}

// Of the GCU pages only this one blanks the head when it is made; the other three leave the lamps
// and their items as they were.
CGCU477Dialog::CGCU477Dialog(PageServices& services) : CGCU47XDialog(kGcu477Dialog, services) { allOff(); }
CGCU478Dialog::CGCU478Dialog(PageServices& services) : CGCU47XDialog(kGcu478Dialog, services) {}
CGCU476Dialog::CGCU476Dialog(PageServices& services) : CGCU47XDialog(kGcu476Dialog, services) {}
CGCU475Dialog::CGCU475Dialog(PageServices& services) : CGCU47XDialog(kGcu475Dialog, services) {}

CGMC710Dialog::CGMC710Dialog(PageServices& services)
    : ControlHeadPage(kGmc710Dialog, services, kGmcCommands, kGmc710Keys) {
    allOff();
}

// allOff has to run in this body and not in the ControlHeadPage constructor: there the virtual
// call to afterAllLamps would reach the empty base version, and the volume would not be reset.
CGMA350AudioPanelDialog::CGMA350AudioPanelDialog(PageServices& services)
    : ControlHeadPage(kGma350Dialog, services, kGmaCommands, kGma350Keys) {
    allOff();
}

// The command table here holds clicks only, so the slider's release is bound separately. The gauge
// follows when the slider is let go, not during the drag. The handler captures the page, which
// must therefore outlive the map.
void CGMA350AudioPanelDialog::addHandlers(gui::MessageMap& messages) {
    messages.on(IDC_GMA_VOLUME_SLIDER, gui::ControlEvent::SliderReleased,
                [this](const gui::Notification&) { volumeSliderReleased(); });
}

// The slider's top (position 0) is full volume.
void CGMA350AudioPanelDialog::afterAllLamps(bool on) {
    const int position = on ? 0 : kVolumeFull;
    onOwnControls([position](gui::ControlSurface& controls) {
        controls.setSliderPosition(IDC_GMA_VOLUME_SLIDER, position);
    });
    // The gauge takes the volume itself, the reverse of the slider position: all on sends 1000
    // with the slider at 0, all off sends 0 with it at 1000.
    services().library.SetAnalogDisplay(0, ANALOG_DISPLAY_AUD_VOL_GAUGE, on ? kVolumeFull : 0);
    // The "8" is kVolumeFull / kVolumeStep written out, and must change with those constants.
    paint(IDC_GMA_VOLUME_VALUE, white, on ? "8" : "0");
}

void CGMA350AudioPanelDialog::volumeSliderReleased() {
    // The slider can be read only from a window, so without one nothing is sent.
    if (!window()) return;
    // Turns the position upside down, counting on a slider range of 0 to 1000. Position 126 gives
    // 874, and 874 / 125 cuts down to 6; "8" appears only at position 0, since position 1 already
    // gives 999 and shows 7.
    const int volume = kVolumeFull - window()->sliderPosition(IDC_GMA_VOLUME_SLIDER);
    services().library.SetAnalogDisplay(0, ANALOG_DISPLAY_AUD_VOL_GAUGE, volume);
    paint(IDC_GMA_VOLUME_VALUE, white, formatText("%d", volume / kVolumeStep));
}

}  // namespace axo::testgui
