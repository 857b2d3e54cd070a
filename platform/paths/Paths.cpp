#include "platform/paths/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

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

}  // namespace axo::paths
