#include "hidcore/device/HidIOMgr.h"

#include <gtest/gtest.h>

#include "testing/Eventually.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <tinyxml.h>
#include <vector>

#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/LayerHidEnumerationMgr.h"
#include "hidcore/device/UnansweredFullReports.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::EmulatedPanel;
using testing::EmulatedPanels;
using testing::TempAxoDir;

constexpr const char* kMgrXml = "AXOConfiguration.xml";

std::string mgrFileWith(const std::string& children) {
    return "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n" + children + "</AXOConfigData>\n";
}

using testing::eventually;

// An attribute of the saved configuration file; empty when missing.
std::string savedAttribute(const TempAxoDir& axo, const char* element, const char* attribute) {
    TiXmlDocument document(axo.file(kMgrXml).c_str());
    if (!document.LoadFile()) return {};
    const TiXmlElement* root = document.FirstChildElement("AXOConfigData");
    const TiXmlElement* node = root ? root->FirstChildElement(element) : nullptr;
    const char* text = node ? node->Attribute(attribute) : nullptr;
    return text ? text : "";
}

class HidIOMgrTest : public ::testing::Test {
protected:
    // A configuration with the given maximum and the template's ranges.
    void configure(int maximum, const std::string& cypress = "PIDRanges=\"1\" Range1FirstPID=\"0xD000\" "
                                                             "Range1LastPID=\"0xD072\"") {
        axo.write(kMgrXml, mgrFileWith("<HidDevices Maximum=\"" + std::to_string(maximum) +
                                 "\" />\n<PICDevices PIDRanges=\"2\" Range1FirstPID=\"0xB200\" "
                                 "Range1LastPID=\"0xB201\" Range2FirstPID=\"0xC200\" Range2LastPID=\"0xC210\" />\n"
                                 "<CypressDevices " + cypress + " />\n"));
    }
    int open(int maxDevices) {
        if (!axo.exists(kMgrXml)) configure(1);
        return manager.open(maxDevices);
    }
    // The slot of a panel that is present, added by product id.
    int add(const EmulatedPanel& panel) { return manager.addDevice(kVormelVendorId, panel.productId(), 1); }
    // An arrival notification as the listener gives it.
    void arrive(const std::string& path) {
        LayerHidDevicePath parsed;
        ASSERT_EQ(parsed.parse(path, &manager), LayerHidDevicePath::kParsed);
        manager.deviceArrived(parsed);
    }
    bool removalQueued(int expected) {
        return eventually([&] {
            int slot = -1;
            return manager.checkForDeviceRemoval(slot) && slot == expected;
        });
    }

    TempAxoDir axo;
    EmulatedPanels panels;
    HidIOMgr manager;  // goes first, before the panels and the folder
};

