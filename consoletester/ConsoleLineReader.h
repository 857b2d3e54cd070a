#pragma once
// Reads console lines without blocking the caller: the first request starts a
// short-lived thread that reads one line; a later request takes the line once
// it is there. The console tester asks every 10 ms while it watches for
// arriving and removed devices.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "hidcore/base/ChangeSignal.h"
#include "platform/console/ConsoleInput.h"

namespace axo {

class ConsoleLineReader {
public:
    // Results of allocate and getLine.
    static constexpr int kLineReady = 0;    // getLine: a line was handed out; allocate: done
    static constexpr int kNoLine = -1;      // a read is under way (or the input has ended)
    static constexpr int kBadLength = -2;   // allocate: n <= 0; getLine: allocate never succeeded
    static constexpr int kNoMemory = -3;    // allocate: the buffer could not be had
    static constexpr int kEndOfInput = -4;  // getLine: the input has ended; reported once
    static constexpr int kLineTooLong = -5; // getLine: a line longer than n characters, its rest dropped

    explicit ConsoleLineReader(
        std::shared_ptr<console::ConsoleInput> input = console::standardInput());
    ~ConsoleLineReader();

    ConsoleLineReader(const ConsoleLineReader&) = delete;
    ConsoleLineReader& operator=(const ConsoleLineReader&) = delete;

    // Room for lines of n characters; 0 without change when already done.
    int allocate(int n);

    // kLineReady with the line (trailing CR, LF, NUL and 0xFF cut) in
    // `destination`; kLineTooLong with its first n characters for a line
    // longer than n (the rest, up to its line end, is read and dropped, so
    // that it never runs as a line of its own); kNoLine while reading, after
    // starting a read when none runs; kEndOfInput once when the input has
    // ended, kNoLine ever after (no further read is started).
    int getLine(std::string& destination);

    // True once no read is under way (a line or the end is waiting, or the
    // reader is idle); false when the time-out passes first.
    bool waitWhileReading(std::chrono::milliseconds timeout);

    // Every read that ends (a line or the end of input) also notifies the
    // signal, so that a caller can sleep on it for lines and other news.
    void notifyOnReadEnd(std::shared_ptr<ChangeSignal> signal);

private:
    struct Shared;
    static void readLine(std::shared_ptr<Shared> shared);
    void startRead();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace axo
