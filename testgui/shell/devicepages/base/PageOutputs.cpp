/*
 * Sends one page's outputs and keeps a record of them for later replay. An output goes by the
 * library's item call where no panel of another page carries the item; otherwise the same report
 * goes to each of the page's own carriers by device index. Outputs are noted in the shared page
 * state before they are sent, under the page's dialog id and selector, together with the route
 * taken. When a panel comes back, the notes of the pages that hold it are walked and sent to that
 * panel alone. The two classes at the end put this library into the routines and services that a
 * page is given.
 */
#include "testgui/shell/devicepages/base/PageOutputs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "hidcore/model/DigitalDisplayEncoding.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

constexpr std::uint8_t kGearSelectors[] = {0, 1};  // the landing-gear lamps go on both

ShownItem indicator(std::uint16_t item) { return {CLASS_INDICATOR, item}; }
ShownItem annunciator(std::uint16_t item) { return {CLASS_ANNUNCIATOR, item}; }

}  // namespace

// ---- PagePanelsVormel

int PagePanelsVormel::send(ShownItem item, std::uint8_t selector, const HidCommand& command,
                           const std::function<int()>& itemCall) {
    const AXODialogMgr::OutputCarriers carriers = manager_.outputCarriers(page_, item, selector);
    // A page without panels has no device to address, so the item call goes even where another
    // page carries the item.
    const bool itemCallGoes = !carriers.elsewhere || page_.deviceIndices().empty();
    // Noted before sending, so the output is kept for a later resend even when the send fails. The
    // reach records which route was taken, and reaches() applies the same route's rule to a panel
    // that comes back.
    note(command, itemCallGoes ? Reach::Carriers : Reach::OwnCarriers);
    if (itemCallGoes) return itemCall();
    int result = 0;
    // Folds the results to 0 or 1: one panel that fails makes the whole result 1, but the panels
    // after it still get the command. With no carrier on the page nothing is sent and the result
    // is 0.
    for (int device : carriers.onPage) result |= inner().SetHidCommand(device, command.bytes.data()) == 0 ? 0 : 1;
    return result;
}

// Takes the same decision as send(), so the answer matches the route an output would take. Where
// the item sits only on another page's panel, this page gets 0 whatever the library-wide query
// would say.
int PagePanelsVormel::supported(ShownItem item, std::uint8_t selector, const std::function<int()>& query) const {
    const AXODialogMgr::OutputCarriers carriers = manager_.outputCarriers(page_, item, selector);
    if (!carriers.elsewhere || page_.deviceIndices().empty()) return query();
    return carriers.onPage.empty() ? 0 : 1;
}

// The library query runs only when supported() finds that the page need not answer from its own
// panels; the queries below work the same way.
int PagePanelsVormel::IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(indicator(item), selector, [&] { return inner().IsIndicatorSupported(selector, item); });
}
int PagePanelsVormel::IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported(annunciator(item), selector, [&] { return inner().IsAnnunciatorSupported(selector, item); });
}
int PagePanelsVormel::IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported({CLASS_ILLUMINATOR, item}, selector,
                     [&] { return inner().IsIlluminatorSupported(selector, item); });
}
int PagePanelsVormel::IsActuatorSupported(std::uint8_t selector, std::uint16_t item) {
    return supported({CLASS_ACTUATOR, item}, selector, [&] { return inner().IsActuatorSupported(selector, item); });
}
int PagePanelsVormel::IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return supported({CLASS_DIGITAL_DISPLAY, item}, selector,
                     [&] { return inner().IsDigitalDisplaySupported(selector, item); });
}

