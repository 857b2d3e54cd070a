#include "testgui/shell/devicepages/base/PageOutputs.h"

#include <cstring>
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
    if (!carriers.elsewhere || page_.deviceIndices().empty()) return itemCall();
    int result = 0;
    for (int device : carriers.onPage) result |= inner().SetHidCommand(device, command.bytes.data()) == 0 ? 0 : 1;
    return result;
}

int PagePanelsVormel::supported(ShownItem item, std::uint8_t selector, const std::function<int()>& query) const {
    const AXODialogMgr::OutputCarriers carriers = manager_.outputCarriers(page_, item, selector);
    if (!carriers.elsewhere || page_.deviceIndices().empty()) return query();
    return carriers.onPage.empty() ? 0 : 1;
}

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

int PagePanelsVormel::SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return send(indicator(item), selector, indicatorCommand(selector, item, value),
                [&] { return inner().SetIndicator(selector, item, value); });
}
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
    return send({CLASS_ACTUATOR, item}, selector, actuatorCommand(selector, item, static_cast<std::uint16_t>(value)),
                [&] { return inner().SetActuator(selector, item, value); });
}
int PagePanelsVormel::SetElevatorTrim(int value) {
    return send({CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_SERVO}, 0,
                actuatorCommand(0, ACTUATOR_PITCH_TRIM_SERVO, static_cast<std::uint16_t>(value)),
                [&] { return inner().SetElevatorTrim(value); });
}

// One value for the three legs, on both gear selectors: where another
// page's panel carries either, both go to the page's own panels.
int PagePanelsVormel::SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) {
    const auto value = static_cast<std::uint16_t>(leg1 | leg2 | leg3);
    const ShownItem gear = indicator(INDICATOR_LANDING_GEAR_STATUS);
    bool elsewhere = false;
    for (std::uint8_t selector : kGearSelectors) elsewhere |= manager_.outputCarriers(page_, gear, selector).elsewhere;
    if (!elsewhere || page_.deviceIndices().empty()) return inner().SetLandingGearIndicators(leg1, leg2, leg3);
    int result = 0;
    for (std::uint8_t selector : kGearSelectors) {
        const HidCommand command = indicatorCommand(selector, INDICATOR_LANDING_GEAR_STATUS, value);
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
    return send({CLASS_DIGITAL_DISPLAY, item}, selector,
                digitalDisplayNumberCommand(selector, item, value, digitCount, decimalPosition, flagBit != 0),
                [&] { return inner().EncodeDigitalDisplay(selector, item, value, digitCount, decimalPosition, flagBit); });
}
int PagePanelsVormel::EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                                 int decimalPosition, std::uint8_t flagBit) {
    // The library reads the first ten characters at most.
    const std::string_view shown = text ? std::string_view(text, ::strnlen(text, kDigitPositions)) : std::string_view();
    return send({CLASS_DIGITAL_DISPLAY, item}, selector,
                digitalDisplayTextCommand(selector, item, shown, decimalPosition, flagBit != 0),
                [&] { return inner().EncodeDigitalDisplayString(selector, item, text, decimalPosition, flagBit); });
}

std::optional<std::vector<PagePanelsVormel::OwnGauge>> PagePanelsVormel::ownGauges(std::uint8_t selector,
                                                                                   std::uint16_t item) {
    const AXODialogMgr::OutputCarriers carriers = manager_.outputCarriers(page_, {CLASS_ANALOG_DISPLAY, item}, selector);
    if (!carriers.elsewhere || page_.deviceIndices().empty()) return std::nullopt;
    std::vector<OwnGauge> gauges;
    for (int device : carriers.onPage) {
        OwnGauge gauge{device, 0, 0};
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
    if (!minimums || !maximums) return 0;
    int copied = 0;
    for (const OwnGauge& gauge : *gauges) {
        if (copied >= capacity) break;
        minimums[copied] = gauge.minimum;
        maximums[copied] = gauge.maximum;
        ++copied;
    }
    return copied;
}

int PagePanelsVormel::SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) {
    const auto gauges = ownGauges(selector, item);
    if (!gauges) return inner().SetAnalogDisplay(selector, item, permille);
    int result = 0;
    for (const OwnGauge& gauge : *gauges)
        result |= sendToGauge(gauge, analogDisplayCommand(selector, item, gaugeRaw(gauge.minimum, gauge.maximum, permille)));
    return result;
}

int PagePanelsVormel::SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment, int rawValue) {
    const auto gauges = ownGauges(selector, item);
    if (!gauges) return inner().SetAnalogDisplaySegment(selector, item, segment, rawValue);
    if (gauges->empty()) return 0;
    const bool inRange = segment >= 0 && static_cast<std::size_t>(segment) < gauges->size();
    return sendToGauge((*gauges)[inRange ? static_cast<std::size_t>(segment) : 0],
                       analogDisplayCommand(selector, item, rawValue));
}

// ---- PageRoutines

OutputContext* PageRoutines::outputContext() {
    OutputContext* shared = inner_.outputContext();
    if (!shared) return nullptr;
    context_.emplace(OutputContext{library_, shared->manager, shared->state, shared->pause});
    return &*context_;
}

// ---- PagePanelsServices

PagePanelsServices::PagePanelsServices(PageServices& shared, const CAXODialog& page)
    : library_(shared.library, shared.manager, page),
      routines_(shared.routines, library_),
      services_{library_,
                shared.manager,
                routines_,
                shared.settings,
                shared.trimLimits,
                shared.state,
                [&shared](std::chrono::milliseconds pause) {
                    if (shared.pause) shared.pause(pause);
                }} {}

}  // namespace axo::testgui
