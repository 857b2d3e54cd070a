/*
 * Runs the backend on a fake sysfs and device tree with FIFOs as nodes, so that listing, opening
 * and report traffic need no hardware. SetUp() gives each node its own role, and the tests pick
 * one by number and ids. A FIFO answers no hidraw ioctl, so the ids come from the path and the
 * descriptor from the tree's file. The tests at the end call the text helpers directly, without a
 * tree.
 */
#include "platform/hid/HidrawBackend.h"

#include "platform/hid/EmulatedBackend.h"
#include "testing/FakeHidrawTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace axo::hid {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// The kernel's tree with five nodes: a receiver of another maker, two
// family panels, one without HID_ID (left out), and an older device without
// report ids.
class FakeTree : public ::testing::Test {
protected:
    // Node 10 is added before 3 so that the listing has to sort. Each descriptor is set under the
    // HID device's name, not the node's.
    void SetUp() override {
        tree_.addNode(0, "0003:0000046D:0000C52B", "0003:046D:C52B.0001");
        tree_.addNode(10, "0003:00000689:0000D002", "0003:0689:D002.0003");
        tree_.addNode(3, "0003:00000689:0000D001", "0003:0689:D001.0002");
        tree_.addNode(5, "", "0003:0689:D003.0004");
        tree_.addNode(4, "0003:000003EB:00007316", "0003:03EB:7316.0005");
        // Two 8-bit values.
        tree_.setDescriptor("0003:03EB:7316.0005", Bytes{0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x09, 0x30, 0x09,
                                                         0x31, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0});
        // A name parseNodeName() refuses; enumerate() has to pass over it.
        fs::create_directories(sys() / "class" / "hidraw" / "notanode");
        tree_.setDescriptor("0003:0689:D001.0002", familyReportDescriptor());
        // Ends in a newline as sysfs values do, which parseHex() has to tolerate.
        testing::writeFile(tree_.usbDevice() / "bcdDevice", "0105\n");
        // Only these two can be opened. Node 10 has its ids in sysfs but no file in the device
        // directory, which one of the refusal cases needs.
        for (int node : {3, 4}) tree_.addFifo(node);
    }

    fs::path sys() const { return tree_.sys(); }
    fs::path dev() const { return tree_.dev(); }
    std::string nodePath(int n, const char* ids) const { return tree_.nodePath(n, ids); }

    testing::FakeHidrawTree tree_;
};

TEST_F(FakeTree, EnumeratesNodesByNumberWithTheIdsOfTheirHidDevice) {
    HidrawBackend backend(sys(), dev());
    const auto list = backend.enumerate();
    // Five nodes were added; number 5 drops out for want of a HID_ID.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].path, nodePath(0, "VID_046D&PID_C52B"));
    EXPECT_EQ(list[1].path, nodePath(3, "VID_0689&PID_D001"));
    EXPECT_EQ(list[2].path, nodePath(4, "VID_03EB&PID_7316"));
    // Last by number, whereas a sort by name would place it right after hidraw0.
    EXPECT_EQ(list[3].path, nodePath(10, "VID_0689&PID_D002"));
    EXPECT_EQ(list[1].vendorId, 0x0689);
    EXPECT_EQ(list[1].productId, 0xD001);
}

