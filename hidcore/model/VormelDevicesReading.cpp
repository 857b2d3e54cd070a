// The item model's read side: change entries, item getters and the queries
// of which device carries which item.

#include "hidcore/model/VormelDevices.h"

#include "hidcore/base/AXODebug.h"

#include <algorithm>

namespace axo {

namespace {

// Serves reads of item state and lookups of which slots carry an item. An entry popped from the
// queue of ChangeQueue::process() just names an item; its value is fetched separately by the
// getter for its class, which goes through readItem to state_.tables. Most getters take what they
// report: they zero a count or move lastRead up to the current value, so a second read with
// nothing new in between answers kUnchanged. Getters that share an item therefore share its one
// pending change. The support queries leave item values alone and work from the device lists.
int changedOr(bool changed) { return changed ? kChanged : kUnchanged; }

// Switches and breakers: changed when the state differs from the last read
// or the last record came with a full report; the read takes the change.
template <typename State, typename Field>
int readLatched(State& item, Field State::*field) {
    // Example: position 2 with lastRead 2 is unchanged, but with kFromFullReport set it reads as
    // changed once, and the next read is unchanged again. The caller must hold the mutex, as the
    // test and the update belong together.
    const bool changed = item.*field != item.lastRead || (item.flags & kFromFullReport) != 0;
    if (changed) {
        // Clears this one bit and keeps the other flags. Left set, it would make every later read
        // report a change.
        item.flags &= static_cast<std::uint8_t>(~kFromFullReport);
        item.lastRead = item.*field;
    }
    return changedOr(changed);
}

}  // namespace

// --- change reading --------------------------------------------------------

int VormelDevices::getChangedItem(std::uint8_t& itemClass, std::uint8_t& selector, std::uint16_t& item) {
    // The slot is dropped here, and the entry is already off the queue, so a caller that needs to
    // know the device has to use getChangedDeviceItem from the start.
    std::uint8_t slot = 0;
    return getChangedDeviceItem(slot, itemClass, selector, item);
}

// Takes one entry per call, so a caller drains the queue by repeating until 0 comes back. On 0 the
// four references keep whatever the caller had in them.
int VormelDevices::getChangedDeviceItem(std::uint8_t& slot, std::uint8_t& itemClass, std::uint8_t& selector,
                                        std::uint16_t& item) {
    const auto entry = ChangeQueue::process().pop();
    if (!entry) return 0;
    slot = entry->slot;
    itemClass = entry->itemClass;
    selector = entry->selector;
    item = entry->item;
    return kChanged;
}

// The caller already knows the slot, so it isn't handed back. Entries taken here come from the
// same queue as in getChangedDeviceItem, so the two compete for them.
int VormelDevices::getChangedItemForDevice(int slot, std::uint8_t& itemClass, std::uint8_t& selector,
                                           std::uint16_t& item) {
    const auto entry = ChangeQueue::process().popForSlot(slot);
    if (!entry) return 0;
    itemClass = entry->itemClass;
    selector = entry->selector;
    item = entry->item;
    return kChanged;
}

// Gives the class's status and marks it kRead in one step under the mutex, so no update by another
// holder can fall between the two and be lost. A second call with no new change returns kRead as a
// number. A class that keeps no change status gives 0.
int VormelDevices::getChangeStatusForClass(std::uint8_t itemClass) {
    const int index = changeStatusIndex(itemClass);
    if (index < 0) return 0;
    AXOLock lock(mutex_);
    auto& status = state_.tables.changeStatus[static_cast<std::size_t>(index)];
    return static_cast<int>(std::exchange(status, ChangeStatus::kRead));
}

// --- item getters ------------------------------------------------------------

// Runs read under the mutex when some device carries the item; kAbsent else.
template <typename Read>
int VormelDevices::readItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, Read read) {
    // Has to come first: the table pointer is dereferenced and the index computed on the next
    // lines, and both rely on a valid address.
    if (!isItemAddress(itemClass, selector, item)) return kAbsent;
    const DeviceListTable& carriers = *state_.tables.devicesOf(itemClass);
    const std::size_t index = itemIndex(itemClass, selector, item);
    // Most reads of a pass ask for items no device carries: those take no
    // lock. Asked again under it, since a removal may come in between.
    if (carriers.isEmpty(index)) return kAbsent;
    AXOLock lock(mutex_);
    if (carriers.isEmpty(index)) return kAbsent;
    // Runs with the mutex still held, so the values a getter copies out belong to one moment. On
    // either kAbsent path read never runs, and the caller's references stay as they were.
    return read();
}

