// The pacer on the recording toolkit, whose timers the test fires: a tick
// never starts inside another (a nested event loop that fires the timer
// again), a tick that stops the pacer is the last, and where the library
// tells of device news the pacer rests after quiet ticks and comes back at
// the full pace, with a tick at once, when news comes.

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "platform/gui/fake/RecordingToolkit.h"
#include "testing/Eventually.h"
#include "testgui/shell/main/TickPacer.h"

namespace axo::testgui {
namespace {

using namespace std::chrono_literals;

// The library's news count; a wait sleeps until it moves or the time passed.
// Stretched, a wait of some length lasts until the count moves (the hang
// bound at most, which counts as a wait run out).
class FakeNews {
public:
    int wait(int seen, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!available_) return -1;
        ++waiting_;
        entered_.notify_all();
        if (stretched_ && timeout.count() > 0) timeout = testing::kHangBound;
        const bool moved = moved_.wait_for(lock, timeout, [&] { return count_ != seen || !available_; });
        if (!moved && timeout.count() > 0) ++runOut_;
        --waiting_;
        return available_ ? count_ : -1;
    }
    void stretchWaits() {
        std::lock_guard lock(mutex_);
        stretched_ = true;
    }
    int waitsRunOut() {
        std::lock_guard lock(mutex_);
        return runOut_;
    }
    // Until a wait of some length is under way (a look of 0 ms counts too).
    bool awaitWaiter() {
        std::unique_lock lock(mutex_);
        return entered_.wait_for(lock, testing::kHangBound, [&] { return waiting_ > 0; });
    }
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // News, and also the library's end of every wait.
    void bump() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        moved_.notify_all();
    }
    void withdraw() {
        {
            std::lock_guard lock(mutex_);
            available_ = false;
        }
        moved_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable moved_;
    std::condition_variable entered_;
    int count_ = 0;
    int waiting_ = 0;
    int runOut_ = 0;
    bool available_ = true;
    bool stretched_ = false;
};

struct TickPacerTest : ::testing::Test {
    gui::RecordingToolkit toolkit;
    FakeNews news;
    int ticks = 0;
    bool busy = false;              // what each tick answers
    std::function<void()> during;  // what a tick does besides counting
    TickPacer::Tick countingTick = [this] {
        ++ticks;
        if (during) during();
        return busy;
    };
    std::unique_ptr<TickPacer> pacer = std::make_unique<TickPacer>(
        toolkit, countingTick, [this](int seen, std::chrono::milliseconds timeout) { return news.wait(seen, timeout); },
        [this] { news.bump(); });

    void fire(int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(toolkit.fireTimer(pacer->timerId()));
    }
    std::chrono::milliseconds pace() const { return toolkit.timerInterval(pacer->timerId()); }
    // The watch's posted wake, run as the GUI thread would.
    void takeTheWatchsWake() {
        ASSERT_TRUE(toolkit.waitForTask(testing::kHangBound));
        toolkit.runPending();
    }
};

TEST_F(TickPacerTest, ATickNeverStartsInsideAnother) {
    pacer->start();
    const int timer = pacer->timerId();
    during = [&] {
        during = nullptr;
        EXPECT_TRUE(toolkit.fireTimer(timer));  // a nested loop's timer event
        EXPECT_EQ(ticks, 1);
    };
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 1);
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 2);
}

TEST_F(TickPacerTest, ATickThatStopsThePacerIsTheLast) {
    pacer->start();
    const int timer = pacer->timerId();
    during = [&] { pacer->stop(); };
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_FALSE(pacer->running());
    EXPECT_TRUE(toolkit.runningTimers().empty());
    EXPECT_FALSE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 1);
}

// The quiet ticks after the few at the pace run in the last one's wake.
TEST_F(TickPacerTest, QuietTicksRestThePacerAndNewsBringsBackTheFullPaceWithATickAtOnce) {
    pacer->start();
    EXPECT_EQ(pace(), 10ms);
    fire(TickPacer::kQuietTicksAtPace - 1);
    EXPECT_FALSE(pacer->resting());
    EXPECT_EQ(ticks, TickPacer::kQuietTicksAtPace - 1);
    fire(1);
    EXPECT_EQ(ticks, TickPacer::kQuietTicksBeforeRest);
    EXPECT_TRUE(pacer->resting());
    EXPECT_EQ(pace(), TickPacer::kRestPeriod);
    EXPECT_EQ(toolkit.runningTimers().size(), 1u);

    news.bump();  // a device queued a record
    takeTheWatchsWake();
    EXPECT_FALSE(pacer->resting());
    EXPECT_EQ(pace(), 10ms);
    EXPECT_EQ(ticks, TickPacer::kQuietTicksBeforeRest + 1);
    EXPECT_EQ(toolkit.runningTimers().size(), 1u);
}

