#pragma once
// The owner's server: one thread that takes the requests that clients (or the
// owner itself, when it forces a call) post into the mailbox, runs each in
// the owner through the descriptor of its code, and leaves the reply under
// the request's id. Requests are served one after another in posting order
// (those waiting together are taken and answered together);
// a request whose descriptor asks for a thread of its own (the full report,
// which waits for its device) runs beside the server and posts its reply when
// it ends, so that a caller in another process learns of the end. At most one
// such report runs per device; a further one for that device waits its turn.
//
// An idle server sleeps on the ring's request count; every post wakes it
// while it has marked itself asleep (a mark only the server clears), so a
// request posted while it sleeps always wakes it, and it takes no processor
// time while nothing is posted; for a moment after each
// request it keeps looking at the ring instead (yielding between looks, so
// that on a busy machine the caller gets a processor), so that a burst of
// calls is served without a wake-up per call. A server that finds its
// requests nearly all cost it a switch shares its processor with its
// caller: it moves to another processor it may run on (SharedProcessorWatch).
// A request its caller has withdrawn (given up) is skipped, and so is a
// waiting report whose caller's wait is over. Replies that no caller can take
// any more are dropped once every slot is taken: those this server posted
// when they are past their caller's wait, those of anyone else once they have
// stayed unchanged for the longest such wait. A reply that finds no slot
// before its own caller's wait is over is dropped too.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/mailbox/PauseOrYield.h"
#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/requests/RequestDescriptor.h"

namespace axo {

class VormelLibrary;

// How long the server's waits last.
struct ServerTiming {
    // A caller's own wait for its reply, beyond the device wait of its code.
    std::chrono::milliseconds callerWait = kForwardTimeout;
    // A reply is stale this long after its caller's wait could have ended.
    std::chrono::milliseconds staleMargin{1000};
    // A reply that this server did not post is stale once it has stayed in
    // its slot this long; 0: the longest caller's wait of any code, with the
    // margin.
    std::chrono::milliseconds foreignStale{0};
    // After serving, the server keeps looking at the ring this long before
    // it sleeps (less where a yield loses the processor for a time slice):
    // back-to-back calls come well within it. It looks on up to the wide
    // window only while requests come in that wider part (callers slowed by
    // a busy machine): every spaced call would cost the owner the whole look.
    std::chrono::microseconds busyWindow{10};
    std::chrono::microseconds wideBusyWindow{50};
};

// What sits in each reply slot and when it is stale; the server drops stale
// replies when it finds no free slot.
class ReplyLedger {
public:
    using Clock = std::chrono::steady_clock;
    explicit ReplyLedger(Clock::duration foreignStale = staleOfAnyCode(ServerTiming{}))
        : foreignStale_(foreignStale) {}
    // When a reply of any code is past its caller's wait.
    static Clock::duration staleOfAnyCode(const ServerTiming& timing);
    void record(int slot, int requestId, Clock::time_point staleAt);
    // Takes every stale reply out of its slot; how many were still there.
    // A reply first seen here (posted by another process, or before the
    // ledger began) is stale once it has stayed unchanged for foreignStale.
    int dropStale(SharedMailbox& mailbox, Clock::time_point now);
    void clear();

private:
    struct Entry {
        int requestId = 0;  // 0: nothing recorded
        Clock::time_point staleAt;
    };
    Clock::duration foreignStale_;
    std::mutex mutex_;
    std::array<Entry, kReplySlotCount> entries_{};
};

class MailboxServer {
public:
    explicit MailboxServer(VormelLibrary& library, ServerTiming timing = {})
        : library_(library), timing_(timing), ledger_(ReplyLedger::staleOfAnyCode(timing)) {}
    ~MailboxServer() { stop(); }
    MailboxServer(const MailboxServer&) = delete;
    MailboxServer& operator=(const MailboxServer&) = delete;

    // Starts the server thread; nothing when it runs already.
    void start();
    // Stops the server thread and waits for it and for every thread it
    // started (also when the server thread itself is not running). A request
    // being served is finished first; requests still in the ring stay there,
    // unserved, and reports still waiting their turn are dropped.
    void stop();
    bool isRunning() const { return thread_.joinable(); }

    // Serves the requests waiting in the ring, up to kServeBatch of them, in
    // their order: their replies go out together, in one post, so that the
    // callers queued behind one another are answered with one change of the
    // reply word and one wake (a request that may wait for its device first
    // sends out those served before it).
    // A withdrawn request is skipped, a report handed to its device's
    // thread, a code without descriptor dropped without a reply. False when
    // the ring was empty.
    bool dispatchRequest();
    static constexpr int kServeBatch = 16;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        const ServerEntry* entry = nullptr;
        MailboxRequest request;
        Clock::time_point takenAt;
        std::uint64_t panel = 0;  // a report's: the panel its slot held when it was taken
    };
    // The reports of one device: the one running and those waiting their turn.
    struct ReportQueue {
        std::deque<Pending> waiting;
        bool running = false;
        std::thread thread;
    };

    // Requests served and their replies, not yet posted.
    struct ServedBatch {
        std::array<Pending, kServeBatch> pending;
        std::array<MailboxReply, kServeBatch> replies;
        int size = 0;
    };

    void serverThread();
    // The look's length after a serve, and what the time to the next request
    // says of its wide part.
    Clock::duration lookLength(PhaseChoice& wide) const;
    void judgeWideLook(PhaseChoice& wide, Clock::duration untilNextRequest) const;
    // dispatchRequest with the time of the take already read.
    bool dispatchAt(Clock::time_point takenAt);
    void serve(const Pending& pending, MailboxReply& reply);
    bool serveAndReply(const Pending& pending);
    void postBatch(ServedBatch& batch);
    bool postReply(const Pending& pending, const MailboxReply& reply);
    Clock::time_point callerGivesUpAt(const Pending& pending) const;
    void queueReport(const Pending& pending);
    void runReports(int device);
    std::uint64_t panelAt(int device);
    // A report whose panel left while it waited its turn ends as a removed panel's.
    bool endAsRemoved(const Pending& pending);
    void joinReportThreads();
    // Sleeps a little, or less when the server is told to stop.
    void pause(std::chrono::milliseconds duration);
    SharedMailbox& mailbox();

    VormelLibrary& library_;
    const ServerTiming timing_;
    ReplyLedger ledger_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ended_{false};
    std::mutex pauseMutex_;
    std::condition_variable stopSignal_;
    std::mutex reportsMutex_;
    std::map<int, ReportQueue> reports_;  // by device index
    std::thread thread_;
};

}  // namespace axo