TEST_F(HidIOMgrTest, CapacityFromTheConfiguredMaximum) {
    struct Case { int configured; int asked; int capacity; std::string saved; } cases[] = {
        {10, 42, 42, "42"},  // a lower maximum is raised to what was asked
        {60, 42, 60, "60"},  // a higher one makes the table
        {42, 42, 42, "42"},
        {100000000, 4, HidIOMgr::kMaxDevices, "100000000"},  // bounded, not rewritten
        // Slots fit the change entries' byte: at most 255, asked or configured.
        {1000, 300, 255, "1000"},
        {10, 1000, 255, "255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        configure(c.configured);
        EXPECT_EQ(manager.open(c.asked), c.capacity);
        EXPECT_EQ(savedAttribute(axo, "HidDevices", "Maximum"), c.saved);
        manager.close();
    }
}

TEST_F(HidIOMgrTest, ConfiguredRangesAreWidenedToTheBuiltInOnesAndSaved) {
    struct Case {
        std::string cypress;
        std::vector<PidRange> walked;
        std::string savedLast;
    } cases[] = {
        // The template's narrower last bound is raised and written back.
        {"PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD027\"",
         {{0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD072"},
        {"PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD080\"",
         {{0xD000, 0xD080}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD080"},
        {"", {{0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD072"},
        {"PIDRanges=\"1\" Range1FirstPID=\"junk\" Range1LastPID=\"0\"",
         {{0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD072"},
        // A range beyond the built-in ones is taken as configured.
        {"PIDRanges=\"2\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD072\" Range2FirstPID=\"0xE010\" "
         "Range2LastPID=\"0xE012\"",
         {{0xE010, 0xE012}, {0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD072"},
        // ... unless its bounds are no product ids in order.
        {"PIDRanges=\"3\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD072\" Range2FirstPID=\"0xE012\" "
         "Range2LastPID=\"0xE010\" Range3FirstPID=\"0xE000\" Range3LastPID=\"0x10000\"",
         {{0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xD072"},
        // A bound above the product ids is cut to them.
        {"PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xFFFFFFFF\"",
         {{0xD000, 0xFFFF}, {0xC200, 0xC210}, {0xB200, 0xB201}}, "0xFFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cypress);
        configure(8, c.cypress);
        manager.open(8);
        EXPECT_EQ(manager.pidRanges(), c.walked);
        EXPECT_EQ(savedAttribute(axo, "CypressDevices", "Range1LastPID"), c.savedLast);
        manager.close();
    }
}

// A bound the reader would take as 0 is no number: it gives way to the
// built-in one, and the file is kept aside and told first, as for a word.
TEST_F(HidIOMgrTest, ABoundThatIsNoNumberIsKeptAsideAndToldBeforeTheBuiltInOneReplacesIt) {
    for (const char* bound : {"junk", "0x", "0xZZ00", "0x-5"}) {
        SCOPED_TRACE(bound);
        configure(8, std::string("PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"") + bound + "\"");
        const std::string before = axo.read(kMgrXml);
        takeKeptAsideFiles();
        manager.open(8);
        EXPECT_EQ(manager.pidRanges(), (std::vector<PidRange>{{0xD000, 0xD072}, {0xC200, 0xC210}, {0xB200, 0xB201}}));
        EXPECT_EQ(savedAttribute(axo, "CypressDevices", "Range1LastPID"), "0xD072");
        manager.close();
        EXPECT_EQ(axo.read("AXOConfiguration.xml.unreadable"), before);
        const std::vector<std::string> told = takeKeptAsideFiles();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string("CypressDevices Range1LastPID=\"") + bound +
                               "\" is not a hexadecimal number; 0xD072 is used in its place"),
                  std::string::npos)
            << told[0];
        std::filesystem::remove(axo.file("AXOConfiguration.xml.unreadable"));
    }
}

// The calibration tool's built-in Cypress range ends at 0xD065: a later
// model is not opened unless the configuration widens the range.
TEST_F(HidIOMgrTest, TheCalibrationToolsBuiltInRangeEndsEarlier) {
    struct Case {
        const char* what;
        std::string cypress;  // empty: no configuration file
        int lastWalked;
        std::string savedLast;
        int opened;  // of the panels 0xD065 and 0xD066
    } cases[] = {
        {"no configuration", "", 0xD065, "0xD065", 1},  // the template, widened and saved
        {"a narrower range", "PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD027\"", 0xD065, "0xD065", 1},
        {"a wider range", "PIDRanges=\"1\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD072\"", 0xD072, "0xD072", 2},
    };
    panels.add(0xD065);
    panels.add(0xD066);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(axo.file(kMgrXml));
        if (!c.cypress.empty()) configure(8, c.cypress);
        HidIOMgr calibrationTools(kLibraryConfiguration, kCalibrationToolPidRanges);
        ASSERT_GE(calibrationTools.open(8), 8);
        EXPECT_EQ(std::ranges::max(calibrationTools.pidRanges(), {}, &PidRange::last).last, c.lastWalked);
        EXPECT_EQ(savedAttribute(axo, "CypressDevices", "Range1LastPID"), c.savedLast);
        EXPECT_EQ(calibrationTools.addAllVormelDevices(0), c.opened);
    }
}

TEST_F(HidIOMgrTest, AtMostSixteenRangesPerFamilyAreRead) {
    std::string cypress = "PIDRanges=\"40\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD072\"";
    for (int i = 2; i <= 40; ++i) {
        cypress += " Range" + std::to_string(i) + "FirstPID=\"0xE0" + std::to_string(10 + i) + "\" Range" +
                   std::to_string(i) + "LastPID=\"0xE0" + std::to_string(10 + i) + "\"";
    }
    configure(8, cypress);
    manager.open(8);
    EXPECT_EQ(manager.pidRanges().size(), kMaxPidRangesPerFamily + kPicPidRanges.size());
}

TEST_F(HidIOMgrTest, WithoutConfiguredRangesTheBuiltInOnesAreWalked) {
    EXPECT_EQ(manager.pidRanges(), std::vector<PidRange>(DefaultPidRanges.begin(), DefaultPidRanges.end()));
}

TEST_F(HidIOMgrTest, AddingTheSameInstanceTwiceSharesItsSlotAndOneRemovalFreesIt) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(4), 4);
    const int slot = add(panel);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(add(panel), slot);
    EXPECT_EQ(manager.getDeviceCount(), 1);
    EXPECT_EQ(manager.removeDevice(slot), 0);
    EXPECT_EQ(manager.getPid(slot), -1);
    EXPECT_EQ(manager.getDeviceCount(), 0);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(manager.removeDevice(slot), HidIOMgr::kSlotWithoutProductId);
}

TEST_F(HidIOMgrTest, AFullTableRefusesBeforeOpeningAnything) {
    EmulatedPanel& first = panels.add(0xD001);
    EmulatedPanel& second = panels.add(0xD002);
    EmulatedPanel& third = panels.add(0xD003);
    ASSERT_EQ(open(2), 2);
    EXPECT_EQ(add(first), 0);
    EXPECT_EQ(add(second), 1);
    EXPECT_EQ(add(third), HidIOMgr::kTableFull);
    EXPECT_FALSE(third.isOpen());
    std::array<int, 4> slots{};
    EXPECT_EQ(manager.addAllDevices(kVormelVendorId, third.productId(), slots), HidIOMgr::kTableFull);
}

TEST_F(HidIOMgrTest, AddResults) {
    panels.add(0xD001);
    ASSERT_EQ(open(4), 4);
    EXPECT_EQ(manager.addDevice(kVormelVendorId, 0xD009, 1), HidIOMgr::kDeviceNotOpened);  // absent
    EXPECT_EQ(manager.addDevice(kVormelVendorId, 0x12345, 1), HidIOMgr::kDeviceNotOpened);
    EXPECT_EQ(manager.addDevice(kVormelVendorId, 0xD001, 0), 0);  // instance 0 means 1
    EXPECT_EQ(manager.addDevice(kVormelVendorId, 0xD001, 2), HidIOMgr::kDeviceNotOpened);  // no 2nd device
}

TEST_F(HidIOMgrTest, AddAllDevicesOpensEveryInstanceUpToTheSlotArray) {
    for (int i = 0; i < 3; ++i) panels.add(0xD001);
    ASSERT_EQ(open(8), 8);
    std::array<int, 2> two{-1, -1};
    EXPECT_EQ(manager.addAllDevices(kVormelVendorId, 0xD001, two), 2);
    EXPECT_EQ(two, (std::array<int, 2>{0, 1}));
    std::array<int, 8> all{};
    EXPECT_EQ(manager.addAllDevices(kVormelVendorId, 0xD001, all), 3);  // the first two again, then a third
    EXPECT_EQ(manager.getDeviceCount(), 3);
}

TEST_F(HidIOMgrTest, SlotsAreTakenInTheOrderOfTheRangeList) {
    // Cypress ranges first (last to first), then the PIC ranges likewise.
    EmulatedPanel& pic1 = panels.add(0xB200);
    EmulatedPanel& pic2 = panels.add(0xC205);
    EmulatedPanel& cypress = panels.add(0xD000);
    ASSERT_EQ(open(8), 8);
    EXPECT_EQ(manager.addAllVormelDevices(0), 3);
    EXPECT_EQ(manager.getPid(0), cypress.productId());
    EXPECT_EQ(manager.getPid(1), pic2.productId());
    EXPECT_EQ(manager.getPid(2), pic1.productId());
}

// Counts the layer's enumerations on the way to the emulated devices.
class CountingBackend : public hid::Backend {
public:
    explicit CountingBackend(std::shared_ptr<hid::Backend> inner) : inner_(std::move(inner)) {}
    std::vector<hid::DeviceInfo> enumerate() override {
        ++enumerations;
        return inner_->enumerate();
    }
    hid::OpenResult open(const std::string& path) override { return inner_->open(path); }
    std::unique_ptr<hid::HotplugSource> hotplug() override { return inner_->hotplug(); }
    std::atomic<int> enumerations{0};

private:
    std::shared_ptr<hid::Backend> inner_;
};

// A place where the layer's calls wait while the test holds it closed, so
// that a test can act while an add or a write is under way. A held call
// goes on after 20 s all the same, so that a fault shows as a failure, not
// a hang.
class Gate {
public:
    void close() { set(false); }
    void open() { set(true); }
    // Called by the layer.
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait_for(lock, 20s, [&] { return open_; });
        --waiting_;
        changed_.notify_all();
    }
    bool waitForCaller() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return waiting_ > 0; });
    }
    bool holdsCaller() {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

private:
    void set(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};

// The emulated layer seen through gates on enumeration and on every write,
// and with `suffix` appended to every path it names.
class InterposedBackend : public hid::Backend, public std::enable_shared_from_this<InterposedBackend> {
public:
    InterposedBackend(std::shared_ptr<hid::Backend> inner, std::string suffix = {})
        : inner_(std::move(inner)), suffix_(std::move(suffix)) {}
    std::vector<hid::DeviceInfo> enumerate() override {
        enumeration.pass();
        std::vector<hid::DeviceInfo> present = inner_->enumerate();
        for (hid::DeviceInfo& info : present) info.path += suffix_;
        return present;
    }
    hid::OpenResult open(const std::string& path) override {
        if (!path.ends_with(suffix_)) return {nullptr, "not a path of this layer"};
        hid::OpenResult result = inner_->open(path.substr(0, path.size() - suffix_.size()));
        if (result.handle) result.handle = std::make_unique<Handle>(std::move(result.handle), shared_from_this());
        return result;
    }
    std::unique_ptr<hid::HotplugSource> hotplug() override {
        return std::make_unique<Source>(inner_->hotplug(), suffix_);
    }
    Gate enumeration, writes;

private:
    class Handle : public hid::Handle {
    public:
        // Holds the layer: a device may outlive the test's installation.
        Handle(std::unique_ptr<hid::Handle> inner, std::shared_ptr<InterposedBackend> layer)
            : inner_(std::move(inner)), layer_(std::move(layer)) {}
        const hid::Attributes& attributes() const override { return inner_->attributes(); }
        const std::optional<hid::Capabilities>& capabilities() const override { return inner_->capabilities(); }
        hid::ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
            return inner_->read(buffer, timeout);
        }
        hid::IoStatus write(std::span<const std::uint8_t> report) override {
            layer_->writes.pass();
            return inner_->write(report);
        }
        void interruptReads() override { inner_->interruptReads(); }

    private:
        std::unique_ptr<hid::Handle> inner_;
        std::shared_ptr<InterposedBackend> layer_;
    };
    class Source : public hid::HotplugSource {
    public:
        Source(std::unique_ptr<hid::HotplugSource> inner, std::string suffix)
            : inner_(std::move(inner)), suffix_(std::move(suffix)) {}
        std::optional<hid::HotplugEvent> wait(std::chrono::milliseconds timeout) override {
            std::optional<hid::HotplugEvent> event = inner_ ? inner_->wait(timeout) : std::nullopt;
            if (event) event->path += suffix_;
            return event;
        }
        void interrupt() override {
            if (inner_) inner_->interrupt();
        }

    private:
        std::unique_ptr<hid::HotplugSource> inner_;
        std::string suffix_;
    };
    std::shared_ptr<hid::Backend> inner_;
    std::string suffix_;
};

// Installs an interposed layer over the test's emulated one for its scope.
class Interposed {
public:
    explicit Interposed(std::string suffix = {})
        : emulated_(hid::sharedBackend()), layer(std::make_shared<InterposedBackend>(emulated_, std::move(suffix))) {
        hid::installBackend(layer);
    }
    ~Interposed() { hid::installBackend(emulated_); }
    Interposed(const Interposed&) = delete;
    Interposed& operator=(const Interposed&) = delete;

private:
    std::shared_ptr<hid::Backend> emulated_;

public:
    const std::shared_ptr<InterposedBackend> layer;
};

TEST_F(HidIOMgrTest, AWideRangeProbesOnlyThePresentProductIds) {
    panels.add(0xD001);
    panels.add(0xE123);
    configure(8, "PIDRanges=\"2\" Range1FirstPID=\"0xD000\" Range1LastPID=\"0xD072\" Range2FirstPID=\"0x0001\" "
                 "Range2LastPID=\"0xFFFF\"");
    ASSERT_EQ(manager.open(8), 8);
    const std::shared_ptr<hid::Backend> emulated = hid::sharedBackend();
    auto counting = std::make_shared<CountingBackend>(emulated);
    hid::installBackend(counting);
    EXPECT_EQ(manager.addAllVormelDevices(1), 3);  // 0xD001 lies in both Cypress ranges
    // One enumeration for the walk, and each present id's instance probes.
    EXPECT_LE(counting->enumerations.load(), 10);
    EXPECT_EQ(manager.getDeviceCount(), 2);
    manager.close();
    hid::installBackend(emulated);
}

TEST_F(HidIOMgrTest, RemoveDeviceResults) {
    ASSERT_EQ(open(3), 3);
    struct Case { int slot; int result; } cases[] = {
        {-1, HidIOMgr::kSlotBelowZero},
        {3, HidIOMgr::kSlotBeyondCapacity},
        {1, HidIOMgr::kSlotWithoutProductId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(manager.removeDevice(c.slot), c.result);
    }
}

TEST_F(HidIOMgrTest, BadSlotResults) {
    panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(manager.addDevice(kVormelVendorId, 0xD001, 1), 0);
    InputRecord record;
    JoystickRecord joystick;
    int value = 0;
    for (int slot : {-1, 1, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(manager.getHidControl(slot, record), HidIOMgr::kNothing);
        EXPECT_EQ(manager.getJoystick(slot, joystick), HidIOMgr::kNothing);
        EXPECT_EQ(manager.setHidCommand(slot, HidCommand{}), HidIOMgr::kNothing);
        EXPECT_EQ(manager.getFullReport(slot), HidIOMgr::kNothing);
        EXPECT_EQ(manager.discardInput(slot), HidIOMgr::kBadSlot);
        EXPECT_EQ(manager.queueInput(slot), HidIOMgr::kBadSlot);
        EXPECT_EQ(manager.discardJoystickInput(slot), HidIOMgr::kBadSlot);
        EXPECT_EQ(manager.queueJoystickInput(slot), HidIOMgr::kBadSlot);
        EXPECT_EQ(manager.getPid(slot), -1);
        EXPECT_EQ(manager.getDeviceSelector(slot), -1);
        EXPECT_EQ(manager.getJoystickAxisCount(slot, value), HidIOMgr::kNothing);
    }
    EXPECT_EQ(manager.getJoystickAxisCount(0, value), 0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(manager.getJoystickAxisSize(0, value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(manager.getJoystickButtonCount(0, value), 0);
    EXPECT_EQ(value, 32);
}

TEST_F(HidIOMgrTest, CommandsReachTheDevice) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    const HidCommand lamp = annunciatorCommand(0, 5, true);
    EXPECT_EQ(manager.setHidCommand(slot, lamp), 0);
    ASSERT_TRUE(panel.waitForCommands([&](const HidCommand& command) { return command.bytes == lamp.bytes; }));
}

TEST_F(HidIOMgrTest, UnpluggingAndPluggingGoThroughTheQueues) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    ASSERT_GE(slot, 0);
    manager.addEnumerationRequest(kVormelVendorId, 0xD001);
    panel.unplug();
    EXPECT_TRUE(removalQueued(slot));
    EXPECT_EQ(manager.getPid(slot), -1);
    int vendor = 0, product = 0, instance = 0;
    panel.plug();
    ASSERT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance); }));
    EXPECT_EQ(vendor, kVormelVendorId);
    EXPECT_EQ(product, 0xD001);
    EXPECT_EQ(instance, 1);
    EXPECT_EQ(manager.addDevice(vendor, product, instance), slot);
    int removed = -1;
    EXPECT_FALSE(manager.checkForDeviceRemoval(removed));  // exactly one entry was queued
}

// Programs that follow the news each read it whole: one's take hides
// nothing from another, and a reader added later starts from then.
TEST_F(HidIOMgrTest, EveryNewsReaderTakesEveryArrivalAndRemoval) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    ASSERT_GE(slot, 0);
    manager.addEnumerationRequest(kVormelVendorId, 0xD001);
    const int other = manager.addNewsReader();
    ASSERT_GT(other, 0);
    panel.unplug();
    ASSERT_TRUE(eventually([&] { return manager.getDeviceCount() == 0; }));
    const int late = manager.addNewsReader();
    panel.plug();
    int vendor = 0, product = 0, instance = 0;
    for (int reader : {HotPlugNews::kOwnReader, other}) {
        SCOPED_TRACE(reader);
        int removed = -1;
        EXPECT_TRUE(manager.checkForDeviceRemoval(removed, reader));
        EXPECT_EQ(removed, slot);
        EXPECT_FALSE(manager.checkForDeviceRemoval(removed, reader));
        EXPECT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance, reader); }));
        EXPECT_EQ(product, 0xD001);
        EXPECT_FALSE(manager.checkForDeviceEnumeration(vendor, product, instance, reader));
    }
    int removed = -1;
    EXPECT_FALSE(manager.checkForDeviceRemoval(removed, late));
    EXPECT_TRUE(manager.checkForDeviceEnumeration(vendor, product, instance, late));
    ASSERT_EQ(manager.addDevice(vendor, product, instance), slot);
    manager.dropNewsReader(other);
    panel.unplug();
    ASSERT_TRUE(eventually([&] { return manager.checkForDeviceRemoval(removed); }));
    EXPECT_FALSE(manager.checkForDeviceRemoval(removed, other));
}

// A slot is where a panel sits: the panel that takes a freed slot is
// another one, also when it is the same panel plugged in again.
TEST_F(HidIOMgrTest, APanelInAReusedSlotHasAnIdentityOfItsOwn) {
    EmulatedPanel& first = panels.add(0xD001);
    EmulatedPanel& second = panels.add(0xD002);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(first), 0);
    const std::uint64_t firstPanel = manager.panelAt(0);
    EXPECT_NE(firstPanel, 0u);
    EXPECT_EQ(manager.panelAt(1), 0u);
    EXPECT_EQ(manager.panelAt(-1), 0u);
    ASSERT_EQ(manager.removeDevice(0), 0);
    EXPECT_EQ(manager.panelAt(0), 0u);
    ASSERT_EQ(add(second), 0);
    const std::uint64_t secondPanel = manager.panelAt(0);
    EXPECT_NE(secondPanel, 0u);
    EXPECT_NE(secondPanel, firstPanel);
    ASSERT_EQ(manager.removeDevice(0), 0);
    ASSERT_EQ(add(first), 0);
    EXPECT_NE(manager.panelAt(0), firstPanel);
    EXPECT_NE(manager.panelAt(0), secondPanel);
}

TEST_F(HidIOMgrTest, ADeviceInAReusedSlotIsStillRemovedWhenUnplugged) {
    EmulatedPanel& first = panels.add(0xD001);
    EmulatedPanel& second = panels.add(0xD002);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(first), 0);
    ASSERT_EQ(manager.removeDevice(0), 0);  // slot 0 waits in the removal queue
    ASSERT_EQ(add(second), 0);
    second.unplug();
    ASSERT_TRUE(eventually([&] { return manager.getDeviceCount() == 0; }));
    EXPECT_TRUE(eventually([&] { return !second.isOpen(); }));  // closed after it left the table
    int slot = -1;
    EXPECT_TRUE(manager.checkForDeviceRemoval(slot));
    EXPECT_EQ(slot, 0);
    EXPECT_FALSE(manager.checkForDeviceRemoval(slot));  // no duplicate
}

TEST_F(HidIOMgrTest, ArrivalsOfOpenDevicesAreIgnoredAndUnrequestedOnesConsumed) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(panel), 0);
    for (int pid : {0xD001, 0xD003, 0xD003}) manager.addEnumerationRequest(kVormelVendorId, pid);
    arrive(panel.path());                          // open already: ignored
    arrive("emulated:x?vid_0689&pid_d002");        // not requested
    arrive("emulated:y?VID_0689&PID_D003");
    int vendor = 0, product = 0, instance = 0;
    EXPECT_FALSE(manager.checkForDeviceEnumeration(vendor, product, instance));  // 0xD002, consumed
    ASSERT_TRUE(manager.checkForDeviceEnumeration(vendor, product, instance));
    EXPECT_EQ(product, 0xD003);
    EXPECT_EQ(instance, 1);
    EXPECT_FALSE(manager.checkForDeviceEnumeration(vendor, product, instance));  // empty
    manager.removeEnumerationRequest(kVormelVendorId, 0xD003);
    arrive("emulated:y?VID_0689&PID_D003");
    EXPECT_FALSE(manager.checkForDeviceEnumeration(vendor, product, instance));
}

TEST_F(HidIOMgrTest, ASecondInstanceArrivesWithTheNextInstanceNumber) {
    EmulatedPanel& first = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(first), 0);
    manager.addEnumerationRequest(kVormelVendorId, 0xD001);
    panels.add(0xD001);
    int vendor = 0, product = 0, instance = 0;
    ASSERT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance); }));
    EXPECT_EQ(instance, 2);
    EXPECT_EQ(manager.addDevice(vendor, product, instance), 1);
}

