#pragma once
// What a program should tell its user about its devices and its
// configuration, as the device core noted it in this process: devices that
// could not be opened, configuration files kept aside, devices that did
// not answer a full report in time and a change of the panels' owner. One at a time,
// oldest first, for the export TakeVormelNotice.

#include <deque>
#include <mutex>
#include <string>

namespace axo {

class LibraryNotices {
public:
    // VORMEL_NOTICE_* kind and text of the oldest notice, whole with its
    // terminator, and its length; 0 when there is none, VORMEL_FAILED for a
    // null argument or a size below 1. One that does not fit size bytes
    // stays the oldest: VORMEL_NOTICE_TOO_LONG and an empty text.
    int take(int* kind, char* text, int size);

private:
    struct Notice {
        int kind;
        std::string text;
    };
    void collect();  // what the core noted since the last take
    void add(int kind, std::string text);

    std::mutex mutex_;
    std::deque<Notice> waiting_;
};

// This process's owner has ended, and what its open did then (took the
// panels over, or joined the owner there is).
void noteOwnerChange(std::string text);

}  // namespace axo
