/*
 * Turns one input record of a device into table updates and a DecodeOutcome that tells the caller
 * what is left to do. prepareRecord unpacks the record and rejects item addresses outside the
 * tables; for a supported report, Announcer adds the slot to the device lists at once.
 * decodeRecord then runs a Decoder, which picks a handler by the prepared record's type, checks
 * the owner of an item and writes its state. Handlers only request a trim curve: the caller builds
 * it with buildTrimCurve and hands it to publishTrimCurve. Each Announcer or Decoder serves a
 * single record, since its result is a member.
 */
#include "hidcore/model/ItemDecoder.h"

#include "hidcore/base/LittleEndian.h"
#include "hidcore/model/SharedSwitch.h"

#include <algorithm>

namespace axo {

namespace {

constexpr std::uint16_t kElevatorTrimItem = 1;
constexpr std::uint16_t kAileronTrimItem = 2;
constexpr std::uint16_t kRudderTrimItem = 3;
constexpr int kDefaultCurveExponent = 3;
constexpr int kDefaultCurveSize = 1024;
constexpr int kDefaultNullZone = 36;  // of 1024 positions

// Formats stored for records that carry no calibration of their own: a trim
// wheel's curve, and the full converter range (as calibration type 2).
constexpr std::uint16_t kStoredCurveFormat = kFormatTrimCurve;
constexpr std::uint16_t kStoredMinMaxFormat = kFormatCalibration | kCalibrationMinMax;

// Any item id other than the aileron wheel's yields the rudder curve, so callers must pass 2 or 3.
// Within the decoder this holds because calibrate enters trimWheel only for those two.
std::unique_ptr<TrimCurve>& curveOf(ItemModelState& state, std::uint16_t itemId) {
    return itemId == kAileronTrimItem ? state.trim.aileronCurve : state.trim.rudderCurve;
}

// Classes 1, 2, 3 and 10: the fields when they address a table entry.
template <typename Fields>
PreparedRecord addressed(std::uint8_t itemClass, const Fields& fields) {
    // The empty alternative reaches decode(std::monostate), which leaves the outcome's accepted at
    // false.
    if (!isItemAddress(itemClass, fields.selector, fields.item)) return std::monostate{};
    return fields;
}

// The first step's part of a supported report: the device lists it adds the
// slot to, which lock themselves.
class Announcer {
public:
    Announcer(ItemTables& tables, int slot) : tables_(tables), slot_(slot) {}

    PreparedAnnouncement run(const SupportedReport& report) {
        announcement_.accepted = supportedReport(report);
        return announcement_;
    }

private:
    bool supportedReport(const SupportedReport& report) {
        // Checked before the class is looked at, because announceAction turns the selector into an
        // index without a check of its own.
        if (report.selector >= kSelectorCount) return false;
        switch (report.announcedClass) {
            case CLASS_DIGITAL_CONTROL:
            case CLASS_ENCODER:
            case CLASS_ANNUNCIATOR:
            case CLASS_INDICATOR:
            case CLASS_ILLUMINATOR:
            case CLASS_ACTUATOR:
            case CLASS_CIRCUIT_BREAKER:
            case CLASS_DIGITAL_DISPLAY: return announceItem(report);
            case CLASS_ANALOG_DISPLAY:
                if (!isItemAddress(CLASS_ANALOG_DISPLAY, report.selector, report.itemId)) return false;
                tables_.analogDisplays.announce(itemIndex(CLASS_ANALOG_DISPLAY, report.selector, report.itemId),
                                                {slot_, report.rawMin, report.rawMax});
                return true;
            case CLASS_METADATA: return announceAction(report);
            default: return true;  // analog controls and others: nothing to keep
        }
    }

