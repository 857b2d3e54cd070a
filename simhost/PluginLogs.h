#pragma once
// What the simhost program reads of a plug-in's logs in the AXO folder: the
// reason a refused start ends its log with, and the outcome of each aircraft
// systems file it reads, which only its log tells.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>

namespace simhost {

// The logs in a folder, by name, with what they held: a log the plug-in
// wrote during its start differs from the one there before.
using LogState = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
LogState logsIn(const std::filesystem::path& folder);

// A refused start ends the plug-in's log with its reason: that line and the
// log it stands in, else the folder looked in.
void explainRefusal(std::ostream& out, const std::filesystem::path& folder, const LogState& before);

// Follows the logs of a folder and prints each systems-file outcome line
// written there ("Systems file "..." loaded with N nodes.", "... not used
// (error N): ..." with the line before it, which says why, or "no systems
// file beside the aircraft: ..."), as "plug-in log: " lines. A log that changed since `before` is read from its beginning, any
// other from where it ended then.
class SystemsFileOutcomes {
public:
    SystemsFileOutcomes(std::filesystem::path folder, const LogState& before);
    // The outcome lines written since the last call.
    void print(std::ostream& out);

private:
    struct Followed {
        std::uintmax_t offset = 0;
        std::string lastLine;
    };
    void printNewLines(const std::filesystem::path& log, Followed& followed, std::ostream& out);

    std::filesystem::path folder_;
    LogState before_;
    std::map<std::filesystem::path, Followed> followed_;
};

}  // namespace simhost