// News between ticks, or a tick that took one record of several, starts the
// count of quiet ticks again, also among those run at once.
TEST_F(TickPacerTest, NewsOrABusyTickKeepsTheFullPace) {
    pacer->start();
    for (int i = 0; i < 3 * TickPacer::kQuietTicksBeforeRest; ++i) {
        if (i % (TickPacer::kQuietTicksAtPace - 1) == 0) news.bump();
        fire(1);
    }
    EXPECT_EQ(ticks, 3 * TickPacer::kQuietTicksBeforeRest);
    busy = true;
    fire(3 * TickPacer::kQuietTicksBeforeRest);
    EXPECT_FALSE(pacer->resting());
    busy = false;
    const int before = ticks;
    during = [&] {
        if (ticks == before + TickPacer::kQuietTicksAtPace + 2) news.bump();  // a record amid the hurried ticks
    };
    fire(TickPacer::kQuietTicksAtPace);
    EXPECT_FALSE(pacer->resting());
    EXPECT_EQ(ticks, before + TickPacer::kQuietTicksAtPace + 2);
    during = nullptr;
    fire(TickPacer::kQuietTicksAtPace);
    EXPECT_TRUE(pacer->resting());
}

TEST_F(TickPacerTest, TheRestTickThatFindsNewsOrWorkResumesThePace) {
    pacer->start();
    fire(TickPacer::kQuietTicksAtPace);
    ASSERT_TRUE(pacer->resting());
    fire(3);  // rest ticks with nothing new
    EXPECT_TRUE(pacer->resting());
    busy = true;
    fire(1);
    EXPECT_FALSE(pacer->resting());
    EXPECT_EQ(pace(), 10ms);
}

TEST_F(TickPacerTest, AWantedPassTicksARestingPacerAtOnce) {
    pacer->start();
    pacer->wake();  // at the full pace: no tick of its own
    EXPECT_EQ(ticks, 0);
    fire(TickPacer::kQuietTicksAtPace);
    ASSERT_TRUE(pacer->resting());
    pacer->wake();
    EXPECT_EQ(ticks, TickPacer::kQuietTicksBeforeRest + 1);
    EXPECT_FALSE(pacer->resting());
    fire(TickPacer::kQuietTicksAtPace - 2);  // the wake's tick is the first quiet one, and never hurries
    EXPECT_FALSE(pacer->resting());
    fire(1);
    EXPECT_TRUE(pacer->resting());
}

TEST_F(TickPacerTest, WithoutNewsThePacerNeverRests) {
    news.withdraw();
    pacer->start();
    fire(5 * TickPacer::kQuietTicksBeforeRest);
    EXPECT_FALSE(pacer->resting());

    TickPacer withoutSource(toolkit, countingTick);
    withoutSource.start();
    for (int i = 0; i < 5 * TickPacer::kQuietTicksBeforeRest; ++i) toolkit.fireTimer(withoutSource.timerId());
    EXPECT_FALSE(withoutSource.resting());
}

// The library stops telling of news while the pacer rests (it was closed):
// the watch wakes it, and the full pace holds from then on.
TEST_F(TickPacerTest, NewsThatEndsWhileRestingBringsBackTheFullPaceForGood) {
    pacer->start();
    fire(TickPacer::kQuietTicksAtPace);
    ASSERT_TRUE(pacer->resting());
    news.withdraw();
    takeTheWatchsWake();
    EXPECT_FALSE(pacer->resting());
    fire(5 * TickPacer::kQuietTicksBeforeRest);
    EXPECT_FALSE(pacer->resting());
}

// The library is closed right after the pacer stops: no wait of the watch
// may still be inside it then. The stop ends the wait rather than wait it
// out, so the watch's waits can be long and the close still prompt.
TEST_F(TickPacerTest, StoppingEndsTheWatchsWaitInTheLibrary) {
    news.stretchWaits();
    pacer->start();
    fire(TickPacer::kQuietTicksAtPace);
    ASSERT_TRUE(pacer->resting());
    ASSERT_TRUE(news.awaitWaiter());
    pacer->stop();
    EXPECT_EQ(news.waiting(), 0);
    EXPECT_EQ(news.waitsRunOut(), 0) << "the stop waited the watch's wait out";
    EXPECT_FALSE(pacer->running());
}

// A wake posted by the watch may still be queued when the pacer goes.
TEST_F(TickPacerTest, AWakePostedForAPacerThatIsGoneDoesNothing) {
    pacer->start();
    fire(TickPacer::kQuietTicksAtPace);
    ASSERT_TRUE(pacer->resting());
    news.bump();
    ASSERT_TRUE(toolkit.waitForTask(testing::kHangBound));
    pacer.reset();
    EXPECT_EQ(toolkit.runPending(), 1);
    EXPECT_EQ(ticks, TickPacer::kQuietTicksBeforeRest);
}

}  // namespace
}  // namespace axo::testgui
