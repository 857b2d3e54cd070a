/*
 * Turns lever readings into throttle, propeller, mixture, carburettor heat and single-control
 * values. Each pass gathers its results in a PassValues, lets the levers change it in position
 * order, and writes the touched values back at the end; throttleCopy alone is written at once.
 * Between passes the object keeps the response curves, the last accepted flap reading and two
 * flags per engine. Through those flags a jet's throttle lever permits reverse, and its reverser
 * lever suspends the throttle lever.
 */
#include "simplugin/levers/EngineLevers.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/levers/LeverScaling.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace axo {

// One lever's reading, its minimum below its maximum.
struct EngineLevers::Lever {
    // The lever function code, which also indexes the stored response curves.
    int code;
    // Signed 32-bit fields let differences go negative and hold the scaled products: 65535 x 1500
    // is about 98 million.
    std::int32_t value, minimum, maximum, detent;
    // Bit k set means the lever drives engine k; a mask without engine bits makes the handlers'
    // per-engine loops do nothing.
    std::uint32_t mask;

    std::int32_t range() const { return maximum - minimum; }
    // trunc((v - minimum) x 1000 / range) / 1000.
    double normalised(std::int32_t v) const { return leverQuotient((v - minimum) * 1000, range()) / 1000.0; }
    // 1 - trunc((v - minimum) x 1500 / range) / 1500.
    double inverted1500() const { return 1.0 - leverQuotient((value - minimum) * 1500, range()) / 1500.0; }
    template <class F> void forEachEngine(F f) const {
        for (int k = 0; k < kLeverEngines; ++k)
            if (mask & (1u << k)) f(k);
    }
};

// A per-engine dataref as the pass sees it: read whole the first time the
// pass needs it, written back whole when the pass changed an element.
template <class T, class Binding>
struct EngineLevers::EngineArray {
    Binding* binding;
    std::array<T, kLeverEngines> values{};
    // Keeps a later load from overwriting elements the pass has already changed.
    bool loaded = false;
    bool touched = false;

    // Sees changes made earlier in the same pass, not just what the dataref held.
    T at(int engine) {
        load();
        return values[static_cast<std::size_t>(engine)];
    }
    void set(int engine, T value) {
        // The array is written back whole, so the other engines' current values must be in it
        // before one element changes.
        load();
        values[static_cast<std::size_t>(engine)] = value;
        touched = true;
    }
    void fill(T value) {
        // Every element is replaced, so reading the dataref first would be wasted.
        values.fill(value);
        loaded = touched = true;
    }
    void load() {
        if (loaded) return;
        loaded = true;
        if constexpr (std::is_same_v<T, float>) {
            // The copy takes kLeverEngines elements, so the binding's array must hold at least
            // that many.
            const float* current = binding->getFloatArray();
            std::copy_n(current, kLeverEngines, values.begin());
        } else {
            const std::int32_t* current = binding->getIntArray();
            std::copy_n(current, kLeverEngines, values.begin());
        }
    }
    void writeBack() {
        // An array that was only read is not written.
        if (!touched) return;
        if constexpr (std::is_same_v<T, float>) binding->setFloatArray(values.data(), kLeverEngines);
        else binding->setIntArray(values.data(), kLeverEngines);
    }
};

// Lives for one pass only, so the next pass reads the datarefs afresh.
struct EngineLevers::PassValues {
    explicit PassValues(const EngineLeverBindings& b)
        : throttle{b.throttleRatio}, propMode{b.propMode}, propSpeed{b.propSpeed}, mixture{b.mixtureRatio},
          carbHeat{b.carbHeatRatio} {}

    EngineArray<float, SimDataFloatArray> throttle;
    EngineArray<std::int32_t, SimDataIntArray> propMode;
    EngineArray<float, SimDataFloatArray> propSpeed;
    EngineArray<float, SimDataFloatArray> mixture;
    EngineArray<float, SimDataFloatArray> carbHeat;
    std::array<float, kLeverControls> controls{};
    std::array<bool, kLeverControls> controlTouched{};
    // The governor limits are read at most once a pass, and only when a propeller lever is
    // processed.
    bool governorRead = false;
    float minimumGovernor = 0, redline = 0;

