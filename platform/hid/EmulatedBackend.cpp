/*
 * Runs virtual HID devices inside the process. Opening one makes a socket pair: the handle reads
 * and writes one end, the device keeps the other in a Connection, and the pump thread moves what
 * the handle writes into the device's output queue. Input goes from injectInput straight into the
 * device's ends. Plug state and fail rules live in the Device, which the handle asks before each
 * transfer. Nested locks are taken in the order backend, device, subscribers, event queue; the
 * pump's lock is not held together with any of them.
 */
#include "platform/hid/EmulatedBackend.h"

#include "platform/hid/DevicePath.h"
#include "platform/hid/FdHandle.h"
#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace axo::hid {

namespace {

// clang-format off
constexpr std::uint8_t kFamilyDescriptor[] = {
    0x05, 0x01,                    // Usage Page (Generic Desktop)
    0x09, 0x04,                    // Usage (Joystick)
    0xA1, 0x01,                    // Collection (Application)
    0x85, 0x01,                    //   Report ID (1)
    0x09, 0x30, 0x09, 0x31,        //   Usage (X), Usage (Y)
    0x09, 0x32, 0x09, 0x33,        //   Usage (Z), Usage (Rx)
    0x09, 0x34, 0x09, 0x35,        //   Usage (Ry), Usage (Rz)
    0x09, 0x36, 0x09, 0x37,        //   Usage (Slider), Usage (Dial)
    0x15, 0x00,                    //   Logical Minimum (0)
    0x27, 0xFF, 0xFF, 0x00, 0x00,  //   Logical Maximum (65535)
    0x75, 0x10, 0x95, 0x08,        //   Report Size (16), Report Count (8)
    0x81, 0x02,                    //   Input (Data, Variable, Absolute)
    0x05, 0x09,                    //   Usage Page (Button)
    0x19, 0x01, 0x29, 0x20,        //   Usage Minimum (1), Usage Maximum (32)
    0x25, 0x01,                    //   Logical Maximum (1)
    0x75, 0x01, 0x95, 0x20,        //   Report Size (1), Report Count (32)
    0x81, 0x02,                    //   Input (Data, Variable, Absolute)
    0x75, 0x08, 0x95, 0x14,        //   Report Size (8), Report Count (20)
    0x81, 0x03,                    //   Input (Constant): padding to 40 bytes
    0xC0,                          // End Collection
    0x06, 0x00, 0xFF,              // Usage Page (Vendor 0xFF00)
    0x09, 0x01,                    // Usage (1)
    0xA1, 0x01,                    // Collection (Application)
    0x85, 0x02,                    //   Report ID (2)
    0x09, 0x02,                    //   Usage (2)
    0x15, 0x00, 0x26, 0xFF, 0x00,  //   Logical Minimum (0), Logical Maximum (255)
    0x75, 0x08, 0x95, 0x14,        //   Report Size (8), Report Count (20)
    0x81, 0x02,                    //   Input (Data, Variable, Absolute)
    0x85, 0x03,                    //   Report ID (3)
    0x09, 0x03,                    //   Usage (3)
    0x95, 0x0A,                    //   Report Count (10)
    0x91, 0x02,                    //   Output (Data, Variable, Absolute)
    0xC0,                          // End Collection
};
// clang-format on

constexpr std::chrono::milliseconds kInjectTimeout{2000};
// Size of the one buffer the pump reuses. A packet socket gives up one packet per read, so a
// report must fit in it whole.
constexpr std::size_t kMaxReportBytes = 16384;

// One subscriber's queue of hot-plug events.
class EventQueue {
public:
    void push(const HotplugEvent& event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
        }
        ready_.notify_all();
    }
    // A negative timeout waits without limit. The interrupted flag is never cleared, so after
    // interrupt() the current wait and every later one return empty, even with events still
    // queued.
    std::optional<HotplugEvent> wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        const auto due = [&] { return interrupted_ || !events_.empty(); };
        if (timeout.count() < 0) ready_.wait(lock, due);
        else if (!ready_.wait_for(lock, timeout, due)) return std::nullopt;
        if (interrupted_) return std::nullopt;
        HotplugEvent event = std::move(events_.front());
        events_.pop_front();
        return event;
    }
    void interrupt() {
        {
            std::lock_guard lock(mutex_);
            interrupted_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<HotplugEvent> events_;
    bool interrupted_ = false;
};

// Holds the only lasting reference to its queue, so destroying the source ends the subscription.
class QueueSource final : public HotplugSource {
public:
    explicit QueueSource(std::shared_ptr<EventQueue> queue) : queue_(std::move(queue)) {}
    std::optional<HotplugEvent> wait(std::chrono::milliseconds timeout) override { return queue_->wait(timeout); }
    void interrupt() override { queue_->interrupt(); }

private:
    std::shared_ptr<EventQueue> queue_;
};

// The hot-plug subscribers of one backend; a leaf lock.
class Subscribers {
public:
    std::shared_ptr<EventQueue> subscribe() {
        auto queue = std::make_shared<EventQueue>();
        std::lock_guard lock(mutex_);
        queues_.push_back(queue);
        return queue;
    }
    void publish(HotplugEvent::Kind kind, const std::string& path) {
        std::lock_guard lock(mutex_);
        // Queues whose source is gone are swept out at the next event, so sources need not
        // unsubscribe. A source can still go away after the sweep, hence the check of lock()
        // below.
        std::erase_if(queues_, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : queues_)
            if (auto queue = weak.lock()) queue->push({kind, path});
    }

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<EventQueue>> queues_;
};

// The device's end of one open handle's socket pair. The descriptor stays
// open while anyone holds the connection, so it is never reused under a
// thread that still polls or writes it.
struct Connection {
    FdHandle end;
};

// Fails the system's operations, at once or after some more successes.
struct FailRule {
    bool fail = false;
    int remaining = 0;
    // With fail set and remaining at 2, two successes count it down to 1 and 0 without blocking,
    // and the next operation is blocked. A count of 0 blocks from the first one.
    bool blocks() const { return fail && remaining <= 0; }
    void noteSuccess() {
        if (fail && remaining > 0) --remaining;
    }
};

// Shared by the backend, its handles, the pump and the test, so it lives until the last of them
// lets go. mutex_ guards all of its changing state but openHandles_, which is atomic.
class Device final : public EmulatedDevice {
public:
    Device(std::string path, const EmulatedDeviceSpec& spec, std::shared_ptr<Subscribers> subscribers)
        : path_(std::move(path)), spec_(spec), subscribers_(std::move(subscribers)) {}

    const std::string& path() const override { return path_; }
    const EmulatedDeviceSpec& spec() const override { return spec_; }

    bool injectInput(std::span<const std::uint8_t> report) override {
        std::vector<std::shared_ptr<Connection>> targets;
        {
            std::lock_guard lock(mutex_);
            if (!plugged_) return false;
            // The list is copied so that the writes below, which can wait, run without the lock.
            // The shared pointers keep the descriptors open even if the device is unplugged
            // meanwhile.
            targets = connections_;
        }
        bool delivered = false;
        // The |= has no short circuit, so each handle gets the report even after one has taken it.
        // The time limit applies to each handle in turn: two full queues can hold the caller for 4
        // seconds.
        for (const auto& connection : targets)
            delivered |= connection->end.write(report, kInjectTimeout) == IoStatus::ok;
        return delivered;
    }

    std::optional<std::vector<std::uint8_t>> readOutput(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        if (!outputArrived_.wait_for(lock, timeout, [&] { return !outputs_.empty(); })) return std::nullopt;
        return takeOutput();
    }

    std::optional<std::vector<std::uint8_t>> readOutput(std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        // The wait returns the state of the queue, not of the stop: a report already queued is
        // still handed out after a stop request.
        if (!outputArrived_.wait(lock, stop, [&] { return !outputs_.empty(); })) return std::nullopt;
        return takeOutput();
    }

    std::vector<std::vector<std::uint8_t>> drainOutputs() override {
        std::lock_guard lock(mutex_);
        std::vector<std::vector<std::uint8_t>> all(std::make_move_iterator(outputs_.begin()),
                                                   std::make_move_iterator(outputs_.end()));
        // Moving the reports out leaves empty vectors behind in the deque, which later reads would
        // take for reports.
        outputs_.clear();
        return all;
    }

    void failReads(bool fail, int afterCount) override {
        std::lock_guard lock(mutex_);
        reads_ = {fail, afterCount};
    }
    void failWrites(bool fail, int afterCount) override {
        std::lock_guard lock(mutex_);
        writes_ = {fail, afterCount};
    }
    int refusedWrites() const override {
        std::lock_guard lock(mutex_);
        return refusedWrites_;
    }

    void unplug() override { takeOut(false); }
    void remove() { takeOut(true); }

    void plug() override {
        std::lock_guard lock(mutex_);
        // Plugging in a present or removed device sends no event. Handles from before an
        // unplugging stay dead, as their connections were shut down and dropped; the device must
        // be opened again.
        if (plugged_ || removed_) return;
        plugged_ = true;
        subscribers_->publish(HotplugEvent::Kind::arrival, path_);
    }

    bool isPlugged() const override {
        std::lock_guard lock(mutex_);
        return plugged_;
    }
    bool isOpen() const override { return openHandles_.load() > 0; }

    // The system's side.

    // A new socket pair for one handle: the device keeps one end and returns
    // the other; null when unplugged.
    std::shared_ptr<Connection> connect(FdHandle& systemEnd, std::string& error) {
        int fds[2];
        // SOCK_SEQPACKET keeps each report a packet of its own, so two writes never run together
        // in one read.
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
            error = "cannot create the socket pair of " + path_;
            return nullptr;
        }
        // Both descriptors get an owner before any later return, so neither leaks when the device
        // turns out to be unplugged.
        auto connection = std::make_shared<Connection>(Connection{FdHandle(fds[0])});
        systemEnd = FdHandle(fds[1]);
        // The plug state is checked and the connection listed under one lock. Otherwise an
        // unplugging in between would miss this connection, and its handle would never see the end
        // of the stream.
        std::lock_guard lock(mutex_);
        if (!plugged_) {
            error = "HID device not present: " + path_;
            systemEnd.close();
            return nullptr;
        }
        connections_.push_back(connection);
        return connection;
    }

    // Does nothing when the connection is no longer listed, as after an unplugging, which has
    // already cleared the list.
    void dropConnection(const std::shared_ptr<Connection>& connection) {
        std::lock_guard lock(mutex_);
        std::erase(connections_, connection);
    }

    // Runs on the pump thread. The queue has no limit, so reports pile up until the test reads or
    // drains them.
    void pushOutput(std::vector<std::uint8_t> report) {
        {
            std::lock_guard lock(mutex_);
            outputs_.push_back(std::move(report));
        }
        outputArrived_.notify_all();
    }

    // Whether the next read or write may go ahead; after a success the
    // handle calls noteSuccess for the same direction.
    bool mayTransfer(bool write) {
        std::lock_guard lock(mutex_);
        const bool may = plugged_ && !(write ? writes_ : reads_).blocks();
        // Counts writes refused by a rule as well as those to an unplugged device; refused reads
        // are not counted.
        if (!may && write) ++refusedWrites_;
        return may;
    }
    void noteSuccess(bool write) {
        std::lock_guard lock(mutex_);
        (write ? writes_ : reads_).noteSuccess();
    }

    void handleOpened() { ++openHandles_; }
    void handleClosed() { --openHandles_; }

private:
    // The caller holds mutex_ and has seen that outputs_ is not empty; front() on an empty deque
    // is undefined.
    std::vector<std::uint8_t> takeOutput() {
        std::vector<std::uint8_t> report = std::move(outputs_.front());
        outputs_.pop_front();
        return report;
    }

    // Shutting the device's ends down makes the handles' reads see the end
    // of the stream and their writes fail; the output pump then lets go of them.
    void takeOut(bool forGood) {
        std::lock_guard lock(mutex_);
        // Marked before the plugged check, so that a device which is already unplugged can also be
        // removed for good. It then sends no second removal event.
        if (forGood) removed_ = true;
        if (!plugged_) return;
        plugged_ = false;
        // shutdown() ends the traffic but leaves the descriptor open, because the pump or
        // injectInput may be using it at this moment. It closes when the last shared pointer goes.
        for (const auto& connection : connections_) ::shutdown(connection->end.fd(), SHUT_RDWR);
        connections_.clear();
        // Sent while mutex_ is held, as the arrival in plug() is, so the events of unplugging and
        // plugging reach the queues in the order of the state changes.
        subscribers_->publish(HotplugEvent::Kind::removal, path_);
    }

    const std::string path_;
    const EmulatedDeviceSpec spec_;
    const std::shared_ptr<Subscribers> subscribers_;
    mutable std::mutex mutex_;
    std::condition_variable_any outputArrived_;
    bool plugged_ = true;
    bool removed_ = false;
    FailRule reads_;
    FailRule writes_;
    int refusedWrites_ = 0;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::deque<std::vector<std::uint8_t>> outputs_;
    std::atomic<int> openHandles_{0};
};

