#pragma once
// The handshake datagrams of the remote-station link and what the link's
// receive thread does with each datagram it receives. Pure logic: the
// sender checks arrive as flags.

#include <array>
#include <cstdint>
#include <span>

namespace axo {

inline constexpr uint16_t kHelloWord = 0x5544;  // on the wire 44 55
inline constexpr uint16_t kStopWord = 0x4455;   // on the wire 55 44
inline constexpr int32_t kHelloLength = 4;
inline constexpr int32_t kStopLength = 2;      // the least that counts as a stop word

// Word 0 the hello word, word 1 `port`, both little-endian.
std::array<uint8_t, 4> helloDatagram(uint16_t port);
// The stop word and a zero word.
std::array<uint8_t, 4> stopDatagram();

enum class DatagramAction {
    Stop,       // leave the receive loop
    Connected,  // the link's own hello came back from the station
    Echo,       // the station's hello: send it back unchanged
    Deliver,    // hand it to the receive callback
    Drop,       // from a sender that may not say this
};

struct DatagramSender {
    bool station = false;   // the configured station's address
    bool thisHost = false;  // one of this computer's own addresses
};

// A stop word counts only from this computer (the link's own Disconnect);
// everything else only from the station. A hello needs its 4 bytes.
DatagramAction classifyDatagram(std::span<const uint8_t> datagram, uint16_t portToStation,
                                DatagramSender sender);

}  // namespace axo
