#pragma once
// The item model with a text view of the device traffic: in text mode it
// keeps a copy of every item record each device sends, and renders it on
// request as hex text and one readable line, narrowed by the text filters;
// it also renders a device's joystick records.
//
// The text operations (rendering and the filters) run one at a time under
// the text lock, so an owner process may render for itself while its
// server thread serves forwarded text calls.

#include <string>

#include "hidcore/base/AXOMutex.h"
#include "hidcore/text/TextFilter.h"
#include "hidcore/model/VormelDevices.h"

namespace axo {

// The change-queue limit of the item model in text mode.
inline constexpr int kTextChangeQueueLimit = 500;

class VormelText : public VormelDevices {
public:
    explicit VormelText(const ConfigurationTables& tables = kLibraryConfiguration);
    // Stops the polling thread and closes the manager before anything of this object goes.
    ~VormelText() override;

    // The text start, after HidIOMgr::open: every filter to "all", one
    // raw-record list per device slot (without them text mode stays off;
    // each holds at most as many records as a device's item queue, and a
    // full list drops the newest), then the item model with a change-queue
    // limit of 500. Create's result.
    int startPolling();

    // Takes the device's oldest raw record and renders it: 0 when the line
    // was written; 1 when nothing was rendered. A record that the class or
    // selector filter drops leaves both texts untouched; one that an item,
    // calibration or metadata filter rejects leaves the hex text and the
    // undecoded line in them.
    int getInputData(int device, std::string& hexText, std::string& line);
    // Takes the device's oldest queued joystick record and renders it: 0;
    // 1 when there was none (texts untouched).
    int getJoystickText(int device, std::string& hexText, std::string& line);
    // True while a device's list still holds a record for getInputData.
    bool inputDataWaiting();

    // The class filter lets the class through.
    bool isClassOK(std::uint8_t itemClass);
    // Runs an operation on the filters under the text lock; its result.
    template <typename Operation>
    decltype(auto) withFilters(Operation operation) {
        AXOLock lock(textMutex_);
        return operation(filters_);
    }

private:
    AXOMutex textMutex_;
    TextFilters filters_;
};

}  // namespace axo
