#pragma once
// The hot-plug listener on the HID layer: one thread sleeps on the layer's
// arrival and removal events, parses each path and calls the owner's
// callback; stopping interrupts its wait, so an idle listener wakes for
// nothing else. Every listener keeps its own state, so several managers can
// listen in one process.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"
#include "hidcore/device/HidEnumerationMgr.h"
#include "platform/hid/HidBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace axo {

class LayerHidDevicePath : public HidDevicePath {
public:
    static constexpr int kParsed = 0;
    static constexpr int kNoVendorId = 2;
    static constexpr int kNoProductId = 3;

    // Keeps the whole path upper-cased (the form HidDevice keeps, so that
    // the manager can compare the two), then reads the hexadecimal numbers
    // after the first "VID_" and "PID_".
    // kParsed, kNoVendorId or kNoProductId.
    int parse(std::string_view path, HidIOMgr* owner);

    const std::string& getPath() const override { return path_; }

private:
    std::string path_;
};

class LayerHidEnumerationMgr : public HidEnumerationMgr {
public:
    LayerHidEnumerationMgr() = default;
    ~LayerHidEnumerationMgr() override;  // stops the thread first
    LayerHidEnumerationMgr(const LayerHidEnumerationMgr&) = delete;
    LayerHidEnumerationMgr& operator=(const LayerHidEnumerationMgr&) = delete;

    // The thread stop result (non-zero when a thread was stopped).
    int stop() override;
    int start(HidIOMgr* owner, HidDevicePathCallback arrival, HidDevicePathCallback removal,
              AXOEvent* closeEvent) override;

private:
    static std::uint32_t run(void* listener);
    std::uint32_t listen();

    HidIOMgr* owner_ = nullptr;
    HidDevicePathCallback arrival_ = nullptr;
    HidDevicePathCallback removal_ = nullptr;
    AXOEvent* closeEvent_ = nullptr;
    // Made by start, so that no event after start is missed; interrupted and
    // let go by stop.
    std::unique_ptr<hid::HotplugSource> source_;
    AXOEvent stopEvent_;
    AXOThread thread_;
};

}  // namespace axo
