#pragma once
// The throttle-quadrant pass: once per flight-loop pass the six quadrant
// levers are read and written to the per-engine simulator datarefs of the
// engines their masks name (throttle, beta and reverse on turboprops,
// reverse thrust on jets, prop speed with feathering, mixture with cut-off,
// carb heat) or to one single control each (spoiler, flaps, ...). What a
// pass changed is written back at its end, in a fixed order; the rest is
// not written. Main thread only.

#include "simplugin/binding/SimData.h"
#include "simplugin/levers/AdjustmentCurve.h"
#include "simplugin/levers/AnalogControlGetter.h"
#include "simplugin/levers/LeverAssignment.h"

#include <array>
#include <cstdint>
#include <memory>

namespace axo {

class ConfigurationFile;

// The single controls, in the order the pass writes them.
enum class LeverControl : std::uint8_t {
    Speedbrake,
    WingSweep,
    ThrustVector,
    Dihedral,
    Incidence,
    ManualOverride,
    Flaps,
};
inline constexpr int kLeverControls = 7;

// The datarefs of the pass, bound by the plug-in's start.
struct EngineLeverBindings {
    SimDataFloatArray* throttleRatio;
    SimDataIntArray* propMode;
    SimDataFloatArray* propSpeed;
    SimDataFloatArray* mixtureRatio;
    std::array<SimDataFloat*, kLeverControls> controls;  // by LeverControl
    SimDataFloatArray* carbHeatRatio;
    SimDataFloat* throttleCopy;     // published
    SimDataFloat* minimumGovernor;  // read only when a prop lever needs it
    SimDataFloat* redline;
};

// Their names, in the order of the pass's writes, then the published copy
// and the two prop speeds it reads.
namespace lever_datarefs {
inline constexpr const char* kThrottleRatio = "sim/cockpit2/engine/actuators/throttle_ratio";
inline constexpr const char* kPropMode = "sim/cockpit2/engine/actuators/prop_mode";
inline constexpr const char* kPropSpeed = "sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec";
inline constexpr const char* kMixtureRatio = "sim/cockpit2/engine/actuators/mixture_ratio";
inline constexpr std::array<const char*, kLeverControls> kControls = {
    "sim/cockpit2/controls/speedbrake_ratio",   "sim/cockpit2/controls/wingsweep_ratio",
    "sim/cockpit2/controls/thrust_vector_ratio", "sim/cockpit2/controls/dihedral_ratio",
    "sim/cockpit2/controls/incidence_ratio",    "AXO/cockpit/controls/manual_override",
    "sim/cockpit2/controls/flap_ratio",
};
inline constexpr const char* kCarbHeatRatio = "sim/cockpit2/engine/actuators/carb_heat_ratio";
inline constexpr const char* kThrottleCopy = "AXO/cockpit/controls/XPlane_throttle_copy";
inline constexpr const char* kMinimumGovernor = "sim/aircraft/controls/acf_RSC_mingov_prp";
inline constexpr const char* kRedline = "sim/aircraft/controls/acf_RSC_redline_prp";
}  // namespace lever_datarefs

class EngineLevers {
public:
    // `config` gives the response curves; it may be null (no curves).
    EngineLevers(AnalogControlGetter& analog, const LeverAssignment& assignment, const EngineLeverBindings& bindings,
                 const ConfigurationFile* config);
    ~EngineLevers();
    EngineLevers(const EngineLevers&) = delete;
    EngineLevers& operator=(const EngineLevers&) = delete;

    // One pass; `refreshCounter` above 0 makes it a forced refresh.
    void updateEngineLevers(int refreshCounter);

    // Per engine: 1 while its throttle lever was last in the lowest tenth on
    // a jet; 1 while the throttle lever may write the engine's throttle.
    std::uint8_t jetReverseZone(int engine) const { return jetReverseZone_[static_cast<std::size_t>(engine)]; }
    std::uint8_t throttleActive(int engine) const { return throttleActive_[static_cast<std::size_t>(engine)]; }

private:
    struct Lever;
    template <class T, class Binding> struct EngineArray;
    struct PassValues;

    void beginRefresh(PassValues& pass);
    void processLever(int position, int refreshCounter, PassValues& pass);
    void adjust(int code, const char* element, Lever& lever);
    void throttle(const Lever& lever, PassValues& pass);
    void prop(const Lever& lever, PassValues& pass);
    void mixture(const Lever& lever, PassValues& pass);
    void flaps(const Lever& lever, PassValues& pass);
    void reverser(const Lever& lever, PassValues& pass);
    void writeBack(PassValues& pass);

    AnalogControlGetter& analog_;
    const LeverAssignment& assignment_;
    const EngineLeverBindings bindings_;
    const ConfigurationFile* const config_;

    std::array<std::unique_ptr<AdjustmentCurve>, kLeverFunctionCount> curves_;
    std::array<bool, kLeverFunctionCount> curveAllowed_{};
    std::array<std::uint8_t, kLeverEngines> jetReverseZone_{};
    // No engine is in reverse at load, so every throttle lever may write.
    std::array<std::uint8_t, kLeverEngines> throttleActive_ = {1, 1, 1, 1, 1, 1, 1, 1};
    std::uint16_t lastFlap_ = 0;
    bool firstPass_ = true;
};

}  // namespace axo
