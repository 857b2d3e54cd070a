#include "platform/paths/Paths.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace axo::paths {
namespace {

TEST(Paths, MapsTheAxoFolderAndSeparators) {
    ::setenv("AXO_DIR", "/tmp/axo-test", 1);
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

}  // namespace
}  // namespace axo::paths