// Gates every read and write on the device's plug state and fail rules.
class EmulatedHandle final : public FdHidHandle {
public:
    // The base class is built before device_, so device is still set when its spec is read and is
    // moved from only afterwards.
    EmulatedHandle(std::shared_ptr<Device> device, FdHandle end)
        : FdHidHandle(std::move(end), attributesOf(device->spec()), capabilitiesOf(device->spec())),
          device_(std::move(device)) {
        device_->handleOpened();
    }
    ~EmulatedHandle() override {
        // The descriptor closes before the count drops, so once isOpen() turns false this handle's
        // end is closed already.
        closeDescriptor();
        device_->handleClosed();
    }

    ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        // The gate's lock is released before the read starts, so a waiting read does not hold up
        // the device. A fail rule set during the wait applies from the next read on.
        if (!device_->mayTransfer(false)) return {IoStatus::error, 0};
        const ReadResult result = FdHidHandle::read(buffer, timeout);
        // Only a completed transfer uses up the rule's count; a time-out or an error leaves it as
        // it was.
        if (result.status == IoStatus::ok) device_->noteSuccess(false);
        return result;
    }

    IoStatus write(std::span<const std::uint8_t> report) override {
        if (!device_->mayTransfer(true)) return IoStatus::error;
        const IoStatus status = FdHidHandle::write(report);
        if (status == IoStatus::ok) device_->noteSuccess(true);
        return status;
    }

