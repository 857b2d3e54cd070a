#pragma once
// The two-way UDP link to the remote station: a send socket aimed at the
// station, a receive socket on a local port, a handshake that tells that
// the station listens, and a receive thread that answers the station's
// handshake and hands every other datagram from the station to a callback.
//
// Connect, send and Disconnect run on the caller's thread (the simulator's
// main thread); the receive thread lives from Connect to Disconnect.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "simplugin/remote/StationLink.h"
#include "simplugin/remote/UDPSocket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace axo {

class UDPBiDir : public StationLink {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kSamePorts = -102;
    static constexpr int32_t kAlreadyConnected = -103;
    static constexpr int32_t kNoAddress = -104;
    static constexpr int32_t kNoMemory = -105;
    static constexpr int32_t kNoPortToStation = -106;
    static constexpr int32_t kNoPortFromStation = -107;
    static constexpr int32_t kSendSocketFailed = -108;
    static constexpr int32_t kReceiveSocketFailed = -109;
    static constexpr int32_t kBadBufferSize = -110;
    static constexpr int32_t kBufferHeld = -111;
    static constexpr int32_t kAddressHeld = -112;
    static constexpr int32_t kCallbackSet = -113;
    static constexpr int32_t kNoCallback = -114;
    static constexpr int32_t kStationSilent = -115;  // no answer to the hellos in kHandshakeTime

    static constexpr int32_t kMinBufferSize = 4;
    static constexpr std::chrono::milliseconds kHelloInterval{200};
    static constexpr std::chrono::milliseconds kHandshakeTime{3000};
    // How long the receive thread waits in one receive before it looks at
    // its stop event again.
    static constexpr int kReceivePollMs = 100;

    UDPBiDir() = default;
    ~UDPBiDir() override;

    // 0 once the station answered the handshake; otherwise a negative code
    // (checks in the order of the constants' use) and the link is left as
    // unconnected as before.
    int32_t Connect(const char* address, uint16_t portToStation, StationReceiveCallback callback, void* context,
                    uint16_t portFromStation, int32_t bufferSize) override;
    // 0, or kNotConnected.
    int32_t Disconnect() override;
    // kNotConnected; otherwise sends on the send socket and returns 0.
    int32_t send(const void* data, int32_t length) override;

    bool isConnected() const { return connected_.load(); }

private:
    int32_t checkArguments(const char* address, uint16_t portToStation, StationReceiveCallback callback,
                           void* context, uint16_t portFromStation, int32_t bufferSize);
    int32_t openLink(const char* address, int32_t bufferSize);
    bool waitForAnswer();
    void release();
    bool fromStation(uint32_t sender) const;
    bool fromThisHost(uint32_t sender) const;
    bool handle(int32_t length);
    static uint32_t receiveLoop(void* link);

    std::atomic<bool> connected_{false};
    uint16_t portToStation_ = 0;
    uint16_t portFromStation_ = 0;
    std::unique_ptr<char[]> address_;
    bool anyStation_ = false;    // "UDPBroadcast": the station may be anywhere
    bool localStation_ = false;  // "UDPLocal": the station is on this computer
    std::vector<uint32_t> thisHost_;
    UDPSocket sendSocket_;
    UDPSocket receiveSocket_;
    std::unique_ptr<uint8_t[]> buffer_;
    int32_t bufferSize_ = 0;
    StationReceiveCallback callback_ = nullptr;
    void* context_ = nullptr;
    AXOEvent answered_;  // set by the receive thread when the own hello came back
    AXOEvent stopEvent_;
    AXOThread receiveThread_;
};

}  // namespace axo
