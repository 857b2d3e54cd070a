#pragma once
// The hot-plug listener as the I/O manager sees it: a parsed device path and
// a listener that calls its owner back on arrivals and removals. The
// implementation on the HID layer is LayerHidEnumerationMgr.

#include "hidcore/base/AXOEvent.h"

#include <string>

namespace axo {

class HidIOMgr;

class HidDevicePath {
public:
    virtual ~HidDevicePath() = default;
    // The device path text.
    virtual const std::string& getPath() const = 0;

    int getProductId() const { return productId_; }
    int getVendorId() const { return vendorId_; }
    // The manager the notification is meant for.
    HidIOMgr* getOwner() const { return owner_; }

protected:
    int productId_ = 0;
    int vendorId_ = 0;
    HidIOMgr* owner_ = nullptr;
};

// Called on the listener's thread; the path lives only during the call.
using HidDevicePathCallback = void (*)(const HidDevicePath& path);

class HidEnumerationMgr {
public:
    static constexpr int kStarted = 0;
    static constexpr int kCallbackMissing = 1;

    virtual ~HidEnumerationMgr() = default;
    virtual int stop() = 0;
    // Stores the four values and starts listening. The close event (may be
    // null) is set whenever the listener ends. kStarted; kCallbackMissing
    // (nothing runs); or the thread's creation failure.
    virtual int start(HidIOMgr* owner, HidDevicePathCallback arrival, HidDevicePathCallback removal,
                      AXOEvent* closeEvent) = 0;
};

}  // namespace axo