// The command is built even when the item call goes out, because send() notes it for the resend.
int PagePanelsVormel::SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return send(indicator(item), selector, indicatorCommand(selector, item, value),
                [&] { return inner().SetIndicator(selector, item, value); });
}
// Kept, and sent by device, as the value 1; turning off is the value 0.
int PagePanelsVormel::TurnOnIndicator(std::uint8_t selector, std::uint16_t item) {
    return send(indicator(item), selector, indicatorCommand(selector, item, 1),
                [&] { return inner().TurnOnIndicator(selector, item); });
}
int PagePanelsVormel::TurnOffIndicator(std::uint8_t selector, std::uint16_t item) {
    return send(indicator(item), selector, indicatorCommand(selector, item, 0),
                [&] { return inner().TurnOffIndicator(selector, item); });
}
int PagePanelsVormel::TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return send(annunciator(item), selector, annunciatorCommand(selector, item, true),
                [&] { return inner().TurnOnAnnunciator(selector, item); });
}
int PagePanelsVormel::TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return send(annunciator(item), selector, annunciatorCommand(selector, item, false),
                [&] { return inner().TurnOffAnnunciator(selector, item); });
}
int PagePanelsVormel::SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return send({CLASS_ILLUMINATOR, item}, selector, illuminatorCommand(selector, item, value),
                [&] { return inner().SetIlluminator(selector, item, value); });
}
// The library sends the actuator's value as 16 bits.
int PagePanelsVormel::SetActuator(std::uint8_t selector, std::uint16_t item, int value) {
    // The cast keeps the low 16 bits, so -1 goes into the command as 65535, while the item call
    // gets the int unchanged.
    return send({CLASS_ACTUATOR, item}, selector, actuatorCommand(selector, item, static_cast<std::uint16_t>(value)),
                [&] { return inner().SetActuator(selector, item, value); });
}
int PagePanelsVormel::SetElevatorTrim(int value) {
    // The call has no selector of its own; carriers are looked up, and the command is built, on
    // selector 0.
    return send({CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_SERVO}, 0,
                actuatorCommand(0, ACTUATOR_PITCH_TRIM_SERVO, static_cast<std::uint16_t>(value)),
                [&] { return inner().SetElevatorTrim(value); });
}

// One value for the three legs, on both gear selectors: where another
// page's panel carries either, both go to the page's own panels.
int PagePanelsVormel::SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) {
    // The legs' bits are merged into one value: legs of 1, 0 and 4 give 5.
    const auto value = static_cast<std::uint16_t>(leg1 | leg2 | leg3);
    const ShownItem gear = indicator(INDICATOR_LANDING_GEAR_STATUS);
    bool elsewhere = false;
    // One library call serves both selectors and cannot be split, so a foreign carrier on either
    // one moves both to the by-device route. If another page carries the lamps on selector 1 only,
    // selector 0 goes by device too.
    for (std::uint8_t selector : kGearSelectors) elsewhere |= manager_.outputCarriers(page_, gear, selector).elsewhere;
    const bool itemCallGoes = !elsewhere || page_.deviceIndices().empty();
    // Noted once for each selector, so that a returning panel is checked against each of them
    // separately.
    for (std::uint8_t selector : kGearSelectors)
        note(indicatorCommand(selector, INDICATOR_LANDING_GEAR_STATUS, value),
             itemCallGoes ? Reach::Carriers : Reach::OwnCarriers);
    if (itemCallGoes) return inner().SetLandingGearIndicators(leg1, leg2, leg3);
    int result = 0;
    for (std::uint8_t selector : kGearSelectors) {
        const HidCommand command = indicatorCommand(selector, INDICATOR_LANDING_GEAR_STATUS, value);
        // The page's carriers are asked for per selector, since they can differ; a panel that
        // carries the lamps on both gets two commands.
        for (int device : manager_.outputCarriers(page_, gear, selector).onPage)
            result |= inner().SetHidCommand(device, command.bytes.data()) == 0 ? 0 : 1;
    }
    return result;
}

int PagePanelsVormel::SetMarkerBeaconIndicators(std::uint8_t value) {
    return send(indicator(INDICATOR_MARKER_BEACON_STATUS), 0, indicatorCommand(0, INDICATOR_MARKER_BEACON_STATUS, value),
                [&] { return inner().SetMarkerBeaconIndicators(value); });
}

int PagePanelsVormel::EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                                           int decimalPosition, std::uint8_t flagBit) {
    // In the command any nonzero flagBit counts as set; the item call gets the byte as it came.
    return send({CLASS_DIGITAL_DISPLAY, item}, selector,
                digitalDisplayNumberCommand(selector, item, value, digitCount, decimalPosition, flagBit != 0),
                [&] { return inner().EncodeDigitalDisplay(selector, item, value, digitCount, decimalPosition, flagBit); });
}
int PagePanelsVormel::EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                                 int decimalPosition, std::uint8_t flagBit) {
    // The library reads the first ten characters at most.
    const std::string_view shown = text ? std::string_view(text, ::strnlen(text, kDigitPositions)) : std::string_view();
    // A null text becomes an empty view for the command, while the item call is handed the
    // original pointer.
    return send({CLASS_DIGITAL_DISPLAY, item}, selector,
                digitalDisplayTextCommand(selector, item, shown, decimalPosition, flagBit != 0),
                [&] { return inner().EncodeDigitalDisplayString(selector, item, text, decimalPosition, flagBit); });
}