TEST_F(FakeTree, OpensAnUpperCasedPathAndCarriesReports) {
    HidrawBackend backend(sys(), dev());
    std::string path = nodePath(3, "VID_0689&PID_D001");
    // The directories turn upper case too. That does no harm, since open() takes just the number
    // and the ids from the text and builds the file name from its own root.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
    OpenResult result = backend.open(path);
    ASSERT_TRUE(result.handle) << result.error;
    Handle& handle = *result.handle;
    EXPECT_EQ(handle.attributes().vendorId, 0x0689);
    EXPECT_EQ(handle.attributes().productId, 0xD001);
    EXPECT_EQ(handle.attributes().versionNumber, 0x0105);
    ASSERT_TRUE(handle.capabilities());
    // Lengths include the id byte: 40 bytes of data make 41, and 10 make 11.
    EXPECT_EQ(handle.capabilities()->inputReportByteLength, 41);
    EXPECT_EQ(handle.capabilities()->outputReportByteLength, 11);
    EXPECT_EQ(handle.capabilities()->inputValueCaps.size(), familyCapabilities().inputValueCaps.size());

    // The fake node is a FIFO: what the handle writes, the device side reads,
    // and the other way round.
    const int deviceSide = ::open((dev() / "hidraw3").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(deviceSide, 0);
    const Bytes output = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(handle.write(output), IoStatus::ok);
    Bytes buffer(64);
    // A FIFO is a single queue opened for both directions at each end, so this read also has to
    // drain the report; otherwise the handle would read back its own output below.
    ASSERT_EQ(::read(deviceSide, buffer.data(), buffer.size()), 11);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 11), output);
    Bytes buffer41(41);
    // A timeout here shows that the queue is empty before the device side writes.
    EXPECT_EQ(handle.read(buffer41, 10ms).status, IoStatus::timeout);
    const Bytes input = {2, 9, 8, 7};
    ASSERT_EQ(::write(deviceSide, input.data(), input.size()), 4);
    const ReadResult r = handle.read(buffer41, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    // This descriptor declares report ids, so the leading 2 is the id already and the count stays
    // 4, with no 0 added.
    EXPECT_EQ(r.bytes, 4u);
    ::close(deviceSide);
}

TEST_F(FakeTree, PutsReportIdZeroBeforeReportsOfADeviceWithoutIds) {
    // The backend is a temporary that is gone after this statement; the handle works without it.
    OpenResult result = HidrawBackend(sys(), dev()).open(nodePath(4, "VID_03EB&PID_7316"));
    ASSERT_TRUE(result.handle) << result.error;
    ASSERT_TRUE(result.handle->capabilities());
    // Two fields of 8 bits are 2 bytes, plus the id byte that reads put in front.
    EXPECT_EQ(result.handle->capabilities()->inputReportByteLength, 3);
    const int deviceSide = ::open((dev() / "hidraw4").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(deviceSide, 0);
    const Bytes report = {0x40, 0x80};  // as hidraw gives it: no id byte
    ASSERT_EQ(::write(deviceSide, report.data(), report.size()), 2);
    // Just large enough: the two bytes from the FIFO land at offset 1, behind the added 0.
    Bytes buffer(3);
    const ReadResult r = result.handle->read(buffer, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + r.bytes), (Bytes{0, 0x40, 0x80}));
    ::close(deviceSide);
}

// A descriptor the kernel takes, padded with a 0x00 after its end, frames
// reports as the plain one does; one refused for a real fault still opens
// the node (a failed device), with the parser's reason and the node named.
TEST_F(FakeTree, APaddedDescriptorOpensAsThePlainOneAndARefusedOneSaysWhy) {
    Bytes padded(familyReportDescriptor().begin(), familyReportDescriptor().end());
    // As an item, 0x00 is a main item with tag 0 and no data, which the parser skips.
    padded.push_back(0x00);
    tree_.setDescriptor("0003:0689:D001.0002", padded);
    OpenResult result = HidrawBackend(sys(), dev()).open(nodePath(3, "VID_0689&PID_D001"));
    ASSERT_TRUE(result.handle) << result.error;
    EXPECT_EQ(result.error, "");
    ASSERT_TRUE(result.handle->capabilities());
    EXPECT_EQ(result.handle->capabilities()->inputReportByteLength, 41);

    tree_.setDescriptor("0003:0689:D001.0002", Bytes{0x05, 0x01, 0xA1, 0x01});  // a collection never closed
    // The descriptor is read once, in open(), so the changed file shows only after opening again.
    result = HidrawBackend(sys(), dev()).open(nodePath(3, "VID_0689&PID_D001"));
    ASSERT_TRUE(result.handle);
    EXPECT_FALSE(result.handle->capabilities());
    EXPECT_THAT(result.error, HasSubstr((dev() / "hidraw3").string()));
    EXPECT_THAT(result.error, HasSubstr("1 collection(s) not closed"));
}

