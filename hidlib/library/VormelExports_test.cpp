// The built shared library, loaded as a program that uses it would load it.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hidlib/Vormel.h"
#include "testing/LoadedLibrary.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

namespace fs = std::filesystem;

// A loaded copy of the library, which maps a mailbox block of its own.
class LoadedLibrary : public axo::testing::LoadedLibrary {
public:
    explicit LoadedLibrary(const char* file)
        : axo::testing::LoadedLibrary(file, axo::testing::uniqueBlockName()) {}
};

// Searches the header's text instead of parsing it: after each "VORMEL_API int " the name runs to
// the next parenthesis, so "VORMEL_API int CloseVormel(int" gives CloseVormel. An export declared
// with another return type or spacing would be missed, and the comparison with the library's
// symbols would fail.
std::set<std::string> declaredExports() {
    std::ifstream header(VORMEL_HEADER);
    std::stringstream text;
    text << header.rdbuf();
    const std::string all = text.str(), lead = "VORMEL_API int ";
    std::set<std::string> names;
    for (auto at = all.find(lead); at != std::string::npos; at = all.find(lead, at + 1)) {
        auto start = at + lead.size();
        names.insert(all.substr(start, all.find('(', start) - start));
    }
    return names;
}

// Needs nm on the path. Each line of its output is read as address, type and name, and a line with
// fewer fields is skipped. If the pipe cannot be opened, the set stays empty.
std::set<std::string> definedDynamicSymbols(const char* file) {
    std::set<std::string> names;
    std::string command = std::string("nm -D --defined-only ") + file;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    ::pclose(pipe);
    return names;
}

TEST(VormelExports, TheLibraryExportsItsDeclaredFunctionsAndNothingElse) {
    std::set<std::string> declared = declaredExports();
    // An unreadable header and a failing nm would both give empty sets, which compare equal; this
    // minimum stops the test before that.
    ASSERT_GE(declared.size(), 30u);
    EXPECT_EQ(definedDynamicSymbols(VORMEL_LIBRARY), declared);
}

