#pragma once
// A device's queued output reports, oldest first: a ring of fixed room under
// a lock of its own, shared by the threads that send commands and the
// device's writer. Queuing a command allocates nothing, so that a pass that
// sends many commands pays no allocation for them.

#include "hidcore/device/HidRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace axo {

inline constexpr std::size_t kOutputReportSize = 1 + kHidCommandSize;
inline constexpr int kOutputQueueLimit = 250;

using OutputReport = std::array<std::uint8_t, kOutputReportSize>;

class OutputReportQueue {
public:
    // False when kOutputQueueLimit reports are queued.
    bool push(const OutputReport& report);
    // The oldest report into out: false when none is queued.
    bool pop(OutputReport& out);
    int count() const;

private:
    mutable std::mutex mutex_;
    std::array<OutputReport, kOutputQueueLimit> ring_{};
    std::size_t first_ = 0;  // under mutex_, as is count_
    std::size_t count_ = 0;
};

}  // namespace axo
