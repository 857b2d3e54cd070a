/*
 * Tells what a plug-in wrote to its logs by comparing the .txt files of a folder with a snapshot
 * taken earlier. The caller takes that snapshot with logsIn before the plug-in starts, then passes
 * it to explainRefusal after a refused start or to SystemsFileOutcomes, whose print goes on
 * reading where it left off.
 */
#include "simhost/PluginLogs.h"

#include <fstream>
#include <ostream>
#include <string_view>
#include <system_error>

namespace simhost {
namespace {

// Matched letter for letter against the log lines, so they must follow the wording the plug-in
// writes.
constexpr std::string_view kOutcomeStart = "Systems file \"";
constexpr std::string_view kNotUsed = "not used (error";
constexpr std::string_view kNoFile = "no systems file beside the aircraft";

std::string lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

}  // namespace

LogState logsIn(const std::filesystem::path& folder) {
    LogState logs;
    // With an error code, a folder that cannot be opened gives an empty state instead of an
    // exception.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().extension() != ".txt" || !entry->is_regular_file(ignored)) continue;
        logs[entry->path()] = {entry->last_write_time(ignored), entry->file_size(ignored)};
    }
    return logs;
}

void explainRefusal(std::ostream& out, const std::filesystem::path& folder, const LogState& before) {
    for (const auto& [path, state] : logsIn(folder)) {
        const auto earlier = before.find(path);
        // Same time and size as before: left by an earlier run, so its last line is not this
        // start's reason.
        if (earlier != before.end() && earlier->second == state) continue;
        if (const std::string reason = lastLine(path); !reason.empty()) {
            out << "the plug-in refused to start; its log " << path.string() << " ends: " << reason << "\n";
            return;
        }
    }
    out << "the plug-in refused to start and wrote no log in " << folder.string()
        << " (the AXO folder: $AXO_DIR, ~/AXO when unset)\n";
}

SystemsFileOutcomes::SystemsFileOutcomes(std::filesystem::path folder, const LogState& before)
    : folder_(std::move(folder)), before_(before) {}

void SystemsFileOutcomes::print(std::ostream& out) {
    for (const auto& [path, state] : logsIn(folder_)) {
        // A log met in an earlier call keeps the offset it reached; only a new entry gets its
        // starting point here.
        auto [at, added] = followed_.try_emplace(path);
        if (added) {
            const auto earlier = before_.find(path);
            if (earlier != before_.end() && earlier->second == state) at->second.offset = state.second;
        }
        printNewLines(path, at->second, out);
    }
}

// Whole lines only: one still being written is read when it is complete.
void SystemsFileOutcomes::printNewLines(const std::filesystem::path& log, Followed& followed, std::ostream& out) {
    // Binary, so that the characters counted are the bytes seekg skips.
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(followed.offset));
    std::string line;
    // A last line without its newline sets eof and is left alone: of "a\nbc" only "a" is taken,
    // the offset becomes 2, and "bc" waits for its newline.
    while (in && std::getline(in, line) && !in.eof()) {
        followed.offset += line.size() + 1;
        if (line.starts_with(kNoFile)) out << "plug-in log: " << line << "\n";
        if (line.starts_with(kOutcomeStart)) {
            if (line.find(kNotUsed) != std::string::npos && !followed.lastLine.empty()) {
                out << "plug-in log: " << followed.lastLine << "\n";
            }
            out << "plug-in log: " << line << "\n";
        }
        // Kept between calls, as the reason may have been read in an earlier one than the outcome
        // that follows it.
        if (!line.empty()) followed.lastLine = line;
    }
}

}  // namespace simhost
