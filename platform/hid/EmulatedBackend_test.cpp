/*
 * Checks the emulated backend from both of its sides: each test plays the device through
 * EmulatedDevice and the program through Backend, Handle and HotplugSource, then compares what
 * crossed between them. The fixture opens its event source before a test adds a device, so that
 * source also queues the first arrival, and events have to be taken in the order in which they
 * were sent. A short wait that comes back empty shows that nothing more was sent.
 */
#include "platform/hid/EmulatedBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <future>

namespace axo::hid {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// An upper bound for things that are expected to happen, so a passing test does not spend it.
// Checks that expect silence wait 0 or 10 ms instead, because they use up their whole time.
constexpr auto kWait = 2000ms;

// The lambda takes unsigned char because toupper is undefined for negative values other than EOF,
// which a plain char may hold.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// events is initialised from backend, so backend has to stay declared first; it is then also
// destroyed last.
struct Emulated : ::testing::Test {
    EmulatedBackend backend;
    std::unique_ptr<HotplugSource> events = backend.hotplug();

    std::shared_ptr<EmulatedDevice> add(std::uint16_t productId) {
        EmulatedDeviceSpec spec;
        spec.productId = productId;
        return backend.addDevice(spec);
    }
    // A failed open is recorded with the backend's reason and the caller gets a null handle.
    // ASSERT_ macros return from a void function, so they cannot be used here.
    std::unique_ptr<Handle> open(const std::string& path) {
        OpenResult result = backend.open(path);
        EXPECT_TRUE(result.handle) << result.error;
        return std::move(result.handle);
    }
    // The 64 bytes exceed the family's 41-byte input report, so nothing is cut. An empty result
    // stands for a time-out as well as an error; tests that must tell them apart call read()
    // themselves.
    static Bytes readReport(Handle& handle, std::chrono::milliseconds timeout = kWait) {
        Bytes buffer(64);
        const ReadResult r = handle.read(buffer, timeout);
        if (r.status != IoStatus::ok) return {};
        buffer.resize(r.bytes);
        return buffer;
    }
    // The ASSERT protects the dereferences below it, but leaves only this helper: the calling test
    // goes on after a missing event.
    void expectEvent(HotplugSource& source, HotplugEvent::Kind kind, const std::string& path) {
        const auto event = source.wait(kWait);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, kind);
        EXPECT_EQ(event->path, path);
    }
};

TEST_F(Emulated, EnumeratesDevicesWithUniquePathsInOrder) {
    // Two devices share a product id, so their paths must differ in something besides the ids. The
    // declarators are evaluated from left to right, which fixes the order that the list is checked
    // against.
    auto a = add(0xD001), b = add(0xD001), c = add(0xbeef);
    const auto list = backend.enumerate();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, a->path());
    EXPECT_EQ(list[1].path, b->path());
    EXPECT_EQ(list[2].path, c->path());
    EXPECT_NE(a->path(), b->path());
    EXPECT_THAT(a->path(), HasSubstr("VID_0689&PID_D001"));
    EXPECT_THAT(c->path(), HasSubstr("VID_0689&PID_BEEF"));
    EXPECT_EQ(list[2].vendorId, 0x0689);
    EXPECT_EQ(list[2].productId, 0xBEEF);
}

TEST_F(Emulated, OpensAPathInAnyCaseWithTheDeviceAttributesAndFamilyShape) {
    auto device = add(0xD001);
    EXPECT_FALSE(device->isOpen());
    // Each pass destroys its handle at the end, so the second spelling opens the device afresh and
    // the check after the loop finds it closed.
    for (const std::string& path : {upper(device->path()), lower(device->path())}) {
        SCOPED_TRACE(path);
        auto handle = open(path);
        ASSERT_TRUE(handle);
        EXPECT_TRUE(device->isOpen());
        EXPECT_EQ(handle->attributes().vendorId, 0x0689);
        EXPECT_EQ(handle->attributes().productId, 0xD001);
        EXPECT_EQ(handle->attributes().versionNumber, 0x0100);
        ASSERT_TRUE(handle->capabilities());
        // Both lengths count the report-id byte: 40 bytes of data in and 10 bytes out.
        EXPECT_EQ(handle->capabilities()->inputReportByteLength, 41);
        EXPECT_EQ(handle->capabilities()->outputReportByteLength, 11);
    }
    EXPECT_FALSE(device->isOpen());
    // The ids are those of the device that exists, so this open may fail only because of the rest
    // of the path: ids alone do not select a device.
    const OpenResult absent = backend.open("emulated:hid99?VID_0689&PID_D001");
    EXPECT_THAT(absent.error, HasSubstr("not present"));
    EXPECT_TRUE(absent.gone);
}