// The two empty answers differ. No value means the caller should use the library's own call; an
// empty list means another page shows the gauge but none of this page's panels can, so nothing
// must be sent.
std::optional<std::vector<PagePanelsVormel::OwnGauge>> PagePanelsVormel::ownGauges(std::uint8_t selector,
                                                                                   std::uint16_t item) {
    const AXODialogMgr::OutputCarriers carriers = manager_.outputCarriers(page_, {CLASS_ANALOG_DISPLAY, item}, selector);
    if (!carriers.elsewhere || page_.deviceIndices().empty()) return std::nullopt;
    return pageGauges(page_, selector, item);
}

// Takes the page as a parameter because resendTo() also asks for other pages that hold the panel.
std::vector<PagePanelsVormel::OwnGauge> PagePanelsVormel::pageGauges(const CAXODialog& page, std::uint8_t selector,
                                                                     std::uint16_t item) {
    std::vector<OwnGauge> gauges;
    for (int device : manager_.outputCarriers(page, {CLASS_ANALOG_DISPLAY, item}, selector).onPage) {
        OwnGauge gauge{device, 0, 0};
        // A panel whose limits cannot be read is left out, which moves the later ones up: with
        // devices 3, 5 and 8, if 5 fails, segment 1 is device 8.
        if (inner().GetAnalogDisplayLimitsForDevice(device, selector, item, &gauge.minimum, &gauge.maximum) == 1)
            gauges.push_back(gauge);
    }
    return gauges;
}

int PagePanelsVormel::sendToGauge(const OwnGauge& gauge, const HidCommand& command) {
    return inner().SetHidCommand(gauge.device, command.bytes.data()) == 0 ? 0 : 1;
}

int PagePanelsVormel::GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums, int* maximums,
                                             int capacity) {
    const auto gauges = ownGauges(selector, item);
    if (!gauges) return inner().GetAnalogDisplayLimits(selector, item, minimums, maximums, capacity);
    // The null check covers the page's own path only; the library call above gets the pointers as
    // given.
    if (!minimums || !maximums) return 0;
    int copied = 0;
    for (const OwnGauge& gauge : *gauges) {
        // Stops at the room the caller gave; a capacity of zero or less copies nothing and returns
        // 0.
        if (copied >= capacity) break;
        minimums[copied] = gauge.minimum;
        maximums[copied] = gauge.maximum;
        ++copied;
    }
    return copied;
}

int PagePanelsVormel::SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) {
    // The level is kept in permille, not as a raw value, so that a returning panel can be scaled
    // between its own ends.
    if (const auto key = pageKey()) state_.shownOutputs.noteGauge(*key, selector, item, permille);
    const auto gauges = ownGauges(selector, item);
    if (!gauges) return inner().SetAnalogDisplay(selector, item, permille);
    int result = 0;
    // Scaled anew for each gauge, so one permille can give panels with different ends different
    // raw values.
    for (const OwnGauge& gauge : *gauges)
        result |= sendToGauge(gauge, analogDisplayCommand(selector, item, gaugeRaw(gauge.minimum, gauge.maximum, permille)));
    return result;
}

int PagePanelsVormel::SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment, int rawValue) {
    // A raw value cannot be rescaled, so it is kept apart from the levels, with the segment that
    // chose its gauge.
    if (const auto key = pageKey()) state_.shownOutputs.noteRawGauge(*key, {selector, item, segment, rawValue});
    const auto gauges = ownGauges(selector, item);
    if (!gauges) return inner().SetAnalogDisplaySegment(selector, item, segment, rawValue);
    // Needed before the fallback to index 0 below, which would read past the end of an empty list.
    if (gauges->empty()) return 0;
    const bool inRange = segment >= 0 && static_cast<std::size_t>(segment) < gauges->size();
    // With two gauges, segment 1 picks the second, while -1 or 5 picks the first. resendRawGauge()
    // must choose in the same way, or a returning panel would get another gauge's value.
    return sendToGauge((*gauges)[inRange ? static_cast<std::size_t>(segment) : 0],
                       analogDisplayCommand(selector, item, rawValue));
}

