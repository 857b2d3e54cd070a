/*
 * Turns registrations, values, requests and commands into whole records sent over the one link
 * that all mirrors share. A call writes its name or value into the mirror's own record, then a
 * fresh sequence number and operation code, and hands all 232 bytes to the link in force at that
 * moment. Fields a call does not write go out with their earlier contents, which is how a value
 * sent after Create or Make still carries its object id. Incoming datagrams are discarded, so
 * requests return fixed values.
 */
#include "simplugin/remote/RemoteSim.h"

#include "hidcore/base/LittleEndian.h"
#include "simplugin/remote/UDPBiDir.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <cstring>

namespace axo {

namespace {

// Shared by every mirror of the module, never reset: the first record
// carries sequence 1, the first registration object id 0.
uint32_t sequenceCounter = 0;
int32_t objectIdCounter = 0;
// Null means the plug-in's own link. The pointer is not owned, so an installed link must outlive
// its use here or be replaced first.
StationLink* installedLink = nullptr;

// Registration ids count up from 0, so -1 does not name a fresh registration.
constexpr int32_t kWritabilityQueryId = -1;

// The station's datagrams are not read.
void ignoreDatagram(const uint8_t*, int32_t, void*) {}

// Works for 4- and 8-byte types, because bit_cast needs a source and target of equal size.
// Shifting the bits out gives the same order on any host: 1.5f is 0x3fc00000 and becomes 00 00 c0
// 3f.
template <class T>
std::array<uint8_t, sizeof(T)> littleEndianBytes(T value) {
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    const Bits bits = std::bit_cast<Bits>(value);
    std::array<uint8_t, sizeof(T)> bytes{};
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return bytes;
}

using ElementBytes = std::array<uint8_t, RemoteSimRecord::kPayloadSize>;

// The elements as little-endian bytes; false (nothing packed) for more than
// the payload holds, a negative count or no values: an array write must
// never run past the record.
template <class T>
bool packElements(const T* values, int32_t count, ElementBytes& bytes) {
    static_assert(sizeof(T) == RemoteSimRecord::kElementSize);
    // A null pointer is accepted together with a count of 0, which packs nothing and succeeds.
    if (count < 0 || count > static_cast<int32_t>(RemoteSimRecord::kMaxElements) || (!values && count > 0)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto element = littleEndianBytes(values[i]);
        // Element 49, the last one allowed, lands on bytes 196 to 199 and so ends exactly at the
        // payload's end.
        std::copy(element.begin(), element.end(), bytes.begin() + i * RemoteSimRecord::kElementSize);
    }
    return true;
}

}  // namespace

RemoteSim::RemoteSim(uint32_t dataType) : record_(dataType) {}

RemoteSim::~RemoteSim() = default;

UDPBiDir& RemoteSim::sharedLink() {
    // Built on the first call, so while another link is installed link() does not create it.
    static UDPBiDir link;
    return link;
}

// Looked up again for each record, so a change of link also applies to mirrors that already exist.
StationLink& RemoteSim::link() { return installedLink ? *installedLink : sharedLink(); }

// Handing back the former link lets a caller restore it afterwards, also when installations are
// nested.
StationLink* RemoteSim::useLink(StationLink* link) {
    StationLink* before = installedLink;
    installedLink = link;
    return before;
}

int32_t RemoteSim::Connect(const char* address, uint16_t portToStation, uint16_t portFromStation) {
    if (address) {
        // The search stops after 100 characters, so an overlong text is not scanned to its end. 99
        // characters and their NUL just fill address_.
        if (::strnlen(address, kMaxAddressLength + 1) > kMaxAddressLength) return kRefused;
        std::memcpy(address_, address, std::strlen(address) + 1);
    }
    // A null address skips the copy and is left for the link to judge; address_ then keeps its old
    // text.
    const int32_t result = link().Connect(address ? address_ : nullptr, portToStation, ignoreDatagram, this,
                                          portFromStation, kReceiveBufferSize);
    // Every nonzero link result becomes the same code, so the caller cannot tell a bad port from a
    // silent station.
    return result == 0 ? REMOTE_SIM_DATA_SUCCESS : kConnectFailed;
}

int32_t RemoteSim::Disconnect() { return link().Disconnect(); }

int32_t RemoteSim::send(uint32_t op) {
    // Counted before the link answers: a record dropped while the link is down leaves a gap in the
    // sequence.
    record_.setSequence(++sequenceCounter);
    record_.setOp(op);
    return link().send(record_.bytes().data(), static_cast<int32_t>(RemoteSimRecord::kSize));
}

int32_t RemoteSim::registration(const char* name, uint32_t op, const bool* writable) {
    if (!name) return kRefused;
    const size_t length = ::strnlen(name, kMaxNameLength + 1);
    if (length > kMaxNameLength) return kRefused;
    // The NUL is sent too: "sim/a" writes 6 bytes. Bytes of a longer earlier name stay behind it.
    record_.writePayload({reinterpret_cast<const uint8_t*>(name), length + 1});
    // Both counters are taken only after the name has passed its checks, so a refused name uses up
    // neither.
    record_.setSequence(++sequenceCounter);
    record_.setOp(op);
    // Create passes null here, which leaves the writable byte as an earlier Make set it.
    if (writable) record_.setWritable(*writable);
    record_.setObjectId(objectIdCounter++);
    return link().send(record_.bytes().data(), static_cast<int32_t>(RemoteSimRecord::kSize));
}

int32_t RemoteSim::Create(const char* name) { return registration(name, kRegister, nullptr); }

int32_t RemoteSim::Make(const char* name, uint8_t writable) {
    const bool allowsWrites = writable != 0;
    return registration(name, kPublish, &allowsWrites);
}

int32_t RemoteSim::sendValue(std::span<const uint8_t> value) {
    record_.writePayload(value);
    // The link's result is dropped on purpose of the contract: values report 0 even while the link
    // is down.
    send(kSetValue);
    return 0;
}

int32_t RemoteSim::sendElements(std::span<const uint8_t> elements, uint32_t count) {
    record_.setElementCount(count);
    record_.writePayload(elements);
    send(kSetValue);
    return 0;
}

int32_t RemoteSim::sendOp(uint32_t op) {
    send(op);
    return 0;
}

int32_t RemoteSim::setValue(int32_t value) { return sendValue(littleEndianBytes(value)); }

int32_t RemoteSim::requestValue() { return sendOp(kRequestValue); }

// The query carries object id -1; the registration's id comes back after
// it, so that the mirror's later records still name their binding.
bool RemoteSim::canWrite() {
    const int32_t id = record_.objectId();
    record_.setObjectId(kWritabilityQueryId);
    sendOp(kCanWrite);
    record_.setObjectId(id);
    return false;
}

int32_t RemoteSimDataFloat::setValue(float value) { return sendValue(littleEndianBytes(value)); }
float RemoteSimDataFloat::requestValue() {
    sendOp(kRequestValue);
    return 0.0f;
}

int32_t RemoteSimDataDouble::setValue(double value) { return sendValue(littleEndianBytes(value)); }
double RemoteSimDataDouble::requestValue() {
    sendOp(kRequestValue);
    return 0.0;
}

// Defined here rather than in the header, so it can be instantiated only for the array kinds
// below, with int32_t and float.
template <class T>
int32_t RemoteSim::sendArray(const T* values, int32_t count) {
    ElementBytes bytes;
    if (!packElements(values, count, bytes)) return kRefused;
    const size_t size = static_cast<size_t>(count) * RemoteSimRecord::kElementSize;
    // Only the packed part is passed on, since the rest of the local array is uninitialised. A
    // count of 3 sends 12 new bytes.
    return sendElements(std::span<const uint8_t>(bytes).first(size), static_cast<uint32_t>(count));
}

int32_t RemoteSimDataIntArray::setValue(const int32_t* values, int32_t count) { return sendArray(values, count); }
int32_t* RemoteSimDataIntArray::requestValue() {
    sendOp(kRequestValue);
    return nullptr;
}

int32_t RemoteSimDataFloatArray::setValue(const float* values, int32_t count) { return sendArray(values, count); }
float* RemoteSimDataFloatArray::requestValue() {
    sendOp(kRequestValue);
    return nullptr;
}

int32_t RemoteSimCommand::beginCommand() { return sendOp(kCommandBegin); }
int32_t RemoteSimCommand::endCommand() { return sendOp(kCommandEnd); }
int32_t RemoteSimCommand::oneTimeCommand() { return sendOp(kCommandOnce); }

}  // namespace axo
