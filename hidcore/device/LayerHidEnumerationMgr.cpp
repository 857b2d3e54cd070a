#include "hidcore/device/LayerHidEnumerationMgr.h"

#include "hidcore/device/HidDevice.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <optional>

namespace axo {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hexadecimal number after the first key of the (upper-case) text, read
// up to the first non-digit; it saturates rather than wrap. Empty when the
// key is missing.
std::optional<int> hexAfter(const std::string& text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    long long value = 0;
    for (std::size_t i = at + key.size(); i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) break;
        value = std::min<long long>(value * 16 + digit, INT_MAX);
    }
    return static_cast<int>(value);
}

}  // namespace

int LayerHidDevicePath::parse(std::string_view path, HidIOMgr* owner) {
    // Whole, as HidDevice keeps it: the manager compares the two.
    path_ = upperCased(std::string(path));
    const std::optional<int> vendor = hexAfter(path_, "VID_");
    if (!vendor) return kNoVendorId;
    vendorId_ = *vendor;
    const std::optional<int> product = hexAfter(path_, "PID_");
    if (!product) return kNoProductId;
    productId_ = *product;
    owner_ = owner;
    return kParsed;
}

LayerHidEnumerationMgr::~LayerHidEnumerationMgr() { stop(); }

int LayerHidEnumerationMgr::start(HidIOMgr* owner, HidDevicePathCallback arrival, HidDevicePathCallback removal,
                                  AXOEvent* closeEvent) {
    owner_ = owner;
    arrival_ = arrival;
    removal_ = removal;
    closeEvent_ = closeEvent;
    if (!arrival || !removal) return kCallbackMissing;
    // Without a source the listener runs and reports nothing; devices are
    // then found by explicit adds only.
    if (!source_) source_ = hid::backend().hotplug();
    stopEvent_.init(0);
    const int started = thread_.start(run, this, &stopEvent_);
    return started == AXOThread::kStarted ? kStarted : started;
}

int LayerHidEnumerationMgr::stop() {
    // The thread checks the stop event before each wait, and the
    // interruption ends the wait it may be in.
    if (source_) source_->interrupt();
    const int result = thread_.stop();
    source_.reset();
    return result;
}

std::uint32_t LayerHidEnumerationMgr::run(void* listener) {
    return static_cast<LayerHidEnumerationMgr*>(listener)->listen();
}

std::uint32_t LayerHidEnumerationMgr::listen() {
    const std::chrono::milliseconds withoutLimit(-1);
    while (stopEvent_.wait(0) == AXOEvent::kTimeout) {
        if (!source_) {  // nothing can come: only the stop
            stopEvent_.wait(AXOEvent::kWaitForever);
            break;
        }
        const std::optional<hid::HotplugEvent> event = source_->wait(withoutLimit);
        if (!event) continue;
        LayerHidDevicePath path;
        if (path.parse(event->path, owner_) != LayerHidDevicePath::kParsed) continue;
        (event->kind == hid::HotplugEvent::Kind::arrival ? arrival_ : removal_)(path);
    }
    if (closeEvent_) closeEvent_->set();
    return 0;
}

}  // namespace axo
