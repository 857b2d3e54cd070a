#pragma once
// The last value a lamp, display or actuator took: a value is sent only
// when it differs from that one (the first one always goes), and a value
// the device refused is sent again on the next pass.

#include "simplugin/loop/pass/SentOutput.h"

#include <cstdint>
#include <optional>

namespace axo::plovane {

struct SentValue {
    std::optional<std::int32_t> last;

    // True when `value` must be written (for outputs that are not device
    // commands); it then counts as written.
    bool update(std::int32_t value) {
        if (last == value) return false;
        last = value;
        return true;
    }
    // Sends `value` with `send` (returning the device's send result) when it
    // differs from the last value taken; true when it was sent and taken.
    template <typename Send>
    bool send(std::int32_t value, Send&& send) {
        return sendOnChange(last, std::optional<std::int32_t>(value), std::forward<Send>(send));
    }
};

}  // namespace axo::plovane
