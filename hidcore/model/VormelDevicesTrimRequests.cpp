// The elevator's trim settings for the simulator's thread, which must not
// wait for a device: a request sends what can go out now and returns; the
// acknowledgement, or its absence once its bound has passed, is taken by a
// later call. The devices see the same commands in the same order as from
// the waiting setters.

#include "hidcore/model/VormelDevices.h"

#include <algorithm>
#include <utility>

namespace axo {

void VormelDevices::requestElevatorTrimHandTurns(std::uint16_t turns) {
    storeTrimHandTurns(kElevatorAxis, turns);
    queueTrimRequest(TrimRequestKind::kHandTurns, kElevatorAxis);
}

void VormelDevices::requestElevatorTrimTravelTime(std::uint16_t time) {
    storeTrimTravelTime(kElevatorAxis, time);
    queueTrimRequest(TrimRequestKind::kTravelTime, kElevatorAxis);
}

void VormelDevices::requestElevatorTrimTakeoffRange(int lowPerMille, int highPerMille) {
    storeTakeoffRange(lowPerMille, highPerMille);
    queueTrimRequest(TrimRequestKind::kTakeoffRange, kElevatorAxis);
}

void VormelDevices::setAcknowledgementClock(AcknowledgementClock clock) {
    AXOLock lock(trimRequestsMutex_);
    acknowledgementClock_ = std::move(clock);
}

int VormelDevices::takeTrimRequestResults() {
    AXOLock lock(trimRequestsMutex_);
    return std::exchange(trimRequestResults_, 0);
}

// One request of a kind waits to begin at most: its command is built from
// the stored value when it begins, so a second one would send the same.
// That bounds the queue by the number of kinds however often a caller asks.
void VormelDevices::queueTrimRequest(TrimRequestKind kind, TrimAxis axis) {
    {
        AXOLock lock(trimRequestsMutex_);
        const bool waitingToBegin = std::ranges::any_of(trimRequests_, [&](const TrimRequest& queued) {
            return !queued.begun && queued.kind == kind && queued.axis == axis;
        });
        if (!waitingToBegin) {
            TrimRequest& request = trimRequests_.emplace_back();
            request.kind = kind;
            request.axis = axis;
        }
    }
    serviceTrimRequests();
}

bool VormelDevices::serviceTrimRequests() {
    AXOLock lock(trimRequestsMutex_);
    while (!trimRequests_.empty()) {
        TrimRequest& head = trimRequests_.front();
        if (!head.begun) beginTrimRequest(head);
        if (!moveTrimRequestOn(head)) return true;
        trimRequestResults_ |= head.result;
        trimRequests_.pop_front();
    }
    return false;
}

// The device list and the command as the waiting setter would take them
// now: the takeoff range from the limits that earlier acknowledgements left.
void VormelDevices::beginTrimRequest(TrimRequest& request) {
    request.begun = true;
    request.slots = itemDeviceList(CLASS_ANALOG_CONTROL, 0, kTrimAxes[static_cast<std::size_t>(request.axis)].item);
    if (request.kind == TrimRequestKind::kTakeoffRange) {
        request.command = takeoffRangeCommand();
        return;
    }
    AXOLock lock(mutex_);
    const TrimAxisState& axis = state_.trim.axes[static_cast<std::size_t>(request.axis)];
    request.command = request.kind == TrimRequestKind::kHandTurns ? pack(axis.handTurns) : pack(axis.travelTime);
}

AXOEvent* VormelDevices::acknowledgementOf(const TrimRequest& request) {
    switch (request.kind) {
        case TrimRequestKind::kHandTurns: return &trimAcknowledged_[static_cast<std::size_t>(request.axis)];
        case TrimRequestKind::kTakeoffRange: return &takeoffAcknowledged_;
        case TrimRequestKind::kTravelTime: return nullptr;
    }
    return nullptr;
}

// Sends to the request's devices as far as it can without waiting: true
// when every device has been served.
bool VormelDevices::moveTrimRequestOn(TrimRequest& request) {
    AXOEvent* acknowledgement = acknowledgementOf(request);
    const auto now = acknowledgementClock_();
    if (request.waiting) {
        if (acknowledgement->wait(0) == AXOEvent::kTimeout) {
            if (now < request.deadline) return false;
            request.result |= 1;  // no acknowledgement in time; the next device is still served
        }
        request.waiting = false;
    }
    while (request.next < request.slots.size()) {
        const int slot = request.slots[request.next++];
        // Not waited for here: a batch's end may wake the writer.
        if (!sendForAcknowledgement(slot, acknowledgement, request.command, kHidCommandSize, request.result,
                                    HidDevice::WriterWake::kLater))
            continue;
        if (!acknowledgement) continue;
        request.waiting = true;
        request.deadline = now + std::chrono::milliseconds(kAcknowledgementTimeoutMs);
        return false;
    }
    return true;
}

}  // namespace axo
