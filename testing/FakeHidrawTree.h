#pragma once
// A sysfs and /dev tree of the kernel's shape under a temporary folder, for
// the hidraw backend: class/hidraw/hidrawN links to the node's folder inside
// its HID device, whose "device" link leads back to the HID device (uevent
// with HID_ID, report_descriptor), two levels below the USB device
// (bcdDevice). Nodes in /dev are FIFOs: what a handle writes, the device
// side reads, and the other way round.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace axo::testing {

class FakeHidrawTree {
public:
    FakeHidrawTree();
    ~FakeHidrawTree();
    FakeHidrawTree(const FakeHidrawTree&) = delete;
    FakeHidrawTree& operator=(const FakeHidrawTree&) = delete;

    std::filesystem::path sys() const { return root_ / "sys"; }
    std::filesystem::path dev() const { return root_ / "dev"; }
    std::filesystem::path usbDevice() const { return sys() / "devices" / "usb1" / "1-1"; }
    std::filesystem::path hidDevice(const std::string& name) const { return usbDevice() / "1-1:1.0" / name; }

    // hidrawN inside the HID device hidName; an empty hidId leaves HID_ID out.
    void addNode(int n, const std::string& hidId, const std::string& hidName);
    void setDescriptor(const std::string& hidName, std::span<const std::uint8_t> descriptor);
    // The node in /dev, as a FIFO the test can open from the device side.
    void addFifo(int n);
    // The path enumeration gives node n with the "VID_vvvv&PID_pppp" text.
    std::string nodePath(int n, const char* ids) const;

private:
    std::filesystem::path root_;
};

void writeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace axo::testing
