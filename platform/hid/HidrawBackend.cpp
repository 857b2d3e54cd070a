/*
 * Lists, opens and watches hidraw nodes, taking their identity from sysfs and their reports from
 * the device node. A path text joins a node number with a vendor and product id: enumerate()
 * builds it through pathOf(), and open() takes it apart with parsePath() and compares the ids with
 * those sysfs gives at that moment before it opens the node. The file descriptor then passes
 * through readAttributes() and readDescriptor() into a HidrawHandle. hotplug() gives a copy of the
 * backend to a udev listener, whose events carry paths of the same form and can be handed to
 * open().
 */
#include "platform/hid/HidrawBackend.h"

#include "platform/hid/FdHandle.h"
#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <linux/hidraw.h>
#include <map>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace axo::hid {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kNodePrefix = "hidraw";
// Bounds a wait that no eventfd can cut short, and spaces the retries after a failed poll of the
// monitor.
constexpr std::chrono::milliseconds kMonitorStep{100};

// Nullopt means the file could not be opened or read, while an empty file gives an empty string;
// readDescriptor() reports the two differently. The text is read up to its end, not by file size,
// because sysfs sizes do not tell the length of the content.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Reads the leading hex digits and ignores what follows, so a sysfs value parses with its newline:
// "0105\n" gives 0x0105. No digit at the start, or a value beyond 32 bits, gives nullopt. A "0x"
// prefix is not understood; the parse would stop after its 0.
std::optional<std::uint32_t> parseHex(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// The HID_ID line of a uevent file.
std::optional<VidPid> hidIdOfUevent(std::string_view uevent) {
    constexpr std::string_view key = "HID_ID=";
    std::size_t start = 0;
    while (start < uevent.size()) {
        std::size_t end = uevent.find('\n', start);
        // The last line may lack its newline; start then ends up past the text and the loop stops.
        if (end == std::string_view::npos) end = uevent.size();
        const std::string_view line = uevent.substr(start, end - start);
        if (line.starts_with(key)) return parseHidId(line.substr(key.size()));
        start = end + 1;
    }
    return std::nullopt;
}

// The node number and the ids of a path text of ours.
struct PathParts {
    int node;
    VidPid ids;
};
// Splits "/dev/hidraw3?VID_0689&PID_D001" at the last '?' into node 3 and its ids. The directory
// is not compared with devRoot_, because open() builds the file name anew from the number.
std::optional<PathParts> parsePath(std::string_view path) {
    const std::size_t query = path.rfind('?');
    if (query == std::string_view::npos) return std::nullopt;
    std::string head(path.substr(0, query));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The last match counts, so a directory such as "/tmp/hidraw-test" earlier in the path is not
    // taken for the node. parseNodeName() then wants nothing but a number after the prefix.
    const std::size_t name = head.rfind(kNodePrefix);
    if (name == std::string::npos) return std::nullopt;
    const auto node = parseNodeName(std::string_view(head).substr(name));
    const auto ids = parseVidPid(path.substr(query));
    if (!node || !ids) return std::nullopt;
    return PathParts{*node, *ids};
}

// Empty on any failure, which sends readDescriptor() to the copy in sysfs. The upper bound on size
// matters because descriptor.value is an array of HID_MAX_DESCRIPTOR_SIZE bytes.
std::vector<std::uint8_t> descriptorByIoctl(int fd) {
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) != 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) return {};
    hidraw_report_descriptor descriptor{};
    // The kernel copies as many bytes as this field asks for, so it has to be set before the call.
    descriptor.size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) != 0) return {};
    return {descriptor.value, descriptor.value + size};
}

DescriptorParse readDescriptor(int fd, const fs::path& classDir) {
    std::vector<std::uint8_t> bytes = descriptorByIoctl(fd);
    if (bytes.empty()) {
        const auto text = readFile(classDir / "device" / "report_descriptor");
        // The true stands for usesReportIds: with no descriptor to tell, reads must not gain an id
        // byte.
        if (!text) return {std::nullopt, "no report descriptor", true};
        bytes.assign(text->begin(), text->end());
    }
    DescriptorParse parse = parseReportDescriptor(bytes);
    if (!parse.capabilities) parse.usesReportIds = true;  // unknown: take the bytes as they come
    return parse;
}

// hidraw leaves out the report id of a device that uses none, where the
// layer's reports always start with one; such reads get a 0 put in front.
class HidrawHandle final : public FdHidHandle {
public:
    // Only the capabilities member is moved out for the base class, so usesReportIds can still be
    // read after it.
    HidrawHandle(FdHandle fd, const Attributes& attributes, DescriptorParse descriptor)
        : FdHidHandle(std::move(fd), attributes, std::move(descriptor.capabilities)),
          addReportId_(!descriptor.usesReportIds) {}

