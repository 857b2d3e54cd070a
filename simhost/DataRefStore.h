#pragma once
// The simulator's datarefs: its own typed values, preloaded by a test, and
// the datarefs plug-ins publish, served by their accessors.

#include "simhost/PluginContext.h"
#include "xplm/DataRefs.h"
#include "hidcore/base/BoundedTail.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct xplm_dataref;

namespace simhost {

struct DataRefAccessors {
    XPLMReadIntFunc readInt = nullptr;
    XPLMWriteIntFunc writeInt = nullptr;
    XPLMReadFloatFunc readFloat = nullptr;
    XPLMWriteFloatFunc writeFloat = nullptr;
    XPLMReadDoubleFunc readDouble = nullptr;
    XPLMWriteDoubleFunc writeDouble = nullptr;
    XPLMReadIntArrayFunc readIntArray = nullptr;
    XPLMWriteIntArrayFunc writeIntArray = nullptr;
    XPLMReadFloatArrayFunc readFloatArray = nullptr;
    XPLMWriteFloatArrayFunc writeFloatArray = nullptr;
    XPLMReadBytesFunc readBytes = nullptr;
    XPLMWriteBytesFunc writeBytes = nullptr;
};

class DataRefStore {
public:
    explicit DataRefStore(PluginContext& context);
    ~DataRefStore();
    DataRefStore(const DataRefStore&) = delete;
    DataRefStore& operator=(const DataRefStore&) = delete;

    // The simulator's own datarefs, one type each.
    void addInt(const std::string& name, int value, bool writable = true);
    void addFloat(const std::string& name, float value, bool writable = true);
    void addDouble(const std::string& name, double value, bool writable = true);
    void addIntArray(const std::string& name, std::vector<int> values, bool writable = true);
    void addFloatArray(const std::string& name, std::vector<float> values, bool writable = true);
    void addBytes(const std::string& name, std::vector<uint8_t> bytes, bool writable = true);

    // Reads and writes by name as the simulator itself makes them: its own
    // datarefs change whatever their writability; a published one goes to
    // its accessors and keeps the publisher's writability. An unknown name
    // reads 0 (or empty) and takes no write.
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    double getDouble(const std::string& name) const;
    std::vector<int> getIntArray(const std::string& name) const;
    std::vector<float> getFloatArray(const std::string& name) const;
    std::vector<uint8_t> getBytes(const std::string& name) const;
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setDouble(const std::string& name, double value);
    void setIntArray(const std::string& name, const std::vector<int>& values, int offset = 0);
    void setFloatArray(const std::string& name, const std::vector<float>& values, int offset = 0);
    void setBytes(const std::string& name, const std::vector<uint8_t>& bytes, int offset = 0);

    bool isPublished(const std::string& name) const;

    // The names of the datarefs that the newest writes through the plug-in
    // interface reached, oldest first (taken or refused alike; a bounded
    // tail, so that a host left flying stays bounded); cleared with the store.
    const std::vector<std::string>& pluginWrites() const { return pluginWrites_.entries(); }
    void forgetPluginWrites() { pluginWrites_.clear(); }

    // The plug-in interface.
    XPLMDataRef find(const char* name) const;
    bool canWrite(XPLMDataRef dataref) const;
    int getInt(XPLMDataRef dataref) const;
    float getFloat(XPLMDataRef dataref) const;
    double getDouble(XPLMDataRef dataref) const;
    void setInt(XPLMDataRef dataref, int value);
    void setFloat(XPLMDataRef dataref, float value);
    void setDouble(XPLMDataRef dataref, double value);
    int getIntArray(XPLMDataRef dataref, int* values, int offset, int max) const;
    int getFloatArray(XPLMDataRef dataref, float* values, int offset, int max) const;
    int getBytes(XPLMDataRef dataref, void* bytes, int offset, int max) const;
    void setIntArray(XPLMDataRef dataref, const int* values, int offset, int count);
    void setFloatArray(XPLMDataRef dataref, const float* values, int offset, int count);
    void setBytes(XPLMDataRef dataref, const void* bytes, int offset, int count);
    XPLMDataRef publish(const char* name, XPLMDataTypeId types, bool writable,
                        const DataRefAccessors& accessors, void* readRef, void* writeRef);
    void unpublish(XPLMDataRef dataref);

    // Takes back what a plug-in published and did not unregister.
    void forgetPlugin(int plugin);
    void clear();

private:
    static constexpr std::size_t kKeptWrites = 4096;

    xplm_dataref& addOwn(const std::string& name, int type, bool writable);
    xplm_dataref* lookUp(const std::string& name) const;
    void recordWrite(XPLMDataRef dataref);

    PluginContext& context_;
    std::map<std::string, std::unique_ptr<xplm_dataref>, std::less<>> datarefs_;
    axo::BoundedTail<std::string> pluginWrites_{kKeptWrites};
};

}  // namespace simhost
