#pragma once
// Maps the system's Windows-style file names onto this machine.
//
// The system names its files under "C:\AXO" (for example
// "C:\AXO\AXOConfiguration.xml"). Here that folder is $AXO_DIR; when
// AXO_DIR is unset, AXO in the user's home folder: $HOME, or the home folder
// of the user's entry in the password database when HOME is unset (as for a
// service); with no home folder found either, AXO in the current folder. The
// file names inside it stay as they are.

#include <filesystem>
#include <string>
#include <string_view>

namespace axo::paths {

// Where the AXO folder was found.
enum class AxoFolderSource { AxoDir, Home, UserDatabase, CurrentFolder };

struct AxoFolderChoice {
    std::filesystem::path folder;
    AxoFolderSource source = AxoFolderSource::AxoDir;
    bool operator==(const AxoFolderChoice&) const = default;
};

// The folder that stands for "C:\AXO" and where it was found.
AxoFolderChoice axoFolderChoice();
// The same rule over the values found: an environment variable that is null
// or empty, or an empty home folder of the password database, counts as
// not found.
AxoFolderChoice chooseAxoFolder(const char* axoDirVariable, const char* homeVariable,
                                const std::string& userDatabaseHome, const std::filesystem::path& currentFolder);

// The folder that stands for "C:\AXO": axoFolderChoice().folder.
std::filesystem::path axoDir();

// A Windows path of the system's own as a native path: a leading "C:\AXO"
// (any case) becomes axoDir(), and backslashes become slashes. Other paths
// only get their separators converted.
std::filesystem::path nativePath(std::string_view windowsPath);

// A native path as the file system names it: a part that does not exist as
// written is matched, ignoring ASCII case, against the entries of its folder
// (the Windows names ".\\resources\\..." reach a simulator folder named
// "Resources"). Parts with no match, and all after them, stay as written;
// so does a trailing separator.
std::filesystem::path existingCase(const std::filesystem::path& path);

}  // namespace axo::paths
