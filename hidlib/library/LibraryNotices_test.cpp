#include "hidlib/library/LibraryNotices.h"

#include <gtest/gtest.h>

#include <string>

#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidlib/Vormel.h"

namespace axo {
namespace {

const std::string kRefusal =
    "permission denied opening /dev/hidraw3: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
    "logged-in user access to the devices; install it with scripts/install-udev-rule";

// Each noted refusal and kept file comes once, whole, with its kind; a
// buffer too small gets the text cut and terminated, and the whole length.
TEST(LibraryNotices, EachNoteComesOnceWithItsKind) {
    takeOpenRefusals();
    takeKeptAsideFiles();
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
    char small[11];
    EXPECT_EQ(notices.take(&kind, small, sizeof small), static_cast<int>(kRefusal.size()));
    EXPECT_EQ(kind, VORMEL_NOTICE_DEVICE_REFUSED);
    EXPECT_EQ(std::string(small), "permission");
    EXPECT_EQ(notices.take(&kind, text, sizeof text), 0);
    EXPECT_EQ(notices.take(&kind, nullptr, 10), VORMEL_FAILED);
    EXPECT_EQ(notices.take(&kind, text, 0), VORMEL_FAILED);
    EXPECT_EQ(notices.take(nullptr, text, 10), VORMEL_FAILED);
}

}  // namespace
}  // namespace axo
