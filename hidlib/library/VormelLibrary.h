#pragma once
// The process-wide state of the shared library: its level, mode, client
// number and open count, the lazily created device managers, the log file and
// the process's mapping of the mailbox. The exported C functions are thin
// wrappers over the one object of the process; tests make several, each with
// its own mapping of one block, to run an owner and its clients side by side.
//
// A process is not open (client number -1), open standalone, the owner
// (client number 1) or a client (2 or more). Opening and closing are counted.
// A client belongs to the session of the owner it joined: once that owner
// has gone, its calls fail with -500 (never served by a later owner, who
// did not count it and did not judge its level) until it opens again; that
// open joins as a first open does, and the opens it has still to close stay
// counted. Where no owner is left, that open takes the panels over as a
// working owner: it opens every panel, opens what arrives later and, at the
// item levels, starts polling, so that the programs still attached lose
// nothing. Either way the program is told (a notice, and the log).
// open, close and startPollingDevices may come from several threads (modules
// of one program that each open the library): they run one at a time, so
// that the count and the managers' close stay consistent. Every other call
// may come from any thread (the owner's polling start may meet a client's
// forwarded one, which the server thread runs without that hold).

#include <chrono>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "hidcore/base/AXODebug.h"
#include "hidlib/library/ArrivalOpener.h"
#include "hidlib/library/AttachedPrograms.h"
#include "hidlib/requests/ForwardRequest.h"
#include "hidlib/library/LazyInstance.h"
#include "hidlib/library/LibraryLogFile.h"
#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/mailbox/MailboxServer.h"
#include "hidlib/requests/RequestDescriptor.h"
#include "hidlib/Vormel.h"

namespace axo {

class HidIOMgr;
class VormelDevices;
class VormelText;

class VormelLibrary {
public:
    // Load: maps the mailbox block `mailboxName`, creating and clearing it
    // when this is its first user. A failure leaves the mailbox unmapped;
    // standalone use is not affected.
    explicit VormelLibrary(std::string_view mailboxName);
    // Unload: stops every thread that the library started and destroys the
    // managers before the mailbox is unmapped.
    ~VormelLibrary();
    VormelLibrary(const VormelLibrary&) = delete;
    VormelLibrary& operator=(const VormelLibrary&) = delete;

    // Library frame.
    int open(int level, int standalone, int maxDevices);
    int close(int force);
    int getDebugLevel() const;
    int setDebugLevel(int level);
    int setLogfileName(const char* name) { return log_.setName(name); }

    // Device management, hot-plug and polling.
    int addAllDevices(int productId, int* indices, int flag);
    int addAllVidDevices(int vendorId, int productId, int* indices, int flag);
    int addAllVormelDevices(std::uint8_t requestEnumeration, int flag);
    int addDevice(int productId, int flag);
    int addVidDevice(int vendorId, int productId, int flag);
    int addDeviceInstance(int productId, int instance, int flag);
    int addVidDeviceInstance(int vendorId, int productId, int instance, int flag);
    int removeDevice(int device, int flag);
    int getDeviceCount(int flag);
    int getPid(int device, int flag);
    int getDeviceSelector(int device, int flag);
    int getFullReportFromDevice(int device, int flag);
    int discardInput(int device, int flag);
    int queueInput(int device, int flag);
    int discardJoystickInput(int device, int flag);
    int queueJoystickInput(int device, int flag);
    int addEnumerationRequest(int productId, int flag);
    int addVidEnumerationRequest(int vendorId, int productId, int flag);
    int removeEnumerationRequest(int productId, int flag);
    int removeVidEnumerationRequest(int vendorId, int productId, int flag);
    int checkForDeviceEnumeration(int* productId, int* instance, int flag);
    int checkForVidDeviceEnumeration(int* vendorId, int* productId, int* instance, int flag);
    int checkForDeviceRemoval(int* device, int flag);
    int startPollingDevices(int flag, int changeQueueLimit);
    int waitForDeviceNews(int seen, int timeoutMs);
    int wakeDeviceNewsWaiters();
    int abandonFullReports();

    // What local runs use.
    int level() const { return level_; }
    // The manager that serves device I/O at this level (1 to 3); null at any other.
    HidIOMgr* ioManager();
    // The item model of levels 2 and 3; null at any other level.
    VormelDevices* itemManager();
    // The text manager of level 2; null at any other level.
    VormelText* textManager();
    // Starts polling once per open at levels 2 and 3: 0, -200 no memory,
    // -100 failed, -400 another level. In a shared-mode owner it also sets
    // the mailbox's ready byte, which the calls that need a polling item
    // model wait for before they forward.
    int startPollingLocally(int changeQueueLimit);