private:
    static Attributes attributesOf(const EmulatedDeviceSpec& spec) {
        return {spec.vendorId, spec.productId, spec.versionNumber};
    }
    // Empty means unreadable, which differs from a spec that gives no capabilities: that one gets
    // the family's.
    static std::optional<Capabilities> capabilitiesOf(const EmulatedDeviceSpec& spec) {
        if (!spec.capabilitiesReadable) return std::nullopt;
        return spec.capabilities.value_or(familyCapabilities());
    }

    std::shared_ptr<Device> device_;
};

// One thread that takes the output reports off every connection, so that a
// test that never reads them cannot stall the system's writes.
class OutputPump {
public:
    // The eventfd gets the thread out of a poll that has no time-out. Should creating it fail, the
    // constructor throws before a thread exists that would need joining.
    OutputPump() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (!wake_.isOpen()) throw std::runtime_error("emulated HID: cannot create an eventfd");
        thread_ = std::thread([this] { run(); });
    }
    ~OutputPump() {
        // The flag must be set before the wake. In the other order the thread could use up the
        // wake, find the flag still false and go back to poll, and join() would never return.
        stopping_ = true;
        wake();
        thread_.join();
    }

    void watch(std::shared_ptr<Device> device, std::shared_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            // Listed before the wake for the same reason: the pass that the wake starts must find
            // the new connection in its snapshot.
            watched_.push_back({std::move(device), std::move(connection)});
        }
        wake();
    }

