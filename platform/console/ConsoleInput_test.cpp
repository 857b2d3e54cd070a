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

}  // namespace
}  // namespace axo::console