    // The base class reads straight into the buffer from its second byte, which leaves room for
    // the id without a copy: a report 40 80 comes back as 00 40 80 with bytes raised from 2 to 3.
    // On a timeout or an error the result passes through unchanged.
    ReadResult read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        if (!addReportId_) return FdHidHandle::read(buffer, timeout);
        // subspan(1) of an empty span is undefined, so this has to come first.
        if (buffer.empty()) return {IoStatus::error, 0};
        ReadResult result = FdHidHandle::read(buffer.subspan(1), timeout);
        if (result.status == IoStatus::ok) {
            buffer[0] = 0;
            ++result.bytes;
        }
        return result;
    }

private:
    bool addReportId_;
};

// The ids from the path stand in when the ioctl fails, and a missing or unreadable bcdDevice
// leaves version 0. The path with ".." must not be normalised as text: "device" is a symlink, and
// the climb has to start from its target.
Attributes readAttributes(int fd, const fs::path& classDir, VidPid ids) {
    Attributes attributes{ids.vendorId, ids.productId, 0};
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) == 0) {
        attributes.vendorId = static_cast<std::uint16_t>(info.vendor);
        attributes.productId = static_cast<std::uint16_t>(info.product);
    }
    // The version is the USB device's, two levels above the HID device.
    if (const auto text = readFile(classDir / "device" / ".." / ".." / "bcdDevice"))
        attributes.versionNumber = static_cast<std::uint16_t>(parseHex(*text).value_or(0));
    return attributes;
}

// Arrivals and removals from a udev monitor. A removed node's HID device may
// be gone from sysfs already, so the ids last seen for each node serve when
// the event's parent cannot be read.
class UdevHotplugSource final : public HotplugSource {
public:
    // Takes over the caller's references to context and monitor. hotplug() enables the monitor
    // before this enumeration, so a device that arrives in between shows up in the list or in the
    // queued events. Filling known_ here lets the removal of a device that was present from the
    // start be named.
    UdevHotplugSource(HidrawBackend backend, udev* context, udev_monitor* monitor)
        : backend_(std::move(backend)), udev_(context), monitor_(monitor) {
        for (const DeviceInfo& info : backend_.enumerate())
            if (auto parts = parsePath(info.path)) known_[parts->node] = parts->ids;
    }
    ~UdevHotplugSource() override {
        udev_monitor_unref(monitor_);
        udev_unref(udev_);
    }

    // Sleeps on the monitor and the interruption together: an idle listener
    // wakes for nothing but an event or its end.
    std::optional<HotplugEvent> wait(std::chrono::milliseconds timeout) override {
        // A negative timeout means no limit, and the deadline is then not looked at.
        const auto deadline = Clock::now() + timeout;
        while (!interruption_.isSet()) {
            std::chrono::milliseconds left = timeout;
            // Rounding up keeps a rest of 0.4 ms from becoming a wait of 0, which would spin until
            // the deadline. The floor of 0 keeps a passed deadline from turning negative, which
            // would mean no limit.
            if (timeout.count() >= 0)
                left = std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
                                std::chrono::milliseconds(0));
            // Without an eventfd only a step's end sees the interruption.
            if (interruption_.fd() < 0 && (left.count() < 0 || left > kMonitorStep)) left = kMonitorStep;
            const IoStatus ready = waitReadable(udev_monitor_get_fd(monitor_), left, interruption_.fd());
            if (ready == IoStatus::ok) {
                if (udev_device* device = udev_monitor_receive_device(monitor_)) {
                    std::optional<HotplugEvent> event = toEvent(device);
                    udev_device_unref(device);
                    // An event that toEvent() drops does not end the wait; the loop goes on with
                    // the time left.
                    if (event) return event;
                }
            } else if (ready == IoStatus::error) {
                // A failed monitor is looked at once a step, not in a spin.
                waitReadable(interruption_.fd(), kMonitorStep);
            }
            // Tested after the poll, so that a timeout of 0 still looks at the monitor once.
            if (timeout.count() >= 0 && Clock::now() >= deadline) return std::nullopt;
        }
        return std::nullopt;
    }
    void interrupt() override { interruption_.set(); }

private:
    // Gives nullopt for what listeners are not told: actions other than "add" and "remove", names
    // that are not hidrawN, and nodes whose ids neither the parent nor known_ supplies.
    std::optional<HotplugEvent> toEvent(udev_device* device) {
        const char* action = udev_device_get_action(device);
        const char* name = udev_device_get_sysname(device);
        if (!action || !name) return std::nullopt;
        const bool arrival = std::strcmp(action, "add") == 0;
        if (!arrival && std::strcmp(action, "remove") != 0) return std::nullopt;
        const auto node = parseNodeName(name);
        if (!node) return std::nullopt;
        std::optional<VidPid> ids;
        // The parent belongs to device and is released with it, so it gets no unref of its own.
        if (udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr))
            if (const char* hidId = udev_device_get_property_value(parent, "HID_ID")) ids = parseHidId(hidId);
        if (!ids) {
            const auto it = known_.find(*node);
            if (it == known_.end()) return std::nullopt;
            ids = it->second;
        }
        // Keeps the map in step with the nodes: when another device takes a freed number, its
        // later removal must not be reported with the ids of the one before.
        if (arrival) known_[*node] = *ids;
        else known_.erase(*node);
        return HotplugEvent{arrival ? HotplugEvent::Kind::arrival : HotplugEvent::Kind::removal,
                            backend_.pathOf(*node, *ids)};
    }

    // A copy, so the source does not depend on the lifetime of the backend that made it.
    HidrawBackend backend_;
    udev* udev_;
    udev_monitor* monitor_;
    std::map<int, VidPid> known_;
    StickyWake interruption_;
};

}  // namespace

