// What the link's receive thread does with each datagram.

#include "simplugin/remote/LinkDatagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace axo {
namespace {

// The two bytes differ, so a swapped byte order would show: the hello must carry 0x34 before 0x12.
constexpr uint16_t kPortToStation = 0x1234;

// The hello's first two bytes mark its kind and the last two carry the port; the stop swaps the
// marker bytes and leaves the rest zero.
TEST(LinkDatagramTest, HandshakeWordsAreLittleEndian) {
    EXPECT_EQ(helloDatagram(kPortToStation), (std::array<uint8_t, 4>{0x44, 0x55, 0x34, 0x12}));
    EXPECT_EQ(stopDatagram(), (std::array<uint8_t, 4>{0x55, 0x44, 0x00, 0x00}));
}

// Runs every row through classifyDatagram with the same port, so a row's outcome depends on its
// bytes and sender alone. Rows that share bytes but differ in sender show which check decides.
TEST(LinkDatagramTest, EachDatagramGetsItsAction) {
    // The flags are from-station first, then from-this-host, the order in which UDPBiDir::handle
    // fills them. Both are true when the station runs on this computer.
    const DatagramSender station{true, false};
    const DatagramSender stranger{false, false};
    const DatagramSender thisHost{false, true};
    const DatagramSender stationHere{true, true};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DatagramSender sender;
        DatagramAction action;
    } cases[] = {
        {"own hello back", {0x44, 0x55, 0x34, 0x12}, station, DatagramAction::Connected},
        {"own hello from a stranger", {0x44, 0x55, 0x34, 0x12}, stranger, DatagramAction::Drop},
        {"own hello from this host", {0x44, 0x55, 0x34, 0x12}, thisHost, DatagramAction::Drop},
        {"station's hello", {0x44, 0x55, 0x99, 0x00}, station, DatagramAction::Echo},
        {"station's hello, longer", {0x44, 0x55, 0x99, 0x00, 0x01}, station, DatagramAction::Echo},
        {"stranger's hello", {0x44, 0x55, 0x99, 0x00}, stranger, DatagramAction::Drop},
        {"short hello", {0x44, 0x55, 0x34}, station, DatagramAction::Deliver},
        {"stop from this host", {0x55, 0x44, 0x00, 0x00}, thisHost, DatagramAction::Stop},
        {"2-byte stop from this host", {0x55, 0x44}, thisHost, DatagramAction::Stop},
        {"stop from the station here", {0x55, 0x44}, stationHere, DatagramAction::Stop},
        {"stop from the station", {0x55, 0x44}, station, DatagramAction::Drop},
        {"stop from a stranger", {0x55, 0x44}, stranger, DatagramAction::Drop},
        {"1 byte", {0x55}, station, DatagramAction::Deliver},
        {"empty", {}, station, DatagramAction::Deliver},
        {"record", std::vector<uint8_t>(232, 0x4b), station, DatagramAction::Deliver},
        {"record from a stranger", std::vector<uint8_t>(232, 0x4b), stranger, DatagramAction::Drop},
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace is what names the failing row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(classifyDatagram(c.bytes, kPortToStation, c.sender), c.action);
    }
}

}  // namespace
}  // namespace axo