    bool announceItem(const SupportedReport& report) {
        if (!isItemAddress(report.announcedClass, report.selector, report.itemId)) return false;
        tables_.devicesOf(report.announcedClass)
            ->addFront(itemIndex(report.announcedClass, report.selector, report.itemId), slot_);
        // This illuminator also names a control whose operation it wants to be told. The mark lies
        // in the item states, so it is only noted here and set by the Decoder in the second step.
        // A control outside the table is left out, while the illuminator itself is still accepted.
        if (report.announcedClass == CLASS_ILLUMINATOR && report.itemId == MODE_DIGITAL_CONTROL_OPERATED &&
            isItemAddress(CLASS_DIGITAL_CONTROL, report.selector, report.operatedControl))
            announcement_.operatedControl = DigitalControlRecord{.selector = report.selector,
                                                                 .item = report.operatedControl};
        return true;
    }

    bool announceAction(const SupportedReport& report) {
        DeviceListTable* lists = report.itemId == METADATA_BLANK_DEVICE ? &tables_.blankLists
                                 : report.itemId == METADATA_TEST_DEVICE ? &tables_.testLists
                                                                         : nullptr;
        // The parameter must stay below kBlankIdsPerSelector, as each selector has a run of that
        // many lists and a larger value would land in the next selector's run.
        if (!lists || report.actionParameter >= kBlankIdsPerSelector) return false;
        lists->addFront(static_cast<std::size_t>(report.selector * kBlankIdsPerSelector + report.actionParameter),
                        slot_);
        return true;
    }

    ItemTables& tables_;
    const int slot_;
    PreparedAnnouncement announcement_;
};

// The second step: a prepared record applied to the states.
class Decoder {
public:
    Decoder(ItemModelState& state, int slot, bool answering, bool askedReport)
        : state_(state), tables_(state.tables), slot_(slot), answering_(answering),
          answer_(answering || askedReport) {}

    DecodeOutcome run(const PreparedRecord& record) {
        // The overloads of decode below do the dispatch, so a type added to PreparedRecord needs
        // an overload there too.
        std::visit([this](const auto& fields) { decode(fields); }, record);
        return outcome_;
    }

private:
    void decode(std::monostate) {}  // rejected
    void decode(const AnalogControlRecord& fields) { analogControl(fields); }
    void decode(const DigitalControlRecord& fields) { digitalControl(fields); }
    void decode(const EncoderRecord& fields) { encoder(fields); }
    void decode(const CircuitBreakerRecord& fields) { circuitBreaker(fields); }
    void decode(const PreparedAnnouncement& announcement) {
        outcome_.accepted = announcement.accepted;
        if (const auto& control = announcement.operatedControl)
            tables_.digital.at(control->selector, control->item).notifyOperated = true;
    }
    void decode(const InputRecord& record) { metadata(record); }

    // An item record is taken when the item is not pinned to another device.
    bool admits(int owner) const { return owner == kNoOwner || owner == slot_; }
    // A full report's record moves no control other devices carry; the
    // device an item is pinned to is the only one whose report counts.
    bool movesNothing(int owner) const { return answer_ && owner != slot_; }
    // A digital control pinned to several devices follows its kind's rule
    // among them.
    bool admits(const DigitalItemState& item) const {
        // With owner 3 and co-owners holding 5, records from slots 3 and 5 are taken and those
        // from slot 4 are refused.
        return admits(item.owner) || std::ranges::find(item.coOwners, slot_) != item.coOwners.end();
    }
    // Only a sole owner's answer may move the control. With co-owners present even the owner's
    // answer to a full report moves nothing, because the control is shared among them.
    bool movesNothing(const DigitalItemState& item) const { return answer_ && !(item.owner == slot_ && item.coOwners.empty()); }

    // Sets the class status at once but leaves the queueing to the caller. The outcome has room
    // for one entry, so a record queues at most one change.
    void queueChange(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
        tables_.changeStatus[static_cast<std::size_t>(changeStatusIndex(itemClass))] = ChangeStatus::kChanged;
        outcome_.change = ChangeEntry{item, itemClass, static_cast<std::uint8_t>(slot_), selector};
    }

