#pragma once
// Line input from the console (the process's standard input), or from any
// file descriptor standing in for it.

#include <cstddef>
#include <memory>
#include <string>

namespace axo::console {

class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;

    // Replaces `line` with the next line: at most maxChars characters, the
    // line feed included when it fits; the rest of a longer line is left for
    // the next call, and a last line without a line feed is delivered as it
    // is. False, with `line` empty, at the end of the input or on a read error.
    virtual bool readLine(std::string& line, std::size_t maxChars) = 0;
};

// The process's standard input (descriptor 0); one object per process. A
// program takes it before it opens any file: when descriptor 0 is closed
// then, the input has ended from the start.
std::shared_ptr<ConsoleInput> standardInput();

// Lines from a descriptor that the caller keeps open for the object's life
// and closes afterwards (for example the read end of a pipe).
std::shared_ptr<ConsoleInput> descriptorInput(int fd);

}  // namespace axo::console
