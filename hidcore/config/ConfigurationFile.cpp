#include "hidcore/config/ConfigurationFile.h"

#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>

#include "hidcore/config/CalibrationFile.h"
#include "hidcore/config/ConfigurationFileImport.h"
#include "hidcore/config/XmlNesting.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/base/ReplaceFile.h"
#include "platform/paths/Paths.h"

namespace axo {

namespace {

constexpr const char* kRootName = "AXOConfigData";

// Where "%d" and "%lf" would start reading: past white space and a '+'
// (std::from_chars takes neither).
std::string_view numberStart(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// True when the text starts with a number that fits; trailing text is
// ignored as "%d" and "%lf" ignore it. Locale-independent.
template <typename Number>
bool parseLeadingNumber(std::string_view text, Number& value) {
    text = numberStart(text);
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{}) return false;
    value = parsed;
    return true;
}

// "%g" in the C locale.
std::string formatDouble(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// True when the text is well-formed UTF-8: the encoding in which TinyXML
// reads the file back. It writes other bytes as they are, and a file with
// them no longer loads.
bool isUtf8(std::string_view text) {
    // 0 past the end, which no lead or continuation byte matches.
    const auto byte = [&](std::size_t i) -> unsigned char { return i < text.size() ? text[i] : 0; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The parser recurses once per element level: deeper files are refused
// before they reach it (a real configuration nests three levels).
constexpr int kMaxNesting = 512;

bool nestedWithinBound(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return file.good() || file.eof() ? nestingWithin(text, kMaxNesting) : false;
}

// Reads the file into the document; false for a missing, unreadable,
// malformed or too deeply nested file. Anything that is not a plain file is
// not read.
bool loadFromFile(TiXmlDocument& document, const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    try {
        if (!nestedWithinBound(path)) {
            debugMessage("ConfigurationFile::load: elements nested too deeply");
            return false;
        }
        return document.LoadFile(path.c_str());
    } catch (const std::bad_alloc&) {  // a file too large to hold
        return false;
    }
}

}  // namespace

ConfigurationFile::ConfigurationFile(const ConfigurationTables& tables) : tables_(tables) {}
ConfigurationFile::~ConfigurationFile() = default;

int ConfigurationFile::load() {
    if (tables_.elements.count() == 0) return 1;
    if (tables_.attributes.count() == 0) return 2;
    loaded_ = loadedFromFile_ = lastWriteFailed_ = false;
    root_ = nullptr;
    document_.reset();

    const std::filesystem::path path = paths::nativePath(kFileName);
    auto document = std::make_unique<TiXmlDocument>(path.c_str());
    loadedFromFile_ = loadFromFile(*document, path);
    if (!loadedFromFile_) {
        document = std::make_unique<TiXmlDocument>(path.c_str());
        document->Parse(configurationTemplate(tables_).c_str());
    }
    TiXmlElement* root = document->Error() ? nullptr : document->FirstChildElement(kRootName);
    if (!root) {
        loadedFromFile_ = false;
        return 0;  // not loaded: every access fails and callers keep their defaults
    }
    document_ = std::move(document);
    root_ = root;
    if (!loadedFromFile_) importOlderFile();
    loaded_ = true;
    return 0;
}

void ConfigurationFile::importOlderFile() {
    CalibrationFile olderFile;
    if (olderFile.openExisting(paths::nativePath(kOlderFileName)) != 0) return;
    loaded_ = true;  // the setters need it
    importOlderConfiguration(*this, olderFile);
    if (!lastWriteFailed_) save();
}

bool ConfigurationFile::save() {
    if (!loaded_ || lastWriteFailed_) return false;
    return replaceFile(paths::nativePath(kFileName), [this](const std::filesystem::path& temporary) {
        return document_->SaveFile(temporary.c_str());
    });
}

// ---------------------------------------------------------------------------
// By id

bool ConfigurationFile::settingNames(int id, int occurrence, const char*& element,
                                     const char*& attribute) const {
    return tables_.elements.nameForId(id, element, 1) && tables_.attributes.nameForId(id, attribute, occurrence);
}

bool ConfigurationFile::getIntById(int id, int occurrence, int& value) const {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) &&
           getInt(element, attribute, value, valueNamesForId(id));
}

bool ConfigurationFile::getDoubleById(int id, int occurrence, double& value) const {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) && getDouble(element, attribute, value);
}

bool ConfigurationFile::getStringById(int id, int occurrence, std::string& text) const {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) && getString(element, attribute, text);
}

bool ConfigurationFile::setIntById(int id, int occurrence, int value) {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) &&
           setInt(element, attribute, value, valueNamesForId(id));
}

