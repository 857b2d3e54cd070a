#pragma once
// Reader and writer of the configuration file "C:\AXO\AXOConfiguration.xml":
// root "AXOConfigData", one child element per topic, one attribute per
// setting. Settings are addressed by numeric id (mapped to element and
// attribute by the program's ConfigurationTables) or by element and
// attribute name. Settings with value names store the name, compared
// exactly, case included. Used by one thread at a time.

#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/names/IdNameTable.h"

class TiXmlDocument;
class TiXmlElement;

namespace axo {

class ConfigurationFile {
public:
    static constexpr const char* kFileName = "C:\\AXO\\AXOConfiguration.xml";
    static constexpr const char* kOlderFileName = "C:\\AXO\\AXOConfigurationInfo.txt";

    explicit ConfigurationFile(const ConfigurationTables& tables = kLibraryConfiguration);
    ~ConfigurationFile();
    ConfigurationFile(const ConfigurationFile&) = delete;
    ConfigurationFile& operator=(const ConfigurationFile&) = delete;

    // Reads the file anew; a missing or malformed file gives the built-in
    // template, into which the older text file is imported once. 0 (also
    // when nothing usable was found: then isLoaded() is false); 1 or 2 when
    // the element or the attribute table is empty.
    int load();
    // Writes the whole document over the file. False when not loaded, when
    // the last setter failed (nothing is written: a configuration that could
    // not be expressed is never saved) or when writing fails. Names and
    // texts that are not UTF-8 are saved converted from Latin-1; the file is
    // replaced only by one that loads back. When the configuration is the
    // template, a file there that could not be read is first moved aside as
    // "AXOConfiguration.xml.unreadable" (time-stamped when that name is
    // taken), with one log line; when it cannot be moved nothing is saved.
    // Likewise, before the first save since the load that replaces a text
    // the getters refused, the file is copied aside under such a name.
    bool save();

    bool getIntById(int id, int occurrence, int& value) const;
    bool getDoubleById(int id, int occurrence, double& value) const;
    bool getStringById(int id, int occurrence, std::string& text) const;
    bool setIntById(int id, int occurrence, int value);
    bool setDoubleById(int id, int occurrence, double value);
    bool setStringById(int id, int occurrence, std::string_view text);

    // Without value names an integer is read as "%d" and a number as "%lf";
    // text that does not start with a number fails and leaves the output
    // unchanged. With value names the text must equal a name exactly.
    // The output's value on entry is the default the caller then uses: a
    // text that is there but of the wrong type is logged once per load
    // with its element, attribute and text and that default, and handed to
    // the refused-value listener.
    bool getInt(std::string_view element, std::string_view attribute, int& value,
                const IdNameTable* valueNames = nullptr) const;
    bool getDouble(std::string_view element, std::string_view attribute, double& value) const;
    bool getString(std::string_view element, std::string_view attribute, std::string& text) const;
    // Read as "%lx" (a product id, "0x" optional); other text, "0x" without
    // a hexadecimal digit after it included, is refused as by getInt, the
    // value on entry being the default.
    bool getHex(std::string_view element, std::string_view attribute, unsigned long& value) const;

    // Write "%d", the value's name, "%g" or the text; a missing attribute is
    // created, a missing element appended to the root. A value without a
    // name, and a text that is not well-formed UTF-8 (the file's encoding),
    // fail, change nothing and mark the last write failed.
    bool setInt(std::string_view element, std::string_view attribute, int value,
                const IdNameTable* valueNames = nullptr);
    bool setDouble(std::string_view element, std::string_view attribute, double value);
    bool setString(std::string_view element, std::string_view attribute, std::string_view text);

    const IdNameTable* valueNamesForId(int id) const { return axo::valueNamesForId(tables_, id); }

    // A setting whose text the getters refused, and the default used instead.
    struct RefusedValue {
        std::string element, attribute, text, fallback;
        const char* expected;  // "a number", "a hexadecimal number" or "one of its names"
        // 'Backlighting ScaleFactor="bright" is not a number; 1000 is used in its place'
        std::string line() const;
    };
    // Also told of each refused value (a GUI shows them); the log has them anyway.
    void setRefusedValueListener(std::function<void(const RefusedValue&)> listener) {
        refusedListener_ = std::move(listener);
    }

    bool isLoaded() const { return loaded_; }
    bool isLoadedFromFile() const { return loadedFromFile_; }
    bool lastWriteFailed() const { return lastWriteFailed_; }

private:
    bool settingNames(int id, int occurrence, const char*& element, const char*& attribute) const;
    const char* attributeText(std::string_view element, std::string_view attribute) const;
    TiXmlElement* findElement(std::string_view name) const;
    bool writable(std::string_view element, std::string_view attribute) const;
    bool write(std::string_view element, std::string_view attribute, std::string_view text);
    void importOlderFile();
    bool keepUnreadableFile(const std::filesystem::path& path);
    bool keepReplacedRefusedValues(const std::filesystem::path& path);
    bool keepFile(const std::filesystem::path& path,
                  bool (*keep)(const std::filesystem::path& from, const std::filesystem::path& to),
                  std::string_view what, const std::string& reason, std::string_view tail);
    void refuseValue(std::string_view element, std::string_view attribute, const char* text, const char* expected,
                     std::string fallback) const;

    const ConfigurationTables& tables_;
    std::unique_ptr<TiXmlDocument> document_;
    TiXmlElement* root_ = nullptr;
    bool loaded_ = false;
    bool loadedFromFile_ = false;
    bool lastWriteFailed_ = false;
    bool refusedValuesKept_ = false;  // the file that held them is kept aside since the load
    std::function<void(const RefusedValue&)> refusedListener_;
    // Refused since the load, by element and attribute, with the text as it was.
    mutable std::map<std::pair<std::string, std::string>, RefusedValue> refusedSettings_;
};

}  // namespace axo
