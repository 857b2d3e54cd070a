#include "platform/hid/HidrawBackend.h"

#include "platform/hid/EmulatedBackend.h"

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

void writeFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A sysfs and /dev tree of the kernel's shape under a temporary folder:
// class/hidraw/hidrawN links to the node's folder inside its HID device,
// whose "device" link leads back to the HID device (uevent with HID_ID,
// report_descriptor), two levels below the USB device (bcdDevice).
class FakeTree : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/axo-hidraw-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        root_ = pattern;
        fs::create_directories(root_ / "dev");
        addNode(0, "0003:0000046D:0000C52B", "0003:046D:C52B.0001");  // a receiver of another maker
        addNode(10, "0003:00000689:0000D002", "0003:0689:D002.0003");
        addNode(3, "0003:00000689:0000D001", "0003:0689:D001.0002");
        addNode(5, "", "0003:0689:D003.0004");  // no HID_ID: left out
        addNode(4, "0003:000003EB:00007316", "0003:03EB:7316.0005");
        // An older device without report ids: two 8-bit values.
        writeFile(hidDevice("0003:03EB:7316.0005") / "report_descriptor",
                  "\x05\x01\x09\x05\xA1\x01\x09\x30\x09\x31\x75\x08\x95\x02\x81\x02\xC0");
        fs::create_directories(sys() / "class" / "hidraw" / "notanode");
        const auto descriptor = familyReportDescriptor();
        writeFile(hidDevice("0003:0689:D001.0002") / "report_descriptor",
                  std::string(descriptor.begin(), descriptor.end()));
        writeFile(usbDevice() / "bcdDevice", "0105\n");
        for (const char* node : {"hidraw3", "hidraw4"}) ASSERT_EQ(::mkfifo((dev() / node).c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path sys() const { return root_ / "sys"; }
    fs::path dev() const { return root_ / "dev"; }
    fs::path usbDevice() const { return sys() / "devices" / "usb1" / "1-1"; }
    fs::path hidDevice(const std::string& name) const { return usbDevice() / "1-1:1.0" / name; }

    void addNode(int n, const std::string& hidId, const std::string& hidName) {
        const std::string node = "hidraw" + std::to_string(n);
        const fs::path nodeDir = hidDevice(hidName) / "hidraw" / node;
        fs::create_directories(nodeDir);
        writeFile(hidDevice(hidName) / "uevent",
                  "DRIVER=hid-generic\n" + (hidId.empty() ? "" : "HID_ID=" + hidId + "\n") + "HID_NAME=x\n");
        fs::create_directory_symlink("../..", nodeDir / "device");
        fs::create_directories(sys() / "class" / "hidraw");
        fs::create_directory_symlink(fs::relative(nodeDir, sys() / "class" / "hidraw"),
                                     sys() / "class" / "hidraw" / node);
    }

    std::string nodePath(int n, const char* ids) const {
        return (dev() / ("hidraw" + std::to_string(n))).string() + "?" + ids;
    }

    fs::path root_;
};

TEST_F(FakeTree, EnumeratesNodesByNumberWithTheIdsOfTheirHidDevice) {
    HidrawBackend backend(sys(), dev());
    const auto list = backend.enumerate();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].path, nodePath(0, "VID_046D&PID_C52B"));
    EXPECT_EQ(list[1].path, nodePath(3, "VID_0689&PID_D001"));
    EXPECT_EQ(list[2].path, nodePath(4, "VID_03EB&PID_7316"));
    EXPECT_EQ(list[3].path, nodePath(10, "VID_0689&PID_D002"));
    EXPECT_EQ(list[1].vendorId, 0x0689);
    EXPECT_EQ(list[1].productId, 0xD001);
}

TEST_F(FakeTree, OpensAnUpperCasedPathAndCarriesReports) {
    HidrawBackend backend(sys(), dev());
    std::string path = nodePath(3, "VID_0689&PID_D001");
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
    OpenResult result = backend.open(path);
    ASSERT_TRUE(result.handle) << result.error;
    Handle& handle = *result.handle;
    EXPECT_EQ(handle.attributes().vendorId, 0x0689);
    EXPECT_EQ(handle.attributes().productId, 0xD001);
    EXPECT_EQ(handle.attributes().versionNumber, 0x0105);
    ASSERT_TRUE(handle.capabilities());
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
    ASSERT_EQ(::read(deviceSide, buffer.data(), buffer.size()), 11);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 11), output);
    Bytes buffer41(41);
    EXPECT_EQ(handle.read(buffer41, 10ms).status, IoStatus::timeout);
    const Bytes input = {2, 9, 8, 7};
    ASSERT_EQ(::write(deviceSide, input.data(), input.size()), 4);
    const ReadResult r = handle.read(buffer41, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(r.bytes, 4u);
    ::close(deviceSide);
}

TEST_F(FakeTree, PutsReportIdZeroBeforeReportsOfADeviceWithoutIds) {
    OpenResult result = HidrawBackend(sys(), dev()).open(nodePath(4, "VID_03EB&PID_7316"));
    ASSERT_TRUE(result.handle) << result.error;
    ASSERT_TRUE(result.handle->capabilities());
    EXPECT_EQ(result.handle->capabilities()->inputReportByteLength, 3);
    const int deviceSide = ::open((dev() / "hidraw4").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(deviceSide, 0);
    const Bytes report = {0x40, 0x80};  // as hidraw gives it: no id byte
    ASSERT_EQ(::write(deviceSide, report.data(), report.size()), 2);
    Bytes buffer(3);
    const ReadResult r = result.handle->read(buffer, 1000ms);
    EXPECT_EQ(r.status, IoStatus::ok);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + r.bytes), (Bytes{0, 0x40, 0x80}));
    ::close(deviceSide);
}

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
    for (int error : {EACCES, EPERM, EBUSY, EIO}) EXPECT_FALSE(isGoneError(error)) << error;
}

TEST(HidrawTexts, ParsesHidIdsAndNodeNames) {
    EXPECT_EQ(parseHidId("0003:00000689:0000D001"), (VidPid{0x0689, 0xD001}));
    EXPECT_EQ(parseHidId("0005:000003EB:00007316\n"), (VidPid{0x03EB, 0x7316}));
    for (const char* bad : {"", "0003", "0003:00000689", "0003:zz:0001", "0003:00010689:0000D001"})
        EXPECT_FALSE(parseHidId(bad)) << bad;
    EXPECT_EQ(parseNodeName("hidraw12"), 12);
    EXPECT_EQ(parseNodeName("HIDRAW3"), 3);
    for (const char* bad : {"hidraw", "hidraw3x", "hidraw-1", "raw3", ""}) EXPECT_FALSE(parseNodeName(bad)) << bad;
}

}  // namespace
}  // namespace axo::hid