    // When two levers drive the same control, the one processed later wins.
    void setControl(LeverControl control, double value) {
        controls[static_cast<std::size_t>(control)] = static_cast<float>(value);
        controlTouched[static_cast<std::size_t>(control)] = true;
    }
};

namespace {

constexpr std::int32_t kPropModeFeathered = 0;
constexpr std::int32_t kPropModeNormal = 1;
constexpr std::int32_t kPropModeReverse = 3;

// The control a single-control kind writes, with the value it takes.
struct SingleControl {
    LeverKind kind;
    LeverControl control;
};
// These controls run backwards: a reading at minimum gives 1 and at maximum 0. A kind that reaches
// the default case in processLever but has no entry here writes nothing.
constexpr std::array<SingleControl, 5> kInvertedControls = {{
    {LeverKind::Spoiler, LeverControl::Speedbrake},
    {LeverKind::WingSweep, LeverControl::WingSweep},
    {LeverKind::ThrustVector, LeverControl::ThrustVector},
    {LeverKind::Dihedral, LeverControl::Dihedral},
    {LeverKind::Incidence, LeverControl::Incidence},
}};

}  // namespace

EngineLevers::EngineLevers(AnalogControlGetter& analog, const LeverAssignment& assignment,
                           const EngineLeverBindings& bindings, const ConfigurationFile* config)
    : analog_(analog), assignment_(assignment), bindings_(bindings), config_(config) {}

EngineLevers::~EngineLevers() = default;

void EngineLevers::updateEngineLevers(int refreshCounter) {
    if (firstPass_) {
        // Dropping the curves and allowing each code again makes the first pass take its curves
        // from the configuration.
        for (auto& curve : curves_) curve.reset();
        curveAllowed_.fill(true);
        firstPass_ = false;
    }
    PassValues pass(bindings_);
    // This must run before the levers, which may then replace the flags and mixture values it
    // sets.
    if (refreshCounter > 0) beginRefresh(pass);
    for (int position = 1; position <= kLeverPositions; ++position) processLever(position, refreshCounter, pass);
    writeBack(pass);
}

void EngineLevers::beginRefresh(PassValues& pass) {
    // Until a throttle lever reports otherwise, every engine may enter reverse and obeys its
    // throttle lever.
    jetReverseZone_.fill(1);
    throttleActive_.fill(1);
    if (assignment_.aircraftType() != kAircraftJet) return;
    for (int position = 1; position <= kLeverPositions; ++position)
        if (leverFunction(assignment_.function(position)).kind == LeverKind::Mixture) return;
    pass.mixture.fill(1.0f);  // a jet without mixture levers runs at full mixture
}

void EngineLevers::processLever(int position, int refreshCounter, PassValues& pass) {
    const int code = assignment_.function(position);
    if (code == kLeverUnassigned) return;
    std::uint16_t value = 0, format = 0, minimum = 0, maximum = 0, centre1 = 0, centre2 = 0;
    // Positions count from 1 here, while the selector counts from 0.
    const int result = analog_.getAnalogControl(static_cast<std::uint8_t>(position - 1), CONTROLS_THROTTLE_QUADRANT,
                                                value, format, minimum, maximum, centre1, centre2);
    // Equal limits would make the range a zero divisor: 0 and 0 become 0 and 1, 500 and 500 become
    // 499 and 500.
    if (minimum >= maximum) {
        if (minimum == 0) maximum = 1;
        else minimum = static_cast<std::uint16_t>(maximum - 1);
    }
    // A changed reading is always used, an unchanged one only during a refresh, and an absent item
    // never.
    if (result != 2 && !(refreshCounter > 0 && result != 0)) return;
    // The first centre value serves as the lever's detent.
    Lever lever{code, value, minimum, maximum, centre1, assignment_.mask(position)};
    switch (leverFunction(code).kind) {
        case LeverKind::Throttle: return throttle(lever, pass);
        case LeverKind::Prop: return prop(lever, pass);
        case LeverKind::Mixture: return mixture(lever, pass);
        case LeverKind::CarbHeat: {
            const double heat = 1.0 - lever.normalised(lever.value);
            return lever.forEachEngine([&](int k) { pass.carbHeat.set(k, static_cast<float>(heat)); });
        }
        case LeverKind::ManualOverride:
            // The result is signed around the detent. With the detent at 500 and the maximum at
            // 1000, 750 gives 0.5 and 250 gives -0.5.
            return pass.setControl(LeverControl::ManualOverride,
                                   leverQuotient((lever.value - lever.detent) * 1500, lever.maximum - lever.detent) /
                                       1500.0);
        case LeverKind::Flaps: return flaps(lever, pass);
        case LeverKind::Reverser: return reverser(lever, pass);
        case LeverKind::None: return;
        default:
            for (const SingleControl& single : kInvertedControls)
                if (single.kind == leverFunction(code).kind) pass.setControl(single.control, lever.inverted1500());
            return;
    }
}

