#include "hidcore/model/TrimCurve.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace axo {

int TrimCurve::build(int n, int exponent, int nullZone) {
    if (isBuilt()) return kAlreadyBuilt;
    // A null zone of n leaves half a position for each slope (h = 0): the
    // curve would divide by zero, so it is refused like a wider one.
    if (n < 1 || nullZone >= n) return kBadNullZone;
    std::vector<float> table;
    try {
        table.resize(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    const double e = (exponent + 10) / 10.0;  // 0 gives a straight line, 3 gives 1.3
    const int h = (n + 1 - std::max(nullZone, 0)) / 2;
    for (int i = 0; n - i >= i; ++i) {
        const int k = std::max(h - i, 0);
        // 0.5 * (k / h)^e rather than (0.5 / h^e) * k^e: the same value, but
        // a large device exponent cannot overflow it into inf * 0.
        double v = 0.5 * std::pow(static_cast<double>(k) / h, e);
        if (!std::isfinite(v)) v = 0.5;
        v = std::clamp(v, 0.0, 0.5);
        table[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - v);
        table[static_cast<std::size_t>(n - i)] = static_cast<float>(0.5 + v);
    }
    table_ = std::move(table);
    n_ = n;
    return kBuilt;
}

float TrimCurve::valueAt(int position) const {
    if (!isBuilt()) return 0.0f;
    return table_[static_cast<std::size_t>(std::clamp(position, 0, n_))];
}

}  // namespace axo