private:
    struct Watched {
        std::shared_ptr<Device> device;
        std::shared_ptr<Connection> connection;
    };

    void wake() {
        const std::uint64_t one = 1;
        // The eventfd adds up what is written, so several wakes before the next pass end in a
        // single one. The result can be ignored: a write fails for a full counter only when a wake
        // is already pending.
        [[maybe_unused]] ssize_t n = ::write(wake_.fd(), &one, sizeof one);
    }

    void run() {
        std::vector<std::uint8_t> buffer(kMaxReportBytes);
        while (!stopping_) {
            std::vector<Watched> snapshot;
            {
                std::lock_guard lock(mutex_);
                // Polling works on a copy, so watch() can add connections meanwhile. The copy also
                // holds the connections, which keeps each polled descriptor number from being
                // closed and reused during the pass.
                snapshot = watched_;
            }
            std::vector<pollfd> fds{{wake_.fd(), POLLIN, 0}};
            for (const auto& w : snapshot) fds.push_back({w.connection->end.fd(), POLLIN, 0});
            // A failed poll, for example one interrupted by a signal, leaves revents without
            // meaning, so the pass starts over.
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) {
                std::uint64_t count;
                // Reading sets the counter back to zero; otherwise each later poll would return at
                // once and the loop would spin.
                [[maybe_unused]] ssize_t n = ::read(wake_.fd(), &count, sizeof count);
            }
            // fds[0] is the eventfd, so snapshot[i] belongs to fds[i + 1]. Any event is served,
            // hang-ups and errors included, as the read then tells what happened.
            for (std::size_t i = 0; i < snapshot.size(); ++i)
                if (fds[i + 1].revents) serve(snapshot[i], buffer);
        }
    }

    void serve(const Watched& w, std::vector<std::uint8_t>& buffer) {
        // poll has reported the descriptor, so no waiting is needed, and a zero time-out keeps one
        // connection from holding up the others. A status other than ok or error leaves the
        // connection watched.
        const ReadResult result = w.connection->end.read(buffer, std::chrono::milliseconds(0));
        if (result.status == IoStatus::ok) {
            w.device->pushOutput({buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.bytes)});
        } else if (result.status == IoStatus::error) {  // the handle closed or the device was unplugged
            // The device's lock is taken and released inside this call, before the pump's own is
            // taken, so the two never nest. Without the removal below, a closed connection would
            // make every poll return at once.
            w.device->dropConnection(w.connection);
            std::lock_guard lock(mutex_);
            std::erase_if(watched_, [&](const Watched& x) { return x.connection == w.connection; });
        }
    }

    FdHandle wake_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Watched> watched_;
    // Started in the constructor's body, when the members that run() uses are already built.
    std::thread thread_;
};

}  // namespace

