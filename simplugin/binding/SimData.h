#pragma once
// A binding of the plug-in to one simulator dataref, found by name, or
// published by the plug-in and then holding the value itself and answering
// the simulator's reads and writes through accessors. The kinds below fix
// the data type and supply the storage; every operation is the base's.
//
// Reads and writes look at the binding flags as follows: while bit 0 is
// clear getFloat and getDouble return 0 and the array and byte reads return
// the storage untouched; getInt and canWrite turn to the remote station.
// A published object's scalar and array values live in the object.
// Main thread only.

#include "simplugin/binding/BindingResult.h"
#include "xplm/DataRefs.h"

#include <cstdint>
#include <memory>

namespace axo {

class RemoteSim;

class SimData {
public:
    static constexpr int32_t kArraySize = 50;
    static constexpr int32_t kByteSize = 2048;
    static constexpr int32_t kByteReadSize = 200;  // what a byte read fills at most

    virtual ~SimData();
    SimData(const SimData&) = delete;
    SimData& operator=(const SimData&) = delete;

    // Bind to an existing dataref; 1 bound, 0 failed, INT_MIN not attempted
    // (see combineOutcomes).
    int32_t Create(const char* name, uint32_t flags);
    // Bind to a plug-in-owned dataref, publishing it when nobody has.
    int32_t Make(const char* name, uint8_t writable, uint32_t flags);

    int32_t getInt();
    float getFloat();
    double getDouble();
    // The object's arrays and byte buffer (null on a kind without one),
    // refreshed from the simulator while bound and not published.
    int32_t* getIntArray();
    float* getFloatArray();
    uint8_t* getBytes();
    bool canWrite();

    // 0, or kRemotePartMissing when the remote bit is set and no mirror exists;
    // with the remote bit the value also goes to the station.
    int32_t setInt(int32_t value);
    // These return 0.
    int32_t setFloat(float value);
    int32_t setDouble(double value);
    int32_t setIntArray(const int32_t* values, int32_t count);
    int32_t setFloatArray(const float* values, int32_t count);
    // One element of a float array, the others left as they are; a negative
    // index (or one past a published array's storage) does nothing.
    int32_t setFloatElement(int32_t index, float value);
    int32_t setBytes(const void* bytes, int32_t count);

protected:
    // `storage` is the kind's value storage of type `typeId`.
    SimData(XPLMDataTypeId typeId, void* storage);

private:
    template <class T> T* storageOf(XPLMDataTypeId type) const;
    bool local() const { return (flags_ & kBindLocal) != 0; }
    bool remote() const { return (flags_ & kBindRemote) != 0; }
    bool published() const { return publication_ != nullptr; }
    BindingOutcome publish(const char* name, uint8_t writable);
    // The kind's mirror, made on the first remote binding; false without one.
    bool makeMirror(bool forMake);
    void withdraw();
    static SimData* fromReference(void* reference);

    static int readIntAccessor(void* reference);
    static void writeIntAccessor(void* reference, int value);
    static float readFloatAccessor(void* reference);
    static void writeFloatAccessor(void* reference, float value);
    static double readDoubleAccessor(void* reference);
    static void writeDoubleAccessor(void* reference, double value);
    static int readIntArrayAccessor(void* reference, int* values, int offset, int max);
    static void writeIntArrayAccessor(void* reference, const int* values, int offset, int count);
    static int readFloatArrayAccessor(void* reference, float* values, int offset, int max);
    static void writeFloatArrayAccessor(void* reference, const float* values, int offset, int count);

    XPLMDataRef handle_ = nullptr;
    const XPLMDataTypeId typeId_;
    int32_t registryIndex_ = -1;
    bool writable_ = false;
    uint32_t flags_ = kBindLocal;
    // The dataref this object published (null while it publishes none);
    // kept apart from the handle, which a later binding call replaces.
    XPLMDataRef publication_ = nullptr;
    // The remote-station mirror; null until a remote binding makes one.
    std::unique_ptr<RemoteSim> mirror_;
    void* const storage_;
};

class SimDataInt : public SimData {
public:
    SimDataInt() : SimData(XPLM_TYPE_INT, &value_) {}

private:
    int32_t value_ = 0;
};

class SimDataFloat : public SimData {
public:
    SimDataFloat() : SimData(XPLM_TYPE_FLOAT, &value_) {}

private:
    float value_ = 0;
};

class SimDataDouble : public SimData {
public:
    SimDataDouble() : SimData(XPLM_TYPE_DOUBLE, &value_) {}

private:
    double value_ = 0;
};

class SimDataFloatArray : public SimData {
public:
    SimDataFloatArray() : SimData(XPLM_TYPE_FLOAT_ARRAY, values_) {}

private:
    float values_[kArraySize] = {};
};

class SimDataIntArray : public SimData {
public:
    SimDataIntArray() : SimData(XPLM_TYPE_INT_ARRAY, values_) {}

private:
    int32_t values_[kArraySize] = {};
};

class SimDataString : public SimData {
public:
    SimDataString() : SimData(XPLM_TYPE_BYTES, bytes_) {}

private:
    uint8_t bytes_[kByteSize] = {};
};

}  // namespace axo
