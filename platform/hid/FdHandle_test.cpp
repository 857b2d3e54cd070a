/*
 * Runs the descriptor code against real kernel objects instead of mocks. In most tests a socket
 * pair stands for the connection: system is the end under test, and device is the peer that sends,
 * drains or closes. The interruption tests move system into an FdHidHandle and use a second
 * thread, and the last tests cover a closed handle and a pipe.
 */
#include "platform/hid/FdHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace axo::hid {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Both ends of a non-blocking SOCK_SEQPACKET pair, as a device and its handle.
struct SocketPair : ::testing::Test {
    FdHandle system, device;
    // Done here and not in a constructor because ASSERT_ needs a function that returns void.
    void SetUp() override {
        int fds[2];
        // SOCK_SEQPACKET keeps each write a separate report. SOCK_NONBLOCK makes a full queue
        // return at once, which lets FdHandle::write do the waiting under its own time-out.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        system = FdHandle(fds[0]);
        device = FdHandle(fds[1]);
    }
};

TEST_F(SocketPair, ReadsOneReportPerReadAndCutsLongOnes) {
    const Bytes first = {2, 1, 2, 3}, second = {1, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(device.write(first), IoStatus::ok);
    ASSERT_EQ(device.write(second), IoStatus::ok);
    // Five bytes: the first report (4) fits and keeps its own length, the second (7) is cut to 5.
    Bytes buffer(5);
    ReadResult r = system.read(buffer, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + r.bytes), first);
    r = system.read(buffer, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + r.bytes), Bytes(second.begin(), second.begin() + 5));
}

TEST_F(SocketPair, TimesOutWithoutAReportAndWaitsWithoutLimitWhenNegative) {
    Bytes buffer(41);
    EXPECT_EQ(system.read(buffer, 0ms).status, IoStatus::timeout);
    EXPECT_EQ(system.read(buffer, 20ms).status, IoStatus::timeout);
    std::thread writer([&] {
        std::this_thread::sleep_for(20ms);  // lets the reader block first; not a synchronisation
        (void)device.write(Bytes{3, 7});
    });
    const ReadResult r = system.read(buffer, -1ms);
    writer.join();
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(r.bytes, 2u);
}

TEST_F(SocketPair, FailsOnceTheOtherSideIsGone) {
    ASSERT_EQ(device.write(Bytes{2, 5}), IoStatus::ok);
    device.close();
    Bytes buffer(41);
    EXPECT_EQ(system.read(buffer, 1000ms).status, IoStatus::ok);  // what was sent still arrives
    EXPECT_EQ(system.read(buffer, 1000ms).status, IoStatus::error);
    EXPECT_EQ(system.write(Bytes{3, 1}), IoStatus::error);  // and no SIGPIPE ends the test
}

TEST_F(SocketPair, WriteTimesOutWhileTheOtherSideTakesNothing) {
    const Bytes report(11, 3);
    IoStatus status = IoStatus::ok;
    // Only the write that finds the queue full waits its 10 ms. The bound on i ends the loop with
    // a failed check, should the queue not fill.
    for (int i = 0; i < 100000 && status == IoStatus::ok; ++i) status = system.write(report, 10ms);
    EXPECT_EQ(status, IoStatus::timeout);
    Bytes buffer(11);
    EXPECT_EQ(device.read(buffer, 0ms).status, IoStatus::ok);  // room again
    EXPECT_EQ(system.write(report, 1000ms), IoStatus::ok);
}

TEST_F(SocketPair, InterruptingWakesAnEndlessReadAndEndsEveryLaterOne) {
    FdHidHandle handle(std::move(system), Attributes{}, std::nullopt);
    Bytes buffer(41);
    std::atomic<bool> started{false};
    ReadResult waiting;
    std::thread reader([&] {
        // Shows that the thread runs, not that it is already waiting in read().
        started = true;
        waiting = handle.read(buffer, -1ms);
    });
    while (!started) std::this_thread::yield();
    handle.interruptReads();  // before or during the read: it ends either way
    // waiting is a plain variable, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(waiting.status, IoStatus::timeout);
    // With a report queued, the timeout below shows that the interruption outlasts the read it
    // ended and comes before data.
    ASSERT_EQ(device.write(Bytes{2, 1}), IoStatus::ok);
    EXPECT_EQ(handle.read(buffer, -1ms).status, IoStatus::timeout);
}

// A device that takes nothing holds a write for its time-out (a second); the
// interruption ends that wait at once, so a close never waits for it.
TEST_F(SocketPair, InterruptingEndsAWriteThatWaitsForRoom) {
    const Bytes report(11, 3);
    IoStatus status = IoStatus::ok;
    // The queue is filled before the move, because FdHidHandle::write has a fixed time-out of one
    // second and cannot be told to give up at once.
    for (int i = 0; i < 100000 && status == IoStatus::ok; ++i) status = system.write(report, 0ms);
    ASSERT_EQ(status, IoStatus::timeout) << "the queue is full";
    FdHidHandle handle(std::move(system), Attributes{}, std::nullopt);
    std::atomic<bool> started{false};
    IoStatus waiting = IoStatus::ok;
    std::chrono::steady_clock::duration took{};
    std::thread writer([&] {
        started = true;
        const auto begun = std::chrono::steady_clock::now();
        waiting = handle.write(report);
        took = std::chrono::steady_clock::now() - begun;
    });
    while (!started) std::this_thread::yield();
    handle.interruptReads();  // before or during the write: it ends either way
    writer.join();
    EXPECT_EQ(waiting, IoStatus::timeout);
    // The status is timeout in either case, so the duration is what proves the interruption: less
    // than 500 ms, where an undisturbed wait takes 1000.
    EXPECT_LT(took, FdHandle::kWriteTimeout / 2);
}

TEST(FdHandle, ClosedOrEmptyHandleFails) {
    FdHandle none;
    Bytes buffer(4);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.read(buffer, 0ms).status, IoStatus::error);
    EXPECT_EQ(none.write(Bytes{1}), IoStatus::error);
}

TEST(FdHandle, WorksOnAPipeToo) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    // A pipe is no socket, so this covers the ::write branch, which send() could not serve.
    FdHandle in(fds[0]), out(fds[1]);
    ASSERT_EQ(out.write(Bytes{2, 4, 6}), IoStatus::ok);
    Bytes buffer(8);
    const ReadResult r = in.read(buffer, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(r.bytes, 3u);
    out.close();
    // With the pipe empty and its writer closed, the read fails instead of waiting for its
    // time-out.
    EXPECT_EQ(in.read(buffer, 1000ms).status, IoStatus::error);
}

}  // namespace
}  // namespace axo::hid
