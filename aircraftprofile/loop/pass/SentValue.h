#pragma once
// The last value sent to a lamp, display or actuator: a value is sent only
// when it differs from the last one sent (the first one always goes).

#include <cstdint>
#include <optional>

namespace axo::plovane {

struct SentValue {
    std::optional<std::int32_t> last;

    // True when `value` must be sent; it then counts as sent.
    bool update(std::int32_t value) {
        if (last == value) return false;
        last = value;
        return true;
    }
};

}  // namespace axo::plovane