// Change is judged by value alone: a new format, range or centre is copied out but doesn't make
// the result kChanged. A value that goes from 480 to 500 and back to 480 between two reads also
// counts as unchanged, since the comparison is with the last value read.
int VormelDevices::getAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                    std::uint16_t& format, std::uint16_t& min, std::uint16_t& max,
                                    std::uint16_t& centre1, std::uint16_t& centre2) {
    return readItem(CLASS_ANALOG_CONTROL, selector, item, [&] {
        AnalogItemState& state = state_.tables.analog.at(selector, item);
        value = state.value;
        format = state.format;
        min = state.min;
        max = state.max;
        centre1 = state.centre1;
        centre2 = state.centre2;
        const bool changed = state.value != state.lastRead;
        state.lastRead = state.value;
        return changedOr(changed);
    });
}

int VormelDevices::getDigitalControlAsAButtonRowCol(std::uint8_t selector, std::uint16_t item,
                                                    std::uint8_t& presses, std::uint8_t& row,
                                                    std::uint8_t& column) {
    return readItem(CLASS_DIGITAL_CONTROL, selector, item, [&] {
        DigitalItemState& state = state_.tables.digital.at(selector, item);
        // Takes the presses and zeroes the count in one go. With 3 presses pending, this read
        // gives 3 and kChanged, the next gives 0 and kUnchanged. The switch getters don't touch
        // this count, and this one leaves lastRead alone.
        presses = std::exchange(state.pressCount, std::uint8_t{0});
        row = state.row;
        column = state.column;
        return changedOr(presses != 0);
    });
}

// Uses up the press count just as the longer form does; the row and column are simply not passed
// on.
int VormelDevices::getDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) {
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsAButtonRowCol(selector, item, presses, row, column);
}

// The other switch getters end up here, so whichever is called first takes the change for all of
// them. A different extra value alone isn't reported as a change, since the comparison is on
// position.
int VormelDevices::getDigitalControlAsASwitchRowColXtra(std::uint8_t selector, std::uint16_t item,
                                                        std::uint8_t& position, std::uint8_t& extra,
                                                        std::uint8_t& row, std::uint8_t& column) {
    return readItem(CLASS_DIGITAL_CONTROL, selector, item, [&] {
        DigitalItemState& state = state_.tables.digital.at(selector, item);
        position = state.position;
        extra = state.extra;
        row = state.row;
        column = state.column;
        return readLatched(state, &DigitalItemState::position);
    });
}

int VormelDevices::getDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item,
                                                    std::uint8_t& position, std::uint8_t& row,
                                                    std::uint8_t& column) {
    std::uint8_t extra = 0;
    return getDigitalControlAsASwitchRowColXtra(selector, item, position, extra, row, column);
}

int VormelDevices::getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) {
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsASwitchRowCol(selector, item, position, row, column);
}

int VormelDevices::getDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item,
                                                  std::uint8_t& position, std::uint8_t& extra) {
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsASwitchRowColXtra(selector, item, position, extra, row, column);
}

// Peeks without taking a pending change or press count. The result of readItem is ignored, because
// slot stays -1 when no device carries the item.
int VormelDevices::getDigitalControlSlot(std::uint8_t selector, std::uint16_t item) {
    int slot = -1;
    readItem(CLASS_DIGITAL_CONTROL, selector, item, [&] {
        slot = state_.tables.digital.at(selector, item).lastSlot;
        return 0;
    });
    return slot;
}

// For callers that want the position but must not use up the change a switch getter is still to
// report. Gives -1 when the item is absent; a real position is an unsigned byte and can't be
// negative.
int VormelDevices::digitalControlPosition(std::uint8_t selector, std::uint16_t item) {
    int position = -1;
    readItem(CLASS_DIGITAL_CONTROL, selector, item, [&] {
        position = state_.tables.digital.at(selector, item).position;
        return 0;
    });
    return position;
}

// One number to compare with an earlier one to notice that the lists of analog or digital controls
// moved. It doesn't tell which of the two did, and encoder and breaker lists don't count towards
// it.
std::uint64_t VormelDevices::controlDeviceListChanges() const {
    return state_.tables.analogDevices.changeCount() + state_.tables.digitalDevices.changeCount();
}

