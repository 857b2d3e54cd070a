#include "hidcore/config/ConfigurationFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "hidcore/config/CalibrationFile.h"
#include "hidcore/config/ConfigurationFileImport.h"
#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/config/Utf8Text.h"
#include "hidcore/config/XmlText.h"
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

// "%lx" reads "0x" with no hexadecimal digit after it ("0x", "0xZZ00",
// "0x-5") as the number 0: such a text is no number.
bool hexPrefixHasDigits(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return true;
    return text.size() > 2 && std::isxdigit(static_cast<unsigned char>(text[2]));
}

// "%g" in the C locale.
std::string formatDouble(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// The parser recurses once per element level: deeper files are refused
// before they reach it (a real configuration nests three levels).
constexpr int kMaxNesting = 512;

// Reads the file into the document; false for a missing, unreadable,
// malformed or too deeply nested file, with the reason for a file that is
// there (the parser's, with its line and column). Anything that is not a
// plain file is not read.
bool loadFromFile(TiXmlDocument& document, const std::filesystem::path& path, std::string& reason) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        // A file that may be there but cannot be reached (its path too long,
        // a folder that cannot be searched) is the user's all the same.
        const bool missing = !error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
        if (!missing) reason = "the file could not be opened: " + error.message();
        return false;
    }
    try {
        std::ifstream file(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (!file.good() && !file.eof()) {
            reason = "the file could not be read";
            return false;
        }
        const std::optional<XmlRefusal> refusal = parseXmlText(document, text, kMaxNesting);
        if (!refusal) return true;
        reason = refusal->text;
        return false;
    } catch (const std::bad_alloc&) {  // a file too large to hold
        reason = "the file is too large to read";
        return false;
    }
}

// Why the file there now does not load; empty when it loads or there is
// no plain file to read.
std::string unreadableReason(const std::filesystem::path& path) {
    TiXmlDocument document;
    std::string reason;
    if (loadFromFile(document, path, reason) && !document.FirstChildElement(kRootName)) {
        reason = "no root element \"" + std::string(kRootName) + "\"";
    }
    return reason;
}

// "YYYYMMDD-HHMMSS" of the local time now.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Keeps `path` as "NAME.unreadable", or with a time stamp (and a number)
// when an earlier copy has that name: `keep` moves or copies it and never
// replaces an earlier file. The copy's path; empty when it could not be kept.
using KeepFile = bool (*)(const std::filesystem::path& from, const std::filesystem::path& to);
std::filesystem::path keepAside(const std::filesystem::path& path, KeepFile keep) {
    std::filesystem::path copy = path;
    copy += ".unreadable";
    if (keep(path, copy)) return copy;
    const std::string stamped = copy.string() + "-" + timeStamp();
    for (int number = 1; number <= 99; ++number) {
        copy = number == 1 ? stamped : stamped + "-" + std::to_string(number);
        if (keep(path, copy)) return copy;
    }
    return {};
}

// The file stays where it is (the save then replaces it whole); a partial
// copy is removed, an earlier file of the copy's name never touched.
bool copyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return false;
    if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, error)) return true;
    if (error != std::errc::file_exists) std::filesystem::remove(to, error);
    return false;
}

// What the user is told of a file kept aside, in what a notice holds:
// "FILE<what> (REASON); it is kept as COPY<tail>". The reason comes whole
// (it quotes little of the file); the file is named by its path while that
// fits, else by its name, and so is the copy, as it lies beside the file.
// Then the tail goes, and only a reason that leaves no room is shortened.
std::string keptAsideNotice(const std::filesystem::path& path, std::string_view what, const std::string& reason,
                            const std::filesystem::path& copy, std::string_view tail) {
    const std::string full = path.string(), file = path.filename().string();
    const std::string asPath = "; it is kept as " + copy.string();
    const std::string asName = "; it is kept beside it as " + copy.filename().string();
    const auto told = [what](const std::string& named, const std::string& why, const std::string& kept) {
        return named + std::string(what) + " (" + why + ")" + kept;
    };
    const struct {
        const std::string& named;
        const std::string& kept;
        bool withTail;
    } forms[] = {{full, asPath, true},
                 {file, asPath, true},
                 {file, asPath, false},
                 {file, asName, true},
                 {file, asName, false}};
    for (const auto& form : forms) {
        std::string text = told(form.named, reason, form.kept);
        if (form.withTail) text += tail;
        if (text.size() <= kKeptAsideTextLimit) return text;
    }
    const std::size_t fixed = told(file, "", asName).size();
    const std::size_t room = fixed < kKeptAsideTextLimit ? kKeptAsideTextLimit - fixed : 0;
    return shortenedText(told(file, shortenedText(reason, std::max<std::size_t>(room, 3)), asName),
                         kKeptAsideTextLimit);
}

