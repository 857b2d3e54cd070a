/*
 * Tests the hot-plug listener from the parsing of device paths to the end of its thread. Emulated
 * panels raise the events, the listener's thread calls the static callbacks, and these store what
 * they were given in the current Notifications object, on which the test waits. Two replacement
 * layers cover what panels cannot show: one records the timeout the listener sleeps with, the
 * other offers no event source at all. A replacement layer has to be installed before start,
 * because start is what asks the backend for its source.
 */
#include "hidcore/device/LayerHidEnumerationMgr.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hidcore/device/HidDevice.h"
#include "testing/EmulatedPanel.h"

namespace axo {
namespace {

using namespace std::chrono_literals;

TEST(LayerHidDevicePathTest, Parsing) {
    const std::string longPrefix(250, 'x');
    // Results 0, 2 and 3 are parsed, no vendor id and no product id. What was read before a
    // failure stays: "VID_0689 only" fails with 3 but keeps the vendor 0x0689. A key without
    // digits counts as found, with the number 0.
    struct Case {
        std::string path;
        int result;
        int vendor, product;
        std::string stored;
    } cases[] = {
        {"emulated:hid1?VID_0689&PID_D000", 0, 0x0689, 0xD000, "EMULATED:HID1?VID_0689&PID_D000"},
        {"/dev/hidraw3?vid_0689&pid_c20a", 0, 0x0689, 0xC20A, "/DEV/HIDRAW3?VID_0689&PID_C20A"},
        {"PID_D001&VID_0689", 0, 0x0689, 0xD001, "PID_D001&VID_0689"},
        {"VID_0689&PID_D00Z", 0, 0x0689, 0xD00, "VID_0689&PID_D00Z"},   // up to the first non-digit
        {"VID_&PID_1", 0, 0, 1, "VID_&PID_1"},
        {"VID_FFFFFFFFFFFF&PID_1", 0, 0x7FFFFFFF, 1, "VID_FFFFFFFFFFFF&PID_1"},  // saturates
        {"no ids here", 2, 0, 0, "NO IDS HERE"},
        {"VID_0689 only", 3, 0x0689, 0, "VID_0689 ONLY"},
        // Kept whole, however long.
        {longPrefix + "VID_0689&PID_D000", 0, 0x0689, 0xD000, std::string(250, 'X') + "VID_0689&PID_D000"},
    };
    // A made-up address is enough, as the owner is only stored and compared, never dereferenced.
    HidIOMgr* owner = reinterpret_cast<HidIOMgr*>(0x1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LayerHidDevicePath path;
        EXPECT_EQ(path.parse(c.path, owner), c.result);
        EXPECT_EQ(path.getPath(), c.stored);
        EXPECT_EQ(path.getVendorId(), c.vendor);
        EXPECT_EQ(path.getProductId(), c.product);
        // The owner is set as the last step of a successful parse, so a failed one leaves it null.
        EXPECT_EQ(path.getOwner(), c.result == 0 ? owner : nullptr);
    }
}

// What the callbacks were given, for one test at a time.
struct Notifications {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> arrivals, removals;
    std::vector<int> productIds;

    // The callbacks are plain functions that receive nothing but the path, so they find the
    // running test's object through this pointer.
    static Notifications* current;
    static void arrival(const HidDevicePath& path) { current->add(current->arrivals, path); }
    static void removal(const HidDevicePath& path) { current->add(current->removals, path); }
    // Runs on the listener's thread while the test waits on its own, hence the lock. The path
    // object lives only for the one event, so its text is copied.
    void add(std::vector<std::string>& list, const HidDevicePath& path) {
        std::lock_guard lock(mutex);
        list.push_back(path.getPath());
        productIds.push_back(path.getProductId());
        changed.notify_all();
    }
    // Waits for at least these counts and gives false after ten seconds, so a lost event fails the
    // test instead of hanging it.
    bool waitFor(std::size_t arrivalCount, std::size_t removalCount) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s,
                                [&] { return arrivals.size() >= arrivalCount && removals.size() >= removalCount; });
    }
};
Notifications* Notifications::current = nullptr;

