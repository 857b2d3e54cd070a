/*
 * Turns typed text into integers, reals and scaled ints. The readers first strip what
 * std::from_chars does not accept, leading blanks and a plus sign; from_chars then stops at the
 * first character that does not fit, so "12ab" gives 12. Its error code decides between the value,
 * a saturated value and 0.
 */
#include "testgui/shell/pages/TypedNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace axo::testgui {
namespace {

// The text after leading blanks and a '+' (from_chars takes only '-').
std::string_view numberStart(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    // The plus stays in "+-3", where dropping it would leave a valid "-3"; from_chars then rejects
    // the text and the result is 0.
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-')) text.remove_prefix(1);
    return text;
}

}  // namespace

long long typedInteger(std::string_view text) {
    text = numberStart(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range means that digits were read, so the text is not empty here.
        return text.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    return error == std::errc() ? value : 0;
}

double typedReal(std::string_view text) {
    text = numberStart(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // A huge number saturates; one too small to tell from 0 is 0.
        const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        if (tiny) return 0;
        return text.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return error == std::errc() ? value : 0;
}

int scaledTypedReal(std::string_view text, double scale) {
    // The half is added before the fraction is cut off: 1.996 x 100 gives 200.1 and so 200.
    const double scaled = typedReal(text) * scale + 0.5;
    // Caught before the clamp, where fmax would drop the NaN and return kLow.
    if (std::isnan(scaled)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Clamped while still a double, because casting one beyond the int range is undefined; an
    // infinity ends at the limit.
    return static_cast<int>(std::trunc(std::fmin(std::fmax(scaled, kLow), kHigh)));
}

}  // namespace axo::testgui
