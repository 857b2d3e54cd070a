// The silent output: what it records, and how long a play lasts.

#include "platform/sound/SilentOutput.h"

#include "testing/Eventually.h"
#include "testing/SoundFiles.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace axo::sound {
namespace {

TEST(SilentOutputTest, RecordsEachPlayAndHoldsPlaysUntilReleased) {
    SilentOutput output;
    std::atomic<bool> abort{false};
    // Recording stores the path without opening it, so the file need not exist.
    EXPECT_TRUE(output.play("/no/such/file.wav", abort));
    output.hold();
    std::thread held([&] { output.play("/held.wav", abort); });
    // A play is counted once its entry is stored, before it starts to wait, so 2 means that the
    // second play has its entry and is held.
    ASSERT_TRUE(axo::testing::eventually([&] { return output.started() == 2; }));
    EXPECT_FALSE(output.requests()[1].finished);
    output.release();
    held.join();
    const std::vector<PlayRequest> requests = output.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/no/such/file.wav");
    EXPECT_EQ(requests[1].path, "/held.wav");
    EXPECT_TRUE(requests[1].finished);
    EXPECT_LE(requests[1].start, requests[1].end);

    // The flag is set before this play starts, so its wait loop is not entered. Without the abort
    // check the call would block the one thread left to release it.
    output.hold();
    abort = true;  // an aborted play ends although held
    EXPECT_TRUE(output.play("/aborted.wav", abort));
    EXPECT_TRUE(output.requests()[2].finished);
}

TEST(SilentOutputTest, InRealTimeAPlayLastsTheFilesLength) {
    axo::testing::TempAxoDir dir;
    ASSERT_TRUE(axo::testing::writeTone(dir.file("tone.wav"), {440, 0.2}));
    SilentOutput output(SilentOutput::Mode::RealTime);
    std::atomic<bool> abort{false};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(output.play(dir.file("tone.wav"), abort));
    // Only a lower bound is checked, 0.2 s being 200 ms, since a busy machine may wake the waiter
    // late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(output.play(dir.file("missing.wav"), abort));
    EXPECT_TRUE(output.requests().empty());  // nothing kept
}

}  // namespace
}  // namespace axo::sound
