#include "hidlib/library/LibraryNotices.h"

#include <algorithm>
#include <cstring>

#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidlib/Vormel.h"

namespace axo {

void LibraryNotices::collect() {
    for (std::string& text : takeKeptAsideFiles()) waiting_.push_back({VORMEL_NOTICE_CONFIGURATION_KEPT, std::move(text)});
    for (OpenRefusal& refusal : takeOpenRefusals()) {
        waiting_.push_back({VORMEL_NOTICE_DEVICE_REFUSED, std::move(refusal.reason)});
    }
}

int LibraryNotices::take(int* kind, char* text, int size) {
    if (!kind || !text || size < 1) return VORMEL_FAILED;
    std::lock_guard lock(mutex_);
    collect();
    if (waiting_.empty()) return 0;
    const Notice notice = std::move(waiting_.front());
    waiting_.pop_front();
    *kind = notice.kind;
    const std::size_t copied = std::min(notice.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, notice.text.data(), copied);
    text[copied] = '\0';
    return static_cast<int>(std::min<std::size_t>(notice.text.size(), 0x7FFFFFFF));
}

}  // namespace axo
