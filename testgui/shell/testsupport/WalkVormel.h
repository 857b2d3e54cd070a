#pragma once
// For the tests that walk the device-to-pages table: a scripted device whose
// selector, item selectors and slave units the test sets, and the pages a
// device was given.

#include <map>
#include <utility>
#include <vector>

#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {

class WalkVormel : public PageVormel {
public:
    void carry(int itemClass, int item, int selector) { itemSelectors_[{itemClass, item}] = selector; }

    int GetDeviceSelector(int) override { return deviceSelector; }
    // A device that answered its full report has its firmware record.
    int GetFwVersion(std::uint8_t*, int) override { return answered ? 0 : -1; }
    int GetSelectorForItem(int, std::uint8_t itemClass, std::uint16_t item) override {
        return isInputClass(itemClass) ? selectorOf(itemClass, item) : -1;
    }
    int GetSelectorForOutput(int, std::uint8_t itemClass, std::uint16_t item) override {
        return isInputClass(itemClass) ? -1 : selectorOf(itemClass, item);
    }
    int selectorOf(std::uint8_t itemClass, std::uint16_t item) const {
        auto found = itemSelectors_.find({itemClass, item});
        return found == itemSelectors_.end() ? -1 : found->second;
    }
    int GetSlaveCount(int) override { return static_cast<int>(slaveKinds.size()); }
    int GetSlaveFwVersion(std::uint8_t* record, int, int slave) override {
        if (slave < 1 || slave > static_cast<int>(slaveKinds.size())) return -1;
        const int kind = slaveKinds[static_cast<std::size_t>(slave - 1)];
        record[2] = static_cast<std::uint8_t>(kind & 0xFF);
        record[3] = static_cast<std::uint8_t>(kind >> 8);
        return 0;
    }

    int deviceSelector = -1;
    bool answered = true;
    std::vector<int> slaveKinds;

private:
    std::map<std::pair<int, int>, int> itemSelectors_;  // every other item is not carried (-1)
};

// The pages that hold the device, in list order.
inline std::vector<const CAXODialog*> devicePagesOf(const AXODialogMgr& manager, int index) {
    std::vector<const CAXODialog*> pages;
    for (const auto& page : manager.pages()) {
        if (page->hasDevice(index)) pages.push_back(page.get());
    }
    return pages;
}

}  // namespace axo::testgui
