/*
 * Takes keepPreviousLog through a missing log and then two runs in a row, in a temporary folder of
 * its own.
 */
#include "platform/paths/PreviousLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace axo::paths {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PreviousLog, TheLastRunsLogIsKeptAsPreviousAndAnOlderOneReplaced) {
    std::string pattern = (std::filesystem::temp_directory_path() / "previous_log_XXXXXX").string();
    // mkdtemp writes the real name into pattern, so folder is made from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path log = folder / "ConsoloDebug.txt";
    const std::filesystem::path previous = folder / "ConsoloDebug.txt.previous";

    keepPreviousLog(log);  // no log yet: nothing to keep
    EXPECT_FALSE(std::filesystem::exists(previous));

    // The second pass finds the file kept by the first pass in its way, so it shows that the
    // rename replaces it.
    for (const char* run : {"first run\n", "second run\n"}) {
        SCOPED_TRACE(run);
        std::ofstream(log, std::ios::trunc) << run;
        keepPreviousLog(log);
        EXPECT_FALSE(std::filesystem::exists(log));
        EXPECT_EQ(contentsOf(previous), run);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace axo::paths
