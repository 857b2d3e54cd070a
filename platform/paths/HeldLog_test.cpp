#include "platform/paths/HeldLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace axo::paths {
namespace {

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "held_log_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Each HeldLog stands for a program started while the ones before run: a
// log a running program writes is neither kept aside nor emptied.
TEST(HeldLog, ALogARunningProgramWritesIsLeftAloneAndTheNextWritesBesideIt) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "AXO_Test_GUI_LOG.txt";
    const std::filesystem::path previous = folder.path / "AXO_Test_GUI_LOG.txt.previous";
    std::ofstream(log) << "a run that ended\n";

    HeldLog first;
    ASSERT_TRUE(first.take(log));
    EXPECT_EQ(first.path(), log);
    EXPECT_FALSE(first.besideAnother());
    EXPECT_EQ(textOf(previous), "a run that ended\n");
    EXPECT_EQ(textOf(log), "");
    std::ofstream(log, std::ios::app) << "the first one's line\n";

    const struct {
        const char* name;
    } besides[] = {{"AXO_Test_GUI_LOG.2.txt"}, {"AXO_Test_GUI_LOG.3.txt"}};
    HeldLog others[std::size(besides)];
    for (std::size_t i = 0; i < std::size(besides); ++i) {
        SCOPED_TRACE(besides[i].name);
        ASSERT_TRUE(others[i].take(log));
        EXPECT_EQ(others[i].path(), folder.path / besides[i].name);
        EXPECT_TRUE(others[i].besideAnother());
        EXPECT_EQ(textOf(log), "the first one's line\n");
        EXPECT_EQ(textOf(previous), "a run that ended\n");
    }

    // Once the first has ended its log is the previous run's, as before.
    first.release();
    HeldLog next;
    ASSERT_TRUE(next.take(log));
    EXPECT_EQ(next.path(), log);
    EXPECT_FALSE(next.besideAnother());
    EXPECT_EQ(textOf(previous), "the first one's line\n");
}

// A name that cannot be written is no other program's: a file there that
// no program holds is kept aside as before, and a name that still cannot be
// written is passed over for the next, which the line for the user names.
TEST(HeldLog, ANameThatCannotBeWrittenIsKeptAsideOrPassedOverAndTold) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "Tolvane.txt";
    std::filesystem::create_directory(log);  // a folder in its way
    HeldLog held;
    ASSERT_TRUE(held.take(log));
    EXPECT_EQ(held.path(), folder.path / "Tolvane.2.txt");
    EXPECT_FALSE(held.besideAnother());
    EXPECT_EQ(held.notice("Tolvane"), log.string() + " cannot be written (Is a directory); this one logs to " +
                                         (folder.path / "Tolvane.2.txt").string());
    EXPECT_TRUE(std::filesystem::is_directory(log));
}

TEST(HeldLog, AFileOfAnotherUserAtTheNameIsKeptAsideAndTheNameTaken) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes every file";
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "AXO_Test_GUI_LOG.txt";
    std::ofstream(log) << "a run as another user\n";
    std::filesystem::permissions(log, std::filesystem::perms::owner_read);
    HeldLog held;
    ASSERT_TRUE(held.take(log));
    EXPECT_EQ(held.path(), log);
    EXPECT_EQ(held.notice("Tolvane"), "");
    EXPECT_EQ(textOf(folder.path / "AXO_Test_GUI_LOG.txt.previous"), "a run as another user\n");
}

TEST(HeldLog, AFolderThatCannotBeWrittenGivesNoLogAndSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes every folder";
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "Calimar.log";
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    HeldLog held;
    EXPECT_FALSE(held.take(log));
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(held.notice("Tolvane"), "No log is written: " + log.string() + " cannot be written (Permission denied)");
}

// Two starts at the same instant: the second opened the old log just before
// the first kept it aside and took a fresh one. Its lock then holds the kept
// file, which is no longer at the name: it must neither keep the first one's
// log aside nor write it.
TEST(HeldLog, AStartThatLocksAFileNoLongerAtTheNameOpensTheNameAgain) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "Calimar.log";
    std::ofstream(log) << "a run that ended\n";
    HeldLog first;
    HeldLog second;
    beforeNextLogLock([&] { ASSERT_TRUE(first.take(log)); });
    ASSERT_TRUE(second.take(log));
    EXPECT_EQ(first.path(), log);
    EXPECT_EQ(second.path(), folder.path / "Calimar.2.log");
    EXPECT_TRUE(second.besideAnother());
    EXPECT_EQ(textOf(folder.path / "Calimar.log.previous"), "a run that ended\n");

    // Taken again after a release, the name may have changed hands likewise.
    second.release();
    first.release();
    HeldLog third;
    beforeNextLogLock([&] { ASSERT_TRUE(third.take(folder.path / "Calimar.2.log")); });
    EXPECT_FALSE(second.takeAgain(log));
}

// A plug-in stopped and started again in one simulator goes on with the log
// it wrote, unless another program took the name while it was let go.
TEST(HeldLog, ALogLetGoIsTakenAgainAsItStandsUnlessAnotherHoldsItNow) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path log = folder.path / "SkelvinDebug.txt";
    HeldLog plugin;
    EXPECT_FALSE(plugin.takeAgain(log));  // nothing taken yet
    ASSERT_TRUE(plugin.take(log));
    std::ofstream(log, std::ios::app) << "before the stop\n";
    plugin.release();
    ASSERT_TRUE(plugin.takeAgain(log));
    EXPECT_EQ(plugin.path(), log);
    EXPECT_EQ(textOf(log), "before the stop\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "SkelvinDebug.txt.previous"));
    EXPECT_FALSE(plugin.takeAgain(folder.path / "BaronDebug.txt"));

    plugin.release();
    HeldLog other;
    ASSERT_TRUE(other.take(log));
    EXPECT_FALSE(plugin.takeAgain(log));
    // Let go by the other as well (its module stopped, the program runs on):
    // the file at the name is the other's, not this run's.
    std::ofstream(log, std::ios::app) << "the other's\n";
    other.release();
    EXPECT_FALSE(plugin.takeAgain(log));
    EXPECT_EQ(textOf(log), "the other's\n");
    const std::string identity = other.fileIdentity();
    HeldLog reloaded;  // a module loaded again, told of the other's file
    EXPECT_FALSE(reloaded.takeAgain(log, log, "0:0"));
    HeldLog reloadedOther;
    EXPECT_TRUE(reloadedOther.takeAgain(log, log, identity));
}

}  // namespace
}  // namespace axo::paths
