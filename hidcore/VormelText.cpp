#include "hidcore/VormelText.h"

#include <memory>
#include <new>

#include "hidcore/RecordText.h"

namespace axo {

VormelText::VormelText(const ConfigurationTables& tables) : VormelDevices(tables) {}

VormelText::~VormelText() {
    // The polling thread calls recordTaken; it must be gone before this part of the object is.
    stopPolling();
}

int VormelText::startPolling() {
    {
        AXOLock lock(textMutex_);
        filters_.resetAll();
    }
    createRawRecordLists();  // without lists getInputData renders nothing
    return Create(kTextChangeQueueLimit);
}

void VormelText::recordTaken(int slot, const InputRecord& record) {
    RawRecordList* list = rawRecordList(slot);
    // Only the polling thread appends, so the count cannot grow between the test and the append.
    if (list == nullptr || list->count() >= kRawRecordLimit) return;
    std::unique_ptr<InputRecord> copy(new (std::nothrow) InputRecord(record));
    if (copy) list->append(std::move(copy));
}

int VormelText::getInputData(int device, std::string& hexText, std::string& line) {
    RawRecordList* list = rawRecordList(device);
    if (list == nullptr) return 1;
    AXOLock lock(textMutex_);
    const std::unique_ptr<InputRecord> record = list->popFront();
    if (!record) return 1;
    return renderRecord(*record, filters_, hexText, line) == RecordTextResult::Rendered ? 0 : 1;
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
