/*
 * Runs the logger against real files in temporary folders and reads them back. The cases cover the
 * time stamp, long lines, a write that fails, a folder that is missing and two loggers asking for
 * the same file.
 */
#include "testgui/shell/log/Logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "testing/TempAxoDir.h"
#include "testing/WritesPastFail.h"

namespace axo::testgui {
namespace {

// The whole file as text; a file that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Logger, TimestampIsUtcWithMilliseconds) {
    using namespace std::chrono;
    // Single digits throughout, so that missing zero padding would show.
    const auto at = sys_days{2026y / 1 / 2} + 9h + 5min + 3s + 7ms;
    EXPECT_EQ(Logger::timestamp(at), "09:05:03.007");
}

TEST(Logger, LinesOfAnyLengthAreLoggedWholeAndTheFileIsTruncatedAtOpen) {
    testing::TempAxoDir folder;
    const std::filesystem::path file = folder.path() / "log.txt";
    { std::ofstream(file) << "old\n"; }
    Logger logger;
    ASSERT_TRUE(logger.open(file));
    // 1024 characters just miss the first buffer, which also needs room for the null, and 5000
    // miss it by far; both take the second formatting pass.
    for (std::size_t length : {std::size_t{1024}, std::size_t{5000}}) {
        const std::string text(length, 'x');
        logger.logf("%s", text.c_str());
    }
    logger.log("plain");
    const std::string log = contents(file);
    EXPECT_EQ(log.find("old"), std::string::npos);
    // The leading " - " and the closing line break show that nothing was cut off at either end.
    EXPECT_NE(log.find(" - " + std::string(1024, 'x') + "\n"), std::string::npos);
    EXPECT_NE(log.find(" - " + std::string(5000, 'x') + "\n"), std::string::npos);
    EXPECT_NE(log.find(" - plain\n"), std::string::npos);
}

// A write that fails (a full disk) ends the log: what it failed for is
// kept, and given once to be told; a new open starts afresh.
TEST(Logger, AFailedWriteEndsTheLogAndIsToldOnce) {
    const testing::TempAxoDir folder;
    const std::filesystem::path file = folder.file("log.txt");
    Logger logger;
    ASSERT_TRUE(logger.open(file));
    // The text in brackets is the system's message for EFBIG, so this also checks that errno
    // reaches the notice.
    const std::string failure = "No log is written: " + file.string() + " (File too large)";
    {
        // The limit is the file's present size, so the very next byte fails.
        const testing::WritesPastFail full(std::filesystem::file_size(file));  // as the log stands, empty
        logger.log("lost");
        EXPECT_EQ(logger.writeFailure(), failure);
        // The file is closed by now, so this must neither write nor replace the failure kept from
        // "lost".
        logger.logLines(std::vector<std::string>{"lost too"});
    }
    // Writing would work again here, yet the log stays ended until it is opened anew.
    logger.log("after");
    EXPECT_FALSE(logger.isOpen());
    EXPECT_EQ(logger.writeFailure(), failure);
    // The first call takes the failure and the second finds it told, while writeFailure() goes on
    // giving it.
    EXPECT_EQ(logger.untoldWriteFailure(), failure);
    EXPECT_EQ(logger.untoldWriteFailure(), "");
    EXPECT_EQ(contents(file).find("lost"), std::string::npos);
    EXPECT_EQ(contents(file).find("after"), std::string::npos);

    // Opening again clears both the kept text and the mark that it is untold.
    ASSERT_TRUE(logger.open(file));
    logger.log("again");
    EXPECT_EQ(logger.writeFailure(), "");
    EXPECT_EQ(logger.untoldWriteFailure(), "");
}

TEST(Logger, AMissingFolderLeavesItClosedAndEveryCallDoesNothing) {
    testing::TempAxoDir folder;
    Logger logger;
    EXPECT_FALSE(logger.open(folder.path() / "missing" / "log.txt"));
    logger.log("nothing");
    logger.logf("%d", 1);
    // Neither the failed open nor the calls after it may create the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// A second Tolvane started while the first runs leaves the first one's log
// as it is and says in its own that it runs beside another.
TEST(Logger, ASecondLoggerBesideARunningOneWritesItsOwnLog) {
    testing::TempAxoDir folder;
    const std::filesystem::path file = folder.path() / "AXO_Test_GUI_LOG.txt";
    Logger first;
    ASSERT_TRUE(first.open(file));
    first.log("first");
    Logger second;
    ASSERT_TRUE(second.open(file));
    second.log("second");
    // Written after the second logger opened, to show that the first one's file was neither
    // truncated nor taken over.
    first.log("still first");
    // The number goes between the stem and the extension.
    EXPECT_EQ(second.path(), folder.path() / "AXO_Test_GUI_LOG.2.txt");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "AXO_Test_GUI_LOG.txt.previous"));
    const std::string firstLog = contents(file);
    EXPECT_NE(firstLog.find(" - first\n"), std::string::npos);
    EXPECT_NE(firstLog.find(" - still first\n"), std::string::npos);
    EXPECT_EQ(firstLog.find("second"), std::string::npos);
    const std::string secondLog = contents(second.path());
    // The notice in the second log names the file that the first logger writes.
    EXPECT_NE(secondLog.find("Another Tolvane runs beside this one and writes " + file.string()), std::string::npos);
    EXPECT_NE(secondLog.find(" - second\n"), std::string::npos);
}

}  // namespace
}  // namespace axo::testgui
