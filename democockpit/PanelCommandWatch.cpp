#include "democockpit/PanelCommandWatch.h"

#include <vector>

namespace axo::demo {

// Sleeps until a command comes (or a test clears the log), so an idle panel
// costs nothing; stop wakes the wait at once.
void watchCommands(const EmulatedPanel& panel, std::stop_token stop,
                   const std::function<void(const HidCommand&)>& handle) {
    std::size_t handled = 0;
    while (!stop.stop_requested()) {
        if (panel.waitWhileCommandCountIs(handled, stop) < handled) handled = 0;  // the test cleared the log
        if (stop.stop_requested()) return;
        // Only the new ones: a long-running panel's log is never copied whole.
        const auto [commands, next] = panel.commandsSince(handled);
        for (const HidCommand& command : commands) handle(command);
        handled = next;
    }
}

}  // namespace axo::demo