    // Returns true when the slot was not yet listed.
    bool listSlot(DeviceListTable& list, std::uint8_t itemClass, int selector, int item) {
        return list.addFront(itemIndex(itemClass, selector, item), slot_);
    }

    // --- class 1 ----------------------------------------------------------

    void analogControl(const AnalogControlRecord& fields) {
        // There is no range check here or in the other item handlers: they rely on prepareRecord
        // passing on only addresses of table entries.
        AnalogItemState& item = tables_.analog.at(fields.selector, fields.item);
        if (!admits(item.owner)) return;
        outcome_.accepted = true;

        // Calibration comes before clipping, so a record that brings new bounds has its own value
        // clipped to those and not to the old ones.
        if (takesCalibration(fields.item)) calibrate(item, fields);
        listSlot(tables_.analogDevices, CLASS_ANALOG_CONTROL, fields.selector, fields.item);

        std::uint16_t value = fields.value;
        // This order of min and max also gives a defined result when min is above max, which the
        // default case of calibrate can store and which std::clamp does not permit. With min 100
        // and max 50, every value becomes 100.
        if (state_.clippingEnabled) value = std::max(std::min(value, item.max), item.min);
        // The clipped value is what the getters hand out, so only a change of
        // it is a change: a control held past its end queues nothing more.
        if (!answering_ && value != item.value) queueChange(CLASS_ANALOG_CONTROL, fields.selector, fields.item);
        item.value = value;
    }

    int& countdownOf(TrimAxis axis) {
        return state_.trim.axes[static_cast<std::size_t>(axis)].recalibrationCountdown;
    }

    // Calibration values are taken during a full report and from the trim
    // wheels' records that follow one of their limits reports.
    bool takesCalibration(std::uint16_t itemId) {
        // Has a side effect, so call it once per record: a running countdown loses one for each
        // record of its wheel, also during a full report. With 2 left, the next two records of the
        // wheel calibrate, and the third does so only within a full report.
        int* countdown = nullptr;
        if (itemId == kElevatorTrimItem && countdownOf(kElevatorAxis) > 0) countdown = &countdownOf(kElevatorAxis);
        else if (itemId == kAileronTrimItem && countdownOf(kAileronAxis) > 0) countdown = &countdownOf(kAileronAxis);
        else if (itemId == kRudderTrimItem && countdownOf(kRudderAxis) > 0) countdown = &countdownOf(kRudderAxis);
        if (countdown) --*countdown;
        return answering_ || countdown != nullptr;
    }

    static std::uint16_t clampInto(std::uint16_t value, const AnalogItemState& item) {
        // std::clamp needs min not above max, so setMinMax must have run on the item first.
        return std::clamp(value, item.min, item.max);
    }

    // min and max from a and b, the smaller first; equal bounds are widened by
    // one so that the range is never empty.
    static void setMinMax(AnalogItemState& item, std::uint16_t a, std::uint16_t b) {
        item.min = std::min(a, b);
        item.max = std::max(a, b);
        if (a != b) return;
        // Bounds of 500 and 500 become 500 to 501. At 0xFFFF the upper bound cannot grow without
        // wrapping to 0, so the lower one drops to 0xFFFE instead.
        if (item.max < 0xFFFF) ++item.max;
        else --item.min;
    }

    // centreCount: 0 none, 1 centre1 from c, 2 also centre2 from d.
    static void setCalibration(AnalogItemState& item, const AnalogControlRecord& fields, int centreCount) {
        // The bounds must be set before the centres, which are clamped into them. With a 900, b
        // 100 and c 950 the range is 100 to 900 and centre1 becomes 900. A centre that the type
        // does not have is stored as 0, even if that lies below min.
        setMinMax(item, fields.a, fields.b);
        item.centre1 = centreCount >= 1 ? clampInto(fields.c, item) : 0;
        item.centre2 = centreCount >= 2 ? clampInto(fields.d, item) : 0;
    }

