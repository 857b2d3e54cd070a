#include "platform/console/ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace axo::console {

namespace {

// Reads ahead in blocks, like the C runtime's stream buffer, and hands out
// one line at a time.
class DescriptorInput final : public ConsoleInput {
public:
    explicit DescriptorInput(int fd) : fd_(fd) {}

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
    // False at the end of the input or on an error.
    bool fill() {
        if (ended_ || failed_) {
            return false;
        }
        pending_.resize(kBlockSize);
        next_ = 0;
        for (;;) {
            const ssize_t n = ::read(fd_, pending_.data(), pending_.size());
            if (n > 0) {
                pending_.resize(static_cast<std::size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && awaitInput()) {
                continue;
            }
            pending_.clear();
            (n == 0 ? ended_ : failed_) = true;
            return false;
        }
    }

    // A descriptor in non-blocking mode: block until it has input again.
    bool awaitInput() {
        pollfd entry{fd_, POLLIN, 0};
        int result;
        do {
            result = ::poll(&entry, 1, -1);
        } while (result < 0 && errno == EINTR);
        return result > 0;
    }

    static constexpr std::size_t kBlockSize = 4096;
    std::mutex mutex_;
    int fd_;
    std::string pending_;
    std::size_t next_ = 0;
    bool ended_ = false;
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
