/*
 * Logs each noted text, then routes it to the calling thread's innermost catch or, without one, to
 * a mutex-guarded list shared by the process.
 */
#include "hidcore/device/UnansweredFullReports.h"

#include <mutex>
#include <utility>

#include "hidcore/base/AXODebug.h"

namespace axo {

namespace {

struct Unanswered {
    std::mutex mutex;
    std::vector<std::string> noted;
};

Unanswered& unanswered() {
    static Unanswered instance;
    return instance;
}

thread_local UnansweredFullReportCatch* threadCatch = nullptr;

}  // namespace

// Catches nest through previous_, so they must end in reverse order, on the thread that made them.
UnansweredFullReportCatch::UnansweredFullReportCatch() : previous_(threadCatch) { threadCatch = this; }

UnansweredFullReportCatch::~UnansweredFullReportCatch() { threadCatch = previous_; }

void noteUnansweredFullReport(const std::string& text) {
    debugMessage("getFullReport: %s", text.c_str());
    if (threadCatch) {
        // Replaces an earlier text; no lock is needed, as threadCatch is this thread's own.
        threadCatch->text_ = text;
        return;
    }
    Unanswered& state = unanswered();
    std::lock_guard lock(state.mutex);
    if (state.noted.size() < kUnansweredFullReportLimit) state.noted.push_back(text);
}

std::vector<std::string> takeUnansweredFullReports() {
    Unanswered& state = unanswered();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.noted, {});
}

}  // namespace axo
