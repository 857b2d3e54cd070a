#pragma once
// The record decoder of the item model: one item or metadata record of one
// device in, the updated tables and what the caller has to do out (the
// change to queue, a command to send, an event to signal, a trim curve to
// build). Pure: no threads, no devices, no locks beyond those of the lists.
// It runs in two steps, so that the readers wait only for the second: the
// record is prepared without the item model's mutex (fields unpacked and
// checked, an announcement's device lists updated, which lock themselves),
// then applied to the states under it, each record's whole effect at once.
// A curve it asks for is built without the mutex too and published under it
// (up to 65,536 positions).

#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/FirmwareInfoList.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/model/ItemTables.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace axo {

struct ItemModelState {
    ItemTables tables;
    TrimState trim;
    FirmwareLists firmware;
    bool clippingEnabled = false;
    std::uint8_t deviceLayout = 0;  // METADATA_LAYOUT_SELECTION last reported, by any device
    // Each slot's own METADATA_LAYOUT_SELECTION, until the slot is emptied:
    // the process-wide one above depends on which report was decoded last.
    std::map<int, std::uint8_t> slotLayouts;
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

// A device that arrived with a latching control elsewhere than the item
// shows: the aircraft goes on flying the position shown until a device
// moves the control.
struct ArrivedElsewhere {
    int slot = -1;
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::uint8_t reported = 0;
    std::uint8_t flown = 0;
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
    // To log, once for the arrival.
    std::optional<ArrivedElsewhere> arrivedElsewhere;
};

// A supported report whose device lists are updated; what remains for the
// states is the mark of a control whose operation its illuminator is told.
struct PreparedAnnouncement {
    bool accepted = false;
    std::optional<DigitalControlRecord> operatedControl;  // its selector and item
};
// A record as the first step leaves it: an item record whose address is a
// table entry, an announcement, another metadata record, or nothing
// (rejected).
using PreparedRecord = std::variant<std::monostate, AnalogControlRecord, DigitalControlRecord, EncoderRecord,
                                    CircuitBreakerRecord, PreparedAnnouncement, InputRecord>;

// The first step, without the item model's mutex: touches only the device
// lists of the tables, under their own lock.
PreparedRecord prepareRecord(ItemTables& tables, const InputRecord& record, int slot);
// The second step, under the mutex. While the slot answers a full report
// its records set the baseline: nothing is queued for them. The answer to
// a full report only asked for (`askedReport`) moves no control that
// several devices carry, but reads like live records otherwise.
DecodeOutcome decodeRecord(ItemModelState& state, const PreparedRecord& record, int slot, bool answering,
                           bool askedReport = false);
// Both steps at once (for a caller that holds no other reader off).
DecodeOutcome decodeRecord(ItemModelState& state, const InputRecord& record, int slot, bool answering,
                           bool askedReport = false);

// The requested curve, built without any lock; null when its parameters
// are refused (a later record may ask again).
std::unique_ptr<TrimCurve> buildTrimCurve(const TrimCurveRequest& request);
// Under the item model's mutex: the built curve becomes the wheel's, unless
// a curve was published for it meanwhile (a curve is kept once built).
void publishTrimCurve(ItemModelState& state, std::uint16_t itemId, std::unique_ptr<TrimCurve> curve);

}  // namespace axo
