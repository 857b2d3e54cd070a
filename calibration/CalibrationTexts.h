#pragma once
// The texts the tool builds for an item from its descriptor: the name, the
// selection texts of a selection item and the prompt of each point. Pure.

#include <optional>
#include <string>
#include <vector>

#include "calibration/CalibrationItem.h"

namespace axo {

struct ItemTexts {
    std::optional<std::string> name;
    std::vector<std::optional<std::string>> selections;
    std::vector<std::optional<std::string>> prompts;  // prompt n at index n - 1
};

ItemTexts buildItemTexts(const CalibrationDescriptor& descriptor);

// Prompt 1 of a selection item, also the form a renamed item's prompt takes.
inline constexpr const char* kSelectPromptHead = "Please select the ";
inline constexpr const char* kSelectPromptTail = " using the radio buttons.";

}  // namespace axo
