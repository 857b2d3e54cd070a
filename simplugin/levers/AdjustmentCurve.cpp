/*
 * Keeps integer points sorted by x, interpolates between them, and builds such a curve from
 * percent settings. init must succeed before addPoint, and evaluate needs two accepted points. The
 * loader ignores refusals by addPoint, so a loaded curve can hold fewer points than RangeCount,
 * even too few to evaluate.
 */
#include "simplugin/levers/AdjustmentCurve.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace axo {

int AdjustmentCurve::init(int capacity) {
    if (capacity <= 0) return kBadCapacity;
    if (xs_) return kAlreadyInitialised;
    // Both arrays are allocated into locals first, so a failure leaves the curve uninitialised and
    // init can be tried again.
    std::unique_ptr<int[]> xs(new (std::nothrow) int[static_cast<std::size_t>(capacity)]);
    std::unique_ptr<int[]> ys(new (std::nothrow) int[static_cast<std::size_t>(capacity)]);
    if (!xs || !ys) return kOutOfMemory;
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    capacity_ = capacity;
    count_ = 0;
    return 0;
}

int AdjustmentCurve::addPoint(int x, int y) {
    if (!xs_ || count_ >= capacity_) return kNotInitialised;
    int at = 0;
    while (at < count_ && xs_[at] < x) ++at;
    if (at < count_ && xs_[at] == x) return kRefused;
    if (count_ == 1) {
        // The second point fixes the direction whichever side it lands on; equal y values count as
        // descending.
        ascending_ = at == 1 ? y > ys_[0] : ys_[0] > y;
    } else if (count_ > 1) {
        const bool fits = at == 0 ? (ascending_ ? y <= ys_[0] : y > ys_[0])
                                  : (ascending_ ? y > ys_[at - 1] : y <= ys_[at - 1]);
        if (!fits) return kRefused;
    }
    // Shifting from the end down keeps each value from being overwritten before it is moved.
    for (int i = count_; i > at; --i) {
        xs_[i] = xs_[i - 1];
        ys_[i] = ys_[i - 1];
    }
    xs_[at] = x;
    ys_[at] = y;
    ++count_;
    return 0;
}

int AdjustmentCurve::evaluate(int x, int& y) const {
    if (count_ < 2) return kNotInitialised;
    if (x < xs_[0]) return kBelowFirst;
    if (x > xs_[count_ - 1]) return kAboveLast;
    // The range checks above guarantee that this stops; x equal to the first point uses the first
    // segment.
    int i = 1;
    while (x > xs_[i]) ++i;
    const double dx = static_cast<double>(x) - xs_[i - 1];
    const double width = static_cast<double>(xs_[i]) - xs_[i - 1];
    const double rise = static_cast<double>(ys_[i]) - ys_[i - 1];
    // Adding 0.5 before truncating rounds non-negative results: 33 between (20, 200) and (40, 300)
    // gives 265.5, so 265.
    y = static_cast<int>(std::trunc(dx / width * rise + ys_[i - 1] + 0.5));
    return 0;
}

void AdjustmentCurve::release() {
    xs_.reset();
    ys_.reset();
    capacity_ = 0;
    count_ = 0;
    ascending_ = 0;
}

namespace {

// Lever positions are 16-bit; a percent far outside 0-100 (or not a number)
// cannot name one, and converting it to int unchecked would be undefined.
bool leverPoint(int minimum, int span, double percent, int& point) {
    const double at = minimum + std::trunc(span * percent / 100.0 + 0.5);
    // The finite test is needed because a NaN would pass both range comparisons.
    if (!std::isfinite(at) || at < 0 || at > 0xFFFF) return false;
    point = static_cast<int>(at);
    return true;
}

}  // namespace

std::unique_ptr<AdjustmentCurve> loadAdjustmentCurve(const ConfigurationFile* config, const char* element,
                                                     int minimum, int maximum) {
    int points = 0;
    if (!config || !config->getInt(element, "RangeCount", points)) return nullptr;
    if (points < kMinCurvePoints || points > kMaxCurvePoints) {
        debugMessage("%s RangeCount %d is outside %d to %d: no curve.\n", element, points, kMinCurvePoints,
                     kMaxCurvePoints);
        return nullptr;
    }
    // Both ends are counted, so 100 to 1099 spans 1000 and 50 percent lands on 100 + 500 = 600.
    const int span = maximum - minimum + 1;
    if (span <= 0) return nullptr;
    auto curve = std::make_unique<AdjustmentCurve>();
    if (curve->init(points) != 0) return nullptr;
    for (int i = 1; i <= points; ++i) {
        char in[32], out[32];
        std::snprintf(in, sizeof in, "Range%dInPercent", i);
        std::snprintf(out, sizeof out, "Range%dOutPercent", i);
        double inPercent = 0, outPercent = 0;
        if (!config->getDouble(element, in, inPercent) || !config->getDouble(element, out, outPercent))
            return nullptr;
        int x = 0, y = 0;
        if (leverPoint(minimum, span, inPercent, x) && leverPoint(minimum, span, outPercent, y))
            curve->addPoint(x, y);
    }
    return curve;
}

}  // namespace axo
