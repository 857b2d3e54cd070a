// The exported change readers and item getters of libVormel.so: thin wrappers over the
// process's one library state.
#include "hidlib/calls/ItemCalls.h"
#include "hidlib/Vormel.h"
#include "hidlib/export/ExportCall.h"

namespace {

using axo::exports::guarded;
using axo::exports::library;

}  // namespace

extern "C" {

// library() is called inside the lambda, so an exception from reaching the state is caught as
// well. One leaving this noexcept function would end the process. The references captured are used
// only before guarded returns.
int GetChangedItem(unsigned char* itemClass, unsigned char* selector, unsigned short* item, int flag) noexcept {
    return guarded([&] { return axo::getChangedItem(library(), itemClass, selector, item, flag); });
}

int GetNextChangedItem(unsigned char* itemClass, unsigned char* selector, unsigned short* item, int flag) noexcept {
    return guarded([&] { return axo::getNextChangedItem(library(), itemClass, selector, item, flag); });
}

// Here the device is an output, reported through a byte, and there is no flag to pass on.
int GetChangedDeviceItem(unsigned char* device, unsigned char* itemClass, unsigned char* selector, unsigned short* item) noexcept {
    return guarded([&] { return axo::getChangedDeviceItem(library(), device, itemClass, selector, item); });
}

// The device is an input here and a full int, so a negative or large number reaches the call
// unchanged.
int GetChangedItemForDevice(int device, unsigned char* itemClass, unsigned char* selector, unsigned short* item) noexcept {
    return guarded([&] { return axo::getChangedItemForDevice(library(), device, itemClass, selector, item); });
}

// There is no output pointer, so the status and the guard's VORMEL_FAILED share the return value.
int GetChangeStatusForClass(unsigned char itemClass, int flag) noexcept {
    return guarded([&] { return axo::getChangeStatusForClass(library(), itemClass, flag); });
}

// All six outputs have the same pointer type, so the compiler cannot notice two of them swapped.
// Keep the order value, format, minimum, maximum, centre1, centre2 in both lists.
int GetAnalogControl(unsigned char selector, unsigned short item, unsigned short* value, unsigned short* format, unsigned short* minimum, unsigned short* maximum, unsigned short* centre1, unsigned short* centre2, int flag) noexcept {
    return guarded([&] { return axo::getAnalogControl(library(), selector, item, value, format, minimum, maximum, centre1, centre2, flag); });
}

// Presses, row and column are all byte pointers; their order must match the inner call, since a
// swap would still compile.
int GetDigitalControlAsAButtonRowCol(unsigned char selector, unsigned short item, unsigned char* presses, unsigned char* row, unsigned char* column, int flag) noexcept {
    return guarded([&] { return axo::getDigitalControlAsAButtonRowCol(library(), selector, item, presses, row, column, flag); });
}

int GetDigitalControlAsASwitchRowCol(unsigned char selector, unsigned short item, unsigned char* position, unsigned char* row, unsigned char* column, int flag) noexcept {
    return guarded([&] { return axo::getDigitalControlAsASwitchRowCol(library(), selector, item, position, row, column, flag); });
}

// `extra` follows `position` directly and comes before row and column. The form without row and
// column keeps the same order.
int GetDigitalControlAsASwitchRowColXtra(unsigned char selector, unsigned short item, unsigned char* position, unsigned char* extra, unsigned char* row, unsigned char* column, int flag) noexcept {
    return guarded([&] { return axo::getDigitalControlAsASwitchRowColXtra(library(), selector, item, position, extra, row, column, flag); });
}

// The two counts are int pointers while row and column are byte pointers, so a mix-up is caught
// between the pairs but not within one.
int GetDigitalEncoderRowCol(unsigned char selector, unsigned short item, int* count1, int* count2, unsigned char* row, unsigned char* column, int flag) noexcept {
    return guarded([&] { return axo::getDigitalEncoderRowCol(library(), selector, item, count1, count2, row, column, flag); });
}

int GetCircuitBreakerRowCol(unsigned char selector, unsigned short item, unsigned char* state, unsigned char* row, unsigned char* column, int flag) noexcept {
    return guarded([&] { return axo::getCircuitBreakerRowCol(library(), selector, item, state, row, column, flag); });
}

int GetEquipmentStatus(unsigned char index, unsigned char* status, int flag) noexcept {
    return guarded([&] { return axo::getEquipmentStatus(library(), index, status, flag); });
}

// The class is one byte wide, so a caller's 256 arrives as 0. The item keeps 16 bits.
int GetSelectorForItem(int device, unsigned char itemClass, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::getSelectorForItem(library(), device, itemClass, item, flag); });
}

// Has the same parameters as GetSelectorForItem, so only the inner call tells the two apart.
int GetSelectorForOutput(int device, unsigned char itemClass, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::getSelectorForOutput(library(), device, itemClass, item, flag); });
}

// This and the exports after it take no flag and return no row or column. Each calls its own
// function in the library instead of the RowCol one with null pointers.
int GetDigitalControlAsAButton(unsigned char selector, unsigned short item, unsigned char* presses) noexcept {
    return guarded([&] { return axo::getDigitalControlAsAButton(library(), selector, item, presses); });
}

int GetDigitalControlAsASwitch(unsigned char selector, unsigned short item, unsigned char* position) noexcept {
    return guarded([&] { return axo::getDigitalControlAsASwitch(library(), selector, item, position); });
}

int GetDigitalControlAsASwitchXtra(unsigned char selector, unsigned short item, unsigned char* position, unsigned char* extra) noexcept {
    return guarded([&] { return axo::getDigitalControlAsASwitchXtra(library(), selector, item, position, extra); });
}

// The counts are passed on as given, with no test for null at this layer.
int GetDigitalEncoder(unsigned char selector, unsigned short item, int* count1, int* count2) noexcept {
    return guarded([&] { return axo::getDigitalEncoder(library(), selector, item, count1, count2); });
}

// Differs from GetCircuitBreakerRowCol in having one output only, so a caller needs no storage for
// a position.
int GetCircuitBreaker(unsigned char selector, unsigned short item, unsigned char* state) noexcept {
    return guarded([&] { return axo::getCircuitBreaker(library(), selector, item, state); });
}

}  // extern "C"