// What the user is told of a file that could not be kept aside, which is
// then left as it is: "FILE<what> (REASON) and could not be kept aside; ...",
// the file named by its path while that fits, else by its name.
std::string notKeptNotice(const std::filesystem::path& path, std::string_view what, const std::string& reason) {
    const auto told = [&](const std::string& named) {
        return named + std::string(what) + " (" + reason + ") and could not be kept aside; it is left as it is, and "
               "nothing is saved over it";
    };
    const std::string text = told(path.string());
    return text.size() <= kKeptAsideTextLimit ? text : shortenedText(told(path.filename().string()), kKeptAsideTextLimit);
}

// Every name and text of the document in UTF-8, whatever its source: bytes
// that are not are taken as Latin-1. True when something was converted.
bool convertTextsToUtf8(TiXmlNode& root) {
    bool converted = false;
    const auto mended = [&converted](const char* text) -> std::optional<std::string> {
        if (!text || isUtf8(text)) return std::nullopt;
        converted = true;
        return utf8FromLatin1Bytes(text);
    };
    std::vector<TiXmlNode*> pending{&root};
    while (!pending.empty()) {
        TiXmlNode* node = pending.back();
        pending.pop_back();
        if (!node->ToDocument() && !node->ToDeclaration()) {
            if (auto value = mended(node->Value())) node->SetValue(value->c_str());
        }
        if (TiXmlElement* element = node->ToElement()) {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
                if (auto name = mended(attribute->Name())) attribute->SetName(name->c_str());
                if (auto value = mended(attribute->Value())) attribute->SetValue(value->c_str());
            }
        }
        for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) pending.push_back(child);
    }
    return converted;
}

}  // namespace

ConfigurationFile::ConfigurationFile(const ConfigurationTables& tables) : tables_(tables) {}
ConfigurationFile::~ConfigurationFile() = default;

int ConfigurationFile::load() {
    if (tables_.elements.count() == 0) return 1;
    if (tables_.attributes.count() == 0) return 2;
    loaded_ = loadedFromFile_ = lastWriteFailed_ = refusedValuesKept_ = false;
    refusedSettings_.clear();
    root_ = nullptr;
    document_.reset();

    const std::filesystem::path path = paths::nativePath(kFileName);
    auto document = std::make_unique<TiXmlDocument>(path.c_str());
    std::string unreadable;
    loadedFromFile_ = loadFromFile(*document, path, unreadable);
    if (!unreadable.empty()) debugMessage("ConfigurationFile::load: %s", unreadable.c_str());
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
    const std::filesystem::path path = paths::nativePath(kFileName);
    if (!(loadedFromFile_ ? keepReplacedRefusedValues(path) : keepUnreadableFile(path))) return false;
    if (convertTextsToUtf8(*document_)) {
        debugMessage("ConfigurationFile::save: texts that were not UTF-8 are saved as Latin-1 converted to UTF-8");
    }
    return replaceFile(path, [this, &path](const std::filesystem::path& temporary) {
        if (!document_->SaveFile(temporary.c_str())) return false;
        // The user's file is only ever replaced by one that loads back.
        const std::string reason = unreadableReason(temporary);
        if (reason.empty()) return true;
        debugMessage("ConfigurationFile::save: the written file would not load back (%s); %s is kept as it was",
                     reason.c_str(), path.c_str());
        return false;
    });
}

// The configuration came from the template: a file that is there but could
// not be read is kept aside before it is replaced, so its settings stay.
bool ConfigurationFile::keepUnreadableFile(const std::filesystem::path& path) {
    const std::string reason = unreadableReason(path);
    if (reason.empty()) return true;
    return keepFile(path, moveWithoutReplacing, " could not be read", reason,
                    ", and the configuration starts again from the template");
}

