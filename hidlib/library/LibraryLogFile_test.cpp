#include "hidlib/library/LibraryLogFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "hidcore/base/AXODebug.h"
#include "hidlib/Vormel.h"
#include "testing/CapturedDebugLog.h"
#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using testing::CapturedDebugLog;
using testing::TempAxoDir;

TEST(LibraryLogFile, NamesThatLeaveTheFolderOrOverrunTheBufferAreRefused) {
    TempAxoDir dir;
    // "C:\AXO\" takes 7 of the 260 bytes, the terminator one more.
    const std::string longest(252, 'n'), tooLong(253, 'n');
    struct Case {
        const char* what;
        const char* name;
        int result;
    } cases[] = {
        {"plain name", "Tolvane.txt", VORMEL_OK},
        {"longest that fits", longest.c_str(), VORMEL_OK},
        {"one too long", tooLong.c_str(), VORMEL_BAD_LOG_NAME},
        {"null", nullptr, VORMEL_BAD_LOG_NAME},
        {"empty", "", VORMEL_BAD_LOG_NAME},
        {"slash", "logs/Vormel.txt", VORMEL_BAD_LOG_NAME},
        {"backslash", "logs\\Vormel.txt", VORMEL_BAD_LOG_NAME},
        {"parent", "..", VORMEL_BAD_LOG_NAME},
        {"parent inside", "x..txt", VORMEL_BAD_LOG_NAME},
        {"absolute", "/etc/passwd", VORMEL_BAD_LOG_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryLogFile log;
        ASSERT_EQ(log.setName("Earlier.txt"), VORMEL_OK);
        EXPECT_EQ(log.setName(c.name), c.result);
        std::string expected = c.result == VORMEL_OK ? c.name : "Earlier.txt";
        EXPECT_EQ(log.path(), dir.file(expected));
    }
}

TEST(LibraryLogFile, OpenCreatesTheFolderAndAnEmptyFileOnce) {
    TempAxoDir dir;
    std::filesystem::remove(dir.path());  // the folder is made by the open
    LibraryLogFile log;
    EXPECT_EQ(log.path(), dir.file("VormelDebug.txt"));
    log.openIfClosed();
    ASSERT_TRUE(log.isOpen());
    EXPECT_TRUE(dir.exists("VormelDebug.txt"));

    dir.write("Tolvane.txt", "old lines\n");
    ASSERT_EQ(log.setName("Tolvane.txt"), VORMEL_OK);
    log.openIfClosed();  // already open: the name waits for a later process
    EXPECT_EQ(dir.read("Tolvane.txt"), "old lines\n");

    LibraryLogFile second;
    ASSERT_EQ(second.setName("Tolvane.txt"), VORMEL_OK);
    second.openIfClosed();
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(dir.read("Tolvane.txt"), "");  // truncated
}

// The open file holds the device core's messages of the chosen level, one
// a line; a program's own sink keeps them, and a closed file gives them up.
TEST(LibraryLogFile, TheOpenFileHoldsTheCoresMessagesOfTheChosenLevel) {
    TempAxoDir dir;
    const int level = getDebugLevel();
    {
        LibraryLogFile log;
        ASSERT_EQ(log.setName("Tolvane.txt"), VORMEL_OK);
        log.openIfClosed();
        log.takeDebugMessages();
        setDebugLevel(1);  // "NO OUTPUT"
        debugMessage("not written %d", 1);
        setDebugLevel(5);  // "Info Msgs"
        debugMessage("HidDevice::open: %s", "permission denied opening /dev/hidraw3");
        EXPECT_EQ(dir.read("Tolvane.txt"), "HidDevice::open: permission denied opening /dev/hidraw3\n");
        {
            CapturedDebugLog own;  // a program's own sink
            LibraryLogFile second;
            ASSERT_EQ(second.setName("Second.txt"), VORMEL_OK);
            second.openIfClosed();
            second.takeDebugMessages();
            debugMessage("to the program");
            EXPECT_EQ(own.count("to the program"), 1);
            EXPECT_EQ(dir.read("Second.txt"), "");
        }
    }
    EXPECT_EQ(getDebugMessageCallback(), nullptr);
    setDebugLevel(level);
}

// Folders stand in the names, which no user may write: the first is passed
// over for the next number, and the program is told, once per text.
TEST(LibraryLogFile, ANameThatCannotBeWrittenIsPassedOverAndTheProgramTold) {
    TempAxoDir dir;
    takeLogNotices();
    std::filesystem::create_directory(dir.file("VormelDebug.txt"));
    const std::string told = dir.file("VormelDebug.txt").string() + " cannot be written (Is a directory); this one logs to " +
                             dir.file("VormelDebug.2.txt").string();
    for (int start = 0; start < 2; ++start) {
        LibraryLogFile log;
        log.openIfClosed();
        EXPECT_TRUE(log.isOpen());
        EXPECT_EQ(dir.read("VormelDebug.2.txt"), told + "\n");
    }
    EXPECT_EQ(takeLogNotices(), std::vector<std::string>{told});
}

TEST(LibraryLogFile, AFileThatCannotBeOpenedIsToldAndTriedAgainByTheNextOpen) {
    TempAxoDir dir;
    takeLogNotices();
    for (int number = 1; number <= 9; ++number) {
        std::filesystem::create_directory(
            dir.file(number == 1 ? std::string("VormelDebug.txt") : "VormelDebug." + std::to_string(number) + ".txt"));
    }
    LibraryLogFile log;
    log.openIfClosed();
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(takeLogNotices(), std::vector<std::string>{"No log is written: " + dir.file("VormelDebug.txt").string() +
                                                         " cannot be written (Is a directory)"});
    std::filesystem::remove(dir.file("VormelDebug.txt"));
    log.openIfClosed();
    EXPECT_TRUE(log.isOpen());
}

// A second program started beside a running one that logs to the same
// name leaves that log alone and writes a numbered one of its own.
TEST(LibraryLogFile, BesideARunningProgramItWritesItsOwnLogAndSaysSo) {
    TempAxoDir dir;
    LibraryLogFile first;
    ASSERT_EQ(first.setName("Tolvane.txt"), VORMEL_OK);
    first.openIfClosed();
    first.writeLine("the first one's line");

    LibraryLogFile second;
    ASSERT_EQ(second.setName("Tolvane.txt"), VORMEL_OK);
    second.openIfClosed();
    ASSERT_TRUE(second.isOpen());
    second.writeLine("the second one's line");

    EXPECT_EQ(dir.read("Tolvane.txt"), "the first one's line\n");
    EXPECT_FALSE(dir.exists("Tolvane.txt.previous"));
    EXPECT_EQ(dir.read("Tolvane.2.txt"), "Another program runs beside this one and writes " +
                                             dir.file("Tolvane.txt").string() + "; this one logs to " +
                                             dir.file("Tolvane.2.txt").string() + "\nthe second one's line\n");
}

}  // namespace
}  // namespace axo