    // State, for tests and the server.
    int clientNumber() const { return clientNumber_; }
    // What this process's open made it: VORMEL_ROLE_*, or -900 not open.
    int role() const;
    int openCount() const { return openCount_; }
    bool isStandalone() const { return standalone_; }
    bool pollingStarted() const { return pollingStarted_.load(); }
    const LibraryLogFile& logFile() const { return log_; }
    SharedMailbox& mailbox() { return mailbox_; }
    // The owner's server; it runs from the owner's shared open to its close.
    MailboxServer& server() { return server_; }
    // The programs whose requests the owner serves (their news and slots).
    AttachedPrograms& programs() { return programs_; }

    // The common shape of a forwardable export: run locally when standalone
    // or when this process owns the devices and the flag does not force
    // forwarding; else forward by the request's rule (or run locally where
    // the rule says so).
    template <typename R, typename... Args>
    int call(int flag, Args... args);

    // Posts a filled request and waits for its reply; 0, -700, -800 or -1400.
    int forward(MailboxRequest& request, MailboxReply& reply, std::chrono::milliseconds timeout);

private:
    // One of open, close and startPollingDevices at a time. Their messages
    // reach the callback after the hold, so a callback that calls the
    // library back cannot deadlock it.
    class FrameHold {
    public:
        explicit FrameHold(std::mutex& frame) : lock_(frame) {}

    private:
        DebugMessageDeferral deferral_;  // first: delivers after the unlock
        std::lock_guard<std::mutex> lock_;
    };

    // The owner's level, as the block's mode field gives it. While the
    // session this process joined lasts it is this process's own level (an
    // owner is joined only at its own level), so that a call does not read
    // the field, which shares its line with the reply lock that the server
    // takes for every reply: that read would wait for the line each call.
    int ownerLevel() {
        return membership_.session != 0 && mailbox_.currentSession() == membership_.session ? level_
                                                                                          : mailbox_.getMailboxMode();
    }
    // A client whose owner's session is over: looked at without a lock for
    // each call, under the mark's lock for an open.
    bool sessionHasEnded() const {
        return clientNumber_ > 1 && mailbox_.currentSession() != membership_.session;
    }
    bool clientOfEndedSession();
    // A call of a client whose owner has closed, died or been followed by
    // another: -500, told once.
    int ownerHasEnded();
    int openFirst(int level, int standalone, int maxDevices, bool afterEndedOwner);
    void takeOverPanels();
    void tellOwnerChange(const char* text);
    void openManager(int maxDevices);
    void closeManager();  // the level's
    // The manager whose news this process may wait for (standalone or the
    // owner); null elsewhere.
    HidIOMgr* newsManager();
    void resetProcessState();
    int closeShared(bool forced);
    int closeOwner(bool forced);
    int closeClient();

    SharedMailbox mailbox_;  // first: unmapped last
    LazyInstance<HidIOMgr> rawManager_;
    LazyInstance<VormelText> textManager_;
    LazyInstance<VormelDevices> devicesManager_;
    LibraryLogFile log_;
    AttachedPrograms programs_;
    ArrivalOpener arrivalOpener_;  // an owner that took the panels over
    MailboxServer server_{*this};  // stopped before the managers close
    Membership membership_;
    int level_ = 0;
    bool standalone_ = false;
    int clientNumber_ = -1;
    int openCount_ = 0;
    std::mutex frameLock_;  // see FrameHold
    std::mutex pollingStartLock_;  // around the started check and the start
    std::atomic<bool> pollingStarted_{false};
    std::atomic<std::uint16_t> endTold_{0};  // the ended session whose end was told
};

template <typename R, typename... Args>
int VormelLibrary::call(int flag, Args... args) {
    if (standalone_) return R::runLocally(*this, args...);
    if (sessionHasEnded()) return ownerHasEnded();
    int ownerId = mailbox_.getOwnerId();
    if (ownerId < 0 || mailbox_.isOwnerAnswering() != 1) return clientNumber_ > 1 ? ownerHasEnded() : VORMEL_NO_MAILBOX;
    if ((flag & 0xFF) != 1 && ownerId == clientNumber_) return R::runLocally(*this, args...);
    Route route = routeFor(R::kRule, ownerLevel(), mailbox_.isServerReady());
    if (route.refusal != 0) return route.refusal;
    if (!route.forward) return R::runLocally(*this, args...);
    MailboxRequest request;
    MailboxReply reply;
    R::fill(request, args...);
    auto timeout = kForwardTimeout + std::chrono::milliseconds(R::kOptions.deviceWaitMs);
    if (int failure = forward(request, reply, timeout)) return failure;
    return R::receive(reply, args...);
}

}  // namespace axo
