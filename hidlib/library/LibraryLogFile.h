#pragma once
// The library's log file: "C:\AXO\VormelDebug.txt" unless a name was set.
// The first open of a process creates the AXO folder and the file, empty,
// held while it is open: the previous run's lines are kept aside as
// "<file>.previous", but a file another running program holds is left
// alone, and this one writes "<stem>.2<ext>" (or the next free number),
// whose first line says it runs beside another.
// It holds the device core's debug messages of the level chosen with
// SetAXODebugLevel (none at level 3 and below), one a line, unless the
// program has a sink of its own for them. The stream then stays open until
// the process unloads the library.
// A name that cannot be written (a folder in its place) is passed over for
// the next number, and the program is told of it as a notice (takeLogNotices).

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/paths/HeldLog.h"

namespace axo {

class LibraryLogFile {
public:
    LibraryLogFile() = default;
    ~LibraryLogFile();  // gives the debug messages up
    LibraryLogFile(const LibraryLogFile&) = delete;
    LibraryLogFile& operator=(const LibraryLogFile&) = delete;

    static constexpr std::size_t kPathBufferSize = 260;  // terminator included
    static constexpr const char* kDefaultName = "C:\\AXO\\VormelDebug.txt";
    static constexpr const char* kFolder = "C:\\AXO\\";

    // The file becomes "C:\AXO\" + name at the next open. 0, or -1 (nothing
    // changed) for a name that is null, empty, holds a path separator or
    // "..", or does not fit the path buffer with the folder before it: the
    // file must stay inside the AXO folder.
    int setName(const char* name);

    // Creates the AXO folder (an existing one is no error) and opens the file
    // (or the numbered one beside a running holder) for writing, truncating
    // it, unless a stream is open already. A file that
    // cannot be opened leaves no stream, so that the next open tries again.
    void openIfClosed();

    // While open, takes the device core's debug messages, unless another
    // sink has them.
    void takeDebugMessages();
    void writeLine(const char* text);

    bool isOpen() const { return stream_.is_open(); }
    // The file an open asks for, as a native path (beside a running holder
    // of it the open writes the numbered one).
    std::filesystem::path path() const;

private:
    std::string name_;  // the Windows form, as set; empty for the default
    paths::HeldLog held_;
    std::ofstream stream_;
    std::mutex writing_;  // messages come from every thread of the core
};

// What the opens noted for the user since the last call: a name that cannot
// be written and the file written instead, or that none is; each text once.
std::vector<std::string> takeLogNotices();

}  // namespace axo