    // Stores the record's own calibration if it carries one, otherwise the full range of its
    // converter. The trim wheels of items 2 and 3 then pass through trimWheel, which can replace
    // what was stored.
    void calibrate(AnalogItemState& item, const AnalogControlRecord& fields) {
        const std::uint8_t type = formatType(fields.format);
        if (carriesCalibration(fields.format)) {
            item.format = fields.format;
            switch (type) {
                case kCalibrationMinMax: setCalibration(item, fields, 0); break;
                case kCalibrationMinMaxCentre:
                case kCalibrationThreePointTurbo: setCalibration(item, fields, 1); break;
                case kCalibrationTurboThrottle:
                case kCalibrationNullZone: setCalibration(item, fields, 2); break;
                // Types without a case are stored as received: the bounds are not sorted and the
                // centres not clamped.
                default:
                    item.min = fields.a;
                    item.max = fields.b;
                    item.centre1 = fields.c;
                    item.centre2 = fields.d;
                    break;
            }
        } else {
            item.format = kStoredMinMaxFormat;
            item.min = 0;
            // A 12-bit converter gives 4095. A 16-bit one gives 65535, the largest value the field
            // holds.
            item.max = static_cast<std::uint16_t>((1u << converterResolutionBits(fields.format)) - 1);
            item.centre1 = item.centre2 = 0;
        }
        // Has to come last, as it overwrites the generic format and range. A wheel's record with
        // calibration of its own and no curve keeps what was stored above.
        if (fields.item == kAileronTrimItem || fields.item == kRudderTrimItem) trimWheel(item, fields);
    }

    // A curve is kept once it is built; the caller builds it.
    void buildCurve(std::uint16_t itemId, const TrimCurveParameters& parameters) {
        // Nothing is built here, so several records may ask before the first curve is published;
        // publishTrimCurve settles which one stays.
        if (!curveOf(state_, itemId)) outcome_.curveToBuild = TrimCurveRequest{itemId, parameters};
    }

    void trimWheel(AnalogItemState& item, const AnalogControlRecord& fields) {
        const std::uint8_t type = formatType(fields.format);
        if (carriesTrimCurve(fields.format)) {
            switch (type) {
                case kTrimCurveParameters: {
                    // The field holds the highest position, not the count: 1023 gives n 1024 and a
                    // max of 1023. At 0xFFFF n is 65536, which fits the int but not the 16-bit
                    // fields, so max is stored as n - 1. A field of 0 selects the default of 1024
                    // positions.
                    const int n = fields.a == 0 ? kDefaultCurveSize : fields.a + 1;
                    item.format = kStoredCurveFormat;
                    item.min = 0;
                    item.max = static_cast<std::uint16_t>(n - 1);
                    buildCurve(fields.item, {n, fields.b, fields.c});
                    break;
                }
                case kCalibrationMinMax:
                    item.format = kFormatCalibration | type;
                    setCalibration(item, fields, 0);
                    break;
                case kCalibrationMinMaxCentre:
                    item.format = kFormatCalibration | type;
                    setCalibration(item, fields, 1);
                    break;
                case kCalibrationNullZone:
                    item.format = kFormatCalibration | type;
                    setCalibration(item, fields, 2);
                    break;
                // Other types keep what calibrate stored before this call.
                default: break;
            }
        } else if (!carriesCalibration(fields.format)) {
            // The record brings neither curve nor calibration, so the converter's resolution
            // decides: 12 bits give n 4096 and a max of 4095.
            const TrimCurveParameters parameters = defaultTrimCurve(fields.format);
            item.format = kStoredCurveFormat;
            item.min = 0;
            item.max = static_cast<std::uint16_t>(parameters.n - 1);
            buildCurve(fields.item, parameters);
        }
    }

    // --- classes 2, 3 and 10 ----------------------------------------------

