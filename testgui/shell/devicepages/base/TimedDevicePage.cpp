#include "testgui/shell/devicepages/base/TimedDevicePage.h"

#include <chrono>

#include "testgui/model/outputs/GearLights.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using Steps = TimedSequence::Steps;
using std::chrono::milliseconds;

constexpr milliseconds kKeyHold{100};
constexpr milliseconds kGearTestStart{1000};
constexpr milliseconds kGearTestStep{600};
constexpr int kGearTestStepsPerLeg = 5;

// The page's sequence, where the clicked page has one.
TimedDevicePage* timedPageOf(const ActionScope& scope) { return dynamic_cast<TimedDevicePage*>(&scope.page); }

}  // namespace

std::span<const PageCommand> noCommands() { return {}; }

TimedDevicePage::TimedDevicePage(const gui::DialogSpec& resource, PageServices& services,
                                 std::span<const PageCommand> commands)
    : DevicePage(resource, services, {}), commands_(commands), sequence_(services.manager.toolkit()) {}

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
    sequence_.then(Steps().then([this, event] { messages_.dispatch(event); }));
}

namespace shapes {

void timedMomentaryKey(const CommandAction& action, const ActionScope& scope) {
    TimedDevicePage* page = timedPageOf(scope);
    if (!page) return;
    VormelApi& library = scope.services.library;
    const auto code = static_cast<std::uint8_t>(action.value);
    library.SetMetadata(code, 1);
    page->runTimed(Steps().pause(kKeyHold).then([&library, code] { library.SetMetadata(code, 0); }));
}

void timedGearLightTest(const CommandAction&, const ActionScope& scope) {
    TimedDevicePage* page = timedPageOf(scope);
    if (!page || !scope.services.routines.outputContext()) return;
    ModelRoutines& routines = scope.services.routines;
    // Each step asks for the context again, so nothing is kept past its owner.
    auto withContext = [&routines](void (*run)(OutputContext&)) {
        return [&routines, run] {
            if (OutputContext* context = routines.outputContext()) run(*context);
        };
    };
    const int button = scope.controlId;
    page->disableControl(button);
    Steps steps;
    steps.then(withContext([](OutputContext& context) {
        context.state.gearLightsLeg1 = context.state.gearLightsLeg2 = context.state.gearLightsLeg3 = 0;
        showGearLights(context);
    }));
    steps.pause(kGearTestStart);
    bool first = true;
    for (void (*cycle)(OutputContext&) : {cycleGearLeg1, cycleGearLeg2, cycleGearLeg3}) {
        for (int step = 0; step < kGearTestStepsPerLeg; ++step) {
            if (!first) steps.pause(kGearTestStep);
            first = false;
            steps.then(withContext(cycle));
        }
    }
    steps.then([page, button] { page->enableControl(button); });
    page->runTimed(std::move(steps));
}

}  // namespace shapes
}  // namespace axo::testgui
