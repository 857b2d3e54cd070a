/*
 * Keeps each filter as a row of flags in which one slot means "all". A query looks at that slot
 * first and at the member's own flag second, so a fresh or reset filter passes everything and the
 * first choice narrows it. TextFilters builds the filters with their sizes, ties the metadata
 * class to the latest class choice, and maps an item class to its id filter.
 */
#include "hidcore/text/TextFilter.h"

#include <utility>

#include "hidcore/names/ItemClass.h"

namespace axo {

// allFlag must be below flagCount, because reset() writes flags_[allFlag_] without a bounds check.
TextFilter::TextFilter(std::uint16_t flagCount, std::uint16_t allFlag)
    : flags_(flagCount, false), allFlag_(allFlag) {
    reset();
}

bool TextFilter::isOK(std::uint16_t member) const {
    return flags_[allFlag_] || (hasFlag(member) && flags_[member]);
}

void TextFilter::set(std::uint16_t member) {
    if (!hasFlag(member)) return;
    // Cleared before the member is set: when member is allFlag_, the next line turns it back on.
    // In the other order that call would leave "all" off. Earlier choices keep their flags under
    // "all" and count again after the next set().
    flags_[allFlag_] = false;
    flags_[member] = true;
}

void TextFilter::unset(std::uint16_t member) {
    // Unchoosing the last member doesn't bring "all" back; the filter then passes nothing.
    if (hasFlag(member) && member != allFlag_) flags_[member] = false;
}

void TextFilter::reset() {
    flags_.assign(flags_.size(), false);
    flags_[allFlag_] = true;
}

namespace {

constexpr std::uint16_t kClassCount = 256;
// Selector 0 is a real selector, so "all" takes the slot just past the last one.
constexpr std::uint16_t kSelectorAllFlag = kSelectorCount;
constexpr std::uint16_t kCalibrationKindCount = 73;
constexpr std::uint16_t kMetadataSubCodeCount = 37;

TextFilter idFilter(std::uint8_t itemClass) {
    // Flag 0 is "all" here, so id 0 can't be chosen on its own.
    return TextFilter(static_cast<std::uint16_t>(itemCapacity(itemClass)), 0);
}

bool showsMetadata(std::uint8_t itemClass) {
    switch (itemClass) {
        case CLASS_DIGITAL_CONTROL:
        case CLASS_ENCODER:
        case CLASS_ANNUNCIATOR:
        case CLASS_INDICATOR:
        case CLASS_ILLUMINATOR:
        case CLASS_ACTUATOR:
        case CLASS_CIRCUIT_BREAKER:
        case CLASS_DIGITAL_DISPLAY:
        case CLASS_METADATA:
            return true;
        default:
            return false;
    }
}

}  // namespace

TextFilters::TextFilters()
    : classes(kClassCount, 0),
      selectors(kSelectorCount + 1, kSelectorAllFlag),
      analogControls(idFilter(CLASS_ANALOG_CONTROL)),
      digitalControls(idFilter(CLASS_DIGITAL_CONTROL)),
      encoders(idFilter(CLASS_ENCODER)),
      annunciators(idFilter(CLASS_ANNUNCIATOR)),
      indicators(idFilter(CLASS_INDICATOR)),
      illuminators(idFilter(CLASS_ILLUMINATOR)),
      actuators(idFilter(CLASS_ACTUATOR)),
      circuitBreakers(idFilter(CLASS_CIRCUIT_BREAKER)),
      analogDisplays(idFilter(CLASS_ANALOG_DISPLAY)),
      digitalDisplays(idFilter(CLASS_DIGITAL_DISPLAY)),
      calibration(kCalibrationKindCount, 0),
      metadata(kMetadataSubCodeCount, 0) {}

void TextFilters::resetAll() {
    for (TextFilter* filter : {&classes, &selectors, &analogControls, &digitalControls, &encoders,
                               &annunciators, &indicators, &illuminators, &actuators, &circuitBreakers,
                               &analogDisplays, &digitalDisplays, &calibration, &metadata}) {
        filter->reset();
    }
}

void TextFilters::setClassFilter(std::uint8_t itemClass) {
    classes.set(itemClass);
    if (showsMetadata(itemClass)) {
        classes.set(CLASS_METADATA);
    } else {
        // For class 0 the set() above has restored "all", and unset() leaves that flag alone, so
        // metadata still passes.
        classes.unset(CLASS_METADATA);
    }
}

TextFilter* TextFilters::itemFilter(std::uint8_t itemClass) {
    // as_const picks the const overload; without it this would call itself forever. Casting const
    // away is fine because *this isn't const here.
    return const_cast<TextFilter*>(std::as_const(*this).itemFilter(itemClass));
}

const TextFilter* TextFilters::itemFilter(std::uint8_t itemClass) const {
    switch (itemClass) {
        case CLASS_ANALOG_CONTROL: return &analogControls;
        case CLASS_DIGITAL_CONTROL: return &digitalControls;
        case CLASS_ENCODER: return &encoders;
        case CLASS_ANNUNCIATOR: return &annunciators;
        case CLASS_INDICATOR: return &indicators;
        case CLASS_ILLUMINATOR: return &illuminators;
        case CLASS_ACTUATOR: return &actuators;
        case CLASS_CIRCUIT_BREAKER: return &circuitBreakers;
        case CLASS_ANALOG_DISPLAY: return &analogDisplays;
        case CLASS_DIGITAL_DISPLAY: return &digitalDisplays;
        default: return nullptr;
    }
}

}  // namespace axo
