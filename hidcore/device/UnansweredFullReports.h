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

// While one lives on a thread, the reports that thread notes are held here
// instead of in the process's list (and logged as ever): for a report run
// for another program, which is told of it itself. The last one noted.
class UnansweredFullReportCatch {
public:
    UnansweredFullReportCatch();
    ~UnansweredFullReportCatch();
    UnansweredFullReportCatch(const UnansweredFullReportCatch&) = delete;
    UnansweredFullReportCatch& operator=(const UnansweredFullReportCatch&) = delete;

    const std::string& text() const { return text_; }  // empty when none

private:
    friend void noteUnansweredFullReport(const std::string& text);
    std::string text_;
    UnansweredFullReportCatch* previous_;
};
// Every text noted since the last call, in order.
std::vector<std::string> takeUnansweredFullReports();

}  // namespace axo
