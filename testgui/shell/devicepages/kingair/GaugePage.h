#pragma once
// A page of analog gauges, each driven from a vertical slider or from a
// value typed into its edit box, within the limits the device reports for
// it. A gauge knows no limits while both are 0; then it sends nothing.
//
// The slider runs from the maximum at its top (position = minimum) to the
// minimum at its bottom (position = maximum), so position p stands for
// maximum + minimum - p. Limits are read when the page is shown and when a
// device is added to it (a paint never waits on the library).

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "testgui/shell/devicepages/base/ConstructedPage.h"

namespace axo::testgui {

// The fixed properties of one gauge. A gauge whose item a mode byte of the
// page chooses has mode >= 0: item while that byte is 1, itemModeOff while 0.
struct GaugeControls {
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    int slider = 0;
    int button = 0;  // "Set Value"
    int edit = 0;
    int valueBox = 0;
    int minLabel = 0;
    int maxLabel = 0;
    int mode = -1;
    std::uint16_t itemModeOff = 0;
};

// A gauge's place on one resource: which gauge, under which caption.
struct GaugePlace {
    int gauge;
    const char* caption;
};

struct GaugeLimits {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool known() const { return minimum != 0 || maximum != 0; }
};

// The controls of the placed gauges side by side: the caption over the
// slider, and beside the slider from its top to its bottom the maximum
// label, the value box, the edit, "Set Value" and the minimum label; then
// the extra controls below them, from row kGaugeRows on.
inline constexpr int kGaugeControlCount = 7;
inline constexpr int kGaugeRows = 6;

template <std::size_t Places, std::size_t Extras>
constexpr std::array<gui::ControlSpec, Places * kGaugeControlCount + Extras> gaugePanel(
    std::span<const GaugeControls> gauges, const std::array<GaugePlace, Places>& places,
    const std::array<gui::ControlSpec, Extras>& extras) {
    using gui::ControlKind;
    std::array<gui::ControlSpec, Places * kGaugeControlCount + Extras> controls{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < Places; ++i) {
        const GaugeControls& gauge = gauges[static_cast<std::size_t>(places[i].gauge)];
        const int column = static_cast<int>(i) * 2;
        controls[at++] = {0, ControlKind::Label, places[i].caption, 0, 0, column, 1, 2};
        controls[at++] = {gauge.slider, ControlKind::VerticalSlider, "", 0, 1, column, 5, 1};
        controls[at++] = {gauge.maxLabel, ControlKind::Lamp, "", 0, 1, column + 1};
        controls[at++] = {gauge.valueBox, ControlKind::Lamp, "", 0, 2, column + 1};
        controls[at++] = {gauge.edit, ControlKind::Edit, "", 0, 3, column + 1};
        controls[at++] = {gauge.button, ControlKind::Button, "Set Value", 0, 4, column + 1};
        controls[at++] = {gauge.minLabel, ControlKind::Lamp, "", 0, 5, column + 1};
    }
    for (const gui::ControlSpec& extra : extras) controls[at++] = extra;
    return controls;
}

class GaugePage : public ConstructedPage {
public:
    GaugePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands,
              std::span<const GaugeControls> gauges);

    // The item the gauge addresses now (a mode byte may choose it).
    std::uint16_t gaugeItem(int gauge) const;
    const GaugeLimits& limits(int gauge) const { return limits_.at(static_cast<std::size_t>(gauge)); }

    // GetAnalogDisplayLimits; when it gives limits they are kept, shown on
    // the labels and set as the slider's range. Whether it gave them.
    bool readGaugeLimits(int gauge);
    // SetAnalogDisplaySegment and the value shown.
    void sendGaugeValue(int gauge, int value);
    void sliderReleased(int gauge);
    void setTypedValue(int gauge);
    // After the gauge's item changed: the value last sent to that item
    // (value box and slider), the value box blank while none was.
    void showSentValue(int gauge);

    void refreshFromDevices() override;

protected:
    void setMode(int mode, std::uint8_t value) { modes_.at(static_cast<std::size_t>(mode)) = value; }
    std::uint8_t mode(int index) const { return modes_.at(static_cast<std::size_t>(index)); }
    void clearLimits();
    // The read that stands for the slider's custom draw.
    virtual void readOnDraw(int gauge) { readGaugeLimits(gauge); }
    void addHandlers(gui::MessageMap& messages) override;

private:
    std::span<const GaugeControls> gauges_;
    std::vector<GaugeLimits> limits_;
    // per gauge: item -> the value last sent to it
    std::vector<std::map<std::uint16_t, int>> sentValues_;
    std::array<std::uint8_t, 3> modes_{};
};

}  // namespace axo::testgui
