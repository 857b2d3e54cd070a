#include "hidcore/base/ReplaceFile.h"

#include <climits>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

namespace axo {

namespace fs = std::filesystem;

namespace {

// The longest path the system takes, its terminator not counted.
constexpr std::size_t kLongestPath = PATH_MAX - 1;

// Unique among processes (random) and among threads of one (counter). In a
// folder so deep that the file's name with the suffix would pass the longest
// path, a short name of its own, so that a file whose path fits can still be
// replaced.
fs::path temporaryBeside(const fs::path& path) {
    static std::atomic<std::uint32_t> counter{0};
    static const std::uint64_t seed = std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}();
    const std::string unique = std::to_string(seed) + "-" + std::to_string(counter++);
    fs::path temporary = path;
    temporary += ".tmp" + unique;
    if (temporary.native().size() <= kLongestPath) return temporary;
    return path.parent_path() / ("~" + std::to_string(static_cast<std::uint32_t>(seed)) + unique.substr(unique.find('-')));
}

}  // namespace

bool replaceFile(const fs::path& path, const std::function<bool(const fs::path&)>& writeTemporary) {
    const fs::path temporary = temporaryBeside(path);
    std::error_code error;
    if (!writeTemporary(temporary)) {
        fs::remove(temporary, error);
        return false;
    }
    const fs::file_status old = fs::status(path, error);
    if (!error && fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
    fs::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool replaceFileContents(const fs::path& path, std::string_view contents) {
    return replaceFile(path, [contents](const fs::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        return !out.fail();
    });
}

bool moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    // A new link fails when the name is taken, with no moment in which
    // another writer's file could be replaced.
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (!error) {
        fs::remove(from, error);
        return true;
    }
    if (error == std::errc::file_exists) return false;
    // A file system without links: the check and the rename are two steps.
    if (fs::exists(to, error) || error) return false;
    fs::rename(from, to, error);
    return !error;
}

}  // namespace axo
