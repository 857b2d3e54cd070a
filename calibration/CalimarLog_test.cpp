#include "calibration/CalimarLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths/HeldLog.h"
#include "testing/TempAxoDir.h"
#include "testing/WritesPastFail.h"

namespace axo {
namespace {

// Another Calimar holds the log: this one leaves it alone and says so in its own.
TEST(CalimarLog, BesideARunningCalimarItWritesItsOwnLog) {
    testing::TempAxoDir axo;
    CalimarLog& log = CalimarLog::instance();
    log.close();
    axo.write("Calimar.log", "the other one's line\n");
    paths::HeldLog other;
    ASSERT_TRUE(other.take(CalimarLog::path()));
    axo.write("Calimar.log", "the other one's line\n");
    ASSERT_TRUE(log.open());
    log.line("this one's line");
    log.close();
    EXPECT_EQ(axo.read("Calimar.log"), "the other one's line\n");
    EXPECT_EQ(axo.read("Calimar.2.log"),
              "Another Calimar runs beside this one and writes " + CalimarLog::path().string() +
                  "; this one logs to " + axo.file("Calimar.2.log").string() + "\nthis one's line\n");
}

// The first write that fails (a full disk) ends the file's part: what it
// failed for is kept and told once, and the standard output still has the lines.
TEST(CalimarLog, AFailedWriteIsToldOnceAndEndsTheFile) {
    testing::TempAxoDir axo;
    CalimarLog& log = CalimarLog::instance();
    log.close();
    ASSERT_TRUE(log.open());
    log.line("written");
    std::vector<std::string> told;
    log.onWriteFailure([&](const std::string& failure) { told.push_back(failure); });
    {
        const testing::WritesPastFail full(axo.read("Calimar.log").size());
        log.line("lost");
    }
    log.line("after");
    log.onWriteFailure({});
    const std::string failure = "No log is written: " + CalimarLog::path().string() + " (File too large)";
    EXPECT_EQ(told, std::vector<std::string>{failure});
    EXPECT_EQ(log.writeFailure(), failure);
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(axo.read("Calimar.log"), "written\n");
    log.close();
}

}  // namespace
}  // namespace axo
