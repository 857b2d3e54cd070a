// The exported functions of libVormel.so: thin wrappers over the process's
// one library state. Nothing else leaves the shared object: it is compiled
// with hidden visibility and links its static libraries with their symbols
// kept inside.
#include "democockpit/DemoCockpit.h"
#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/library/LibraryNotices.h"
#include "hidlib/library/VersionInfo.h"
#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidlib/export/ExportCall.h"

namespace axo::exports {

// Both objects are function-local statics, so they are built once, on the first call, even if
// several threads arrive together. Every later call returns the same state.
VormelLibrary& library() {
    // With AXO_HID=emulated the library's clients see the demo cockpit; it
    // is unplugged after the state has closed its devices.
    static const std::unique_ptr<demo::DemoCockpit> demoCockpit = demo::plugInDemoCockpit();
    // Must stay below demoCockpit: statics are destroyed in reverse order of construction, so the
    // state goes first and the cockpit outlives it. The mailbox name is read only here, once per
    // process.
    static VormelLibrary state(processMailboxName());
    return state;
}

}  // namespace axo::exports

namespace {

using axo::exports::guarded;
using axo::exports::library;

// Load-time work: the state (and with it the mailbox mapping) exists before
// the first call. It is destroyed when the library is unloaded or the
// process ends.
[[gnu::constructor]] void loadLibrary() { library(); }

}  // namespace