// For "0003:00000689:0000D001" the colons are at 4 and 13, giving vendor 0x0689 and product
// 0xD001; the bus is not looked at. A newline after the product does no harm, as parseHex() stops
// there.
std::optional<VidPid> parseHidId(std::string_view value) {
    // bus:vendor:product, each in hex
    const std::size_t first = value.find(':');
    const std::size_t second = first == std::string_view::npos ? first : value.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto vendor = parseHex(value.substr(first + 1, second - first - 1));
    const auto product = parseHex(value.substr(second + 1));
    // Refuses wider values instead of cutting them, or 00010689 would pass for vendor 0689.
    if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
    return VidPid{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

std::optional<int> parseNodeName(std::string_view name) {
    if (name.size() <= kNodePrefix.size() || !equalsNoCase(name.substr(0, kNodePrefix.size()), kNodePrefix))
        return std::nullopt;
    const std::string_view digits = name.substr(kNodePrefix.size());
    int node = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
    // Unlike parseHex(), this wants the whole rest consumed, so "hidraw3x" fails. from_chars
    // accepts a minus sign for an int, hence the test for a negative node.
    if (ec != std::errc() || end != digits.data() + digits.size() || node < 0) return std::nullopt;
    return node;
}

std::string openErrorText(const std::string& node, int error) {
    if (error == EACCES || error == EPERM)
        return "permission denied opening " + node + ": the udev rule \"" + std::string(kUdevRuleFile) +
               "\" gives the logged-in user access to the devices; install it with scripts/install-udev-rule";
    return "cannot open " + node + ": " + std::strerror(error);
}

bool isGoneError(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

HidrawBackend::HidrawBackend(std::filesystem::path sysRoot, std::filesystem::path devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

fs::path HidrawBackend::classDir(int node) const {
    return sysRoot_ / "class" / "hidraw" / (std::string(kNodePrefix) + std::to_string(node));
}

std::string HidrawBackend::pathOf(int node, VidPid ids) const {
    return (devRoot_ / (std::string(kNodePrefix) + std::to_string(node))).string() + "?" +
           vidPidText(ids.vendorId, ids.productId);
}

std::optional<VidPid> HidrawBackend::idsOf(int node) const {
    const auto uevent = readFile(classDir(node) / "device" / "uevent");
    return uevent ? hidIdOfUevent(*uevent) : std::nullopt;
}

std::vector<DeviceInfo> HidrawBackend::enumerate() {
    std::vector<std::pair<int, VidPid>> nodes;
    std::error_code ec;
    // With ec, a missing hidraw class directory gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(sysRoot_ / "class" / "hidraw", ec)) {
        const auto node = parseNodeName(entry.path().filename().string());
        if (!node) continue;
        if (const auto ids = idsOf(*node)) nodes.emplace_back(*node, *ids);
    }
    // Directory order is unspecified, and sorting by name would put hidraw10 before hidraw3.
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DeviceInfo> present;
    for (const auto& [node, ids] : nodes) present.push_back({pathOf(node, ids), ids.vendorId, ids.productId});
    return present;
}

OpenResult HidrawBackend::open(const std::string& path) {
    const auto parts = parsePath(path);
    if (!parts) return {nullptr, "not a hidraw device path: " + path};
    // An empty optional differs from any ids, so a node that has left sysfs is caught here as well
    // as one that now belongs to another device. Both count as gone.
    if (idsOf(parts->node) != parts->ids) return {nullptr, "HID device not present: " + path, true};
    const std::string node = (devRoot_ / (std::string(kNodePrefix) + std::to_string(parts->node))).string();
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the error text can change errno.
        const int error = errno;
        return {nullptr, openErrorText(node, error), isGoneError(error)};
    }
    const fs::path dir = classDir(parts->node);
    const Attributes attributes = readAttributes(fd, dir, parts->ids);
    DescriptorParse descriptor = readDescriptor(fd, dir);
    // The node stays open as a failed device; the parser's reason goes with it.
    std::string refusal = descriptor.capabilities ? std::string() : node + ": " + descriptor.error;
    // The refusal text had to be built before this move takes the descriptor. A result can hold
    // both a handle and an error, so success is judged by the handle.
    return {std::make_unique<HidrawHandle>(FdHandle(fd), attributes, std::move(descriptor)), std::move(refusal)};
}

std::unique_ptr<HotplugSource> HidrawBackend::hotplug() {
    udev* context = udev_new();
    if (!context) return nullptr;
    // The "udev" source delivers events after the rules have run, so a node's access rights are
    // set by the time its arrival is reported; "kernel" would deliver them earlier.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    // The filter has to be added before receiving is enabled in order to take effect.
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::make_unique<UdevHotplugSource>(*this, context, monitor);
}

}  // namespace axo::hid