// The configured response curve of the code, built on first need for this
// lever's calibrated range; a value outside the curve stays as it is.
void EngineLevers::adjust(int code, const char* element, Lever& lever) {
    // Curves are kept per function code, so the first lever of a code to get here supplies the
    // calibration.
    auto& curve = curves_[static_cast<std::size_t>(code)];
    if (!curve && curveAllowed_[static_cast<std::size_t>(code)]) {
        curve = loadAdjustmentCurve(config_, element, lever.minimum, lever.maximum);
        // Remembering the failure keeps the settings from being searched, and a bad RangeCount
        // from being logged, on every reading.
        if (!curve) curveAllowed_[static_cast<std::size_t>(code)] = false;
    }
    int adjusted = 0;
    if (curve && curve->evaluate(lever.value, adjusted) == 0) lever.value = adjusted;
}

void EngineLevers::throttle(const Lever& reading, PassValues& pass) {
    Lever lever = reading;
    adjust(lever.code, "ThrottleAdjustment", lever);
    const int type = assignment_.aircraftType();
    double ratio = 0;
    std::uint8_t reverseZone = 0;
    std::int32_t mode = kPropModeNormal;
    if (type != kAircraftTurboprop) {
        ratio = lever.normalised(lever.value);
        // On a jet the lowest tenth of the travel permits reverse: with 0 to 1000, readings up to
        // 100.
        if (type == kAircraftJet) reverseZone = lever.value - lever.minimum <= lever.range() / 10;
    } else {
        // The beta range lies around the detent: idle above it, reverse below.
        const std::int32_t travel = lever.range() + 1;
        const std::int32_t beta = travel * 5 / 100;
        // For 0 to 999 with the detent at 300, travel is 1000, upper 310 and lower 250. A reading
        // of 655 gives ratio 0.5, 251 to 310 give idle, and 125 gives reverse at 0.5. Capping
        // upper at maximum - 1 keeps the forward divisor at least 1.
        const std::int32_t upper = std::min(lever.detent + travel / 100, lever.maximum - 1);
        const std::int32_t lower = lever.detent > beta ? lever.detent - beta : lever.minimum + 1;
        if (lever.value > upper) {
            ratio = leverQuotient((lever.value - upper) * 1000, lever.maximum - upper) / 1000.0;
        } else if (lever.value <= lower) {
            mode = kPropModeReverse;
            ratio = 1.0 - leverQuotient((lever.value - lever.minimum) * 1000, lower - lever.minimum) / 1000.0;
        }
    }
    lever.forEachEngine([&](int k) {
        // An engine held by its reverser is skipped entirely. Its reverse-zone flag therefore
        // stays set, and the reverser can go on adjusting the thrust.
        if (!throttleActive_[static_cast<std::size_t>(k)]) return;
        pass.throttle.set(k, static_cast<float>(ratio));
        bindings_.throttleCopy->setFloat(static_cast<float>(ratio));
        jetReverseZone_[static_cast<std::size_t>(k)] = reverseZone;
        if (type == kAircraftTurboprop) pass.propMode.set(k, mode);
    });
}

