/*
 * Keeps named values that either the simulator stores itself or a plug-in serves through accessor
 * callbacks. Calls by name look up the record and may change even a read-only value of the
 * simulator; calls by handle obey the writable flag. Both end in the same scalar and array
 * templates, which check the type and then use the stored value or call the accessor in its
 * owner's context. Setters by handle also log the dataref's name. Records are reused in place, so
 * handles last until clear().
 */
#include "simhost/DataRefStore.h"

#include <algorithm>
#include <cstring>

// One dataref. Handles stay valid until the store is cleared: a dataref
// whose publisher unregisters it stays here, unserved, and a later
// publication of the same name serves it again.
struct xplm_dataref {
    std::string name;
    // A mask of XPLM_TYPE_ bits. The simulator's own values have one bit set; a publisher may pass
    // several.
    int types = 0;
    bool writable = false;
    // At most one of `own` and `published` is set: publish() refuses a live record and addOwn()
    // resets the whole record first. With neither set the record is unserved.
    bool own = false;        // the simulator's own value
    bool published = false;  // served by a plug-in's accessors
    // Tells whose context the accessors run in and which records forgetPlugin() withdraws; it has
    // a meaning only while `published` is set.
    int owner = simhost::kInProcessPlugin;
    // An accessor may be null even if `types` has its bit; such a read gives 0 and such a write
    // does nothing.
    simhost::DataRefAccessors accessors;
    // Handed back to the publisher's read and write accessors as their first argument.
    void* readRef = nullptr;
    void* writeRef = nullptr;
    // Storage for the simulator's own values; the member that matches `types` is the one in use.
    int intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<uint8_t> bytes;

    bool live() const { return own || published; }
    // One shared bit is enough, so a dataref published as int and float serves both kinds of
    // access.
    bool serves(int type) const { return live() && (types & type) != 0; }
};

