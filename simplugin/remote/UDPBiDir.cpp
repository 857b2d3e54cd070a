/*
 * Runs a two-way UDP link with a send socket, a receive socket and a receive thread. Connect
 * checks its arguments, opens these parts and repeats a hello until the receive thread sees it
 * come back and sets connected_; a failure after the checks undoes the opening. From then on send
 * passes the caller's datagrams out, while receiveLoop gives arrivals to handle, which acts on
 * their content and sender. Disconnect wakes the loop and releases everything, so that Connect can
 * be called again.
 */
#include "simplugin/remote/UDPBiDir.h"

#include "simplugin/remote/LinkDatagram.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace axo {

namespace {
constexpr const char* kReceiveSocketName = "UDPUnknown";
constexpr const char* kBroadcastName = "UDPBroadcast";
constexpr const char* kLocalName = "UDPLocal";
// Disconnect wakes the receive thread through the loopback address, which
// every computer has, rather than through a host-name lookup.
constexpr const char* kWakeUpAddress = "127.0.0.1";
}  // namespace

UDPBiDir::~UDPBiDir() { Disconnect(); }

int32_t UDPBiDir::Connect(const char* address, uint16_t portToStation, StationReceiveCallback callback,
                          void* context, uint16_t portFromStation, int32_t bufferSize) {
    const int32_t checked = checkArguments(address, portToStation, callback, context, portFromStation, bufferSize);
    // Returns without release(): the check also fails when the link is already connected, and that
    // connection must survive the call.
    if (checked != kSuccess) return checked;
    portToStation_ = portToStation;
    portFromStation_ = portFromStation;
    const int32_t opened = openLink(address, bufferSize);
    if (opened != kSuccess) {
        // Covers a failure at any step of openLink, so a later Connect does not find a held
        // address, buffer or callback.
        release();
        return opened;
    }
    // A station that stays silent must not hold the caller (the simulator's
    // main thread) for ever.
    if (!waitForAnswer()) {
        release();
        return kStationSilent;
    }
    return kSuccess;
}

int32_t UDPBiDir::checkArguments(const char* address, uint16_t portToStation, StationReceiveCallback callback,
                                 void* context, uint16_t portFromStation, int32_t bufferSize) {
    // Comes first, so a second Connect on a live link gets this answer whatever else is wrong with
    // its arguments.
    if (connected_) return kAlreadyConnected;
    if (!address) return kNoAddress;
    if (address_) return kAddressHeld;
    if (bufferSize <= 0) return kBadBufferSize;
    if (buffer_) return kBufferHeld;
    if (portToStation == portFromStation) return kSamePorts;
    if (portToStation == 0) return kNoPortToStation;
    if (portFromStation == 0) return kNoPortFromStation;
    if (callback_) return kCallbackSet;
    // Stored only after the other checks have passed. A null callback leaves callback_ null, so
    // the next Connect is not refused with kCallbackSet.
    context_ = context;
    callback_ = callback;
    return callback ? kSuccess : kNoCallback;
}

int32_t UDPBiDir::openLink(const char* address, int32_t bufferSize) {
    const size_t addressSize = std::strlen(address) + 1;
    // The buffer can be larger than asked for, so the callback may get more bytes than the
    // caller's bufferSize.
    bufferSize_ = std::max(bufferSize, kMinBufferSize);
    address_.reset(new (std::nothrow) char[addressSize]);
    buffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bufferSize_)]);
    if (!address_ || !buffer_) return kNoMemory;
    std::memcpy(address_.get(), address, addressSize);
    // With the broadcast name every sender counts as the station; with the local name any address
    // of this computer does.
    anyStation_ = std::strcmp(address, kBroadcastName) == 0;
    localStation_ = std::strcmp(address, kLocalName) == 0;
    if (sendSocket_.Open(address, portToStation_) != UDPSocket::kSuccess) return kSendSocketFailed;
    if (receiveSocket_.Open(kReceiveSocketName, portFromStation_) != UDPSocket::kSuccess) return kReceiveSocketFailed;
    thisHost_ = UDPSocket::thisHostAddresses();
    answered_.init(0);
    stopEvent_.init(0);
    // Started last, because the thread at once uses the sockets, the buffer, both events and the
    // list of own addresses.
    if (receiveThread_.start(receiveLoop, this, &stopEvent_) != AXOThread::kStarted) return kNoMemory;
    return kSuccess;
}

