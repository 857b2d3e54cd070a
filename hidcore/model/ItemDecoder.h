#pragma once
// The record decoder of the item model: one item or metadata record of one
// device in, the updated tables and what the caller has to do out (the
// change to queue, a command to send, an event to signal, a trim curve to
// build). Pure: no threads, no devices, no locks beyond those of the lists;
// the item model runs it under its mutex, and builds a curve it asks for
// without the mutex, publishing the built curve under it, so that the
// readers never wait for a build (up to 65,536 positions).

#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/FirmwareInfoList.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/model/ItemTables.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace axo {

struct ItemModelState {
    ItemTables tables;
    TrimState trim;
    FirmwareLists firmware;
    bool clippingEnabled = false;
    std::uint8_t deviceLayout = 0;  // METADATA_LAYOUT_SELECTION last reported
};

// The trim-curve parameters that a trim-wheel record asks for, and the curve
// they build (exposed for tests).
struct TrimCurveParameters {
    int n = 0;
    int exponent = 0;
    int nullZone = 0;
};
TrimCurveParameters defaultTrimCurve(std::uint8_t format);

// A trim wheel's curve that is not built yet (item 2 aileron, 3 rudder).
struct TrimCurveRequest {
    std::uint16_t itemId = 0;
    TrimCurveParameters parameters;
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
    // The wheel's curve to build and publish.
    std::optional<TrimCurveRequest> curveToBuild;
};

// Decodes a record of the slot. While the slot answers a full report its
// records set the baseline: nothing is queued for them.
DecodeOutcome decodeRecord(ItemModelState& state, const InputRecord& record, int slot, bool answering);

// The requested curve, built without any lock; null when its parameters
// are refused (a later record may ask again).
std::unique_ptr<TrimCurve> buildTrimCurve(const TrimCurveRequest& request);
// Under the item model's mutex: the built curve becomes the wheel's, unless
// a curve was published for it meanwhile (a curve is kept once built).
void publishTrimCurve(ItemModelState& state, std::uint16_t itemId, std::unique_ptr<TrimCurve> curve);

}  // namespace axo
