#include "calibration/CalimarLog.h"

#include <gtest/gtest.h>

#include "platform/paths/HeldLog.h"
#include "testing/TempAxoDir.h"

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

}  // namespace
}  // namespace axo