// A tester checks one panel model after another in one session: each
// product id's path table comes back once its panel is unplugged, so the
// 115 ids of the Cypress range all open in a table for 50.
TEST_F(HidIOMgrTest, ProductIdsPluggedInOneAtATimeAllOpen) {
    ASSERT_EQ(open(50), 50);
    for (int productId = 0xD000; productId <= 0xD072; ++productId) {
        SCOPED_TRACE(productId);
        EmulatedPanel& panel = panels.add(static_cast<std::uint16_t>(productId));
        const int slot = add(panel);
        ASSERT_GE(slot, 0);
        panel.unplug();
        ASSERT_TRUE(removalQueued(slot));
        panels.remove(panel);
    }
}

// A closed device that is still plugged in keeps its product id's table,
// and with it its instance number; with every table so held, an add of a
// further id is refused, and the log says why.
TEST_F(HidIOMgrTest, APluggedInDeviceKeepsItsTableAndAnAddWithoutATableIsLogged) {
    testing::CapturedDebugLog log;
    EmulatedPanel& closed = panels.add(0xD001);
    EmulatedPanel& open = panels.add(0xD002);
    EmulatedPanel& further = panels.add(0xD003);
    ASSERT_EQ(this->open(2), 2);
    ASSERT_EQ(manager.removeDevice(add(closed)), 0);
    ASSERT_TRUE(removalQueued(0));  // taken, so that only the unplugging below queues one
    const int openSlot = add(open);
    ASSERT_GE(openSlot, 0);
    EXPECT_EQ(add(further), HidIOMgr::kDeviceNotOpened);
    EXPECT_FALSE(further.isOpen());
    EXPECT_EQ(log.count("device 0xD003 not opened: all 2 path tables are in use"), 1);
    open.unplug();
    ASSERT_TRUE(removalQueued(openSlot));
    EXPECT_GE(add(further), 0);  // 0xD002's table, given back
    manager.addEnumerationRequest(kVormelVendorId, 0xD001);
    panels.add(0xD001);
    int vendor = 0, product = 0, instance = 0;
    ASSERT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance); }));
    EXPECT_EQ(instance, 2);  // the closed device still holds instance 1
}

