#pragma once
// The dialog's tick: a repeating timer of the GUI toolkit runs it on the GUI
// thread once per period. Ticks never pile up while the GUI is busy: the
// timer holds no queue, so a long tick (or a page sequence) delays the next
// one instead of leaving several due, and a tick never starts inside another
// (a nested event loop opened by a tick does not tick again). No tick runs
// after stopping; stopping ends the news watch's wait in the library and
// waits for its thread to leave, so the library can be closed then.
//
// Where the library tells of device news, the pacer rests once that many
// ticks in a row found none: the GUI thread then sleeps until a device
// queues a record, arrives or leaves (a news watch thread tells it), until
// the program wants a pass (wake), or until the slow rest tick, and the full
// pace resumes with a tick at once. Every input is still mirrored within one
// period, and an idle program does not wake a hundred times a second.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/gui/Toolkit.h"
#include "testgui/shell/main/NewsWatch.h"

namespace axo::testgui {

class TickPacer {
public:
    static constexpr std::chrono::milliseconds kPeriod{10};
    // The input poll's quiet passes, its full pass and one more, so that
    // pass has run on whatever the last news brought before the pacer rests.
    static constexpr int kQuietTicksBeforeRest = 12;
    // Quiet ticks at the full pace, after which the rest of the quiet ticks
    // run at once: records with shorter pauses (a lever being moved) keep
    // the pace, and a lone record (the demo yoke's sweep, once a second)
    // costs a few wakes, not twelve.
    static constexpr int kQuietTicksAtPace = 3;
    // While resting: a tick at least this often. Only a net: all a tick shows
    // comes with news or a wanted pass, which wake the pacer at once.
    static constexpr std::chrono::milliseconds kRestPeriod{1000};
    // The news watch's longest single wait: the longest the library's wait
    // lasts at once. Stopping ends it, so it costs one wake a second, not
    // the time to stop.
    static constexpr std::chrono::milliseconds kNewsWaitSlice{1000};

    // True when the tick found work that may not be done yet (one of several
    // arrivals, one record of several queued), which counts as news.
    using Tick = std::function<bool()>;

    // Without news (null, or a wait that answers negative) the pacer never
    // rests. endNewsWaits ends the library's news waits under way.
    TickPacer(gui::Toolkit& toolkit, Tick tick, NewsWatch::NewsWait news = nullptr,
              std::function<void()> endNewsWaits = nullptr, std::chrono::milliseconds period = kPeriod);
    ~TickPacer();
    TickPacer(const TickPacer&) = delete;
    TickPacer& operator=(const TickPacer&) = delete;

    // All on the GUI thread.
    void start();
    // Ends the timer and joins the news watch.
    void stop();
    // A pass is wanted: a resting pacer ticks at once and resumes its pace.
    void wake();
    // The rest tick's period from the next rest on (a test that must see
    // only the wakes makes it longer than its hang bound).
    void setRestPeriod(std::chrono::milliseconds period) { restPeriod_ = period; }
    bool running() const { return timerId_ != 0; }
    bool resting() const { return resting_; }
    // The toolkit's timer that paces the ticks (0 while stopped).
    int timerId() const { return timerId_; }

private:
    void onTimer();
    void runTicks(bool mayHurry);
    // True when the next quiet tick is due at once.
    bool takeNews(bool busy);
    void rest();
    void resume();
    void restartTimer(std::chrono::milliseconds interval);
    NewsWatch& watch();

    gui::Toolkit& toolkit_;
    Tick tick_;
    NewsWatch::NewsWait news_;
    std::function<void()> endNewsWaits_;
    const std::chrono::milliseconds period_;
    std::chrono::milliseconds restPeriod_ = kRestPeriod;
    int timerId_ = 0;
    bool ticking_ = false;
    bool resting_ = false;
    int seen_ = -1;  // the news count last taken; negative: no news here
    int quietTicks_ = 0;
    // Tells the watch's posted wake whether the pacer is still there.
    std::shared_ptr<TickPacer*> self_ = std::make_shared<TickPacer*>(this);
    std::unique_ptr<NewsWatch> watch_;  // last: its thread ends first
};

}  // namespace axo::testgui
