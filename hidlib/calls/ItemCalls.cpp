/*
 * Offers the item reads as plain functions. Most of them hand their arguments to library.call with
 * the matching request type, and the flag they pass along can force the call through the mailbox.
 * getChangedDeviceItem and getChangedItemForDevice instead run on the item model and serve
 * standalone libraries only. The short forms at the end call the row-and-column forms with scratch
 * outputs and flag 0, so each kind of read keeps a single path.
 */
#include "hidlib/calls/ItemCalls.h"

namespace axo {

// The flag comes last here but first in library.call; the outputs follow in the order class,
// selector, item.
int getChangedItem(VormelLibrary& library, std::uint8_t* itemClass, std::uint8_t* selector,
                   std::uint16_t* item, int flag) {
    return library.call<requests::GetChangedItem>(flag, itemClass, selector, item);
}

int getNextChangedItem(VormelLibrary& library, std::uint8_t* itemClass, std::uint8_t* selector,
                       std::uint16_t* item, int flag) {
    return library.call<requests::GetNextChangedItem>(flag, itemClass, selector, item);
}

// Has no flag and makes no request: modelRun calls the item model's own method. A library that is
// not standalone gets VORMEL_WRONG_LEVEL whatever its level is, and its outputs stay unwritten.
int getChangedDeviceItem(VormelLibrary& library, std::uint8_t* device, std::uint8_t* itemClass,
                         std::uint8_t* selector, std::uint16_t* item) {
    if (!library.isStandalone()) return VORMEL_WRONG_LEVEL;
    return modelRun<&VormelDevices::getChangedDeviceItem>(library, device, itemClass, selector, item);
}

// Here the caller names the device, while getChangedDeviceItem reports it through a pointer. The
// standalone rule is the same.
int getChangedItemForDevice(VormelLibrary& library, int device, std::uint8_t* itemClass,
                            std::uint8_t* selector, std::uint16_t* item) {
    if (!library.isStandalone()) return VORMEL_WRONG_LEVEL;
    return modelRun<&VormelDevices::getChangedItemForDevice>(library, device, itemClass, selector, item);
}

// There are no output pointers, so the returned int is the whole answer.
int getChangeStatusForClass(VormelLibrary& library, std::uint8_t itemClass, int flag) {
    return library.call<requests::GetChangeStatusForClass>(flag, itemClass);
}

// The six outputs share one pointer type, so the compiler would accept two of them swapped; keep
// the order value, format, minimum, maximum, centre1, centre2.
int getAnalogControl(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                     std::uint16_t* value, std::uint16_t* format, std::uint16_t* minimum,
                     std::uint16_t* maximum, std::uint16_t* centre1, std::uint16_t* centre2, int flag) {
    return library.call<requests::GetAnalogControl>(flag, selector, item, value, format, minimum, maximum,
                                                    centre1, centre2);
}

int getDigitalControlAsAButtonRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                     std::uint8_t* presses, std::uint8_t* row, std::uint8_t* column,
                                     int flag) {
    return library.call<requests::GetDigitalControlAsAButtonRowCol>(flag, selector, item, presses, row, column);
}

int getDigitalControlAsASwitchRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                     std::uint8_t* position, std::uint8_t* row, std::uint8_t* column,
                                     int flag) {
    // The same read of the same item; the extra byte is not asked for.
    std::uint8_t extra = 0;
    // Passing a local byte lets both switch reads share one request; its value is dropped on
    // return.
    return getDigitalControlAsASwitchRowColXtra(library, selector, item, position, &extra, row, column, flag);
}

// The other three switch forms in this file end here, so a change to this call reaches them all.
int getDigitalControlAsASwitchRowColXtra(VormelLibrary& library, std::uint8_t selector,
                                         std::uint16_t item, std::uint8_t* position,
                                         std::uint8_t* extra, std::uint8_t* row, std::uint8_t* column,
                                         int flag) {
    return library.call<requests::GetDigitalControlAsASwitchRowColXtra>(flag, selector, item, position, extra,
                                                                        row, column);
}

// The counts are signed 32-bit values, unlike the byte outputs of the button and switch reads.
int getDigitalEncoderRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                            std::int32_t* count1, std::int32_t* count2, std::uint8_t* row,
                            std::uint8_t* column, int flag) {
    return library.call<requests::GetDigitalEncoderRowCol>(flag, selector, item, count1, count2, row, column);
}

int getCircuitBreakerRowCol(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                            std::uint8_t* state, std::uint8_t* row, std::uint8_t* column, int flag) {
    return library.call<requests::GetCircuitBreakerRowCol>(flag, selector, item, state, row, column);
}

int getEquipmentStatus(VormelLibrary& library, std::uint8_t index, std::uint8_t* status, int flag) {
    return library.call<requests::GetEquipmentStatus>(flag, index, status);
}

// Takes the same arguments as getSelectorForOutput; only the request type tells the two apart, so
// keep each with its own.
int getSelectorForItem(VormelLibrary& library, int device, std::uint8_t itemClass, std::uint16_t item,
                       int flag) {
    return library.call<requests::GetSelectorForItem>(flag, device, itemClass, item);
}

int getSelectorForOutput(VormelLibrary& library, int device, std::uint8_t itemClass, std::uint16_t item,
                         int flag) {
    return library.call<requests::GetSelectorForOutput>(flag, device, itemClass, item);
}

// The short forms: scratch row and column, the flag 0.

int getDigitalControlAsAButton(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                               std::uint8_t* presses) {
    // Receives the row and column the caller did not ask for. A caller that needs them, or another
    // flag, has to use the RowCol form.
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsAButtonRowCol(library, selector, item, presses, &row, &column, 0);
}

int getDigitalControlAsASwitch(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                               std::uint8_t* position) {
    // Takes two steps: the RowCol form adds a scratch extra byte, then the Xtra form makes the
    // call.
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsASwitchRowCol(library, selector, item, position, &row, &column, 0);
}

int getDigitalControlAsASwitchXtra(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                                   std::uint8_t* position, std::uint8_t* extra) {
    // Goes straight to the RowColXtra form, since the caller wants the extra byte that the plain
    // RowCol form drops.
    std::uint8_t row = 0, column = 0;
    return getDigitalControlAsASwitchRowColXtra(library, selector, item, position, extra, &row, &column, 0);
}

int getDigitalEncoder(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                      std::int32_t* count1, std::int32_t* count2) {
    std::uint8_t row = 0, column = 0;
    return getDigitalEncoderRowCol(library, selector, item, count1, count2, &row, &column, 0);
}

int getCircuitBreaker(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                      std::uint8_t* state) {
    std::uint8_t row = 0, column = 0;
    return getCircuitBreakerRowCol(library, selector, item, state, &row, &column, 0);
}

}  // namespace axo