// A group blank's id is its item (metadata, selector 0).
int PagePanelsVormel::IsBlankingSupported(std::uint16_t blankId) {
    return supported({CLASS_METADATA, blankId}, 0, [&] { return inner().IsBlankingSupported(blankId); });
}
int PagePanelsVormel::BlankDevice(std::uint8_t blankId) {
    return send({CLASS_METADATA, blankId}, 0, metadataCommand(METADATA_BLANK_DEVICE, blankId),
                [&] { return inner().BlankDevice(blankId); });
}

// A blank or test by metadata code goes to every open panel: the page's go
// to its own panels only.
int PagePanelsVormel::SetMetadata(std::uint8_t subCode, std::uint8_t value) {
    const bool group = subCode == METADATA_BLANK_DEVICE || subCode == METADATA_TEST_DEVICE;
    // Other metadata codes pass straight through and are not noted, so they are not sent again to
    // a returning panel. Neither is a blank or test from a page without panels.
    if (!group || page_.deviceIndices().empty()) return inner().SetMetadata(subCode, value);
    const HidCommand command = metadataCommand(subCode, value);
    note(command, Reach::EveryPanel);
    int result = 0;
    // Goes through all the page's devices, without asking which of them carry the id.
    for (int device : page_.deviceIndices()) result |= inner().SetHidCommand(device, command.bytes.data()) == 0 ? 0 : 1;
    return result;
}

// Where the page sent the output before. The library names the lowest
// selector a panel carries an output on: on a higher one the page's own
// commands go to it all the same, while the item call reaches it where
// some panel carries the item there.
bool PagePanelsVormel::reaches(int device, const HidCommand& command, Reach reach) {
    const bool blank = command.itemClass() == CLASS_METADATA;  // a blank's id is its item, on selector 0
    // Sent without regard to carriers before, so no carrier is looked up now.
    if (reach == Reach::EveryPanel) return true;
    const std::uint8_t selector = blank ? 0 : command.selector();
    const std::uint16_t item = blank ? command.bytes[2] : command.itemId();
    const int lowest = inner().GetSelectorForOutput(device, command.itemClass(), item);
    // A negative answer means the panel does not carry the output. For a command on selector 1, a
    // panel whose lowest is 2 is refused, one whose lowest is 1 is accepted, and one whose lowest
    // is 0 needs the checks below.
    if (lowest < 0 || lowest > selector) return false;
    if (lowest == selector || reach == Reach::OwnCarriers) return true;
    // Only outputs that went by item call, to a panel whose lowest selector is below the
    // command's, get this far. The queries go to inner() because this class's own overrides could
    // narrow the answer to the page's panels.
    switch (command.itemClass()) {
    case CLASS_ANNUNCIATOR: return inner().IsAnnunciatorSupported(selector, item) != 0;
    case CLASS_INDICATOR: return inner().IsIndicatorSupported(selector, item) != 0;
    case CLASS_ILLUMINATOR: return inner().IsIlluminatorSupported(selector, item) != 0;
    case CLASS_ACTUATOR: return inner().IsActuatorSupported(selector, item) != 0;
    case CLASS_DIGITAL_DISPLAY: return inner().IsDigitalDisplaySupported(selector, item) != 0;
    // Blanks do not get here: on selector 0 the lowest is either equal or already refused. Gauges
    // are handled by resendGauge() instead.
    default: return false;
    }
}

int PagePanelsVormel::resendGauge(int device, const HidCommand& gauge, int perMille) {
    int minimum = 0, maximum = 0;
    // The ends are read from the returning panel itself. A panel without this gauge is skipped
    // with 0, which does not count as a failure.
    if (inner().GetAnalogDisplayLimitsForDevice(device, gauge.selector(), gauge.itemId(), &minimum, &maximum) != 1)
        return 0;
    return sendToGauge({device, minimum, maximum}, analogDisplayCommand(gauge.selector(), gauge.itemId(),
                                                                        gaugeRaw(minimum, maximum, perMille)));
}

