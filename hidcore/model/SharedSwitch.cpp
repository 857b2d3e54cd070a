#include "hidcore/model/SharedSwitch.h"

#include <algorithm>
#include <new>

namespace axo {

namespace {

using Reports = std::vector<DeviceReport>;

Reports::iterator reportOf(Reports& reports, int slot) {
    return std::find_if(reports.begin(), reports.end(), [slot](const DeviceReport& report) { return report.slot == slot; });
}

// A live record that changes the device's position, or its first, puts
// the device last; a repeat of its own position, like a full report's
// record, keeps its place, and a device's first full report ranks below
// every other: it moved nothing.
void takeReport(Reports& reports, int slot, std::uint8_t value, bool fromFullReport) {
    const auto found = reportOf(reports, slot);
    if (found != reports.end() && (fromFullReport || found->position == value)) {
        found->position = value;
        return;
    }
    if (found != reports.end()) reports.erase(found);
    try {
        if (fromFullReport) reports.insert(reports.begin(), {slot, value});
        else reports.push_back({slot, value});
    } catch (const std::bad_alloc&) {}  // the device counts as unreported; its next record tries again
}

bool forgetReport(Reports& reports, int slot) {
    const auto found = reportOf(reports, slot);
    if (found == reports.end()) return false;
    reports.erase(found);
    return true;
}

struct Shown {
    std::uint8_t position = 0;
    int slot = -1;
};

// The last report that is off rest (held, pulled), if any.
const DeviceReport* lastOffRest(const Reports& reports) {
    const auto off =
        std::find_if(reports.rbegin(), reports.rend(), [](const DeviceReport& report) { return report.position != 0; });
    return off == reports.rend() ? nullptr : &*off;
}

// restSlot: the slot a momentary control names while every device rests.
Shown shownReport(const Reports& reports, ControlKind kind, int restSlot) {
    if (kind == ControlKind::kLatching)
        return reports.empty() ? Shown{} : Shown{reports.back().position, reports.back().slot};
    const DeviceReport* held = lastOffRest(reports);
    return held ? Shown{held->position, held->slot} : Shown{0, restSlot};
}

// A breaker is out while any present device reports it out (the one that
// pulled it last); in, it names the device that moved it last.
Shown shownBreaker(const Reports& reports) {
    if (const DeviceReport* pulled = lastOffRest(reports)) return {pulled->position, pulled->slot};
    return reports.empty() ? Shown{} : Shown{0, reports.back().slot};
}

template <typename Item, typename Field>
void show(Item& item, Field Item::*field, const Shown& shown) {
    item.*field = shown.position;
    item.lastSlot = shown.slot;
}

// shownOf(reports, restSlot): what the item shows, by its rule.
template <typename Item, typename Field, typename ShownOf>
bool take(Item& item, Field Item::*field, ShownOf shownOf, int slot, std::uint8_t value, bool fromFullReport) {
    takeReport(item.reports, slot, value, fromFullReport);
    show(item, field, shownOf(item.reports, slot));
    return item.lastSlot == slot;
}

template <typename Item, typename Field, typename ShownOf>
bool forget(Item& item, Field Item::*field, ShownOf shownOf, int slot) {
    if (!forgetReport(item.reports, slot) && item.lastSlot != slot) return false;
    const std::uint8_t before = item.*field;
    // A momentary control at rest keeps naming a device still present.
    show(item, field, shownOf(item.reports, item.lastSlot == slot ? -1 : item.lastSlot));
    return item.*field != before;
}

auto switchRule(ControlKind kind) {
    return [kind](const Reports& reports, int restSlot) { return shownReport(reports, kind, restSlot); };
}

Shown breakerRule(const Reports& reports, int) { return shownBreaker(reports); }

}  // namespace

std::uint8_t devicePosition(const DigitalItemState& item, int slot) {
    const auto found = std::find_if(item.reports.begin(), item.reports.end(),
                                    [slot](const DeviceReport& report) { return report.slot == slot; });
    return found == item.reports.end() ? 0 : found->position;
}

bool takeDevicePosition(DigitalItemState& item, ControlKind kind, int slot, std::uint8_t value, bool fromFullReport) {
    return take(item, &DigitalItemState::position, switchRule(kind), slot, value, fromFullReport);
}

bool takeDeviceState(BreakerItemState& item, int slot, std::uint8_t state, bool fromFullReport) {
    return take(item, &BreakerItemState::state, breakerRule, slot, state, fromFullReport);
}

bool forgetDevicePosition(DigitalItemState& item, ControlKind kind, int slot) {
    return forget(item, &DigitalItemState::position, switchRule(kind), slot);
}

bool keepDevicePositionsOf(DigitalItemState& item, ControlKind kind, std::span<const int> slots) {
    std::vector<int> others;
    for (const DeviceReport& report : item.reports)
        if (std::find(slots.begin(), slots.end(), report.slot) == slots.end()) others.push_back(report.slot);
    bool changed = false;
    for (int slot : others) changed |= forgetDevicePosition(item, kind, slot);
    return changed;
}

bool forgetDeviceState(BreakerItemState& item, int slot) {
    return forget(item, &BreakerItemState::state, breakerRule, slot);
}

}  // namespace axo
