#include "simplugin/binding/SimData.h"

#include "simplugin/binding/SimRegistry.h"
#include "simplugin/remote/RemoteSim.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace axo {

namespace {

// The simulator's array accessor contract on a published array: a null
// buffer asks for the length; otherwise at most `max` elements from
// `offset`, none when the offset lies outside the array.
template <class T>
int readArrayRule(const T* array, T* values, int offset, int max) {
    if (!array) return 0;
    if (!values) return SimData::kArraySize;
    if (offset < 0 || offset >= SimData::kArraySize || max <= 0) return 0;
    const int n = std::min(max, SimData::kArraySize - offset);
    std::copy_n(array + offset, n, values);
    return n;
}

template <class T>
void writeArrayRule(T* array, const T* values, int offset, int count) {
    if (!array || !values || offset < 0 || offset >= SimData::kArraySize || count <= 0) return;
    std::copy_n(values, std::min(count, SimData::kArraySize - offset), array + offset);
}

// Copies into the object's own storage, never past its end.
template <class T>
void storeValues(T* storage, int32_t size, const T* values, int32_t count) {
    if (!storage || !values || count <= 0) return;
    std::copy_n(values, std::min(count, size), storage);
}

template <class Mirror>
RemoteSim* newMirror() {
    return new (std::nothrow) Mirror;
}

// The mirror each kind makes when bound with the remote bit, by Create and
// by Make; null where the kind has none.
struct MirrorKind {
    XPLMDataTypeId type;
    RemoteSim* (*forCreate)();
    RemoteSim* (*forMake)();
};

constexpr MirrorKind kMirrorKinds[] = {
    {XPLM_TYPE_INT, newMirror<RemoteSimDataInt>, newMirror<RemoteSimDataInt>},
    {XPLM_TYPE_FLOAT, newMirror<RemoteSimDataFloat>, newMirror<RemoteSimDataFloat>},
    {XPLM_TYPE_DOUBLE, newMirror<RemoteSimDataDouble>, nullptr},
    {XPLM_TYPE_FLOAT_ARRAY, newMirror<RemoteSimDataFloatArray>, newMirror<RemoteSimDataFloatArray>},
    {XPLM_TYPE_INT_ARRAY, newMirror<RemoteSimDataIntArray>, newMirror<RemoteSimDataIntArray>},
    {XPLM_TYPE_BYTES, nullptr, nullptr},
};

}  // namespace

SimData::SimData(XPLMDataTypeId typeId, void* storage) : typeId_(typeId), storage_(storage) {}

SimData::~SimData() { withdraw(); }

bool SimData::makeMirror(bool forMake) {
    for (const MirrorKind& kind : kMirrorKinds) {
        if (kind.type != typeId_) continue;
        RemoteSim* (*make)() = forMake ? kind.forMake : kind.forCreate;
        if (make) mirror_.reset(make());
    }
    return mirror_ != nullptr;
}

template <class T>
T* SimData::storageOf(XPLMDataTypeId type) const {
    return typeId_ == type ? static_cast<T*>(storage_) : nullptr;
}

// Releases the registry slot first, so that an accessor call that still
// comes in finds an empty slot.
void SimData::withdraw() {
    if (!published()) return;
    SimRegistry().release(registryIndex_);
    XPLMUnregisterDataAccessor(publication_);
    publication_ = nullptr;
}

int32_t SimData::Create(const char* name, uint32_t flags) {
    flags_ = flags;
    BindingOutcome localOutcome = BindingOutcome::NotAttempted;
    BindingOutcome remoteOutcome = BindingOutcome::NotAttempted;
    if (local()) {
        handle_ = XPLMFindDataRef(name);
        localOutcome = outcomeOf(handle_ != nullptr);
    }
    // An existing mirror sends the registration again.
    if (remote()) {
        const bool mirrored = mirror_ || makeMirror(false);
        remoteOutcome = outcomeOf(mirrored && mirror_->Create(name) == REMOTE_SIM_DATA_SUCCESS);
    }
    return combineOutcomes(flags_, localOutcome, remoteOutcome);
}