bool ConfigurationFile::setDoubleById(int id, int occurrence, double value) {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) && setDouble(element, attribute, value);
}

bool ConfigurationFile::setStringById(int id, int occurrence, std::string_view text) {
    const char *element, *attribute;
    return loaded_ && settingNames(id, occurrence, element, attribute) && setString(element, attribute, text);
}

// ---------------------------------------------------------------------------
// By name

TiXmlElement* ConfigurationFile::findElement(std::string_view name) const {
    return root_ ? root_->FirstChildElement(std::string(name).c_str()) : nullptr;
}

const char* ConfigurationFile::attributeText(std::string_view element, std::string_view attribute) const {
    if (!loaded_ || element.empty() || attribute.empty()) return nullptr;
    const TiXmlElement* found = findElement(element);
    return found ? found->Attribute(std::string(attribute).c_str()) : nullptr;
}

bool ConfigurationFile::getInt(std::string_view element, std::string_view attribute, int& value,
                               const IdNameTable* valueNames) const {
    const char* text = attributeText(element, attribute);
    if (!text) return false;
    if (!valueNames) return parseLeadingNumber(text, value);
    std::int32_t named;
    if (!valueNames->idForName(named, text)) return false;
    value = named;
    return true;
}

bool ConfigurationFile::getDouble(std::string_view element, std::string_view attribute, double& value) const {
    const char* text = attributeText(element, attribute);
    return text && parseLeadingNumber(text, value);
}

bool ConfigurationFile::getString(std::string_view element, std::string_view attribute, std::string& text) const {
    const char* found = attributeText(element, attribute);
    if (!found) return false;
    text = found;
    return true;
}

bool ConfigurationFile::writable(std::string_view element, std::string_view attribute) const {
    return loaded_ && !element.empty() && !attribute.empty();
}

bool ConfigurationFile::write(std::string_view element, std::string_view attribute, std::string_view text) {
    // A text the file could not give back is a configuration that cannot be
    // expressed: saved, it would make the whole file unreadable.
    if (!isUtf8(text)) {
        lastWriteFailed_ = true;
        return false;
    }
    const std::string attributeName(attribute), value(text);
    if (TiXmlElement* found = findElement(element)) {
        found->SetAttribute(attributeName.c_str(), value.c_str());
    } else {
        auto created = std::make_unique<TiXmlElement>(std::string(element).c_str());
        created->SetAttribute(attributeName.c_str(), value.c_str());
        root_->LinkEndChild(created.release());
    }
    lastWriteFailed_ = false;
    return true;
}

bool ConfigurationFile::setInt(std::string_view element, std::string_view attribute, int value,
                               const IdNameTable* valueNames) {
    if (!writable(element, attribute)) return false;
    if (!valueNames) return write(element, attribute, std::to_string(value));
    const char* name;
    if (!valueNames->nameForId(value, name)) {
        lastWriteFailed_ = true;
        return false;
    }
    return write(element, attribute, name);
}

bool ConfigurationFile::setDouble(std::string_view element, std::string_view attribute, double value) {
    return writable(element, attribute) && write(element, attribute, formatDouble(value));
}

bool ConfigurationFile::setString(std::string_view element, std::string_view attribute, std::string_view text) {
    return writable(element, attribute) && write(element, attribute, text);
}

}  // namespace axo
