#include "hidcore/names/ControlKinds.h"

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

#include <array>
#include <string_view>

namespace axo {

namespace {

constexpr std::string_view kMomentaryPrefix = "BUTTON_";

// Switches that a pilot holds off rest and that spring back when let go.
constexpr std::uint16_t kSpringLoadedSwitches[] = {
    SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED,  // the priority trim rocker
    SWITCH_PITCH_TRIM,
    SWITCH_AP_TRIM,
    SWITCH_AILERON_TRIM,
    SWITCH_RUDDER_TRIM,
    SWITCH_STARTER,
    SWITCH_MOMENTARY_FUEL_QTY,
    SWITCH_ANN_TEST,
    SWITCH_WING_ANTI_ICE_TEST,
    SWITCH_STALL_WARNING_TEST,
    SWITCH_ENGINE_FIRE_WARN_TEST,
    SWITCH_FUEL_TRANSFER_TEST,
};

constexpr std::size_t kDigitalControls = static_cast<std::size_t>(itemCapacity(CLASS_DIGITAL_CONTROL));

constexpr std::array<ControlKind, kDigitalControls> kKinds = [] {
    std::array<ControlKind, kDigitalControls> kinds{};
#define AXO_CONTROL_KIND(name, id) \
    kinds[id] = std::string_view(#name).starts_with(kMomentaryPrefix) ? ControlKind::kMomentary : ControlKind::kLatching;
    AXO_DIGITAL_CONTROL_IDS(AXO_CONTROL_KIND)
#undef AXO_CONTROL_KIND
    for (std::uint16_t id : kSpringLoadedSwitches) kinds[id] = ControlKind::kMomentary;
    return kinds;
}();

}  // namespace

ControlKind digitalControlKind(std::uint16_t id) {
    return id < kKinds.size() ? kKinds[id] : ControlKind::kLatching;
}

}  // namespace axo
