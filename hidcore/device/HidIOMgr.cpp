#include "hidcore/device/HidIOMgr.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/device/UnansweredFullReports.h"
#include "hidcore/device/LayerHidEnumerationMgr.h"
#include "platform/hid/HidBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace axo {

namespace {

constexpr int kMaxProductId = 0xFFFF;

std::string rangeAttribute(const char* format, int range) {
    char name[32];
    std::snprintf(name, sizeof name, format, range);
    return name;
}

bool isProductId(int id) { return id > 0 && id <= kMaxProductId; }

}  // namespace

HidIOMgr::HidIOMgr(const ConfigurationTables& tables, const BuiltInPidRanges& builtInRanges)
    : configuration_(tables), builtInRanges_(builtInRanges) {}

HidIOMgr::~HidIOMgr() { close(); }

// ---------------------------------------------------------------------------
// Opening and closing

int HidIOMgr::open(int maxDevices, AXOEvent* closeEvent) {
    close();
    fullReportsAbandoned_ = false;  // abandoned by the program that stopped, until it opens again
    int capacity = std::clamp(maxDevices, 0, kMaxDevices);
    {
        AXOLock lock(mutex_);
        capacity_ = capacity;
        loadConfiguration();
        capacity = capacity_;
        capacity_ = 0;
    }
    std::unique_ptr<HidEnumerationMgr> listener(new (std::nothrow) LayerHidEnumerationMgr);
    if (!listener || !allocateTables(capacity)) return kOpenFailed;
    listener_ = std::move(listener);
    listener_->start(this, onArrival, onRemoval, closeEvent);
    writerWakes_.start(capacity);  // without its thread a batch's end wakes the writers itself
    return capacity;
}

bool HidIOMgr::allocateTables(int capacity) {
    std::unique_ptr<DeviceSlot[]> slots(new (std::nothrow) DeviceSlot[static_cast<std::size_t>(capacity)]);
    std::shared_ptr<PidPathList[]> tables;
    try {
        tables.reset(new PidPathList[static_cast<std::size_t>(capacity)]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!slots) return false;
    for (int i = 0; i < capacity; ++i) {
        slots[i].fullReport = std::shared_ptr<FullReportWait>(new (std::nothrow) FullReportWait);
        if (!slots[i].fullReport) return false;
        if (fullReportsAbandoned_) slots[i].fullReport->abandon();
    }
    AXOLock lock(mutex_);
    slots_ = std::move(slots);
    pathTables_ = std::move(tables);
    capacity_ = capacity;
    openDeviceCount_ = 0;
    return true;
}

void HidIOMgr::close() {
    // The listener's handlers take the mutex: stop it without holding it.
    if (listener_) listener_->stop();
    listener_.reset();
    std::unique_ptr<DeviceSlot[]> slots;
    int capacity = 0;
    std::shared_ptr<PidPathList[]> tables;  // an add that runs keeps them until it ends
    {
        AXOLock lock(mutex_);
        slots = std::move(slots_);
        tables = std::move(pathTables_);
        capacity = capacity_;
        capacity_ = 0;
        openDeviceCount_ = 0;
        for (int slot = 0; slots && slot < capacity; ++slot) slots[slot].fullReport->deviceGone();
        openedArrivals_.clear();  // their slots went with the table
        pidRanges_.clear();
        rangesLoaded_ = false;
    }
    slots.reset();  // the devices close, joining their threads
    writerWakes_.stop();
    devicesClosed();
}

void HidIOMgr::devicesClosed() {}

// ---------------------------------------------------------------------------
// Configuration

void HidIOMgr::loadConfiguration() {
    rangesLoaded_ = false;
    pidRanges_.clear();
    if (configuration_.load() != 0) return;  // the built-in ranges stay in force
    bool changed = readMaximum();
    std::vector<PidRange> ranges;
    changed |= loadFamilyRanges("PICDevices", builtInRanges_.pic, ranges);
    changed |= loadFamilyRanges("CypressDevices", builtInRanges_.cypress, ranges);
    for (const PidRange& range : ranges) pidRanges_.append(range);
    rangesLoaded_ = !ranges.empty();
    if (changed) configuration_.save();
}

// The configured maximum raises the capacity; a lower one is raised to it.
bool HidIOMgr::readMaximum() {
    int maximum = 0;
    if (!configuration_.getInt("HidDevices", "Maximum", maximum)) return false;
    if (maximum < capacity_) return configuration_.setInt("HidDevices", "Maximum", capacity_);
    capacity_ = std::min(maximum, kMaxDevices);
    return false;
}

// A bound that is not a number gives way to the built-in one (logged, and
// the file kept before the bound is written over it); a further range
// without one is only left out.
std::optional<int> HidIOMgr::readPid(const char* element, const char* attribute, int range,
                                     std::optional<int> builtIn) const {
    const std::string name = rangeAttribute(attribute, range);
    unsigned long value = static_cast<unsigned long>(builtIn.value_or(0));
    if (builtIn) {
        if (!configuration_.getHex(element, name, value)) return std::nullopt;
    } else {
        std::string text;
        if (!configuration_.getString(element, name, text) || std::sscanf(text.c_str(), "%lx", &value) != 1) {
            return std::nullopt;
        }
    }
    return static_cast<int>(std::min<unsigned long>(value, kMaxProductId + 1UL));
}

void HidIOMgr::writePid(const char* element, const char* attribute, int range, int pid) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(pid));
    configuration_.setString(element, rangeAttribute(attribute, range), text);
}

