#include "platform/paths/AxoFolder.h"

#include "platform/paths/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace axo::paths {

namespace {

constexpr const char* kConsequence = ": no log and no configuration are written";

std::string folderNamed(const std::filesystem::path& folder) {
    const char* fromEnvironment = std::getenv("AXO_DIR");
    const bool fromDir = fromEnvironment && *fromEnvironment;
    return "the AXO folder \"" + folder.string() + "\" (" + (fromDir ? "AXO_DIR" : "$HOME/AXO") + ")";
}

}  // namespace

std::string axoFolderProblem() {
    const std::filesystem::path folder = axoDir();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return folderNamed(folder) + " is not a folder" + kConsequence;
    if (!std::filesystem::exists(status) && !std::filesystem::create_directories(folder, error) && error)
        return folderNamed(folder) + " cannot be made (" + error.message() + ")" + kConsequence;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folderNamed(folder) + " cannot be written (" + std::strerror(errno) + ")" + kConsequence;
    return {};
}

}  // namespace axo::paths
