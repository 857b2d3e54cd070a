/*
 * Turns file names written for Windows into paths on this machine. nativePath recognises the
 * C:\AXO prefix and asks axoDir for the folder that replaces it; axoDir goes through
 * axoFolderChoice, which gathers the environment, the password database and the current folder and
 * leaves the decision to chooseAxoFolder. The choice is not cached, so a changed variable counts
 * from the next call. existingCase is a separate step that compares a native path with the names
 * on disk.
 */
#include "platform/paths/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace axo::paths {

namespace {

constexpr std::string_view kWindowsAxoDir = "C:\\AXO";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test comes first because std::equal reads prefix.size() characters of text without
    // checking its end.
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

constexpr std::size_t kPasswordBufferSize = 16384;
constexpr std::size_t kPasswordBufferLimit = 1 << 20;

bool isSet(const char* variable) { return variable && *variable; }

// The home folder of the process's user in the password database; empty
// when the user has no entry or the entry no absolute home folder.
std::string userDatabaseHome() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : kPasswordBufferSize);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit, so the buffer doubles and the lookup runs again: from
    // 16384 bytes, six doublings reach the limit of 1048576. If it still does not fit, the error
    // stays set and the result is empty.
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < kPasswordBufferLimit)
        buffer.resize(buffer.size() * 2);
    // A user without an entry gives error 0 and a null result, so both are tested.
    if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return {};
    // pw_dir points into buffer; the returned string is a copy that outlives it.
    return found->pw_dir;
}

std::filesystem::path workingFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : folder;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

// The entry of `folder` named `part` ignoring case; empty when none is.
std::string entryNamedNoCase(const std::filesystem::path& folder, std::string_view part) {
    std::error_code error;
    // An empty folder stands for the start of a relative path, whose first part is looked up in
    // the current folder.
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (equalNoCase(name, part)) return name;
    }
    return {};
}

}  // namespace

AxoFolderChoice chooseAxoFolder(const char* axoDirVariable, const char* homeVariable,
                                const std::string& userDatabaseHome, const std::filesystem::path& currentFolder) {
    // AXO_DIR names the folder itself, while the other sources name its parent: /srv/axo stays as
    // it is, /home/pilot becomes /home/pilot/AXO.
    if (isSet(axoDirVariable)) return {axoDirVariable, AxoFolderSource::AxoDir};
    if (isSet(homeVariable)) return {std::filesystem::path(homeVariable) / "AXO", AxoFolderSource::Home};
    if (!userDatabaseHome.empty())
        return {std::filesystem::path(userDatabaseHome) / "AXO", AxoFolderSource::UserDatabase};
    return {currentFolder / "AXO", AxoFolderSource::CurrentFolder};
}

AxoFolderChoice axoFolderChoice() {
    const char* axoDirVariable = std::getenv("AXO_DIR");
    const char* homeVariable = std::getenv("HOME");
    // The user database and the current folder are looked up only when needed.
    if (isSet(axoDirVariable) || isSet(homeVariable)) return chooseAxoFolder(axoDirVariable, homeVariable, {}, {});
    return chooseAxoFolder(nullptr, nullptr, userDatabaseHome(), workingFolder());
}

std::filesystem::path axoDir() { return axoFolderChoice().folder; }

std::filesystem::path nativePath(std::string_view windowsPath) {
    if (!startsWithNoCase(windowsPath, kWindowsAxoDir)) return withSlashes(windowsPath);
    std::string_view rest = windowsPath.substr(kWindowsAxoDir.size());
    if (!rest.empty() && rest.front() != '\\' && rest.front() != '/')
        return withSlashes(windowsPath);  // "C:\AXOTHER" is not the AXO folder
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    // The leading separators have to be gone by now, since appending a path that starts with a
    // slash would replace axoDir() altogether. C:\AXO\a\b.txt leaves a\b.txt, which is appended as
    // a/b.txt.
    return rest.empty() ? axoDir() : axoDir() / withSlashes(rest);
}

std::filesystem::path existingCase(const std::filesystem::path& path) {
    std::filesystem::path found;
    bool matching = true;
    for (const std::filesystem::path& part : path) {
        const std::string name = part.string();
        std::error_code error;
        // The folder is listed only when the exact name is absent, so an exact match wins over one
        // that differs in case.
        if (matching && !name.empty() && name != "." && name != ".." && name != "/" &&
            !std::filesystem::exists(found / part, error)) {
            const std::string entry = entryNamedNoCase(found, name);
            matching = !entry.empty();
            if (matching) {
                found /= entry;
                continue;
            }
        }
        // The empty last part that a trailing slash produces also lands here, and appending it
        // puts the slash back.
        found /= part;
    }
    return found;
}

}  // namespace axo::paths
