// The link to the remote station against a fake station on the loopback
// network.

#include "simplugin/remote/UDPBiDir.h"

#include "simplugin/remote/LinkDatagram.h"
#include "testing/FakeStation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace axo {
namespace {

using testing::FakeStation;
using Bytes = std::vector<uint8_t>;

// Serves both as the link's buffer size and as the length of a full record, so 232 bytes fill the
// buffer exactly and 233 are one too many.
constexpr int32_t kRecordSize = 232;

// What the link hands to its receive callback, in order.
class Received {
public:
    // Runs on the link's receive thread while the test waits in next(), hence the lock. The bytes
    // are copied into the queue, so a test can compare them after the callback has returned.
    static void callback(const uint8_t* buffer, int32_t size, void* context) {
        auto* received = static_cast<Received*>(context);
        std::lock_guard lock(received->mutex_);
        received->datagrams_.emplace_back(buffer, buffer + size);
        received->arrived_.notify_all();
    }
    std::optional<Bytes> next() {
        std::unique_lock lock(mutex_);
        // The predicate is tested before the first wait, so a datagram that came earlier is not
        // missed. After 20 seconds the result is empty, which equals no expected datagram: the
        // comparison fails and the test does not hang.
        if (!arrived_.wait_for(lock, std::chrono::seconds(20), [this] { return !datagrams_.empty(); })) {
            return std::nullopt;
        }
        Bytes datagram = std::move(datagrams_.front());
        datagrams_.pop_front();
        return datagram;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Bytes> datagrams_;
};

// Each test keeps its link as a local variable, which is destroyed before these members. The
// receive thread therefore never outlives `received`, whose address it holds as the callback's
// context.
class UDPBiDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(station->isOpen()); }

    // The station must know where to answer before Connect starts, because Connect blocks until
    // the answer comes or the handshake time is over. The same local port is used on each call, so
    // a second successful connect also shows that the first link released it.
    int32_t connect(UDPBiDir& link) {
        station->answerTo(linkPort);
        return link.Connect("127.0.0.1", station->port(), Received::callback, &received, linkPort, kRecordSize);
    }

    // Skips the link's own hellos up to `hello`.
    bool stationHears(const Bytes& hello) {
        // The loop ends with false once the station has no further hello to give.
        while (const auto heard = station->nextHello()) {
            if (*heard == hello) return true;
        }
        return false;
    }

    std::unique_ptr<FakeStation> station = std::make_unique<FakeStation>();
    uint16_t linkPort = FakeStation::freePort();
    Received received;
};

TEST_F(UDPBiDirTest, TheHandshakeConnectsAndSendsReachTheStation) {
    UDPBiDir link;
    const Bytes record(kRecordSize, 0x4b);
    // Before Connect there is no destination, so send must refuse.
    EXPECT_EQ(link.send(record.data(), kRecordSize), StationLink::kNotConnected);
    ASSERT_EQ(connect(link), UDPBiDir::kSuccess);
    EXPECT_TRUE(link.isConnected());
    const auto hello = station->nextHello();
    ASSERT_TRUE(hello);
    // The hello is 0x44 0x55 followed by the station's port, low byte first: port 5000 (0x1388)
    // would give 44 55 88 13.
    EXPECT_EQ(*hello, (Bytes{0x44, 0x55, static_cast<uint8_t>(station->port()),
                             static_cast<uint8_t>(station->port() >> 8)}));
    // The refused second Connect must not disturb the running link, which the send after it shows.
    EXPECT_EQ(connect(link), UDPBiDir::kAlreadyConnected);

    EXPECT_EQ(link.send(record.data(), kRecordSize), UDPBiDir::kSuccess);
    EXPECT_EQ(station->nextDatagram(), record);

    EXPECT_EQ(link.Disconnect(), UDPBiDir::kSuccess);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.Disconnect(), StationLink::kNotConnected);
    EXPECT_EQ(link.send(record.data(), kRecordSize), StationLink::kNotConnected);
    ASSERT_EQ(connect(link), UDPBiDir::kSuccess);  // the receive port was given back
}

