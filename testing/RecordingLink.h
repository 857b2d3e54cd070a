#pragma once
// A station link for tests of the mirrors: it keeps every datagram sent
// while it counts as connected and drops them (answering -101) otherwise,
// as the real link does. Installed for the mirrors while the object lives.

#include "simplugin/remote/RemoteSim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace axo::testing {

class RecordingLink : public StationLink {
public:
    explicit RecordingLink(bool connected = true) : connected(connected) { previous_ = RemoteSim::useLink(this); }
    ~RecordingLink() override { RemoteSim::useLink(previous_); }
    RecordingLink(const RecordingLink&) = delete;
    RecordingLink& operator=(const RecordingLink&) = delete;

    int32_t Connect(const char* address, uint16_t portToStation, StationReceiveCallback, void*,
                    uint16_t portFromStation, int32_t bufferSize) override {
        connectedTo = address ? address : "";
        ports = {portToStation, portFromStation};
        receiveBufferSize = bufferSize;
        connected = connectResult == 0;
        return connectResult;
    }
    int32_t Disconnect() override {
        if (!connected) return kNotConnected;
        connected = false;
        return 0;
    }
    int32_t send(const void* data, int32_t length) override {
        if (!connected) return kNotConnected;
        const auto* bytes = static_cast<const uint8_t*>(data);
        datagrams.emplace_back(bytes, bytes + length);
        return 0;
    }

    bool connected;
    int32_t connectResult = 0;
    std::string connectedTo;
    std::pair<uint16_t, uint16_t> ports{};
    int32_t receiveBufferSize = 0;
    std::vector<std::vector<uint8_t>> datagrams;

private:
    StationLink* previous_ = nullptr;
};

}  // namespace axo::testing
