#include "hidlib/library/VormelLibrary.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/device/HidIOMgr.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/text/VormelText.h"
#include "hidcore/base/TextFormat.h"
#include "hidlib/calls/DeviceCalls.h"
#include "hidlib/library/LibraryNotices.h"
#include "hidlib/requests/ServedCaller.h"

#include <algorithm>
#include <mutex>

namespace axo {

namespace {

bool lowByteIsOne(int value) { return (value & 0xFF) == 1; }

// Polling stops first, so that no record is decoded while the devices close.
// The closed devices' changes go too: the next open's devices may take their
// slot numbers.
void closeItemModel(VormelDevices& devices) {
    devices.stopPolling();
    devices.close();
    devices.clearChangeQueue();
}

}  // namespace

VormelLibrary::VormelLibrary(std::string_view mailboxName) {
    // The change queue comes into being before this object, so that it goes
    // only after this object has stopped every thread that could touch it.
    ChangeQueue::process();
    mailbox_.map(kMailboxSize, mailboxName);
}

VormelLibrary::~VormelLibrary() {
    // No forwarded request runs once the managers start closing.
    server_.stop();
    arrivalOpener_.stop();
    // The managers' threads (polling, hot-plug, device readers and writers)
    // end here, while the change queue and the mailbox still exist; the
    // managers themselves go with the members, the mapping last.
    if (HidIOMgr* raw = rawManager_.ifCreated()) raw->close();
    if (VormelDevices* devices = devicesManager_.ifCreated()) closeItemModel(*devices);
    if (VormelText* text = textManager_.ifCreated()) closeItemModel(*text);
    if (!standalone_ && clientNumber_ == 1) mailbox_.release();
    if (!standalone_ && clientNumber_ > 1) mailbox_.detach(membership_);  // or the owner could never close
}

int VormelLibrary::getDebugLevel() const { return axo::getDebugLevel(); }

int VormelLibrary::setDebugLevel(int level) {
    axo::setDebugLevel(level);
    return VORMEL_OK;
}

HidIOMgr* VormelLibrary::ioManager() {
    if (level_ == VORMEL_LEVEL_RAW) return &rawManager_.get();
    return itemManager();
}

VormelDevices* VormelLibrary::itemManager() {
    if (level_ == VORMEL_LEVEL_DEVICES) return &devicesManager_.get();
    return textManager();
}

VormelText* VormelLibrary::textManager() {
    return level_ == VORMEL_LEVEL_TEXT ? &textManager_.get() : nullptr;
}

int VormelLibrary::open(int level, int standalone, int maxDevices) {
    FrameHold hold(frameLock_);
    log_.openIfClosed();
    log_.takeDebugMessages();
    if (clientNumber_ != -1 && !clientOfEndedSession()) {
        ++openCount_;
        return VORMEL_OK;
    }
    const bool afterEndedOwner = clientNumber_ != -1;
    if (afterEndedOwner) {
        // Its owner has gone: it leaves that session (nothing is counted
        // there any more) and opens as a first open does; a failure leaves it
        // a client of the ended session, its count unchanged.
        mailbox_.detach(membership_);
        membership_ = {};
    }
    return openFirst(level, standalone, maxDevices, afterEndedOwner);
}

int VormelLibrary::ownerHasEnded() {
    const std::uint16_t ended = membership_.session;
    if (endTold_.exchange(ended) != ended)
        tellOwnerChange("The program that owned the panels has ended: this program's calls return -500 until it "
                        "opens the library again.");
    return VORMEL_NO_MAILBOX;
}

int VormelLibrary::role() const {
    if (clientNumber_ == -1) return VORMEL_NOT_OPEN;
    if (standalone_) return VORMEL_ROLE_STANDALONE;
    return clientNumber_ == 1 ? VORMEL_ROLE_OWNER : VORMEL_ROLE_CLIENT;
}

bool VormelLibrary::clientOfEndedSession() {
    return !standalone_ && clientNumber_ > 1 && !mailbox_.sessionIsLive(membership_);
}

int VormelLibrary::openFirst(int level, int standalone, int maxDevices, bool afterEndedOwner) {
    level_ = level;
    standalone_ = (standalone & 0xFF) != 0;
    if (!standalone_) {
        if (!mailbox_.isMapped()) return VORMEL_NO_MAILBOX;
        switch (mailbox_.attach(level, membership_)) {
            case Attachment::Client:
                clientNumber_ = membership_.clientNumber;
                ++openCount_;
                // The owner knows this program from its open on; a failure
                // leaves it to be met at its first call.
                call<requests::AttachProgram>(0);
                if (afterEndedOwner)
                    tellOwnerChange("The program that owned the panels has ended: this program joined the one "
                                    "that owns them now. What it had set there (a trim travel time, say) is to be "
                                    "set again.");
                return VORMEL_OK;
            case Attachment::OtherLevel: return VORMEL_OTHER_LEVEL;
            case Attachment::Unusable: return VORMEL_NO_MAILBOX;
            case Attachment::Owner: break;
        }
    }
    clientNumber_ = 1;
    openManager(maxDevices);
    if (afterEndedOwner) takeOverPanels();
    if (!standalone_) server_.start();
    ++openCount_;
    return VORMEL_OK;
}

// Before the server starts: the programs that join meanwhile wait in the
// ring until every panel is open and polled.
void VormelLibrary::takeOverPanels() {
    HidIOMgr* manager = ioManager();
    if (!manager) return;
    const int opened = manager->addAllVormelDevices(1);
    arrivalOpener_.start(*manager);
    const bool polling = itemManager() && startPollingLocally(requests::kForwardedChangeQueueLimit) == VORMEL_OK;
    tellOwnerChange(formatText("The program that owned the panels has ended: this program owns them now (%d "
                               "panels opened%s). What it had set there (a trim travel time, say) is to be set "
                               "again.",
                               std::max(opened, 0), polling ? ", polling started" : "")
                        .c_str());
}

void VormelLibrary::tellOwnerChange(const char* text) {
    noteOwnerChange(text);
    log_.writeLine(text);
}

void VormelLibrary::openManager(int maxDevices) {
    if (HidIOMgr* manager = ioManager()) manager->open(maxDevices);
}

void VormelLibrary::closeManager() {
    arrivalOpener_.stop();
    // The next owner's programs meet it anew.
    if (HidIOMgr* manager = ioManager()) programs_.clear(*manager);
    if (VormelDevices* devices = itemManager())
        closeItemModel(*devices);
    else if (HidIOMgr* manager = ioManager())
        manager->close();
}

void VormelLibrary::resetProcessState() {
    openCount_ = 0;
    clientNumber_ = -1;
    pollingStarted_ = false;
    level_ = 0;
    membership_ = {};
}

int VormelLibrary::close(int force) {
    FrameHold hold(frameLock_);
    if (clientNumber_ == -1 || openCount_ <= 0) return VORMEL_NOT_OPEN;
    if (!standalone_) return closeShared(lowByteIsOne(force));
    if (--openCount_ != 0) return VORMEL_OK;
    closeManager();
    resetProcessState();
    return VORMEL_OK;
}

int VormelLibrary::closeShared(bool forced) {
    --openCount_;
    if (openCount_ != 0 && !forced) return VORMEL_OPENS_REMAIN;
    return clientNumber_ == 1 ? closeOwner(forced) : closeClient();
}

int VormelLibrary::closeOwner(bool forced) {
    int attached = mailbox_.getLiveClientCount();
    if (attached < 0) return VORMEL_NO_MAILBOX;
    if (attached != 1 && !forced) {
        ++openCount_;
        return VORMEL_CLIENTS_ATTACHED;
    }
    server_.stop();  // so that no forwarded request runs while the devices close
    closeManager();
    mailbox_.release();
    resetProcessState();
    return forced && attached != 1 ? VORMEL_OWNER_FORCED : VORMEL_OK;
}

int VormelLibrary::closeClient() {
    // A client of an owner that has closed (or died, or been followed by
    // another owner) only forgets its own state: the block's count belongs
    // to whoever owns it now.
    if (mailbox_.detach(membership_) < 0) return VORMEL_NO_MAILBOX;
    bool othersRemained = openCount_ > 0;
    resetProcessState();
    return othersRemained ? VORMEL_CLIENT_FORCED : VORMEL_OK;
}

int VormelLibrary::startPollingLocally(int changeQueueLimit) {
    VormelDevices* devices = itemManager();
    if (!devices) return VORMEL_WRONG_LEVEL;
    // The owner's own start and a client's forwarded one (on the server
    // thread) may come at once: only one of them may start the item model.
    std::lock_guard lock(pollingStartLock_);
    if (pollingStarted_) return VORMEL_OK;
    // Text mode has a change-queue limit of its own.
    VormelText* text = textManager();
    int started = text ? text->startPolling() : devices->Create(changeQueueLimit);
    if (started == -2) return VORMEL_NO_MEMORY;
    if (started != 0) return VORMEL_FAILED;
    pollingStarted_ = true;
    if (!standalone_ && clientNumber_ == 1) mailbox_.setServerReady(1);
    return VORMEL_OK;
}

int VormelLibrary::forward(MailboxRequest& request, MailboxReply& reply,
                           std::chrono::milliseconds timeout) {
    request.setCaller(thisProcessCaller());  // so that the owner answers this program for itself
    return forwardRequest(mailbox_, request, reply, timeout, membership_.session);
}

}  // namespace axo