// Reads one family's ranges, widening those with a built-in counterpart to
// it; further ranges count as configured when both bounds are product ids
// and in order. Each range goes to the front of `ranges`. True when
// something was written back.
bool HidIOMgr::loadFamilyRanges(const char* element, std::span<const PidRange> builtIn,
                                std::vector<PidRange>& ranges) {
    constexpr const char* kFirst = "Range%dFirstPID";
    constexpr const char* kLast = "Range%dLastPID";
    const int builtInCount = static_cast<int>(builtIn.size());
    bool changed = false;
    int count = builtInCount;  // also what a refused text is told to give way to
    if (!configuration_.getInt(element, "PIDRanges", count) || count < builtInCount) {
        configuration_.setInt(element, "PIDRanges", builtInCount);
        changed = true;
        count = builtInCount;
    }
    count = std::min(count, kMaxPidRangesPerFamily);
    for (int i = 1; i <= count; ++i) {
        const PidRange* minimum = i <= builtInCount ? &builtIn[static_cast<std::size_t>(i - 1)] : nullptr;
        std::optional<int> first = readPid(element, kFirst, i, minimum ? std::optional(minimum->first) : std::nullopt);
        std::optional<int> last = readPid(element, kLast, i, minimum ? std::optional(minimum->last) : std::nullopt);
        if (minimum) {
            if (!first || *first == 0 || *first > minimum->first) {
                first = minimum->first;
                writePid(element, kFirst, i, *first);
                changed = true;
            }
            if (!last || *last == 0 || *last < minimum->last) {
                last = minimum->last;
                writePid(element, kLast, i, *last);
                changed = true;
            }
            last = std::min(*last, kMaxProductId);
        } else if (!first || !last || !isProductId(*first) || !isProductId(*last) || *first > *last) {
            continue;
        }
        ranges.insert(ranges.begin(), PidRange{*first, *last});
    }
    return changed;
}

std::vector<PidRange> HidIOMgr::pidRanges() const {
    AXOLock lock(mutex_);
    std::vector<PidRange> ranges;
    if (!rangesLoaded_) {
        ranges.assign(builtInRanges_.pic.begin(), builtInRanges_.pic.end());
        ranges.insert(ranges.end(), builtInRanges_.cypress.begin(), builtInRanges_.cypress.end());
        return ranges;
    }
    for (int position = 1; position <= pidRanges_.count(); ++position) ranges.push_back(pidRanges_.getAt(position));
    return ranges;
}

// ---------------------------------------------------------------------------
// Adding and removing

bool HidIOMgr::slotHoldsDevice(int slot) const {
    return slot >= 0 && slot < capacity_ && slots_[slot].device != nullptr;
}

bool HidIOMgr::isTableFull() const {
    AXOLock lock(mutex_);
    return openDeviceCount_ >= capacity_;
}

