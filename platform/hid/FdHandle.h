#pragma once
// One report-oriented file descriptor (a hidraw node or one end of a socket
// pair): the read and write code that both HID backends share.

#include "platform/hid/HidBackend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace axo::hid {

class FdHandle {
public:
    // How long a write waits for room when the descriptor's queue is full
    // (hidraw writes complete in the kernel; a socket pair's queue fills
    // only while its other side falls behind).
    static constexpr std::chrono::milliseconds kWriteTimeout{1000};

    FdHandle() = default;
    explicit FdHandle(int fd);  // takes ownership; the descriptor should be non-blocking
    ~FdHandle();
    FdHandle(FdHandle&& other) noexcept;
    FdHandle& operator=(FdHandle&& other) noexcept;
    FdHandle(const FdHandle&) = delete;
    FdHandle& operator=(const FdHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Waits up to timeout (negative: without limit) for one report and reads
    // it into buffer; a longer report is cut to the buffer. End of file (the
    // other side gone) is an error. A readable wakeFd (when not -1) ends the
    // wait as a time-out.
    ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout, int wakeFd = -1);
    // Writes the report whole in one write: ok, timeout when the descriptor
    // took nothing in the given time (or a readable wakeFd ended the wait for
    // room), or error.
    IoStatus write(std::span<const std::uint8_t> report, std::chrono::milliseconds timeout = kWriteTimeout,
                   int wakeFd = -1);
    void close();

private:
    int fd_ = -1;
    bool isSocket_ = false;  // sockets are written with send() so a gone peer raises no SIGPIPE
};

// Waits up to timeout (negative: without limit) until fd is readable: ok;
// timeout also once wakeFd (when not -1) is readable; error when fd failed.
IoStatus waitReadable(int fd, std::chrono::milliseconds timeout, int wakeFd = -1);

// A wake-up for threads that wait on descriptors: an eventfd that, once set,
// stays readable, so that the wait under way and every later one that
// watches it end at once. Without an eventfd (fd() is -1) only isSet tells.
class StickyWake {
public:
    StickyWake();
    int fd() const { return fd_.fd(); }
    bool isSet() const { return set_.load(); }
    void set();  // any thread

private:
    FdHandle fd_;
    std::atomic<bool> set_{false};
};

// A HID handle over one descriptor, with the attributes and capabilities
// learnt when it was opened, and an eventfd beside it that interrupts reads
// and a write's wait for room.
class FdHidHandle : public Handle {
public:
    // The step of an endless read when no eventfd could be made.
    static constexpr std::chrono::milliseconds kStepWithoutWake{10};

    FdHidHandle(FdHandle fd, const Attributes& attributes, std::optional<Capabilities> capabilities);

    const Attributes& attributes() const override { return attributes_; }
    const std::optional<Capabilities>& capabilities() const override { return capabilities_; }
    ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override;
    IoStatus write(std::span<const std::uint8_t> report) override {
        return fd_.write(report, FdHandle::kWriteTimeout, interruption_.fd());
    }
    void interruptReads() override;

protected:
    void closeDescriptor() { fd_.close(); }

private:
    FdHandle fd_;
    StickyWake interruption_;
    Attributes attributes_;
    std::optional<Capabilities> capabilities_;
};

}  // namespace axo::hid
