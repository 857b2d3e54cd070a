#pragma once
// One slot's wait for a full report: it ends with the device's completion
// record, with the device leaving, with a write that fails before the
// request went out, or at its time-out. Shared by the waiting caller (which
// waits without the manager's mutex), the thread that takes the slot's
// records and the device's writer.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "hidcore/device/OutputReportQueue.h"

namespace axo {

// What a slot's records are: live input, the answer to a full report a
// caller awaits, or the answer to one only asked for.
enum class FullReportAnswer { kNone, kAwaited, kAsked };

enum class FullReportEnd {
    kCompleted,   // the completion record came
    kTimedOut,    // the device is there but did not answer in time
    kDeviceGone,  // removed (unplugged, failed, closed) during the wait
    kUnwritten,   // a write failed before the request reached the device
    kAbandoned,   // the program stops waiting for full reports
};

class FullReportWait {
public:
    // Before the request is queued: a new wait, none of its ends yet. After
    // abandon every wait ends at once. The device's records answer it for
    // at most `answerMs` (negative: until an end); `kind` says whether a
    // caller awaits it.
    void begin(int answerMs = -1, FullReportAnswer kind = FullReportAnswer::kAwaited);
    // The kind begun while the device's records are its answer (after
    // begin, before any end, within the answer's bound), else kNone.
    FullReportAnswer answering();
    // The first end after begin counts; those that come without a wait
    // change nothing.
    void complete();
    void deviceGone();
    void abandon();
    // The writer's outcome for one report: a failed write while the request
    // has not gone out ends the wait (the writer tries that report again
    // and again, so the request stays behind it); the request's own write
    // lets later failures be.
    void writeOutcome(const OutputReport& report, bool written);
    // Waits up to `milliseconds` (negative: without limit) for an end.
    FullReportEnd await(int milliseconds);

private:
    void finish(FullReportEnd end);  // under mutex_

    std::mutex mutex_;
    std::condition_variable ended_;
    bool waiting_ = false;
    bool requestWritten_ = false;
    bool abandoned_ = false;
    std::optional<FullReportEnd> end_;
    std::optional<std::chrono::steady_clock::time_point> answerBy_;
    FullReportAnswer kind_ = FullReportAnswer::kNone;
};

// The full-report request as the writer sends it (report id and command).
bool isFullReportRequest(const OutputReport& report);

}  // namespace axo