extern "C" {

// The lambda may capture by reference because guarded runs it before returning, while the
// parameters still live.
int OpenVormel(int level, int standalone, int maxDevices) noexcept {
    return guarded([&] { return library().open(level, standalone, maxDevices); });
}

// Closes the state but does not destroy it; the object that library() returns stays in place until
// unload.
int CloseVormel(int force) noexcept {
    return guarded([&] { return library().close(force); });
}

// Called without guarded, as are the two debug level functions below: an exception here would end
// the process instead of becoming VORMEL_FAILED, so role() must not throw.
int GetVormelRole() noexcept { return library().role(); }

int GetAXODebugLevel() noexcept { return library().getDebugLevel(); }

int SetAXODebugLevel(int level) noexcept { return library().setDebugLevel(level); }

int SetVormelLogfileName(const char* name) noexcept {
    return guarded([&] { return library().setLogfileName(name); });
}

int GetVormelVersion() noexcept {
    // The file this function was loaded from, wherever the process runs.
    return guarded([] {
        // The function's own address serves as the key: it lies inside the loaded shared object,
        // so it leads to that file and not to the host program.
        return static_cast<int>(
            axo::leastSignificantVersionOf(reinterpret_cast<const void*>(&GetVormelVersion)));
    });
}

int AddAllDevices(int productId, int* indices, int flag) noexcept {
    return guarded([&] { return library().addAllDevices(productId, indices, flag); });
}

int AddAllVidDevices(int vendorId, int productId, int* indices, int flag) noexcept {
    return guarded([&] { return library().addAllVidDevices(vendorId, productId, indices, flag); });
}

int AddAllVormelDevices(unsigned char requestEnumeration, int flag) noexcept {
    return guarded([&] { return library().addAllVormelDevices(requestEnumeration, flag); });
}

// The result is the slot the device was opened into, so 0 is a valid index and not just a success
// code. A freed slot can be given to a different panel later.
int AddDevice(int productId, int flag) noexcept {
    return guarded([&] { return library().addDevice(productId, flag); });
}

// C has no overloads, so the variants with a vendor id need names of their own.
int AddVidDevice(int vendorId, int productId, int flag) noexcept {
    return guarded([&] { return library().addVidDevice(vendorId, productId, flag); });
}

// Instances tell identical panels apart: with three 0xD001 panels in slots 0 to 2, instance 1 is
// the one in slot 0.
int AddDeviceInstance(int productId, int instance, int flag) noexcept {
    return guarded([&] { return library().addDeviceInstance(productId, instance, flag); });
}

int AddVidDeviceInstance(int vendorId, int productId, int instance, int flag) noexcept {
    return guarded(
        [&] { return library().addVidDeviceInstance(vendorId, productId, instance, flag); });
}

int RemoveDevice(int device, int flag) noexcept {
    return guarded([&] { return library().removeDevice(device, flag); });
}

// Counts open devices and is no upper bound for indices: when slot 3 of six empties, the count is
// 5 but slot 5 is still in use.
int GetDeviceCount(int flag) noexcept {
    return guarded([&] { return library().getDeviceCount(flag); });
}

// A positive result means that the slot holds a panel, so callers can list panels by trying each
// slot.
int GetPid(int device, int flag) noexcept {
    return guarded([&] { return library().getPid(device, flag); });
}

int GetDeviceSelector(int device, int flag) noexcept {
    return guarded([&] { return library().getDeviceSelector(device, flag); });
}

// VORMEL_OK does not prove that a report came: a silent panel also gives it once the wait is over,
// and a notice tells the difference.
int GetFullReportFromDevice(int device, int flag) noexcept {
    return guarded([&] { return library().getFullReportFromDevice(device, flag); });
}

int DiscardInput(int device, int flag) noexcept {
    return guarded([&] { return library().discardInput(device, flag); });
}

int QueueInput(int device, int flag) noexcept {
    return guarded([&] { return library().queueInput(device, flag); });
}

int DiscardJoystickInput(int device, int flag) noexcept {
    return guarded([&] { return library().discardJoystickInput(device, flag); });
}

int QueueJoystickInput(int device, int flag) noexcept {
    return guarded([&] { return library().queueJoystickInput(device, flag); });
}

int AddEnumerationRequest(int productId, int flag) noexcept {
    return guarded([&] { return library().addEnumerationRequest(productId, flag); });
}

int AddVidEnumerationRequest(int vendorId, int productId, int flag) noexcept {
    return guarded([&] { return library().addVidEnumerationRequest(vendorId, productId, flag); });
}

int RemoveEnumerationRequest(int productId, int flag) noexcept {
    return guarded([&] { return library().removeEnumerationRequest(productId, flag); });
}

int RemoveVidEnumerationRequest(int vendorId, int productId, int flag) noexcept {
    return guarded([&] { return library().removeVidEnumerationRequest(vendorId, productId, flag); });
}

// Hands out one arrival per call, so callers repeat it until the result is no longer VORMEL_OK.
int CheckForDeviceEnumeration(int* productId, int* instance, int flag) noexcept {
    return guarded([&] { return library().checkForDeviceEnumeration(productId, instance, flag); });
}

int CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance, int flag) noexcept {
    return guarded(
        [&] { return library().checkForVidDeviceEnumeration(vendorId, productId, instance, flag); });
}

// Takes one removal per call and writes its slot to device; VORMEL_NOTHING_THERE means none is
// queued.
int CheckForDeviceRemoval(int* device, int flag) noexcept {
    return guarded([&] { return library().checkForDeviceRemoval(device, flag); });
}

// The flag comes first here, unlike in the other exports that take one.
int StartPollingDevices(int flag, int changeQueueLimit) noexcept {
    return guarded([&] { return library().startPollingDevices(flag, changeQueueLimit); });
}

int WaitForDeviceNews(int seen, int timeoutMs) noexcept {
    return guarded([&] { return library().waitForDeviceNews(seen, timeoutMs); });
}

int WakeDeviceNewsWaiters(void) noexcept {
    return guarded([] { return library().wakeDeviceNewsWaiters(); });
}

int AbandonFullReports(void) noexcept {
    return guarded([] { return library().abandonFullReports(); });
}

// One reader serves the whole process, so a notice taken by one thread is gone for the others. It
// is separate from the library state. A positive result means that a notice was taken and kind is
// set; callers drain by repeating until it is not.
int TakeVormelNotice(int* kind, char* text, int size) noexcept {
    static axo::LibraryNotices notices;
    return guarded([&] { return notices.take(kind, text, size); });
}

}  // extern "C"
