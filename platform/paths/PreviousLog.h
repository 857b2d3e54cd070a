#pragma once
// A log that each start empties keeps the previous run's lines aside, so
// that starting a program again to look at what went wrong loses nothing.

#include <filesystem>

namespace axo::paths {

// Renames an existing `log` to "<log>.previous" (replacing an older one);
// nothing when there is no log. Called just before a log is truncated.
void keepPreviousLog(const std::filesystem::path& log);

}  // namespace axo::paths