// The raw value went to one of the page's gauges: the panel gets it where it is that one.
int PagePanelsVormel::resendRawGauge(const CAXODialog& page, int device, const PageShownOutputs::RawGauge& gauge) {
    // The list is built again from the page's present devices, so the segment counts among the
    // gauges there now.
    const std::vector<OwnGauge> gauges = pageGauges(page, gauge.selector, gauge.item);
    if (gauges.empty()) return 0;
    const bool inRange = gauge.segment >= 0 && static_cast<std::size_t>(gauge.segment) < gauges.size();
    const OwnGauge& target = gauges[inRange ? static_cast<std::size_t>(gauge.segment) : 0];
    // With gauges on devices 3 and 5 and segment 1, device 5 gets the value, and device 3 gets
    // nothing and reports 0.
    if (target.device != device) return 0;
    return sendToGauge(target, analogDisplayCommand(gauge.selector, gauge.item, gauge.rawValue));
}

std::optional<PageShownOutputs::PageKey> PagePanelsVormel::pageKey() const {
    if (page_.getDialogId() < 0) return std::nullopt;  // not yet the manager's
    return PageShownOutputs::PageKey{page_.getDialogId(), page_.getSelector()};
}

void PagePanelsVormel::note(const HidCommand& command, Reach reach) {
    // Before the page has its key, outputs are still sent but not kept.
    if (const auto key = pageKey()) state_.shownOutputs.note(*key, command, reach);
}

std::optional<int> PagePanelsVormel::sentState(const GuiIndicatorItem& item) const {
    const auto key = pageKey();
    if (!key) return std::nullopt;
    for (int selector : item.selectors()) {
        // The command built here serves to name the output; the value shown is read from byte 4 of
        // the stored one.
        const HidCommand* sent = state_.shownOutputs.last(*key, indicatorCommand(static_cast<std::uint8_t>(selector & 0xFF), item.itemId(), 0));
        if (!sent) continue;
        // A value that matches none of the item's states does not end the search; the next
        // selector is tried.
        if (const int state = item.stateOfValue(sent->bytes[4]); state >= 0) return state;
    }
    return item.initialState();
}

// What every page of the panel sent, in the order sent.
int PagePanelsVormel::resendTo(int device) {
    // Holds only the pages that have the panel, so notes from other pages are passed over below.
    // The replay sends through inner() and notes nothing, so the record is not changed while it is
    // being walked.
    std::map<PageShownOutputs::PageKey, const CAXODialog*> pages;
    for (const auto& page : manager_.pages())
        if (page->hasDevice(device)) pages.emplace(PageShownOutputs::PageKey{page->getDialogId(), page->getSelector()}, page.get());
    int result = 0;
    state_.shownOutputs.forEachOutput([&](const PageShownOutputs::Entry& entry) {
        if (!pages.contains(entry.page)) return;
        // Gauges are taken out first because their notes hold a level, which must be scaled to
        // this panel before it can be sent.
        if (entry.command.itemClass() == CLASS_ANALOG_DISPLAY)
            result |= resendGauge(device, entry.command, entry.perMille);
        else if (reaches(device, entry.command, entry.reach))
            result |= inner().SetHidCommand(device, entry.command.bytes.data()) == 0 ? 0 : 1;
    });
    // Raw gauge values follow in a second pass. Each needs the page that sent it, since its
    // segment counts among that page's gauges, not this one's.
    state_.shownOutputs.forEachRawGauge([&](const PageShownOutputs::PageKey& key, const PageShownOutputs::RawGauge& gauge) {
        if (const auto page = pages.find(key); page != pages.end()) result |= resendRawGauge(*page->second, device, gauge);
    });
    return result;
}

// ---- PageRoutines

OutputContext* PageRoutines::outputContext() {
    // Built again on each call from the shared context, with only the library swapped for the
    // page's. The result lives in this object and is replaced by the next call, so it should not
    // be held on to. Null when the model has no context, in which case onPageContext() runs
    // nothing.
    OutputContext* shared = inner_.outputContext();
    if (!shared) return nullptr;
    context_.emplace(OutputContext{library_, shared->manager, shared->state, shared->pause});
    return &*context_;
}

// ---- PagePanelsServices

PagePanelsServices::PagePanelsServices(PageServices& shared, const CAXODialog& page)
    : library_(shared.library, shared.manager, page, shared.state),
      routines_(shared.routines, library_),
      services_{library_,
                shared.manager,
                routines_,
                shared.settings,
                shared.trimLimits,
                shared.state,
                [&shared](std::chrono::milliseconds pause) {
                    // The pause is looked up when called, not copied, so one replaced later in the
                    // shared services takes effect here. The shared services must therefore
                    // outlive this object; an unset pause means no wait.
                    if (shared.pause) shared.pause(pause);
                }} {}

}  // namespace axo::testgui