// Under mutex_: the table of the product id; else an unused one, else one
// that can be given back, now given to the id; null when every table is in
// use. The table shares the ownership of all of them: an add opens its
// device without the mutex, and close() may let go of the manager's tables
// meanwhile.
std::shared_ptr<PidPathList> HidIOMgr::pathTableOf(int productId) {
    PidPathList* unused = nullptr;
    PidPathList* givenBack = nullptr;
    for (int i = 0; i < capacity_; ++i) {
        PidPathList& table = pathTables_[i];
        if (table.productId == productId) return {pathTables_, &table};
        if (!unused && table.productId == 0) unused = &table;
        if (!unused && !givenBack && canGiveBack(table)) givenBack = &table;
    }
    PidPathList* table = unused ? unused : givenBack;
    if (!table) return nullptr;
    table->paths.clear();  // its positions are all free: the new id numbers from 1
    table->productId = productId;
    return {pathTables_, table};
}

// Under mutex_: no add holds the table, no slot holds a device of its id and
// no device of its id is still plugged in with a recorded instance, so that
// no instance number it keeps can still matter.
bool HidIOMgr::canGiveBack(const PidPathList& table) const {
    if (table.addsHolding != 0) return false;
    for (int slot = 0; slot < capacity_; ++slot) {
        if (slots_[slot].productId == table.productId) return false;
    }
    return table.paths.locked(
        [](const std::list<std::string>& paths) { return std::ranges::all_of(paths, &std::string::empty); });
}

// An add's hold on the path table of its product id from the look-up to its
// end, so that the table is not given to another id while the add writes it.
class HidIOMgr::PathTableHold {
public:
    PathTableHold(HidIOMgr& manager, int productId) : manager_(manager) {
        int tables = 0;
        {
            AXOLock lock(manager_.mutex_);
            table_ = manager_.pathTableOf(productId);
            if (table_) ++table_->addsHolding;
            tables = manager_.capacity_;
        }
        if (!table_ && tables > 0) {
            debugMessage("HidIOMgr: device 0x%04X not opened: all %d path tables are in use by open or "
                         "plugged-in devices of other product ids",
                         static_cast<unsigned>(productId), tables);
        }
    }
    ~PathTableHold() {
        if (!table_) return;
        AXOLock lock(manager_.mutex_);
        --table_->addsHolding;
    }
    PathTableHold(const PathTableHold&) = delete;
    PathTableHold& operator=(const PathTableHold&) = delete;

    const std::shared_ptr<PidPathList>& table() const { return table_; }

private:
    HidIOMgr& manager_;
    std::shared_ptr<PidPathList> table_;
};

// Under mutex_: false once close() (and maybe a new open) replaced the
// tables that `table` belongs to.
bool HidIOMgr::isCurrent(const std::shared_ptr<PidPathList>& table) const {
    return !table.owner_before(pathTables_) && !pathTables_.owner_before(table);
}

// Under mutex_: the slot that holds the instance's device, with its open
// count raised; -1 when none.
int HidIOMgr::countOpenInstance(int productId, int instance) {
    for (int slot = 0; slot < capacity_; ++slot) {
        DeviceSlot& entry = slots_[slot];
        if (entry.device && entry.productId == productId && entry.instance == instance) {
            ++entry.openCount;
            return slot;
        }
    }
    return -1;
}

// The slot that already holds the instance's device, with its open count
// raised; -1 when none. A slot left with the ids but no device is cleared.
int HidIOMgr::reuseSlot(int productId, int instance) {
    AXOLock lock(mutex_);
    const int slot = countOpenInstance(productId, instance);
    if (slot >= 0) return slot;
    for (int i = 0; i < capacity_; ++i) {
        DeviceSlot& entry = slots_[i];
        if (entry.productId != productId || entry.instance != instance) continue;
        entry.productId = 0;
        entry.instance = 0;
    }
    return -1;
}

