#pragma once
// Real HID devices through the kernel's hidraw nodes.
//
// Paths look like "/dev/hidraw3?VID_0689&PID_D001": the node, then the ids
// of the device behind it. Opening checks that the node still belongs to a
// device of those ids, so a path never opens another device that took the
// node's number after a replug. hidraw gives the reports of a device without
// report ids without the id byte; reads put a 0 in front, so that byte 0 is
// the report id for every device.

#include "platform/hid/DevicePath.h"
#include "platform/hid/HidBackend.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace axo::hid {

// The rule file that gives the logged-in user access to the family's nodes.
inline constexpr std::string_view kUdevRuleFile = "/etc/udev/rules.d/70-axo-hid.rules";

class HidrawBackend : public Backend {
public:
    // Tests point the two roots at a fake tree.
    explicit HidrawBackend(std::filesystem::path sysRoot = "/sys", std::filesystem::path devRoot = "/dev");

    // The nodes of /sys/class/hidraw by node number; nodes whose HID device
    // gives no HID_ID are left out.
    std::vector<DeviceInfo> enumerate() override;
    OpenResult open(const std::string& path) override;
    // A libudev monitor on the "hidraw" subsystem; null when udev is unavailable.
    std::unique_ptr<HotplugSource> hotplug() override;

    // The path text of node hidrawN with the given ids.
    std::string pathOf(int node, VidPid ids) const;
    // The ids of node hidrawN as sysfs gives them now.
    std::optional<VidPid> idsOf(int node) const;

private:
    std::filesystem::path classDir(int node) const;

    std::filesystem::path sysRoot_;
    std::filesystem::path devRoot_;
};

// The vendor and product of a HID_ID value such as "0003:00000689:0000D001".
std::optional<VidPid> parseHidId(std::string_view value);
// The node number N of "hidrawN" (any case).
std::optional<int> parseNodeName(std::string_view name);
// Why opening a node failed with errno error; a permission refusal names the udev rule.
std::string openErrorText(const std::string& node, int error);
// Whether an open's errno says the node went away (unplugged meanwhile)
// rather than that it may not be opened.
bool isGoneError(int error);

}  // namespace axo::hid
