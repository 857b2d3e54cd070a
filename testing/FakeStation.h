#pragma once
// A remote station for tests of the plug-in's link, on the loopback
// network: a UDP socket on a free port of `bindAddress` and a thread that
// keeps every datagram it receives. It answers the link's own hello (the
// one that carries the station's port) by sending it back to the link's
// receive port, as a real station does, while answering is on; other
// hellos are kept without an answer.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace axo::testing {

class FakeStation {
public:
    using Datagram = std::vector<uint8_t>;

    explicit FakeStation(const char* bindAddress = "127.0.0.1");
    ~FakeStation();
    FakeStation(const FakeStation&) = delete;
    FakeStation& operator=(const FakeStation&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The link's port to the station.
    uint16_t port() const { return port_; }

    // Answers the link's hellos to 127.0.0.1 at `linkPort` from now on.
    void answerTo(uint16_t linkPort);
    // Sends `bytes` from the station's socket to 127.0.0.1 at `linkPort`.
    void sendTo(uint16_t linkPort, std::span<const uint8_t> bytes) const;

    // The next hello, or the next other datagram, received (each kept in
    // order of arrival); nothing within the time-out.
    std::optional<Datagram> nextHello(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::optional<Datagram> nextDatagram(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // A free UDP port of 127.0.0.1 (for the link's receive socket).
    static uint16_t freePort();

private:
    void run();
    std::optional<Datagram> next(std::deque<Datagram>& queue, std::chrono::milliseconds timeout);

    int fd_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Datagram> hellos_;
    std::deque<Datagram> datagrams_;
    uint16_t answerPort_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace axo::testing
