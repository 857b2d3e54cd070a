#pragma once
// What the remote-station mirrors need of their link: connect, disconnect
// and send one datagram. UDPBiDir is the link; tests put a recording one in
// its place (RemoteSim::useLink).

#include <cstdint>

namespace axo {

// Called on the link's receive thread with each datagram from the station
// that is not part of the handshake: its bytes and real length.
using StationReceiveCallback = void (*)(const uint8_t* buffer, int32_t size, void* context);

class StationLink {
public:
    static constexpr int32_t kNotConnected = -101;

    virtual ~StationLink() = default;
    virtual int32_t Connect(const char* address, uint16_t portToStation, StationReceiveCallback callback,
                            void* context, uint16_t portFromStation, int32_t bufferSize) = 0;
    virtual int32_t Disconnect() = 0;
    // kNotConnected, or 0 once handed to the socket.
    virtual int32_t send(const void* data, int32_t length) = 0;
};

}  // namespace axo