    void digitalControl(const DigitalControlRecord& fields) {
        DigitalItemState& item = tables_.digital.at(fields.selector, fields.item);
        if (!admits(item)) return;
        outcome_.accepted = true;

        // Moved on this device; what the item shows is the devices' together.
        const bool moved = fields.value != devicePosition(item, slot_);
        // The notice depends on this device's own last position, not on what the item shows, so
        // moved is worked out before takeDevicePosition gets the new value. In a full report a
        // notice is made for an unmoved control too.
        if (item.notifyOperated && (answering_ || moved))
            outcome_.operatedNotice = digitalControlOperatedCommand(fields.selector, MODE_DIGITAL_CONTROL_OPERATED,
                                                                    fields.value, fields.item);
        const bool firstRecord = listSlot(tables_.digitalDevices, CLASS_DIGITAL_CONTROL, fields.selector, fields.item);
        tables_.noteReported(fields.selector, fields.item);
        // Adds the reported value itself: a record with 1 counts one, a record with 0 counts
        // nothing. The byte wraps, so 255 plus 1 becomes 0. Records of a device that the item does
        // not show are counted as well.
        item.pressCount = static_cast<std::uint8_t>(item.pressCount + fields.value);
        const std::uint8_t shown = item.position;
        const ControlKind kind = digitalControlKind(fields.item);
        const bool showsThisDevice = takeDevicePosition(item, kind, slot_, fields.value, movesNothing(item));
        // Either condition is enough: this device may move while the item goes on showing another
        // one, and the shown position may change although this device reports the same value as
        // before.
        if (!answering_ && (moved || item.position != shown))
            queueChange(CLASS_DIGITAL_CONTROL, fields.selector, fields.item);
        // While the item shows another present device, this record leaves
        // it as it is: no release, no new baseline.
        if (!showsThisDevice) {
            // Limited to the slot's first record, so that later records of a device that still
            // disagrees do not report the arrival again.
            if (firstRecord && kind == ControlKind::kLatching && fields.value != item.position)
                outcome_.arrivedElsewhere = ArrivedElsewhere{slot_, fields.selector, fields.item, fields.value, item.position};
            return;
        }
        // Puts lastRead at a value other than the reported one, so a device's first live record
        // does not look as if it had been read: 1 gives 2, and 0xFF gives 0xFE. During a full
        // report markBaseline then overwrites it with the reported value.
        if (firstRecord) item.lastRead = fields.value == 0xFF ? 0xFE : static_cast<std::uint8_t>(fields.value + 1);
        item.extra = fields.extra;
        // A record without row and column leaves the last known ones in place.
        if (fields.hasRowColumn()) {
            item.row = fields.row;
            item.column = fields.column;
        }
        markBaseline(item, fields.value);
    }

    // Digital controls and breakers read as changed once after a full report.
    template <typename State>
    void markBaseline(State& item, std::uint8_t value) {
        // A full report's value counts as read already, and the flag tells that it came from
        // there. A live record clears that one flag bit and leaves lastRead alone, so the new
        // value can differ from it.
        if (answering_) {
            item.flags |= kFromFullReport;
            item.lastRead = value;
        } else {
            item.flags &= static_cast<std::uint8_t>(~kFromFullReport);
        }
    }

    void encoder(const EncoderRecord& fields) {
        EncoderItemState& item = tables_.encoders.at(fields.selector, fields.item);
        if (!admits(item.owner)) return;
        outcome_.accepted = true;

        // Nothing is compared here, because the record brings steps to add and not a position:
        // each live record of an admitted device queues a change.
        if (!answering_) queueChange(CLASS_ENCODER, fields.selector, fields.item);
        listSlot(tables_.encoderDevices, CLASS_ENCODER, fields.selector, fields.item);
        // A full report only lists the device. Adding its count would turn a status answer into
        // steps nobody made.
        if (answering_) return;
        // One record moves one of the two counters. At the upper end, 2147483647 plus 1 becomes
        // -2147483648.
        std::int32_t& count = fields.secondCounter() ? item.count2 : item.count1;
        // Wraps like the device's own counters instead of overflowing.
        count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(fields.count));
        if (fields.hasRowColumn()) {
            item.row = fields.row;
            item.column = fields.column;
        }
    }

