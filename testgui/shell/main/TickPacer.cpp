#include "testgui/shell/main/TickPacer.h"

namespace axo::testgui {

TickPacer::TickPacer(gui::Toolkit& toolkit, Tick tick, NewsWatch::NewsWait news, std::function<void()> endNewsWaits,
                     std::chrono::milliseconds period)
    : toolkit_(toolkit),
      tick_(std::move(tick)),
      news_(std::move(news)),
      endNewsWaits_(std::move(endNewsWaits)),
      period_(period) {}

TickPacer::~TickPacer() { stop(); }

void TickPacer::start() {
    if (running()) return;
    seen_ = news_ ? news_(-1, std::chrono::milliseconds(0)) : -1;
    quietTicks_ = 0;
    resting_ = false;
    timerId_ = toolkit_.startTimer(period_, [this] { onTimer(); });
}

void TickPacer::stop() {
    if (!running()) return;
    toolkit_.stopTimer(timerId_);
    timerId_ = 0;
    resting_ = false;
    // Joined, not only cancelled: its thread may be inside the library's
    // wait, and the library is closed right after (the wait is ended).
    watch_.reset();
}

void TickPacer::wake() {
    quietTicks_ = 0;
    if (!running() || !resting_) return;
    resume();
    runTicks(false);
}

void TickPacer::onTimer() { runTicks(true); }

// Once the timer's ticks have found kQuietTicksAtPace quiet in a row, the
// rest of the quiet ticks run at once, each followed by its look at the
// news: they show what they would have shown, in one wake instead of one each.
void TickPacer::runTicks(bool mayHurry) {
    if (ticking_ || !running()) return;
    bool hurry = false;
    do {
        ticking_ = true;
        const bool busy = tick_();
        ticking_ = false;
        if (!running()) return;  // a tick that stopped the pacer was the last
        hurry = takeNews(busy) && mayHurry;
    } while (hurry);
}

bool TickPacer::takeNews(bool busy) {
    if (seen_ < 0) return false;
    const int count = news_(seen_, std::chrono::milliseconds(0));
    if (count < 0) {  // no news any more: the full pace for good
        seen_ = -1;
        if (resting_) resume();
        return false;
    }
    if (busy || count != seen_) {
        seen_ = count;
        quietTicks_ = 0;
        if (resting_) resume();
        return false;
    }
    if (resting_) return false;
    if (++quietTicks_ >= kQuietTicksBeforeRest) {
        rest();
        return false;
    }
    return quietTicks_ >= kQuietTicksAtPace;
}

void TickPacer::rest() {
    resting_ = true;
    restartTimer(restPeriod_);
    watch().watchFrom(seen_);
}

void TickPacer::resume() {
    resting_ = false;
    quietTicks_ = 0;
    if (watch_) watch_->cancel();
    restartTimer(period_);
}

void TickPacer::restartTimer(std::chrono::milliseconds interval) {
    toolkit_.stopTimer(timerId_);
    timerId_ = toolkit_.startTimer(interval, [this] { onTimer(); });
}

// The watch tells of news on its own thread; the wake is posted to the GUI
// thread and finds the pacer only while it exists.
NewsWatch& TickPacer::watch() {
    if (!watch_) {
        std::weak_ptr<TickPacer*> self = self_;
        watch_ = std::make_unique<NewsWatch>(
            news_, endNewsWaits_,
            [&toolkit = toolkit_, self] {
                toolkit.post([self] {
                    if (auto pacer = self.lock()) (*pacer)->wake();
                });
            },
            kNewsWaitSlice);
    }
    return *watch_;
}

}  // namespace axo::testgui
