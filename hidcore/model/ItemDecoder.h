#pragma once
// The record decoder of the item model: one item or metadata record of one
// device in, the updated tables and what the caller has to do out (the
// change to queue, a command to send, an event to signal). Pure: no threads,
// no devices, no locks beyond those of the lists; the item model runs it
// under its mutex.

#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/FirmwareInfoList.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/model/ItemTables.h"

#include <cstdint>
#include <optional>

namespace axo {

struct ItemModelState {
    ItemTables tables;
    TrimState trim;
    FirmwareLists firmware;
    bool clippingEnabled = false;
    std::uint8_t deviceLayout = 0;  // METADATA_LAYOUT_SELECTION last reported
};

struct DecodeOutcome {
    bool accepted = false;
    // A change to queue (the class change status is already set).
    std::optional<ChangeEntry> change;
    // The digital-control-operated notice, for the devices of illuminator
    // MODE_DIGITAL_CONTROL_OPERATED of the command's selector.
    std::optional<HidCommand> operatedNotice;
    // A limits report of this axis arrived: signal its acknowledgement event.
    std::optional<TrimAxis> acknowledgedAxis;
    // A takeoff-range report arrived: signal the takeoff-range event.
    bool takeoffAcknowledged = false;
    // The device reported a takeoff bound of 0 outside a full report: send
    // the stored takeoff range again.
    bool resendTakeoffRange = false;
};

// Decodes a record of the slot. While the slot answers a full report its
// records set the baseline: nothing is queued for them.
DecodeOutcome decodeRecord(ItemModelState& state, const InputRecord& record, int slot, bool answering);

// The trim-curve parameters that a trim-wheel record asks for, and the curve
// they build (exposed for tests).
struct TrimCurveParameters {
    int n = 0;
    int exponent = 0;
    int nullZone = 0;
};
TrimCurveParameters defaultTrimCurve(std::uint8_t format);

}  // namespace axo
