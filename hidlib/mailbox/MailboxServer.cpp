#include "hidlib/mailbox/MailboxServer.h"

#include <exception>
#include <system_error>

#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/requests/ServerTable.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"
#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

// An idle server looks at the ring this often even when nobody wakes it.
constexpr std::chrono::seconds kIdleLook{1};
// After serving, the server keeps looking (yielding) this long before it
// sleeps: a client's next call then needs no wake-up, and an idle owner still
// sleeps.
constexpr std::chrono::microseconds kBusyWindow{100};
// How long a server with no free reply slot waits before it tries again.
constexpr std::chrono::milliseconds kSlotRetry{1};
// A reply is stale this long after the caller's own time-out could have
// ended (measured from the post, which comes after the caller's start).
constexpr std::chrono::milliseconds kStaleMargin{1000};

}  // namespace

void ReplyLedger::record(int slot, int requestId, Clock::time_point staleAt) {
    if (slot < 0 || slot >= kReplySlotCount) return;
    std::lock_guard lock(mutex_);
    entries_[slot] = {requestId, staleAt};
}

int ReplyLedger::dropStale(SharedMailbox& mailbox, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    int dropped = 0;
    for (Entry& entry : entries_) {
        if (entry.requestId == 0 || entry.staleAt > now) continue;
        MailboxReply unwanted;
        // A reply that its caller took is gone already: nothing happens.
        if (mailbox.takeReply(entry.requestId, unwanted) == MAILBOX_OK) ++dropped;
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
    if (!isRunning()) return;
    {
        std::lock_guard lock(pauseMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    // The wake may come just before the thread lies down; it is repeated
    // until the thread has seen it.
    while (!ended_) {
        mailbox().wakeAll(MailboxEvent::RequestPosted);
        std::unique_lock lock(pauseMutex_);
        stopSignal_.wait_for(lock, kSlotRetry, [this] { return ended_.load(); });
    }
    thread_.join();
    joinOwnThreads(false);
}

void MailboxServer::serverThread() {
    auto lastServed = std::chrono::steady_clock::now();
    while (!stopping_) {
        std::uint32_t seen = mailbox().snapshot(MailboxEvent::RequestPosted);
        if (dispatchRequest()) {
            lastServed = std::chrono::steady_clock::now();
            continue;
        }
        if (seen != 0) continue;
        if (std::chrono::steady_clock::now() - lastServed < kBusyWindow) {
            shm::yieldProcessor();
            continue;
        }
        mailbox().waitFor(MailboxEvent::RequestPosted, seen, kIdleLook);
    }
    {
        std::lock_guard lock(pauseMutex_);
        ended_ = true;
    }
    stopSignal_.notify_all();
}

bool MailboxServer::dispatchRequest() {
    MailboxRequest request;
    if (mailbox().takeRequest(request) != MAILBOX_OK) return false;
    const ServerEntry* entry = serverEntryFor(request.code());
    if (!entry) return false;
    if (!entry->options.ownThread) return serveAndReply(*entry, request);
    startOwnThread(*entry, request);
    return true;
}

bool MailboxServer::serveAndReply(const ServerEntry& entry, const MailboxRequest& request) {
    MailboxReply reply;
    try {
        entry.serve(library_, request, reply);
    } catch (const std::exception&) {
        // The owner lives on; the caller learns of the failure.
        reply.clear();
        reply.setResult(VORMEL_FAILED);
    }
    return postReply(entry, request.id(), reply);
}

bool MailboxServer::postReply(const ServerEntry& entry, int requestId, const MailboxReply& reply) {
    const auto keep = kForwardTimeout + std::chrono::milliseconds(entry.options.deviceWaitMs) + kStaleMargin;
    for (;;) {
        int slot = -1;
        int posted = mailbox().postReply(requestId, reply, &slot);
        auto now = ReplyLedger::Clock::now();
        if (posted == MAILBOX_OK) {
            ledger_.record(slot, requestId, now + keep);
            return true;
        }
        if (posted != MAILBOX_NO_FREE_SLOT || stopping_) return false;
        if (ledger_.dropStale(mailbox(), now) == 0) pause(kSlotRetry);
    }
}

void MailboxServer::startOwnThread(const ServerEntry& entry, const MailboxRequest& request) {
    joinOwnThreads(true);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    ownThreads_.reserve(ownThreads_.size() + 1);  // so that keeping the thread cannot fail
    try {
        std::thread thread([this, &entry, request, ended] {
            serveAndReply(entry, request);
            *ended = true;
        });
        ownThreads_.push_back({std::move(thread), ended});
    } catch (const std::system_error&) {
        serveAndReply(entry, request);  // no thread to spare: served here, holding up the ring
    }
}

void MailboxServer::joinOwnThreads(bool endedOnly) {
    std::erase_if(ownThreads_, [endedOnly](OwnThread& own) {
        if (endedOnly && !*own.ended) return false;
        own.thread.join();
        return true;
    });
}

void MailboxServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(pauseMutex_);
    stopSignal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

}  // namespace axo
