/*
 * Turns a page's table of rows into click handlers and supplies the actions the rows run. A click
 * goes from the message map to the handler of its row, on through runPageAction to the row's
 * function pointer, which receives the row and the clicked control's id. The action then sends
 * through an item, the library or the output context and repaints what changed. A handler's copy
 * of its row is constant, so what must last between clicks is kept in the services, the output
 * context or the items.
 */
#include "testgui/shell/devicepages/base/PageCommands.h"

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/outputs/AnnunciatorPanels.h"
#include "testgui/model/outputs/GearLights.h"
#include "testgui/model/outputs/OutputToggles.h"
#include "testgui/model/outputs/PowerLamps.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

constexpr int kLampTestCode = 32;  // METADATA_LAMP_TEST
constexpr int kLampTestCaption = 2953;
constexpr std::chrono::milliseconds kGearTestStart{1000};
constexpr std::chrono::milliseconds kGearTestStep{600};
constexpr int kGearTestStepsPerLeg = 5;

// Rows hold plain ints while the library takes narrower types; the upper bits are dropped, so 256
// would become 0 here.
std::uint8_t low8(int value) { return static_cast<std::uint8_t>(value); }
std::uint16_t low16(int value) { return static_cast<std::uint16_t>(value); }

bool isSupported(VormelApi& library, SupportQuery query, std::uint8_t selector, std::uint16_t item) {
    switch (query) {
    case SupportQuery::Indicator: return library.IsIndicatorSupported(selector, item) != 0;
    case SupportQuery::Annunciator: return library.IsAnnunciatorSupported(selector, item) != 0;
    case SupportQuery::Actuator: return library.IsActuatorSupported(selector, item) != 0;
    }
    // Reached only for a value outside the enumerators; it counts as unsupported, so
    // supportedToggle sends nothing.
    return false;
}

void sendToggle(VormelApi& library, SupportQuery query, std::uint8_t selector, std::uint16_t item, bool on) {
    switch (query) {
    case SupportQuery::Indicator:
        on ? library.TurnOnIndicator(selector, item) : library.TurnOffIndicator(selector, item);
        break;
    case SupportQuery::Annunciator:
        on ? library.TurnOnAnnunciator(selector, item) : library.TurnOffAnnunciator(selector, item);
        break;
    case SupportQuery::Actuator: library.SetActuator(selector, item, on ? 1 : 0); break;
    }
}

// The legs dark, then five steps of each leg's cycle; each step asks for the
// output context again, so nothing is kept past its owner.
TimedSequence::Steps gearLightTestSteps(ModelRoutines& routines) {
    // The steps run later, from the page's timer, and hold routines by reference, so routines must
    // outlive the sequence. Without a context a step does nothing, but the pauses still pass.
    auto withContext = [&routines](void (*run)(OutputContext&)) {
        return [&routines, run] {
            if (OutputContext* context = routines.outputContext()) run(*context);
        };
    };
    TimedSequence::Steps steps;
    steps.then(withContext([](OutputContext& context) {
        context.state.gearLightsLeg1 = context.state.gearLightsLeg2 = context.state.gearLightsLeg3 = 0;
        showGearLights(context);
    }));
    steps.pause(kGearTestStart);
    // The start pause already precedes the first step, so the 600 ms pause is left out there.
    // Three legs of five steps make 15 steps with 14 pauses between them: 1000 + 14 * 600 = 9400
    // ms in all.
    bool first = true;
    for (void (*cycle)(OutputContext&) : {cycleGearLeg1, cycleGearLeg2, cycleGearLeg3}) {
        for (int step = 0; step < kGearTestStepsPerLeg; ++step) {
            if (!first) steps.pause(kGearTestStep);
            first = false;
            steps.then(withContext(cycle));
        }
    }
    return steps;
}

}  // namespace

void runPageAction(const CommandAction& action, const ActionScope& scope) {
    if (action.run) action.run(action, scope);
}

void bindPageCommands(gui::MessageMap& map, std::span<const PageCommand> commands, PageServices& services,
                      CAXODialog& page) {
    for (const PageCommand& command : commands) {
        // The row is copied, but services, the page and whatever the row points to (items, look)
        // are not and must outlive the map. The id comes from the event, so in a range row the
        // action sees the control that was clicked, not firstId.
        auto handler = [&services, &page, action = command.action](const gui::Notification& event) {
            runPageAction(action, {services, page, event.controlId});
        };
        map.onRange(command.firstId, command.lastId, gui::ControlEvent::Clicked, handler);
        // The same handler serves both events, so a double click flips a toggle once more. A Click
        // row leaves DoubleClicked unbound.
        if (command.events == PageEvents::ClickAndDouble) {
            map.onRange(command.firstId, command.lastId, gui::ControlEvent::DoubleClicked, handler);
        }
    }
}

std::vector<int> ownBreakerSelectors(const CAXODialog& page, const GuiCircuitBreakerItem& breaker,
                                     const AXODialogMgr& manager) {
    return manager.selectorsOwnedByPage(page, {CLASS_CIRCUIT_BREAKER, breaker.itemId()}, breaker.selectors());
}