// The cases fail at successive steps of open(). The last two stop in parsePath(), one for want of
// "hidraw" and one for want of '?'. Node 3 with D002 and the absent node 7 stop at the comparison
// with sysfs. Node 10 passes that comparison, and then ::open() fails with ENOENT.
TEST_F(FakeTree, RefusesPathsThatNoLongerLeadToTheirDevice) {
    HidrawBackend backend(sys(), dev());
    // Gone: the device left (nothing to mend), as against a path that was never one.
    struct Case { std::string path; const char* error; bool gone; } cases[] = {
        {nodePath(3, "VID_0689&PID_D002"), "not present", true},  // hidraw3 is another device now
        {nodePath(7, "VID_0689&PID_D001"), "not present", true},
        {nodePath(10, "VID_0689&PID_D002"), "cannot open", true},  // no node in /dev
        {"emulated:hid1?VID_0689&PID_D001", "not a hidraw device path", false},
        {dev().string() + "/hidraw3", "not a hidraw device path", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OpenResult result = backend.open(c.path);
        EXPECT_FALSE(result.handle);
        EXPECT_THAT(result.error, HasSubstr(c.error));
        EXPECT_EQ(result.gone, c.gone);
    }
}

TEST_F(FakeTree, APermissionRefusalNamesTheUdevRule) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens the node whatever its mode";
    // The ids are still readable in sysfs, so open() gets past its presence check and fails with
    // EACCES on the node itself.
    ASSERT_EQ(::chmod((dev() / "hidraw3").c_str(), 0), 0);
    OpenResult result = HidrawBackend(sys(), dev()).open(nodePath(3, "VID_0689&PID_D001"));
    EXPECT_FALSE(result.handle);
    EXPECT_THAT(result.error, HasSubstr("/etc/udev/rules.d/70-axo-hid.rules"));
    EXPECT_FALSE(result.gone) << "a refusal the user can mend";
}

TEST(HidrawTexts, OpenErrorsSayWhy) {
    for (int error : {EACCES, EPERM}) {
        const std::string text = openErrorText("/dev/hidraw3", error);
        EXPECT_THAT(text, HasSubstr("permission denied opening /dev/hidraw3"));
        EXPECT_THAT(text, HasSubstr("\"/etc/udev/rules.d/70-axo-hid.rules\""));
    }
    EXPECT_THAT(openErrorText("/dev/hidraw3", ENOENT), HasSubstr("cannot open /dev/hidraw3"));
    for (int error : {ENOENT, ENODEV, ENXIO}) EXPECT_TRUE(isGoneError(error)) << error;
    // The node exists in these cases, so they must not be taken for an unplugged device.
    for (int error : {EACCES, EPERM, EBUSY, EIO}) EXPECT_FALSE(isGoneError(error)) << error;
}

TEST(HidrawTexts, ParsesHidIdsAndNodeNames) {
    EXPECT_EQ(parseHidId("0003:00000689:0000D001"), (VidPid{0x0689, 0xD001}));
    // Another bus number and a trailing newline make no difference to the ids.
    EXPECT_EQ(parseHidId("0005:000003EB:00007316\n"), (VidPid{0x03EB, 0x7316}));
    // The last value has a vendor of 0x10689, which does not fit 16 bits.
    for (const char* bad : {"", "0003", "0003:00000689", "0003:zz:0001", "0003:00010689:0000D001"})
        EXPECT_FALSE(parseHidId(bad)) << bad;
    EXPECT_EQ(parseNodeName("hidraw12"), 12);
    EXPECT_EQ(parseNodeName("HIDRAW3"), 3);
    // "hidraw-1" parses as the number -1 and is refused for its sign.
    for (const char* bad : {"hidraw", "hidraw3x", "hidraw-1", "raw3", ""}) EXPECT_FALSE(parseNodeName(bad)) << bad;
}

}  // namespace
}  // namespace axo::hid
