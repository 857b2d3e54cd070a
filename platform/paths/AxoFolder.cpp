/*
 * Checks the folder meant for logs and configuration, makes it when it is missing, and puts the
 * first obstacle into one line of text. The order matters: a non-folder at the path is ruled out
 * before anything is created, and write access is tested last, when the folder exists.
 */
#include "platform/paths/AxoFolder.h"

#include "platform/paths/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace axo::paths {

namespace {

// Ends the three failure messages only; the current folder notice goes without it, since files are
// written there.
constexpr const char* kConsequence = ": no log and no configuration are written";

const char* sourceName(AxoFolderSource source) {
    switch (source) {
        case AxoFolderSource::AxoDir: return "AXO_DIR";
        case AxoFolderSource::Home: return "$HOME/AXO";
        case AxoFolderSource::UserDatabase: return "HOME is unset: AXO in the home folder of the password database";
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration.
        case AxoFolderSource::CurrentFolder: break;
    }
    return "neither AXO_DIR nor a home folder is found: AXO in the current folder";
}

std::string folderNamed(const AxoFolderChoice& choice) {
    return "the AXO folder \"" + choice.folder.string() + "\" (" + sourceName(choice.source) + ")";
}

}  // namespace

std::string axoFolderProblem() { return axoFolderProblem(axoFolderChoice()); }

std::string axoFolderProblem(const AxoFolderChoice& choice) {
    const std::filesystem::path& folder = choice.folder;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return folderNamed(choice) + " is not a folder" + kConsequence;
    // create_directories also returns false when the folder has appeared since the status call, so
    // only a set error counts as failure.
    if (!std::filesystem::exists(status) && !std::filesystem::create_directories(folder, error) && error)
        return folderNamed(choice) + " cannot be made (" + error.message() + ")" + kConsequence;
    // Creating a file in a folder takes search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folderNamed(choice) + " cannot be written (" + std::strerror(errno) + ")" + kConsequence;
    if (choice.source == AxoFolderSource::CurrentFolder) return folderNamed(choice) + " is used";
    return {};
}

}  // namespace axo::paths
