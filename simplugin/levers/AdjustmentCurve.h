#pragma once
// A response curve of integer points, kept sorted by x, that a user can
// configure for the throttle, prop and mixture levers ("ThrottleAdjustment",
// "PropAdjustment", "MixtureAdjustment"), evaluated piecewise-linearly.

#include <cstdint>
#include <memory>

namespace axo {

class ConfigurationFile;

class AdjustmentCurve {
public:
    static constexpr int kNotInitialised = -2;  // also: full, or fewer than 2 points
    static constexpr int kBelowFirst = -3;
    static constexpr int kRefused = -4;
    static constexpr int kAlreadyInitialised = -5;
    static constexpr int kBadCapacity = -6;
    static constexpr int kAboveLast = -7;
    static constexpr int kOutOfMemory = -1;

    AdjustmentCurve() = default;
    ~AdjustmentCurve() { release(); }
    AdjustmentCurve(const AdjustmentCurve&) = delete;
    AdjustmentCurve& operator=(const AdjustmentCurve&) = delete;

    int init(int capacity);
    // Inserts in x order. The y values must keep the direction the first two
    // points set (tested against the left neighbour only). An x that is
    // already present is refused too: a curve is a function of x, and a
    // zero-width segment would divide 0 by 0.
    int addPoint(int x, int y);
    int evaluate(int x, int& y) const;
    void release();

    int count() const { return count_; }
    bool ascending() const { return ascending_ != 0; }

private:
    std::unique_ptr<int[]> xs_;
    std::unique_ptr<int[]> ys_;
    int capacity_ = 0;
    int count_ = 0;
    std::uint8_t ascending_ = 0;
};

// The points a configuration may give a curve; another "RangeCount" gives
// no curve.
inline constexpr int kMinCurvePoints = 2;
inline constexpr int kMaxCurvePoints = 64;

// The curve of `element` for a lever calibrated from `minimum` to `maximum`:
// "RangeCount" points "Range%dInPercent" -> "Range%dOutPercent", percent of
// the travel. Null when the settings are missing, incomplete or out of
// bounds; a point the curve refuses is skipped.
std::unique_ptr<AdjustmentCurve> loadAdjustmentCurve(const ConfigurationFile* config, const char* element,
                                                     int minimum, int maximum);

}  // namespace axo
