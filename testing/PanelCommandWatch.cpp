/*
 * Hands each command a panel logs to the handler, in log order and on the calling thread, until a
 * stop is requested.
 */
#include "testing/PanelCommandWatch.h"

#include <chrono>
#include <vector>

namespace axo::testing {

void watchCommands(const EmulatedPanel& panel, std::stop_token stop,
                   const std::function<void(const HidCommand&)>& handle) {
    constexpr std::chrono::milliseconds kWatchStep{20};
    const CommandMatch any = [](const HidCommand&) { return true; };
    std::size_t handled = 0;
    while (!stop.stop_requested()) {
        // Times out after 20 ms so that an idle panel does not delay the stop check.
        if (!panel.waitForCommands(any, handled + 1, kWatchStep)) continue;
        const std::vector<HidCommand> commands = panel.commands();
        if (commands.size() < handled) handled = 0;  // the test cleared the log
        for (; handled < commands.size(); ++handled) handle(commands[handled]);
    }
}

}  // namespace axo::testing
