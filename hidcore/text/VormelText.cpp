#include "hidcore/text/VormelText.h"

#include <memory>

#include "hidcore/text/RecordText.h"

namespace axo {

VormelText::VormelText(const ConfigurationTables& tables) : VormelDevices(tables) {}

VormelText::~VormelText() {
    // The polling and hot-plug threads call virtual hooks; they must be gone
    // before this part of the object is.
    stopPolling();
    close();
}

int VormelText::startPolling() {
    AXOLock lock(textMutex_);
    filters_.resetAll();
    // A running polling thread must not see its lists replaced.
    stopPolling();
    createRawRecordLists();  // without lists getInputData renders nothing
    return Create(kTextChangeQueueLimit);
}

int VormelText::getInputData(int device, std::string& hexText, std::string& line) {
    AXOLock lock(textMutex_);
    RawRecordList* list = rawRecordList(device);
    if (list == nullptr) return 1;
    const std::unique_ptr<InputRecord> record = list->popFront();
    if (!record) return 1;
    return renderRecord(*record, filters_, hexText, line) == RecordTextResult::Rendered ? 0 : 1;
}

bool VormelText::inputDataWaiting() {
    AXOLock lock(textMutex_);
    for (int slot = 0; RawRecordList* list = rawRecordList(slot); ++slot) {
        if (list->count() > 0) return true;
    }
    return false;
}

int VormelText::getJoystickText(int device, std::string& hexText, std::string& line) {
    AXOLock lock(textMutex_);
    JoystickRecord record;
    if (getJoystick(device, record) != 0) return 1;
    int axisCount = 0, axisSize = 0, buttonCount = 0;
    getJoystickAxisCount(device, axisCount);
    getJoystickAxisSize(device, axisSize);
    getJoystickButtonCount(device, buttonCount);
    hexText = axo::hexText(record.bytes);
    line = joystickText(record, axisCount, axisSize, buttonCount);
    return 0;
}

bool VormelText::isClassOK(std::uint8_t itemClass) {
    return withFilters([itemClass](const TextFilters& filters) { return filters.classes.isOK(itemClass); });
}

}  // namespace axo
