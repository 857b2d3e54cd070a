#pragma once
// The item model's tables: the latest state of every input item, which
// device carries which item, the class change status and the trim state,
// for every selector. Addressing: selector times the class capacity plus the
// item id. Plain data apart from the device lists (which lock themselves):
// the item model guards the states with its mutex.

#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/model/ItemDeviceLists.h"
#include "hidcore/model/TrimCurve.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace axo {

inline constexpr int kNoOwner = -1;  // any device may report the item

struct AnalogItemState {
    std::uint16_t value = 0;
    std::uint16_t format = 0;
    std::uint16_t min = 0;
    std::uint16_t max = 1023;
    std::uint16_t centre1 = 0;
    std::uint16_t centre2 = 0;
    std::uint16_t lastRead = 0;  // the value last handed out
    int owner = kNoOwner;
};

// flags bit 0: the last record came during a full report.
inline constexpr std::uint8_t kFromFullReport = 0x01;

// A device's own report of a control that several devices may carry.
struct DeviceReport {
    int slot = -1;
    std::uint8_t position = 0;
};

// Several panels may carry one switch or breaker: the position is theirs
// together, by the control's kind (SharedSwitch.h). `reports` keeps each
// device's own position, the one that moved last at the back.
struct DigitalItemState {
    std::uint8_t position = 0;
    std::uint8_t extra = 0;
    std::uint8_t pressCount = 0;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint8_t lastRead = 0;  // the position last handed out by a switch getter
    std::uint8_t flags = 0;
    bool notifyOperated = false;
    int owner = kNoOwner;
    std::vector<int> coOwners;  // the other devices an owned item is pinned to
    int lastSlot = -1;  // the device whose position the item shows
    std::vector<DeviceReport> reports;
    bool reported = false;  // listed in ItemTables::reportedDigital
};

struct EncoderItemState {
    std::int32_t count1 = 0;
    std::int32_t count2 = 0;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    int owner = kNoOwner;
};

struct BreakerItemState {
    std::uint8_t state = 0;
    std::uint8_t lastRead = 0;
    std::uint8_t flags = 0;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    int owner = kNoOwner;
    int lastSlot = -1;  // the device whose state the item shows
    std::vector<DeviceReport> reports;
    bool reported = false;  // listed in ItemTables::reportedBreakers
};

struct EquipmentState {
    std::uint8_t status = 0;
    std::uint8_t lastRead = 0;
};

// Index of an item in a per-class table; callers check isItemAddress first.
constexpr std::size_t itemIndex(std::uint8_t itemClass, int selector, int item) {
    return static_cast<std::size_t>(selector * itemCapacity(itemClass) + item);
}
constexpr std::size_t itemCount(std::uint8_t itemClass) {
    return static_cast<std::size_t>(kSelectorCount * itemCapacity(itemClass));
}

// Blank and test lists: selector times 15 plus the id.
inline constexpr int kBlankIndexCount = kSelectorCount * kBlankIdsPerSelector;
inline constexpr int kTestIndexCount = kSelectorCount * kTestIdsPerSelector;
static_assert(kBlankIndexCount == 300 && kTestIndexCount == 300);

template <typename State, std::uint8_t Class>
class ItemStateTable {
public:
    ItemStateTable() : states_(itemCount(Class)) {}
    State& at(int selector, int item) { return states_[itemIndex(Class, selector, item)]; }
    const State& at(int selector, int item) const { return states_[itemIndex(Class, selector, item)]; }
    void reset() { std::fill(states_.begin(), states_.end(), State{}); }
    State& atIndex(std::size_t index) { return states_[index]; }

private:
    std::vector<State> states_;
};

// Classes that keep a change status (read by getChangeStatusForClass).
enum class ChangeStatus : std::uint8_t { kNeverChanged = 0, kRead = 1, kChanged = 2 };
// The position of a class in the change-status array; -1 for other classes.
constexpr int changeStatusIndex(std::uint8_t itemClass) {
    switch (itemClass) {
        case CLASS_ANALOG_CONTROL: return 0;
        case CLASS_DIGITAL_CONTROL: return 1;
        case CLASS_ENCODER: return 2;
        case CLASS_CIRCUIT_BREAKER: return 3;
        default: return -1;
    }
}