std::span<const std::uint8_t> familyReportDescriptor() { return kFamilyDescriptor; }

// Parsed once, at the first call, and shared from then on; the initialisation of a local static is
// thread-safe. A descriptor that does not parse throws, and the next call tries again.
const Capabilities& familyCapabilities() {
    static const Capabilities caps = [] {
        DescriptorParse parse = parseReportDescriptor(kFamilyDescriptor);
        if (!parse.capabilities) throw std::logic_error("the family report descriptor: " + parse.error);
        return *parse.capabilities;
    }();
    return caps;
}

struct EmulatedBackend::State {
    std::mutex mutex;  // guards devices and nextNumber; taken before a device's own lock
    std::vector<std::shared_ptr<Device>> devices;
    int nextNumber = 1;
    std::shared_ptr<Subscribers> subscribers = std::make_shared<Subscribers>();
    // Declared last, so it is destroyed first: the thread is joined while the other members still
    // exist.
    OutputPump pump;

    // Paths match in any case. The shared pointer keeps the device alive for the caller even if it
    // is removed right after the lock is released.
    std::shared_ptr<Device> find(const std::string& path) {
        std::lock_guard lock(mutex);
        for (const auto& device : devices)
            if (equalsNoCase(device->path(), path)) return device;
        return nullptr;
    }
};

