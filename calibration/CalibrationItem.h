#pragma once
// One calibratable item that a device describes: its descriptor fields and
// its texts (name, selection texts, one prompt per point), built from the
// kind, number, calibration type and point count and amended by the
// device's text records.
//
// The report thread amends the texts while the dialog's threads read them,
// so every text operation holds the item's lock; readers get copies.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hidcore/device/HidRecords.h"

namespace axo {

struct CalibrationDescriptor {
    std::uint16_t kind = 0;
    std::uint16_t currentValue = 0;
    std::uint8_t selection = 0;  // a selection item's choice; an analog descriptor's item count
    std::uint8_t number = 0;
    std::uint8_t calibrationType = 0;
    std::uint8_t format = 0;
    std::int32_t pointCount = 1;
};

class CalibrationItem {
public:
    static constexpr int kDone = 0;
    static constexpr int kNoMemory = -2;

    CalibrationItem() = default;
    CalibrationItem(const CalibrationItem&) = delete;
    CalibrationItem& operator=(const CalibrationItem&) = delete;

    // Stores the fields and builds the texts of the kind.
    void setFromDescriptor(const CalibrationDescriptor& descriptor);
    const CalibrationDescriptor& descriptor() const { return descriptor_; }
    std::uint16_t kind() const { return descriptor_.kind; }
    std::uint8_t number() const { return descriptor_.number; }

    // Text operations: kDone, kNoMemory. Lists are 1-based and padded with
    // absent entries up to n.
    int setName(std::string_view text);
    int appendToName(std::string_view text);
    int setPrompt(int n, std::string_view text);
    int appendPrompt(int n, std::string_view text);
    int setSelection(int n, std::string_view text);
    int appendSelection(int n, std::string_view text);
    // Drops selection entries from the end while more than n remain; the count left.
    int truncateSelections(int n);

    std::optional<std::string> name() const;
    std::optional<std::string> prompt(int n) const;
    std::optional<std::string> selectionText(int n) const;
    int selectionCount() const;
    int promptCount() const;

    // Applies a text record (byte 19 non-zero) addressed to this item.
    void applyTextRecord(const InputRecord& record);

    // The item list's label.
    std::string label() const;

private:
    using TextList = std::vector<std::optional<std::string>>;

    void buildTexts();
    void buildSelectionTexts();
    void buildAnalogTexts();
    void buildGenericPrompts(const std::string& name);
    void renameWithPrompt(std::string_view text, bool append);
    static int setEntry(TextList& list, int n, std::string_view text, bool append);
    static std::optional<std::string> entry(const TextList& list, int n);

    CalibrationDescriptor descriptor_;
    mutable std::mutex mutex_;
    std::optional<std::string> name_;
    TextList prompts_;
    TextList selections_;
};

}  // namespace axo
