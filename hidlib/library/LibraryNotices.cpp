/*
 * Merges notices from several sources into one queue and hands them out one per call. The sources
 * are not pushed into the queue: take() first drains them through collect(), so something noted
 * between two calls appears at the next one. Notices drained together are queued source by source,
 * so their order across sources is that of collect(), not of time.
 */
#include "hidlib/library/LibraryNotices.h"

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/config/Utf8Text.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/device/UnansweredFullReports.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/LibraryLogFile.h"

namespace axo {

namespace {

// Every notice fits VORMEL_NOTICE_SIZE: the core bounds the texts it builds,
// and one that still would not fit keeps its start rather than hold back
// every later notice.
constexpr std::size_t kLongestText = VORMEL_NOTICE_SIZE - 1;
static_assert(kKeptAsideTextLimit <= kLongestText);

std::mutex ownerChangesLock;
std::vector<std::string> ownerChanges;  // under ownerChangesLock

// The exchange leaves an empty list behind, so each text is handed out once.
std::vector<std::string> takeOwnerChanges() {
    std::lock_guard lock(ownerChangesLock);
    return std::exchange(ownerChanges, {});
}

}  // namespace

void noteOwnerChange(std::string text) {
    std::lock_guard lock(ownerChangesLock);
    ownerChanges.push_back(std::move(text));
}

// Locks nothing for waiting_ itself: the caller must hold mutex_, as take() does.
void LibraryNotices::collect() {
    for (std::string& text : takeKeptAsideFiles()) add(VORMEL_NOTICE_CONFIGURATION_KEPT, std::move(text));
    for (OpenRefusal& refusal : takeOpenRefusals()) add(VORMEL_NOTICE_DEVICE_REFUSED, std::move(refusal.reason));
    for (std::string& text : takeUnansweredFullReports()) add(VORMEL_NOTICE_NO_FULL_REPORT, std::move(text));
    for (std::string& text : takeLogNotices()) add(VORMEL_NOTICE_LOG_NOT_WRITTEN, std::move(text));
    for (std::string& text : takeOwnerChanges()) add(VORMEL_NOTICE_OWNER_CHANGED, std::move(text));
}

void LibraryNotices::add(int kind, std::string text) {
    if (text.size() > kLongestText) text = shortenedText(text, kLongestText);
    waiting_.push_back({kind, std::move(text)});
}

int LibraryNotices::take(int* kind, char* text, int size) {
    if (!kind || !text || size < 1) return VORMEL_FAILED;
    std::lock_guard lock(mutex_);
    collect();
    if (waiting_.empty()) return 0;
    const Notice& notice = waiting_.front();
    *kind = notice.kind;
    // The terminator needs a byte too: a text of 10 bytes is refused at size 10 and fits at 11. On
    // refusal the kind is already set.
    if (notice.text.size() >= static_cast<std::size_t>(size)) {
        text[0] = '\0';
        return VORMEL_NOTICE_TOO_LONG;
    }
    std::memcpy(text, notice.text.c_str(), notice.text.size() + 1);
    // Read before pop_front(), which destroys the element that notice refers to.
    const int length = static_cast<int>(notice.text.size());
    waiting_.pop_front();
    return length;
}

}  // namespace axo
