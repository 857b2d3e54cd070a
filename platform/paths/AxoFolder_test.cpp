/*
 * Exercises axoFolderProblem against real folders inside a scratch folder made for each test. Most
 * choices arrive through the AXO_DIR environment variable, which belongs to the whole process and
 * is therefore cleared after each test; sources that depend on the machine's home folder are
 * passed in directly as an AxoFolderChoice.
 */
#include "platform/paths/AxoFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace axo::paths {
namespace {

// A scratch folder, removed afterwards with AXO_DIR unset again.
class AxoFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a modifiable string,
        // and the path is stored only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "axo_folder_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override {
        // With an error_code the file system calls do not throw, so a failed cleanup cannot break
        // the test run.
        std::error_code ignored;
        std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(scratch_, ignored);
        ::unsetenv("AXO_DIR");
    }
    std::filesystem::path scratch_;
};

TEST_F(AxoFolderTest, AWritableOrMissingFolderIsFineAndAMissingOneIsMade) {
    // The order counts: "." exists already, "new" is made, and "new/deeper" is then made inside
    // it.
    for (const char* name : {".", "new", "new/deeper"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = scratch_ / name;
        ::setenv("AXO_DIR", folder.c_str(), 1);
        EXPECT_EQ(axoFolderProblem(), "");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST_F(AxoFolderTest, AFolderThatCannotHoldTheFilesIsNamedWithTheReason) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is checked.
    std::ofstream(scratch_ / "plain") << "not a folder";
    const std::filesystem::path locked = scratch_ / "locked";
    std::filesystem::create_directory(locked);
    // Without write permission the folder still passes as an existing folder, so only the access
    // check can turn it down.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const struct {
        std::filesystem::path folder;
        const char* says;
    } cases[] = {
        {scratch_ / "plain", "is not a folder"},
        {scratch_ / "plain" / "below", "cannot be made ("},
        {locked, "cannot be written (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.folder == locked && ::geteuid() == 0) continue;  // root writes anywhere
        ::setenv("AXO_DIR", c.folder.c_str(), 1);
        const std::string problem = axoFolderProblem();
        EXPECT_NE(problem.find("the AXO folder \"" + c.folder.string() + "\" (AXO_DIR)"), std::string::npos)
            << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_NE(problem.find("no log and no configuration are written"), std::string::npos) << problem;
    }
}

// With neither AXO_DIR nor a home folder the files go to the current folder,
// which the program says even when it can write there.
TEST_F(AxoFolderTest, TheCurrentFolderAsLastResortIsNamedAndAHomeFolderIsNot) {
    // Passing the choice directly keeps the test independent of the environment and of the real
    // current folder.
    const AxoFolderChoice lastResort{scratch_ / "AXO", AxoFolderSource::CurrentFolder};
    const std::string said = axoFolderProblem(lastResort);
    EXPECT_NE(said.find("the AXO folder \"" + lastResort.folder.string() +
                        "\" (neither AXO_DIR nor a home folder is found: AXO in the current folder) is used"),
              std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_directory(lastResort.folder));
    // Neither "home" nor "AXO" exists yet, so both levels are made, and a home folder source
    // yields no message.
    EXPECT_EQ(axoFolderProblem({scratch_ / "home" / "AXO", AxoFolderSource::UserDatabase}), "");
    std::ofstream(scratch_ / "plain") << "not a folder";
    EXPECT_NE(axoFolderProblem({scratch_ / "plain", AxoFolderSource::UserDatabase})
                  .find("(HOME is unset: AXO in the home folder of the password database) is not a folder"),
              std::string::npos);
}

}  // namespace
}  // namespace axo::paths