    void circuitBreaker(const CircuitBreakerRecord& fields) {
        BreakerItemState& item = tables_.breakers.at(fields.selector, fields.item);
        if (!admits(item.owner)) return;
        outcome_.accepted = true;

        listSlot(tables_.breakerDevices, CLASS_CIRCUIT_BREAKER, fields.selector, fields.item);
        tables_.noteReportedBreaker(fields.selector, fields.item);
        // Kept from before takeDeviceState, which may change the item. Unlike a digital control, a
        // breaker queues a change only when the shown state differs afterwards; a move of this
        // device alone is not enough.
        const std::uint8_t shown = item.state;
        const bool showsThisDevice = takeDeviceState(item, slot_, fields.state, movesNothing(item.owner));
        if (!answering_ && item.state != shown) queueChange(CLASS_CIRCUIT_BREAKER, fields.selector, fields.item);
        if (!showsThisDevice) return;  // another present device's state counts
        markBaseline(item, fields.state);
        if (fields.hasRowColumn()) {
            item.row = fields.row;
            item.column = fields.column;
        }
    }

    // --- class 255 --------------------------------------------------------

    // Supported reports are prepared announcements.
    void metadata(const InputRecord& record) {
        // Accepted whatever the sub-code is; one without a case below changes no state.
        outcome_.accepted = true;
        switch (record.subCode()) {
            case METADATA_TRIM_CONTROL_LIMITS: trimLimits(record); break;
            case METADATA_FIRMWARE_DATE:
            case METADATA_FIRMWARE_VERSION: firmware(record); break;
            case METADATA_EQUIP_ADDED_REMOVED: equipment(record); break;
            case METADATA_ELEVATOR_TAKEOFF_RANGE: takeoffRange(record); break;
            case METADATA_LAYOUT_SELECTION: layoutSelection(metadataByte(record)); break;
            default: break;
        }
    }

    void layoutSelection(std::uint8_t layout) {
        state_.deviceLayout = layout;
        state_.slotLayouts[slot_] = layout;
    }

    TrimLimits& elevatorLimits() { return state_.trim.axes[kElevatorAxis].limits; }

    void trimLimits(const InputRecord& record) {
        const TrimLimits limits = TrimLimits::fromReport(record);
        const TrimAxis axis = trimAxisOfId(limits.trimId());
        state_.trim.axes[static_cast<std::size_t>(axis)].limits = limits;
        // Restarts the countdown rather than adding to it. takesCalibration uses it up, so that
        // the wheel's next records recalibrate the item outside a full report too.
        countdownOf(axis) = kRecalibrationRecords;
        outcome_.acknowledgedAxis = axis;
        if (axis == kElevatorAxis && !answering_ && (limits.takeoffMin() == 0 || limits.takeoffMax() == 0))
            outcome_.resendTakeoffRange = true;
    }

    void takeoffRange(const InputRecord& record) {
        const TakeoffRange range = unpackTakeoffRange(record);
        // Patches only the two bounds into the stored elevator limits, min in bytes 6 and 7 and
        // max in bytes 8 and 9. The other bytes stay as the last limits report left them.
        le::putU16(elevatorLimits().bytes, 6, range.min);
        le::putU16(elevatorLimits().bytes, 8, range.max);
        if (!answering_ && (range.min == 0 || range.max == 0)) outcome_.resendTakeoffRange = true;
        outcome_.takeoffAcknowledged = true;
    }

