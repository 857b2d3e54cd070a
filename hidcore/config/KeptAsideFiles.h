#pragma once
// Configuration files that could not be read and were moved aside before
// the template was saved in their place. ConfigurationFile notes each one
// (and logs it); a program that tells its user where the old file went
// takes them from here.

#include <string>
#include <vector>

namespace axo {

// Notes held at most until taken; later ones are only logged.
inline constexpr std::size_t kKeptAsideLimit = 16;

// The longest text a note may have: what a program's notice buffer holds
// with its terminator.
inline constexpr std::size_t kKeptAsideTextLimit = 4095;

// text: what the user is told, naming the file, why it could not be read and
// where it was kept, in at most kKeptAsideTextLimit bytes.
void noteKeptAsideFile(std::string text);
// Every note since the last call, in order.
std::vector<std::string> takeKeptAsideFiles();

}  // namespace axo
