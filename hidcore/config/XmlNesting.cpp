#include "hidcore/config/XmlNesting.h"

#include <vector>

namespace axo {
namespace {

constexpr auto npos = std::string_view::npos;

bool isAsciiAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// The white space of isspace in the C locale.
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// TinyXML takes every byte from 0x7F up for a letter.
bool isNameStart(unsigned char c) { return c >= 0x7F || isAsciiAlpha(c) || c == '_'; }
bool isNameChar(unsigned char c) {
    return isNameStart(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == ':';
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The bytes TinyXML's UTF-8 mode takes for the character led by `lead`.
int utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// Walks the text as TinyXML's parser would, keeping the names of the open
// elements (at most limit + 1 of them).
class NestingScanner {
public:
    NestingScanner(std::string_view text, int limit) : text_(text.substr(0, text.find('\0'))), limit_(limit) {}

    NestingCheck run() {
        if (startsWith(0, "\xEF\xBB\xBF")) utf8_ = encodingKnown_ = true;
        while (refusal_.within()) {
            pos_ = skipSpace(pos_);
            if (pos_ >= text_.size()) break;
            if (byte(pos_) != '<') {
                scanText();
            } else if (!open_.empty() && startsWith(pos_, "</")) {
                closeTag();
            } else {
                markup();
            }
        }
        if (refusal_.within() && refusal_.unfinished == NestingCheck::Complete && !open_.empty())
            leaveUnfinished(NestingCheck::Element, openOffset(open_.back()), open_.back());
        return refusal_;
    }

private:
    unsigned char byte(std::size_t at) const { return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0; }

    bool startsWith(std::size_t at, std::string_view prefix, bool ignoreCase = false) const {
        if (at > text_.size() || text_.size() - at < prefix.size()) return false;
        for (std::size_t k = 0; k < prefix.size(); ++k) {
            const char c = text_[at + k];
            if (ignoreCase ? lower(c) != lower(prefix[k]) : c != prefix[k]) return false;
        }
        return true;
    }

    // Past white space, and in UTF-8 mode past the byte-order marks that
    // TinyXML skips with it.
    std::size_t skipSpace(std::size_t at) const {
        while (at < text_.size()) {
            if (utf8_ && (startsWith(at, "\xEF\xBB\xBF") || startsWith(at, "\xEF\xBF\xBE") ||
                          startsWith(at, "\xEF\xBF\xBF"))) {
                at += 3;
            } else if (isSpace(byte(at))) {
                ++at;
            } else {
                break;
            }
        }
        return at;
    }

    void refuse(NestingCheck::Result result, std::size_t at) {
        refusal_.result = result;
        refusal_.offset = at;
    }

    // The first construct found running to the end of the text is the
    // innermost one.
    void leaveUnfinished(NestingCheck::Unfinished what, std::size_t at, std::string_view name = {}) {
        if (refusal_.unfinished != NestingCheck::Complete) return;
        refusal_.unfinished = what;
        refusal_.unfinishedOffset = at;
        refusal_.unfinishedName = name;
    }

    // The '<' before an open element's name.
    std::size_t openOffset(std::string_view name) const {
        return static_cast<std::size_t>(name.data() - text_.data()) - 1;
    }

    // One character of text or of a quoted value: its first byte past it;
    // npos (refused) when TinyXML would read past the end for it.
    std::size_t nextCharacter(std::size_t at) {
        const std::size_t length = utf8_ ? static_cast<std::size_t>(utf8Length(byte(at))) : 1;
        if (text_.size() - at < length) {
            refuse(NestingCheck::CutCharacter, at);
            return npos;
        }
        return at + length;
    }

    // Inside an element as TinyXML's text. At the top level TinyXML reads no
    // text: its document ends there, and so does the scan, so junk after
    // the root element is never refused for what TinyXML does not read.
    void scanText() {
        if (open_.empty()) {
            pos_ = text_.size();
            return;
        }
        while (pos_ < text_.size() && byte(pos_) != '<') {
            pos_ = nextCharacter(pos_);
            if (pos_ == npos) return;
        }
    }

    // Past the end of `terminator` from `at`; the end of the text when it
    // never comes (TinyXML takes the rest into the markup).
    std::size_t pastTerminator(std::size_t at, std::string_view terminator) const {
        const std::size_t end = text_.find(terminator, at);
        return end == npos ? text_.size() : end + terminator.size();
    }

    void skipMarkup(NestingCheck::Unfinished what, std::size_t opening, std::string_view terminator) {
        // A lone '<' at the end leaves its element the unfinished one.
        if (text_.find(terminator, pos_ + opening) == npos && pos_ + 1 < text_.size()) leaveUnfinished(what, pos_);
        pos_ = pastTerminator(pos_ + opening, terminator);
    }

    void markup() {
        const bool topLevel = open_.empty();
        if (startsWith(pos_, "<?xml", true)) {
            declaration(topLevel);
        } else if (startsWith(pos_, "<!--")) {
            skipMarkup(NestingCheck::Comment, 4, "-->");
        } else if (startsWith(pos_, "<![CDATA[")) {
            skipMarkup(NestingCheck::CData, 9, "]]>");
        } else if (isNameStart(byte(pos_ + 1))) {
            openTag();
        } else {
            skipMarkup(NestingCheck::Markup, 1, ">");  // anything else TinyXML keeps as unknown markup
        }
    }

    // An end tag closes the innermost element only as "</name", white
    // space and '>'; any other leaves it open (TinyXML stops there).
    void closeTag() {
        const std::string_view name = open_.back();
        std::size_t at = pos_ + 2;
        if (startsWith(at, name)) {
            at = skipSpace(at + name.size());
            if (byte(at) == '>') {
                open_.pop_back();
                pos_ = at + 1;
                return;
            }
        }
        pos_ += 2;
    }

    std::size_t nameEnd(std::size_t at) const {
        while (at < text_.size() && isNameChar(byte(at))) ++at;
        return at;
    }

    // One attribute from its name; the position past its value, npos when
    // TinyXML would refuse it or the scan was refused. The value goes to
    // `value` when given.
    std::size_t attribute(std::size_t at, std::string_view* value = nullptr) {
        if (!isNameStart(byte(at))) return npos;
        at = skipSpace(nameEnd(at));
        if (byte(at) != '=') return npos;
        at = skipSpace(at + 1);
        if (at >= text_.size()) return npos;
        const unsigned char quote = byte(at);
        const std::size_t start = quote == '"' || quote == '\'' ? at + 1 : at;
        if (start != at) {
            for (at = start; byte(at) != quote; at = nextCharacter(at)) {
                if (at >= text_.size()) {
                    refuse(NestingCheck::UnterminatedQuote, start - 1);
                    return npos;
                }
                if (at == npos) return npos;
            }
            if (value) *value = text_.substr(start, at - start);
            return at + 1;
        }
        for (; at < text_.size() && !isSpace(byte(at)) && byte(at) != '/' && byte(at) != '>'; ++at) {
            if (byte(at) == '"' || byte(at) == '\'') return npos;
        }
        if (value) *value = text_.substr(start, at - start);
        return at;
    }

    void push(std::string_view name) {
        open_.push_back(name);
        if (static_cast<int>(open_.size()) > limit_) refuse(NestingCheck::TooDeep, pos_);
    }

    // A start tag: opened at '>', closed at once by "/>". Where TinyXML
    // would refuse the tag the element counts as opened and the scan goes
    // on from there.
    void openTag() {
        const std::size_t nameStart = pos_ + 1;
        const std::string_view name = text_.substr(nameStart, nameEnd(nameStart) - nameStart);
        std::size_t at = nameStart + name.size();
        for (;;) {
            at = skipSpace(at);
            if (at >= text_.size()) {
                leaveUnfinished(NestingCheck::StartTag, pos_, name);
                pos_ = at;
                return;
            }
            if (byte(at) == '/' && byte(at + 1) == '>') {
                pos_ = at + 2;
                return;
            }
            if (byte(at) == '>') {
                push(name);
                pos_ = at + 1;
                return;
            }
            const std::size_t next = byte(at) == '/' ? npos : attribute(at);
            if (!refusal_.within()) return;
            if (next == npos) {
                push(name);
                pos_ = at;
                return;
            }
            at = next;
        }
    }

    // "<?xml ...>": ends at the first '>' outside the quoted values of its
    // version, encoding and standalone. The first one at the top level
    // decides whether the rest is read as UTF-8, as TinyXML decides it.
    void declaration(bool topLevel) {
        std::size_t at = pos_ + 5;
        std::string_view encoding;
        while (at < text_.size()) {
            if (byte(at) == '>') {
                pos_ = at + 1;
                if (topLevel && !encodingKnown_) chooseEncoding(encoding);
                return;
            }
            at = skipSpace(at);
            if (startsWith(at, "version", true) || startsWith(at, "encoding", true) ||
                startsWith(at, "standalone", true)) {
                const bool isEncoding = startsWith(at, "encoding", true);
                std::string_view value;
                const std::size_t next = attribute(at, &value);
                if (!refusal_.within()) return;
                if (next == npos) {
                    pos_ = at;  // TinyXML stops; the rest is counted as text
                    return;
                }
                if (isEncoding) encoding = value;
                at = next;
            } else {
                while (at < text_.size() && byte(at) != '>' && !isSpace(byte(at))) ++at;
            }
        }
        leaveUnfinished(NestingCheck::Declaration, pos_);
        pos_ = at;
    }

    void chooseEncoding(std::string_view encoding) {
        encodingKnown_ = true;
        if (encoding.find('&') != npos) {
            // An entity would be decoded first: a name this check does not follow.
            refuse(NestingCheck::UnclearEncoding, pos_);
            return;
        }
        const auto startsWithName = [&](std::string_view name) {
            return encoding.size() >= name.size() && equalIgnoringCase(encoding.substr(0, name.size()), name);
        };
        utf8_ = encoding.empty() || startsWithName("UTF-8") || startsWithName("UTF8");
    }

    static bool equalIgnoringCase(std::string_view a, std::string_view b) {
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (lower(a[k]) != lower(b[k])) return false;
        }
        return true;
    }

    std::string_view text_;
    const int limit_;
    std::size_t pos_ = 0;
    bool utf8_ = false;
    bool encodingKnown_ = false;
    std::vector<std::string_view> open_;
    NestingCheck refusal_;
};

}  // namespace

NestingCheck checkNesting(std::string_view text, int limit) { return NestingScanner(text, limit).run(); }

bool nestingWithin(std::string_view text, int limit) { return checkNesting(text, limit).within(); }

const char* nestingRefusalText(NestingCheck::Result result) {
    switch (result) {
        case NestingCheck::Within: return "nesting within bounds";
        case NestingCheck::TooDeep: return "elements nested too deeply";
        case NestingCheck::UnterminatedQuote: return "quoted value not terminated";
        case NestingCheck::CutCharacter: return "character cut off at the end";
        case NestingCheck::UnclearEncoding: return "encoding name with an entity";
    }
    return "unreadable";
}

const char* unfinishedText(NestingCheck::Unfinished unfinished) {
    switch (unfinished) {
        case NestingCheck::Complete: return "nothing";
        case NestingCheck::Element: return "the element";
        case NestingCheck::StartTag: return "the start tag";
        case NestingCheck::Comment: return "a comment";
        case NestingCheck::CData: return "a CDATA section";
        case NestingCheck::Declaration: return "the XML declaration";
        case NestingCheck::Markup: return "markup";
    }
    return "markup";
}

}  // namespace axo