// Opened arrivals: the listener's thread opens a requested arrival and
// queues it with its slot; an arrival queued before is opened by the call
// that turns this on; an unrequested one is not opened.
TEST_F(HidIOMgrTest, ArrivingDevicesAreOpenedByTheListenerAndHandedOverWithTheirSlot) {
    EmulatedPanel& early = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    for (int pid : {0xD001, 0xD003}) manager.addEnumerationRequest(kVormelVendorId, pid);
    arrive(early.path());  // queued as before
    EXPECT_EQ(manager.getDeviceCount(), 0);
    manager.openArrivingDevices();
    EXPECT_EQ(manager.getDeviceCount(), 1);
    int vendor = 0, product = 0, instance = 0;
    EXPECT_FALSE(manager.checkForDeviceEnumeration(vendor, product, instance)) << "not queued twice";

    panels.add(0xD002);  // not requested
    EmulatedPanel& later = panels.add(0xD003);
    // Nothing was called here; the arrival of 0xD002 came first and was not opened.
    ASSERT_TRUE(eventually([&] { return manager.getDeviceCount() == 2; }));
    EXPECT_TRUE(later.isOpen());
    DeviceArrival arrival;
    int slot = -1;
    ASSERT_TRUE(manager.takeOpenedArrival(arrival, slot));
    EXPECT_EQ(arrival, (DeviceArrival{kVormelVendorId, 0xD001, 1}));
    EXPECT_EQ(slot, 0);
    // Queued just after the slot was filled.
    ASSERT_TRUE(eventually([&] { return manager.takeOpenedArrival(arrival, slot); }));
    EXPECT_EQ(arrival, (DeviceArrival{kVormelVendorId, 0xD003, 1}));
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(manager.getPid(slot), 0xD003);
    EXPECT_FALSE(manager.takeOpenedArrival(arrival, slot));

    // A close drops the arrivals not taken; their slots went with it.
    panels.add(0xD003);
    ASSERT_TRUE(eventually([&] { return manager.getDeviceCount() == 3; }));
    manager.close();
    EXPECT_FALSE(manager.takeOpenedArrival(arrival, slot));
}

