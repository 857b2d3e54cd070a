/*
 * Binds the page's command table to its own message map and puts a timed sequence between the
 * clicks and that map. While the sequence is idle a click is dispatched at once; while it is busy
 * the click is queued behind it. An action reached through the map adds its own steps with
 * runTimed(), ahead of the waiting clicks.
 */
#include "testgui/shell/devicepages/base/TimedDevicePage.h"

#include <chrono>

#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using Steps = TimedSequence::Steps;
using std::chrono::milliseconds;

constexpr milliseconds kKeyHold{100};

// The page's sequence, where the clicked page has one.
TimedDevicePage* timedPageOf(const ActionScope& scope) { return dynamic_cast<TimedDevicePage*>(&scope.page); }

}  // namespace

std::span<const PageCommand> noCommands() { return {}; }

TimedDevicePage::TimedDevicePage(const gui::DialogSpec& resource, PageServices& services,
                                 std::span<const PageCommand> commands)
    : DevicePage(resource, services, {}), commands_(commands), sequence_(services.manager.toolkit()) {}

// Queued clicks capture this page, so they are dropped before its members go.
TimedDevicePage::~TimedDevicePage() { sequence_.clear(); }

bool TimedDevicePage::OnInitDialog() {
    bindPageCommands(messages_, commands_, services(), *this);
    addHandlers(messages_);
    window()->setNotificationHandler([this](const gui::Notification& event) { onNotification(event); });
    return true;
}

void TimedDevicePage::onNotification(const gui::Notification& event) {
    if (runAddedButton(event)) return;
    if (!sequence_.busy()) {
        messages_.dispatch(event);
        return;
    }
    // The event is captured by value because it is dispatched after this handler has returned.
    sequence_.then(Steps().then([this, event] { messages_.dispatch(event); }));
}

namespace shapes {

void timedMomentaryKey(const CommandAction& action, const ActionScope& scope) {
    TimedDevicePage* page = timedPageOf(scope);
    if (!page) return;
    VormelApi& library = scope.services.library;
    const auto code = static_cast<std::uint8_t>(action.value);
    library.SetMetadata(code, 1);
    // The on command has already gone out; only the off waits. The step holds the library by
    // reference, so the library must outlive the sequence.
    page->runTimed(Steps().pause(kKeyHold).then([&library, code] { library.SetMetadata(code, 0); }));
}

}  // namespace shapes
}  // namespace axo::testgui
