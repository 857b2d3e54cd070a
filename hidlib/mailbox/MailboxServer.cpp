#include "hidlib/mailbox/MailboxServer.h"

#include <algorithm>
#include <exception>
#include <span>
#include <system_error>
#include <vector>

#include "hidlib/mailbox/PauseOrYield.h"
#include "hidlib/mailbox/SharedProcessorWatch.h"
#include "hidlib/requests/ServerTable.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidcore/device/HidIOMgr.h"
#include "platform/shm/ProcessorPlace.h"
#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

// An idle server looks at the ring this often even when nobody wakes it: a
// safety net only, since every post wakes a sleeping server.
constexpr std::chrono::seconds kIdleLook{1};
// How long a server with no free reply slot waits before it tries again.
constexpr std::chrono::milliseconds kSlotRetry{1};
constexpr int kLastCode = 110;
constexpr std::chrono::steady_clock::duration kPauseOnly = std::chrono::microseconds(5);
// A yield that takes longer lost the processor for a time slice.
constexpr std::chrono::steady_clock::duration kLateYield = std::chrono::microseconds(100);

std::chrono::milliseconds longestDeviceWait() {
    int longest = 0;
    for (int code = 1; code <= kLastCode; ++code)
        if (const ServerEntry* entry = serverEntryFor(code)) longest = std::max(longest, entry->options.deviceWaitMs);
    return std::chrono::milliseconds(longest);
}

}  // namespace

ReplyLedger::Clock::duration ReplyLedger::staleOfAnyCode(const ServerTiming& timing) {
    if (timing.foreignStale.count() > 0) return timing.foreignStale;
    return timing.callerWait + longestDeviceWait() + timing.staleMargin;
}

void ReplyLedger::record(int slot, int requestId, Clock::time_point staleAt) {
    if (slot < 0 || slot >= kReplySlotCount) return;
    std::lock_guard lock(mutex_);
    entries_[slot] = {requestId, staleAt};
}

int ReplyLedger::dropStale(SharedMailbox& mailbox, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    int dropped = 0;
    for (int slot = 0; slot < kReplySlotCount; ++slot) {
        Entry& entry = entries_[slot];
        const std::int32_t tag = mailbox.replyTagAt(slot);
        if (tag == 0) {  // free, or its caller took the reply
            entry = {};
            continue;
        }
        if (entry.requestId != tag) entry = {tag, now + foreignStale_};  // first seen now
        if (entry.staleAt > now) continue;
        if (mailbox.dropReply(slot, tag) == MAILBOX_OK) ++dropped;
        entry = {};
    }
    return dropped;
}

void ReplyLedger::clear() {
    std::lock_guard lock(mutex_);
    entries_.fill({});
}

SharedMailbox& MailboxServer::mailbox() { return library_.mailbox(); }

void MailboxServer::start() {
    if (isRunning()) return;
    stopping_ = false;
    ended_ = false;
    ledger_.clear();
    try {
        thread_ = std::thread([this] { serverThread(); });
    } catch (const std::system_error&) {
        // No thread: the owner works on; its clients' calls time out.
    }
}