// Panels of one product id plugged in at once (a hub) are each opened as
// their own instance: each arrival is numbered once the one before is open.
TEST_F(HidIOMgrTest, PanelsOfOneProductArrivingAtOnceAreEachOpened) {
    ASSERT_EQ(open(4), 4);
    manager.addEnumerationRequest(kVormelVendorId, 0xD003);
    manager.openArrivingDevices();
    for (int i = 0; i < 3; ++i) panels.add(0xD003);
    DeviceArrival arrival;
    int slot = -1;
    for (int instance = 1; instance <= 3; ++instance) {
        ASSERT_TRUE(eventually([&] { return manager.takeOpenedArrival(arrival, slot); }));
        EXPECT_EQ(arrival.instance, instance);
    }
    EXPECT_EQ(manager.getDeviceCount(), 3);
}

// Identical panels whose arrivals queue up before the program takes the
// first (a hub with a pilot and a copilot unit) each open once, in a slot of
// their own, after those present at the start; one unplugged leaves the
// others open, and plugged again it gets its instance and slot back.
TEST_F(HidIOMgrTest, IdenticalPanelsArrivingTogetherEachOpenInTheirOwnSlot) {
    struct Case {
        int present;
        int arriving;
    };
    for (const Case& test : {Case{0, 2}, Case{0, 3}, Case{1, 2}}) {
        SCOPED_TRACE(::testing::Message() << test.present << " present, " << test.arriving << " arriving");
        std::vector<EmulatedPanel*> all;
        for (int i = 0; i < test.present + test.arriving; ++i) all.push_back(&panels.add(0xD003));
        ASSERT_EQ(open(5), 5);
        std::vector<int> slots;
        for (int i = 0; i < test.present; ++i) slots.push_back(manager.addDevice(kVormelVendorId, 0xD003, i + 1));
        manager.addEnumerationRequest(kVormelVendorId, 0xD003);
        for (int i = test.present; i < test.present + test.arriving; ++i) arrive(all[i]->path());
        int vendor = 0, product = 0, instance = 0;
        for (int i = test.present; i < test.present + test.arriving; ++i) {
            ASSERT_TRUE(manager.checkForDeviceEnumeration(vendor, product, instance));
            EXPECT_EQ(instance, i + 1);
            slots.push_back(manager.addDevice(vendor, product, instance));
        }
        std::vector<int> eachOwn(all.size());
        std::iota(eachOwn.begin(), eachOwn.end(), 0);
        EXPECT_EQ(slots, eachOwn);
        EXPECT_EQ(manager.getDeviceCount(), test.present + test.arriving);
        for (EmulatedPanel* panel : all) EXPECT_TRUE(panel->isOpen());

        EmulatedPanel& unplugged = *all[1];
        unplugged.unplug();
        ASSERT_TRUE(removalQueued(slots[1]));
        EXPECT_EQ(manager.getDeviceCount(), test.present + test.arriving - 1);
        EXPECT_TRUE(eventually([&] { return !unplugged.isOpen(); }));
        for (EmulatedPanel* panel : all) {
            if (panel != &unplugged) {
                EXPECT_TRUE(panel->isOpen());
            }
        }
        unplugged.plug();
        ASSERT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance); }));
        EXPECT_EQ(instance, 2);
        EXPECT_EQ(manager.addDevice(vendor, product, instance), slots[1]);
        EXPECT_EQ(manager.getDeviceCount(), test.present + test.arriving);
        manager.close();
        for (EmulatedPanel* panel : all) panels.remove(*panel);
    }
}

