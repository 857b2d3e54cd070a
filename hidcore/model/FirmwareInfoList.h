#pragma once
// The firmware dates and versions that one device reports, one entry per
// unit (its main unit, or each of its slave units), in the order the units
// first reported. The polling thread fills the list while callers read it
// and device removals empty it, so every read hands out a copy taken under
// the list's lock.

#include "hidcore/base/AXOMutex.h"
#include "hidcore/device/HidRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace axo {

struct FirmwareInfo {
    std::uint16_t unitId = 0;  // bytes 2-3 of the report
    int slot = -1;             // the device that reported it
    FirmwareDateRecord date;
    FirmwareVersionRecord version;
};

class FirmwareInfoList {
public:
    static constexpr int kNoMemory = -100;
    static constexpr int kNoEntry = -200;

    FirmwareInfoList() = default;
    FirmwareInfoList(const FirmwareInfoList&) = delete;
    FirmwareInfoList& operator=(const FirmwareInfoList&) = delete;
    ~FirmwareInfoList() = default;

    // The first entry of the report's unit takes the record (date: its first
    // 9 bytes, version: all 20); a unit not seen before gets a new entry at
    // the end with the other record zeroed. 0, or kNoMemory.
    int setDate(const InputRecord& report, int slot);
    int setVersion(const InputRecord& report, int slot);

    int count() const;
    // Copies of the entry at the 1-based position: 0, or kNoEntry.
    int getAt(int position, FirmwareDateRecord& date, FirmwareVersionRecord& version) const;
    std::optional<FirmwareInfo> entryAt(int position) const;

    // Removes every entry of the slot; 0.
    int removeDevice(int slot);

private:
    FirmwareInfo* entryOf(std::uint16_t unitId, int slot, int& result);

    mutable AXOMutex mutex_;
    std::vector<FirmwareInfo> entries_;
};

}  // namespace axo

namespace axo {

// The firmware lists of an item model: per device slot one list for its main
// unit (unit ids above 0x1000) and one for its slave units.
class FirmwareLists {
public:
    static constexpr std::uint16_t kLastSlaveUnitId = 0x1000;

    // Makes one pair of empty lists per slot; false when they cannot be
    // allocated (then there are none).
    bool create(int slotCount);
    int slotCount() const { return slotCount_; }
    // Null for a slot outside the lists (also before create).
    FirmwareInfoList* mainUnits(int slot) const;
    FirmwareInfoList* slaveUnits(int slot) const;
    // The list that a firmware report of the slot's unit belongs to.
    FirmwareInfoList* listFor(int slot, std::uint16_t unitId) const;
    void removeDevice(int slot);

private:
    std::unique_ptr<FirmwareInfoList[]> main_;
    std::unique_ptr<FirmwareInfoList[]> slave_;
    int slotCount_ = 0;
};

}  // namespace axo
