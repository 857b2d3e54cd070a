#pragma once
// Maps the system's Windows-style file names onto this machine.
//
// The system names its files under "C:\AXO" (for example
// "C:\AXO\AXOConfiguration.xml"). Here that folder is $AXO_DIR, or $HOME/AXO
// when AXO_DIR is unset; the file names inside it stay as they are.

#include <filesystem>
#include <string_view>

namespace axo::paths {

// The folder that stands for "C:\AXO".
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