namespace simhost {

namespace {

// What differs between the scalar types: their type id, the simulator's
// own storage and the publisher's accessors.
template <class T> struct Scalar;
// The entries are pointers to members, so one template body can reach the right field and
// accessors for its type. The primary template is left undefined, so an unsupported type fails to
// compile.
template <> struct Scalar<int> {
    static constexpr int type = XPLM_TYPE_INT;
    static constexpr auto value = &xplm_dataref::intValue;
    static constexpr auto read = &DataRefAccessors::readInt;
    static constexpr auto write = &DataRefAccessors::writeInt;
};
template <> struct Scalar<float> {
    static constexpr int type = XPLM_TYPE_FLOAT;
    static constexpr auto value = &xplm_dataref::floatValue;
    static constexpr auto read = &DataRefAccessors::readFloat;
    static constexpr auto write = &DataRefAccessors::writeFloat;
};
template <> struct Scalar<double> {
    static constexpr int type = XPLM_TYPE_DOUBLE;
    static constexpr auto value = &xplm_dataref::doubleValue;
    static constexpr auto read = &DataRefAccessors::readDouble;
    static constexpr auto write = &DataRefAccessors::writeDouble;
};

// The same for the array types; bytes are an array of uint8_t.
template <class T> struct Array;
template <> struct Array<int> {
    static constexpr int type = XPLM_TYPE_INT_ARRAY;
    static constexpr auto values = &xplm_dataref::ints;
    static constexpr auto read = &DataRefAccessors::readIntArray;
    static constexpr auto write = &DataRefAccessors::writeIntArray;
};
template <> struct Array<float> {
    static constexpr int type = XPLM_TYPE_FLOAT_ARRAY;
    static constexpr auto values = &xplm_dataref::floats;
    static constexpr auto read = &DataRefAccessors::readFloatArray;
    static constexpr auto write = &DataRefAccessors::writeFloatArray;
};
template <> struct Array<uint8_t> {
    static constexpr int type = XPLM_TYPE_BYTES;
    static constexpr auto values = &xplm_dataref::bytes;
    static constexpr auto read = &DataRefAccessors::readBytes;
    static constexpr auto write = &DataRefAccessors::writeBytes;
};

template <class T>
T readScalar(PluginContext& context, const xplm_dataref* d) {
    using S = Scalar<T>;
    // Types are not converted: reading an int dataref as float gives 0, just like a null handle or
    // an unserved record.
    if (!d || !d->serves(S::type)) return 0;
    if (d->own) return d->*S::value;
    auto read = d->accessors.*S::read;
    if (!read) return 0;
    // Makes the publisher the current plug-in while its accessor runs, so that a publish() from
    // inside it records the right owner.
    PluginContext::Scope scope(context, d->owner);
    return read(d->readRef);
}

// `asSimulator` writes the simulator's own value even when it is read-only.
template <class T>
void writeScalar(PluginContext& context, xplm_dataref* d, T value, bool asSimulator) {
    using S = Scalar<T>;
    if (!d || !d->serves(S::type)) return;
    if (d->own) {
        if (d->writable || asSimulator) d->*S::value = value;
        return;
    }
    auto write = d->accessors.*S::write;
    // `asSimulator` has no say here: a dataref published as read-only stays read-only for the
    // simulator too.
    if (!d->writable || !write) return;
    PluginContext::Scope scope(context, d->owner);
    write(d->writeRef, value);
}

// Array reads: a null buffer asks for the length; otherwise at most `max`
// elements from `offset`, none when the offset lies outside the array.
template <class T>
int readArray(PluginContext& context, const xplm_dataref* d, T* values, int offset, int max) {
    using A = Array<T>;
    if (!d || !d->serves(A::type)) return 0;
    if (!d->own) {
        auto read = d->accessors.*A::read;
        if (!read) return 0;
        PluginContext::Scope scope(context, d->owner);
        // The arguments go through unchecked, so for a published array the null-buffer and range
        // rules are up to the accessor.
        return read(d->readRef, values, offset, max);
    }
    const auto& stored = d->*A::values;
    const int size = static_cast<int>(stored.size());
    // Must come before the range test, because a length query arrives with `max` 0 and would
    // otherwise give 0.
    if (!values) return size;
    if (offset < 0 || offset >= size || max <= 0) return 0;
    // With 10 elements, offset 8 and max 5 this gives 2. The offset is already known to lie in the
    // array, so the subtraction stays positive.
    const int n = std::min(max, size - offset);
    std::copy_n(stored.begin() + offset, n, values);
    return n;
}

template <class T>
void writeArray(PluginContext& context, xplm_dataref* d, const T* values, int offset, int count,
                bool asSimulator) {
    using A = Array<T>;
    // The data() of an empty vector may be null, so this also covers setting an empty array by
    // name.
    if (!d || !d->serves(A::type) || !values) return;
    if (!d->own) {
        auto write = d->accessors.*A::write;
        if (!d->writable || !write) return;
        PluginContext::Scope scope(context, d->owner);
        write(d->writeRef, values, offset, count);
        return;
    }
    if (!d->writable && !asSimulator) return;
    auto& stored = d->*A::values;
    const int size = static_cast<int>(stored.size());
    if (offset < 0 || offset >= size || count <= 0) return;
    // A write does not grow the array; what reaches past the end is dropped. With 4 elements,
    // offset 3 and count 3, one element is written.
    std::copy_n(values, std::min(count, size - offset), stored.begin() + offset);
}

// Reads in two steps: a null buffer asks for the length, then a buffer of that length is filled.
template <class T>
std::vector<T> readWholeArray(PluginContext& context, const xplm_dataref* d) {
    // A publisher could return a negative length, which would turn into a huge size for the
    // vector.
    std::vector<T> values(std::max(0, readArray<T>(context, d, nullptr, 0, 0)));
    // Trims to what was really copied: an accessor that announces 10 elements and then delivers 7
    // gives a vector of 7.
    values.resize(std::max(0, readArray<T>(context, d, values.data(), 0, static_cast<int>(values.size()))));
    return values;
}

}  // namespace

DataRefStore::DataRefStore(PluginContext& context) : context_(context) {}
// Defined here, where xplm_dataref is a complete type that the map's unique_ptr values can delete.
DataRefStore::~DataRefStore() = default;

// Replaces the content of an existing record but not the record itself, so handles to it stay
// valid. A plug-in's publication of that name ends here: the flag and accessors are reset, and a
// later unpublish() of the handle does nothing.
xplm_dataref& DataRefStore::addOwn(const std::string& name, int type, bool writable) {
    auto& slot = datarefs_[name];
    if (!slot) slot = std::make_unique<xplm_dataref>();
    *slot = xplm_dataref{};
    slot->name = name;
    slot->types = type;
    slot->writable = writable;
    slot->own = true;
    return *slot;
}

void DataRefStore::addInt(const std::string& name, int value, bool writable) {
    addOwn(name, XPLM_TYPE_INT, writable).intValue = value;
}
void DataRefStore::addFloat(const std::string& name, float value, bool writable) {
    addOwn(name, XPLM_TYPE_FLOAT, writable).floatValue = value;
}
void DataRefStore::addDouble(const std::string& name, double value, bool writable) {
    addOwn(name, XPLM_TYPE_DOUBLE, writable).doubleValue = value;
}
// The length given here is the length the array keeps until the name is added again, since writes
// do not resize it.
void DataRefStore::addIntArray(const std::string& name, std::vector<int> values, bool writable) {
    addOwn(name, XPLM_TYPE_INT_ARRAY, writable).ints = std::move(values);
}
void DataRefStore::addFloatArray(const std::string& name, std::vector<float> values, bool writable) {
    addOwn(name, XPLM_TYPE_FLOAT_ARRAY, writable).floats = std::move(values);
}
void DataRefStore::addBytes(const std::string& name, std::vector<uint8_t> bytes, bool writable) {
    addOwn(name, XPLM_TYPE_BYTES, writable).bytes = std::move(bytes);
}

// Also returns unserved records; find() filters those out, while the getters and setters rely on
// serves().
xplm_dataref* DataRefStore::lookUp(const std::string& name) const {
    auto it = datarefs_.find(name);
    return it == datarefs_.end() ? nullptr : it->second.get();
}

// An unknown name becomes a null handle, which reads as 0 or, for arrays, as an empty vector.
int DataRefStore::getInt(const std::string& name) const { return readScalar<int>(context_, lookUp(name)); }
float DataRefStore::getFloat(const std::string& name) const { return readScalar<float>(context_, lookUp(name)); }
double DataRefStore::getDouble(const std::string& name) const {
    return readScalar<double>(context_, lookUp(name));
}
std::vector<int> DataRefStore::getIntArray(const std::string& name) const {
    return readWholeArray<int>(context_, lookUp(name));
}
std::vector<float> DataRefStore::getFloatArray(const std::string& name) const {
    return readWholeArray<float>(context_, lookUp(name));
}
std::vector<uint8_t> DataRefStore::getBytes(const std::string& name) const {
    return readWholeArray<uint8_t>(context_, lookUp(name));
}
// The setters by name pass true for `asSimulator` and leave the log of plug-in writes alone.
void DataRefStore::setInt(const std::string& name, int value) {
    writeScalar(context_, lookUp(name), value, true);
}
void DataRefStore::setFloat(const std::string& name, float value) {
    writeScalar(context_, lookUp(name), value, true);
}
void DataRefStore::setDouble(const std::string& name, double value) {
    writeScalar(context_, lookUp(name), value, true);
}
void DataRefStore::setIntArray(const std::string& name, const std::vector<int>& values, int offset) {
    writeArray(context_, lookUp(name), values.data(), offset, static_cast<int>(values.size()), true);
}
void DataRefStore::setFloatArray(const std::string& name, const std::vector<float>& values, int offset) {
    writeArray(context_, lookUp(name), values.data(), offset, static_cast<int>(values.size()), true);
}
void DataRefStore::setBytes(const std::string& name, const std::vector<uint8_t>& bytes, int offset) {
    writeArray(context_, lookUp(name), bytes.data(), offset, static_cast<int>(bytes.size()), true);
}

bool DataRefStore::isPublished(const std::string& name) const {
    const xplm_dataref* d = lookUp(name);
    return d && d->published;
}

XPLMDataRef DataRefStore::find(const char* name) const {
    if (!name) return nullptr;
    xplm_dataref* d = lookUp(name);
    // An unserved record is hidden from new lookups, yet a handle obtained earlier works again
    // once the name is published anew.
    return d && d->live() ? d : nullptr;
}

bool DataRefStore::canWrite(XPLMDataRef dataref) const { return dataref && dataref->live() && dataref->writable; }

int DataRefStore::getInt(XPLMDataRef dataref) const { return readScalar<int>(context_, dataref); }
float DataRefStore::getFloat(XPLMDataRef dataref) const { return readScalar<float>(context_, dataref); }
double DataRefStore::getDouble(XPLMDataRef dataref) const { return readScalar<double>(context_, dataref); }
// Called ahead of the write itself, so the log holds attempts: a write refused for its type or for
// a read-only dataref is in it as well.
void DataRefStore::recordWrite(XPLMDataRef dataref) {
    if (dataref) pluginWrites_.append(dataref->name);
}

void DataRefStore::setInt(XPLMDataRef dataref, int value) {
    recordWrite(dataref);
    writeScalar(context_, dataref, value, false);
}
void DataRefStore::setFloat(XPLMDataRef dataref, float value) {
    recordWrite(dataref);
    writeScalar(context_, dataref, value, false);
}
void DataRefStore::setDouble(XPLMDataRef dataref, double value) {
    recordWrite(dataref);
    writeScalar(context_, dataref, value, false);
}

int DataRefStore::getIntArray(XPLMDataRef dataref, int* values, int offset, int max) const {
    return readArray(context_, dataref, values, offset, max);
}
int DataRefStore::getFloatArray(XPLMDataRef dataref, float* values, int offset, int max) const {
    return readArray(context_, dataref, values, offset, max);
}
int DataRefStore::getBytes(XPLMDataRef dataref, void* bytes, int offset, int max) const {
    return readArray(context_, dataref, static_cast<uint8_t*>(bytes), offset, max);
}
void DataRefStore::setIntArray(XPLMDataRef dataref, const int* values, int offset, int count) {
    recordWrite(dataref);
    writeArray(context_, dataref, values, offset, count, false);
}
void DataRefStore::setFloatArray(XPLMDataRef dataref, const float* values, int offset, int count) {
    recordWrite(dataref);
    writeArray(context_, dataref, values, offset, count, false);
}
void DataRefStore::setBytes(XPLMDataRef dataref, const void* bytes, int offset, int count) {
    recordWrite(dataref);
    writeArray(context_, dataref, static_cast<const uint8_t*>(bytes), offset, count, false);
}

XPLMDataRef DataRefStore::publish(const char* name, XPLMDataTypeId types, bool writable,
                                  const DataRefAccessors& accessors, void* readRef, void* writeRef) {
    // Tested before the map is touched, because operator[] would insert an entry for the name.
    if (!name || !*name) return nullptr;
    auto& slot = datarefs_[name];
    if (!slot) slot = std::make_unique<xplm_dataref>();
    if (slot->live()) return nullptr;  // somebody already serves this name
    // The record is either new or one whose publisher withdrew; in the second case, handles from
    // that time now reach the new publisher.
    xplm_dataref& d = *slot;
    d.name = name;
    d.types = types;
    d.writable = writable;
    d.published = true;
    // The publishing plug-in must be the current one during this call, or forgetPlugin() would
    // later miss the record.
    d.owner = context_.current();
    d.accessors = accessors;
    d.readRef = readRef;
    d.writeRef = writeRef;
    return &d;
}

void DataRefStore::unpublish(XPLMDataRef dataref) {
    // Without this test, a handle to one of the simulator's own values would get past; those
    // cannot be withdrawn.
    if (!dataref || !dataref->published) return;
    dataref->published = false;
    // Drops the function pointers, which may lead into code that is about to be unloaded. The name
    // and types stay, but serves() is now false.
    dataref->accessors = {};
}

void DataRefStore::forgetPlugin(int plugin) {
    for (auto& [name, d] : datarefs_) {
        // unpublish() leaves the map's entries in place, so calling it inside the loop is fine.
        if (d->published && d->owner == plugin) unpublish(d.get());
    }
}

void DataRefStore::clear() {
    // Destroys the records, so handles given out before must not be used again.
    datarefs_.clear();
    pluginWrites_.clear();
}

}  // namespace simhost
