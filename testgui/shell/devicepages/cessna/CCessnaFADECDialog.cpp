/*
 * Shows six annunciators as a row of keys, each above its lamp box, with two buttons that switch
 * all of them. The key table drives everything: the control layout and the command table are
 * computed from it at compile time, and the constructor, allOn() and allOff() loop over it. A
 * click cycles one item and then refreshes the control views. On/off states live in the shared
 * items, so they outlast a page, but making a new page switches them all off.
 */
#include "testgui/shell/devicepages/cessna/CCessnaFADECDialog.h"

#include <array>
#include <utility>

#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Page = CCessnaFADECDialog;

constexpr std::uint8_t kPanelSelector = 14;  // blank and test id of the panel's displays

// Each row holds the key's control id, its caption, the annunciator it drives and the id of its
// lamp box. A row added here gets its controls and its command with no other change, but the two
// wide buttons are laid out for six columns.
constexpr FadecKey kKeys[] = {
    {2955, "A", &annFadecWarnA, 2957},       {2956, "B", &annFadecWarnB, 2958},
    {2960, "AED", &annAedCaution, 2821},     {2837, "CED", &annCedCaution, 2822},
    {2838, "GLOW", &annGlowPlug, 2825},      {2962, "ALTERNATOR", &annAlternatorWarn, 2961},
};
constexpr std::size_t kKeyCount = std::size(kKeys);
constexpr int kAllOn = 2872;
constexpr int kAllOff = 2963;

// A column per key (the key above its lamp box), the two buttons below.
constexpr std::array<ControlSpec, kKeyCount * 2 + 2> fadecControls() {
    std::array<ControlSpec, kKeyCount * 2 + 2> controls{};
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const int column = static_cast<int>(i);
        // Key i takes slots 2i and 2i + 1: "AED" (i = 2) fills slots 4 and 5 in column 2. The six
        // keys use slots 0 to 11, which leaves 12 and 13 for the buttons.
        controls[2 * i] = {kKeys[i].controlId, ControlKind::Button, kKeys[i].caption, 0, 0, column};
        controls[2 * i + 1] = {kKeys[i].lampBox, ControlKind::Lamp, "", 0, 1, column};
    }
    controls[kKeyCount * 2] = {kAllOn, ControlKind::Button, "ALL ON", 0, 2, 0, 1, 3};
    controls[kKeyCount * 2 + 1] = {kAllOff, ControlKind::Button, "ALL OFF", 0, 2, 3, 1, 3};
    return controls;
}
constexpr auto kControls = fadecControls();

void cycleAction(const CommandAction& action, const ActionScope& scope) {
    // The value is the index into kKeys that fadecCommands() stored, so it needs no range check.
    kKeys[action.value].item->cycle(scope.services.library);
    scope.services.routines.refreshAllControlViews();
}
// The cast holds because kCommands is handed to this class's constructor alone.
void allOnAction(const CommandAction&, const ActionScope& scope) { static_cast<Page&>(scope.page).allOn(); }
void allOffAction(const CommandAction&, const ActionScope& scope) { static_cast<Page&>(scope.page).allOff(); }

template <std::size_t... Key>
constexpr std::array<PageCommand, kKeyCount + 2> fadecCommands(std::index_sequence<Key...>) {
    using enum PageEvents;
    // The pack expands to one command per key, in table order, each carrying its own index as the
    // value.
    return {{
        {kKeys[Key].controlId, Click, pageAction(cycleAction, static_cast<int>(Key))}...,
        {kAllOn, Click, pageAction(allOnAction)},
        {kAllOff, Click, pageAction(allOffAction)},
    }};
}
constexpr auto kCommands = fadecCommands(std::make_index_sequence<kKeyCount>());

}  // namespace

std::span<const FadecKey> fadecKeys() { return kKeys; }

const gui::DialogSpec kCessnaFadecDialog{236, "Cessna FADEC", kControls};

CCessnaFADECDialog::CCessnaFADECDialog(PageServices& services)
    : ConstructedPage(kCessnaFadecDialog, services, kCommands) {
    // Sends to the device while the page is being made: a blank of the panel, then an off for each
    // item. It must come before the painting below, which reads the states it leaves.
    allOff();
    // An item already off is not commanded again, so its views select
    // nothing: the lamp boxes show the items' states from the start, as the
    // lamps' views paint them (off-grey, lit red).
    for (const FadecKey& key : kKeys) paint(key.lampBox, key.item->getState() != 0 ? red : offGrey, "");
}

void CCessnaFADECDialog::allOn() {
    VormelApi& library = services().library;
    // The panel-wide test goes out first and the single annunciators follow; the views are
    // refreshed once at the end, when all items have their new state.
    library.TestDevice(kPanelSelector);
    for (const FadecKey& key : kKeys) key.item->turnOn(library);
    services().routines.refreshAllControlViews();
}

void CCessnaFADECDialog::allOff() {
    VormelApi& library = services().library;
    // Mirrors allOn() on the same selector, with a blank in place of the test.
    library.BlankDevice(kPanelSelector);
    for (const FadecKey& key : kKeys) key.item->turnOff(library);
    services().routines.refreshAllControlViews();
}

}  // namespace axo::testgui
