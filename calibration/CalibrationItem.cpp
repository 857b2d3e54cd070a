/*
 * Holds one calibration item's name, prompts and selection texts and amends them as text records
 * arrive. A descriptor first yields a complete set of texts, which replaces whatever was held;
 * each record's marker then routes its text to the name, to a list entry or to a truncation. The
 * public text operations lock mutex_ themselves, while the static list helpers rely on the caller
 * holding it. The mutex is not recursive, so code that already holds it must use those helpers.
 * descriptor_ lies outside the lock and has to be set before other threads can see the item.
 */
#include "calibration/CalibrationItem.h"

#include <new>

#include "calibration/CalibrationProtocol.h"
#include "calibration/CalibrationTexts.h"
#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

// Byte 19 of a text record.
constexpr std::uint8_t kLastTruncation = 0x7F;
constexpr std::uint8_t kNameMarker = 0xFF;
constexpr std::uint8_t kFirstPromptMarker = 0xC0;
constexpr std::uint8_t kFirstSelectionMarker = 0x80;
// The low four bits are a zero-based position, so 0x81 and 0xC1 both mean entry 2 of their list,
// and a record can reach entries 1 to 16.
constexpr std::uint8_t kEntryMask = 0x0F;

}  // namespace

void CalibrationItem::setFromDescriptor(const CalibrationDescriptor& descriptor) {
    descriptor_ = descriptor;
    buildTexts();
}

void CalibrationItem::buildTexts() {
    // Built before the lock is taken, so readers wait only for the three moves.
    ItemTexts texts = buildItemTexts(descriptor_);
    std::lock_guard lock(mutex_);
    name_ = std::move(texts.name);
    prompts_ = std::move(texts.prompts);
    selections_ = std::move(texts.selections);
}

// Numbers below 1 change nothing and still return kDone. Appending to an absent or empty entry
// sets it. If memory runs out after the resize, the list keeps its new length and the entry its
// old text.
int CalibrationItem::setEntry(TextList& list, int n, std::string_view text, bool append) {
    if (n < 1) return kDone;
    try {
        if (static_cast<int>(list.size()) < n) list.resize(n);
        std::optional<std::string>& held = list[n - 1];
        if (append && held && !held->empty()) {
            *held += text;
        } else {
            held = std::string(text);
        }
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kDone;
}

// A number outside the list and a padded entry both read as nullopt, so callers cannot tell them
// apart.
std::optional<std::string> CalibrationItem::entry(const TextList& list, int n) {
    if (n < 1 || n > static_cast<int>(list.size())) return std::nullopt;
    return list[n - 1];
}

int CalibrationItem::setName(std::string_view text) {
    std::lock_guard lock(mutex_);
    try {
        name_ = std::string(text);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kDone;
}

int CalibrationItem::appendToName(std::string_view text) {
    std::lock_guard lock(mutex_);
    try {
        if (name_) {
            *name_ += text;
        } else {
            name_ = std::string(text);
        }
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kDone;
}

int CalibrationItem::setPrompt(int n, std::string_view text) {
    std::lock_guard lock(mutex_);
    return setEntry(prompts_, n, text, false);
}

int CalibrationItem::appendPrompt(int n, std::string_view text) {
    std::lock_guard lock(mutex_);
    return setEntry(prompts_, n, text, true);
}

int CalibrationItem::setSelection(int n, std::string_view text) {
    std::lock_guard lock(mutex_);
    return setEntry(selections_, n, text, false);
}

int CalibrationItem::appendSelection(int n, std::string_view text) {
    std::lock_guard lock(mutex_);
    return setEntry(selections_, n, text, true);
}

int CalibrationItem::truncateSelections(int n) {
    std::lock_guard lock(mutex_);
    // Only ever shortens the list; a negative n leaves it alone.
    if (n >= 0 && static_cast<int>(selections_.size()) > n) selections_.resize(n);
    return static_cast<int>(selections_.size());
}

std::optional<std::string> CalibrationItem::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

std::optional<std::string> CalibrationItem::prompt(int n) const {
    std::lock_guard lock(mutex_);
    return entry(prompts_, n);
}

std::optional<std::string> CalibrationItem::selectionText(int n) const {
    std::lock_guard lock(mutex_);
    return entry(selections_, n);
}

int CalibrationItem::selectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(selections_.size());
}

int CalibrationItem::promptCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(prompts_.size());
}

// The marker's range picks the target: 0x01 to 0x7F is a selection count to cut down to, 0x80 to
// 0xBF a selection, 0xC0 to 0xFE a prompt and 0xFF the name. No lock is taken here, because each
// operation called takes its own.
void CalibrationItem::applyTextRecord(const InputRecord& record) {
    const std::uint8_t marker = record.bytes[calrec::kTextMarker];
    const bool append = record.bytes[calrec::kAppend] != 0;
    const std::string text = recordText(record.bytes, calrec::kText, calrec::kTextLength);
    const int n = (marker & kEntryMask) + 1;
    // Zero must leave before the truncation test, which would otherwise empty the selection list.
    if (marker == 0) return;
    if (marker <= kLastTruncation) {
        truncateSelections(marker);
    } else if (marker == kNameMarker) {
        // 0xFF also passes the prompt test below, so it has to be caught first; otherwise a rename
        // would land in prompt 16.
        renameWithPrompt(text, append);
    } else if (marker >= kFirstPromptMarker) {
        append ? appendPrompt(n, text) : setPrompt(n, text);
    } else if (marker >= kFirstSelectionMarker) {
        append ? appendSelection(n, text) : setSelection(n, text);
    }
}

// A new name also goes into prompt 1, where the old name stood, or else
// into the selection form of prompt 1 (also on an analog item, as the
// devices expect).
void CalibrationItem::renameWithPrompt(std::string_view text, bool append) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> prefix;
    std::string suffix;
    // The prompt is split around the old name while name_ still holds it. With "Carburettor He"
    // held, the parts are "Please select the " and " using the radio buttons."; appending "ater"
    // then puts "Carburettor Heater" between them.
    const std::optional<std::string> first = entry(prompts_, 1);
    if (name_ && !name_->empty() && first) {
        const std::size_t at = first->find(*name_);
        if (at != std::string::npos) {
            prefix = first->substr(0, at);
            suffix = first->substr(at + name_->size());
        }
    }
    if (append && name_) {
        *name_ += text;
    } else {
        name_ = std::string(text);
    }
    const std::string rebuilt = prefix ? *prefix + *name_ + suffix : kSelectPromptHead + *name_ + kSelectPromptTail;
    // setPrompt would lock mutex_ a second time on this thread, hence the helper.
    setEntry(prompts_, 1, rebuilt, false);
}

// The name and the selection text are read under separate locks, so a record applied in between
// can pair an old name with a new text.
std::string CalibrationItem::label() const {
    const std::optional<std::string> itemName = name();
    if (!itemName) return formatText("Unrecognized item of type %d (0x%04X)", kind(), kind());
    if (!isSelectionKind(kind())) return *itemName;
    // The descriptor counts selections from 0 and the list from 1, so selection 0 shows entry 1.
    const int shown = descriptor_.selection + 1;
    if (const std::optional<std::string> text = selectionText(shown)) {
        return formatText("%s: %s", itemName->c_str(), text->c_str());
    }
    return formatText("%s: <UNRECOGNIZED VALUE: %4d>", itemName->c_str(), shown);
}

}  // namespace axo
