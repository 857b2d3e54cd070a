/*
 * Turns slider positions and typed numbers into analog display commands and shows the result on
 * the page. Reading a gauge's limits has to come first: sliderReleased and setTypedValue return
 * without sending while none are held. Both end in sendGaugeValue, which also records the value
 * under the item the gauge addresses at that moment, so that showSentValue can bring it back after
 * a mode change. Limits, sent values and handlers all go by the gauge's index in the table given
 * to the constructor.
 */
#include "testgui/shell/devicepages/kingair/GaugePage.h"

#include <algorithm>
#include <climits>
#include <string>

#include "hidcore/base/TextFormat.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/pages/TypedNumbers.h"

namespace axo::testgui {
namespace {

constexpr int kLimitCapacity = 25;
constexpr int kTypedLength = 1000;

std::string number(int value) { return formatText("%d", value); }

// The value a position stands for, and back: the same mirror both ways,
// kept inside the limits.
int mirrored(const GaugeLimits& limits, long long value) {
    // std::clamp needs its lower bound first, so the two ends are put in order whichever way round
    // they were reported.
    const long long low = std::min(limits.minimum, limits.maximum);
    const long long high = std::max(limits.minimum, limits.maximum);
    // Worked out in long long because the sum of two int limits can overflow an int. With limits
    // 10 and 110, position 30 gives 90, and value 90 gives 30 back.
    const long long mirror = static_cast<long long>(limits.maximum) + limits.minimum - value;
    return static_cast<int>(std::clamp(mirror, low, high));
}

}  // namespace

// The gauge table is kept as a span, not copied, so it must outlive the page.
GaugePage::GaugePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands,
                     std::span<const GaugeControls> gauges)
    : ConstructedPage(resource, services, commands), gauges_(gauges), limits_(gauges.size()), sentValues_(gauges.size()) {}

// Zeroed limits count as unknown, so slider and typed input send nothing until a later read
// succeeds.
void GaugePage::clearLimits() { std::fill(limits_.begin(), limits_.end(), GaugeLimits{}); }

std::uint16_t GaugePage::gaugeItem(int gauge) const {
    const GaugeControls& controls = gauges_[static_cast<std::size_t>(gauge)];
    if (controls.mode < 0) return controls.item;
    return mode(controls.mode) == 1 ? controls.item : controls.itemModeOff;
}

bool GaugePage::readGaugeLimits(int gauge) {
    const GaugeControls& controls = gauges_[static_cast<std::size_t>(gauge)];
    std::array<int, kLimitCapacity> minimums{};
    std::array<int, kLimitCapacity> maximums{};
    const int result = services().library.GetAnalogDisplayLimits(controls.selector, gaugeItem(gauge), minimums.data(),
                                                                 maximums.data(), kLimitCapacity);
    // A read that gives nothing leaves the earlier limits, labels and slider range in place.
    if (result <= 0) return false;
    const GaugeLimits read{minimums[0], maximums[0]};
    limits_[static_cast<std::size_t>(gauge)] = read;
    paint(controls.minLabel, offGrey, number(read.minimum));
    paint(controls.maxLabel, offGrey, number(read.maximum));
    onOwnControls([slider = controls.slider, read](gui::ControlSurface& surface) {
        surface.setSliderRange(slider, read.minimum, read.maximum);
    });
    return true;
}

// Sends the value as it is; the callers here have already checked it or clamped it to the limits.
void GaugePage::sendGaugeValue(int gauge, int value) {
    const GaugeControls& controls = gauges_[static_cast<std::size_t>(gauge)];
    services().library.SetAnalogDisplaySegment(controls.selector, gaugeItem(gauge), 0, value);
    sentValues_[static_cast<std::size_t>(gauge)][gaugeItem(gauge)] = value;
    paint(controls.valueBox, offGrey, number(value));
}

void GaugePage::showSentValue(int gauge) {
    const GaugeControls& controls = gauges_[static_cast<std::size_t>(gauge)];
    const auto& sent = sentValues_[static_cast<std::size_t>(gauge)];
    const auto found = sent.find(gaugeItem(gauge));
    // Nothing was sent to this item yet: the box goes blank and the slider stays where it is.
    if (found == sent.end()) {
        paint(controls.valueBox, offGrey, "");
        return;
    }
    paint(controls.valueBox, offGrey, number(found->second));
    // The position comes from the limits held now, so those of the newly chosen item must be read
    // before this call.
    const GaugeLimits held = limits(gauge);
    if (!held.known()) return;
    onOwnControls([slider = controls.slider, position = mirrored(held, found->second)](gui::ControlSurface& surface) {
        surface.setSliderPosition(slider, position);
    });
}

void GaugePage::sliderReleased(int gauge) {
    const GaugeLimits& held = limits(gauge);
    if (!held.known() || !window()) return;
    const int position = window()->sliderPosition(gauges_[static_cast<std::size_t>(gauge)].slider);
    sendGaugeValue(gauge, mirrored(held, position));
}

void GaugePage::setTypedValue(int gauge) {
    const GaugeControls& controls = gauges_[static_cast<std::size_t>(gauge)];
    std::string typed;
    getEditLine(controls.edit, typed, kTypedLength + 1);
    // Text that is no number counts as 0 and is then checked against the limits like any other
    // value.
    const long long value = std::clamp<long long>(typedInteger(typed), INT_MIN, INT_MAX);
    const GaugeLimits held = limits(gauge);
    if (!held.known()) return;
    // A refused value is not recorded, and the slider does not move.
    if (value > held.maximum || value < held.minimum) {
        paint(controls.valueBox, red, "ERROR");
        return;
    }
    sendGaugeValue(gauge, static_cast<int>(value));
    onOwnControls([slider = controls.slider, position = mirrored(held, value)](gui::ControlSurface& surface) {
        surface.setSliderPosition(slider, position);
    });
}

// A slider the resource lacks is never drawn, so its gauge is not read.
void GaugePage::refreshFromDevices() {
    for (std::size_t gauge = 0; gauge < gauges_.size(); ++gauge) {
        if (hasControl(gauges_[gauge].slider)) readOnDraw(static_cast<int>(gauge));
    }
}

void GaugePage::addHandlers(gui::MessageMap& messages) {
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
        // Copied into each handler, because the loop's own counter is gone by the time a handler
        // runs.
        const int gauge = static_cast<int>(i);
        messages.on(gauges_[i].slider, gui::ControlEvent::SliderReleased,
                    [this, gauge](const gui::Notification&) { sliderReleased(gauge); });
        messages.on(gauges_[i].button, gui::ControlEvent::Clicked,
                    [this, gauge](const gui::Notification&) { setTypedValue(gauge); });
    }
}

}  // namespace axo::testgui