int VormelDevices::getDigitalEncoderRowCol(std::uint8_t selector, std::uint16_t item, std::int32_t& count1,
                                           std::int32_t& count2, std::uint8_t& row, std::uint8_t& column) {
    return readItem(CLASS_ENCODER, selector, item, [&] {
        EncoderItemState& state = state_.tables.encoders.at(selector, item);
        // Both counts are taken together under one lock. With 3 and -1 pending, the caller gets
        // both and kChanged, and the next read gives 0, 0 and kUnchanged. A caller has to add up
        // what it gets, since the item keeps no total here.
        count1 = std::exchange(state.count1, 0);
        count2 = std::exchange(state.count2, 0);
        row = state.row;
        column = state.column;
        return changedOr(count1 != 0 || count2 != 0);
    });
}

int VormelDevices::getDigitalEncoder(std::uint8_t selector, std::uint16_t item, std::int32_t& count1,
                                     std::int32_t& count2) {
    std::uint8_t row = 0, column = 0;
    return getDigitalEncoderRowCol(selector, item, count1, count2, row, column);
}

// The parameter named state is the caller's output; the stored item is breaker. Its change is
// latched as for switches, so a full report makes even an unchanged breaker read as changed once.
int VormelDevices::getCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                           std::uint8_t& row, std::uint8_t& column) {
    return readItem(CLASS_CIRCUIT_BREAKER, selector, item, [&] {
        BreakerItemState& breaker = state_.tables.breakers.at(selector, item);
        state = breaker.state;
        row = breaker.row;
        column = breaker.column;
        return readLatched(breaker, &BreakerItemState::state);
    });
}

int VormelDevices::getCircuitBreaker(std::uint8_t selector, std::uint16_t item, std::uint8_t& state) {
    std::uint8_t row = 0, column = 0;
    return getCircuitBreakerRowCol(selector, item, state, row, column);
}

// Covers a single piece of equipment, whose devices stand at index 0 of their list; other indexes
// answer kAbsent and leave status untouched. It takes the change as the item getters do, but
// without the full-report flag.
int VormelDevices::getEquipmentStatus(std::uint8_t index, std::uint8_t& status) {
    if (index != kEquipmentRudderPedals) return kAbsent;
    AXOLock lock(mutex_);
    if (state_.tables.equipmentDevices.isEmpty(0)) return kAbsent;
    EquipmentState& equipment = state_.tables.equipment;
    status = equipment.status;
    const bool changed = equipment.status != equipment.lastRead;
    equipment.lastRead = equipment.status;
    return changedOr(changed);
}

std::uint8_t VormelDevices::getDeviceLayout() const {
    AXOLock lock(mutex_);
    return state_.deviceLayout;
}

// Looks the slot up without adding it, so a slot with no recorded layout gives nullopt instead of
// a made-up value. getDeviceLayout reads a separate, single value for the whole model.
std::optional<std::uint8_t> VormelDevices::getLayoutOfSlot(int slot) const {
    AXOLock lock(mutex_);
    const auto found = state_.slotLayouts.find(slot);
    if (found == state_.slotLayouts.end()) return std::nullopt;
    return found->second;
}

// --- support queries -------------------------------------------------------

bool VormelDevices::deviceHasItem(int slot, std::uint8_t itemClass, int selector, std::uint16_t item) {
    {
        // Guards the capacity, the slot and absenceTold_ as one check. The block ends the lock
        // before the item lookup below.
        AXOLock lock(mutex_);
        if (slot < 0 || slot >= capacity()) {
            debugMessage("deviceHasItem: FAILURE: device index: %d", slot);
            return false;
        }
        if (!slotHoldsDevice(slot)) {
            if (firstTellOfAbsence(slot))
                debugMessage("deviceHasItem: FAILURE: hid_device[%ld] = NULL", static_cast<long>(slot));
            return false;
        }
        // Re-arms the message: an empty slot is reported at the first query and then stays quiet,
        // but once a device has been found there, a later absence is reported again.
        absenceTold_.reset(static_cast<std::size_t>(slot));
    }
    // Output classes have no change status index and answer false here; getSelectorForOutput
    // covers those. The dereference below also depends on this test.
    if (changeStatusIndex(itemClass) < 0 || !isItemAddress(itemClass, selector, item)) return false;
    return state_.tables.devicesOf(itemClass)->contains(itemIndex(itemClass, selector, item), slot);
}

