/*
 * A background thread polls the socket, sorts what arrives into a queue of hellos and a queue of
 * other datagrams, and echoes matching hellos. Test threads take from the queues with a time-out.
 * One mutex guards both queues, the answer port and the stop flag, while the socket and port are
 * set before the thread starts.
 */
#include "testing/FakeStation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace axo::testing {

namespace {

// Bounds how long the thread takes to notice the stop flag, and so how long the destructor waits.
constexpr int kPollMs = 20;
// More than a UDP datagram can carry over IPv4, so none is cut short.
constexpr size_t kMaxDatagram = 65536;

sockaddr_in loopback(const char* address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &result.sin_addr);
    return result;
}

bool isHello(const FakeStation::Datagram& datagram) {
    return datagram.size() == 4 && datagram[0] == 0x44 && datagram[1] == 0x55;
}

uint16_t helloPort(const FakeStation::Datagram& datagram) {
    // Low byte first: bytes 0x34, 0x12 give port 0x1234. Call it only after isHello has checked
    // the length.
    return static_cast<uint16_t>(datagram[2] | (datagram[3] << 8));
}

}  // namespace

FakeStation::FakeStation(const char* bindAddress) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free one; getsockname then reads it back.
    sockaddr_in address = loopback(bindAddress, 0);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd_ >= 0) ::close(fd_);
        // On failure no thread starts, and isOpen reports false.
        fd_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

FakeStation::~FakeStation() {
    {
        // The lock must be released before the join, because run takes it to read the flag.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) thread_.join();
    // Closed only after the join, as the thread still polls this descriptor until then.
    if (fd_ >= 0) ::close(fd_);
}

void FakeStation::answerTo(uint16_t linkPort) {
    std::lock_guard lock(mutex_);
    answerPort_ = linkPort;
}

// Takes no lock, so run can call it while holding the mutex.
void FakeStation::sendTo(uint16_t linkPort, std::span<const uint8_t> bytes) const {
    const sockaddr_in to = loopback("127.0.0.1", linkPort);
    ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void FakeStation::run() {
    std::vector<uint8_t> buffer(kMaxDatagram);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) continue;
        // Readiness may prove false, for instance after a bad checksum; without MSG_DONTWAIT the
        // thread could block here and miss the stop.
        const ssize_t received = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (received < 0) continue;
        Datagram datagram(buffer.begin(), buffer.begin() + received);
        std::lock_guard lock(mutex_);
        if (isHello(datagram)) {
            // Port 0 means answering is off. The echo must precede the move below, which empties
            // the datagram.
            if (answerPort_ != 0 && helloPort(datagram) == port_) sendTo(answerPort_, datagram);
            hellos_.push_back(std::move(datagram));
        } else {
            datagrams_.push_back(std::move(datagram));
        }
        arrived_.notify_all();
    }
}

std::optional<FakeStation::Datagram> FakeStation::next(std::deque<Datagram>& queue,
                                                       std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Both queues share this condition variable, so a wake-up may be for the other one; the
    // predicate checks the right queue.
    if (!arrived_.wait_for(lock, timeout, [&queue] { return !queue.empty(); })) return std::nullopt;
    Datagram datagram = std::move(queue.front());
    queue.pop_front();
    return datagram;
}

std::optional<FakeStation::Datagram> FakeStation::nextHello(std::chrono::milliseconds timeout) {
    return next(hellos_, timeout);
}

std::optional<FakeStation::Datagram> FakeStation::nextDatagram(std::chrono::milliseconds timeout) {
    return next(datagrams_, timeout);
}

uint16_t FakeStation::freePort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback("127.0.0.1", 0);
    socklen_t size = sizeof address;
    uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    // Closed so that the caller can bind the port itself; the result is 0 if no port was obtained.
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace axo::testing
