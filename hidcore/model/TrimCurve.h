#pragma once
// The response curve of a trim wheel: a table that maps a wheel position (a
// raw converter value, 0 to n) to a response between 0 and 1. The curve is a
// symmetric power curve around a flat null zone of 0.5 in the middle; the
// device reports its size, exponent and null zone.

#include <vector>

namespace axo {

class TrimCurve {
public:
    static constexpr int kBuilt = 0;
    static constexpr int kNoMemory = -1;
    static constexpr int kAlreadyBuilt = -2;
    static constexpr int kBadNullZone = -3;

    TrimCurve() = default;
    virtual ~TrimCurve() = default;

    // Builds the table of n + 1 entries once. kBuilt; kAlreadyBuilt (the
    // table is unchanged); kBadNullZone when the null zone leaves no curve on
    // either side of it (n or more; also an n below 1); kNoMemory. A rejected
    // build leaves the curve unbuilt.
    int build(int n, int exponent, int nullZone);

    bool isBuilt() const { return !table_.empty(); }
    int size() const { return n_; }  // the index of the last entry; 0 until built

    // The entry at position clamped into 0..n; 0.0 while unbuilt.
    float valueAt(int position) const;

private:
    std::vector<float> table_;
    int n_ = 0;
};

}  // namespace axo