// A text the getters refused is the user's: before a save replaces one, the
// file that holds it is copied aside, once per load.
bool ConfigurationFile::keepReplacedRefusedValues(const std::filesystem::path& path) {
    if (refusedValuesKept_) return true;
    std::string replaced;
    for (const auto& [setting, refused] : refusedSettings_) {
        const char* now = attributeText(refused.element, refused.attribute);
        if (now && refused.text == now) continue;
        replaced += (replaced.empty() ? "" : "; ") + refused.line();
    }
    std::error_code error;
    if (replaced.empty() || !std::filesystem::exists(path, error)) return true;  // nothing of the user's to keep
    refusedValuesKept_ = keepFile(path, copyWithoutReplacing, " holds values that could not be read", replaced,
                                  ", and the values used in their place are saved");
    return refusedValuesKept_;
}

// One log line and one notice naming the copy; when the file cannot be kept
// nothing is saved over it.
bool ConfigurationFile::keepFile(const std::filesystem::path& path, bool (*keep)(const std::filesystem::path&,
                                                                                const std::filesystem::path&),
                                 std::string_view what, const std::string& reason, std::string_view tail) {
    const std::filesystem::path copy = keepAside(path, keep);
    if (copy.empty()) {
        debugMessage("ConfigurationFile::save: %s%.*s (%s) and could not be kept aside; not saved", path.c_str(),
                     static_cast<int>(what.size()), what.data(), reason.c_str());
        // Told all the same (a folder whose path leaves no room for the copy's longer name).
        noteKeptAsideFile(notKeptNotice(path, what, reason));
        return false;
    }
    // The log line is the notice: in a deep folder it still names the copy.
    std::string notice = keptAsideNotice(path, what, reason, copy, tail);
    debugMessage("ConfigurationFile: %s", notice.c_str());
    noteKeptAsideFile(std::move(notice));
    return true;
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

std::string ConfigurationFile::RefusedValue::line() const {
    return element + " " + attribute + "=\"" + text + "\" is not " + expected + "; " + fallback + " is used in its place";
}

// Each refused setting once per load: a program that reads a setting again
// does not repeat the line.
void ConfigurationFile::refuseValue(std::string_view element, std::string_view attribute, const char* text,
                                    const char* expected, std::string fallback) const {
    const RefusedValue refused{std::string(element), std::string(attribute), text, std::move(fallback), expected};
    if (!refusedSettings_.try_emplace({refused.element, refused.attribute}, refused).second) return;
    debugMessage("ConfigurationFile: %s", refused.line().c_str());
    if (refusedListener_) refusedListener_(refused);
}

bool ConfigurationFile::getInt(std::string_view element, std::string_view attribute, int& value,
                               const IdNameTable* valueNames) const {
    const char* text = attributeText(element, attribute);
    if (!text) return false;
    if (!valueNames) {
        if (parseLeadingNumber(text, value)) return true;
        refuseValue(element, attribute, text, "a number", std::to_string(value));
        return false;
    }
    std::int32_t named;
    if (!valueNames->idForName(named, text)) {
        const char* name = nullptr;
        refuseValue(element, attribute, text, "one of its names",
                    valueNames->nameForId(value, name) ? name : std::to_string(value));
        return false;
    }
    value = named;
    return true;
}

bool ConfigurationFile::getDouble(std::string_view element, std::string_view attribute, double& value) const {
    const char* text = attributeText(element, attribute);
    if (!text) return false;
    if (parseLeadingNumber(text, value)) return true;
    refuseValue(element, attribute, text, "a number", formatDouble(value));
    return false;
}

bool ConfigurationFile::getHex(std::string_view element, std::string_view attribute, unsigned long& value) const {
    const char* text = attributeText(element, attribute);
    if (!text) return false;
    if (hexPrefixHasDigits(text) && std::sscanf(text, "%lx", &value) == 1) return true;
    char fallback[24];
    std::snprintf(fallback, sizeof fallback, "0x%04lX", value);
    refuseValue(element, attribute, text, "a hexadecimal number", fallback);
    return false;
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