int HidIOMgr::openInstance(int vendorId, int productId, const std::shared_ptr<PidPathList>& table, int instance) {
    std::unique_ptr<HidDevice> device(new (std::nothrow) HidDevice(inputSignal_));
    if (!device) return kNoMemory;
    if (device->open(static_cast<std::uint16_t>(vendorId), static_cast<std::uint16_t>(productId), table->paths,
                     instance) != 0) {
        return kDeviceNotOpened;
    }
    AXOLock lock(mutex_);
    // The manager may have closed meanwhile.
    if (!isCurrent(table) || table->productId != productId) return kDeviceNotOpened;
    // Another thread may have opened the same instance while this one
    // opened its device: that slot is counted and the new device closes.
    if (const int slot = countOpenInstance(productId, instance); slot >= 0) return slot;
    for (int slot = 0; slot < capacity_; ++slot) {
        DeviceSlot& entry = slots_[slot];
        if (entry.device) continue;
        entry.device = std::move(device);
        entry.productId = productId;
        entry.instance = instance;
        entry.openCount = 1;
        entry.panel = ++lastPanel_;
        ++openDeviceCount_;
        return slot;
    }
    return kNoFreeSlot;  // the new device closes here
}

int HidIOMgr::addDevice(int vendorId, int productId, int instance) {
    if (isTableFull()) return kTableFull;
    if (instance == 0) instance = 1;
    if (!isProductId(productId) || vendorId < 0 || vendorId > 0xFFFF || instance < 0) return kDeviceNotOpened;
    const PathTableHold hold(*this, productId);
    if (!hold.table()) return kDeviceNotOpened;
    const int slot = reuseSlot(productId, instance);
    return slot >= 0 ? slot : openInstance(vendorId, productId, hold.table(), instance);
}

int HidIOMgr::addAllDevices(int vendorId, int productId, std::span<int> slots) {
    if (isTableFull()) return kTableFull;
    if (!isProductId(productId) || vendorId < 0 || vendorId > 0xFFFF) return 0;
    const PathTableHold hold(*this, productId);
    const std::shared_ptr<PidPathList>& table = hold.table();
    if (!table) return 0;
    std::size_t limit = 0;
    {
        AXOLock lock(mutex_);
        limit = std::min(static_cast<std::size_t>(capacity_), slots.size());
    }
    std::size_t written = 0;
    for (int instance = 1; written < limit; ++instance) {
        int slot = reuseSlot(productId, instance);
        if (slot < 0) slot = openInstance(vendorId, productId, table, instance);
        if (slot == kNoFreeSlot) return kNoFreeSlot;
        if (slot < 0) break;
        slots[written++] = slot;
    }
    return static_cast<int>(written);
}

// The layer is enumerated once, and only the product ids of the ranges that
// are present are probed, so that wide ranges stay cheap.
int HidIOMgr::addAllVormelDevices(int requestEnumeration) {
    std::set<int> present;
    for (const hid::DeviceInfo& info : hid::backend().enumerate()) {
        if (info.vendorId == kVormelVendorId) present.insert(info.productId);
    }
    std::array<int, kAddAllScratchSlots> scratch{};
    int sum = 0;
    for (const PidRange& range : pidRanges()) {
        for (int pid = range.first; pid <= range.last; ++pid) {
            if (present.contains(pid)) sum += addAllDevices(kVormelVendorId, pid, scratch);
            if (requestEnumeration == 1) addEnumerationRequest(kVormelVendorId, pid);
        }
    }
    return sum;
}

int HidIOMgr::removeDevice(int slot) { return removeSlot(slot, nullptr); }

// Removes the slot's device; with `expected`, only while the slot still
// holds that device (it may have been replaced since the caller let go of
// the mutex).
int HidIOMgr::removeSlot(int slot, const HidDevice* expected) {
    std::unique_ptr<HidDevice> device;
    {
        AXOLock lock(mutex_);
        if (slot < 0) return kSlotBelowZero;
        if (slot >= capacity_) return kSlotBeyondCapacity;
        DeviceSlot& entry = slots_[slot];
        if (entry.productId == 0) return kSlotWithoutProductId;
        if (entry.instance == 0) return kSlotWithoutInstance;
        if (entry.openCount == 0 || (expected && entry.device.get() != expected)) return kDeviceNotOpened;
        queueRemoval(slot);
        entry.fullReport->deviceGone();
        device = std::move(entry.device);
        entry.openCount = 0;
        entry.productId = 0;
        entry.instance = 0;
        entry.selector = -1;
        entry.panel = 0;
        openDeviceCount_ = std::max(openDeviceCount_ - 1, 0);
    }
    // Closed without the mutex: closing waits for the writer thread, whose
    // write may take up to a second, and every getter and the polling
    // thread would wait with it.
    device.reset();
    deviceRemoved(slot);
    return 0;
}

