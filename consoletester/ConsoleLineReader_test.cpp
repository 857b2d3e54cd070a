/*
 * Drives the line reader over a real pipe: a test writes bytes to one end, and the reader takes
 * them from the other through an input that counts reads. The fixture makes the pipe and a reader
 * with room for 201 characters. A request that starts a read answers kNoLine, so nextLine asks,
 * waits for the read to end and asks again; tests about the reads themselves call getLine
 * directly.
 */
#include "consoletester/ConsoleLineReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <utility>

namespace axo {
namespace {

using namespace std::chrono_literals;
// An upper bound for waits that should succeed; they end with the event, so only a failing test
// takes this long.
constexpr auto kGenerous = 10s;

// Counts the reads that reach the input and tells when the last owner let go
// of it, which is when the reader's thread has ended.
struct Probe {
    std::atomic<int> reads{0};
    std::promise<void> released;
};

class CountingInput final : public console::ConsoleInput {
public:
    CountingInput(int fd, std::shared_ptr<Probe> probe)
        : inner_(console::descriptorInput(fd)), probe_(std::move(probe)) {}
    // Runs on whichever thread drops the last reference. A promise can be fulfilled only once, so
    // each probe serves a single input.
    ~CountingInput() override { probe_->released.set_value(); }

    bool readLine(std::string& line, std::size_t maxChars) override {
        // Counted before the call that may block, so a read still waiting for a line is included.
        ++probe_->reads;
        return inner_->readLine(line, maxChars);
    }

private:
    std::shared_ptr<console::ConsoleInput> inner_;
    std::shared_ptr<Probe> probe_;
};

class ConsoleLineReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(fds_), 0);
        reader_ = std::make_unique<ConsoleLineReader>(
            std::make_shared<CountingInput>(fds_[0], probe_));
        ASSERT_EQ(reader_->allocate(201), ConsoleLineReader::kLineReady);
    }

    void TearDown() override {
        // With the write end closed, a read still blocked on the pipe meets the end of input and
        // can return.
        closeInput();
        reader_.reset();
        ::close(fds_[0]);
    }

    void type(const std::string& text) {
        ASSERT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    void closeInput() {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            // Marks the end as closed, so that TearDown after a test that closed it does not close
            // the number again.
            fds_[1] = -1;
        }
    }

    // Asks as the console loop does, but waits on the reader instead of pausing.
    std::pair<int, std::string> nextLine() {
        std::string line;
        int result = reader_->getLine(line);
        // After the end was reported this stays kNoLine on the second request too, and is returned
        // as it is.
        if (result == ConsoleLineReader::kNoLine) {
            EXPECT_TRUE(reader_->waitWhileReading(kGenerous));
            result = reader_->getLine(line);
        }
        return {result, line};
    }

    int fds_[2] = {-1, -1};
    std::shared_ptr<Probe> probe_ = std::make_shared<Probe>();
    std::unique_ptr<ConsoleLineReader> reader_;
};

using Line = std::pair<int, std::string>;
constexpr int kReady = ConsoleLineReader::kLineReady;

TEST_F(ConsoleLineReaderTest, DeliversLinesInOrderWithoutTheirLineEnds) {
    type("first\nsecond\r\n\r\nabc\r\r\xff");
    // The explicit length keeps the NUL. These bytes finish the line begun above, so abc, CR, CR,
    // 0xFF, NUL comes out as "abc".
    type(std::string("\0\n", 2));
    type("last\n");
    for (const char* expected : {"first", "second", "", "abc", "last"}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(nextLine(), Line(kReady, expected));
    }
}

TEST_F(ConsoleLineReaderTest, EveryEndOfAReadNotifiesTheSignalTheCallerSleepsOn) {
    auto news = std::make_shared<ChangeSignal>();
    reader_->notifyOnReadEnd(news);
    const struct {
        const char* name;
        std::function<void()> act;
        int result;
    } cases[] = {
        {"a line", [&] { type("line\n"); }, kReady},
        {"the end of input", [&] { closeInput(); }, ConsoleLineReader::kEndOfInput},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Taken before the read starts: a read that ends before waitPast is called has then
        // already moved the generation on, and the wait returns at once.
        const std::uint64_t seen = news->generation();
        std::string line;
        ASSERT_EQ(reader_->getLine(line), ConsoleLineReader::kNoLine);  // starts the read
        each.act();
        ASSERT_NE(news->waitPast(seen, kGenerous), seen);
        EXPECT_EQ(reader_->getLine(line), each.result);
    }
}

