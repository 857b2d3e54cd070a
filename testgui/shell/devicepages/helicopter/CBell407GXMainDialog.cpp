#include "testgui/shell/devicepages/helicopter/CBell407GXMainDialog.h"

#include <array>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/outputs/AnnunciatorPanels.h"
#include "testgui/model/outputs/OutputToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// A pair of indicator items on one indicator value: the first is set
// first and repainted first.
struct LampPair {
    GuiIndicatorItem* first;
    int firstView;
    GuiIndicatorItem* second;
    int secondView;
};

constexpr LampPair kFadec{&indicatorFadec, IDC_BELL407_AUTO, &indicatorFadec2, IDC_BELL407_MAN};
constexpr LampPair kIbf{&indicatorIbf, IDC_BELL407_FILTER, &indicatorIbf2, IDC_BELL407_BYPASS};

// A lamp of a pair: its item and the bit of the value it stands for.
struct PairLamp {
    const LampPair* pair;
    GuiIndicatorItem* item;
    std::uint8_t bit;
};

constexpr PairLamp kPairLamps[] = {
    {&kFadec, &indicatorFadec, 2},  // AUTO
    {&kFadec, &indicatorFadec2, 1},  // MAN
    {&kIbf, &indicatorIbf2, 2},      // BYPASS
    {&kIbf, &indicatorIbf, 1},       // FILTER
};

void refreshBoundView(const GuiItem& item, int controlId) {
    if (GuiControlView* view = boundViewOf(item, controlId)) view->refresh();
}

void refreshAllUnlessAutoTest(const ActionScope& scope) {
    if (!scope.page.autoTestRunning) scope.services.routines.refreshAllControlViews();
}

// The clicked lamp's bit flips, the other lamp's stays: both items get the
// value (so each selector is sent it twice), then the pair repaints.
void lampPairClick(const CommandAction& action, const ActionScope& scope) {
    const PairLamp& lamp = kPairLamps[action.value];
    const LampPair& pair = *lamp.pair;
    const int value = lamp.item->getState() ^ lamp.bit;
    pair.first->setState(scope.services.library, value);
    pair.second->setState(scope.services.library, value);
    refreshAllUnlessAutoTest(scope);
    refreshBoundView(*pair.first, pair.firstView);
    refreshBoundView(*pair.second, pair.secondView);
}

void rpmCycle(const CommandAction&, const ActionScope& scope) {
    indicatorRpm.cycle(scope.services.library);
    refreshAllUnlessAutoTest(scope);
    refreshBoundView(indicatorRpm, IDC_BELL407_RPM);
}

// value: the master annunciator, caution or warning.
void masterLampToggle(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    std::uint8_t& on = action.value == ANN_MAST_CAUT ? context->state.cautionLampOn : context->state.warningLampOn;
    toggleAnnunciator(scope.services.library, 0, static_cast<std::uint8_t>(action.value), &on);
    showCautionWarning(*context);
}

using enum PageEvents;

constexpr PageCommand kCommands[] = {
    {IDC_BELL407_AUTO, Click, pageAction(lampPairClick, 0)},
    {IDC_BELL407_MAN, Click, pageAction(lampPairClick, 1)},
    {IDC_BELL407_BYPASS, Click, pageAction(lampPairClick, 2)},
    {IDC_BELL407_FILTER, Click, pageAction(lampPairClick, 3)},
    {IDC_BELL407_RPM, Click, pageAction(rpmCycle)},
    {IDC_BELL407_CAUT, Click, pageAction(masterLampToggle, ANN_MAST_CAUT)},
    {IDC_BELL407_WARN, Click, pageAction(masterLampToggle, ANN_MAST_WARN)},
};

// The pairs under their labels, the single lamps beside them; below, the
// panel's other lamp boxes, which have no entries.
constexpr ControlSpec kControls[] = {
    {0, ControlKind::GroupBox, "FADEC", 0, 0, 0, 1, 2},
    {IDC_BELL407_AUTO, ControlKind::Lamp, "AUTO", 0, 1, 0},
    {IDC_BELL407_MAN, ControlKind::Lamp, "MAN", 0, 1, 1},
    {0, ControlKind::GroupBox, "IBF", 0, 0, 2, 1, 2},
    {IDC_BELL407_FILTER, ControlKind::Lamp, "FILTER", 0, 1, 2},
    {IDC_BELL407_BYPASS, ControlKind::Lamp, "BYPASS", 0, 1, 3},
    {IDC_BELL407_RPM, ControlKind::Lamp, "RPM", 0, 1, 4},
    {IDC_BELL407_CAUT, ControlKind::Lamp, "CAUT", 0, 1, 5},
    {IDC_BELL407_WARN, ControlKind::Lamp, "WARN", 0, 1, 6},
    {0, ControlKind::Label, "FIRE", 0, 2, 0},
    {0, ControlKind::Lamp, "", 0, 3, 0},
    {0, ControlKind::Label, "FLOAT", 0, 2, 1},
    {0, ControlKind::Lamp, "", 0, 3, 1},
    {0, ControlKind::Label, "FUEL", 0, 2, 2},
    {0, ControlKind::Lamp, "", 0, 3, 2},
    {0, ControlKind::Label, "G1000", 0, 2, 3},
    {0, ControlKind::Lamp, "", 0, 3, 3},
    {0, ControlKind::Label, "MUTE", 0, 2, 4},
    {0, ControlKind::Lamp, "", 0, 3, 4},
    {0, ControlKind::Label, "ELT", 0, 2, 5},
    {0, ControlKind::Lamp, "", 0, 3, 5},
};

const gui::DialogSpec kMainDialog{CBell407GXMainDialog::kDialogId, "Bell 407 Main", kControls};

}  // namespace

CBell407GXMainDialog::CBell407GXMainDialog(PageServices& services) : DevicePage(kMainDialog, services, kCommands) {}

// The lamps show their items and flags from the start, not only after a
// general refresh or a first click.
void CBell407GXMainDialog::refreshFromDevices() {
    const auto show = [](const GuiItem& item, int controlId) {
        GuiControlView* view = boundViewOf(item, controlId);
        if (!view) return;
        if (view->outputCurrent() < 0) view->selectOutput(item.getState());
        view->refresh();
    };
    for (const LampPair* pair : {&kFadec, &kIbf}) {
        show(*pair->first, pair->firstView);
        show(*pair->second, pair->secondView);
    }
    show(indicatorRpm, IDC_BELL407_RPM);
    if (OutputContext* context = services().routines.outputContext()) showCautionWarning(*context);
}

}  // namespace axo::testgui
