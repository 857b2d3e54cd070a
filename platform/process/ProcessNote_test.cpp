/*
 * Checks that a process note reads back until it is cleared and that a forked child finds it
 * empty.
 */
#include "platform/process/ProcessNote.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace axo::process {
namespace {

constexpr const char* kName = "ProcessNoteTest.txt";

TEST(ProcessNoteTest, ANoteIsThisProcesssOwnOnly) {
    clearProcessNote(kName);
    EXPECT_EQ(processNote(kName), "");
    ASSERT_TRUE(setProcessNote(kName, "/tmp/a log.txt"));
    EXPECT_EQ(processNote(kName), "/tmp/a log.txt");
    // A child inherits the environment but not the note.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, 0 for an empty note, and leaves by _exit so that
    // it runs no exit handlers or later checks of the test.
    if (child == 0) ::_exit(processNote(kName).empty() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw its parent's note";
    clearProcessNote(kName);
    EXPECT_EQ(processNote(kName), "");
}

}  // namespace
}  // namespace axo::process