class LayerHidEnumerationMgrTest : public ::testing::Test {
protected:
    // Set before a test can start the listener, so no callback meets the null pointer or an
    // earlier test's object.
    LayerHidEnumerationMgrTest() { Notifications::current = &notifications; }
    Notifications notifications;
    testing::EmulatedPanels panels;
    AXOEvent closed;
    // Members are destroyed in reverse order: declared last, the listener ends its thread while
    // the notifications and the close event it uses still exist.
    LayerHidEnumerationMgr listener;  // stops first
};

TEST_F(LayerHidEnumerationMgrTest, AMissingCallbackStartsNothing) {
    // Both callbacks are checked before a source or a thread is made, so one missing is enough to
    // refuse.
    EXPECT_EQ(listener.start(nullptr, Notifications::arrival, nullptr, nullptr), HidEnumerationMgr::kCallbackMissing);
    EXPECT_EQ(listener.start(nullptr, nullptr, Notifications::removal, nullptr), HidEnumerationMgr::kCallbackMissing);
    EXPECT_EQ(listener.stop(), 0);  // no thread was held
}

TEST_F(LayerHidEnumerationMgrTest, StoppingAnIdleListenerReturnsAndSetsTheCloseEvent) {
    closed.init(0);
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, &closed),
              HidEnumerationMgr::kStarted);
    EXPECT_NE(listener.stop(), 0);
    // A wait of 0 does not block: the event must already be set when stop returns.
    EXPECT_EQ(closed.wait(0), AXOEvent::kSignalled);
    // The thread is gone by now, so a second stop finds nothing to end and returns 0.
    EXPECT_EQ(listener.stop(), 0);
}

TEST_F(LayerHidEnumerationMgrTest, ArrivalsAndRemovalsReachTheCallbacksUpperCased) {
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, nullptr),
              HidEnumerationMgr::kStarted);
    testing::EmulatedPanel& panel = panels.add(0xD00A);
    // The arrival has to be in before the unplugging, so that the two events are seen one at a
    // time.
    ASSERT_TRUE(notifications.waitFor(1, 0));
    panel.unplug();
    ASSERT_TRUE(notifications.waitFor(1, 1));
    // Ends the thread before the lists are read below without the lock.
    listener.stop();
    const std::string expected = upperCased(panel.path());
    EXPECT_EQ(notifications.arrivals, std::vector<std::string>{expected});
    EXPECT_EQ(notifications.removals, std::vector<std::string>{expected});
    // One list serves both callbacks: the first entry is from the arrival, the second from the
    // removal.
    EXPECT_EQ(notifications.productIds, (std::vector<int>{0xD00A, 0xD00A}));
}

// The emulated layer, whose event sources tell the test how long each wait
// may last and when one has begun.
class WatchedWaitsBackend : public hid::Backend {
public:
    explicit WatchedWaitsBackend(std::shared_ptr<hid::Backend> inner) : inner_(std::move(inner)) {}
    std::vector<hid::DeviceInfo> enumerate() override { return inner_->enumerate(); }
    hid::OpenResult open(const std::string& path) override { return inner_->open(path); }
    std::unique_ptr<hid::HotplugSource> hotplug() override {
        // The source refers back to this backend, which therefore has to outlive it.
        return std::make_unique<Source>(*this, inner_->hotplug());
    }

