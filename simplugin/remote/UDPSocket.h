#pragma once
// One IPv4 UDP socket on BSD sockets, in one of the roles its name selects:
// "UDPUnknown" a receive socket bound to every local address at the port;
// "UDPBroadcast" a send socket to 255.255.255.255; "UDPLocal" a send socket
// to the first address of this computer's host name; any other text a send
// socket to that text read as four dotted numbers (the low 8 bits of each).
//
// Addresses are IPv4 in host byte order (127.0.0.1 is 0x7f000001).

#include <cstdint>
#include <vector>

namespace axo {

class UDPSocket {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kLibraryStartFailed = -1;  // kept for the list; BSD sockets need no start
    static constexpr int32_t kNoSocket = -2;
    static constexpr int32_t kOwnAddressNotFound = -3;
    static constexpr int32_t kBindFailed = -4;
    static constexpr int32_t kBadAddressText = -5;
    static constexpr int32_t kAlreadyOpen = -6;
    static constexpr int32_t kNotOpen = -7;
    static constexpr int32_t kSendFailed = -9;
    static constexpr int32_t kReceiveFailed = -10;  // a datagram longer than the buffer too
    static constexpr int32_t kLengthDiffers = -11;
    static constexpr int32_t kSendOnReceiveSocket = -12;
    static constexpr int32_t kReceiveOnSendSocket = -13;
    static constexpr int32_t kTimedOut = -14;  // no datagram within a receive's time-out

    static constexpr int kWaitForever = -1;

    UDPSocket() = default;
    UDPSocket(const UDPSocket&) = delete;
    UDPSocket& operator=(const UDPSocket&) = delete;
    virtual ~UDPSocket();

    // kSuccess, kAlreadyOpen, kNoSocket, kBindFailed, kOwnAddressNotFound or
    // kBadAddressText; nothing stays open after a failure.
    int32_t Open(const char* name, uint16_t port);

    // Waits up to `timeoutMs` (kWaitForever: without limit) for one datagram
    // and reads at most `size` bytes of it. kSuccess when it filled exactly
    // `size` bytes, kLengthDiffers when it was shorter, kReceiveFailed on an
    // error or when it was longer, kTimedOut, kNotOpen, kReceiveOnSendSocket.
    // `length` (when given) gets the datagram's real length; the sender
    // becomes peerAddress() and peerPort().
    int32_t receive(void* buffer, int32_t size, int32_t* length = nullptr, int timeoutMs = kWaitForever);

    // kSuccess when all `length` bytes went out, kLengthDiffers when fewer
    // did, kSendFailed, kNotOpen, kSendOnReceiveSocket.
    int32_t send(const void* data, int32_t length);

    void Close();

    bool isOpen() const { return fd_ >= 0; }
    // A send socket's destination; a receive socket's last sender.
    uint32_t peerAddress() const { return peerAddress_; }
    uint16_t peerPort() const { return peerPort_; }
    uint16_t port() const { return port_; }

    // The addresses of this computer's network interfaces (the loopback
    // interface's 127.0.0.1 among them).
    static std::vector<uint32_t> thisHostAddresses();

private:
    int32_t openSender(const char* name);
    int32_t fail(int32_t code);

    int fd_ = -1;
    uint32_t peerAddress_ = 0;
    uint16_t peerPort_ = 0;
    uint16_t port_ = 0;
    bool broadcast_ = false;
    bool receiving_ = false;
};

}  // namespace axo
