/*
 * Checks the choice of the AXO folder and the two path conversions. Some tests set the real
 * environment variables and call axoDir or nativePath, which read them on each call; the order of
 * the sources is checked through chooseAxoFolder, whose inputs are all passed in. The last test
 * builds a small folder tree on disk and looks its names up through existingCase.
 */
#include "platform/paths/Paths.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <fstream>
#include <unistd.h>

namespace axo::paths {
namespace {

TEST(Paths, MapsTheAxoFolderAndSeparators) {
    ::setenv("AXO_DIR", "/tmp/axo-test", 1);
    // C:\AXOTHER shares its first six characters with C:\AXO, so it shows that the prefix counts
    // only when a separator or the end follows.
    struct Case { const char* in; const char* out; } cases[] = {
        {"C:\\AXO\\AXOConfiguration.xml", "/tmp/axo-test/AXOConfiguration.xml"},
        {"c:\\axo\\SkelvinDebug.txt", "/tmp/axo-test/SkelvinDebug.txt"},
        {"C:\\AXO", "/tmp/axo-test"},
        {"C:\\AXO\\", "/tmp/axo-test"},
        {"C:\\AXOTHER\\x.txt", "C:/AXOTHER/x.txt"},
        {"sounds\\alert\\beep.wav", "sounds/alert/beep.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(nativePath(c.in), std::filesystem::path(c.out));
    }
}

TEST(Paths, FallsBackToHomeWhenAxoDirIsUnset) {
    ::unsetenv("AXO_DIR");
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(axoDir(), std::filesystem::path("/home/pilot/AXO"));
}

// An environment variable as it was, put back when the guard goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        // A variable that is unset leaves value_ without a value, which differs from one set to an
        // empty text; the destructor needs this to choose between unsetenv and setenv.
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() { value_ ? ::setenv(name_, value_->c_str(), 1) : ::unsetenv(name_); }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

// A service runs without HOME: its user's home folder is still known.
TEST(Paths, WithoutHomeTheUsersHomeFolderComesFromThePasswordDatabase) {
    // The guards come before the first change, so the old values return even when an ASSERT leaves
    // the test early.
    const SavedVariable axoDirVariable("AXO_DIR"), homeVariable("HOME");
    ::unsetenv("AXO_DIR");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr) << "the user running the tests has no entry";
    const std::filesystem::path expected = std::filesystem::path(user->pw_dir) / "AXO";
    // The cast gives both items one type; with a bare nullptr beside "" the type of the list could
    // not be deduced.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        home ? ::setenv("HOME", home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(axoDir(), expected);
        EXPECT_EQ(nativePath("C:\\AXO\\AXOConfiguration.xml"), expected / "AXOConfiguration.xml");
    }
}

TEST(Paths, TheFolderComesFromAxoDirThenAHomeFolderThenTheCurrentFolder) {
    // Row by row the earlier winner is made empty or null, so the next source has to win.
    // Comparing the whole choice checks the folder and its source together.
    const struct {
        const char* axoDir;
        const char* home;
        std::string userDatabaseHome;
        AxoFolderChoice choice;
    } cases[] = {
        {"/srv/axo", "/home/pilot", "/home/db", {"/srv/axo", AxoFolderSource::AxoDir}},
        {"", "/home/pilot", "/home/db", {"/home/pilot/AXO", AxoFolderSource::Home}},
        {nullptr, "", "/home/db", {"/home/db/AXO", AxoFolderSource::UserDatabase}},
        {nullptr, nullptr, "", {"/srv/started/AXO", AxoFolderSource::CurrentFolder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.folder);
        EXPECT_EQ(chooseAxoFolder(c.axoDir, c.home, c.userDatabaseHome, "/srv/started"), c.choice);
    }
}

// A simulator folder as it stands on disk ("Resources"), reached by the
// Windows names the system keeps (".\\resources\\...").
TEST(Paths, ExistingCaseFindsEachFolderAsTheFileSystemNamesIt) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("axo-paths-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources" / "plugins" / "Skelvin");
    std::ofstream(root / "Resources" / "plugins" / "Skelvin" / "Skelvin.xpl") << "x";
    // In resources/missing/Skelvin the first part is corrected, missing finds no match, and what
    // follows is kept as written.
    struct Case { std::string in; std::string out; } cases[] = {
        {root.string() + "/resources/plugins/skelvin/SKELVIN.XPL", root.string() + "/Resources/plugins/Skelvin/Skelvin.xpl"},
        {root.string() + "/Resources/plugins/Skelvin/Skelvin.xpl", root.string() + "/Resources/plugins/Skelvin/Skelvin.xpl"},
        {root.string() + "/resources/", root.string() + "/Resources/"},  // the trailing separator stays
        {root.string() + "/resources/missing/Skelvin", root.string() + "/Resources/missing/Skelvin"},
        {root.string() + "/nothing/resources", root.string() + "/nothing/resources"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(existingCase(c.in).string(), c.out);
    }
    // A relative path is matched from the current folder, so the test moves into root: nativePath
    // gives ./resources/, the dot is kept and resources becomes Resources.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root);
    EXPECT_EQ(existingCase(nativePath(".\\resources\\")).string(), "./Resources/");
    // Moves back before root is deleted, so that the process is not left in a folder that is gone.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace axo::paths