    // The timeout of the first wait begun, once one has.
    std::optional<std::chrono::milliseconds> awaitFirstWait() {
        std::unique_lock lock(mutex_);
        // The result is not needed: after 20 seconds without a wait the optional is still empty,
        // and the caller checks that.
        waitBegun_.wait_for(lock, 20s, [&] { return firstTimeout_.has_value(); });
        return firstTimeout_;
    }

private:
    class Source : public hid::HotplugSource {
    public:
        Source(WatchedWaitsBackend& layer, std::unique_ptr<hid::HotplugSource> inner)
            : layer_(layer), inner_(std::move(inner)) {}
        std::optional<hid::HotplugEvent> wait(std::chrono::milliseconds timeout) override {
            // Noted before the inner wait begins, since a wait without a limit returns only on an
            // event or an interruption.
            layer_.noteWait(timeout);
            return inner_->wait(timeout);
        }
        void interrupt() override { inner_->interrupt(); }

    private:
        WatchedWaitsBackend& layer_;
        std::unique_ptr<hid::HotplugSource> inner_;
    };
    void noteWait(std::chrono::milliseconds timeout) {
        std::lock_guard lock(mutex_);
        // Later waits do not overwrite the first timeout, the one the test asks for.
        if (!firstTimeout_) firstTimeout_ = timeout;
        waitBegun_.notify_all();
    }

    std::shared_ptr<hid::Backend> inner_;
    std::mutex mutex_;
    std::condition_variable waitBegun_;
    std::optional<std::chrono::milliseconds> firstTimeout_;
};

// An idle listener sleeps without a timeout, so only the stop can end its
// wait: a stop that did not interrupt it would never return.
TEST_F(LayerHidEnumerationMgrTest, AnIdleListenerSleepsWithoutATimeoutUntilItsStopWakesIt) {
    auto layer = std::make_shared<WatchedWaitsBackend>(hid::sharedBackend());
    hid::installBackend(layer);
    closed.init(0);
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, &closed), 0);
    const std::optional<std::chrono::milliseconds> timeout = layer->awaitFirstWait();
    ASSERT_TRUE(timeout.has_value());
    // A negative timeout stands for no limit; the listener passes -1 ms.
    EXPECT_LT(timeout->count(), 0) << "the listener wakes every " << timeout->count() << " ms";
    // The stop runs on a thread of its own so that the test can time it and report one that hangs.
    auto stopping = std::async(std::launch::async, [&] { return listener.stop(); });
    ASSERT_EQ(stopping.wait_for(20s), std::future_status::ready) << "the stop did not wake the listener";
    EXPECT_NE(stopping.get(), 0);
    EXPECT_EQ(closed.wait(0), AXOEvent::kSignalled);
}

// A layer without events (hidraw without udev): the listener waits for its
// stop alone, and the stop ends that wait.
TEST_F(LayerHidEnumerationMgrTest, AListenerOnALayerWithoutEventsEndsAtItsStop) {
    struct SilentLayer : hid::Backend {
        std::vector<hid::DeviceInfo> enumerate() override { return {}; }
        hid::OpenResult open(const std::string&) override { return {nullptr, "no devices here"}; }
        // Without a source the listener skips the event loop's wait and sleeps on its stop event
        // instead, so here the stop event alone must wake it.
        std::unique_ptr<hid::HotplugSource> hotplug() override { return nullptr; }
    };
    hid::installBackend(std::make_shared<SilentLayer>());
    closed.init(0);
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, &closed), 0);
    auto stopping = std::async(std::launch::async, [&] { return listener.stop(); });
    ASSERT_EQ(stopping.wait_for(20s), std::future_status::ready);
    EXPECT_NE(stopping.get(), 0);
    EXPECT_EQ(closed.wait(0), AXOEvent::kSignalled);
}

TEST_F(LayerHidEnumerationMgrTest, AListenerStartsAgainAfterAStop) {
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, nullptr), 0);
    listener.stop();
    // The stop let the old source go, so this start has to fetch a new one and reset the stop
    // event; otherwise the thread would end at once or hear nothing.
    ASSERT_EQ(listener.start(nullptr, Notifications::arrival, Notifications::removal, nullptr), 0);
    // Added after the second start, so its arrival can only come through the new source.
    panels.add(0xD00B);
    EXPECT_TRUE(notifications.waitFor(1, 0));
}

}  // namespace
}  // namespace axo