int32_t SimData::Make(const char* name, uint8_t writable, uint32_t flags) {
    flags_ = flags;
    BindingOutcome localOutcome = BindingOutcome::NotAttempted;
    BindingOutcome remoteOutcome = BindingOutcome::NotAttempted;
    if (local()) {
        handle_ = XPLMFindDataRef(name);
        if (handle_ && (XPLMCanWriteDataRef(handle_) != 0) == (writable != 0)) {
            localOutcome = BindingOutcome::Success;  // reads and writes go through the simulator
        } else {
            handle_ = nullptr;
            const int32_t slot = SimRegistry().findByName(name);
            if (slot >= 0) {
                // A published object keeps the slot it allocated, which it
                // alone releases: the slot found is another binding's.
                if (!published()) registryIndex_ = slot;
                localOutcome = BindingOutcome::Success;
            } else {
                localOutcome = publish(name, writable);
            }
        }
    }
    // Only a mirror made now sends the publication; an earlier one, or none
    // for the kind, leaves the remote part not attempted.
    if (remote() && !mirror_ && makeMirror(true)) {
        remoteOutcome = outcomeOf(mirror_->Make(name, writable) == REMOTE_SIM_DATA_SUCCESS);
    }
    return combineOutcomes(flags_, localOutcome, remoteOutcome);
}

// A publication the simulator refuses is a failure and gives its slot back,
// so nothing is left that would later unregister a null handle.
BindingOutcome SimData::publish(const char* name, uint8_t writable) {
    withdraw();
    SimRegistry registry;
    const int32_t slot = registry.claim(this, name);
    if (slot < 0) return BindingOutcome::Failure;
    void* const reference = slotReference(slot);
    XPLMDataRef handle = XPLMRegisterDataAccessor(
        name, typeId_, writable, readIntAccessor, writeIntAccessor, readFloatAccessor, writeFloatAccessor,
        readDoubleAccessor, writeDoubleAccessor, readIntArrayAccessor, writeIntArrayAccessor,
        readFloatArrayAccessor, writeFloatArrayAccessor, nullptr, nullptr, reference, reference);
    if (!handle) {
        registry.release(slot);
        return BindingOutcome::Failure;
    }
    registryIndex_ = slot;
    writable_ = writable != 0;
    handle_ = publication_ = handle;
    return BindingOutcome::Success;
}

// Without bit 0 but with bit 1 this is a value request to the station, whose
// answer is never read.
int32_t SimData::getInt() {
    if (!local()) {
        if (!remote()) return 0;
        if (!mirror_) return kRemotePartMissing;
        mirror_->requestValue();
        return 0;
    }
    if (published()) {
        const int32_t* value = storageOf<int32_t>(XPLM_TYPE_INT);
        return value ? *value : 0;
    }
    return handle_ ? XPLMGetDatai(handle_) : 0;
}

float SimData::getFloat() {
    if (!local()) return 0;
    if (published()) {
        const float* value = storageOf<float>(XPLM_TYPE_FLOAT);
        return value ? *value : 0;
    }
    return handle_ ? XPLMGetDataf(handle_) : 0;
}

double SimData::getDouble() {
    if (!local()) return 0;
    if (published()) {
        const double* value = storageOf<double>(XPLM_TYPE_DOUBLE);
        return value ? *value : 0;
    }
    return handle_ ? XPLMGetDatad(handle_) : 0;
}

int32_t* SimData::getIntArray() {
    int32_t* array = storageOf<int32_t>(XPLM_TYPE_INT_ARRAY);
    if (array && local() && !published() && handle_) XPLMGetDatavi(handle_, array, 0, kArraySize);
    return array;
}

float* SimData::getFloatArray() {
    float* array = storageOf<float>(XPLM_TYPE_FLOAT_ARRAY);
    if (!array || !local() || published()) return array;
    if (handle_) {
        XPLMGetDatavf(handle_, array, 0, kArraySize);
    } else {
        array[0] = 0;
    }
    return array;
}

// A published byte dataref reads through the simulator like any other: no
// byte accessors are registered, so it serves nobody.
uint8_t* SimData::getBytes() {
    uint8_t* bytes = storageOf<uint8_t>(XPLM_TYPE_BYTES);
    if (!bytes || !local()) return bytes;
    if (handle_) {
        XPLMGetDatab(handle_, bytes, 0, kByteReadSize);
    } else {
        bytes[0] = 0;
    }
    return bytes;
}

// Without bit 0 this is a writability query to the station; with no mirror
// to ask, the answer is false.
bool SimData::canWrite() {
    if (!local()) return mirror_ ? mirror_->canWrite() : false;
    return handle_ ? XPLMCanWriteDataRef(handle_) != 0 : writable_;
}

