/*
 * Answers the library's device calls in two layers. The VormelLibrary methods pass their
 * arguments, with the flag first, to call<> under a request type, while the functions in namespace
 * local do the work on this process's HidIOMgr. Those local functions also keep library.programs()
 * in step, recording under servedCaller() which slots a caller was given and which removals it has
 * taken. A missing manager becomes an error code instead of a crash, so callers have to test for
 * negative results. Waiting for news, waking the waiters and abandoning full reports bypass call<>
 * and go straight to the manager.
 */
#include "hidlib/calls/DeviceCalls.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "hidcore/device/HidIOMgr.h"
#include "hidcore/device/UnansweredFullReports.h"
#include "hidcore/model/VormelDevices.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidlib/requests/ServedCaller.h"

namespace axo {

namespace {

// Runs the operation on the manager of levels 1 to 3; -400 at any other level.
template <typename Operation>
int onIoManager(VormelLibrary& library, Operation operation) {
    HidIOMgr* manager = library.ioManager();
    return manager ? operation(*manager) : VORMEL_WRONG_LEVEL;
}

// The hot-plug calls serve the item levels (2 and 3) only.
template <typename Operation>
int onItemLevel(VormelLibrary& library, Operation operation) {
    HidIOMgr* manager = library.itemManager();
    return manager ? operation(*manager) : VORMEL_WRONG_LEVEL;
}

// The enumeration requests pass in "result == 0", so any nonzero code from the manager ends up as
// VORMEL_NOTHING_THERE and its exact value is lost.
int foundOrNothing(bool found) { return found ? VORMEL_OK : VORMEL_NOTHING_THERE; }

// T is deduced from both arguments, so the pointer and the value must agree in type. A null
// pointer means the caller does not want that output.
template <typename T>
void setOutput(T* out, T value) {
    if (out) *out = value;
}

}  // namespace

// Without a manager there is no slot to guard and the answer is true; the local functions then
// report the missing manager with their own error code.
bool servedCallerMayUse(VormelLibrary& library, int slot) {
    HidIOMgr* manager = library.ioManager();
    return !manager || library.programs().mayUse(*manager, servedCaller(), slot);
}

// Does nothing when there is no manager. attachProgram uses meetAnew instead of this plain meet.
void meetServedCaller(VormelLibrary& library) {
    if (HidIOMgr* manager = library.ioManager()) library.programs().meet(*manager, servedCaller());
}

namespace local {

// An add teaches its caller the panels of the slots it returns.
int addAllVidDevices(VormelLibrary& library, int vendorId, int productId, int* indices) {
    return onIoManager(library, [&](HidIOMgr& manager) {
        // The callers' arrays have this room: identical devices beyond it stay closed.
        std::array<int, VORMEL_MAX_VID_INSTANCES> scratch{};
        // A null indices still needs a slot list, because the loop below reads the slots back to
        // teach them to the caller. An array that is passed in must hold VORMEL_MAX_VID_INSTANCES
        // entries, since the manager is given a span of that size.
        std::span<int> slots = indices ? std::span<int>(indices, VORMEL_MAX_VID_INSTANCES) : scratch;
        const int added = manager.addAllDevices(vendorId, productId, slots);
        // A negative result skips the loop, and the size test keeps it inside the span should the
        // count be larger than the room. The count itself is returned uncut;
        // VormelLibrary::addAllVidDevices limits it.
        for (int i = 0; i < added && i < static_cast<int>(slots.size()); ++i)
            library.programs().learn(manager, servedCaller(), slots[static_cast<std::size_t>(i)]);
        return added;
    });
}

int addAllVormelDevices(VormelLibrary& library, std::uint8_t requestEnumeration) {
    return onIoManager(library, [&](HidIOMgr& manager) {
        // Any nonzero byte is passed on as 1. This call yields no list of slots, so learnAll takes
        // the place of teaching them one by one.
        const int added = manager.addAllVormelDevices(requestEnumeration != 0 ? 1 : 0);
        library.programs().learnAll(manager, servedCaller());
        return added;
    });
}

int addVidDeviceInstance(VormelLibrary& library, int vendorId, int productId, int instance) {
    return onIoManager(library, [&](HidIOMgr& manager) {
        const int slot = manager.addDevice(vendorId, productId, instance);
        // Slot 0 is a valid slot, so only negative results count as failure; they are returned
        // unchanged and teach nothing.
        if (slot >= 0) library.programs().learn(manager, servedCaller(), slot);
        return slot;
    });
}

// The records in library.programs() are not touched here; checkForDeviceRemoval is where a removal
// is marked as taken.
int removeDevice(VormelLibrary& library, int device) {
    return onIoManager(library, [&](HidIOMgr& manager) { return manager.removeDevice(device); });
}

int getDeviceCount(VormelLibrary& library) {
    return onIoManager(library, [](HidIOMgr& manager) { return manager.getDeviceCount(); });
}

int getPid(VormelLibrary& library, int device) {
    return onIoManager(library, [&](HidIOMgr& manager) { return manager.getPid(device); });
}

int getDeviceSelector(VormelLibrary& library, int device) {
    return onIoManager(library, [&](HidIOMgr& manager) { return manager.getDeviceSelector(device); });
}

// Run for a caller that gets the notice back (notice not null), the notice
// that the report noted goes to it, not to this process's notices.
int getFullReportFromDevice(VormelLibrary& library, int device, CallNotice* notice) {
    HidIOMgr* manager = library.ioManager();
    // Unlike the calls that go through onIoManager, this one answers VORMEL_FAILED for a missing
    // manager too, so its result does not tell that case from a failed report.
    if (!manager) return VORMEL_FAILED;
    if (!notice) return manager->getFullReport(device) == 0 ? VORMEL_OK : VORMEL_FAILED;
    // Has to be constructed before getFullReport runs and still be alive when its text is read
    // below; moving it after the call would miss the notice.
    const UnansweredFullReportCatch caught;
    const int result = manager->getFullReport(device) == 0 ? VORMEL_OK : VORMEL_FAILED;
    notice->text = caught.text();
    return result;
}

int discardInput(VormelLibrary& library, int device) {
    return onIoManager(library, [&](HidIOMgr& manager) { return manager.discardInput(device); });
}

int queueInput(VormelLibrary& library, int device) {
    return onIoManager(library, [&](HidIOMgr& manager) { return manager.queueInput(device); });
}

int discardJoystickInput(VormelLibrary& library, int device) {
    return onIoManager(library,
                       [&](HidIOMgr& manager) { return manager.discardJoystickInput(device); });
}

int queueJoystickInput(VormelLibrary& library, int device) {
    return onIoManager(library,
                       [&](HidIOMgr& manager) { return manager.queueJoystickInput(device); });
}

// VORMEL_NOTHING_THERE means the manager refused the request, while VORMEL_WRONG_LEVEL means there
// was no item-level manager to ask.
int addVidEnumerationRequest(VormelLibrary& library, int vendorId, int productId) {
    return onItemLevel(library, [&](HidIOMgr& manager) {
        return foundOrNothing(manager.addEnumerationRequest(vendorId, productId) == 0);
    });
}

int removeVidEnumerationRequest(VormelLibrary& library, int vendorId, int productId) {
    return onItemLevel(library, [&](HidIOMgr& manager) {
        return foundOrNothing(manager.removeEnumerationRequest(vendorId, productId) == 0);
    });
}

int checkForVidDeviceEnumeration(VormelLibrary& library, int* vendorId, int* productId,
                                 int* instance) {
    return onItemLevel(library, [&](HidIOMgr& manager) {
        // The news is read into locals first, as any of the caller's pointers may be null. When
        // there is no news the outputs stay untouched.
        int vendor = 0, product = 0, number = 0;
        const int caller = servedCaller();
        const int reader = library.programs().newsReader(manager, caller);
        if (!manager.checkForDeviceEnumeration(vendor, product, number, reader)) return VORMEL_NOTHING_THERE;
        // A client may list its slots as soon as it is told: the owner opens
        // the panel now unless it has opened it already (its own add then
        // finds it open).
        if (caller != 0) {
            // Failing to open the panel does not withhold the news: the caller still gets the ids
            // and VORMEL_OK, only no slot is learnt. Caller 0 skips this step and has to add the
            // device itself.
            const int slot = manager.addDevice(vendor, product, number);
            if (slot >= 0) library.programs().learn(manager, caller, slot);
        }
        setOutput(vendorId, vendor);
        setOutput(productId, product);
        setOutput(instance, number);
        return VORMEL_OK;
    });
}

int checkForDeviceRemoval(VormelLibrary& library, int* device) {
    return onItemLevel(library, [&](HidIOMgr& manager) {
        int slot = 0;
        const int caller = servedCaller();
        if (!manager.checkForDeviceRemoval(slot, library.programs().newsReader(manager, caller)))
            return VORMEL_NOTHING_THERE;
        // Must follow a successful check, which is what fills in slot. It runs even when device is
        // null, so the removal counts as taken although the caller did not ask for its number.
        library.programs().removalTaken(manager, caller, slot);
        setOutput(device, slot);
        return VORMEL_OK;
    });
}

int startPollingDevices(VormelLibrary& library, int changeQueueLimit) {
    return library.startPollingLocally(changeQueueLimit);
}

int attachProgram(VormelLibrary& library) {
    return onIoManager(library, [&](HidIOMgr& manager) {
        // The outcome of meetAnew is not examined: with a manager present, attaching reports
        // VORMEL_OK.
        library.programs().meetAnew(manager, servedCaller());
        return VORMEL_OK;
    });
}

}  // namespace local

// The methods without Vid in their name are the Vid forms with the vendor fixed to
// VORMEL_VENDOR_ID.
int VormelLibrary::addAllDevices(int productId, int* indices, int flag) {
    return addAllVidDevices(VORMEL_VENDOR_ID, productId, indices, flag);
}

// An owner's reply is believed only up to the room of the caller's array.
int VormelLibrary::addAllVidDevices(int vendorId, int productId, int* indices, int flag) {
    // Taking the minimum leaves error codes alone: -400 stays -400, while a count above
    // VORMEL_MAX_VID_INSTANCES is cut to it. Callers can therefore loop up to the result without
    // leaving their array.
    return std::min<int>(call<requests::AddAllVidDevices>(flag, vendorId, productId, indices), VORMEL_MAX_VID_INSTANCES);
}

int VormelLibrary::addAllVormelDevices(std::uint8_t requestEnumeration, int flag) {
    return call<requests::AddAllVormelDevices>(flag, requestEnumeration);
}

int VormelLibrary::addDevice(int productId, int flag) {
    return addVidDevice(VORMEL_VENDOR_ID, productId, flag);
}

// Asks for instance 1 under a request type of its own, separate from AddVidDeviceInstance.
int VormelLibrary::addVidDevice(int vendorId, int productId, int flag) {
    return call<requests::AddVidDevice>(flag, vendorId, productId, 1);
}

int VormelLibrary::addDeviceInstance(int productId, int instance, int flag) {
    return addVidDeviceInstance(VORMEL_VENDOR_ID, productId, instance, flag);
}

int VormelLibrary::addVidDeviceInstance(int vendorId, int productId, int instance, int flag) {
    return call<requests::AddVidDeviceInstance>(flag, vendorId, productId, instance);
}

int VormelLibrary::removeDevice(int device, int flag) {
    return call<requests::RemoveDevice>(flag, device);
}

int VormelLibrary::getDeviceCount(int flag) { return call<requests::GetDeviceCount>(flag); }

int VormelLibrary::getPid(int device, int flag) { return call<requests::GetPid>(flag, device); }

int VormelLibrary::getDeviceSelector(int device, int flag) {
    return call<requests::GetDeviceSelector>(flag, device);
}

int VormelLibrary::getFullReportFromDevice(int device, int flag) {
    // The cast gives the null its pointer type; a bare nullptr would be deduced as nullptr_t. A
    // null notice is the value for which local::getFullReportFromDevice sets up no catch.
    return call<requests::GetFullReportFromDevice>(flag, device, static_cast<CallNotice*>(nullptr));
}

int VormelLibrary::discardInput(int device, int flag) {
    return call<requests::DiscardInput>(flag, device);
}

int VormelLibrary::queueInput(int device, int flag) {
    return call<requests::QueueInput>(flag, device);
}

int VormelLibrary::discardJoystickInput(int device, int flag) {
    return call<requests::DiscardJoystickInput>(flag, device);
}

int VormelLibrary::queueJoystickInput(int device, int flag) {
    return call<requests::QueueJoystickInput>(flag, device);
}

int VormelLibrary::addEnumerationRequest(int productId, int flag) {
    return addVidEnumerationRequest(VORMEL_VENDOR_ID, productId, flag);
}

int VormelLibrary::addVidEnumerationRequest(int vendorId, int productId, int flag) {
    return call<requests::AddVidEnumerationRequest>(flag, vendorId, productId);
}

int VormelLibrary::removeEnumerationRequest(int productId, int flag) {
    return removeVidEnumerationRequest(VORMEL_VENDOR_ID, productId, flag);
}

int VormelLibrary::removeVidEnumerationRequest(int vendorId, int productId, int flag) {
    return call<requests::RemoveVidEnumerationRequest>(flag, vendorId, productId);
}

int VormelLibrary::checkForDeviceEnumeration(int* productId, int* instance, int flag) {
    // The product is reported whatever its vendor, so a program that requested several vendors
    // needs the Vid form to tell them apart.
    int vendorId = 0;  // dropped
    return checkForVidDeviceEnumeration(&vendorId, productId, instance, flag);
}

int VormelLibrary::checkForVidDeviceEnumeration(int* vendorId, int* productId, int* instance,
                                                int flag) {
    return call<requests::CheckForVidDeviceEnumeration>(flag, vendorId, productId, instance);
}

int VormelLibrary::checkForDeviceRemoval(int* device, int flag) {
    return call<requests::CheckForDeviceRemoval>(flag, device);
}

int VormelLibrary::startPollingDevices(int flag, int changeQueueLimit) {
    // Taken before the request and kept until its result is ready, so the whole start runs under
    // frameLock_.
    FrameHold hold(frameLock_);
    return call<requests::StartPollingDevices>(flag, changeQueueLimit);
}

// Never forwarded: the news of an owner's devices would have to cross the
// mailbox, so a client is told at once that it cannot wait here. The wait
// holds no lock of the library, so every other call goes on meanwhile.
int VormelLibrary::waitForDeviceNews(int seen, int timeoutMs) {
    HidIOMgr* manager = newsManager();
    if (!manager) return VORMEL_WRONG_LEVEL;
    // The shared pointer keeps the signal alive through the wait, during which the manager itself
    // is not used again.
    const std::shared_ptr<ChangeSignal> news = manager->inputSignal();
    // Keeps the low 31 bits, so a count is never negative and cannot be confused with an error
    // code. Generation 0x80000005 gives 5, and after 0x7FFFFFFF the count starts again at 0.
    const auto countOf = [](std::uint64_t generation) { return static_cast<int>(generation & 0x7FFFFFFF); };
    std::uint64_t generation = news->generation();
    // A negative timeout becomes 0, which makes the call a mere look; a long one is cut to
    // VORMEL_MAX_NEWS_WAIT_MS, so callers wanting to wait longer must call again.
    const int waitMs = std::clamp(timeoutMs, 0, static_cast<int>(VORMEL_MAX_NEWS_WAIT_MS));
    // With seen 5 and a current count of 6 the answer is 6 without waiting; only an equal count
    // waits. The wait is given the very generation compared here, not a fresh reading, so a change
    // arriving in between is not missed.
    if (countOf(generation) == seen && waitMs > 0) {  // a look costs no system call
        generation = news->waitPast(generation, std::chrono::milliseconds(waitMs));
    }
    return countOf(generation);
}

// A move of the count wakes every waiter; one that begins later with the
// count it saw before returns at once.
int VormelLibrary::wakeDeviceNewsWaiters() {
    HidIOMgr* manager = newsManager();
    if (!manager) return VORMEL_WRONG_LEVEL;
    // This moves the count although no device changed, so woken callers should look for news and
    // not assume there is some.
    manager->inputSignal()->notify();
    return VORMEL_OK;
}

// Like the news wake, never forwarded and held by no lock of the library:
// it is called while other threads wait inside the library.
int VormelLibrary::abandonFullReports() {
    HidIOMgr* manager = newsManager();
    if (!manager) return VORMEL_WRONG_LEVEL;
    manager->abandonFullReports();
    return VORMEL_OK;
}

// The condition groups as (standalone_ || clientNumber_ == 1). A library that is not standalone
// and has client number 2 gets null, which its callers turn into VORMEL_WRONG_LEVEL; null also
// results when ioManager() has no manager.
HidIOMgr* VormelLibrary::newsManager() { return standalone_ || clientNumber_ == 1 ? ioManager() : nullptr; }

namespace wire {

// Hands the text to noteUnansweredFullReport, so it joins the notices of the process that runs
// this.
void noteCallNotice(const std::string& text) { noteUnansweredFullReport(text); }

}  // namespace wire

}  // namespace axo