// One carried breaker keeps the row in use, so a row with two is idle only when the page has
// neither. A row without a first breaker is not idle here; DevicePage judges it by its outputs
// instead.
bool breakerRowIdle(const PageCommand& command, const CAXODialog& page, const AXODialogMgr& manager) {
    const CommandAction& action = command.action;
    if (!action.breaker) return false;
    for (const GuiCircuitBreakerItem* item : {action.breaker, action.secondBreaker}) {
        if (item && !manager.selectorsOnPage(page, {CLASS_CIRCUIT_BREAKER, item->itemId()}, item->selectors()).empty())
            return false;
    }
    return true;
}

const GuiIndicatorItem* cycledItemShownBy(std::span<const PageCommand> commands, const GuiControlView& view) {
    for (const PageCommand& command : commands) {
        const GuiIndicatorItem* item = command.action.indicator;
        // Rows made by lampKey also have an indicator but run another function, so they do not
        // match. Views are compared by address, at positions that count from 1 up to and including
        // viewCount.
        if (command.action.run != shapes::indicatorCycle || !item) continue;
        for (int position = 1; position <= item->viewCount(); ++position)
            if (item->viewAt(position) == &view) return item;
    }
    return nullptr;
}

namespace shapes {

void gearLegCycle(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    switch (action.value) {
    case 1: cycleGearLeg1(*context); break;
    case 2: cycleGearLeg2(*context); break;
    case 3: cycleGearLeg3(*context); break;
    default: break;
    }
}

// On the page's timed test: its button reads "Stop" meanwhile, and a click
// on it ends the test.
void gearLightTest(const CommandAction&, const ActionScope& scope) {
    // The timed test belongs to DevicePage, so on another kind of dialog, or before the window
    // exists, the click does nothing.
    auto* page = dynamic_cast<DevicePage*>(&scope.page);
    if (!page || !page->window()) return;
    ModelRoutines& routines = scope.services.routines;
    page->timedTest().startOrStop(*page, scope.controlId, [&routines] { return gearLightTestSteps(routines); });
}

// Paints are retained, so the page's own paint step has nothing left to do.
void clockToggle(const CommandAction&, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    toggleClockPower(*context);
    scope.services.routines.showClockCaption();
}

void annunciatorToggle(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    // The state byte is found by the clicked control's id, while selector and item come from the
    // row, so the two must belong together.
    toggleAnnunciator(scope.services.library, low8(action.selector), low8(action.item),
                      context->state.b200AnnFlags.flagFor(scope.controlId));
    scope.services.routines.showB200Annunciators();
}

// A page that keeps its own state of the item sends the state after its
// own to its own panels and shows it; another page that keeps its own
// shows its own still.
void indicatorCycle(const CommandAction& action, const ActionScope& scope) {
    if (!action.indicator) return;
    // If the page last sent 0 while the shared item stands at 1, the next state is the one after
    // 0, not after 1. The test is for a kept state being present, so a kept 0 counts too.
    if (const auto own = scope.page.ownLampState(*action.indicator))
        action.indicator->setState(scope.services.library, action.indicator->stateAfter(*own));
    else action.indicator->cycle(scope.services.library);
    if (!scope.page.autoTestRunning) scope.services.routines.refreshAllControlViews();
}

void breakerToggle(const CommandAction& action, const ActionScope& scope) {
    bool sent = false;
    for (GuiCircuitBreakerItem* item : {action.breaker, action.secondBreaker}) {
        if (!item) continue;
        const std::vector<int> own = ownBreakerSelectors(scope.page, *item, scope.services.manager);
        item->toggle(scope.services.library, own);
        sent |= !own.empty();
    }
    // With no selector of the page's own for either breaker, the view is left as it was. Otherwise
    // kViewOfControl (-1) becomes the clicked id, such as 2007, and kNoView (0) ends here without
    // a repaint.
    if (!sent) return;
    const int viewId = action.viewId == kViewOfControl ? scope.controlId : action.viewId;
    if (viewId == kNoView || !action.breaker) return;
    // The breaker's own view of that control, else one a grid registered.
    GuiControlView* view = boundViewOf(*action.breaker, viewId);
    if (!view) view = scope.services.manager.viewOf(viewId);
    if (view) view->refresh();
}

void lampTest(const CommandAction&, const ActionScope& scope) {
    // The flag lies in the shared services state, so the click that ends the test may come from
    // another page than the one that began it.
    std::uint8_t& on = scope.services.state.lampTestOn;
    if (on == 0) {
        scope.services.library.SetMetadata(kLampTestCode, 1);
        on = 1;
        scope.services.manager.setControlText(kLampTestCaption, std::string_view("LAMP TEST ON "));
    } else {
        scope.services.library.SetMetadata(kLampTestCode, 0);
        on = 0;
        scope.services.manager.setControlText(kLampTestCaption, std::string_view("LAMP TEST OFF"));
    }
}

void supportedToggle(const CommandAction& action, const ActionScope& scope) {
    const std::uint8_t selector = low8(action.selector);
    const std::uint16_t item = low16(action.item);
    // The check comes before the flip: a click on an item no panel has must leave the byte alone,
    // or the first click after the panel arrives would send off instead of on.
    if (!isSupported(scope.services.library, action.query, selector, item)) return;
    std::uint8_t& on = scope.services.state.toggles[scope.controlId];
    on = on ? 0 : 1;
    sendToggle(scope.services.library, action.query, selector, item, on != 0);
    if (const ToggleLook* look = action.look) {
        scope.services.manager.setControlColorText(look->controlId, on ? look->onColour : look->offColour,
                                                   std::string_view(on ? look->onText : look->offText));
    }
}

}  // namespace shapes
}  // namespace axo::testgui
