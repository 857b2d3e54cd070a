#pragma once
// The console tester's output: whole messages written under one lock and
// flushed at once, so that the prompt shows on a terminal and through a pipe
// and the report thread's messages never split the main thread's.

#include <mutex>
#include <ostream>
#include <string_view>

namespace axo {

class ConsoleOutput {
public:
    explicit ConsoleOutput(std::ostream& stream) : stream_(stream) {}
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    void print(std::string_view text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::mutex mutex_;
    std::ostream& stream_;
};

}  // namespace axo
