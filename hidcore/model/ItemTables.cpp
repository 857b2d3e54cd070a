/*
 * Sets trim defaults, resets the item states and takes device slots out of the tables. A slot
 * leaves in two independent ways: one walk drops it from the slot lists, another recomputes what
 * switches and breakers show from the reports that remain. The second walk visits only the items
 * that noteReported and noteReportedBreaker listed, so the listing must stay in step with each
 * item's reported flag.
 */
#include "hidcore/model/ItemTables.h"

#include "hidcore/model/SharedSwitch.h"

#include <new>

namespace axo {

void TrimState::setDefaults() {
    for (int axis = 0; axis < kTrimAxisCount; ++axis) {
        const std::uint8_t trimId = kTrimAxes[static_cast<std::size_t>(axis)].trimId;
        auto& state = axes[static_cast<std::size_t>(axis)];
        state.limits = TrimLimits::make(0, 1023, 0, 0, 0);
        state.handTurns = TrimSensitivity{500, trimId};
        state.travelTime = TrimTravelTime{1000, 1000, trimId};
        state.recalibrationCountdown = 0;
    }
    takeoffLowPerMille = 500;
    takeoffHighPerMille = 550;
}

// The analog display class yields null because its table has another type. forEachSlotList
// dereferences the result unchecked, so a class named there needs a case here.
DeviceListTable* ItemTables::devicesOf(std::uint8_t itemClass) {
    switch (itemClass) {
        case CLASS_ANALOG_CONTROL: return &analogDevices;
        case CLASS_DIGITAL_CONTROL: return &digitalDevices;
        case CLASS_ENCODER: return &encoderDevices;
        case CLASS_ANNUNCIATOR: return &annunciatorDevices;
        case CLASS_INDICATOR: return &indicatorDevices;
        case CLASS_ILLUMINATOR: return &illuminatorDevices;
        case CLASS_ACTUATOR: return &actuatorDevices;
        case CLASS_CIRCUIT_BREAKER: return &breakerDevices;
        case CLASS_DIGITAL_DISPLAY: return &digitalDisplayDevices;
        default: return nullptr;
    }
}

const DeviceListTable* ItemTables::devicesOf(std::uint8_t itemClass) const {
    // The cast is sound because the other overload only picks an address and writes nothing.
    return const_cast<ItemTables*>(this)->devicesOf(itemClass);
}

void ItemTables::resetStates() {
    analog.reset();
    digital.reset();
    // Emptied together with the states, whose reported flags have just gone back to false; a stale
    // index would be listed twice. Each item is listed at most once, so room for itemCount entries
    // means later records need not allocate.
    reportedDigital.clear();
    reportedDigital.reserve(itemCount(CLASS_DIGITAL_CONTROL));
    reportedBreakers.clear();
    reportedBreakers.reserve(itemCount(CLASS_CIRCUIT_BREAKER));
    encoders.reset();
    breakers.reset();
    equipment = EquipmentState{};
    changeStatus.fill(ChangeStatus::kNeverChanged);
}

namespace {

// Runs visit on every slot list of the tables, the equipment's first.
template <typename Visit>
void forEachSlotList(ItemTables& tables, Visit visit) {
    visit(tables.equipmentDevices);
    for (std::uint8_t itemClass : {CLASS_ANALOG_CONTROL, CLASS_DIGITAL_CONTROL, CLASS_ENCODER,
                                   CLASS_CIRCUIT_BREAKER, CLASS_ANNUNCIATOR, CLASS_INDICATOR,
                                   CLASS_ILLUMINATOR, CLASS_ACTUATOR, CLASS_DIGITAL_DISPLAY})
        visit(*tables.devicesOf(itemClass));
    visit(tables.analogDisplays);
    visit(tables.blankLists);
    visit(tables.testLists);
}

}  // namespace

void ItemTables::forgetSlot(int slot) {
    forEachSlotList(*this, [slot](auto& lists) { lists.removeSlot(slot); });
}

void ItemTables::forgetAllSlots() {
    forEachSlotList(*this, [](auto& lists) { lists.clear(); });
}

namespace {

template <typename State>
void noteIn(std::vector<std::size_t>& reported, State& state, std::size_t index) {
    if (state.reported) return;
    try {
        reported.push_back(index);
        // Set only after push_back succeeds, so a failed attempt leaves the item unlisted and open
        // to another try.
        state.reported = true;
    } catch (const std::bad_alloc&) {}  // room is kept at reset; a later record tries again
}

}  // namespace

void ItemTables::noteReported(std::uint8_t selector, std::uint16_t item) {
    noteIn(reportedDigital, digital.at(selector, item), itemIndex(CLASS_DIGITAL_CONTROL, selector, item));
}

void ItemTables::noteReportedBreaker(std::uint8_t selector, std::uint16_t item) {
    noteIn(reportedBreakers, breakers.at(selector, item), itemIndex(CLASS_CIRCUIT_BREAKER, selector, item));
}

void ItemTables::forgetPositionsOf(int slot) {
    constexpr auto kDigitalIds = static_cast<std::size_t>(itemCapacity(CLASS_DIGITAL_CONTROL));
    for (std::size_t index : reportedDigital) {
        // Undoes itemIndex: with a capacity of 100, index 203 would be selector 2, item 3. The
        // kind depends on the id alone.
        const auto id = static_cast<std::uint16_t>(index % kDigitalIds);
        // For a latching control with reports slot 2 at 1, then slot 5 at 0, forgetting slot 5
        // changes the shown position from 0 to 1.
        forgetDevicePosition(digital.atIndex(index), digitalControlKind(id), slot);
    }
    for (std::size_t index : reportedBreakers) forgetDeviceState(breakers.atIndex(index), slot);
}

// With no reports left there is no rule to apply, so the rest values are written directly. The
// reported flags and index lists stay, which keeps them matched for the next record.
void ItemTables::forgetAllPositions() {
    for (std::size_t index : reportedDigital) {
        DigitalItemState& item = digital.atIndex(index);
        item.reports.clear();
        item.position = 0;
        item.lastSlot = -1;
    }
    for (std::size_t index : reportedBreakers) {
        BreakerItemState& item = breakers.atIndex(index);
        item.reports.clear();
        item.state = 0;
        item.lastSlot = -1;
    }
}

}  // namespace axo
