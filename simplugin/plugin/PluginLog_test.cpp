// The plug-in's log file: whole lines from many threads, bounded lines.

#include "simplugin/plugin/PluginLog.h"

#include "platform/paths/HeldLog.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace axo {
namespace {

class PluginLogTest : public ::testing::Test {
protected:
    void TearDown() override { closePluginLogForTest(); }
    testing::TempAxoDir axoDir;
};

TEST_F(PluginLogTest, NothingIsWrittenBeforeTheLogIsOpen) {
    writeDebugLog("lost");
    EXPECT_FALSE(pluginLogOpen());
    ASSERT_TRUE(openPluginLog());
    writeDebugLog("kept");
    EXPECT_EQ(axoDir.read("SkelvinDebug.txt"), "kept\n");
}

TEST_F(PluginLogTest, OpeningTruncatesAnOldLogOnceAndThenKeepsIt) {
    axoDir.write("SkelvinDebug.txt", "old run\n");
    ASSERT_TRUE(openPluginLog());
    writeDebugLog("first");
    ASSERT_TRUE(openPluginLog());  // already open: nothing truncated
    writeDebugLog("second");
    EXPECT_EQ(axoDir.read("SkelvinDebug.txt"), "first\nsecond\n");
    // A start after a stop in the same process goes on with the same file.
    closePluginLog();
    writeDebugLog("while closed");
    ASSERT_TRUE(openPluginLog());
    writeDebugLog("third");
    EXPECT_EQ(axoDir.read("SkelvinDebug.txt"), "first\nsecond\nthird\n");
    // The old run's log is kept beside it, to look at after a restart.
    EXPECT_EQ(axoDir.read("SkelvinDebug.txt.previous"), "old run\n");
}

// A plug-in of another running simulator holds the log: this one leaves it
// alone and says so in its own.
TEST_F(PluginLogTest, BesideARunningPlugInItWritesItsOwnLogAndSaysSo) {
    paths::HeldLog other;
    ASSERT_TRUE(other.take(axoDir.file("BaronDebug.txt")));
    axoDir.write("BaronDebug.txt", "the other one's line\n");
    ASSERT_TRUE(openPluginLog("C:\\AXO\\BaronDebug.txt"));
    writeDebugLog("this one's line");
    EXPECT_EQ(axoDir.read("BaronDebug.txt"), "the other one's line\n");
    EXPECT_FALSE(axoDir.exists("BaronDebug.txt.previous"));
    EXPECT_EQ(axoDir.read("BaronDebug.2.txt"), "Another program runs beside this one and writes " +
                                                   axoDir.file("BaronDebug.txt").string() + "; this one logs to " +
                                                   axoDir.file("BaronDebug.2.txt").string() + "\nthis one's line\n");
}

// A folder in the log's place: the next name is written, and its first line says why.
TEST_F(PluginLogTest, ANameThatCannotBeWrittenIsPassedOverAndItsLogSaysWhy) {
    std::filesystem::create_directory(axoDir.file("BaronDebug.txt"));
    ASSERT_TRUE(openPluginLog("C:\\AXO\\BaronDebug.txt"));
    writeDebugLog("this one's line");
    EXPECT_EQ(axoDir.read("BaronDebug.2.txt"), axoDir.file("BaronDebug.txt").string() +
                                                   " cannot be written (Is a directory); this one logs to " +
                                                   axoDir.file("BaronDebug.2.txt").string() + "\nthis one's line\n");
}

TEST_F(PluginLogTest, LinesFromManyThreadsStayWholeAndLongTextsAreCut) {
    ASSERT_TRUE(openPluginLog());
    constexpr int kThreads = 8, kLines = 200;
    const std::string body(300, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i) writeDebugLog((std::to_string(t) + body).c_str());
        });
    for (std::thread& thread : threads) thread.join();
    writeDebugLog(std::string(5000, 'y').c_str());

    std::istringstream lines(axoDir.read("SkelvinDebug.txt"));
    std::string line;
    int count = 0;
    while (count < kThreads * kLines && std::getline(lines, line)) {
        ASSERT_EQ(line.size(), 1 + body.size()) << "line " << count;
        ASSERT_EQ(line.substr(1), body);
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, std::string(1022, 'y'));
}

// A pass's lines wait for its end and go out together, without a later line
// to push them; earlier lines and other threads' lines are in the file at once.
TEST_F(PluginLogTest, APassesLinesReachTheFileTogetherAtItsEnd) {
    ASSERT_TRUE(openPluginLog());
    writeDebugLog("before");
    {
        const PassLogLines pass;
        writeDebugLog("one");
        {
            const PassLogLines inner;  // adds to the pass's lines
            writeDebugLog("two");
        }
        std::thread([] { writeDebugLog("other thread"); }).join();
        EXPECT_EQ(axoDir.read("SkelvinDebug.txt"), "before\nother thread\n");
    }
    // Written by the log's thread; a line written directly comes after them
    // whether or not that thread got to them yet.
    writeDebugLog("after");
    EXPECT_EQ(axoDir.read("SkelvinDebug.txt"), "before\nother thread\none\ntwo\nafter\n");
    {
        const PassLogLines pass;
        writeDebugLog("three");
    }
    EXPECT_TRUE(testing::eventually(
        [&] { return axoDir.read("SkelvinDebug.txt") == "before\nother thread\none\ntwo\nafter\nthree\n"; }));
}

}  // namespace
}  // namespace axo
