#pragma once
// The filters that narrow what the text renderer prints: one over item
// classes, one over selectors and one per kind of record id.

#include <cstdint>
#include <vector>

namespace axo {

// A set of chosen members, or "all". One flag per member; the flag at
// allFlag doubles as the "all" flag, so setting that member restores "all".
class TextFilter {
public:
    TextFilter(std::uint16_t flagCount, std::uint16_t allFlag);

    // True while "all" is set or the member is chosen; a member without a
    // flag passes only while "all" is set.
    bool isOK(std::uint16_t member) const;
    // Chooses one more member (ending "all"); a member without a flag changes nothing.
    void set(std::uint16_t member);
    // Unchooses one member; the "all" flag and members without a flag stay.
    void unset(std::uint16_t member);
    // Back to "all", with no member chosen.
    void reset();

    std::uint16_t flagCount() const { return static_cast<std::uint16_t>(flags_.size()); }

private:
    bool hasFlag(std::uint16_t member) const { return member < flags_.size(); }

    std::vector<bool> flags_;
    std::uint16_t allFlag_;
};

// The fourteen filters of the text renderer.
struct TextFilters {
    TextFilters();

    TextFilter classes;      // item class 0-255
    TextFilter selectors;    // selector 0-19; flag 20 is "all"
    TextFilter analogControls;
    TextFilter digitalControls;
    TextFilter encoders;
    TextFilter annunciators;
    TextFilter indicators;
    TextFilter illuminators;
    TextFilter actuators;
    TextFilter circuitBreakers;
    TextFilter analogDisplays;
    TextFilter digitalDisplays;
    TextFilter calibration;  // calibration record kind 0-72
    TextFilter metadata;     // metadata sub-code 0-36

    // Every filter back to "all".
    void resetAll();

    // Chooses a class. Choosing 2, 3, 6-10, 12 or 255 also shows the
    // metadata records (class 255), choosing any other class hides them.
    void setClassFilter(std::uint8_t itemClass);

    // The id filter of an item class (1-3, 6-12), or null.
    TextFilter* itemFilter(std::uint8_t itemClass);
    const TextFilter* itemFilter(std::uint8_t itemClass) const;
};

}  // namespace axo
