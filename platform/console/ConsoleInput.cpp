#include "platform/console/ConsoleInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/process/StopSignals.h"

namespace axo::console {

namespace {

// Reads ahead in blocks, like the C runtime's stream buffer, and hands out
// one line at a time.
class DescriptorInput final : public ConsoleInput {
public:
    // A descriptor that is not open now (a program started with its
    // standard input closed) is never read: the next file opened would take
    // its number. Its input has ended.
    explicit DescriptorInput(int fd) : fd_(fd), ended_(::fcntl(fd, F_GETFD) < 0) {}

    bool readLine(std::string& line, std::size_t maxChars) override {
        std::lock_guard lock(mutex_);
        line.clear();
        while (line.size() < maxChars && (next_ < pending_.size() || fill())) {
            const char c = pending_[next_++];
            line.push_back(c);
            if (c == '\n') {
                break;
            }
        }
        if (failed_) {
            line.clear();
        }
        return !line.empty();
    }

private:
    // False at the end of the input, on an error, or once the program is
    // asked to stop (a stop signal ends the input as the end of a file does,
    // so the reader's loop leaves through its quit).
    bool fill() {
        if (ended_ || failed_) {
            return false;
        }
        pending_.resize(kBlockSize);
        next_ = 0;
        for (;;) {
            const Readiness readiness = awaitInput();
            ssize_t n = -1;
            if (readiness == Readiness::Input) {
                n = ::read(fd_, pending_.data(), pending_.size());
                if (n > 0) {
                    pending_.resize(static_cast<std::size_t>(n));
                    return true;
                }
                if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                    continue;
                }
            }
            pending_.clear();
            (n == 0 || readiness == Readiness::Stop ? ended_ : failed_) = true;
            return false;
        }
    }

    enum class Readiness { Input, Stop, Failed };

    // Blocks until the descriptor has input (or its end) or a stop signal
    // came; a stop wins over pending input.
    Readiness awaitInput() {
        pollfd entries[2] = {{fd_, POLLIN, 0}, {process::stopDescriptor(), POLLIN, 0}};
        const nfds_t count = entries[1].fd >= 0 ? 2 : 1;
        int result;
        do {
            result = ::poll(entries, count, -1);
        } while (result < 0 && errno == EINTR);
        if (result <= 0) return Readiness::Failed;
        if (count == 2 && entries[1].revents != 0) return Readiness::Stop;
        return Readiness::Input;
    }

    static constexpr std::size_t kBlockSize = 4096;
    std::mutex mutex_;
    int fd_;
    std::string pending_;
    std::size_t next_ = 0;
    bool ended_;
    bool failed_ = false;
};

}  // namespace

std::shared_ptr<ConsoleInput> standardInput() {
    static const auto input = std::make_shared<DescriptorInput>(STDIN_FILENO);
    return input;
}

std::shared_ptr<ConsoleInput> descriptorInput(int fd) {
    return std::make_shared<DescriptorInput>(fd);
}

}  // namespace axo::console