EmulatedBackend::EmulatedBackend() : state_(std::make_shared<State>()) {}

EmulatedBackend::~EmulatedBackend() = default;

std::shared_ptr<EmulatedDevice> EmulatedBackend::addDevice(const EmulatedDeviceSpec& spec) {
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(state_->mutex);
        // The number goes up with each device and is not given back on removal, so two devices
        // with the same ids still differ: the first two begin with "emulated:hid1?" and
        // "emulated:hid2?".
        const std::string path = "emulated:hid" + std::to_string(state_->nextNumber++) + "?" +
                                 vidPidText(spec.vendorId, spec.productId);
        device = std::make_shared<Device>(path, spec, state_->subscribers);
        state_->devices.push_back(device);
    }
    // Sent after the device is listed and the lock released, so a subscriber that reacts at once
    // can already enumerate and open it.
    state_->subscribers->publish(HotplugEvent::Kind::arrival, device->path());
    return device;
}

void EmulatedBackend::removeDevice(const std::shared_ptr<EmulatedDevice>& device) {
    std::shared_ptr<Device> ours;
    {
        std::lock_guard lock(state_->mutex);
        // Compares the objects, not the paths. A null pointer, a device of another backend or one
        // removed before is not found, and the call does nothing.
        auto it = std::find(state_->devices.begin(), state_->devices.end(), device);
        if (it == state_->devices.end()) return;
        ours = *it;
        state_->devices.erase(it);
    }
    // Taken off the list first, so by the time the removal event goes out the device can no longer
    // be found or opened.
    ours->remove();
}

std::vector<DeviceInfo> EmulatedBackend::enumerate() {
    std::lock_guard lock(state_->mutex);
    std::vector<DeviceInfo> present;
    for (const auto& device : state_->devices)
        if (device->isPlugged())
            present.push_back({device->path(), device->spec().vendorId, device->spec().productId});
    return present;
}

OpenResult EmulatedBackend::open(const std::string& path) {
    std::shared_ptr<Device> device = state_->find(path);
    // The third value is true when the device is absent, which sets this case apart from a device
    // that is there but refuses to open.
    if (!device) return {nullptr, "HID device not present: " + path, true};
    // Tested before the plug state, so a device with an openError reports that error even while
    // unplugged.
    if (!device->spec().openError.empty()) return {nullptr, device->spec().openError};
    FdHandle systemEnd;
    std::string error;
    std::shared_ptr<Connection> connection = device->connect(systemEnd, error);
    // connect() fails for an unplugged device or for want of a socket pair; the plug state, asked
    // again here, tells which.
    if (!connection) return {nullptr, error, !device->isPlugged()};
    // Watched before the caller gets the handle, so its first write already has a reader. If the
    // device is unplugged in between, the pump finds the stream ended and drops the connection.
    state_->pump.watch(device, connection);
    return {std::make_unique<EmulatedHandle>(device, std::move(systemEnd)), {}};
}

// The queue is subscribed before the source is returned and starts empty; devices already present
// are not announced and have to come from enumerate().
std::unique_ptr<HotplugSource> EmulatedBackend::hotplug() {
    return std::make_unique<QueueSource>(state_->subscribers->subscribe());
}

}  // namespace axo::hid
