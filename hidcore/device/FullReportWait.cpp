/*
 * Keeps one wait's state under a mutex and settles it once. begin clears the former end and opens
 * the wait; complete, deviceGone, abandon and a failed write then go through finish, which keeps
 * the first end and wakes await. await closes the wait, so an end that comes later changes nothing
 * until the next begin.
 */
#include "hidcore/device/FullReportWait.h"

#include <algorithm>
#include <chrono>

#include "hidcore/device/HidDevice.h"

namespace axo {

void FullReportWait::begin(int answerMs, FullReportAnswer kind) {
    std::lock_guard lock(mutex_);
    waiting_ = true;
    kind_ = kind;
    requestWritten_ = false;
    end_.reset();
    answerBy_.reset();
    if (answerMs >= 0) answerBy_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMs);
    // Comes last because finish ignores an end while waiting_ is false or end_ is set. abandoned_
    // is not reset here, so later waits end at this line too.
    if (abandoned_) finish(FullReportEnd::kAbandoned);
}

FullReportAnswer FullReportWait::answering() {
    std::lock_guard lock(mutex_);
    const bool answers = waiting_ && !end_ && (!answerBy_ || std::chrono::steady_clock::now() < *answerBy_);
    return answers ? kind_ : FullReportAnswer::kNone;
}

void FullReportWait::complete() {
    std::lock_guard lock(mutex_);
    finish(FullReportEnd::kCompleted);
}

void FullReportWait::deviceGone() {
    std::lock_guard lock(mutex_);
    finish(FullReportEnd::kDeviceGone);
}

void FullReportWait::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    finish(FullReportEnd::kAbandoned);
}

void FullReportWait::writeOutcome(const OutputReport& report, bool written) {
    std::lock_guard lock(mutex_);
    if (!waiting_ || requestWritten_) return;
    if (!written) return finish(FullReportEnd::kUnwritten);
    if (isFullReportRequest(report)) requestWritten_ = true;
}

FullReportEnd FullReportWait::await(int milliseconds) {
    std::unique_lock lock(mutex_);
    const auto ended = [this] { return end_.has_value(); };
    if (milliseconds < 0) {
        // The predicate reads end_, so an end recorded before await was called is seen without a
        // notification.
        ended_.wait(lock, ended);
    } else if (!ended_.wait_for(lock, std::chrono::milliseconds(milliseconds), ended)) {
        end_ = FullReportEnd::kTimedOut;
    }
    waiting_ = false;
    return *end_;
}

void FullReportWait::finish(FullReportEnd end) {
    if (!waiting_ || end_) return;
    end_ = end;
    ended_.notify_all();
}

bool isFullReportRequest(const OutputReport& report) {
    const HidCommand request = metadataCommand(METADATA_FULL_REPORT);
    return report[0] == kCommandReportId && std::equal(request.bytes.begin(), request.bytes.end(), report.begin() + 1);
}

}  // namespace axo
