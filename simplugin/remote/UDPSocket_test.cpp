// The UDP socket on the loopback network.

#include "simplugin/remote/UDPSocket.h"

#include "testing/FakeStation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace axo {
namespace {

using testing::FakeStation;

constexpr uint32_t kLoopback = 0x7f000001;

TEST(UDPSocketTest, TheNameSelectsRoleAndPeer) {
    // The peer column counts only for rows that succeed; the zeros in the others are not compared.
    struct Case {
        const char* name;
        int32_t result;
        uint32_t peer;
    } cases[] = {
        {"10.1.2.3", UDPSocket::kSuccess, 0x0a010203},
        {"1.2.300.4", UDPSocket::kSuccess, 0x01022c04},  // low 8 bits of each number
        {"-1.0.0.1", UDPSocket::kSuccess, 0xff000001},
        {"UDPBroadcast", UDPSocket::kSuccess, 0xffffffff},
        {"1.2.3", UDPSocket::kBadAddressText, 0},
        {"1.2.3.", UDPSocket::kBadAddressText, 0},
        {"a.b.c.d", UDPSocket::kBadAddressText, 0},
        {"", UDPSocket::kBadAddressText, 0},
        {nullptr, UDPSocket::kBadAddressText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        UDPSocket socket;
        // Port 4000 need not be free: a send socket is not bound to it, and the test sends
        // nothing.
        EXPECT_EQ(socket.Open(c.name, 4000), c.result);
        EXPECT_EQ(socket.isOpen(), c.result == UDPSocket::kSuccess);
        if (c.result != UDPSocket::kSuccess) continue;
        EXPECT_EQ(socket.peerAddress(), c.peer);
        EXPECT_EQ(socket.peerPort(), 4000);
        EXPECT_EQ(socket.Open(c.name, 4000), UDPSocket::kAlreadyOpen);
    }
}

TEST(UDPSocketTest, OperationsOutsideTheirRoleAreRefused) {
    UDPSocket closed;
    char byte = 0;
    EXPECT_EQ(closed.send(&byte, 1), UDPSocket::kNotOpen);
    EXPECT_EQ(closed.receive(&byte, 1), UDPSocket::kNotOpen);

    UDPSocket sender;
    ASSERT_EQ(sender.Open("127.0.0.1", FakeStation::freePort()), UDPSocket::kSuccess);
    // The role is checked before the wait, so this returns at once although the default time-out
    // is endless.
    EXPECT_EQ(sender.receive(&byte, 1), UDPSocket::kReceiveOnSendSocket);

    UDPSocket receiver;
    ASSERT_EQ(receiver.Open("UDPUnknown", FakeStation::freePort()), UDPSocket::kSuccess);
    EXPECT_EQ(receiver.send(&byte, 1), UDPSocket::kSendOnReceiveSocket);

    UDPSocket second;
    // Two receive sockets cannot share a port, so the second bind fails while the first is open.
    EXPECT_EQ(second.Open("UDPUnknown", receiver.port()), UDPSocket::kBindFailed);
    EXPECT_FALSE(second.isOpen());
    receiver.Close();
    EXPECT_FALSE(receiver.isOpen());
    // Shows two things at once: an object whose Open failed can be opened again, and a closed
    // socket still tells its port.
    EXPECT_EQ(second.Open("UDPUnknown", receiver.port()), UDPSocket::kSuccess);
}

TEST(UDPSocketTest, ReceiveTellsTheDatagramsRealLength) {
    UDPSocket receiver;
    ASSERT_EQ(receiver.Open("UDPUnknown", FakeStation::freePort()), UDPSocket::kSuccess);
    UDPSocket sender;
    ASSERT_EQ(sender.Open("127.0.0.1", receiver.port()), UDPSocket::kSuccess);

    struct Case {
        int32_t sent;
        int32_t result;
    } cases[] = {
        {8, UDPSocket::kSuccess},
        {3, UDPSocket::kLengthDiffers},
        {0, UDPSocket::kLengthDiffers},
        {20, UDPSocket::kReceiveFailed},  // longer than the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        const std::vector<uint8_t> bytes(static_cast<size_t>(c.sent), 0x5a);
        // For the row of 0 bytes the vector is empty and data() may be null, which send accepts
        // with length 0. An empty datagram still arrives.
        ASSERT_EQ(sender.send(bytes.data(), c.sent), UDPSocket::kSuccess);
        std::array<uint8_t, 8> buffer{};
        // Starts at -1, a length no datagram has, so the check below fails if receive does not
        // write it, even for the empty datagram.
        int32_t length = -1;
        // The buffer holds 8 bytes: 8 fit exactly, 3 and 0 are shorter, 20 are too many, yet the
        // length reported is always the one sent. The limit of 20 seconds keeps a lost datagram
        // from hanging the test.
        EXPECT_EQ(receiver.receive(buffer.data(), 8, &length, 20000), c.result);
        EXPECT_EQ(length, c.sent);
        EXPECT_EQ(receiver.peerAddress(), kLoopback);
    }
    std::array<uint8_t, 8> buffer{};
    // Nothing may be waiting now: the 12 bytes that did not fit from the datagram of 20 were
    // discarded with it and do not turn up in the next receive.
    EXPECT_EQ(receiver.receive(buffer.data(), 8, nullptr, 10), UDPSocket::kTimedOut);
}

TEST(UDPSocketTest, ThisHostHasTheLoopbackAddress) {
    // The order of the interfaces is up to the system, so the address is searched for and not
    // expected at a fixed place.
    const std::vector<uint32_t> own = UDPSocket::thisHostAddresses();
    EXPECT_NE(std::find(own.begin(), own.end(), kLoopback), own.end());
}

}  // namespace
}  // namespace axo
