#include "testgui/shell/devicepages/base/DevicePage.h"

#include <algorithm>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {

DevicePage::DevicePage(const gui::DialogSpec& resource, PageServices& services,
                       std::span<const PageCommand> commands)
    : CAXODialog(resource),
      own_(services, *this),
      services_(own_.services()),
      commands_(commands),
      timedTest_(services.manager.toolkit()) {
    showCommandedItems();
}

namespace {

std::uint8_t classOf(SupportQuery query) {
    switch (query) {
        case SupportQuery::Indicator: return CLASS_INDICATOR;
        case SupportQuery::Annunciator: return CLASS_ANNUNCIATOR;
        case SupportQuery::Actuator: return CLASS_ACTUATOR;
    }
    return 0;
}

}  // namespace

// The items the rows act on stand on the rows' controls, and an indicator
// also on the controls of its views (a key's lamp box beside it), so that
// only their views paint those controls here.
void DevicePage::showCommandedItems() {
    for (const PageCommand& command : commands_) {
        const CommandAction& action = command.action;
        auto showOnRow = [&](ShownItem item) {
            for (int id = command.firstId; id <= command.lastId; ++id) showItemAt(id, item);
        };
        if (action.indicator) {
            const ShownItem item{CLASS_INDICATOR, action.indicator->itemId()};
            showOnRow(item);
            for (int at = 1; at <= action.indicator->viewCount(); ++at) showItemAt(action.indicator->viewAt(at)->controlId(), item);
            if (action.viewId > 0) showItemAt(action.viewId, item);
        }
        for (const GuiCircuitBreakerItem* breaker : {action.breaker, action.secondBreaker}) {
            if (!breaker) continue;
            const ShownItem item{CLASS_CIRCUIT_BREAKER, breaker->itemId()};
            showOnRow(item);
            if (action.viewId > 0) showItemAt(action.viewId, item);
        }
        if (action.run == shapes::supportedToggle) {
            const ShownItem item{classOf(action.query), static_cast<std::uint16_t>(action.item)};
            showOnRow(item);
            if (action.look) showItemAt(action.look->controlId, item);
        }
        if (action.run == shapes::annunciatorToggle) showOnRow({CLASS_ANNUNCIATOR, static_cast<std::uint16_t>(action.item)});
    }
}

// The outputs a row sends, on the selectors it sends them on.
std::vector<std::pair<ShownItem, std::vector<int>>> DevicePage::rowOutputs(const CommandAction& action) {
    if (action.indicator) return {{{CLASS_INDICATOR, action.indicator->itemId()}, action.indicator->selectors()}};
    if (action.run == shapes::supportedToggle)
        return {{{classOf(action.query), static_cast<std::uint16_t>(action.item)}, {action.selector}}};
    if (action.run == shapes::annunciatorToggle)
        return {{{CLASS_ANNUNCIATOR, static_cast<std::uint16_t>(action.item)}, {action.selector}}};
    if (action.run == shapes::clockToggle) return {{{CLASS_ACTUATOR, ACTUATOR_CLOCK}, {0}}};
    if (action.run == shapes::gearLegCycle || action.run == shapes::gearLightTest)
        return {{{CLASS_INDICATOR, INDICATOR_LANDING_GEAR_STATUS}, {0, 1}}};
    return {};
}

bool DevicePage::outputRowIdle(const CommandAction& action) const {
    const auto outputs = rowOutputs(action);
    return !outputs.empty() && std::ranges::all_of(outputs, [&](const auto& output) {
        return services_.manager.selectorsOnPage(*this, output.first, output.second).empty();
    });
}

// A box whose breaker or output none of the page's own panels carries is
// shown as not there (its click would reach another page's panel, or none),
// again whenever a panel joins or leaves the page.
std::optional<int> DevicePage::ownOutputEntry(const GuiControlView& view) const {
    const GuiIndicatorItem* item = cycledItemShownBy(commands_, view);
    return item ? own_.sentState(*item) : std::nullopt;
}

void DevicePage::devicesChanged() {
    if (deviceIndices().empty()) return;  // kept aside as it stood, for its panel's return
    for (const PageCommand& command : commands_) {
        const CommandAction& action = command.action;
        if (!action.breaker && rowOutputs(action).empty()) continue;
        const bool idle = action.breaker ? breakerRowIdle(command, *this, services_.manager) : outputRowIdle(action);
        for (int id = command.firstId; id <= command.lastId; ++id) showCarried(id, !idle);
    }
}

bool DevicePage::OnInitDialog() {
    bindPageCommands(messages_, commands_, services_, *this);
    addHandlers(messages_);
    // The boxes a page adds for its devices' inputs only show them: a
    // command row of a table several resources share acts on none of them.
    window()->setNotificationHandler([this, handler = messages_.handler()](const gui::Notification& notification) {
        if (!runAddedButton(notification) && !addedControl(notification.controlId)) handler(notification);
    });
    return true;
}

}  // namespace axo::testgui