// A line longer than the buffer is one line too long, its rest read and
// dropped: never a line of its own. A line that fits but for its line end is whole.
TEST_F(ConsoleLineReaderTest, DeliversALongLineAsTooLongAndDropsItsRest) {
    constexpr int kTooLong = ConsoleLineReader::kLineTooLong;
    type(std::string(300, 'a') + "\nnext\n");
    // 201 characters just fit, and 200 with CR LF lose only the line end; 201 and a space make
    // 202, one too many.
    type(std::string(201, 'b') + "\n" + std::string(200, 'c') + "\r\n" + std::string(201, 'd') + " \r\n");
    // The 499 characters left over would fill more than two further buffers, so dropping must go
    // on until the line end.
    type(std::string(700, 'e') + "\n");
    for (const Line& expected : {Line(kTooLong, std::string(201, 'a')), Line(kReady, "next"),
                                 Line(kReady, std::string(201, 'b')), Line(kReady, std::string(200, 'c')),
                                 Line(kTooLong, std::string(201, 'd')), Line(kTooLong, std::string(201, 'e'))}) {
        EXPECT_EQ(nextLine(), expected);
    }
}

TEST_F(ConsoleLineReaderTest, DeliversAPartialLastLineThenTheEnd) {
    type("quit");
    closeInput();
    EXPECT_EQ(nextLine(), Line(kReady, "quit"));
    EXPECT_EQ(nextLine().first, ConsoleLineReader::kEndOfInput);
}

TEST_F(ConsoleLineReaderTest, ReportsTheEndOnceAndStartsNoFurtherRead) {
    closeInput();
    EXPECT_EQ(nextLine().first, ConsoleLineReader::kEndOfInput);
    std::string line;
    for (int request = 0; request < 100; ++request) {
        ASSERT_EQ(reader_->getLine(line), ConsoleLineReader::kNoLine);
    }
    EXPECT_TRUE(reader_->waitWhileReading(0ms));
    // The one read is that which found the end; the hundred requests added none.
    EXPECT_EQ(probe_->reads, 1);
}

TEST_F(ConsoleLineReaderTest, RunsOneReadWhileNoLineIsTyped) {
    std::string line;
    for (int request = 0; request < 100; ++request) {
        ASSERT_EQ(reader_->getLine(line), ConsoleLineReader::kNoLine);
    }
    EXPECT_FALSE(reader_->waitWhileReading(20ms));
    type("l\n");
    EXPECT_EQ(nextLine(), Line(kReady, "l"));
    // The first request's read also took the line typed later, and handing it out started no
    // other.
    EXPECT_EQ(probe_->reads, 1);
}

TEST_F(ConsoleLineReaderTest, ADestroyedReaderLeavesItsBlockedReadHarmless) {
    std::string line;
    ASSERT_EQ(reader_->getLine(line), ConsoleLineReader::kNoLine);
    auto released = probe_->released.get_future();
    // Must return while the read is still blocked; waiting here for its thread would hang, as
    // nothing has been typed yet.
    reader_.reset();
    type("late\n");
    EXPECT_EQ(released.wait_for(kGenerous), std::future_status::ready);
}

TEST(ConsoleLineReader, AllocateChecksItsLengthAndHappensOnce) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        ConsoleLineReader reader(console::descriptorInput(fds[0]));
        std::string line;
        EXPECT_EQ(reader.getLine(line), ConsoleLineReader::kBadLength);
        EXPECT_EQ(reader.allocate(0), ConsoleLineReader::kBadLength);
        EXPECT_EQ(reader.allocate(-5), ConsoleLineReader::kBadLength);
        EXPECT_EQ(reader.allocate(3), kReady);
        EXPECT_EQ(reader.allocate(201), kReady);  // keeps the first length
        ASSERT_EQ(::write(fds[1], "abcdef\n", 7), 7);
        // The line is already in the pipe, yet the request that starts the read does not wait for
        // it.
        ASSERT_EQ(reader.getLine(line), ConsoleLineReader::kNoLine);
        ASSERT_TRUE(reader.waitWhileReading(kGenerous));
        EXPECT_EQ(reader.getLine(line), ConsoleLineReader::kLineTooLong);  // 3 characters, as first asked
        EXPECT_EQ(line, "abc");
    }
    ::close(fds[1]);
    ::close(fds[0]);
}

}  // namespace
}  // namespace axo