TEST_F(Emulated, GivesChosenOrNoCapabilities) {
    EmulatedDeviceSpec spec;
    spec.productId = 0xD002;
    spec.capabilities = Capabilities{9, 0, {}, {}};
    // The temporary handle lives until the end of the whole statement, which keeps the reference
    // that capabilities() returns valid for the comparison.
    EXPECT_EQ(open(backend.addDevice(spec)->path())->capabilities()->inputReportByteLength, 9);
    spec.capabilitiesReadable = false;
    EXPECT_FALSE(open(backend.addDevice(spec)->path())->capabilities());
}

TEST_F(Emulated, CarriesInputsToEveryHandleAndOutputsInOrder) {
    auto device = add(0xD001);
    // The refused report is not kept for later either: the handles opened next read item first.
    EXPECT_FALSE(device->injectInput(Bytes{2, 1}));  // nobody has it open
    auto first = open(device->path()), second = open(device->path());
    const Bytes item = {2, 1, 2, 3}, joystick = {1, 4, 5};
    ASSERT_TRUE(device->injectInput(item));
    ASSERT_TRUE(device->injectInput(joystick));
    // Each handle has to get its own copy of both reports. If they shared one queue, the first
    // handle would empty it and the second would read nothing.
    for (Handle* handle : {first.get(), second.get()}) {
        EXPECT_EQ(readReport(*handle), item);
        EXPECT_EQ(readReport(*handle), joystick);
    }
    EXPECT_TRUE(readReport(*first, 10ms).empty());

    for (std::uint8_t i = 0; i < 3; ++i) ASSERT_EQ(first->write(Bytes{3, i}), IoStatus::ok);
    for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(device->readOutput(kWait), (Bytes{3, i}));
    EXPECT_FALSE(device->readOutput(10ms));
}

// The device side keeps taking outputs, so a test that never reads them
// cannot fill the socket and make the system's writes fail.
TEST_F(Emulated, KeepsEveryOutputWhileTheTestDoesNotRead) {
    auto device = add(0xD001);
    auto handle = open(device->path());
    constexpr int kReports = 1000;  // several times what a socket pair holds
    for (int i = 0; i < kReports; ++i) {
        // The number is split over two bytes because 1000 reports do not fit in one: 999 is stored
        // as 231 and 3, and 231 | (3 << 8) gives 999 again when the order is checked.
        Bytes report(11, 0);
        report[0] = 3;
        report[1] = static_cast<std::uint8_t>(i);
        report[2] = static_cast<std::uint8_t>(i >> 8);
        ASSERT_EQ(handle->write(report), IoStatus::ok) << "report " << i;
    }
    std::vector<Bytes> outputs;
    while (outputs.size() < kReports) {
        auto next = device->readOutput(kWait);
        ASSERT_TRUE(next) << "after " << outputs.size();
        outputs.push_back(*next);
    }
    for (int i = 0; i < kReports; ++i) ASSERT_EQ(outputs[i][1] | (outputs[i][2] << 8), i);
    // Exactly as many outputs as were written: a duplicate would still be queued here.
    EXPECT_TRUE(device->drainOutputs().empty());
}

