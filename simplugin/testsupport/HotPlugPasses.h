#pragma once
// Test helpers of both plug-ins' scenarios for panels that come and go in
// flight: passes run until the hot-plug lines are logged, a removal until
// the item model has forgotten the panel, an arrival until its full report
// is in. Each helper gives up only at the hang bound.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/testsupport/PanelSync.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"

#include <functional>
#include <string>
#include <vector>

namespace axo::testing {

class HotPlugPasses {
public:
    HotPlugPasses(const CapturedDebugLog& log, std::function<VormelDevices&()> devices, std::function<void()> runPass)
        : log_(log), devices_(std::move(devices)), runPass_(std::move(runPass)) {}

    // Runs passes until the log shows `count` more of the line.
    bool untilLogged(const std::string& line, int count = 1) {
        const int before = log_.count(line);
        return eventually([&] {
            runPass_();
            return log_.count(line) >= before + count;
        });
    }

    // Unplugs the panel; true once a pass took the removal and the item
    // model no longer lists the panel as a carrier of the item.
    bool unplugged(EmulatedPanel& panel, const PanelItem& item) {
        const std::size_t before = carriers(item);
        panel.unplug();
        return untilLogged("Device Removal: idx:") && eventually([&] {
                   runPass_();
                   return carriers(item) < before;
               });
    }

    // True once passes took the arrivals and their full reports are in.
    bool arrived(const std::vector<EmulatedPanel*>& arriving) {
        if (!untilLogged("Device Arrival: New idx:", static_cast<int>(arriving.size()))) return false;
        for (EmulatedPanel* panel : arriving) {
            receivedCommands(devices_(), *panel);
            waitForSentinel(devices_(), *panel);
        }
        return true;
    }

    std::size_t carriers(const PanelItem& item) {
        return devices_().itemDeviceList(item.itemClass, item.selector, item.item).size();
    }

private:
    const CapturedDebugLog& log_;
    std::function<VormelDevices&()> devices_;
    std::function<void()> runPass_;
};

inline PanelItem withValue(PanelItem item, std::uint16_t value) {
    item.value = value;
    return item;
}

}  // namespace axo::testing
