#include "hidlib/library/LibraryNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/device/UnansweredFullReports.h"
#include "hidlib/Vormel.h"

namespace axo {
namespace {

const std::string kRefusal =
    "permission denied opening /dev/hidraw3: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
    "logged-in user access to the devices; install it with scripts/install-udev-rule";

// Each noted refusal and kept file comes once, whole, with its kind.
TEST(LibraryNotices, EachNoteComesOnceWithItsKind) {
    takeOpenRefusals();
    takeKeptAsideFiles();
    takeUnansweredFullReports();  // other tests' silent panels
    LibraryNotices notices;
    int kind = 0;
    char text[VORMEL_NOTICE_SIZE];
    EXPECT_EQ(notices.take(&kind, text, sizeof text), 0);
    noteOpenRefusal("/dev/hidraw3?04D8:D001", kRefusal);
    const std::string kept = "AXOConfiguration.xml could not be read; it is kept as AXOConfiguration.xml.unreadable";
    noteKeptAsideFile(kept);
    EXPECT_EQ(notices.take(&kind, text, sizeof text), static_cast<int>(kept.size()));
    EXPECT_EQ(kind, VORMEL_NOTICE_CONFIGURATION_KEPT);
    EXPECT_EQ(std::string(text), kept);
    // A buffer too small gets no part of it: the same notice comes whole on a retry.
    std::vector<char> small(kRefusal.size());
    EXPECT_EQ(notices.take(&kind, small.data(), static_cast<int>(small.size())), VORMEL_NOTICE_TOO_LONG);
    EXPECT_EQ(std::string(small.data()), "");
    small.push_back('\0');
    EXPECT_EQ(notices.take(&kind, small.data(), static_cast<int>(small.size())), static_cast<int>(kRefusal.size()));
    EXPECT_EQ(kind, VORMEL_NOTICE_DEVICE_REFUSED);
    EXPECT_EQ(std::string(small.data()), kRefusal);
    EXPECT_EQ(notices.take(&kind, text, sizeof text), 0);
    // A text that would not fit any buffer keeps its start and still lets the later ones through.
    noteOpenRefusal("/dev/hidraw4", std::string(VORMEL_NOTICE_SIZE + 100, 'x'));
    noteOpenRefusal("/dev/hidraw5", kRefusal);
    EXPECT_EQ(notices.take(&kind, text, sizeof text), VORMEL_NOTICE_SIZE - 1);
    EXPECT_EQ(std::string(text).substr(VORMEL_NOTICE_SIZE - 4), "...");
    EXPECT_EQ(notices.take(&kind, text, sizeof text), static_cast<int>(kRefusal.size()));
    EXPECT_EQ(notices.take(&kind, nullptr, 10), VORMEL_FAILED);
    EXPECT_EQ(notices.take(&kind, text, 0), VORMEL_FAILED);
    EXPECT_EQ(notices.take(nullptr, text, 10), VORMEL_FAILED);
}

}  // namespace
}  // namespace axo