void EngineLevers::prop(const Lever& reading, PassValues& pass) {
    Lever lever = reading;
    adjust(lever.code, "PropAdjustment", lever);
    if (!pass.governorRead) {
        pass.minimumGovernor = bindings_.minimumGovernor->getFloat();
        pass.redline = bindings_.redline->getFloat();
        pass.governorRead = true;
    }
    // With 0 to 999 the feather limit is 101; on a turboprop with the detent at 300 it is 200.
    const std::int32_t tenth = (lever.range() + 1) / 10;
    std::int32_t feather = lever.minimum + tenth + 1;
    if (assignment_.aircraftType() == kAircraftTurboprop)
        feather = lever.detent > tenth ? lever.detent - tenth : lever.minimum + 1;
    float speed = pass.minimumGovernor;
    if (lever.value > feather) {
        // The speed runs linearly between the governor limits: halfway along the range, with
        // limits of 100 and 300, it is 200. At or below the feather limit it stays at the minimum.
        const std::int32_t perMille = leverQuotient((lever.value - lever.minimum) * 1000, lever.range());
        speed = static_cast<float>(perMille * (pass.redline - pass.minimumGovernor) / 1000.0 + pass.minimumGovernor);
    } else {
        lever.forEachEngine([&](int k) { pass.propMode.set(k, kPropModeFeathered); });
    }
    lever.forEachEngine([&](int k) { pass.propSpeed.set(k, speed); });
}

void EngineLevers::mixture(const Lever& reading, PassValues& pass) {
    Lever lever = reading;
    adjust(lever.code, "MixtureAdjustment", lever);
    double ratio = lever.normalised(lever.value);
    if (assignment_.aircraftType() == kAircraftTurboprop) {
        // With a detent of 300, readings up to 200 cut the mixture to 0. Above that the ratio is
        // still measured from the minimum, so it does not restart at 0.
        const std::int32_t cutOff = lever.detent > 100 ? lever.detent - 100 : lever.minimum + 1;
        if (lever.value <= cutOff) ratio = 0;
    }
    lever.forEachEngine([&](int k) { pass.mixture.set(k, static_cast<float>(ratio)); });
}

// Readings within 5 counts of the last accepted one keep it, so a resting
// flap lever does not jitter.
void EngineLevers::flaps(const Lever& lever, PassValues& pass) {
    // After 500 has been accepted, 505 still counts as 500 and 506 replaces it. The comparison is
    // with the accepted value, so slow movement adds up until it passes the limit.
    if (std::abs(lever.value - lastFlap_) > 5) lastFlap_ = static_cast<std::uint16_t>(lever.value);
    pass.setControl(LeverControl::Flaps, 1.0 - lever.normalised(lastFlap_));
}

void EngineLevers::reverser(const Lever& lever, PassValues& pass) {
    if (assignment_.aircraftType() != kAircraftJet) return;
    const double ratio = 1.0 - lever.normalised(lever.value);
    // The lever rests at its maximum and engages once it is more than a tenth of the range away:
    // with 0 to 1000, 900 is still off and 899 gives a ratio of 0.101.
    if (lever.maximum - lever.value > lever.range() / 10) {
        lever.forEachEngine([&](int k) {
            // Reverse needs the engine's throttle lever in its lowest tenth, as its last processed
            // reading left the flag.
            if (!jetReverseZone_[static_cast<std::size_t>(k)]) return;
            pass.propMode.set(k, kPropModeReverse);
            // From here the throttle lever no longer writes this engine's ratio, so the two levers
            // do not compete.
            throttleActive_[static_cast<std::size_t>(k)] = 0;
            pass.throttle.set(k, static_cast<float>(ratio));
        });
    } else {
        lever.forEachEngine([&](int k) {
            // Only engines actually in reverse are returned to normal; another mode, such as
            // feathered, is left alone.
            if (pass.propMode.at(k) != kPropModeReverse) return;
            pass.propMode.set(k, kPropModeNormal);
            throttleActive_[static_cast<std::size_t>(k)] = 1;
        });
    }
}

// Handlers that touched the same array end in a single write here, carrying the last value set for
// each engine.
void EngineLevers::writeBack(PassValues& pass) {
    pass.throttle.writeBack();
    pass.propMode.writeBack();
    pass.propSpeed.writeBack();
    pass.mixture.writeBack();
    for (int c = 0; c < kLeverControls; ++c)
        if (pass.controlTouched[static_cast<std::size_t>(c)])
            bindings_.controls[static_cast<std::size_t>(c)]->setFloat(pass.controls[static_cast<std::size_t>(c)]);
    pass.carbHeat.writeBack();
}

}  // namespace axo