// A hello every kHelloInterval until the own hello comes back or the
// handshake time has passed.
bool UDPBiDir::waitForAnswer() {
    const auto hello = helloDatagram(portToStation_);
    const auto deadline = std::chrono::steady_clock::now() + kHandshakeTime;
    while (!connected_) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        sendSocket_.send(hello.data(), kHelloLength);
        // Ends early when handle sets the event. The deadline is checked only between waits, so
        // the handshake can run over by about one interval.
        answered_.wait(static_cast<int>(kHelloInterval.count()));
    }
    return true;
}

// Ends the receive thread (its receive times out within kReceivePollMs and
// it sees the stop event) and returns the link to its unconnected state.
void UDPBiDir::release() {
    // Must come before the rest: the receive loop still uses the sockets, buffer and callback
    // until it has ended.
    receiveThread_.stop();
    sendSocket_.Close();
    receiveSocket_.Close();
    connected_ = false;
    buffer_.reset();
    bufferSize_ = 0;
    address_.reset();
    anyStation_ = localStation_ = false;
    portToStation_ = portFromStation_ = 0;
    callback_ = nullptr;
    context_ = nullptr;
}

int32_t UDPBiDir::Disconnect() {
    if (!connected_) return kNotConnected;
    UDPSocket wakeUp;
    // Sent to the port the link itself receives on. It only shortens the wait: if it cannot be
    // sent, the stop event still ends the loop at its next poll.
    if (wakeUp.Open(kWakeUpAddress, portFromStation_) == UDPSocket::kSuccess) {
        const auto stop = stopDatagram();
        wakeUp.send(stop.data(), static_cast<int32_t>(stop.size()));
    }
    release();
    return kSuccess;
}

int32_t UDPBiDir::send(const void* data, int32_t length) {
    if (!connected_) return kNotConnected;
    // The socket's result is not passed on, so 0 does not mean that the datagram arrived.
    sendSocket_.send(data, length);
    return kSuccess;
}

bool UDPBiDir::fromThisHost(uint32_t sender) const {
    return std::find(thisHost_.begin(), thisHost_.end(), sender) != thisHost_.end();
}

bool UDPBiDir::fromStation(uint32_t sender) const {
    if (anyStation_ || sender == sendSocket_.peerAddress()) return true;
    // A station on this computer may send from another of its addresses than the one the send
    // socket points to.
    return localStation_ && fromThisHost(sender);
}

// False when the datagram ends the receive loop.
bool UDPBiDir::handle(int32_t length) {
    // Belongs to the datagram just received, so it has to be read before the next receive.
    const uint32_t sender = receiveSocket_.peerAddress();
    const std::span<const uint8_t> datagram(buffer_.get(), static_cast<size_t>(length));
    switch (classifyDatagram(datagram, portToStation_, {fromStation(sender), fromThisHost(sender)})) {
    case DatagramAction::Stop:
        return false;
    case DatagramAction::Connected:
        // Set before the event, because the woken waitForAnswer looks at connected_ again; the
        // other way round it could go on to another hello.
        connected_ = true;
        answered_.set();
        break;
    case DatagramAction::Echo:
        // Only the hello's own length goes back, even if the station's datagram was longer.
        sendSocket_.send(datagram.data(), kHelloLength);
        break;
    case DatagramAction::Deliver:
        // Runs on the receive thread, and the bytes lie in the buffer that the next receive
        // overwrites.
        callback_(datagram.data(), length, context_);
        break;
    case DatagramAction::Drop:
        break;
    }
    return true;
}

uint32_t UDPBiDir::receiveLoop(void* argument) {
    UDPBiDir* link = static_cast<UDPBiDir*>(argument);
    // A wait of 0 only looks at the event; the pause between looks is the receive's own timeout.
    while (link->stopEvent_.wait(0) != AXOEvent::kSignalled) {
        int32_t length = 0;
        const int32_t result =
            link->receiveSocket_.receive(link->buffer_.get(), link->bufferSize_, &length, kReceivePollMs);
        // Timeouts and errors go back to the stop check. A datagram whose length differs is still
        // handled, with the length reported.
        if (result != UDPSocket::kSuccess && result != UDPSocket::kLengthDiffers) continue;
        if (!link->handle(length)) break;
    }
    return 0;
}

}  // namespace axo