void MailboxServer::stop() {
    {
        std::lock_guard lock(pauseMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (isRunning()) {
        // The wake may come just before the thread lies down; it is repeated
        // until the thread has seen it.
        while (!ended_) {
            mailbox().wakeAll(MailboxEvent::RequestPosted);
            std::unique_lock lock(pauseMutex_);
            stopSignal_.wait_for(lock, kSlotRetry, [this] { return ended_.load(); });
        }
        thread_.join();
    }
    // Also the report threads of requests dispatched without the server thread.
    joinReportThreads();
    stopping_ = false;  // a stopped server may still be asked to dispatch
}

void MailboxServer::serverThread() {
    // Looking costs no system call, sleeping and waking cost two; after the
    // first few microseconds the look yields between tries, so that on a
    // busy machine the caller gets the processor.
    PauseOrYield look({.pauses = kPauseOnly,
                       .quiet = timing_.busyWindow,
                       .longest = std::max(timing_.busyWindow, timing_.wideBusyWindow),
                       .lateYield = kLateYield});
    PhaseChoice wide{2, 16, 1024};
    SharedProcessorWatch sharing(shm::involuntarySwitches());
    auto servedAt = Clock::now();
    look.begin(servedAt, lookLength(wide));
    while (!stopping_) {
        const auto now = Clock::now();
        if (mailbox().hasRequest()) {
            look.answered(now);
            judgeWideLook(wide, now - servedAt);
            dispatchAt(now);
            if (sharing.windowFull() && sharing.shouldMove(shm::involuntarySwitches()))
                shm::moveToAnotherProcessor();
            servedAt = Clock::now();
            look.begin(servedAt, lookLength(wide));
            continue;
        }
        if (!takeStep(look.next(now))) mailbox().waitForRequest(kIdleLook);
    }
    {
        std::lock_guard lock(pauseMutex_);
        ended_ = true;
    }
    stopSignal_.notify_all();
}

MailboxServer::Clock::duration MailboxServer::lookLength(PhaseChoice& wide) const {
    return wide.use() ? std::max(timing_.busyWindow, timing_.wideBusyWindow) : timing_.busyWindow;
}

// A request that came past the short look tells whether the wide one pays,
// also when the server slept meanwhile: its wake-up then counts towards it.
void MailboxServer::judgeWideLook(PhaseChoice& wide, Clock::duration untilNextRequest) const {
    if (untilNextRequest > timing_.busyWindow) wide.paid(untilNextRequest <= timing_.wideBusyWindow);
}

bool MailboxServer::dispatchRequest() { return dispatchAt(Clock::now()); }

bool MailboxServer::dispatchAt(Clock::time_point takenAt) {
    // Kept from one dispatch to the next (per thread: tests dispatch beside
    // a stopped server), so that a call does not clear some 5 KB first;
    // every record is written before it is read.
    thread_local std::array<MailboxRequest, kServeBatch> taken;
    thread_local ServedBatch batch;
    batch.size = 0;
    const int count = mailbox().takeRequests(taken);
    if (count <= 0) return false;
    for (const MailboxRequest& request : std::span(taken).first(static_cast<std::size_t>(count))) {
        if (request.isWithdrawn()) continue;  // its caller has given up
        Pending pending{serverEntryFor(request.code()), request, takenAt};
        if (!pending.entry) continue;
        if (pending.entry->options.ownThread) {
            queueReport(pending);
            continue;
        }
        // Replies already served do not wait while this one waits for its device.
        if (pending.entry->options.deviceWaitMs > 0) postBatch(batch);
        batch.pending[batch.size] = pending;
        serve(pending, batch.replies[batch.size]);
        ++batch.size;
    }
    postBatch(batch);
    return true;
}

void MailboxServer::serve(const Pending& pending, MailboxReply& reply) {
    reply.clear();  // a reply carries only what its code writes
    try {
        pending.entry->serve(library_, pending.request, reply);
    } catch (const std::exception&) {
        // The owner lives on; the caller learns of the failure.
        reply.clear();
        reply.setResult(VORMEL_FAILED);
    }
}

bool MailboxServer::serveAndReply(const Pending& pending) {
    MailboxReply reply;
    serve(pending, reply);
    return postReply(pending, reply);
}

void MailboxServer::postBatch(ServedBatch& batch) {
    std::array<SharedMailbox::ReplyToPost, kServeBatch> posts;
    for (int i = 0; i < batch.size; ++i) posts[i] = {batch.pending[i].request.id(), &batch.replies[i]};
    const auto count = static_cast<std::size_t>(batch.size);
    const int posted = std::max(mailbox().postReplies(std::span(posts).first(count)), 0);
    for (int i = 0; i < posted; ++i)
        ledger_.record(posts[i].slot, posts[i].requestId, callerGivesUpAt(batch.pending[i]) + timing_.staleMargin);
    // Those that found no free slot wait for one, each until its caller gives up.
    for (int i = posted; i < batch.size; ++i) postReply(batch.pending[i], batch.replies[i]);
    batch.size = 0;
}

MailboxServer::Clock::time_point MailboxServer::callerGivesUpAt(const Pending& pending) const {
    // The caller started waiting before the request was taken.
    return pending.takenAt + timing_.callerWait + std::chrono::milliseconds(pending.entry->options.deviceWaitMs);
}

bool MailboxServer::postReply(const Pending& pending, const MailboxReply& reply) {
    const auto staleAt = callerGivesUpAt(pending) + timing_.staleMargin;
    const int requestId = pending.request.id();
    for (;;) {
        int slot = -1;
        int posted = mailbox().postReply(requestId, reply, &slot);
        auto now = Clock::now();
        if (posted == MAILBOX_OK) {
            ledger_.record(slot, requestId, staleAt);
            return true;
        }
        // Never for ever: once no caller can take the reply, it is dropped.
        if (posted != MAILBOX_NO_FREE_SLOT || stopping_ || now >= staleAt) return false;
        if (ledger_.dropStale(mailbox(), now) == 0) pause(kSlotRetry);
    }
}

void MailboxServer::queueReport(const Pending& pending) {
    const int device = pending.request.device();
    std::unique_lock lock(reportsMutex_);
    // Queues whose thread has ended go, so that only running devices stay.
    for (auto it = reports_.begin(); it != reports_.end();) {
        if (it->second.running || it->first == device) {
            ++it;
            continue;
        }
        if (it->second.thread.joinable()) it->second.thread.join();  // ended: it only returns
        it = reports_.erase(it);
    }
    ReportQueue& queue = reports_[device];
    queue.waiting.push_back(pending);
    queue.waiting.back().panel = panelAt(device);
    if (queue.running) return;  // waits its turn
    if (queue.thread.joinable()) queue.thread.join();
    queue.running = true;
    try {
        queue.thread = std::thread([this, device] { runReports(device); });
    } catch (const std::system_error&) {
        // No thread to spare: served here, holding up the ring.
        queue.running = false;
        queue.waiting.clear();
        lock.unlock();
        serveAndReply(pending);
    }
}

void MailboxServer::runReports(int device) {
    for (;;) {
        Pending next;
        {
            std::lock_guard lock(reportsMutex_);
            ReportQueue& queue = reports_[device];
            if (queue.waiting.empty() || stopping_) {
                queue.waiting.clear();
                queue.running = false;
                return;
            }
            next = queue.waiting.front();
            queue.waiting.pop_front();
        }
        if (Clock::now() >= callerGivesUpAt(next)) continue;  // nobody waits for it
        if (panelAt(device) != next.panel)
            endAsRemoved(next);
        else
            serveAndReply(next);
    }
}

std::uint64_t MailboxServer::panelAt(int device) {
    HidIOMgr* manager = library_.ioManager();
    return manager ? manager->panelAt(device) : 0;
}

bool MailboxServer::endAsRemoved(const Pending& pending) {
    MailboxReply reply;
    reply.setResult(VORMEL_FAILED);
    return postReply(pending, reply);
}

void MailboxServer::joinReportThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(reportsMutex_);
        for (auto& [device, queue] : reports_)
            if (queue.thread.joinable()) threads.push_back(std::move(queue.thread));
    }
    for (std::thread& thread : threads) thread.join();
    std::lock_guard lock(reportsMutex_);
    reports_.clear();
}

void MailboxServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    stopSignal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

}  // namespace axo
