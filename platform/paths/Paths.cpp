#include "platform/paths/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

namespace axo::paths {

namespace {

constexpr std::string_view kWindowsAxoDir = "C:\\AXO";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

std::string withSlashes(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

// The entry of `folder` named `part` ignoring case; empty when none is.
std::string entryNamedNoCase(const std::filesystem::path& folder, std::string_view part) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (equalNoCase(name, part)) return name;
    }
    return {};
}

}  // namespace

std::filesystem::path axoDir() {
    if (const char* dir = std::getenv("AXO_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "AXO";
}

std::filesystem::path nativePath(std::string_view windowsPath) {
    if (!startsWithNoCase(windowsPath, kWindowsAxoDir)) return withSlashes(windowsPath);
    std::string_view rest = windowsPath.substr(kWindowsAxoDir.size());
    if (!rest.empty() && rest.front() != '\\' && rest.front() != '/')
        return withSlashes(windowsPath);  // "C:\AXOTHER" is not the AXO folder
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    return rest.empty() ? axoDir() : axoDir() / withSlashes(rest);
}

std::filesystem::path existingCase(const std::filesystem::path& path) {
    std::filesystem::path found;
    bool matching = true;
    for (const std::filesystem::path& part : path) {
        const std::string name = part.string();
        std::error_code error;
        if (matching && !name.empty() && name != "." && name != ".." && name != "/" &&
            !std::filesystem::exists(found / part, error)) {
            const std::string entry = entryNamedNoCase(found, name);
            matching = !entry.empty();
            if (matching) {
                found /= entry;
                continue;
            }
        }
        found /= part;
    }
    return found;
}

}  // namespace axo::paths