    void firmware(const InputRecord& record) {
        const std::uint16_t unitId = metadataWord(record);
        FirmwareInfoList* list = state_.firmware.listFor(slot_, unitId);
        // Before the lists are created, or for a slot outside them, the report is dropped,
        // although metadata has already marked it accepted.
        if (!list) return;
        if (record.subCode() == METADATA_FIRMWARE_DATE) (void)list->setDate(record, slot_);
        else (void)list->setVersion(record, slot_);
    }

    void equipment(const InputRecord& record) {
        const EquipmentChange change = unpackEquipmentChange(record);
        if (change.index != kEquipmentRudderPedals) return;  // the only equipment there is
        tables_.equipmentDevices.addFront(0, slot_);
        tables_.equipment.status = change.status;
        // The status of a full report counts as read already. A live report leaves lastRead
        // behind, so the two can differ.
        if (answering_) tables_.equipment.lastRead = change.status;
    }

    ItemModelState& state_;
    ItemTables& tables_;
    const int slot_;
    const bool answering_;
    const bool answer_;  // a full report's answer, awaited or only asked for: no move of a shared control
    DecodeOutcome outcome_;
};

}  // namespace

TrimCurveParameters defaultTrimCurve(std::uint8_t format) {
    const int bits = converterResolutionBits(format);
    // Both resolutions get the curve of 1024 positions, so a 16-bit wheel does not get one of
    // 65536.
    if (bits == 10 || bits == 16) return {kDefaultCurveSize, kDefaultCurveExponent, kDefaultNullZone};
    const int n = 1 << bits;
    // n * 36 / 1024, rounded half up.
    return {n, kDefaultCurveExponent, (n * kDefaultNullZone + kDefaultCurveSize / 2) / kDefaultCurveSize};
}

PreparedRecord prepareRecord(ItemTables& tables, const InputRecord& record, int slot) {
    switch (record.itemClass()) {
        case CLASS_ANALOG_CONTROL: return addressed(CLASS_ANALOG_CONTROL, unpackAnalogControl(record));
        case CLASS_DIGITAL_CONTROL: return addressed(CLASS_DIGITAL_CONTROL, unpackDigitalControl(record));
        case CLASS_ENCODER: return addressed(CLASS_ENCODER, unpackEncoder(record));
        case CLASS_CIRCUIT_BREAKER: return addressed(CLASS_CIRCUIT_BREAKER, unpackCircuitBreaker(record));
        case CLASS_METADATA:
            // Preparing this record already has an effect: the slot is in the device lists before
            // the second step runs. Other metadata passes through unchanged.
            if (record.subCode() == METADATA_SUPPORTED_REPORT)
                return Announcer(tables, slot).run(unpackSupportedReport(record));
            return record;
        default: return std::monostate{};  // rejected
    }
}

DecodeOutcome decodeRecord(ItemModelState& state, const PreparedRecord& record, int slot, bool answering,
                           bool askedReport) {
    return Decoder(state, slot, answering, askedReport).run(record);
}

DecodeOutcome decodeRecord(ItemModelState& state, const InputRecord& record, int slot, bool answering,
                           bool askedReport) {
    return decodeRecord(state, prepareRecord(state.tables, record, slot), slot, answering, askedReport);
}

std::unique_ptr<TrimCurve> buildTrimCurve(const TrimCurveRequest& request) {
    auto built = std::make_unique<TrimCurve>();
    const TrimCurveParameters& parameters = request.parameters;
    // Refused parameters give null, and publishing null leaves the wheel without a curve, so
    // buildCurve asks again at a later record that calls for one.
    if (built->build(parameters.n, parameters.exponent, parameters.nullZone) != TrimCurve::kBuilt) return nullptr;
    return built;
}

void publishTrimCurve(ItemModelState& state, std::uint16_t itemId, std::unique_ptr<TrimCurve> curve) {
    std::unique_ptr<TrimCurve>& published = curveOf(state, itemId);
    // The check is repeated here because another curve may have been published since the request.
    // The first one stays, and a later one is discarded with the argument.
    if (!published) published = std::move(curve);
}

}  // namespace axo
