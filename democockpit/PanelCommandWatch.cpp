#include "democockpit/PanelCommandWatch.h"

#include <chrono>
#include <vector>

namespace axo::demo {

void watchCommands(const EmulatedPanel& panel, std::stop_token stop,
                   const std::function<void(const HidCommand&)>& handle) {
    constexpr std::chrono::milliseconds kWatchStep{20};
    const CommandMatch any = [](const HidCommand&) { return true; };
    std::size_t handled = 0;
    while (!stop.stop_requested()) {
        // A test that cleared the log shows as fewer commands than handled,
        // which a wait for one more would never see.
        if (!panel.waitForCommands(any, handled + 1, kWatchStep) && panel.commandCount() >= handled) continue;
        const std::vector<HidCommand> commands = panel.commands();
        if (commands.size() < handled) handled = 0;  // the test cleared the log
        for (; handled < commands.size(); ++handled) handle(commands[handled]);
    }
}

}  // namespace axo::demo
