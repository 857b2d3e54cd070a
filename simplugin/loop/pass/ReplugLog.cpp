/*
 * Counts each panel's arrivals in a window and drops its lines once there are too many. Arrivals
 * do the counting and record which panel took a slot; removals only look that up. endWindows must
 * be called regularly, or a panel that stopped coming gets no summary.
 */
#include "simplugin/loop/pass/ReplugLog.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/device/HidIOMgr.h"

namespace axo {

// Slots at or past kSlots would escape the lookup, and their removals would always be logged.
static_assert(ReplugLog::kSlots >= HidIOMgr::kMaxDevices);

bool ReplugLog::logsRemoval(int slot, Clock::time_point now) {
    if (slot < 0 || slot >= kSlots) return true;
    const Panel& panel = panelAt_[static_cast<std::size_t>(slot)];
    const auto found = panels_.find(panel);
    if (found == panels_.end()) return true;  // none seen arriving there
    // An expired window is closed first, so that its busy flag does not decide this line.
    endWindowIfOver(panel, found->second, now);
    return !found->second.busy;
}

bool ReplugLog::logsArrival(std::uint16_t productId, int instance, int slot, Clock::time_point now) {
    const Panel panel{productId, instance};
    if (slot >= 0 && slot < kSlots) panelAt_[static_cast<std::size_t>(slot)] = panel;
    const auto [found, first] = panels_.try_emplace(panel, Comings{now});
    Comings& comings = found->second;
    if (!first) endWindowIfOver(panel, comings, now);
    // The tenth coming is still logged; the eleventh makes the window busy.
    if (++comings.count > kLoggedComings) comings.busy = true;
    return !comings.busy;
}

void ReplugLog::endWindows(Clock::time_point now) {
    for (auto& [panel, comings] : panels_) endWindowIfOver(panel, comings, now);
}

void ReplugLog::endWindowIfOver(const Panel& panel, Comings& comings, Clock::time_point now) {
    const auto lasted = now - comings.windowStart;
    if (lasted < kWindow) return;
    // A window that began busy but saw no comings has nothing to summarise.
    const bool summarised = comings.busy && comings.count > 0;
    if (summarised) {
        const auto seconds = static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(lasted).count());
        if (panel.second > 1) {
            debugMessage("0x%04X (instance %d) came and went %d times in %lld s", panel.first, panel.second,
                         comings.count, seconds);
        } else {
            debugMessage("0x%04X came and went %d times in %lld s", panel.first, comings.count, seconds);
        }
    }
    // A quiet window lets the lines be written again; a busy one keeps the
    // next summarised from its first coming.
    comings = Comings{now, 0, summarised && comings.count > kLoggedComings};
}

}  // namespace axo
