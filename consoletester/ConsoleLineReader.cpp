#include "consoletester/ConsoleLineReader.h"

#include <condition_variable>
#include <mutex>
#include <new>

namespace axo {

namespace {

enum class ReadState { Idle, Reading, LineReady, InputEnded, Finished };

bool isLineEndFiller(char c) {
    return c == '\r' || c == '\n' || c == '\0' || c == '\xFF';
}

// Reads the rest of a line that filled the buffer, up to its line end;
// whether it held more than the line end (a line end that did not fit
// leaves a whole line).
bool dropRestOfLine(console::ConsoleInput& input, std::size_t maxChars) {
    bool more = false;
    std::string rest;
    while (input.readLine(rest, maxChars)) {
        more = more || rest.find_first_not_of("\r\n") != std::string::npos;
        if (rest.back() == '\n') break;
    }
    return more;
}

}  // namespace

// Held by the reader and by its running thread, so that a reader destroyed
// while a read blocks leaves the thread nothing dangling.
struct ConsoleLineReader::Shared {
    std::shared_ptr<console::ConsoleInput> input;
    std::mutex mutex;
    std::condition_variable changed;
    ReadState state = ReadState::Idle;
    bool tooLong = false;  // the line ready was longer than maxChars
    std::size_t maxChars = 0;
    std::string buffer;  // written by the thread only while Reading
    std::shared_ptr<ChangeSignal> readEnded;
};

ConsoleLineReader::ConsoleLineReader(std::shared_ptr<console::ConsoleInput> input)
    : shared_(std::make_shared<Shared>()) {
    shared_->input = std::move(input);
}

ConsoleLineReader::~ConsoleLineReader() {
    if (!thread_.joinable()) {
        return;
    }
    std::lock_guard lock(shared_->mutex);
    // A read blocked on the console cannot be called off; it ends with the process.
    if (shared_->state == ReadState::Reading) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

int ConsoleLineReader::allocate(int n) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->maxChars > 0) {
        return kLineReady;
    }
    if (n <= 0) {
        return kBadLength;
    }
    try {
        shared_->buffer.reserve(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    } catch (const std::length_error&) {
        return kNoMemory;
    }
    shared_->maxChars = static_cast<std::size_t>(n);
    return kLineReady;
}

int ConsoleLineReader::getLine(std::string& destination) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->maxChars == 0) {
        return kBadLength;
    }
    switch (shared_->state) {
        case ReadState::Idle:
            startRead();
            return kNoLine;
        case ReadState::LineReady:
            destination = shared_->buffer;
            shared_->state = ReadState::Idle;
            return shared_->tooLong ? kLineTooLong : kLineReady;
        case ReadState::InputEnded:
            shared_->state = ReadState::Finished;
            return kEndOfInput;
        case ReadState::Reading:
        case ReadState::Finished:
            break;
    }
    return kNoLine;
}

bool ConsoleLineReader::waitWhileReading(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout,
                                     [&] { return shared_->state != ReadState::Reading; });
}

// Called with the mutex held and no read running: the previous thread has
// published its result and only has its return left, so the join is short.
void ConsoleLineReader::startRead() {
    if (thread_.joinable()) {
        thread_.join();
    }
    shared_->state = ReadState::Reading;
    thread_ = std::thread(readLine, shared_);
}

void ConsoleLineReader::readLine(std::shared_ptr<Shared> shared) {
    std::string& line = shared->buffer;
    const bool got = shared->input->readLine(line, shared->maxChars);
    const bool tooLong = got && line.size() >= shared->maxChars && line.back() != '\n' &&
                         dropRestOfLine(*shared->input, shared->maxChars);
    while (!line.empty() && isLineEndFiller(line.back())) {
        line.pop_back();
    }
    std::shared_ptr<ChangeSignal> readEnded;
    {
        std::lock_guard lock(shared->mutex);
        shared->state = got ? ReadState::LineReady : ReadState::InputEnded;
        shared->tooLong = tooLong;
        readEnded = shared->readEnded;
    }
    shared->changed.notify_all();
    if (readEnded) readEnded->notify();
}

void ConsoleLineReader::notifyOnReadEnd(std::shared_ptr<ChangeSignal> signal) {
    std::lock_guard lock(shared_->mutex);
    shared_->readEnded = std::move(signal);
}

}  // namespace axo
