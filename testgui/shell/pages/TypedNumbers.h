#pragma once
// Numbers typed into edits, read by the C conversion rules (atol, atof):
// leading blanks, an optional sign, then as many digits as stand there;
// text that is no number gives 0. Out-of-range values saturate instead of
// wrapping, so no typed text can turn into an unrelated value.

#include <string_view>

namespace axo::testgui {

long long typedInteger(std::string_view text);
double typedReal(std::string_view text);
// A typed real scaled (x 100 for hundredths, say) and rounded half up, as an int
// (saturated at the int range).
int scaledTypedReal(std::string_view text, double scale);

}  // namespace axo::testgui
