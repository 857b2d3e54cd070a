#include "platform/paths/PreviousLog.h"

#include <system_error>

namespace axo::paths {

void keepPreviousLog(const std::filesystem::path& log) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(log, error)) return;
    std::filesystem::path previous = log;
    previous += ".previous";
    std::filesystem::rename(log, previous, error);  // a log that cannot be moved is emptied as before
}

}  // namespace axo::paths