// The trim axes: index 0 elevator, 1 aileron, 2 rudder, each on the analog
// control item of the same number plus one (selector 0).
enum TrimAxis : int { kElevatorAxis = 0, kAileronAxis = 1, kRudderAxis = 2 };
inline constexpr int kTrimAxisCount = 3;
inline constexpr int kRecalibrationRecords = 10;  // records let through after a limits report

struct TrimAxisInfo {
    std::uint8_t trimId;
    std::uint16_t item;  // analog control item of selector 0
};
inline constexpr std::array<TrimAxisInfo, kTrimAxisCount> kTrimAxes{{
    {kElevatorTrimId, 1},  // CONTROLS_ELEVATOR_TRIM
    {kAileronTrimId, 2},   // CONTROLS_AILERON_TRIM
    {kRudderTrimId, 3},    // CONTROLS_RUDDER_TRIM
}};
// The axis of a trim id as the limits report carries it: 1 rudder, 2
// aileron, anything else the elevator.
constexpr TrimAxis trimAxisOfId(std::uint8_t trimId) {
    return trimId == kRudderTrimId ? kRudderAxis : trimId == kAileronTrimId ? kAileronAxis : kElevatorAxis;
}

struct TrimAxisState {
    TrimLimits limits;
    TrimSensitivity handTurns;
    TrimTravelTime travelTime;
    int recalibrationCountdown = 0;
};

struct TrimState {
    std::array<TrimAxisState, kTrimAxisCount> axes;
    int takeoffLowPerMille = 500;
    int takeoffHighPerMille = 550;
    // Built once from the first trim-wheel record of each; the elevator has none.
    std::unique_ptr<TrimCurve> aileronCurve;
    std::unique_ptr<TrimCurve> rudderCurve;

    // The defaults: limits 0..1023, five hand turns, travel times 1000.
    void setDefaults();
};

struct ItemTables {
    ItemStateTable<AnalogItemState, CLASS_ANALOG_CONTROL> analog;
    ItemStateTable<DigitalItemState, CLASS_DIGITAL_CONTROL> digital;
    ItemStateTable<EncoderItemState, CLASS_ENCODER> encoders;
    ItemStateTable<BreakerItemState, CLASS_CIRCUIT_BREAKER> breakers;
    EquipmentState equipment;
    std::array<ChangeStatus, 4> changeStatus{};
    // The digital items and breakers some device reported since the states
    // were reset, so that a removal looks at those only (room for all is kept).
    std::vector<std::size_t> reportedDigital;
    std::vector<std::size_t> reportedBreakers;
    void noteReported(std::uint8_t selector, std::uint16_t item);
    void noteReportedBreaker(std::uint8_t selector, std::uint16_t item);

    // Device lists of every class with item lists; class 11 keeps ranges.
    DeviceListTable analogDevices{itemCount(CLASS_ANALOG_CONTROL)};
    DeviceListTable digitalDevices{itemCount(CLASS_DIGITAL_CONTROL)};
    DeviceListTable encoderDevices{itemCount(CLASS_ENCODER)};
    DeviceListTable annunciatorDevices{itemCount(CLASS_ANNUNCIATOR)};
    DeviceListTable indicatorDevices{itemCount(CLASS_INDICATOR)};
    DeviceListTable illuminatorDevices{itemCount(CLASS_ILLUMINATOR)};
    DeviceListTable actuatorDevices{itemCount(CLASS_ACTUATOR)};
    DeviceListTable breakerDevices{itemCount(CLASS_CIRCUIT_BREAKER)};
    DeviceListTable digitalDisplayDevices{itemCount(CLASS_DIGITAL_DISPLAY)};
    AnalogDisplayTable analogDisplays{itemCount(CLASS_ANALOG_DISPLAY)};
    DeviceListTable blankLists{kBlankIndexCount};
    DeviceListTable testLists{kTestIndexCount};
    DeviceListTable equipmentDevices{1};

    // The slot list table of a class (not 11); null for others.
    DeviceListTable* devicesOf(std::uint8_t itemClass);
    const DeviceListTable* devicesOf(std::uint8_t itemClass) const;

    // The states as Create leaves them: all zero, analog max 1023, no owners,
    // every class change status "never changed". Device lists are kept.
    void resetStates();
    // Forgets a slot in every list (after a device removal).
    void forgetSlot(int slot);
    // Under the item model's mutex: forgets the positions a removed device
    // held, and every device's once the devices closed.
    void forgetPositionsOf(int slot);
    void forgetAllPositions();
    // Empties every list (after the devices closed).
    void forgetAllSlots();
};

}  // namespace axo