TEST_F(Emulated, FailsReadsOrWritesAtOnceOrAfterSomeMore) {
    auto device = add(0xD001);
    auto handle = open(device->path());
    Bytes buffer(41);

    // Two more reads succeed before the failure starts. Of the reports 0, 1 and 2, the first two
    // are read, the third read fails, and report 2 must still be there once failing is switched
    // off.
    device->failReads(true, 2);
    for (std::uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(device->injectInput(Bytes{2, i}));
    EXPECT_EQ(handle->read(buffer, 10ms).status, IoStatus::ok);
    EXPECT_EQ(handle->read(buffer, 10ms).status, IoStatus::ok);
    EXPECT_EQ(handle->read(buffer, 10ms).status, IoStatus::error);
    device->failReads(false);
    EXPECT_EQ(readReport(*handle), (Bytes{2, 2}));  // the report waited while reads failed
    // A time-out, not an error: reads work again and the queue is empty, so the failed read did
    // not leave a second copy.
    EXPECT_EQ(handle->read(buffer, 10ms).status, IoStatus::timeout);

    device->failWrites(true);
    EXPECT_EQ(handle->write(Bytes{3, 1}), IoStatus::error);
    // One more write passes, then they fail. Of the writes 1 to 4 only 2 and 4 succeed, and the
    // device must see just those: a failed write delivers nothing.
    device->failWrites(true, 1);
    EXPECT_EQ(handle->write(Bytes{3, 2}), IoStatus::ok);
    EXPECT_EQ(handle->write(Bytes{3, 3}), IoStatus::error);
    device->failWrites(false);
    EXPECT_EQ(handle->write(Bytes{3, 4}), IoStatus::ok);
    EXPECT_EQ(device->readOutput(kWait), (Bytes{3, 2}));
    EXPECT_EQ(device->readOutput(kWait), (Bytes{3, 4}));
}

TEST_F(Emulated, UnplugAndReplugKeepThePathAndSendEvents) {
    auto device = add(0xD001);
    const std::string path = device->path();
    // The arrival from add() has to be taken first, or the check for the removal would meet it
    // instead.
    expectEvent(*events, HotplugEvent::Kind::arrival, path);
    auto old = open(path);

    device->unplug();
    expectEvent(*events, HotplugEvent::Kind::removal, path);
    EXPECT_FALSE(device->isPlugged());
    EXPECT_TRUE(backend.enumerate().empty());
    Bytes buffer(41);
    // The status shows that the handle is dead rather than idle: a handle that merely had no
    // report would give a timeout after kWait.
    EXPECT_EQ(old->read(buffer, kWait).status, IoStatus::error);
    EXPECT_EQ(old->write(Bytes{3, 1}), IoStatus::error);
    EXPECT_FALSE(backend.open(path).handle);
    EXPECT_FALSE(device->injectInput(Bytes{2, 1}));

    device->plug();
    expectEvent(*events, HotplugEvent::Kind::arrival, path);
    ASSERT_EQ(backend.enumerate().size(), 1u);
    EXPECT_EQ(backend.enumerate()[0].path, path);
    auto fresh = open(path);
    // Both handles exist at this point, but only the one opened after the replug is connected to
    // the device.
    ASSERT_TRUE(device->injectInput(Bytes{2, 7}));
    EXPECT_EQ(readReport(*fresh), (Bytes{2, 7}));
    EXPECT_EQ(old->read(buffer, 10ms).status, IoStatus::error);  // the old handle stays dead
    EXPECT_FALSE(events->wait(10ms));
}

TEST_F(Emulated, RemovedDeviceIsGoneForGood) {
    auto device = add(0xD001);
    expectEvent(*events, HotplugEvent::Kind::arrival, device->path());
    backend.removeDevice(device);
    expectEvent(*events, HotplugEvent::Kind::removal, device->path());
    // The test's own shared_ptr keeps the object alive after its removal, so plug() can still be
    // called; it must change nothing and send no event.
    device->plug();
    EXPECT_FALSE(device->isPlugged());
    EXPECT_TRUE(backend.enumerate().empty());
    EXPECT_FALSE(events->wait(10ms));
}

// An unplugged panel's open says it is gone; a refused one's does not.
TEST_F(Emulated, AnOpenTellsAGoneDeviceFromARefusedOne) {
    auto unplugged = add(0xD001);
    unplugged->unplug();
    EmulatedDeviceSpec spec;
    spec.productId = 0xD002;
    // The device stays plugged in and its open fails with this text, so the two failures differ in
    // gone and not just in their wording.
    spec.openError = "permission denied";
    auto refused = backend.addDevice(spec);
    const OpenResult gone = backend.open(unplugged->path());
    EXPECT_FALSE(gone.handle);
    EXPECT_TRUE(gone.gone);
    const OpenResult refusal = backend.open(refused->path());
    EXPECT_FALSE(refusal.handle);
    EXPECT_EQ(refusal.error, "permission denied");
    EXPECT_FALSE(refusal.gone);
}

TEST_F(Emulated, EveryHotplugSourceGetsEveryLaterEvent) {
    auto early = add(0xD001);
    // Created after the first arrival, so this source must start with the second device, while
    // events still has the first arrival to take.
    auto second = backend.hotplug();
    auto device = add(0xD002);
    device->unplug();
    expectEvent(*events, HotplugEvent::Kind::arrival, early->path());
    // Both sources see the same two events, so taking one from the first source does not remove it
    // from the second.
    for (HotplugSource* source : {events.get(), second.get()}) {
        expectEvent(*source, HotplugEvent::Kind::arrival, device->path());
        expectEvent(*source, HotplugEvent::Kind::removal, device->path());
        EXPECT_FALSE(source->wait(0ms));
    }
}

// An interruption ends a wait without limit, and every later wait at once,
// even with events queued; other sources go on.
TEST_F(Emulated, AnInterruptedSourceWaitsNoMore) {
    auto other = backend.hotplug();
    // The interruption may come before the wait starts or while it sleeps; the result must be the
    // same, so no synchronisation is needed. The 20 s below only bound a failure.
    auto waiting = std::async(std::launch::async, [&] { return events->wait(-1ms); });
    events->interrupt();
    ASSERT_EQ(waiting.wait_for(20s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    auto device = add(0xD001);
    // The arrival was sent before this call, yet the endless wait returns empty: the interruption
    // takes precedence over events.
    EXPECT_FALSE(events->wait(-1ms));
    expectEvent(*other, HotplugEvent::Kind::arrival, device->path());
}

}  // namespace
}  // namespace axo::hid