TEST(VormelExports, TheVersionIsTheProjectVersion) {
    LoadedLibrary library(VORMEL_LIBRARY);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    auto* version = library.function<int()>("GetVormelVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), (AXO_VERSION_BUILD << 16) | AXO_VERSION_REVISION);
}

TEST(VormelExports, TheVersionIsReadFromTheLoadedFileNotFromTheCurrentFolder) {
    // A copy of the library with the version 2.3.9.11, loaded while the
    // current folder holds files of the library's names with another version.
    auto before = fs::current_path();
    axo::testing::TempAxoDir folder;
    for (const char* decoy : {"Vormel.dll", "libVormel.so"})
        fs::copy_file(VERSION_PROBE_LIBRARY, folder.file(decoy));
    fs::current_path(folder.path());
    {
        // The inner block ends the library's life before the current folder changes back, so load,
        // call and unload all happen among the decoys.
        LoadedLibrary library(VORMEL_VERSIONED_LIBRARY);
        ASSERT_TRUE(library.loaded()) << ::dlerror();
        // Build 9 and revision 11 make 9 * 65536 + 11 = 589835; the leading 2.3 is not part of the
        // result.
        EXPECT_EQ(library.function<int()>("GetVormelVersion")(), (9 << 16) | 11);
    }
    fs::current_path(before);
}

TEST(VormelExports, AStandaloneSessionThroughTheCInterface) {
    axo::testing::TempAxoDir dir;
    LoadedLibrary library(VORMEL_LIBRARY);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    auto* setName = library.function<int(const char*)>("SetVormelLogfileName");
    auto* open = library.function<int(int, int, int)>("OpenVormel");
    auto* close = library.function<int(int)>("CloseVormel");
    auto* count = library.function<int(int)>("GetDeviceCount");
    EXPECT_EQ(setName("..\\outside.txt"), VORMEL_BAD_LOG_NAME);
    // Named before the open, because the open is what opens the log file.
    EXPECT_EQ(setName("Tolvane.txt"), VORMEL_OK);
    EXPECT_EQ(close(0), VORMEL_NOT_OPEN);
    ASSERT_EQ(open(VORMEL_LEVEL_RAW, 1, 10), VORMEL_OK);
    EXPECT_TRUE(dir.exists("Tolvane.txt"));
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(close(0), VORMEL_OK);
    // The close sets the level to 0 but leaves the standalone flag set, so the call does not turn
    // to the mailbox: there is no manager for level 0, and the answer is the wrong level rather
    // than no mailbox.
    EXPECT_EQ(count(0), VORMEL_WRONG_LEVEL);
}

// A damaged configuration is kept aside when the open saves the template;
// the program learns where through the notices, once.
TEST(VormelExports, TheOpenTellsWhereADamagedConfigurationWasKept) {
    axo::testing::TempAxoDir dir;
    dir.write("AXOConfiguration.xml", "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData");
    LoadedLibrary library(VORMEL_LIBRARY);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    auto* take = library.function<int(int*, char*, int)>("TakeVormelNotice");
    int kind = 0;
    char text[VORMEL_NOTICE_SIZE] = "";
    // Both refusals are due to the arguments, a null kind pointer and then a size of 0. They come
    // before the open, when there is no notice yet to lose.
    EXPECT_EQ(take(nullptr, text, sizeof text), VORMEL_FAILED);
    EXPECT_EQ(take(&kind, text, 0), VORMEL_FAILED);
    ASSERT_EQ(library.function<int(int, int, int)>("OpenVormel")(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
    const int length = take(&kind, text, sizeof text);
    ASSERT_GT(length, 0);
    EXPECT_EQ(kind, VORMEL_NOTICE_CONFIGURATION_KEPT);
    const std::string kept = (dir.path() / "AXOConfiguration.xml.unreadable").string();
    EXPECT_NE(std::string(text).find("it is kept as " + kept), std::string::npos) << text;
    EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
    EXPECT_TRUE(dir.exists("AXOConfiguration.xml.unreadable"));
    EXPECT_EQ(take(&kind, text, sizeof text), 0);
    // The force argument changes nothing in a standalone session: the count goes from 1 to 0 and
    // the manager closes.
    library.function<int(int)>("CloseVormel")(1);
}

// A damaged file's long element name or a long AXO folder never push where
// the file was kept out of the notice: it comes whole, in VORMEL_NOTICE_SIZE.
TEST(VormelExports, ANoticeOfAKeptConfigurationAlwaysNamesTheCopy) {
    const std::string longName(5000, 'N');
    std::string deepFolder;
    // Twelve levels of a slash and 200 letters add 12 * 201 = 2412 characters, while each folder
    // name stays below the usual Linux limit of 255 bytes.
    for (int level = 0; level < 12; ++level) deepFolder += "/" + std::string(200, 'a' + level);
    struct Case {
        const char* what;
        std::string folder;    // below the temporary AXO folder
        std::string contents;  // of AXOConfiguration.xml
    } cases[] = {
        {"cut inside a long element name", "", "<AXOConfigData><" + longName},
        {"in a long folder", deepFolder, "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData"},
        {"both", deepFolder, "<AXOConfigData><" + longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        axo::testing::TempAxoDir dir;
        // Joined as strings because c.folder may begin with a slash: the path operator / would
        // take it as absolute and drop the temporary folder.
        const fs::path folder = dir.path().string() + c.folder;
        fs::create_directories(folder);
        ::setenv("AXO_DIR", folder.c_str(), 1);  // the TempAxoDir gives the old value back
        std::ofstream(folder / "AXOConfiguration.xml") << c.contents;
        LoadedLibrary library(VORMEL_LIBRARY);
        ASSERT_TRUE(library.loaded()) << ::dlerror();
        ASSERT_EQ(library.function<int(int, int, int)>("OpenVormel")(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
        int kind = 0;
        std::vector<char> text(VORMEL_NOTICE_SIZE);
        const int length = library.function<int(int*, char*, int)>("TakeVormelNotice")(&kind, text.data(), VORMEL_NOTICE_SIZE);
        const std::string notice(text.data());
        EXPECT_EQ(length, static_cast<int>(notice.size()));
        EXPECT_EQ(kind, VORMEL_NOTICE_CONFIGURATION_KEPT);
        const std::string kept = (folder / "AXOConfiguration.xml.unreadable").string();
        EXPECT_NE(notice.find("AXOConfiguration.xml could not be read ("), std::string::npos) << notice;
        EXPECT_NE(notice.find("line 1, column "), std::string::npos) << notice;
        EXPECT_NE(notice.find("; it is kept as " + kept), std::string::npos) << notice;
        // The deep folder's names use only the letters a to l, so a run of 100 N could come only
        // from the element name.
        EXPECT_EQ(notice.find(std::string(100, 'N')), std::string::npos);  // the name is not quoted whole
        EXPECT_TRUE(fs::exists(kept));
        library.function<int(int)>("CloseVormel")(1);
    }
}

TEST(VormelExports, ATextModeSessionThroughTheCInterface) {
    axo::testing::TempAxoDir dir;
    LoadedLibrary library(VORMEL_LIBRARY);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    ASSERT_EQ(library.function<int(int, int, int)>("OpenVormel")(VORMEL_LEVEL_TEXT, 1, 10), 0);
    // The limit of 0 has no effect here: in text mode the text manager's startPolling is called,
    // which takes no limit.
    ASSERT_EQ(library.function<int(int, int)>("StartPollingDevices")(0, 0), 0);
    EXPECT_EQ(library.function<int(int, int)>("SetClassFilter")(2, 0), VORMEL_OK);
    EXPECT_EQ(library.function<int(int, int)>("IsClassOK")(3, 0), 0);
    char hex[VORMEL_INPUT_LINE_SIZE] = "x", line[VORMEL_INPUT_LINE_SIZE] = "y";
    // With a size of 0 there is no room even for a terminating null, so the call has to fail
    // although both buffers exist.
    EXPECT_EQ(library.function<int(int, char*, char*, int)>("GetInputData")(0, hex, line, 0), VORMEL_FAILED);
    EXPECT_EQ(library.function<int(int, const unsigned char*, int)>("SetHidCommand")(0, nullptr, 0),
              VORMEL_FAILED);
    EXPECT_EQ(library.function<int(int, int)>("GetJoystickAxisCount")(0, 0), VORMEL_NO_JOYSTICK_INFO);
    EXPECT_EQ(library.function<int()>("GetDeviceLayout")(), 0);
    library.unload();  // open and polling in text mode
    // RTLD_NOLOAD loads nothing and gives a handle only while the library is still in the process,
    // so null shows that it has gone.
    EXPECT_EQ(::dlopen(VORMEL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(VormelExports, UnloadingStopsTheLibrarysThreadsFirst) {
    // Unloaded while open and polling: its polling and hot-plug threads end
    // before the change queue and the mailbox go.
    axo::testing::TempAxoDir dir;
    LoadedLibrary library(VORMEL_LIBRARY);
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    ASSERT_EQ(library.function<int(int, int, int)>("OpenVormel")(VORMEL_LEVEL_DEVICES, 1, 10), 0);
    ASSERT_EQ(library.function<int(int, int)>("StartPollingDevices")(0, -1), 0);
    // No CloseVormel comes first, so the destructor of the library's one object has to do the
    // work: it stops the request server and the arrival opener, then closes the managers that were
    // created. A thread still running after that would execute code that is no longer mapped.
    library.unload();
    EXPECT_EQ(::dlopen(VORMEL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);  // really gone
}

}  // namespace
}  // namespace axo
