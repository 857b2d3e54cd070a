#pragma once
// Devices that are there but did not answer a full report in time. The I/O
// manager notes each one (and logs it through the debug callback); a program
// that tells its user takes them from here.

#include <cstddef>
#include <string>
#include <vector>

namespace axo {

// Held at most until taken; later ones are only logged.
inline constexpr std::size_t kUnansweredFullReportLimit = 256;

// The text names the device: its index, product id and path.
void noteUnansweredFullReport(const std::string& text);
// Every text noted since the last call, in order.
std::vector<std::string> takeUnansweredFullReports();

}  // namespace axo