void HidIOMgr::queueRemoval(int slot) {
    news_.queueRemoval(slot);
    inputSignal_->notify();
}

void HidIOMgr::deviceRemoved(int) {}

// ---------------------------------------------------------------------------
// Hot-plug notifications and their queues

void HidIOMgr::onArrival(const HidDevicePath& path) {
    if (path.getOwner()) path.getOwner()->deviceArrived(path);
}

void HidIOMgr::onRemoval(const HidDevicePath& path) {
    if (path.getOwner()) path.getOwner()->deviceRemovedFromSystem(path);
}

namespace {

// The position of `path` in the table, else its first free position (its
// count + 1 when it has none); with `record`, the path is written there.
int positionFor(DevicePathTable& paths, const std::string& path, bool record) {
    return paths.locked([&](std::list<std::string>& nodes) {
        int position = 1;
        int free = 0;
        auto freeNode = nodes.end();
        for (auto node = nodes.begin(); node != nodes.end(); ++node, ++position) {
            if (samePath(*node, path)) return position;
            if (free == 0 && node->empty()) {
                free = position;
                freeNode = node;
            }
        }
        if (free == 0) free = position;
        if (!record) return free;
        try {
            if (freeNode == nodes.end()) freeNode = nodes.emplace(nodes.end());
            *freeNode = upperCased(path);
        } catch (const std::bad_alloc&) {
            // Numbered as an unrecorded arrival.
        }
        return free;
    });
}

}  // namespace

// Under mutex_: a requested arrival's path is recorded at its instance at
// once, so that a panel of the same product arriving before this one is
// opened takes the next number, and the add of this instance opens this
// very panel. Others are numbered from their product's table, if any.
int HidIOMgr::arrivalInstance(const HidDevicePath& path) {
    const int productId = path.getProductId();
    if (enumerationRequests_.contains({path.getVendorId(), productId})) {
        if (const std::shared_ptr<PidPathList> table = pathTableOf(productId))
            return positionFor(table->paths, path.getPath(), true);
    }
    for (int i = 0; i < capacity_; ++i) {
        PidPathList& table = pathTables_[i];
        if (table.productId != 0 && table.productId == productId)
            return positionFor(table.paths, path.getPath(), false);
    }
    return 1;
}

void HidIOMgr::deviceArrived(const HidDevicePath& path) {
    DeviceArrival arrival{path.getVendorId(), path.getProductId(), 1};
    bool opens = false;
    {
        AXOLock lock(mutex_);
        for (int slot = 0; slot < capacity_; ++slot) {
            if (slots_[slot].device && slots_[slot].device->getPath() == path.getPath()) return;
        }
        arrival.instance = arrivalInstance(path);
        // Queued under the mutex, so that openArrivingDevices finds every
        // arrival that came before it.
        opens = opensArrivals_;
        if (!opens) news_.queueArrival(arrival);
    }
    if (opens) openArrival(arrival);
    inputSignal_->notify();
}

// On the listener's thread (or openArrivingDevices' caller): a requested
// arrival is opened and queued with its slot; others are dropped, as
// checkForDeviceEnumeration drops them.
void HidIOMgr::openArrival(const DeviceArrival& arrival) {
    {
        AXOLock lock(mutex_);
        if (!enumerationRequests_.contains({arrival.vendorId, arrival.productId})) return;
    }
    const int slot = addDevice(arrival.vendorId, arrival.productId, arrival.instance);
    if (slot >= 0) openedArrivals_.append(OpenedArrival{arrival, slot});
}

void HidIOMgr::openArrivingDevices() {
    std::vector<DeviceArrival> waiting;
    {
        AXOLock lock(mutex_);
        opensArrivals_ = true;
        waiting = news_.takeArrivals(HotPlugNews::kOwnReader);
    }
    for (const DeviceArrival& arrival : waiting) openArrival(arrival);
    if (!waiting.empty()) inputSignal_->notify();
}

bool HidIOMgr::takeOpenedArrival(DeviceArrival& arrival, int& slot) {
    OpenedArrival opened;
    if (!openedArrivals_.tryPopFront(opened)) return false;
    arrival = opened.arrival;
    slot = opened.slot;
    return true;
}

