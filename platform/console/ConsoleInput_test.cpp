#include "platform/console/ConsoleInput.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <future>
#include <string>

#include "platform/process/StopSignals.h"

namespace axo::console {
namespace {

// A stop signal ends a read that waits on a console nobody types on, as the
// end of the input does; a line that came before it is still delivered.
TEST(ConsoleInput, AStopSignalEndsTheInputWhileAReadWaits) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const auto input = descriptorInput(ends[0]);
    ASSERT_EQ(::write(ends[1], "one\n", 4), 4);
    std::string line;
    ASSERT_TRUE(input->readLine(line, 100));
    EXPECT_EQ(line, "one\n");

    ASSERT_TRUE(process::catchStopSignals());
    auto read = std::async(std::launch::async, [&] {
        std::string next;
        return input->readLine(next, 100) ? next : std::string("(ended)");
    });
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(read.get(), "(ended)");
    ::close(ends[1]);
    ::close(ends[0]);
}

// A program started with its standard input closed: the number is free, and
// the next file opened takes it; the input never reads that file, it has
// ended as an empty input does.
TEST(ConsoleInput, ADescriptorClosedWhenTheInputIsMadeIsNeverRead) {
    int closed[2];
    ASSERT_EQ(::pipe(closed), 0);
    ::close(closed[0]);
    const auto input = descriptorInput(closed[0]);
    int other[2];
    ASSERT_EQ(::pipe(other), 0);
    ASSERT_EQ(other[0], closed[0]) << "the next file takes the free number";
    ASSERT_EQ(::write(other[1], "not typed\n", 10), 10);
    std::string line = "left";
    EXPECT_FALSE(input->readLine(line, 100));
    EXPECT_EQ(line, "");
    for (const int fd : {closed[1], other[0], other[1]}) ::close(fd);
}

}  // namespace
}  // namespace axo::console
