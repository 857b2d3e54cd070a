#pragma once
// Mirrors of the plug-in's bindings at the remote instructor station. Each
// mirror keeps its own record and sends it, with the fields of one event
// written, over the plug-in's one link to the station. The sequence and
// object-id counters are shared by all mirrors. Main thread only.
//
// The kinds only fix the record's data type and add the typed values of
// their kind; the base's setValue and requestValue carry a 32-bit integer.

#include "simplugin/remote/RemoteSimRecord.h"
#include "simplugin/remote/StationLink.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace axo {

class UDPBiDir;

inline constexpr int32_t REMOTE_SIM_DATA_SUCCESS = 0;

class RemoteSim {
public:
    static constexpr int32_t kConnectFailed = -100;
    static constexpr int32_t kRefused = -101;  // text too long, too many elements, or link down
    static constexpr size_t kMaxAddressLength = 99;
    static constexpr size_t kMaxNameLength = 199;
    static constexpr int32_t kReceiveBufferSize = static_cast<int32_t>(RemoteSimRecord::kSize);

    // Operation codes.
    static constexpr uint32_t kRegister = 1;
    static constexpr uint32_t kPublish = 2;
    static constexpr uint32_t kSetValue = 3;
    static constexpr uint32_t kRequestValue = 4;
    static constexpr uint32_t kCanWrite = 5;
    static constexpr uint32_t kCommandBegin = 6;
    static constexpr uint32_t kCommandEnd = 7;
    static constexpr uint32_t kCommandOnce = 8;

    RemoteSim(const RemoteSim&) = delete;
    RemoteSim& operator=(const RemoteSim&) = delete;
    virtual ~RemoteSim();  // sends nothing

    // Connects the shared link and waits for the station's answer:
    // REMOTE_SIM_DATA_SUCCESS, kRefused for an address of 100 characters or
    // more (nothing done), kConnectFailed.
    int32_t Connect(const char* address, uint16_t portToStation, uint16_t portFromStation);
    // The link's result: 0, or -101 when it was not connected.
    int32_t Disconnect();

    // Registration by name (op 1) and publication (op 2): kRefused for a
    // name of 200 characters or more (nothing sent, no counter taken);
    // otherwise the link's send result (0, or kRefused while it is down).
    int32_t Create(const char* name);
    int32_t Make(const char* name, uint8_t writable);

    // A 32-bit integer value (op 3); 0 whatever the link says.
    int32_t setValue(int32_t value);
    // A value request (op 4); its answer is never read: 0.
    int32_t requestValue();
    // A writability query (op 5); false. The registration's object id is
    // kept for the records after it.
    bool canWrite();

    const RemoteSimRecord& record() const { return record_; }
    const char* address() const { return address_; }

    // The link every mirror sends through: the plug-in's own UDPBiDir, or
    // the one installed here (null puts the plug-in's own back). Returns the
    // link installed before.
    static StationLink& link();
    static StationLink* useLink(StationLink* link);
    static UDPBiDir& sharedLink();

protected:
    explicit RemoteSim(uint32_t dataType);

    // Op 3 with the value's bytes at the payload's start; 0.
    int32_t sendValue(std::span<const uint8_t> value);
    // Op 3 with `count` 4-byte elements as little-endian bytes and their
    // count; 0, or kRefused (nothing sent) for more than 50 elements, a
    // negative count or no values.
    template <class T> int32_t sendArray(const T* values, int32_t count);
    // The operation alone; 0.
    int32_t sendOp(uint32_t op);

private:
    int32_t registration(const char* name, uint32_t op, const bool* writable);
    int32_t sendElements(std::span<const uint8_t> elements, uint32_t count);
    int32_t send(uint32_t op);

    RemoteSimRecord record_;
    char address_[kMaxAddressLength + 1] = "0.0.0.0";
};

class RemoteSimDataInt : public RemoteSim {
public:
    RemoteSimDataInt() : RemoteSim(1) {}
};

class RemoteSimDataFloat : public RemoteSim {
public:
    RemoteSimDataFloat() : RemoteSim(2) {}
    int32_t setValue(float value);
    float requestValue();
};

// An array value of more than 50 elements is refused with kRefused and
// sends nothing.
class RemoteSimDataIntArray : public RemoteSim {
public:
    RemoteSimDataIntArray() : RemoteSim(3) {}
    int32_t setValue(const int32_t* values, int32_t count);
    int32_t* requestValue();
};

class RemoteSimDataFloatArray : public RemoteSim {
public:
    RemoteSimDataFloatArray() : RemoteSim(4) {}
    int32_t setValue(const float* values, int32_t count);
    float* requestValue();
};

class RemoteSimCommand : public RemoteSim {
public:
    RemoteSimCommand() : RemoteSim(5) {}
    int32_t beginCommand();
    int32_t endCommand();
    int32_t oneTimeCommand();
};

class RemoteSimDataDouble : public RemoteSim {
public:
    RemoteSimDataDouble() : RemoteSim(6) {}
    int32_t setValue(double value);
    double requestValue();
};

}  // namespace axo