// Commands queued in a batch go out once it ends, in order; a command of
// another thread meanwhile is not held.
TEST_F(HidIOMgrTest, ABatchsCommandsGoOutWhenItEnds) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    const HidCommand fromAnother = annunciatorCommand(0, 9, true);
    manager.beginCommandBatch();
    std::thread([&] { manager.setHidCommand(slot, fromAnother); }).join();
    ASSERT_TRUE(panel.waitForCommands([&](const HidCommand& command) { return command.bytes == fromAnother.bytes; }));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(manager.requestFullReport(slot), 0);
    manager.endCommandBatch();
    ASSERT_TRUE(panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT), 3));
    EXPECT_EQ(panel.commandCount(), 4u);
}

// A manager whose test queues commands as the item model's outputs do.
class BatchedCommandsMgr : public HidIOMgr {
public:
    int queue(int slot, const HidCommand& command) {
        AXOLock lock(mutex_);
        return slotHoldsDevice(slot) ? queueCommand(slots_[slot], command.bytes) : kNothing;
    }
};

class HidIOMgrBatchTest : public ::testing::Test {
protected:
    // Panels with sleeping writers, each in its slot.
    std::vector<int> openPanels(int count) {
        std::vector<int> slots;
        for (int i = 0; i < count; ++i) panelList.push_back(&panels.add(static_cast<std::uint16_t>(0xD001 + i)));
        EXPECT_GE(manager.open(count), count);
        for (EmulatedPanel* panel : panelList) slots.push_back(manager.addDevice(kVormelVendorId, panel->productId(), 1));
        return slots;
    }
    // Command n of a sequence, told apart by its item.
    static HidCommand numberedCommand(int n) { return annunciatorCommand(0, static_cast<std::uint16_t>(n + 1), true); }
    static std::vector<HidCommand> sequence(int count) {
        std::vector<HidCommand> commands;
        for (int n = 0; n < count; ++n) commands.push_back(numberedCommand(n));
        return commands;
    }
    static bool sameCommands(const std::vector<HidCommand>& a, const std::vector<HidCommand>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const HidCommand& x, const HidCommand& y) { return x.bytes == y.bytes; });
    }

    TempAxoDir axo;
    EmulatedPanels panels;
    std::vector<EmulatedPanel*> panelList;
    BatchedCommandsMgr manager;  // goes first, before the panels and the folder
};

// Each device's writer sleeps until the batch ends and then gets all of the
// batch's commands, in the order they were queued, however the batch
// interleaved them across devices; batches that follow each other faster
// than the writers are woken lose none either.
TEST_F(HidIOMgrBatchTest, EveryDeviceGetsItsBatchedCommandsInOrder) {
    const std::vector<int> slots = openPanels(4);
    constexpr int kPerBatch = 5, kBatches = 20;  // within a queue's room, however slow the writers
    int sent = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        const CommandBatch commands(&manager);
        for (int i = 0; i < kPerBatch; ++i, ++sent)
            for (int slot : slots) ASSERT_EQ(manager.queue(slot, numberedCommand(sent)), 0);
    }
    const std::vector<HidCommand> expected = sequence(sent);
    for (EmulatedPanel* panel : panelList) {
        ASSERT_TRUE(panel->waitForCommands([](const HidCommand&) { return true; }, expected.size()));
        EXPECT_TRUE(sameCommands(panel->commands(), expected)) << panel->productId();
    }
}

// A device removed, and the manager closed, before the batch's writers are
// woken: the wake of the closed device's writer is harmless, and the devices
// that stay get their commands.
TEST_F(HidIOMgrBatchTest, ADeviceRemovedBeforeItsWakeLeavesTheOthersTheirCommands) {
    const std::vector<int> slots = openPanels(3);
    {
        const CommandBatch commands(&manager);
        for (int slot : slots) ASSERT_EQ(manager.queue(slot, numberedCommand(0)), 0);
        ASSERT_EQ(manager.removeDevice(slots[0]), 0);
    }
    for (std::size_t i = 1; i < panelList.size(); ++i)
        EXPECT_TRUE(panelList[i]->waitForCommands([](const HidCommand&) { return true; }));
    {
        const CommandBatch commands(&manager);
        for (std::size_t i = 1; i < slots.size(); ++i) manager.queue(slots[i], numberedCommand(1));
        manager.close();
    }
}

// An add opens its device without the manager's lock; a close meanwhile
// freed the path table that the add went on to write.
TEST_F(HidIOMgrTest, ACloseDuringAnAddLeavesTheAddWithoutADevice) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    Interposed interposed;
    interposed.layer->enumeration.close();
    int added = 0;
    std::thread adding([&] { added = add(panel); });
    EXPECT_TRUE(interposed.layer->enumeration.waitForCaller());
    manager.close();
    interposed.layer->enumeration.open();
    adding.join();
    EXPECT_EQ(added, HidIOMgr::kDeviceNotOpened);
    EXPECT_EQ(manager.getDeviceCount(), 0);
    EXPECT_TRUE(eventually([&] { return !panel.isOpen(); }));
    ASSERT_EQ(open(3), 3);
    EXPECT_EQ(add(panel), 0);
}

