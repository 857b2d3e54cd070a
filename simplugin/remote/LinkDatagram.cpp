/*
 * Builds the link's two handshake datagrams and sorts received ones by content and sender, keeping
 * no state.
 */
#include "simplugin/remote/LinkDatagram.h"

#include "hidcore/base/LittleEndian.h"

namespace axo {

std::array<uint8_t, 4> helloDatagram(uint16_t port) {
    std::array<uint8_t, 4> bytes{};
    // For port 5000 (0x1388) the bytes are 44 55 88 13.
    le::putU16(bytes, 0, kHelloWord);
    le::putU16(bytes, 2, port);
    return bytes;
}

std::array<uint8_t, 4> stopDatagram() {
    std::array<uint8_t, 4> bytes{};
    le::putU16(bytes, 0, kStopWord);
    return bytes;
}

DatagramAction classifyDatagram(std::span<const uint8_t> datagram, uint16_t portToStation,
                                DatagramSender sender) {
    // The size test comes first so that a shorter datagram is never read. Stop words are settled
    // before the station check, so one from another computer is dropped even if that is the
    // station.
    const bool stopWord = datagram.size() >= kStopLength && le::getU16(datagram, 0) == kStopWord;
    if (stopWord) return sender.thisHost ? DatagramAction::Stop : DatagramAction::Drop;
    if (!sender.station) return DatagramAction::Drop;
    const bool hello = datagram.size() >= kHelloLength && le::getU16(datagram, 0) == kHelloWord;
    if (!hello) return DatagramAction::Deliver;
    return le::getU16(datagram, 2) == portToStation ? DatagramAction::Connected : DatagramAction::Echo;
}

}  // namespace axo
