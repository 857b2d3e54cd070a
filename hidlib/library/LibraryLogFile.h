#pragma once
// The library's log file: "C:\AXO\VormelDebug.txt" unless a name was set.
// The first open of a process creates the AXO folder and the file, empty;
// the library writes nothing to it. The stream then stays open until the
// process unloads the library.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace axo {

class LibraryLogFile {
public:
    static constexpr std::size_t kPathBufferSize = 260;  // terminator included
    static constexpr const char* kDefaultName = "C:\\AXO\\VormelDebug.txt";
    static constexpr const char* kFolder = "C:\\AXO\\";

    // The file becomes "C:\AXO\" + name at the next open. 0, or -1 (nothing
    // changed) for a name that is null, empty, holds a path separator or
    // "..", or does not fit the path buffer with the folder before it: the
    // file must stay inside the AXO folder.
    int setName(const char* name);

    // Creates the AXO folder (an existing one is no error) and opens the file
    // for writing, truncating it, unless a stream is open already. A file that
    // cannot be opened leaves no stream, so that the next open tries again.
    void openIfClosed();

    bool isOpen() const { return stream_.is_open(); }
    // The file that an open would create, as a native path.
    std::filesystem::path path() const;

private:
    std::string name_;  // the Windows form, as set; empty for the default
    std::ofstream stream_;
};

}  // namespace axo
