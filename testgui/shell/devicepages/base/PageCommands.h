#pragma once
// A device page's command table: per row a control id (or a range of ids),
// the events it reacts to and the action it runs. The actions most pages
// repeat are built here once (the handler shapes below); an action of one
// page only is a function of that page put in a row with pageAction. A page
// binds its table into its message map with bindPageCommands.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gui/Colour.h"
#include "platform/gui/MessageMap.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/devicepages/base/PageServices.h"

namespace axo::testgui {

class AXODialogMgr;
class CAXODialog;

// What a running action sees: the services, the page that was clicked and
// the control that was.
struct ActionScope {
    PageServices& services;
    CAXODialog& page;
    int controlId;
};

enum class SupportQuery : std::uint8_t { Indicator, Annunciator, Actuator };

// The caption and colour a supported toggle paints for on and off.
struct ToggleLook {
    int controlId;
    const char* onText;
    gui::ColourRef onColour;
    const char* offText;
    gui::ColourRef offColour;
};

// The breaker toggle's view: the clicked control's, none, or a given id.
inline constexpr int kViewOfControl = -1;
inline constexpr int kNoView = 0;

struct CommandAction {
    using Run = void (*)(const CommandAction&, const ActionScope&);

    Run run = nullptr;
    int selector = 0;
    int item = 0;
    int value = 0;
    SupportQuery query = SupportQuery::Indicator;
    GuiIndicatorItem* indicator = nullptr;
    GuiCircuitBreakerItem* breaker = nullptr;
    GuiCircuitBreakerItem* secondBreaker = nullptr;
    int viewId = kViewOfControl;
    const ToggleLook* look = nullptr;
};

enum class PageEvents : std::uint8_t { Click, ClickAndDouble };

struct PageCommand {
    constexpr PageCommand(int controlId, PageEvents events, CommandAction action)
        : firstId(controlId), lastId(controlId), events(events), action(action) {}
    constexpr PageCommand(int firstId, int lastId, PageEvents events, CommandAction action)
        : firstId(firstId), lastId(lastId), events(events), action(action) {}

    int firstId;
    int lastId;
    PageEvents events;
    CommandAction action;
};

// Every row into the map, in table order (the first matching row handles).
void bindPageCommands(gui::MessageMap& map, std::span<const PageCommand> commands, PageServices& services,
                      CAXODialog& page);
void runPageAction(const CommandAction& action, const ActionScope& scope);

// The selectors of the breaker's own that the page's panels, and no other
// page's, carry it under: a page's breaker commands go there alone (none:
// the page sends nothing).
std::vector<int> ownBreakerSelectors(const CAXODialog& page, const GuiCircuitBreakerItem& breaker,
                                     const AXODialogMgr& manager);
// Whether a row acts on breakers (a toggle, or a page's action around one)
// none of the page's own panels carries: its box is shown as not there.
bool breakerRowIdle(const PageCommand& command, const CAXODialog& page, const AXODialogMgr& manager);

// The indicator item a row of the table cycles (shape E) that the view shows; none.
const GuiIndicatorItem* cycledItemShownBy(std::span<const PageCommand> commands, const GuiControlView& view);

// ---- the handler shapes

namespace shapes {
void gearLegCycle(const CommandAction&, const ActionScope&);
void gearLightTest(const CommandAction&, const ActionScope&);
void clockToggle(const CommandAction&, const ActionScope&);
void annunciatorToggle(const CommandAction&, const ActionScope&);
void indicatorCycle(const CommandAction&, const ActionScope&);
void breakerToggle(const CommandAction&, const ActionScope&);
void lampTest(const CommandAction&, const ActionScope&);
void supportedToggle(const CommandAction&, const ActionScope&);
}  // namespace shapes

// A: leg 1 to 3 advances its gear light, repaints the three and sends them.
constexpr CommandAction gearLightCycling(int leg) { return {.run = shapes::gearLegCycle, .value = leg}; }
// B: the page's timed gear-light test: the legs dark, 1000 ms, then five
// steps of each leg 600 ms apart; the clicked button ends it while it runs.
constexpr CommandAction gearLightAutoTest() { return {.run = shapes::gearLightTest}; }
// C: the clock actuator flips and its caption repaints.
constexpr CommandAction clockToggle() { return {.run = shapes::clockToggle}; }
// D: the twin-turboprop annunciator state byte of the clicked control flips,
// the annunciator is turned on or off, and the panel repaints.
constexpr CommandAction annunciatorToggle(int selector, int item) {
    return {.run = shapes::annunciatorToggle, .selector = selector, .item = item};
}
// E: the indicator item moves to its next state, then every bound view
// repaints (not while the page's automatic test runs).
constexpr CommandAction indicatorCycling(GuiIndicatorItem& item) {
    return {.run = shapes::indicatorCycle, .indicator = &item};
}
// F: the breaker (and a second one, where given) toggles, then one view
// repaints: that of the clicked control unless viewId says otherwise.
constexpr CommandAction breakerToggle(GuiCircuitBreakerItem& item, int viewId = kViewOfControl,
                                   GuiCircuitBreakerItem* second = nullptr) {
    return {.run = shapes::breakerToggle, .breaker = &item, .secondBreaker = second, .viewId = viewId};
}
// H: the program-wide lamp test flips; control 2953 shows which way.
constexpr CommandAction lampTest() { return {.run = shapes::lampTest}; }
// I: only where some device carries the item: the clicked control's byte
// flips and the on or off command goes out; look, where given, repaints.
constexpr CommandAction supportedToggle(SupportQuery query, int selector, int item, const ToggleLook* look = nullptr) {
    return {.run = shapes::supportedToggle, .selector = selector, .item = item, .query = query, .look = look};
}
// An action of one page, with a number of its own.
constexpr CommandAction pageAction(CommandAction::Run run, int value = 0) { return {.run = run, .value = value}; }

}  // namespace axo::testgui