int VormelDevices::getSelectorForItem(int slot, std::uint8_t itemClass, std::uint16_t item) {
    // Checked before the loop so that a bad slot is reported once, not once for each selector. The
    // lowest matching selector wins: an item the device has under 1 and 2 gives 1.
    if (!slotInTable(slot, "getSelectorForItem")) return -1;
    for (int selector = 0; selector < kSelectorCount; ++selector)
        if (deviceHasItem(slot, itemClass, selector, item)) return selector;
    return -1;
}

// The support queries only say that some device shows an output; this one
// says whether a given device announced it, so that a caller can tell which
// device shows a lamp or gauge. A group blank (metadata, the blank id as
// the item) answers 0 where the device announced it.
int VormelDevices::getSelectorForOutput(int slot, std::uint8_t itemClass, std::uint16_t item) {
    // Classes with a change status are inputs, which belong to getSelectorForItem, so the two
    // queries never both answer for one class.
    if (!slotInTable(slot, "getSelectorForOutput") || changeStatusIndex(itemClass) >= 0) return -1;
    if (itemClass == CLASS_METADATA)
        return item < kBlankIndexCount && state_.tables.blankLists.contains(item, slot) ? 0 : -1;
    for (int selector = 0; selector < kSelectorCount; ++selector) {
        // Goes through itemDeviceList and not a device table directly, because that also covers
        // gauges, whose slots come from their limit entries.
        const ItemDeviceList slots = itemDeviceList(itemClass, static_cast<std::uint8_t>(selector), item);
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) return selector;
    }
    return -1;
}

// True once per slot until a caller resets the bit, which keeps a polled empty slot from flooding
// the debug output. A slot outside the set answers false and so produces no message. Callers hold
// the mutex, as the test and the set must not be split.
bool VormelDevices::firstTellOfAbsence(int slot) {
    const auto bit = static_cast<std::size_t>(slot);
    if (slot < 0 || bit >= absenceTold_.size() || absenceTold_.test(bit)) return false;
    absenceTold_.set(bit);
    return true;
}

// Says that the number is within the table, not that a device is there. The caller's name goes
// into the message, which is written after the lock is released.
bool VormelDevices::slotInTable(int slot, const char* caller) {
    bool inTable = false;
    {
        AXOLock lock(mutex_);
        inTable = slot >= 0 && slot < capacity();
    }
    if (!inTable) debugMessage("%s: FAILURE: device index: %d", caller, slot);
    return inTable;
}

// Answers for input classes; an output class gives false even when a device shows it, and has its
// own query below.
bool VormelDevices::isItemSupported(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    if (changeStatusIndex(itemClass) < 0 || !isItemAddress(itemClass, selector, item)) return false;
    AXOLock lock(mutex_);
    return !state_.tables.devicesOf(itemClass)->isEmpty(itemIndex(itemClass, selector, item));
}

namespace {

// The class must be the one the table belongs to, since the index is computed from it. The address
// test comes first so that no index is computed for an invalid item.
bool listed(const DeviceListTable& lists, std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    return isItemAddress(itemClass, selector, item) && !lists.isEmpty(itemIndex(itemClass, selector, item));
}

}  // namespace

bool VormelDevices::isActuatorSupported(std::uint8_t selector, std::uint16_t item) {
    return listed(state_.tables.actuatorDevices, CLASS_ACTUATOR, selector, item);
}

// Gauges keep entries with a slot and its limits instead of a plain device list, so listed can't
// be used for them.
bool VormelDevices::isAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return isItemAddress(CLASS_ANALOG_DISPLAY, selector, item) &&
           !state_.tables.analogDisplays.isEmpty(itemIndex(CLASS_ANALOG_DISPLAY, selector, item));
}

bool VormelDevices::isAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) {
    return listed(state_.tables.annunciatorDevices, CLASS_ANNUNCIATOR, selector, item);
}

bool VormelDevices::isDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return listed(state_.tables.digitalDisplayDevices, CLASS_DIGITAL_DISPLAY, selector, item);
}