TEST_F(UDPBiDirTest, ConnectChecksItsArgumentsAndLeavesNothingBehind) {
    // Holds its port for the whole test, so that the last case of the table fails when it binds
    // the receive socket.
    UDPSocket taken;
    const uint16_t takenPort = FakeStation::freePort();
    ASSERT_EQ(taken.Open("UDPUnknown", takenPort), UDPSocket::kSuccess);
    const uint16_t to = station->port();
    auto callback = Received::callback;
    // Each row spoils one argument and leaves the others good, so the code returned can only come
    // from that argument. "127.0.0" has three numbers instead of four: it is not null, so it fails
    // only when the send socket is opened. The taken port gets one step further, to the receive
    // socket.
    struct Case {
        const char* what;
        const char* address;
        uint16_t portTo;
        StationReceiveCallback callback;
        uint16_t portFrom;
        int32_t bufferSize;
        int32_t result;
    } cases[] = {
        {"no address", nullptr, to, callback, linkPort, kRecordSize, UDPBiDir::kNoAddress},
        {"no buffer", "127.0.0.1", to, callback, linkPort, 0, UDPBiDir::kBadBufferSize},
        {"negative buffer", "127.0.0.1", to, callback, linkPort, -4, UDPBiDir::kBadBufferSize},
        {"same ports", "127.0.0.1", to, callback, to, kRecordSize, UDPBiDir::kSamePorts},
        {"no port to", "127.0.0.1", 0, callback, linkPort, kRecordSize, UDPBiDir::kNoPortToStation},
        {"no port from", "127.0.0.1", to, callback, 0, kRecordSize, UDPBiDir::kNoPortFromStation},
        {"no callback", "127.0.0.1", to, nullptr, linkPort, kRecordSize, UDPBiDir::kNoCallback},
        {"bad address", "127.0.0", to, callback, linkPort, kRecordSize, UDPBiDir::kSendSocketFailed},
        {"port from taken", "127.0.0.1", to, callback, takenPort, kRecordSize, UDPBiDir::kReceiveSocketFailed},
    };
    // One link goes through all rows, so anything a failed Connect left behind would change the
    // result of a later row or of the good connect at the end.
    UDPBiDir link;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(link.Connect(c.address, c.portTo, c.callback, &received, c.portFrom, c.bufferSize), c.result);
        EXPECT_FALSE(link.isConnected());
    }
    EXPECT_EQ(connect(link), UDPBiDir::kSuccess);
}

TEST_F(UDPBiDirTest, TheStationsDatagramsReachTheCallbackWithTheirLength) {
    UDPBiDir link;
    ASSERT_EQ(connect(link), UDPBiDir::kSuccess);
    // The lengths lie around the 232-byte buffer: exactly full, 10 bytes, 233 bytes and a single
    // byte.
    const Bytes record(kRecordSize, 0xaa), shortOne(10, 0x11), tooLong(kRecordSize + 1, 0x22), tiny{0x33};
    // Starts like a hello but has 3 bytes instead of 4, so it counts as data and goes to the
    // callback.
    const Bytes shortHello{0x44, 0x55, 0x01};
    for (const Bytes& datagram : {record, shortOne, tooLong, tiny, shortHello}) station->sendTo(linkPort, datagram);
    EXPECT_EQ(received.next(), record);
    EXPECT_EQ(received.next(), shortOne);  // nothing left over from the record before it
    EXPECT_EQ(received.next(), tiny);      // the one too long for the buffer was dropped
    EXPECT_EQ(received.next(), shortHello);

    // Carries port 999 (0x03e7, low byte first) rather than the station's own port, which tells
    // its echo apart from the hellos the link sent while connecting.
    const Bytes stationsHello{0x44, 0x55, 0xe7, 0x03};
    station->sendTo(linkPort, stationsHello);
    EXPECT_TRUE(stationHears(stationsHello));  // sent straight back
}