// Adds from several threads at once open every panel once: each thread
// counts the slot another one took.
TEST_F(HidIOMgrTest, ConcurrentAddsOpenEachPanelInOneSlot) {
    constexpr int kThreads = 8;
    struct Case {
        const char* name;
        std::function<int(HidIOMgr&)> add;
        int expectedResult;  // every thread's
        int expectedCount;
    };
    const std::vector<Case> cases = {
        {"every device of the family", [](HidIOMgr& m) { return m.addAllVormelDevices(0); }, 4, 4},
        {"all instances of one id",
         [](HidIOMgr& m) {
             std::array<int, 8> slots{};
             return m.addAllDevices(kVormelVendorId, 0xD00C, slots);
         },
         2, 2},
        {"one instance", [](HidIOMgr& m) { return m.addDevice(kVormelVendorId, 0xD00C, 2) >= 0 ? 1 : 0; }, 1, 1},
    };
    const std::array<EmulatedPanel*, 4> present = {&panels.add(0xD001), &panels.add(0xD00C), &panels.add(0xD00C),
                                                   &panels.add(0xB200)};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(open(10), 10);
        std::barrier start(kThreads);
        std::array<int, kThreads> results{};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                results[static_cast<std::size_t>(t)] = test.add(manager);
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (int result : results) EXPECT_EQ(result, test.expectedResult);
        EXPECT_EQ(manager.getDeviceCount(), test.expectedCount);
        // As many panels open as slots taken: none sits in two slots.
        EXPECT_EQ(std::ranges::count_if(present, [](const EmulatedPanel* panel) { return panel->isOpen(); }),
                  test.expectedCount);
        manager.close();
    }
}

// Closing a removed device waits for its writer, whose write may take a
// second: meanwhile the manager serves every other call.
TEST_F(HidIOMgrTest, ARemovedDeviceClosesWithoutHoldingUpTheManager) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    Interposed interposed;
    ASSERT_EQ(add(panel), 0);
    interposed.layer->writes.close();
    ASSERT_EQ(manager.setHidCommand(0, annunciatorCommand(0, 5, true)), 0);
    ASSERT_TRUE(interposed.layer->writes.waitForCaller());
    int removed = 1;
    std::thread removing([&] { removed = manager.removeDevice(0); });
    EXPECT_TRUE(eventually([&] { return manager.getDeviceCount() == 0; }));
    EXPECT_EQ(manager.getPid(0), HidIOMgr::kBadSlot);
    EXPECT_TRUE(interposed.layer->writes.holdsCaller());  // the write has not ended
    interposed.layer->writes.open();
    removing.join();
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(panel.isOpen());
}

// Paths of any length: the listener's and the device's are compared whole.
TEST_F(HidIOMgrTest, ADeviceWithALongPathIsRemovedWhenUnpluggedAndArrivesAgainAsItsInstance) {
    Interposed interposed("/" + std::string(300, 'x'));
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(panel), 0);
    manager.addEnumerationRequest(kVormelVendorId, 0xD001);
    panel.unplug();
    EXPECT_TRUE(removalQueued(0));
    panel.plug();
    int vendor = 0, product = 0, instance = 0;
    ASSERT_TRUE(eventually([&] { return manager.checkForDeviceEnumeration(vendor, product, instance); }));
    EXPECT_EQ(instance, 1);
    EXPECT_EQ(add(panel), 0);
}

// Takes the slot's records on a thread of its own, as the item model does.
class RecordReader {
public:
    RecordReader(HidIOMgr& manager, int slot)
        : thread_([&manager, slot](std::stop_token stop) {
              InputRecord record;
              while (!stop.stop_requested()) {
                  if (manager.getHidControl(slot, record) != 0) std::this_thread::sleep_for(1ms);
              }
          }) {}

private:
    std::jthread thread_;
};

TEST_F(HidIOMgrTest, AFullReportEndsWithTheCompletionRecordAndSetsTheSelector) {
    testing::PanelSpec spec;
    spec.productId = 0xD001;
    spec.selector = 3;
    spec.items = {{CLASS_DIGITAL_CONTROL, 3, 7, 1}};
    EmulatedPanel& panel = panels.add(spec);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    manager.setFullReportWait(-1);  // only the completion record can end this wait
    manager.setRecordsDecoded(true);
    RecordReader reader(manager, slot);
    EXPECT_EQ(manager.getFullReport(slot), 0);
    EXPECT_EQ(manager.getDeviceSelector(slot), 3);
}

// Where no thread takes the records (a program that reads them itself), the
// report ends once its answer is queued, and the whole answer waits there.
TEST_F(HidIOMgrTest, AFullReportNobodyDecodesEndsOnceItsAnswerIsQueued) {
    testing::PanelSpec spec;
    spec.productId = 0xD001;
    spec.items = {{CLASS_DIGITAL_CONTROL, 3, 7, 1}, {CLASS_DIGITAL_CONTROL, 3, 8, 0}};
    EmulatedPanel& panel = panels.add(spec);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    manager.setFullReportWait(-1);  // a wait that only the answer ends
    FullReportEnd end{};
    EXPECT_EQ(manager.getFullReport(slot, end), 0);
    EXPECT_EQ(end, FullReportEnd::kCompleted);
    std::vector<std::pair<int, int>> taken;
    InputRecord record;
    while (manager.getHidControl(slot, record) == 0) taken.emplace_back(record.itemClass(), record.subCode());
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), std::make_pair(int{CLASS_METADATA}, int{METADATA_FULL_REPORT}));
    EXPECT_EQ(std::ranges::count_if(taken, [](const auto& each) { return each.first == CLASS_DIGITAL_CONTROL; }), 2);
}