bool VormelDevices::isIlluminatorSupported(std::uint8_t selector, std::uint16_t item) {
    return listed(state_.tables.illuminatorDevices, CLASS_ILLUMINATOR, selector, item);
}

bool VormelDevices::isIndicatorSupported(std::uint8_t selector, std::uint16_t item) {
    return listed(state_.tables.indicatorDevices, CLASS_INDICATOR, selector, item);
}

bool VormelDevices::isBlankingSupported(std::uint16_t blankIndex) {
    return blankIndex < kBlankIndexCount && !state_.tables.blankLists.isEmpty(blankIndex);
}

// An id out of range gives an empty list, so a caller can loop over or send to the result without
// checking first.
ItemDeviceList VormelDevices::blankingDeviceList(std::uint16_t blankIndex) {
    return blankIndex < kBlankIndexCount ? state_.tables.blankLists.snapshot(blankIndex) : ItemDeviceList{};
}

bool VormelDevices::isTestingSupported(std::uint16_t testIndex) {
    return testIndex < kTestIndexCount && !state_.tables.testLists.isEmpty(testIndex);
}

// Returns the caller's own copy, which stays as it is when devices come or go; a slot in it may be
// empty by the time it is used.
ItemDeviceList VormelDevices::itemDeviceList(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    ItemDeviceList slots;
    itemDeviceListInto(itemClass, selector, item, slots);
    return slots;
}

void VormelDevices::itemDeviceListInto(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item,
                                       ItemDeviceList& out) {
    // Emptied before the address test, so that a list used again never keeps the answer of an
    // earlier call.
    out.clear();
    if (!isItemAddress(itemClass, selector, item)) return;
    if (itemClass == CLASS_ANALOG_DISPLAY) {
        // Adds one slot per limit entry, in entry order and without looking for repeats.
        for (const AnalogDisplayLimit& entry : analogDisplayLimits(selector, item)) out.push_back(entry.slot);
        return;
    }
    if (const DeviceListTable* lists = state_.tables.devicesOf(itemClass))
        lists->snapshotInto(itemIndex(itemClass, selector, item), out);
}

AnalogDisplayList VormelDevices::analogDisplayLimits(std::uint8_t selector, std::uint16_t item) {
    if (!isItemAddress(CLASS_ANALOG_DISPLAY, selector, item)) return {};
    return state_.tables.analogDisplays.snapshot(itemIndex(CLASS_ANALOG_DISPLAY, selector, item));
}

// Fills at most capacity pairs and returns how many. With 3 entries and a capacity of 2 it writes
// two and returns 2, so a result equal to capacity may mean there are more. Pairs follow entry
// order, the order setAnalogDisplaySegment counts in as long as the table stays the same, and
// their slots aren't given.
int VormelDevices::getAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, std::int32_t* mins,
                                          std::int32_t* maxs, int capacity) {
    if (!mins || !maxs || capacity <= 0) return 0;
    const AnalogDisplayList entries = analogDisplayLimits(selector, item);
    const int count = std::min(capacity, static_cast<int>(entries.size()));
    for (int k = 0; k < count; ++k) {
        mins[k] = entries[static_cast<std::size_t>(k)].min;
        maxs[k] = entries[static_cast<std::size_t>(k)].max;
    }
    return count;
}

// The list says which device moves each gauge between which ends; a caller
// that drives one device's gauge takes that device's own ends.
int VormelDevices::getAnalogDisplayLimitsForDevice(int slot, std::uint8_t selector, std::uint16_t item,
                                                   std::int32_t* min, std::int32_t* max) {
    AnalogDisplayLimit found;  // none: no slot, both ends 0
    if (slotInTable(slot, "getAnalogDisplayLimitsForDevice")) {
        const AnalogDisplayList entries = analogDisplayLimits(selector, item);
        // Takes the first entry for the slot if the device has several.
        const auto own = std::find_if(entries.begin(), entries.end(),
                                      [slot](const AnalogDisplayLimit& entry) { return entry.slot == slot; });
        if (own != entries.end()) found = *own;
    }
    // Either pointer may be null when the caller wants one end or just the answer. When nothing
    // was found both ends are still written, as 0, so the return value must be checked before they
    // are used as limits.
    if (min) *min = found.min;
    if (max) *max = found.max;
    return found.slot < 0 ? 0 : 1;
}

}  // namespace axo