TEST_F(UDPBiDirTest, StrangersAreNotHeardAndTheStopWordComesOnlyFromThisHost) {
    FakeStation stranger("127.0.0.2");
    ASSERT_TRUE(stranger.isOpen());
    UDPBiDir link;
    ASSERT_EQ(connect(link), UDPBiDir::kSuccess);
    const Bytes strangersData(16, 0x77), stationsData(16, 0x66), stop{0x55, 0x44};
    stranger.sendTo(linkPort, strangersData);
    stranger.sendTo(linkPort, stop);
    stranger.sendTo(linkPort, Bytes{0x44, 0x55, 0xe7, 0x03});
    // Sent last on purpose: had the link passed on a stranger's datagram, that one would be first
    // in the queue, and had it obeyed the stranger's stop word, this one would not arrive.
    station->sendTo(linkPort, stationsData);
    EXPECT_EQ(received.next(), stationsData);  // the link still listens, and only to the station

    UDPSocket thisHost;  // a 2-byte stop word from this computer ends the receive thread
    ASSERT_EQ(thisHost.Open("127.0.0.1", linkPort), UDPSocket::kSuccess);
    ASSERT_EQ(thisHost.send(stop.data(), 2), UDPSocket::kSuccess);
    // The link still counts as connected after the stop word, so Disconnect reports success and
    // not kNotConnected, even if the receive thread has already ended.
    EXPECT_EQ(link.Disconnect(), UDPBiDir::kSuccess);
}

TEST_F(UDPBiDirTest, ASilentStationEndsTheHandshakeInBoundedTime) {
    // A stranger answers with the link's own hello the whole time: it must
    // not count as the station's answer.
    FakeStation stranger("127.0.0.2");
    ASSERT_TRUE(stranger.isOpen());
    std::atomic<bool> forging{true};
    std::thread forger([&] {
        while (forging) {
            // These are the very bytes the link sends as its hello, so only the sender's address
            // can tell the forgery from a true answer.
            stranger.sendTo(linkPort, helloDatagram(station->port()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // pacing only
        }
    });
    UDPBiDir link;
    const auto start = std::chrono::steady_clock::now();
    // Calls Connect directly instead of through connect(), which would tell the station to answer.
    const int32_t result =
        link.Connect("127.0.0.1", station->port(), Received::callback, &received, linkPort, kRecordSize);
    const auto took = std::chrono::steady_clock::now() - start;
    // The forger uses this flag and `stranger` by reference, and a thread still joinable when
    // destroyed ends the program, so it is joined before the results are checked.
    forging = false;
    forger.join();
    EXPECT_EQ(result, UDPBiDir::kStationSilent);
    EXPECT_FALSE(link.isConnected());
    // The lower limit allows for one hello interval: 3000 - 200 = 2800 ms. The upper one, 23
    // seconds, only guards against an endless wait and leaves room for a slow machine.
    EXPECT_GE(took, UDPBiDir::kHandshakeTime - UDPBiDir::kHelloInterval);
    EXPECT_LT(took, UDPBiDir::kHandshakeTime + std::chrono::seconds(20));
    EXPECT_TRUE(station->nextHello());  // it did say hello
    EXPECT_EQ(connect(link), UDPBiDir::kSuccess);  // everything was torn down
}

TEST_F(UDPBiDirTest, DisconnectEndsEvenWithTheStationGone) {
    {
        UDPBiDir link;
        ASSERT_EQ(connect(link), UDPBiDir::kSuccess);
        // From here nobody receives or answers, so Disconnect must end the receive thread without
        // help from the other side.
        station.reset();
        EXPECT_EQ(link.Disconnect(), UDPBiDir::kSuccess);
    }
    {
        UDPBiDir link;  // the destructor disconnects too
        // The first block destroyed the station, so the second needs a new one; the link's port
        // stays the same.
        station = std::make_unique<FakeStation>();
        ASSERT_EQ(connect(link), UDPBiDir::kSuccess);
    }
    UDPSocket receivePort;
    // A port can be bound here only after the link's receive socket is closed, so success proves
    // that the destructor released it.
    EXPECT_EQ(receivePort.Open("UDPUnknown", linkPort), UDPSocket::kSuccess);
}

}  // namespace
}  // namespace axo