// Several full reports at once: every panel is asked before any answer is
// awaited, so that a slow first panel holds up no other's request.
TEST_F(HidIOMgrTest, FullReportsAskedTogetherAreAllRequestedBeforeTheFirstAnswer) {
    EmulatedPanel& slow = panels.add(0xD001);
    EmulatedPanel& quick = panels.add(0xD002);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(slow), 0);
    ASSERT_EQ(add(quick), 1);
    manager.setFullReportWait(-1);  // only the completion records end these waits
    slow.delayAnswers(std::chrono::hours(1), std::chrono::milliseconds(0));
    RecordReader slowReader(manager, 0), quickReader(manager, 1);
    std::vector<int> results;
    std::thread asking([&] { results = manager.getFullReports(2); });
    EXPECT_TRUE(quick.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
    slow.delayAnswers(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    asking.join();
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

// The device is there but silent: the time-out is not reported, and the
// log and the noted list name the device.
TEST_F(HidIOMgrTest, AnUnansweredFullReportEndsAtItsTimeOutAndNamesTheDevice) {
    testing::CapturedDebugLog log;
    takeUnansweredFullReports();
    EmulatedPanel& panel = panels.add(0xD001);
    panel.answerFullReports(false);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    manager.setFullReportWait(50);
    FullReportEnd end{};
    EXPECT_EQ(manager.getFullReport(slot, end), 0);
    EXPECT_EQ(end, FullReportEnd::kTimedOut);
    EXPECT_TRUE(panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
    EXPECT_EQ(manager.getDeviceSelector(slot), -1);
    const std::string named = "Device index 0, PID 0xD001, path " + upperCased(panel.path()) +
                              " did not answer its full report within 50 ms";
    EXPECT_EQ(log.count(named), 1);
    EXPECT_EQ(takeUnansweredFullReports(), std::vector<std::string>{named});
}

// A wait that cannot end with an answer ends at once, with kNothing (the
// library's -100): the panel leaves, its request cannot be written, or the
// program abandons its full reports. Without a time-out only such an end
// can end these waits.
TEST_F(HidIOMgrTest, AFullReportThatCannotBeAnsweredEndsAtOnce) {
    struct Case {
        const char* name;
        std::function<void(EmulatedPanel&)> beforeTheRequest;
        std::function<void(EmulatedPanel&, HidIOMgr&)> whileWaiting;
        FullReportEnd end;
    };
    const auto nothing = [](auto&...) {};
    const Case cases[] = {
        {"unplugged", nothing, [](EmulatedPanel& panel, HidIOMgr&) { panel.unplug(); }, FullReportEnd::kDeviceGone},
        {"closed", nothing, [](EmulatedPanel&, HidIOMgr& manager) { manager.close(); }, FullReportEnd::kDeviceGone},
        {"writes fail", [](EmulatedPanel& panel) { panel.device().failWrites(true); }, nullptr,
         FullReportEnd::kUnwritten},
        {"abandoned", nothing, [](EmulatedPanel&, HidIOMgr& manager) { manager.abandonFullReports(); },
         FullReportEnd::kAbandoned},
    };
    configure(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedPanel& panel = panels.add(0xD001);
        panel.answerFullReports(false);
        HidIOMgr waiting;
        ASSERT_EQ(waiting.open(3), 3);
        const int slot = waiting.addDevice(kVormelVendorId, 0xD001, 1);
        ASSERT_GE(slot, 0);
        waiting.setFullReportWait(-1);
        c.beforeTheRequest(panel);
        std::jthread during([&] {
            if (c.whileWaiting && panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)))
                c.whileWaiting(panel, waiting);
        });
        FullReportEnd end{};
        EXPECT_EQ(waiting.getFullReport(slot, end), HidIOMgr::kNothing);
        EXPECT_EQ(end, c.end);
        during.join();
        waiting.close();
        panels.remove(panel);
    }
}

TEST_F(HidIOMgrTest, AbandonedFullReportsEndAtOnceFromThenOn) {
    EmulatedPanel& panel = panels.add(0xD001);
    panel.answerFullReports(false);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    manager.setFullReportWait(-1);
    manager.abandonFullReports();
    FullReportEnd end{};
    EXPECT_EQ(manager.getFullReport(slot, end), HidIOMgr::kNothing);
    EXPECT_EQ(end, FullReportEnd::kAbandoned);
}

TEST_F(HidIOMgrTest, ARequestedFullReportDoesNotWaitForTheAnswer) {
    EmulatedPanel& panel = panels.add(0xD001);
    panel.answerFullReports(false);
    ASSERT_EQ(open(3), 3);
    const int slot = add(panel);
    manager.setFullReportWait(-1);  // a wait would never end
    EXPECT_EQ(manager.requestFullReport(slot), 0);
    EXPECT_TRUE(panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
    EXPECT_EQ(manager.requestFullReport(slot + 1), HidIOMgr::kNothing);
}

TEST_F(HidIOMgrTest, PingReachesADeviceBehindAFreeSlot) {
    EmulatedPanel& first = panels.add(0xD001);
    EmulatedPanel& second = panels.add(0xD002);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(add(first), 0);
    ASSERT_EQ(add(second), 1);
    ASSERT_EQ(manager.removeDevice(0), 0);
    EXPECT_EQ(manager.pingDevices(), 0);
    EXPECT_TRUE(second.waitForCommands(testing::isMetadata(METADATA_PING)));
}

TEST_F(HidIOMgrTest, AFailedDeviceIsRemovedAndItsSlotQueued) {
    hid::EmulatedDeviceSpec broken;
    broken.productId = 0xD001;
    broken.capabilitiesReadable = false;  // fails from the start
    panels.backend().addDevice(broken);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(manager.addDevice(kVormelVendorId, 0xD001, 1), 0);
    EXPECT_EQ(manager.pingDevices(), kDeviceFailed);  // the ping removes nothing
    EXPECT_EQ(manager.getDeviceCount(), 1);
    InputRecord record;
    EXPECT_EQ(manager.getHidControl(0, record), kDeviceFailed);
    EXPECT_EQ(manager.getDeviceCount(), 0);
    EXPECT_EQ(manager.getPid(0), -1);
    int slot = -1;
    EXPECT_TRUE(manager.checkForDeviceRemoval(slot));
    EXPECT_EQ(slot, 0);
}

// The hook runs after the slot was freed, without the mutex held.
class HookedManager : public HidIOMgr {
public:
    void deviceRemoved(int slot) override {
        removedSlot = slot;
        pidSeen = getPid(slot);
    }
    int removedSlot = -1;
    int pidSeen = 0;
};

TEST(HidIOMgrHookTest, RemovalCallsTheHookWithTheFreedSlot) {
    TempAxoDir axo;
    EmulatedPanels panels;
    panels.add(0xD001);
    HookedManager manager;
    ASSERT_GT(manager.open(2), 0);
    ASSERT_EQ(manager.addDevice(kVormelVendorId, 0xD001, 1), 0);
    ASSERT_EQ(manager.removeDevice(0), 0);
    EXPECT_EQ(manager.removedSlot, 0);
    EXPECT_EQ(manager.pidSeen, -1);
}

TEST_F(HidIOMgrTest, CloseKeepsTheQueuesAndAManagerOpensAgain) {
    EmulatedPanel& panel = panels.add(0xD001);
    ASSERT_EQ(open(3), 3);
    ASSERT_EQ(manager.removeDevice(add(panel)), 0);
    manager.close();
    EXPECT_EQ(manager.getDeviceCount(), 0);
    EXPECT_EQ(manager.getPid(0), -1);
    int slot = -1;
    EXPECT_TRUE(manager.checkForDeviceRemoval(slot));
    ASSERT_EQ(open(3), 3);
    EXPECT_EQ(add(panel), 0);
}

}  // namespace
}  // namespace axo