// Frees the path's instance in every table, and removes the device that has
// the path wherever its slot is, even when the slot's number is already
// waiting in the removal queue from an earlier device.
void HidIOMgr::deviceRemovedFromSystem(const HidDevicePath& path) {
    int found = -1;
    const HidDevice* device = nullptr;
    {
        AXOLock lock(mutex_);
        for (int i = 0; i < capacity_; ++i) {
            DevicePathTable& paths = pathTables_[i].paths;
            const int count = paths.count();
            for (int position = 1; position <= count; ++position) {
                if (samePath(paths.getAt(position), path.getPath())) {
                    paths.setAt(position, std::string());
                    break;
                }
            }
            if (found < 0 && slots_[i].device && slots_[i].device->getPath() == path.getPath()) {
                found = i;
                device = slots_[i].device.get();
            }
        }
    }
    if (found >= 0) removeSlot(found, device);
}

int HidIOMgr::addEnumerationRequest(int vendorId, int productId) {
    AXOLock lock(mutex_);
    try {
        enumerationRequests_.emplace(vendorId, productId);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int HidIOMgr::removeEnumerationRequest(int vendorId, int productId) {
    AXOLock lock(mutex_);
    enumerationRequests_.erase({vendorId, productId});
    return 0;
}

bool HidIOMgr::checkForDeviceEnumeration(int& vendorId, int& productId, int& instance, int reader) {
    DeviceArrival arrival;
    if (!news_.takeArrival(reader, arrival)) return false;
    {
        AXOLock lock(mutex_);
        if (!enumerationRequests_.contains({arrival.vendorId, arrival.productId})) return false;
    }
    vendorId = arrival.vendorId;
    productId = arrival.productId;
    instance = arrival.instance;
    return true;
}

bool HidIOMgr::checkForDeviceRemoval(int& slot, int reader) { return news_.takeRemoval(reader, slot); }

std::uint64_t HidIOMgr::panelAt(int slot) const {
    AXOLock lock(mutex_);
    return slotHoldsDevice(slot) ? slots_[slot].panel : 0;
}

// ---------------------------------------------------------------------------
// Records, commands and flags

template <typename Operation>
int HidIOMgr::onDeviceNoRemoval(int slot, int badSlot, Operation operation) {
    AXOLock lock(mutex_);
    if (!slotHoldsDevice(slot)) return badSlot;
    return operation(*slots_[slot].device, slots_[slot]);
}

template <typename Operation>
int HidIOMgr::onDevice(int slot, int badSlot, Operation operation) {
    const HidDevice* device = nullptr;
    const int result = onDeviceNoRemoval(slot, badSlot, [&](HidDevice& held, DeviceSlot& entry) {
        device = &held;
        return operation(held, entry);
    });
    if (result == kDeviceFailed) removeSlot(slot, device);
    return result;
}

int HidIOMgr::getHidControl(int slot, InputRecord& record) {
    return onDevice(slot, kNothing, [&](HidDevice& device, DeviceSlot& entry) {
        const int result = device.popInputRecord(record.bytes);
        if (result != 0 || record.itemClass() != CLASS_METADATA) return result;
        if (record.subCode() == METADATA_FULL_REPORT) entry.fullReport->complete();
        if (record.subCode() == METADATA_DEVICE_SELECTOR) entry.selector = record.bytes[2];
        return result;
    });
}

int HidIOMgr::getJoystick(int slot, JoystickRecord& record) {
    return onDevice(slot, kNothing, [&](HidDevice& device, DeviceSlot&) { return device.popJoystickRecord(record.bytes); });
}

int HidIOMgr::setHidCommand(int slot, std::span<const std::uint8_t> command) {
    return onDevice(slot, kNothing, [&](HidDevice& device, DeviceSlot&) { return device.send(command); });
}

int HidIOMgr::getFullReport(int slot) {
    FullReportEnd end{};
    return getFullReport(slot, end);
}

struct HidIOMgr::AskedFullReport {
    std::shared_ptr<FullReportWait> wait;
    std::string device;
    int result = kNothing;
};

int HidIOMgr::getFullReport(int slot, FullReportEnd& end) {
    AskedFullReport asked = askFullReport(slot);
    return awaitFullReport(asked, end);
}

std::vector<int> HidIOMgr::getFullReports(int count) {
    std::vector<AskedFullReport> asked;
    for (int slot = 0; slot < count; ++slot) asked.push_back(askFullReport(slot));
    std::vector<int> results;
    for (AskedFullReport& report : asked) {
        FullReportEnd end{};
        results.push_back(awaitFullReport(report, end));
    }
    return results;
}

HidIOMgr::AskedFullReport HidIOMgr::askFullReport(int slot) {
    AskedFullReport asked;
    asked.result = onDevice(slot, kNothing, [&](HidDevice& held, DeviceSlot& entry) {
        asked.wait = entry.fullReport;
        asked.wait->begin(fullReportWaitMs_);
        held.watchWrites(
            [wait = asked.wait](const OutputReport& report, bool written) { wait->writeOutcome(report, written); });
        held.watchQueuedAnswers(recordsDecoded_ ? HidDevice::AnswerWatch{}
                                                : [wait = asked.wait] { wait->complete(); });
        asked.device = formatText("index %d, PID 0x%04X, path %s", slot, entry.productId, held.getPath().c_str());
        return held.send(metadataCommand(METADATA_FULL_REPORT).bytes);
    });
    return asked;
}

int HidIOMgr::awaitFullReport(AskedFullReport& asked, FullReportEnd& end) {
    // A send refused (a full output queue) is a request not written; a
    // failed device was removed by the send.
    end = asked.result == kNothing && asked.wait ? FullReportEnd::kUnwritten : FullReportEnd::kDeviceGone;
    if (asked.result == 0) end = asked.wait->await(fullReportWaitMs_);
    if (asked.result != 0) return asked.result;
    logUnansweredFullReport(end, asked.device);
    return end == FullReportEnd::kCompleted || end == FullReportEnd::kTimedOut ? 0 : kNothing;
}

// The log names the device as it was when the request was sent: it may
// have left since.
void HidIOMgr::logUnansweredFullReport(FullReportEnd end, const std::string& device) {
    switch (end) {
        case FullReportEnd::kCompleted: return;
        case FullReportEnd::kTimedOut:
            noteUnansweredFullReport(formatText("Device %s did not answer its full report within %d ms", device.c_str(),
                                                fullReportWaitMs_.load()));
            return;
        case FullReportEnd::kDeviceGone:
            return debugMessage("getFullReport: device %s left during its full report", device.c_str());
        case FullReportEnd::kUnwritten:
            return debugMessage("getFullReport: device %s: its full report request could not be written",
                                device.c_str());
        case FullReportEnd::kAbandoned:
            return debugMessage("getFullReport: device %s: the full report was abandoned", device.c_str());
    }
}

void HidIOMgr::abandonFullReports() {
    fullReportsAbandoned_ = true;
    AXOLock lock(mutex_);
    for (int slot = 0; slot < capacity_; ++slot) slots_[slot].fullReport->abandon();
}

int HidIOMgr::requestFullReport(int slot) {
    return onDevice(slot, kNothing, [this](HidDevice&, DeviceSlot& entry) {
        const int result = queueCommand(entry, metadataCommand(METADATA_FULL_REPORT).bytes);
        // Under the lock, so no answer record is decoded before; nobody
        // awaits it, so its answer is bounded by the wait all the same.
        const int bound = fullReportWaitMs_ >= 0 ? fullReportWaitMs_.load() : kDefaultFullReportWaitMs;
        if (result == 0) entry.fullReport->begin(bound, FullReportAnswer::kAsked);
        return result;
    });
}

FullReportAnswer HidIOMgr::fullReportAnswer(int slot) const {
    AXOLock lock(mutex_);
    return slotHoldsDevice(slot) ? slots_[slot].fullReport->answering() : FullReportAnswer::kNone;
}

int HidIOMgr::queueCommand(DeviceSlot& entry, std::span<const std::uint8_t> command, HidDevice::WriterWake wake) {
    if (wake == HidDevice::WriterWake::kNow || batchThread_.load() != std::this_thread::get_id())
        return entry.device->send(command);
    const int result = entry.device->send(command, HidDevice::WriterWake::kLater);
    if (result == 0) writerWakes_.hold(entry.device->writerWake());
    return result;
}

// A device thread holds the lock only across a few steps, but a busy
// machine may take its processor meanwhile: the pass then tries again for a
// moment, well within a frame, and otherwise goes on without the devices.
bool HidIOMgr::beginPassHold() {
    if (!onNoWaitThread()) {
        mutex_.lock();
        return true;
    }
    constexpr auto kTrying = std::chrono::microseconds(200);
    const auto until = std::chrono::steady_clock::now() + kTrying;
    while (!mutex_.tryLock()) {
        if (std::chrono::steady_clock::now() >= until) {
            ++passesHeldOff_;
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

void HidIOMgr::endPassHold() { mutex_.unlock(); }

void HidIOMgr::beginCommandBatch() { batchThread_.store(std::this_thread::get_id()); }

// One wake of the courier, whatever the number of devices, and none of the
// manager's lock: the pass's thread leaves the writers' wakes to it.
void HidIOMgr::endCommandBatch() {
    batchThread_.store(std::thread::id{});
    writerWakes_.deliver();
}

int HidIOMgr::pingDevices() { return sendToEveryDevice(metadataCommand(METADATA_PING).bytes); }

// The writers are woken once the lock is given up: a writer woken inside it
// could take this thread's processor while every other user of the lock
// (the passes) waits. A thread with a batch open leaves them to the batch.
int HidIOMgr::sendToEveryDevice(std::span<const std::uint8_t> command) {
    const bool batched = batchThread_.load() == std::this_thread::get_id();
    std::vector<std::shared_ptr<AXOEvent>> wakes;
    int result = 0;
    {
        AXOLock lock(mutex_);
        wakes.reserve(static_cast<std::size_t>(openDeviceCount_));
        for (int slot = 0; slot < capacity_; ++slot) {
            DeviceSlot& entry = slots_[slot];
            if (!entry.device) continue;
            const int sent = batched ? queueCommand(entry, command)
                                     : entry.device->send(command, HidDevice::WriterWake::kLater);
            if (sent == 0 && !batched) wakes.push_back(entry.device->writerWake());
            result |= sent;
        }
    }
    for (const std::shared_ptr<AXOEvent>& wake : wakes) wake->set();
    return result;
}

int HidIOMgr::discardInput(int slot) {
    return onDeviceNoRemoval(slot, kBadSlot, [](HidDevice& device, DeviceSlot&) { return device.discardInput(), 0; });
}

int HidIOMgr::queueInput(int slot) {
    return onDeviceNoRemoval(slot, kBadSlot, [](HidDevice& device, DeviceSlot&) { return device.queueInput(), 0; });
}

int HidIOMgr::discardJoystickInput(int slot) {
    return onDeviceNoRemoval(slot, kBadSlot,
                             [](HidDevice& device, DeviceSlot&) { return device.discardJoystickInput(), 0; });
}

int HidIOMgr::queueJoystickInput(int slot) {
    return onDeviceNoRemoval(slot, kBadSlot,
                             [](HidDevice& device, DeviceSlot&) { return device.queueJoystickInput(), 0; });
}

int HidIOMgr::getPid(int slot) {
    return onDeviceNoRemoval(slot, kBadSlot, [](HidDevice&, DeviceSlot& entry) { return entry.productId; });
}

int HidIOMgr::getDeviceSelector(int slot) {
    return onDeviceNoRemoval(slot, -1, [](HidDevice&, DeviceSlot& entry) { return entry.selector; });
}

int HidIOMgr::getDeviceCount() {
    AXOLock lock(mutex_);
    return openDeviceCount_;
}

namespace {

int copyCount(int value, int& out) {
    out = value;
    return value < 0 ? HidIOMgr::kNegativeValue : 0;
}

}  // namespace

int HidIOMgr::getJoystickAxisCount(int slot, int& count) {
    return onDeviceNoRemoval(slot, kNothing,
                             [&](HidDevice& device, DeviceSlot&) { return copyCount(device.getJoystickAxisCount(), count); });
}

int HidIOMgr::getJoystickAxisSize(int slot, int& size) {
    return onDeviceNoRemoval(slot, kNothing,
                             [&](HidDevice& device, DeviceSlot&) { return copyCount(device.getJoystickAxisSize(), size); });
}

int HidIOMgr::getJoystickButtonCount(int slot, int& count) {
    return onDeviceNoRemoval(slot, kNothing, [&](HidDevice& device, DeviceSlot&) {
        return copyCount(device.getJoystickButtonCount(), count);
    });
}

}  // namespace axo
