/*
 * Opens, uses and closes one IPv4 UDP descriptor whose role is settled in Open and checked again
 * by each transfer. Open creates the descriptor, then binds it for receiving or lets openSender
 * find the destination; failures after that point go through fail, which closes it again. A send
 * socket reads the stored peer as its destination, while receive overwrites it with the last
 * sender. Addresses stay in host byte order and are converted only next to the system calls.
 * Nothing here locks, so threads that share one object must take turns.
 */
#include "simplugin/remote/UDPSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace axo {

namespace {

constexpr const char* kReceiveName = "UDPUnknown";
constexpr const char* kBroadcastName = "UDPBroadcast";
constexpr const char* kLocalName = "UDPLocal";
constexpr uint32_t kBroadcastAddress = 0xffffffffu;
constexpr size_t kHostNameSize = 256;

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

// The text read as "%d.%d.%d.%d" (each number as %d reads it: leading blanks
// and a sign allowed); the low 8 bits of each number give one address byte.
bool parseDotted(const char* text, uint32_t& address) {
    address = 0;
    const char* at = text;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        // strtol leaves `end` at the start when it finds no number, as in "a.b.c.d" or after the
        // last dot of "1.2.3.".
        if (end == at) return false;
        address = (address << 8) | (static_cast<unsigned long>(number) & 0xffu);
        at = end;
        // A dot is required and skipped after the first three numbers only; what follows the
        // fourth is not looked at.
        if (i < 3 && *at++ != '.') return false;
    }
    return true;
}

// The first IPv4 address of this computer's host name.
bool ownHostAddress(uint32_t& address) {
    char host[kHostNameSize] = {};
    // The last byte is kept out of the call and stays zero, so a name cut to fit is still
    // terminated.
    if (::gethostname(host, sizeof host - 1) != 0) return false;
    addrinfo hints{};
    // Limits the results to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return true;
}

}  // namespace

UDPSocket::~UDPSocket() { Close(); }

int32_t UDPSocket::fail(int32_t code) {
    Close();
    return code;
}

int32_t UDPSocket::Open(const char* name, uint16_t port) {
    // Comes before any field is changed, so a refused Open leaves the running socket's role and
    // port as they were.
    if (isOpen()) return kAlreadyOpen;
    if (!name) name = "";
    receiving_ = std::strcmp(name, kReceiveName) == 0;
    broadcast_ = std::strcmp(name, kBroadcastName) == 0;
    port_ = port;
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    // No descriptor exists yet, so there is nothing for fail to close.
    if (fd_ < 0) return kNoSocket;
    if (!receiving_) return openSender(name);
    const sockaddr_in any = socketAddress(INADDR_ANY, port);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        // Must come before fail, whose close could overwrite errno.
        std::perror("bind()");
        return fail(kBindFailed);
    }
    return kSuccess;
}

int32_t UDPSocket::openSender(const char* name) {
    peerPort_ = port_;
    if (broadcast_) {
        // The system refuses to send to the broadcast address unless this option is set.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        peerAddress_ = kBroadcastAddress;
        return kSuccess;
    }
    if (std::strcmp(name, kLocalName) == 0) {
        return ownHostAddress(peerAddress_) ? kSuccess : fail(kOwnAddressNotFound);
    }
    return parseDotted(name, peerAddress_) ? kSuccess : fail(kBadAddressText);
}

void UDPSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless and lets the object be opened again. port() and the peer keep
    // their last values.
    fd_ = -1;
}

int32_t UDPSocket::receive(void* buffer, int32_t size, int32_t* length, int timeoutMs) {
    if (!isOpen()) return kNotOpen;
    if (!receiving_) return kReceiveOnSendSocket;
    if (!buffer || size < 0) return kReceiveFailed;
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeoutMs < 0 ? -1 : timeoutMs);
    // A signal that interrupts the wait is reported as a time-out, so even a wait without limit
    // can return kTimedOut and callers should be ready to call again.
    if (polled == 0 || (polled < 0 && errno == EINTR)) return kTimedOut;
    if (polled < 0) return kReceiveFailed;
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    // MSG_TRUNC makes the result the datagram's real length, so a longer one
    // is told apart from one that just fits.
    const ssize_t received = ::recvfrom(fd_, buffer, static_cast<size_t>(size), MSG_TRUNC | MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromSize);
    // With MSG_DONTWAIT a datagram that vanished after poll reported it counts as a time-out
    // instead of blocking past the limit.
    if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kTimedOut : kReceiveFailed;
    // The sender and the length are stored before the size is judged, so they are valid for a
    // datagram that is too long as well. With a buffer of 8, one of 20 bytes gives length 20 and
    // kReceiveFailed, one of 3 gives kLengthDiffers.
    peerAddress_ = ntohl(from.sin_addr.s_addr);
    peerPort_ = ntohs(from.sin_port);
    if (length) *length = received > INT32_MAX ? INT32_MAX : static_cast<int32_t>(received);
    if (received > size) return kReceiveFailed;
    return received == size ? kSuccess : kLengthDiffers;
}

int32_t UDPSocket::send(const void* data, int32_t length) {
    if (!isOpen()) return kNotOpen;
    if (receiving_) return kSendOnReceiveSocket;
    // Null data is accepted with length 0, which sends an empty datagram.
    if (length < 0 || (!data && length > 0)) return kSendFailed;
    const sockaddr_in to = socketAddress(peerAddress_, peerPort_);
    const ssize_t sent = ::sendto(fd_, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0) return kSendFailed;
    return sent == length ? kSuccess : kLengthDiffers;
}

std::vector<uint32_t> UDPSocket::thisHostAddresses() {
    std::vector<uint32_t> addresses;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
    }
    ::freeifaddrs(interfaces);
    if (std::find(addresses.begin(), addresses.end(), INADDR_LOOPBACK) == addresses.end()) {
        addresses.push_back(INADDR_LOOPBACK);
    }
    return addresses;
}

}  // namespace axo