int32_t SimData::setInt(int32_t value) {
    if (published()) {
        if (int32_t* stored = storageOf<int32_t>(XPLM_TYPE_INT)) *stored = value;
    } else if (handle_) {
        XPLMSetDatai(handle_, value);
    }
    if (!remote()) return 0;
    if (!mirror_) return kRemotePartMissing;
    mirror_->setValue(value);
    return 0;
}

int32_t SimData::setFloat(float value) {
    if (published()) {
        if (float* stored = storageOf<float>(XPLM_TYPE_FLOAT)) *stored = value;
    } else if (handle_) {
        XPLMSetDataf(handle_, value);
    }
    return 0;
}

int32_t SimData::setDouble(double value) {
    if (published()) {
        if (double* stored = storageOf<double>(XPLM_TYPE_DOUBLE)) *stored = value;
    } else if (handle_) {
        XPLMSetDatad(handle_, value);
    }
    return 0;
}

int32_t SimData::setIntArray(const int32_t* values, int32_t count) {
    if (published()) {
        storeValues(storageOf<int32_t>(XPLM_TYPE_INT_ARRAY), kArraySize, values, count);
    } else if (handle_) {
        XPLMSetDatavi(handle_, values, 0, count);
    }
    return 0;
}

int32_t SimData::setFloatArray(const float* values, int32_t count) {
    if (published()) {
        storeValues(storageOf<float>(XPLM_TYPE_FLOAT_ARRAY), kArraySize, values, count);
    } else if (handle_) {
        XPLMSetDatavf(handle_, values, 0, count);
    }
    return 0;
}

int32_t SimData::setFloatElement(int32_t index, float value) {
    if (index < 0) return 0;
    if (published()) {
        float* storage = storageOf<float>(XPLM_TYPE_FLOAT_ARRAY);
        if (storage && index < kArraySize) storage[index] = value;
    } else if (handle_) {
        XPLMSetDatavf(handle_, &value, index, 1);
    }
    return 0;
}

int32_t SimData::setBytes(const void* bytes, int32_t count) {
    if (published()) {
        storeValues(storageOf<uint8_t>(XPLM_TYPE_BYTES), kByteSize, static_cast<const uint8_t*>(bytes), count);
    } else if (handle_) {
        XPLMSetDatab(handle_, bytes, 0, count);
    }
    return 0;
}

SimData* SimData::fromReference(void* reference) {
    return static_cast<SimData*>(SimRegistry().objectAt(slotOfReference(reference)));
}

// The accessors run inside the simulator's dataref calls; an empty slot
// does nothing and reads 0.
int SimData::readIntAccessor(void* reference) {
    SimData* data = fromReference(reference);
    return data ? data->getInt() : 0;
}

void SimData::writeIntAccessor(void* reference, int value) {
    if (SimData* data = fromReference(reference)) data->setInt(value);
}

float SimData::readFloatAccessor(void* reference) {
    SimData* data = fromReference(reference);
    return data ? data->getFloat() : 0;
}

void SimData::writeFloatAccessor(void* reference, float value) {
    if (SimData* data = fromReference(reference)) data->setFloat(value);
}

double SimData::readDoubleAccessor(void* reference) {
    SimData* data = fromReference(reference);
    return data ? data->getDouble() : 0;
}

void SimData::writeDoubleAccessor(void* reference, double value) {
    if (SimData* data = fromReference(reference)) data->setDouble(value);
}

int SimData::readIntArrayAccessor(void* reference, int* values, int offset, int max) {
    SimData* data = fromReference(reference);
    return data ? readArrayRule(data->storageOf<int32_t>(XPLM_TYPE_INT_ARRAY), values, offset, max) : 0;
}

void SimData::writeIntArrayAccessor(void* reference, const int* values, int offset, int count) {
    if (SimData* data = fromReference(reference)) {
        writeArrayRule(data->storageOf<int32_t>(XPLM_TYPE_INT_ARRAY), values, offset, count);
    }
}

int SimData::readFloatArrayAccessor(void* reference, float* values, int offset, int max) {
    SimData* data = fromReference(reference);
    return data ? readArrayRule(data->storageOf<float>(XPLM_TYPE_FLOAT_ARRAY), values, offset, max) : 0;
}

void SimData::writeFloatArrayAccessor(void* reference, const float* values, int offset, int count) {
    if (SimData* data = fromReference(reference)) {
        writeArrayRule(data->storageOf<float>(XPLM_TYPE_FLOAT_ARRAY), values, offset, count);
    }
}

}  // namespace axo
