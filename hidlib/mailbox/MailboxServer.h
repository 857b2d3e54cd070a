#pragma once
// The owner's server: one thread that takes the requests that clients (or the
// owner itself, when it forces a call) post into the mailbox, runs each in
// the owner through the descriptor of its code, and leaves the reply under
// the request's id. Requests are served one after another in posting order;
// a request whose descriptor asks for a thread of its own (the full report,
// which waits for its device) runs beside the server and posts its reply when
// it ends, so that a caller in another process learns of the end.
//
// An idle server sleeps on the ring's request count, which a post into an
// empty ring wakes, so it takes no processor time while nothing is posted;
// for a moment after each request it yields instead, so that a burst of
// calls is served without a wake-up per call.
// Replies that no caller can take any more (their caller gave up or died)
// are dropped once every slot is taken, so that they never block the server.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/requests/RequestDescriptor.h"

namespace axo {

class VormelLibrary;

// When each reply slot's reply, posted by this server, is past every caller's
// wait; the server drops such replies when it finds no free slot.
class ReplyLedger {
public:
    using Clock = std::chrono::steady_clock;
    void record(int slot, int requestId, Clock::time_point staleAt);
    // Takes every stale reply out of its slot; how many were still there.
    int dropStale(SharedMailbox& mailbox, Clock::time_point now);
    void clear();

private:
    struct Entry {
        int requestId = 0;  // 0: nothing recorded
        Clock::time_point staleAt;
    };
    std::mutex mutex_;
    std::array<Entry, kReplySlotCount> entries_{};
};

class MailboxServer {
public:
    explicit MailboxServer(VormelLibrary& library) : library_(library) {}
    ~MailboxServer() { stop(); }
    MailboxServer(const MailboxServer&) = delete;
    MailboxServer& operator=(const MailboxServer&) = delete;

    // Starts the server thread; nothing when it runs already.
    void start();
    // Stops the server thread and waits for it and for every thread it
    // started. A request being served is finished first; requests still in
    // the ring stay there, unserved.
    void stop();
    bool isRunning() const { return thread_.joinable(); }

    // Serves at most one request: true when one was served (or handed to a
    // thread of its own); false when the ring was empty, the code has no
    // descriptor (the request is dropped without a reply), or the reply could
    // not be posted before the server was stopped.
    bool dispatchRequest();

private:
    struct OwnThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    void serverThread();
    bool serveAndReply(const ServerEntry& entry, const MailboxRequest& request);
    bool postReply(const ServerEntry& entry, int requestId, const MailboxReply& reply);
    void startOwnThread(const ServerEntry& entry, const MailboxRequest& request);
    void joinOwnThreads(bool endedOnly);
    // Sleeps a little, or less when the server is told to stop.
    void pause(std::chrono::milliseconds duration);
    SharedMailbox& mailbox();

    VormelLibrary& library_;
    ReplyLedger ledger_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ended_{false};
    std::mutex pauseMutex_;
    std::condition_variable stopSignal_;
    std::vector<OwnThread> ownThreads_;  // the server thread's, until it has ended
    std::thread thread_;
};

}  // namespace axo
